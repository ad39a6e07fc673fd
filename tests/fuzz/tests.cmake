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

# The media readers. Each target's replay links the engine as the game does; its fuzzer compiles
# the reader's own sources in, so only they carry its coverage.
function(media_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  # PicturesFuzz.cpp -> pictures_replay, pictures_fuzz, corpus/pictures
  string(REGEX REPLACE "Fuzz$" "" _corpus ${name})
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" _corpus ${_corpus})
  string(TOLOWER ${_corpus} _corpus)
  add_executable(${_corpus}_replay ${_fuzz_dir}/${name}.cpp ${_fuzz_dir}/FuzzReplay.cpp)
  target_link_libraries(${_corpus}_replay PRIVATE engine ${F_LIBS})
  game_target_settings(${_corpus}_replay)
  add_test(NAME fuzz.${_corpus}.corpus COMMAND ${_corpus}_replay ${_fuzz_dir}/corpus/${_corpus})
  set_tests_properties(fuzz.${_corpus}.corpus PROPERTIES LABELS fuzz)
  if(GAME_FUZZ)
    set(_fuzzer ${_corpus}_fuzz)
    list(TRANSFORM F_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
    add_executable(${_fuzzer} ${_fuzz_dir}/${name}.cpp ${F_SOURCES})
    target_include_directories(${_fuzzer} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${_fuzzer} PRIVATE engine ${F_LIBS})
    target_compile_options(${_fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${_fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    game_target_settings(${_fuzzer})
  endif()
endfunction()

set(_pictures engine/render/ImageCodec.cpp engine/render/Texture2D.cpp)
media_fuzz_target(PicturesFuzz SOURCES ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
media_fuzz_target(SoundsFuzz SOURCES engine/audio/AudioClip.cpp LIBS PkgConfig::VORBISFILE)
media_fuzz_target(VideoFuzz SOURCES engine/render/VideoDecoder.cpp LIBS ffmpeg_headers)
media_fuzz_target(ModelsFuzz SOURCES engine/resources/ModelLoader.cpp ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
media_fuzz_target(SpriteSetsFuzz SOURCES engine/ui/UITexture.cpp ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
