# rimbelo_audio_bench: effect latency, the sample step at every stop and the seam of each looping tune, from the recorded output; CPU side by side.
add_executable(rimbelo_audio_bench ${CMAKE_CURRENT_SOURCE_DIR}/audio_bench.cpp)
target_include_directories(rimbelo_audio_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(rimbelo_audio_bench PRIVATE rimbelo_platform_audio)
target_compile_definitions(rimbelo_audio_bench PRIVATE RIMBELO_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(rimbelo_audio_bench rimbelo_sounds)
