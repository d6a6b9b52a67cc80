# Installing the game as a desktop application: `cmake --install <build> --prefix PREFIX`
# (DESTDIR in the environment for packaging), or `make install PREFIX=...`.
#   bin/vantle
#   share/vantle/content/                   the game's content, found relative to the binary
#   share/vantle/screenshots/               the pictures the metainfo names
#   share/applications/<id>.desktop
#   share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/NxN/apps/<id>.png   N = 64, 128, 256, 512, painted by the game itself
#   share/man/man6/vantle.6
include(GNUInstallDirs)

set(VANTLE_APP_ID io.github.vantle.Vantle)
set(VANTLE_ICON_SIZES 64 128 256 512)

# The game looks for installed content relative to its own folder, so the tree can be moved
# after installing (and DESTDIR staging still runs).
file(RELATIVE_PATH VANTLE_INSTALLED_CONTENT "/root/${CMAKE_INSTALL_BINDIR}"
     "/root/${CMAKE_INSTALL_DATADIR}/vantle/content")
target_compile_definitions(vantle_app PRIVATE VANTLE_INSTALLED_CONTENT="${VANTLE_INSTALLED_CONTENT}")

# The icon sizes, painted by the built game at build time.
set(icons "")
foreach(size IN LISTS VANTLE_ICON_SIZES)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${VANTLE_APP_ID}.png)
  add_custom_command(OUTPUT ${icon} COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
                     COMMAND vantle --write-icon ${size} ${icon} DEPENDS vantle
                     COMMENT "Painting the ${size}x${size} icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vantle_icons ALL DEPENDS ${icons})

install(TARGETS vantle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantle/content)
install(DIRECTORY dist/screenshots/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantle/screenshots FILES_MATCHING PATTERN "*.png")
install(FILES dist/${VANTLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${VANTLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES docs/vantle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
