# Fuzz targets: one source file with LLVMFuzzerTestOneInput each, and a seed corpus in
# corpus/<name>/. In every build <name>_replay runs the corpus once as the test
# fuzz.<name>.corpus; with the fuzz preset (clang, everything instrumented) <name>_fuzz is the
# libFuzzer program. .ci/run runs every program named *_fuzz of the fuzz build for a short
# while from its corpus/<name> (tests/fuzz/run_fuzzers.sh), so a target needs only these names.
set(_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
if(GAME_FUZZ)
  # Every fuzzer of both kinds below, for building them alone.
  add_custom_target(fuzz_targets)
endif()

# game_fuzz_target(<name> SOURCES files... LIBS libraries... [REPLAY_ARGS more folders...])
function(game_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;REPLAY_ARGS" ${ARGN})
  list(TRANSFORM F_SOURCES PREPEND ${_fuzz_dir}/)
  add_executable(${name}_replay ${F_SOURCES} ${_fuzz_dir}/FuzzReplay.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
  target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name}_replay PRIVATE GAME_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  game_target_settings(${name}_replay)
  add_test(NAME fuzz.${name}.corpus COMMAND ${name}_replay ${_fuzz_dir}/corpus/${name} ${F_REPLAY_ARGS})
  set_tests_properties(fuzz.${name}.corpus PROPERTIES LABELS fuzz)
  if(GAME_FUZZ)
    add_executable(${name}_fuzz ${F_SOURCES})
    target_link_libraries(${name}_fuzz PRIVATE ${F_LIBS})
    target_include_directories(${name}_fuzz PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name}_fuzz PRIVATE GAME_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    game_target_settings(${name}_fuzz)
    add_dependencies(fuzz_targets ${name}_fuzz)
  endif()
endfunction()

# The two level document readers (the shipped documents are replayed too).
game_fuzz_target(level_readers SOURCES LevelReadersFuzz.cpp LIBS run
                 REPLAY_ARGS ${PROJECT_SOURCE_DIR}/resources/JSON/LevelData)
# The house-advert list as downloaded or cached, into the advert list and its slots.
game_fuzz_target(house_ad_list SOURCES HouseAdListFuzz.cpp FuzzSupport.cpp LIBS game_all)
# The more-games list, set up into the page's entries.
game_fuzz_target(more_games_list SOURCES MoreGamesListFuzz.cpp FuzzSupport.cpp LIBS game_all)
# The consent region lookup's reply.
game_fuzz_target(consent_reply SOURCES ConsentReplyFuzz.cpp FuzzSupport.cpp LIBS game_all)
# The level server's request handler: requests (target and form body) against a fresh store.
game_fuzz_target(level_server_request SOURCES LevelServerRequestFuzz.cpp LIBS levelserver_lib)
# The editor's reading of a level-server download: the reply, its records, the editor's lists.
game_fuzz_target(editor_level_reply SOURCES EditorLevelReplyFuzz.cpp FuzzSupport.cpp LIBS game_all)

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
    add_dependencies(fuzz_targets ${_fuzzer})
  endif()
endfunction()

set(_pictures engine/render/ImageCodec.cpp engine/render/Texture2D.cpp)
media_fuzz_target(PicturesFuzz SOURCES ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
media_fuzz_target(SoundsFuzz SOURCES engine/audio/AudioClip.cpp LIBS PkgConfig::VORBISFILE)
media_fuzz_target(VideoFuzz SOURCES engine/render/VideoDecoder.cpp LIBS ffmpeg_headers)
media_fuzz_target(ModelsFuzz SOURCES engine/resources/ModelLoader.cpp ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
media_fuzz_target(SpriteSetsFuzz SOURCES engine/ui/UITexture.cpp ${_pictures} LIBS PkgConfig::LIBPNG PkgConfig::TURBOJPEG)
