# rimbelo_click_bench: click to last change on the table in the real window under X (XTest clicks, XDamage changes).
find_package(X11 REQUIRED)
if(NOT X11_Xdamage_FOUND OR NOT X11_XTest_FOUND)
  message(STATUS "libxdamage-dev and libxtst-dev are needed for rimbelo_click_bench; it is not built")
  return()
endif()
add_executable(rimbelo_click_bench ${CMAKE_CURRENT_SOURCE_DIR}/click_bench.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/e2e/robot_rules.cpp
                                   ${CMAKE_SOURCE_DIR}/tests/e2e/table_reader.cpp)
target_include_directories(rimbelo_click_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/e2e)
target_link_libraries(rimbelo_click_bench PRIVATE rimbelo_art_baked Qt6::Gui X11::X11 X11::Xtst X11::Xdamage)
