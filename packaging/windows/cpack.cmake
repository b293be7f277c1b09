# cpack: the Windows installer (NSIS, from NSIS.template.in here) and the
# portable zip, both of the install tree, stripped, with the Debian
# package's version and release.
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME geocalc)
set(CPACK_PACKAGE_VENDOR "geocalc contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for field geodesy with a Russian interface")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}-${GEOCALC_PACKAGE_RELEASE}")
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-win64")
# The folder the program is installed into, and the zip's top folder.
set(CPACK_PACKAGE_INSTALL_DIRECTORY geocalc)
set(CPACK_STRIP_FILES ON)
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# What the template takes besides cpack's own values. Windows wants four
# numbers for a version: the release is the fourth.
set(CPACK_GEOCALC_DISPLAY_NAME "Геодезический калькулятор")
set(CPACK_GEOCALC_ICON ${GEOCALC_ICON})
set(CPACK_GEOCALC_SIDE_PICTURE ${GEOCALC_SIDE_PICTURE})
set(patch 0)
if(PROJECT_VERSION_PATCH)
    set(patch ${PROJECT_VERSION_PATCH})
endif()
set(CPACK_GEOCALC_FILE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${patch}.${GEOCALC_PACKAGE_RELEASE}")
include(CPack)
