# Installation and the Debian package. The relocatable tree goes to lib/launara/ of the prefix as the build
# lays it out in bin/ (the program finds its libraries and page beside its real executable), the commands
# are links to it in bin/, and the desktop files, icons and manual pages go to the freedesktop and Debian
# places. `cpack` (scripts/package) turns the installed tree into build/launara_VERSION_ARCH.deb.
set(LAUNARA_HOMEPAGE "https://www.kestrova.example/launara" CACHE STRING
    "The program's home page; the AppStream screenshots lie under its screenshots/")
set(LAUNARA_MAINTAINER "Launara developers <launara@kestrova.example>" CACHE STRING
    "The Debian package's maintainer")
set(launara_tree lib/launara)
set(launara_doc share/doc/launara)
set(launara_staging ${CMAKE_BINARY_DIR}/install-staging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

install(TARGETS launara launara-camsim launara-setup RUNTIME DESTINATION ${launara_tree})
install(TARGETS Sadp HCNetSDK LIBRARY DESTINATION ${launara_tree})
install(TARGETS launara_webext LIBRARY DESTINATION ${launara_tree}/webext)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/HTML/ DESTINATION ${launara_tree}/HTML
        FILES_MATCHING PATTERN "*.html" PATTERN "*.css" PATTERN "*.js" PATTERN "*.png" PATTERN "*.svg")
# The window takes the PNG (no SVG loader in the program); the SVG stays for whatever asks for it.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/launara.svg ${LAUNARA_BIN_DIR}/res/launara.png DESTINATION ${launara_tree}/res)
file(MAKE_DIRECTORY ${launara_staging})
foreach(command launara launara-camsim launara-setup)
  file(CREATE_LINK ../${launara_tree}/${command} ${launara_staging}/${command} SYMBOLIC)
  install(FILES ${launara_staging}/${command} DESTINATION bin)
endforeach()

# The menu entry, its icon at the usual sizes and the software centres' description.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/launara.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/launara.svg DESTINATION share/icons/hicolor/scalable/apps)
set(launara_icons)
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${launara_staging}/icons/${size}/launara.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${launara_staging}/icons/${size}
    COMMAND ${LAUNARA_RSVG_CONVERT} --width ${size} --height ${size} --output ${icon}
            ${CMAKE_CURRENT_LIST_DIR}/launara.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/launara.svg VERBATIM)
  list(APPEND launara_icons ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/launara.metainfo.xml.in
               ${launara_staging}/com.kestrova.launara.metainfo.xml @ONLY)
install(FILES ${launara_staging}/com.kestrova.launara.metainfo.xml DESTINATION share/metainfo)

# Manual pages and the package's changelog, compressed as Debian keeps them (-n: the same bytes every build).
set(launara_compressed)
function(launara_gzip source output)
  configure_file(${source} ${launara_staging}/plain/${output} @ONLY)
  add_custom_command(OUTPUT ${launara_staging}/${output}.gz
    COMMAND gzip -9nc ${launara_staging}/plain/${output} > ${launara_staging}/${output}.gz
    DEPENDS ${launara_staging}/plain/${output} ${source})
  set(launara_compressed ${launara_compressed} ${launara_staging}/${output}.gz PARENT_SCOPE)
endfunction()
launara_gzip(${CMAKE_SOURCE_DIR}/docs/man/launara.1.in launara.1)
launara_gzip(${CMAKE_SOURCE_DIR}/docs/man/launara-camsim.1.in launara-camsim.1)
launara_gzip(${CMAKE_SOURCE_DIR}/docs/man/launara-setup.1.in launara-setup.1)
launara_gzip(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in changelog)
install(FILES ${launara_staging}/launara.1.gz ${launara_staging}/launara-camsim.1.gz
              ${launara_staging}/launara-setup.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/launara-setup.bash-completion DESTINATION share/bash-completion/completions
        RENAME launara-setup)
install(FILES ${launara_staging}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${launara_doc})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME launara)
add_custom_target(launara_install_files ALL DEPENDS ${launara_icons} ${launara_compressed})

# The Debian package: its dependencies come from the binaries (dpkg-shlibdeps), and the page's sandbox
# helpers, which the program runs itself to see whether the sandbox can be had, are named. What the engine
# only recommends but the window needs (GL under any display, the SVG loader for the toolkit's own icons in
# boxes and choosers) is recommended here too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME launara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kestrova)
set(CPACK_PACKAGE_CONTACT ${LAUNARA_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "bubblewrap, xdg-dbus-proxy")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LAUNARA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, librsvg2-common")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "first installation of the Kestrova LQ-5810A network camera
Launara takes a person through the first installation of a new Kestrova
LQ-5810A camera on the local network: it finds the camera, changes its
password, joins it to a wireless network and gives it its address settings.
.
The package also holds launara-setup, a command line that sets up many
cameras from a plan for scripted deployments, and launara-camsim, a camera
simulator to try both without a camera.")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/drop_ldconfig.cmake)
include(CPack)

# Everything the package holds, for a build of the package alone (scripts/package).
add_custom_target(launara_installed)
add_dependencies(launara_installed launara launara-camsim launara-setup Sadp HCNetSDK launara_webext launara_page
                 launara_install_files)
