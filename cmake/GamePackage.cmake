# The game installed as a Linux game is: the program in bin/, its data in
# share/ivromel/ (IvromelPackage.cmake), a desktop entry, icons, AppStream
# metainfo and a manual page, all in the install component "game"; and the
# Debian package of that component alone (make package). The engine's
# libraries, headers and package file are the component "development", which
# cmake --install copies too but the package leaves out.
include(GNUInstallDirs)

get_target_property(IVROMEL_APP_ID icons IVROMEL_APP_ID)
get_target_property(icon_folder icons IVROMEL_ICON_DIR)
set(dist ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS ivromel-game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(FILES ${dist}/${IVROMEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${dist}/${IVROMEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${icon_folder} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

# Manual pages and Debian changelogs are installed compressed, as Debian's policy has them.
set(compressed ${PROJECT_BINARY_DIR}/dist)
add_custom_command(OUTPUT ${compressed}/ivromel-game.6.gz ${compressed}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
  COMMAND sh -c "gzip -9n < '${dist}/ivromel-game.6' > '${compressed}/ivromel-game.6.gz'"
  COMMAND sh -c "gzip -9n < '${dist}/changelog' > '${compressed}/changelog.gz'"
  DEPENDS ${dist}/ivromel-game.6 ${dist}/changelog
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(game-docs ALL DEPENDS ${compressed}/ivromel-game.6.gz ${compressed}/changelog.gz)
install(FILES ${compressed}/ivromel-game.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${compressed}/changelog.gz ${dist}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ivromel-game
  COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ivromel-game)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's Maintainer field: the project's address unless whoever builds
# the package names themselves (-DIVROMEL_PACKAGE_CONTACT="Name <address>").
# Debian's form is a name and an address in angle brackets.
set(IVROMEL_PACKAGE_CONTACT "Ivromel developers <developers@ivromel.org>" CACHE STRING
  "The Maintainer of the game's Debian package, as \"Name <address>\" (default: the project's address)")
if(NOT IVROMEL_PACKAGE_CONTACT MATCHES "^[^<>@]*[^<>@ ] <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "IVROMEL_PACKAGE_CONTACT is \"${IVROMEL_PACKAGE_CONTACT}\": give a name and an address, "
                      "as \"Name <name@example.net>\"")
endif()
set(CPACK_PACKAGE_CONTACT ${IVROMEL_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade flight shooter over the sea")
set(CPACK_PACKAGE_DESCRIPTION "Fly a fighter that changes between three modes over a harbour, a strait
and a fortress, and destroy the turrets and missile launchers that fire at
you, wave after wave. Three levels written in Lua, a high-score table,
controls that can be bound again.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_NAME ivromel-game)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages come from dpkg-shlibdeps; what the game opens
# at run time without linking it is named here: the OpenGL drivers (Mesa's
# software one on a machine without others).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/GamePackageLayout.cmake)
include(CPack)
