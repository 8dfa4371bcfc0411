# The plain libraries (rules, records, sound) may use the C and C++ standard
# libraries and nothing else: no POSIX, no Qt, no SDL, nothing of platform/ or
# window/. The game's executable depends on two checks per library, so the normal
# build fails as soon as one of them reaches further:
#   - its files include only their own folders and the C and C++ standard headers,
#     by name (tools/check-plain-includes.sh);
#   - its objects use no symbol from outside itself but the C and C++ standard
#     libraries' (tools/check-plain-symbols.sh, the C names in tools/c-standard-library.txt).

# rimbelo_plain_library(TARGET FOLDERS...): TARGET is built from FOLDERS[0] and may
# include from FOLDERS and link with the targets built from them.
function(rimbelo_plain_library target)
  set(folders ${ARGN})
  list(JOIN folders "," allowed)
  set(sources)
  set(own_files)
  foreach(folder ${folders})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND own_files ${files})
  endforeach()
  list(GET folders 0 home)
  # Headers too, on their own: one that no source of the library includes is still its.
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${home}/*.cpp ${CMAKE_SOURCE_DIR}/${home}/*.h)

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-plain-includes.sh ${stamp} ${CMAKE_SOURCE_DIR} ${allowed}
            -- ${CMAKE_CXX_COMPILER} -std=c++20 "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>"
            -- ${sources}
    DEPENDS ${own_files} ${CMAKE_SOURCE_DIR}/tools/check-plain-includes.sh
    COMMENT "Checking that ${target} includes only its own folders and the standard libraries"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})

  # Every symbol the library's objects use from outside it (tools/check-plain-symbols.sh).
  set(archives $<TARGET_FILE:${target}>)
  set(used_libraries ${target})
  foreach(folder ${folders})
    get_property(built DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(lib ${built})
      if(NOT lib STREQUAL target)
        list(APPEND archives $<TARGET_FILE:${lib}>)
        list(APPEND used_libraries ${lib})
      endif()
    endforeach()
  endforeach()
  set(symbols_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_symbols.checked)
  add_custom_command(
    OUTPUT ${symbols_stamp}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-plain-symbols.sh ${symbols_stamp}
            ${CMAKE_SOURCE_DIR}/tools/c-standard-library.txt ${CMAKE_CXX_COMPILER} ${CMAKE_NM} -- ${archives}
    DEPENDS ${used_libraries} ${CMAKE_SOURCE_DIR}/tools/check-plain-symbols.sh
            ${CMAKE_SOURCE_DIR}/tools/c-standard-library.txt
    COMMENT "Checking that ${target} uses only its own code and the C and C++ standard libraries"
    VERBATIM)
  add_custom_target(${target}_symbols DEPENDS ${symbols_stamp})
  set_property(GLOBAL APPEND PROPERTY RIMBELO_PLAIN_CHECKS ${target}_includes ${target}_symbols)
endfunction()

rimbelo_plain_library(rimbelo_rules rules)
rimbelo_plain_library(rimbelo_records records rules)
rimbelo_plain_library(rimbelo_sound sound)
