# The start-up pictures, drawn at build time by rimbelo_artbake and linked into the program as raw pixels.
add_executable(rimbelo_artbake ${CMAKE_CURRENT_SOURCE_DIR}/artbake.cpp)
target_link_libraries(rimbelo_artbake PRIVATE rimbelo_art Qt6::Gui)

set(BAKED_DIR ${CMAKE_BINARY_DIR}/baked_art)
set(BAKED_NAMES card_sheet tinted_sheet table button_start button_help button_record
                button_end clock_panel record_panel icon)
set(BAKED_FILES)
set(BAKED_ASM "\t.section .rodata\n")
foreach(name ${BAKED_NAMES})
  list(APPEND BAKED_FILES ${BAKED_DIR}/${name}.raw)
  string(APPEND BAKED_ASM "\t.balign 16\n\t.global rimbelo_baked_${name}\nrimbelo_baked_${name}:\n"
                          "\t.incbin \"${BAKED_DIR}/${name}.raw\"\n")
endforeach()
string(APPEND BAKED_ASM "\t.section .note.GNU-stack,\"\",@progbits\n")
file(WRITE ${BAKED_DIR}/baked_pixels.S.in "${BAKED_ASM}")
configure_file(${BAKED_DIR}/baked_pixels.S.in ${BAKED_DIR}/baked_pixels.S COPYONLY)

add_custom_command(
  OUTPUT ${BAKED_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BAKED_DIR}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:rimbelo_artbake> ${BAKED_DIR}
  DEPENDS rimbelo_artbake
  COMMENT "Drawing the start-up pictures")
set_source_files_properties(${BAKED_DIR}/baked_pixels.S PROPERTIES OBJECT_DEPENDS "${BAKED_FILES}")

add_library(rimbelo_art_baked STATIC ${BAKED_DIR}/baked_pixels.S
            ${CMAKE_SOURCE_DIR}/window/art/baked/baked_art.cpp)
target_include_directories(rimbelo_art_baked PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(rimbelo_art_baked PUBLIC rimbelo_art rimbelo_platform_ui Qt6::Gui)
