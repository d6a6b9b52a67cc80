# The browser build: build/web/vantle.html, .js, .wasm and .data (the content and the
# interface font, packed for emscripten's file system). Included from CMakeLists.txt when
# configured with emscripten (the `web` preset).
set(VANTLE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web")
file(GLOB VANTLE_WEB_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(vantle ${VANTLE_WEB_SOURCES})
target_link_libraries(vantle PRIVATE vantle_app)
# EM_ASM names its arguments $0, $1...
target_compile_options(vantle PRIVATE -Wall -Wextra -Wpedantic -Wno-dollar-in-identifier-extension)
# clang 14 on code that g++ takes quietly: the engine's coroutine header maps the experimental
# names on purpose, and typeid of a reference to a polymorphic object is meant. After each
# target's own -Wall, which would turn them on again.
get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
foreach(target IN LISTS targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine
                                             -Wno-potentially-evaluated-expression)
  endif()
endforeach()

set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")  # where FontAtlas looks
set(shell "${CMAKE_SOURCE_DIR}/src/app/web/shell.html")
set_target_properties(vantle PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${VANTLE_WEB_OUT}"
                                        LINK_DEPENDS "${shell}")
target_link_options(
  vantle PRIVATE
  "--shell-file=${shell}"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--preload-file=${font}@${font}"
  -lidbfs.js
  -sMINIFY_HTML=0  # its minifier is an npm tool Debian does not package
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_VantleWebStart,_VantleWebFlush,_VantleWebProbe
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -fexceptions)
# emscripten's JavaScript tools need Debian's node modules (node-acorn); a node of another
# packaging (nodesource's) does not look in /usr/share/nodejs by itself.
set_property(TARGET vantle PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
