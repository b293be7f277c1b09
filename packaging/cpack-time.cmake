# Included by cpack for each generator (CPACK_PROJECT_CONFIG_FILE): the
# build's one time stamp, as SOURCE_DATE_EPOCH, for every time the packages
# record: the DEB generator takes it for its archives' times, and
# normalize-stage.cmake gives it to every staged file before the zip and the
# installer are made.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GEOCALC_SOURCE_DATE_EPOCH}")
set(ENV{TZ} UTC)
