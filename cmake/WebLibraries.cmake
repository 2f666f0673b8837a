# The libraries of the browser build, under the target names the native build gets from
# pkg-config and CMake packages, so the module libraries link the same names on both.
# STARLANE_WEB_PREFIX holds SDL2, SDL2_ttf, freetype and Bullet built by tools/web/build-deps.sh;
# the header-only libraries are the system's, each linked alone into an include folder of ours
# (the system include folder as a whole would bring the host's C library headers in).
set(STARLANE_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT EXISTS "${STARLANE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${STARLANE_WEB_PREFIX}': build them with ./run web")
endif()
set(prefix "${STARLANE_WEB_PREFIX}")

add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(header_root ${PROJECT_BINARY_DIR}/include/web-headers)
file(MAKE_DIRECTORY ${header_root})
foreach(header IN ITEMS glm nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: ./run installs the header-only libraries")
  endif()
  file(CREATE_LINK /usr/include/${header} ${header_root}/${header} SYMBOLIC)
endforeach()
set(GLM_INCLUDE_DIR ${header_root})
set(STB_INCLUDE_DIR ${header_root})
set(CLI11_INCLUDE_DIR ${header_root})

# Play runs on the browser's one thread; std::thread still compiles for the code that has it.
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${header_root})

function(web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs ${prefix}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES
                                                                                       "${libs}")
endfunction()
web_library(PkgConfig::SDL2 INCLUDES ${prefix}/include ${prefix}/include/SDL2 LIBS SDL2)
web_library(PkgConfig::SDL2TTF INCLUDES ${prefix}/include ${prefix}/include/SDL2 LIBS SDL2_ttf freetype)
web_library(PkgConfig::BULLET INCLUDES ${prefix}/include/bullet
            LIBS BulletDynamics BulletCollision LinearMath)
# WebGL 2 and EGL are emscripten's own.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
add_library(PkgConfig::EGL INTERFACE IMPORTED)
