# Every engine module and game area is an object library built from the
# sources in its folder. Programs link the objects of every module, so that
# components that register themselves at start-up are never dropped by the
# linker. Headers are included from the project root ("engine/core/objects/World.h").

# bb_warnings(TARGET...): the project's warnings, as errors, for targets built from this repository's
# code. Outside libraries are never given them: their headers come in as system headers, and a
# library built here from outside sources (the editor's panel backends, stb's parts on the web) is
# built without warnings and marked BB_OUTSIDE_CODE.
function(bb_warnings)
  foreach(t ${ARGN})
    target_compile_options(${t} PRIVATE -Wall -Wextra -Wshadow -Wpedantic -Werror)
    set_target_properties(${t} PROPERTIES BB_WARNINGS ON)
  endforeach()
endfunction()

# bb_check_warnings(DIR): stops the configure step when a target under DIR that compiles sources was
# given neither bb_warnings nor the mark of outside code.
function(bb_check_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$")
      continue()
    endif()
    get_target_property(warned ${t} BB_WARNINGS)
    get_target_property(outside ${t} BB_OUTSIDE_CODE)
    if(NOT warned AND NOT outside)
      message(FATAL_ERROR "target ${t} (${dir}) has no bb_warnings(${t})")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    bb_check_warnings(${d})
  endforeach()
endfunction()

# bb_module(NAME DIR DEPS...): the module NAME from every .cpp under DIR.
function(bb_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    # A module whose sources have not landed yet only passes on its needs.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} OBJECT ${srcs})
  bb_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY BB_MODULES ${name})
endfunction()

# bb_link_modules(TARGET): links every module into a program.
function(bb_link_modules target)
  get_property(mods GLOBAL PROPERTY BB_MODULES)
  target_link_libraries(${target} PRIVATE ${mods})
endfunction()

# bb_test(NAME DIR): one gtest program from every .cpp under DIR, registered with ctest.
function(bb_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  bb_warnings(${name})
  bb_link_modules(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;BIGBUMP_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()
