# One clip played through OpenAL Soft's wave-file driver; the test checks what was written.
set(_wave_dir ${CMAKE_CURRENT_BINARY_DIR}/audio-wave)
file(MAKE_DIRECTORY ${_wave_dir})
file(WRITE ${_wave_dir}/alsoft.conf
  "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\nfrequency = 22050\n[wave]\nfile = ${_wave_dir}/out.wav\n")
gtest_cases_test(engine_audio_wave_output engine_tests AudioWaveOutput.*)
set_tests_properties(engine_audio_wave_output PROPERTIES LABELS engine
  ENVIRONMENT "ALSOFT_DRIVERS=wave;ALSOFT_CONF=${_wave_dir}/alsoft.conf;GAME_WAVE_OUTPUT=${_wave_dir}/out.wav")
