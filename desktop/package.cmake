# The Debian package of the suite: one package, dependencies read off the binaries.
set(CPACK_PACKAGE_NAME "glimmra-suite")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_VENDOR "Glimmra-Team")
set(CPACK_PACKAGE_CONTACT "Glimmra-Team <kontakt@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sechs kleine Programme rund um eine LED-Punktmatrix-Anzeige")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Sechs kleine Programme rund um eine LED-Punktmatrix-Anzeige
 Ein Zeichensatz-Editor, eine Laufschrift, ein LED-Malprogramm, ein Steckspiel
 und zwei Uhren, alle mit derselben LED-Anzeige.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Glimmra-Team <kontakt@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
