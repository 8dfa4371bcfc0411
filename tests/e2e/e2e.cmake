# The end-to-end tests' screen tool (e2e_screen): grabs, reads and checks the game's window, and picks the robot's takes.
if(TARGET e2e_screen)
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(e2e_screen
  ${CMAKE_CURRENT_LIST_DIR}/e2e_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pixel_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/robot_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/robot_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_source.cpp)
target_link_libraries(e2e_screen PRIVATE Qt6::Gui)
# The window's layout header, read for the places of the cells, buttons and panels.
target_include_directories(e2e_screen PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
target_compile_features(e2e_screen PRIVATE cxx_std_20)
target_compile_options(e2e_screen PRIVATE -Wall -Wextra)
# The scripts find it at <builddir>/tests/e2e/e2e_screen wherever this file is included from.
set_target_properties(e2e_screen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)

# The first screenshot in which a message box shows (e2e_box_watch): needs XDamage.
find_package(X11 REQUIRED)
if(X11_Xdamage_FOUND)
  add_executable(e2e_box_watch ${CMAKE_CURRENT_LIST_DIR}/box_watch.cpp)
  target_link_libraries(e2e_box_watch PRIVATE Qt6::Gui X11::X11 X11::Xdamage)
  target_include_directories(e2e_box_watch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../..)
  set_target_properties(e2e_box_watch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/e2e)
endif()
