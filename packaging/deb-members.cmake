# Run by cpack after it made the .deb, before it copies it out and writes its
# checksum: the members of the package's ar archive (debian-binary,
# control.tar.gz, data.tar.gz) get mode 100644, as dpkg-deb gives them.
# cpack gives them the modes of its temporary files, which follow the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE "${package}" size)
    file(READ "${package}" magic LIMIT 8 HEX)
    if(NOT magic STREQUAL "213c617263683e0a")
        message(FATAL_ERROR "${package} is no ar archive")
    endif()
    # Each member: a 60-byte header (name 16, time 12, owner 6, group 6,
    # mode 8, size 10, end 2), its bytes, and one byte to an even length.
    set(at 8)
    while(at LESS size)
        file(READ "${package}" member_size OFFSET ${at} LIMIT 60)
        string(SUBSTRING "${member_size}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${at}")
        endif()
        math(EXPR mode_at "${at} + 40")
        execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=$1 conv=notrunc status=none"
                                "${package}" ${mode_at}
                        RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "setting the mode of a member of ${package}: ${failed}")
        endif()
        math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
