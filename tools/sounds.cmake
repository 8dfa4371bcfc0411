# Our six sound files, made at build time by rimbelo_soundgen from the recipes and note
# lists in tools/soundgen/: the effects beside the executable, the tunes in the build folder.
add_executable(rimbelo_soundgen ${CMAKE_CURRENT_SOURCE_DIR}/soundgen/main.cpp)
target_include_directories(rimbelo_soundgen PRIVATE ${CMAKE_SOURCE_DIR})

set(RIMBELO_SOUND_FILES
    ${CMAKE_BINARY_DIR}/sentaku.wav ${CMAKE_BINARY_DIR}/toru.wav ${CMAKE_BINARY_DIR}/torikesi.wav
    ${CMAKE_BINARY_DIR}/rimbelo.mid ${CMAKE_BINARY_DIR}/yatta.mid ${CMAKE_BINARY_DIR}/dameda.mid)
add_custom_command(
  OUTPUT ${RIMBELO_SOUND_FILES}
  COMMAND rimbelo_soundgen ${CMAKE_BINARY_DIR}
  DEPENDS rimbelo_soundgen
  COMMENT "Making the sound effects and tunes"
  VERBATIM)
add_custom_target(rimbelo_sounds DEPENDS ${RIMBELO_SOUND_FILES})
