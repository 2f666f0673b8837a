# starlane_library(<target> FOLDERS <folder>... [EXCLUDE <file>...] [LINK <lib>...] [PRIVATE_LINK <lib>...])
#
# One static library made of the .cpp files of src/<folder> for each folder (e.g. engine/core),
# with an include root of its own: <build>/include/<target> holds, for each folder, only a
# symbolic link <folder> -> src/<folder>. So "engine/core/Log.h" is spelled as everywhere, but a
# target sees the headers of its own folders and of what it links (LINK is public: a library's
# headers include the headers of what it links), and nothing else; an include of any other
# folder does not build. No target gets src/ as a whole.
function(starlane_library target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;LINK;PRIVATE_LINK" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${file})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_compile_options(${target} PRIVATE ${STARLANE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  set_property(GLOBAL APPEND PROPERTY STARLANE_LIBRARIES ${target})
endfunction()
