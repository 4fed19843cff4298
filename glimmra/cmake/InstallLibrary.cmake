# Installs a shared library of this project for its users: the runtime in one
# component, everything a developer builds with (the link, the headers, the CMake
# package and the pkg-config file) in another, so that each goes into its own package.
include(CMakePackageConfigHelpers)

# glimmra_install_library(<target>
#     PACKAGE <CMake package name>   NAMESPACE <prefix of the imported target>
#     VERSION <library version>      HEADERS <public headers ...>
#     RUNTIME_COMPONENT <component>  DEV_COMPONENT <component>
#     PC <pkg-config file name, without .pc>)
# Reads cmake/<PACKAGE>Config.cmake.in and cmake/<PC>.pc.in of the calling folder.
function(glimmra_install_library target)
    cmake_parse_arguments(L "" "PACKAGE;NAMESPACE;VERSION;RUNTIME_COMPONENT;DEV_COMPONENT;PC"
        "HEADERS" ${ARGN})
    install(TARGETS ${target} EXPORT ${L_PACKAGE}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${L_RUNTIME_COMPONENT}
        NAMELINK_SKIP)
    install(TARGETS ${target}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${L_DEV_COMPONENT} NAMELINK_ONLY)
    install(FILES ${L_HEADERS}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Glimmra COMPONENT ${L_DEV_COMPONENT})

    set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${L_PACKAGE})
    install(EXPORT ${L_PACKAGE}Targets NAMESPACE ${L_NAMESPACE}:: DESTINATION ${cmake_dir}
        COMPONENT ${L_DEV_COMPONENT})
    configure_package_config_file(cmake/${L_PACKAGE}Config.cmake.in
        ${CMAKE_CURRENT_BINARY_DIR}/${L_PACKAGE}Config.cmake
        INSTALL_DESTINATION ${cmake_dir})
    write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${L_PACKAGE}ConfigVersion.cmake
        VERSION ${L_VERSION}
        COMPATIBILITY SameMajorVersion)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${L_PACKAGE}Config.cmake
                  ${CMAKE_CURRENT_BINARY_DIR}/${L_PACKAGE}ConfigVersion.cmake
        DESTINATION ${cmake_dir} COMPONENT ${L_DEV_COMPONENT})

    # The pkg-config file finds its prefix from where it lies, so that one file fits
    # any prefix, a package's too; it is written when the build is configured.
    file(RELATIVE_PATH GLIMMRA_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
    string(REGEX REPLACE "/$" "" GLIMMRA_PC_UP "${GLIMMRA_PC_UP}")
    set(GLIMMRA_PC_PREFIX "\${pcfiledir}/${GLIMMRA_PC_UP}")
    configure_file(cmake/${L_PC}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${L_PC}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${L_PC}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${L_DEV_COMPONENT})
endfunction()
