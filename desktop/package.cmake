# The Debian packages, split as Debian splits a library: the runtime library, its
# development files, the Qt Designer plugin, the suite's programs on top, and the
# console tools apart from them.
# Revision 0 with the project's own mark, as packages made outside Debian's archive
# are numbered: any revision the archive might give later supersedes it.
set(GLIMMRA_DEB_RELEASE 0glimmra1)
set(GLIMMRA_DEB_VERSION "${GLIMMRA_LIBRARY_VERSION}-${GLIMMRA_DEB_RELEASE}")

# Each package carries the licence in Debian's machine-readable form and the Debian
# changelog, compressed as Debian wants it (no name or time stamp inside). They belong
# to the packages only: a plain install into a prefix leaves them out and gets the
# licence and the README under share/doc/glimmra instead.
set(deb_dir ${CMAKE_CURRENT_LIST_DIR}/debian)
set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
    COMMAND gzip -9nc ${deb_dir}/changelog > ${changelog_gz}
    DEPENDS ${deb_dir}/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})

set(glimmra_deb_packages
    libs libglimmra1
    dev libglimmra-dev
    designer glimmra-designer-plugin
    stream libglimmra-stream1
    streamdev libglimmra-stream-dev
    apidoc libglimmra-doc
    suite glimmra-suite
    tools glimmra-tools)
set(pairs ${glimmra_deb_packages})
while(pairs)
    list(POP_FRONT pairs component package)
    string(TOUPPER ${component} COMP)
    set(CPACK_DEBIAN_${COMP}_PACKAGE_NAME ${package})
    install(FILES ${deb_dir}/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT ${component} EXCLUDE_FROM_ALL)
endwhile()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glimmra COMPONENT doc)
# The packages are these eight; the component "doc" is for plain installs.
set(CPACK_COMPONENTS_ALL libs dev designer suite stream streamdev apidoc tools)

set(CPACK_PACKAGE_NAME "glimmra")
set(CPACK_PACKAGE_VERSION "${GLIMMRA_LIBRARY_VERSION}")
set(CPACK_PACKAGE_VENDOR "Glimmra-Team")
set(CPACK_PACKAGE_CONTACT "Glimmra-Team <kontakt@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${GLIMMRA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE "glimmra")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Glimmra-Team <kontakt@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shlibs file of the library package (the others have no SONAME to list).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The programs need the library of this very build, which no installed package has yet.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")

# The first line of each description is its synopsis; the rest says more, without
# repeating it.
set(CPACK_DEBIAN_LIBS_DESCRIPTION "LED-Punktmatrix-Anzeige als Qt-Widget (Bibliothek)
Das Widget usrGlimmra zeigt ein Raster von LEDs, jede an oder aus, sichtbar
oder verborgen, mit eigenen Farben, und schreibt Text in Zellen von 6 mal 8
LEDs. Dieses Paket enthält die gemeinsam genutzte Bibliothek.")
set(CPACK_DEBIAN_LIBS_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_EXTRA ${deb_dir}/libglimmra1/triggers)
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEV_DESCRIPTION "LED-Punktmatrix-Anzeige als Qt-Widget (Entwicklungsdateien)
Header unter include/Glimmra, das CMake-Paket Glimmra (Ziel Glimmra::Glimmra)
und die pkg-config-Datei glimmra.pc, um Programme mit dem Widget usrGlimmra
zu bauen.")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libglimmra1 (= ${GLIMMRA_DEB_VERSION}), qt6-base-dev")

set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "LED-Punktmatrix-Anzeige als Qt-Widget (Qt-Designer-Plugin)
Stellt das Widget usrGlimmra im Qt Designer in der Gruppe Glimmra bereit, mit
seinen Eigenschaften im Eigenschaftseditor; QUiLoader lädt damit Formulare,
die es verwenden.")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "libglimmra1 (= ${GLIMMRA_DEB_VERSION})")

