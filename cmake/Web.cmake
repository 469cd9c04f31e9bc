# The web build (emcmake cmake, from scripts/web.sh): the outside libraries are the static ones
# scripts/web/deps.sh built from Debian's source packages into BB_WEB_DEPS, and the header-only ones
# come from the machine's -dev packages through BB_WEB_HEADERS (a folder of links to them). The
# targets get the names the desktop's packages give them, so the modules are declared once.
set(BB_WEB_DEPS "" CACHE PATH "prefix of the web build's libraries (scripts/web/deps.sh)")
set(BB_WEB_HEADERS "" CACHE PATH "folder of links to the header-only libraries")
if(NOT BB_WEB_DEPS OR NOT BB_WEB_HEADERS)
  message(FATAL_ERROR "the web build is made by scripts/web.sh build")
endif()

function(bb_web_lib name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(A_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}")
  endif()
  if(A_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${A_LIBS}")
  endif()
  if(A_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${A_OPTIONS}")
  endif()
endfunction()

bb_web_lib(glm::glm INCLUDES ${BB_WEB_HEADERS})
bb_web_lib(nlohmann_json::nlohmann_json INCLUDES ${BB_WEB_HEADERS})
bb_web_lib(CLI11::CLI11 INCLUDES ${BB_WEB_HEADERS})
bb_web_lib(SDL2::SDL2 INCLUDES ${BB_WEB_DEPS}/include ${BB_WEB_DEPS}/include/SDL2 LIBS ${BB_WEB_DEPS}/lib/libSDL2.a)
bb_web_lib(SDL2_mixer::SDL2_mixer INCLUDES ${BB_WEB_DEPS}/include/SDL2 LIBS ${BB_WEB_DEPS}/lib/libSDL2_mixer.a)
bb_web_lib(box2d::box2d INCLUDES ${BB_WEB_DEPS}/include LIBS ${BB_WEB_DEPS}/lib/libbox2d.a)
bb_web_lib(SQLite::SQLite3 INCLUDES ${BB_WEB_DEPS}/include LIBS ${BB_WEB_DEPS}/lib/libsqlite3.a)
bb_web_lib(Threads::Threads)
set(BULLET_INCLUDE_DIRS ${BB_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${BB_WEB_DEPS}/lib/libbullet.a)

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(bb_web_stb STATIC ${PROJECT_SOURCE_DIR}/web/StbParts.c)
target_include_directories(bb_web_stb SYSTEM PUBLIC ${BB_WEB_HEADERS} ${BB_WEB_HEADERS}/stb)
target_compile_options(bb_web_stb PRIVATE -w)
set_target_properties(bb_web_stb PROPERTIES BB_OUTSIDE_CODE ON)
bb_web_lib(PkgConfig::STB LIBS bb_web_stb)
# WebGL 2 is OpenGL ES 3.0, whose header the toolchain has.
bb_web_lib(PkgConfig::EPOXY)

# What the toolchain's C++ library lacks (web/compat), ahead of every C++ source, with the header-only
# libraries it stands on (its floating-point parsing) for every target, even one that names no library;
# C++ exceptions on.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${PROJECT_SOURCE_DIR}/web/compat>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-isystem ${BB_WEB_HEADERS}>"
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/LibraryGaps.h>"
  "$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>"
  -fexceptions)
add_link_options(-fexceptions)
