# The same bytes from the same commit, built in any folder at any time:
# GEOCALC_SOURCE_DATE_EPOCH is the one time stamp that the tools write
# (the environment's SOURCE_DATE_EPOCH, else the last commit's time, else
# the date of the changelog's first entry), and every custom command of the
# build runs with it as SOURCE_DATE_EPOCH (rcc puts it for the resources'
# times). The source and build folders are mapped out of every object file.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(GEOCALC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    set(GEOCALC_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE GEOCALC_SOURCE_DATE_EPOCH
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
        if(failed)
            set(GEOCALC_SOURCE_DATE_EPOCH "")
        else()
            # A new commit configures again, for its own time.
            execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            foreach(ref HEAD refs/heads ${branch})
                execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${ref}
                                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
                get_filename_component(path ${path} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
                if(EXISTS ${path})
                    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
                endif()
            endforeach()
        endif()
    endif()
    if(GEOCALC_SOURCE_DATE_EPOCH STREQUAL "")
        # Outside git: the changelog's first signature, " -- Name <address>  date".
        file(STRINGS ${GEOCALC_CHANGELOG} signatures REGEX "^ -- .*  [A-Z][a-z][a-z], ")
        list(GET signatures 0 signature)
        string(REGEX REPLACE "^.*  ([A-Z][a-z][a-z], .*)$" "\\1" changelog_date "${signature}")
        execute_process(COMMAND date -u -d "${changelog_date}" +%s
                        OUTPUT_VARIABLE GEOCALC_SOURCE_DATE_EPOCH
                        OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "No time stamp: not in git, and date cannot read "
                                "\"${changelog_date}\" from packaging/changelog.in")
        endif()
    endif()
endif()
if(NOT GEOCALC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${GEOCALC_SOURCE_DATE_EPOCH}\", not a number of seconds")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${GEOCALC_SOURCE_DATE_EPOCH})
# The custom commands only: the compilers and linkers write no time here
# (no __DATE__, and mingw's linker is told below), and a launcher naming
# the time stamp would make every commit rebuild every object file.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${GEOCALC_SOURCE_DATE_EPOCH}")
# Both become ".", the build folder itself too (the debug information's
# working folder, which RelWithDebInfo's build ID covers). Where the build
# folder lies inside the source folder, the compiler tries the later map
# first.
target_compile_options(project_options INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
    -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# moc's output includes each header by its path from an include folder
# ("forms/main.h"), not from the build folder ("../../../../forms/main.h"),
# which would put where the build folder lies into the debug information.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# Folders of the install tree whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# mingw's linker writes the link time into the PE header unless told not to.
if(WIN32)
    target_link_options(project_options INTERFACE -Wl,--no-insert-timestamp)
endif()