set(CPACK_DEBIAN_STREAM_DESCRIPTION "LED-Punktmatrix-Anzeige auf LED-Matrizen im Netz (Bibliothek)
Spiegelt ein usrGlimmra-Widget über DDP oder E1.31 (sACN) auf LED-Controller
im Netz: nur bei Änderungen, mit begrenzter Bildrate, ohne die Oberfläche
warten zu lassen. Dieses Paket enthält die gemeinsam genutzte Bibliothek.")
set(CPACK_DEBIAN_STREAM_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_STREAM_PACKAGE_CONTROL_EXTRA ${deb_dir}/libglimmra-stream1/triggers)
set(CPACK_DEBIAN_STREAM_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_STREAM_PACKAGE_DEPENDS "libglimmra1 (>= ${GLIMMRA_DEB_VERSION})")

set(CPACK_DEBIAN_STREAMDEV_DESCRIPTION "LED-Punktmatrix-Anzeige auf LED-Matrizen im Netz (Entwicklungsdateien)
Header unter include/Glimmra (LedStream.h, LedFrame.h, LedPackets.h), das
CMake-Paket GlimmraStream (Ziel GlimmraStream::GlimmraStream) und die
pkg-config-Datei glimmra-stream.pc.")
set(CPACK_DEBIAN_STREAMDEV_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_STREAMDEV_PACKAGE_DEPENDS
    "libglimmra-stream1 (= ${GLIMMRA_DEB_VERSION}), libglimmra-dev (= ${GLIMMRA_DEB_VERSION})")

set(CPACK_DEBIAN_SUITE_DESCRIPTION "Sechs kleine Programme rund um eine LED-Punktmatrix-Anzeige
Ein Zeichensatz-Editor, eine Laufschrift, ein LED-Malprogramm, ein Steckspiel
und zwei Uhren, alle mit derselben LED-Anzeige.")
set(CPACK_DEBIAN_APIDOC_DESCRIPTION "LED-Punktmatrix-Anzeige als Qt-Widget (API-Dokumentation)
Die Referenz der Bibliotheken libglimmra und libglimmra-stream als HTML, mit
einem ersten Programm, das mit CMake oder pkg-config gebaut wird.")
set(CPACK_DEBIAN_APIDOC_PACKAGE_SECTION "doc")
set(CPACK_DEBIAN_APIDOC_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_APIDOC_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_SUITE_PACKAGE_SECTION "x11")
# As the library's shlibs file asks of any program linked with it.
set(CPACK_DEBIAN_SUITE_PACKAGE_DEPENDS
    "libglimmra1 (>= ${GLIMMRA_DEB_VERSION}), libglimmra-stream1 (>= ${GLIMMRA_DEB_VERSION})")
# Qt's own dialogs in German, and the platform plugin for Wayland sessions.
set(CPACK_DEBIAN_SUITE_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

set(CPACK_DEBIAN_TOOLS_DESCRIPTION "Kommandozeilenwerkzeuge für LED-Punktmatrix-Anzeigen
glimmra-charset prüft und zeigt Zeichensätze von 6 mal 8 LEDs, macht sie aus
Schriften (BDF, PCF, TrueType) und schreibt sie als C-Header für die Firmware
von LED-Anzeigen, als BDF-Schrift oder als PNG-Bild. glimmra-led empfängt die
LED-Bilder der Programme über DDP oder E1.31 und zeigt sie im Terminal.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "libglimmra1 (>= ${GLIMMRA_DEB_VERSION}), libglimmra-stream1 (>= ${GLIMMRA_DEB_VERSION})")
# The command-line parser's own messages in German.
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# CPack calls ldconfig from maintainer scripts of a package with a shared library;
# Debian runs it through the ldconfig trigger the library package activates.
set(CPACK_POST_BUILD_SCRIPTS ${deb_dir}/use_ldconfig_trigger.cmake)
include(CPack)
