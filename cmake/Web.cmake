# The browser build: build/web/vantle.html, .js, .wasm and .data (the content and the
# interface font, packed for emscripten's file system), the web app manifest and its icons,
# the service worker, and .gz/.br copies for the server. Included from CMakeLists.txt when
# configured with emscripten (the `web` preset).
set(VANTLE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web")
file(GLOB VANTLE_WEB_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(vantle ${VANTLE_WEB_SOURCES})
target_link_libraries(vantle PRIVATE vantle_app)
add_executable(vantle-icon src/app/web/tools/WriteIcon.cpp)
target_link_libraries(vantle-icon PRIVATE vantle_app)
# EM_ASM names its arguments $0, $1...
target_compile_options(vantle PRIVATE -Wall -Wextra -Wpedantic -Wno-dollar-in-identifier-extension)
# clang 14 on code that g++ takes quietly: the engine's coroutine header maps the experimental
# names on purpose, and typeid of a reference to a polymorphic object is meant. After each
# target's own -Wall, which would turn them on again.
get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
foreach(target IN LISTS targets)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
    # For size after the build type's -O3, and across files at the link: a phone waits for
    # every byte of the download, and the game's frames hardly differ (the frame cost make
    # test-web prints).
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine
                                             -Wno-potentially-evaluated-expression -Oz -flto)
    # WebAssembly's own exceptions, not emscripten's JavaScript ones, whose call wrappers cost
    # 7 % of the code and a trip out to JavaScript for every call that may throw.
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(TRANSFORM options REPLACE "^-fexceptions$" "-fwasm-exceptions")
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    get_target_property(options ${target} LINK_OPTIONS)
    if(options)
      list(TRANSFORM options REPLACE "^-fexceptions$" "-fwasm-exceptions")
      set_target_properties(${target} PROPERTIES LINK_OPTIONS "${options}")
    endif()
  endif()
endforeach()

set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")  # where FontAtlas looks
set(web "${CMAKE_SOURCE_DIR}/src/app/web")
set(shell "${web}/shell.html")
set(storage "${web}/storage.js")
set(scale "${web}/draw-scale.js")
set(library "${web}/library.js")
set_target_properties(vantle PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${VANTLE_WEB_OUT}"
                                        LINK_DEPENDS "${shell};${storage};${scale};${library}")
target_link_options(
  vantle PRIVATE
  "--shell-file=${shell}"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--preload-file=${font}@${font}"
  "--pre-js=${storage}"
  "--pre-js=${scale}"
  "--js-library=${library}"
  -sMINIFY_HTML=0  # its minifier is an npm tool Debian does not package
  -Oz -flto  # the final link's optimiser for size: the page's load is the phone's wait
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_VantleWebStart,_VantleWebFlush,_VantleWebProbe
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -fwasm-exceptions)
# emscripten's JavaScript tools need Debian's node modules (node-acorn); a node of another
# packaging (nodesource's) does not look in /usr/share/nodejs by itself.
set_property(TARGET vantle PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The manifest's icons (vantle-icon, above the options every target takes), painted by the
# game's own icon code: a small tool run by node, which writes the host's files (NODERAWFS).
target_link_options(vantle-icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
                    -sALLOW_MEMORY_GROWTH=1 -fwasm-exceptions)  # node 20 would fetch() the .wasm
set_property(TARGET vantle-icon PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
set(icons "${VANTLE_WEB_OUT}/icon-192.png" "${VANTLE_WEB_OUT}/icon-512.png")
add_custom_command(OUTPUT ${icons}
                   COMMAND node $<TARGET_FILE:vantle-icon> 192 "${VANTLE_WEB_OUT}/icon-192.png" 512 "${VANTLE_WEB_OUT}/icon-512.png"
                   DEPENDS vantle-icon VERBATIM)
add_custom_target(vantle-icons DEPENDS ${icons})
add_dependencies(vantle vantle-icons)

# After every link: the loader's sizes into the page, the service worker with the build's
# hash, the manifest, and the precompressed copies.
add_custom_command(TARGET vantle POST_BUILD
                   COMMAND python3 "${web}/web-finish.py" "${VANTLE_WEB_OUT}" "${web}"
                   VERBATIM)
set_property(TARGET vantle APPEND PROPERTY LINK_DEPENDS "${web}/web-finish.py;${web}/sw.js;${web}/manifest.webmanifest")
