# Writes the header OUT declaring CurrentCompileTime::Time as the current local
# date and time ("MM/dd/yyyy HH:mm:ss"). The text matches what
# CompileTimeChecker::GenerateCode makes, so either may write the file.
string(TIMESTAMP _now "%m/%d/%Y %H:%M:%S")
set(_tab "\t")
set(_code "//\n// AUTO GENERATED FILE\n//\n#pragma once\nstruct CurrentCompileTime {\n${_tab}static constexpr const char* Time = \"${_now}\";\n};\n\n")
set(_old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
endif()
if(NOT _old STREQUAL _code)
  # Written beside it and renamed over it, so a compile never reads half a file.
  file(WRITE "${OUT}.tmp" "${_code}")
  file(RENAME "${OUT}.tmp" "${OUT}")
endif()
