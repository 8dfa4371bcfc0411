# rimbelo_art_bench: how long drawing all the artwork takes at start-up (prints figures).
add_executable(rimbelo_art_bench ${CMAKE_CURRENT_SOURCE_DIR}/art_bench.cpp)
target_link_libraries(rimbelo_art_bench PRIVATE rimbelo_art Qt6::Gui)
