# Run by cpack in its staging tree before the .deb is built: the copyright
# and changelog files that Debian expects in the package's doc folder.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(doc "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_GEOCALC_DOCDIR}")

# The licence text begins with the copyright line: it is the copyright file.
file(RENAME "${doc}/LICENSE" "${doc}/copyright")

set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(STRINGS "${CPACK_GEOCALC_CHANGELOG}" top LIMIT_COUNT 1)
string(FIND "${top}" "${CPACK_PACKAGE_NAME} (${version}) " at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "${CPACK_GEOCALC_CHANGELOG} does not begin with version ${version}: ${top}")
endif()
file(COPY "${CPACK_GEOCALC_CHANGELOG}" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(RENAME "${doc}/changelog" "${doc}/changelog.Debian")
execute_process(COMMAND gzip -9n changelog.Debian WORKING_DIRECTORY "${doc}"
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip changelog.Debian: ${failed}")
endif()
