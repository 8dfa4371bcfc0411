# The plain libraries (rules, records, sound) may use the C++ standard library and
# the C library with POSIX, and nothing else: no Qt, no SDL, nothing of platform/ or
# window/. The game's executable depends on two checks per library, so the normal
# build fails as soon as one of them reaches further:
#   - every header the preprocessor opens for the library's sources lies in its own
#     folders or in the standard libraries (tools/check-plain-includes.sh);
#   - the library's whole archive links into a tiny program with nothing but the
#     standard libraries, so a call into any other library is an undefined symbol.
set(RIMBELO_PLAIN_MAIN ${CMAKE_BINARY_DIR}/plain_check_main.cpp)
file(WRITE ${RIMBELO_PLAIN_MAIN} "int main() { return 0; }\n")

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

  # The archives themselves, not the targets: a library linked in through the
  # target's own link interface would hide a call into it.
  set(archives)
  foreach(folder ${folders})
    get_property(built DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(lib ${built})
      list(APPEND archives $<TARGET_FILE:${lib}>)
    endforeach()
  endforeach()
  add_executable(${target}_links ${RIMBELO_PLAIN_MAIN})
  target_link_libraries(${target}_links PRIVATE -Wl,--whole-archive ${archives} -Wl,--no-whole-archive)
  foreach(folder ${folders})
    get_property(built DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    add_dependencies(${target}_links ${built})
  endforeach()
  set_target_properties(${target}_links PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plain_checks)
  set_property(GLOBAL APPEND PROPERTY RIMBELO_PLAIN_CHECKS ${target}_includes ${target}_links)
endfunction()

rimbelo_plain_library(rimbelo_rules rules)
rimbelo_plain_library(rimbelo_records records rules)
rimbelo_plain_library(rimbelo_sound sound)
