# Whole-program benchmarks: a bare Qt window (the first-frame floor), a first-frame timer, and a take and drawing timer.
add_executable(rimbelo_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_link_libraries(rimbelo_bare_window PRIVATE Qt6::Widgets)
add_executable(rimbelo_bare_window_sdl ${CMAKE_CURRENT_SOURCE_DIR}/bare_window.cpp)
target_compile_definitions(rimbelo_bare_window_sdl PRIVATE BARE_WINDOW_WITH_SDL_MIXER)
target_link_libraries(rimbelo_bare_window_sdl PRIVATE Qt6::Widgets SDL2_mixer::SDL2_mixer SDL2::SDL2)

add_executable(rimbelo_first_frame_bench ${CMAKE_CURRENT_SOURCE_DIR}/first_frame_bench.cpp)
target_link_libraries(rimbelo_first_frame_bench PRIVATE Qt6::Gui)

add_executable(rimbelo_take_bench ${CMAKE_CURRENT_SOURCE_DIR}/take_bench.cpp
                                  ${CMAKE_SOURCE_DIR}/tests/e2e/robot_rules.cpp)
target_include_directories(rimbelo_take_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/e2e)
target_link_libraries(rimbelo_take_bench PRIVATE rimbelo_window)
