# rimbelo_artdump DIR: writes every picture of the game, and composed idle, dealt and picked tables, to PNG files in DIR.
add_executable(rimbelo_artdump ${CMAKE_CURRENT_SOURCE_DIR}/artdump.cpp)
target_link_libraries(rimbelo_artdump PRIVATE rimbelo_art Qt6::Gui)
