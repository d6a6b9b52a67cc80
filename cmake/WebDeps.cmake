# The browser build's libraries, compiled by scripts/build-web-deps into build/web-deps/, under
# the same target names the desktop build gets from find_package and pkg-config, so that the
# rest of the build is one for both.
set(VANTLE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "What scripts/build-web-deps built")
foreach(library SDL2 BulletDynamics sqlite3 DetourCrowd)
  if(NOT EXISTS "${VANTLE_WEB_DEPS}/lib/lib${library}.a")
    message(FATAL_ERROR "No lib${library}.a in ${VANTLE_WEB_DEPS}/lib: run scripts/build-web-deps (make web does)")
  endif()
endforeach()
enable_language(C)
# The game catches exceptions (a scene that cannot be loaded); emscripten's default aborts.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(web_include "${VANTLE_WEB_DEPS}/include")
set(RAPIDJSON_INCLUDE_DIRS "${web_include}")  # header-only, copied by scripts/build-web-deps
set(web_lib "${VANTLE_WEB_DEPS}/lib")

function(vantle_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
endfunction()

vantle_web_interface(fmt::fmt)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
vantle_web_interface(spdlog::spdlog)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;SPDLOG_NO_THREAD_ID"
                                                INTERFACE_LINK_LIBRARIES fmt::fmt)
vantle_web_interface(glm::glm)
vantle_web_interface(nlohmann_json::nlohmann_json)
vantle_web_interface(CLI11::CLI11)

vantle_web_interface(SQLite::SQLite3)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_LINK_LIBRARIES "${web_lib}/libsqlite3.a")

vantle_web_interface(SDL2::SDL2)
set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/SDL2"
                                            INTERFACE_LINK_LIBRARIES "${web_lib}/libSDL2.a")

vantle_web_interface(PkgConfig::BULLET)
set_target_properties(
  PkgConfig::BULLET
  PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}/bullet"
             INTERFACE_LINK_LIBRARIES
             "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")

# emscripten's own OpenAL on Web Audio: a JavaScript library, nothing to build.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# WebGL 2 through emscripten's GLES 3 headers; cmake/web/include/epoxy/gl.h stands in for epoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::EPOXY PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/cmake/web/include"
                                                  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

add_library(vantle_web_stb STATIC "${CMAKE_SOURCE_DIR}/cmake/web/stb.c")
target_include_directories(vantle_web_stb PUBLIC "${web_include}")
add_library(PkgConfig::STB ALIAS vantle_web_stb)

set(RECAST_INCLUDE_DIR "${web_include}/recastnavigation")
set(RECAST_LIBRARY "${web_lib}/libRecast.a")
set(DETOUR_LIBRARY "${web_lib}/libDetour.a")
set(DETOUR_CROWD_LIBRARY "${web_lib}/libDetourCrowd.a")
