# Run by CPack after it has built the packages, on the packages of the two libraries,
# their development files and the QML module, which CPack cannot mark Multi-Arch: same
# (the same files for every architecture, so that they can be installed side by side).
# Of the library packages it also
# - drops the postinst and postrm scripts that call ldconfig, which activates the
#   ldconfig trigger instead;
# - gives each its symbols file, made by dpkg-gensymbols from the library in the
#   package and checked against the one kept in desktop/debian/<package>/symbols: a
#   symbol lost, or one new without a version there, fails the build
#   (scripts/update-abi-baseline records new ones);
# and builds each again.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${deb} NAME)
    if(NOT name MATCHES "^(libglimmra(-stream)?([0-9]+|-dev)|qml6-module-glimmra)_")
        continue()
    endif()
    set(package ${CMAKE_MATCH_1})
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/library-package)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb -R ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: same\n" control
        "${control}")
    if(NOT control MATCHES "Multi-Arch: same")
        message(FATAL_ERROR "${name} has no Architecture field to follow")
    endif()
    file(WRITE ${tree}/DEBIAN/control "${control}")
    # A static library loses its debugging information as Debian's packaging strips one;
    # its checksum follows.
    file(GLOB archives ${tree}/usr/lib/*/lib*.a)
    foreach(archive IN LISTS archives)
        execute_process(COMMAND strip --strip-debug --remove-section=.comment
            --remove-section=.note --enable-deterministic-archives ${archive}
            COMMAND_ERROR_IS_FATAL ANY)
        file(RELATIVE_PATH path ${tree} ${archive})
        file(MD5 ${archive} sum)
        file(READ ${tree}/DEBIAN/md5sums sums)
        string(REGEX REPLACE "[0-9a-f]+  ${path}\n" "${sum}  ${path}\n" sums "${sums}")
        file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    endforeach()
    if(package MATCHES "-dev$" OR package MATCHES "^qml6-module-")
        execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${deb}
            OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(REMOVE_RECURSE ${tree})
        continue()
    endif()
    if(NOT EXISTS ${tree}/DEBIAN/triggers)
        message(FATAL_ERROR "${name} activates no ldconfig trigger")
    endif()
    foreach(script postinst postrm)
        file(READ ${tree}/DEBIAN/${script} text)
        string(REGEX REPLACE "#![^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n|\n" "" rest "${text}")
        if(NOT rest STREQUAL "")
            message(FATAL_ERROR "${name}: ${script} does more than call ldconfig:\n${text}")
        endif()
        file(REMOVE ${tree}/DEBIAN/${script})
    endforeach()

    file(GLOB libraries ${tree}/usr/lib/*/lib*.so.*.*)
    if(NOT libraries)
        message(FATAL_ERROR "${name} holds no library")
    endif()
    execute_process(
        COMMAND dpkg-gensymbols -c4 -p${package} -v${CPACK_PACKAGE_VERSION}
            -e${libraries} -I${CPACK_GLIMMRA_DEB_DIR}/${package}/symbols
            -O${tree}/DEBIAN/symbols
        INPUT_FILE /dev/null
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: the symbols of the library differ from "
            "desktop/debian/${package}/symbols:\n${out}")
    endif()
    file(CHMOD ${tree}/DEBIAN/symbols PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    execute_process(COMMAND dpkg-deb --root-owner-group -b ${tree} ${deb}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
