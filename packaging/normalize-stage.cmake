# Run by cpack in its staging tree before each package is made: every file
# and folder gets the build's time stamp, and the modes a package wants
# whatever the umask (folders and programs rwxr-xr-x, the rest rw-r--r--),
# so that no package records when, or by whom, it was built.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}")
    message(FATAL_ERROR "no staging tree ${stage}")
endif()
execute_process(COMMAND chmod -R u+rwX,go+rX,go-w "${stage}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "chmod ${stage}: ${failed}")
endif()
execute_process(COMMAND find "${stage}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "touch ${stage}: ${failed}")
endif()
# What an installer takes from outside the tree (the side picture of its
# welcome and finish pages) keeps its time in the installer too.
foreach(extra IN ITEMS ${CPACK_GEOCALC_SIDE_PICTURE})
    execute_process(COMMAND touch -d "@$ENV{SOURCE_DATE_EPOCH}" "${extra}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "touch ${extra}: ${failed}")
    endif()
endforeach()
