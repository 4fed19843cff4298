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
    qml qml6-module-glimmra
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
# The packages are these nine; the component "doc" is for plain installs.
set(CPACK_COMPONENTS_ALL libs dev designer suite stream streamdev qml apidoc tools)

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
# repeating it. In English, as Debian's descriptions are (translations come apart).
set(CPACK_DEBIAN_LIBS_DESCRIPTION "LED dot-matrix display widget for Qt - library
The widget usrGlimmra shows a grid of LEDs, each lit or unlit, visible or
hidden, with colours of its own, and writes text in cells of 6 by 8 LEDs.
This package contains the shared library.")
set(CPACK_DEBIAN_LIBS_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_EXTRA ${deb_dir}/libglimmra1/triggers)
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEV_DESCRIPTION "LED dot-matrix display widget for Qt - development files
The headers under include/Glimmra, the CMake package Glimmra (target
Glimmra::Glimmra) and the pkg-config file glimmra.pc, for building programs
with the widget usrGlimmra; and the CMake package GlimmraQuick (target
GlimmraQuick::Static) for programs that link the QML module in.")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libglimmra1 (= ${GLIMMRA_DEB_VERSION}), qt6-base-dev")
# Qt Quick's development files only for GlimmraQuick.
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "libglimmra-doc, qt6-declarative-dev")

set(CPACK_DEBIAN_DESIGNER_DESCRIPTION "LED dot-matrix display widget for Qt - Qt Designer plugin
Offers the widget usrGlimmra in Qt Designer, in the group Glimmra, with its
properties in the property editor; with it QUiLoader loads forms that use
the widget.")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "libglimmra1 (= ${GLIMMRA_DEB_VERSION})")
# A plugin for Qt 6's Designer (and for QUiLoader), useless without them.
set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES "designer-qt6, libqt6uitools6")

set(CPACK_DEBIAN_STREAM_DESCRIPTION "LED dot-matrix display on network LED matrices - library
Mirrors a usrGlimmra widget to LED controllers on the network by DDP or
E1.31 (sACN): only when it changes, at a bounded frame rate, without making
the user interface wait. This package contains the shared library.")
set(CPACK_DEBIAN_STREAM_PACKAGE_SECTION "libs")
set(CPACK_DEBIAN_STREAM_PACKAGE_CONTROL_EXTRA ${deb_dir}/libglimmra-stream1/triggers)
set(CPACK_DEBIAN_STREAM_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_STREAM_PACKAGE_DEPENDS "libglimmra1 (>= ${GLIMMRA_DEB_VERSION})")

set(CPACK_DEBIAN_STREAMDEV_DESCRIPTION "LED dot-matrix display on network LED matrices - development files
The headers under include/Glimmra (LedStream.h, LedFrame.h, LedPackets.h),
the CMake package GlimmraStream (target GlimmraStream::GlimmraStream) and the
pkg-config file glimmra-stream.pc.")
set(CPACK_DEBIAN_STREAMDEV_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_STREAMDEV_PACKAGE_DEPENDS
    "libglimmra-stream1 (= ${GLIMMRA_DEB_VERSION}), libglimmra-dev (= ${GLIMMRA_DEB_VERSION})")
set(CPACK_DEBIAN_STREAMDEV_PACKAGE_SUGGESTS "libglimmra-doc")

set(CPACK_DEBIAN_QML_DESCRIPTION "LED dot-matrix display for Qt Quick - QML module
The QML module Glimmra (import Glimmra) with the type LedMatrix: the LEDs,
text and character sets of the widget usrGlimmra for programs written in
QML, drawn through the Qt Quick scene graph.")
set(CPACK_DEBIAN_QML_PACKAGE_SECTION "libs")
# Its qmldir depends on QtQuick, which the QML engine loads from that package.
set(CPACK_DEBIAN_QML_PACKAGE_DEPENDS
    "libglimmra1 (>= ${GLIMMRA_DEB_VERSION}), qml6-module-qtquick")

set(CPACK_DEBIAN_SUITE_DESCRIPTION "six small programs around an LED dot-matrix display
A character set editor, a ticker, an LED paint program, a peg solitaire and
two clocks, all with the same LED display. Their user interface is in
German.")
set(CPACK_DEBIAN_APIDOC_DESCRIPTION "LED dot-matrix display widget for Qt - API documentation
The reference of the libraries libglimmra and libglimmra-stream, as HTML and
as a Qt help file for Qt Assistant and Qt Creator, with a first program
built with CMake or pkg-config.")
set(CPACK_DEBIAN_APIDOC_PACKAGE_SECTION "doc")
set(CPACK_DEBIAN_APIDOC_PACKAGE_ARCHITECTURE "all")
set(CPACK_DEBIAN_APIDOC_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_SUITE_PACKAGE_SECTION "x11")
# As the library's shlibs file asks of any program linked with it.
set(CPACK_DEBIAN_SUITE_PACKAGE_DEPENDS
    "libglimmra1 (>= ${GLIMMRA_DEB_VERSION}), libglimmra-stream1 (>= ${GLIMMRA_DEB_VERSION})")
# Qt's own dialogs in German, and the platform plugin for Wayland sessions.
set(CPACK_DEBIAN_SUITE_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

set(CPACK_DEBIAN_TOOLS_DESCRIPTION "command-line tools for LED dot-matrix displays
glimmra-charset checks and shows character sets of 6 by 8 LEDs, makes them
from fonts (BDF, PCF, TrueType) and writes them as C headers for the firmware
of LED displays, as a BDF font or as a PNG picture. glimmra-led receives the
programs' LED pictures by DDP or E1.31 and shows them in the terminal.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
    "libglimmra1 (>= ${GLIMMRA_DEB_VERSION}), libglimmra-stream1 (>= ${GLIMMRA_DEB_VERSION})")
# The command-line parser's own messages in German.
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# CPack calls ldconfig from maintainer scripts of a package with a shared library;
# Debian runs it through the ldconfig trigger the library package activates. The same
# step gives the library packages their checked symbols files.
set(CPACK_GLIMMRA_DEB_DIR ${deb_dir})
set(CPACK_POST_BUILD_SCRIPTS ${deb_dir}/library_packages.cmake)
include(CPack)
