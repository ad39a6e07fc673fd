# Fuzz targets. The seed corpus replays as an ordinary test in every build; the
# fuzzer itself is built only with the fuzz preset (clang, libFuzzer).
set(_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(level_readers_replay ${_fuzz_dir}/LevelReadersFuzz.cpp ${_fuzz_dir}/FuzzReplay.cpp)
target_link_libraries(level_readers_replay PRIVATE run)
game_target_settings(level_readers_replay)
add_test(NAME fuzz.level_readers.corpus
         COMMAND level_readers_replay ${_fuzz_dir}/corpus/level_readers ${PROJECT_SOURCE_DIR}/resources/JSON/LevelData)
set_tests_properties(fuzz.level_readers.corpus PROPERTIES LABELS fuzz)

if(GAME_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "GAME_FUZZ needs clang (use the fuzz preset)")
  endif()
  # The readers are compiled into the fuzzer itself, so only they carry its coverage.
  add_executable(level_readers_fuzz ${_fuzz_dir}/LevelReadersFuzz.cpp
    ${PROJECT_SOURCE_DIR}/run/level/LevelDataReader.cpp ${PROJECT_SOURCE_DIR}/run/level/LevelEnums.cpp
    ${PROJECT_SOURCE_DIR}/run/level/QVTile.cpp)
  target_include_directories(level_readers_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(level_readers_fuzz PRIVATE engine)
  target_compile_options(level_readers_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(level_readers_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  game_target_settings(level_readers_fuzz)
endif()
