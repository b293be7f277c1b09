# Run by cpack after it made each package, before it copies it out and
# writes its checksum: the zip written again by rezip.py, in the order of
# its names, with the build's time stamp and no owner.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        execute_process(COMMAND "${CPACK_GEOCALC_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/rezip.py"
                                "${package}" "$ENV{SOURCE_DATE_EPOCH}"
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "rezip.py ${package}: ${failed}")
        endif()
    endif()
endforeach()
