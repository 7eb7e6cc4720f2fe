# Puts the engine files of SOURCE beside the executable in DEST: a file is copied only when it
# is missing there or the one in SOURCE is newer, so the files the maintainer saved from the dyno
# data editor survive a build. Copies keep their source's time.
# Usage: cmake -DSOURCE=<dyno/data> -DDEST=<folder> -P CopyNewerFiles.cmake
if(NOT SOURCE OR NOT DEST)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<folder> -DDEST=<folder> -P CopyNewerFiles.cmake")
endif()
file(GLOB files LIST_DIRECTORIES false "${SOURCE}/*.dynodata")
foreach(f IN LISTS files)
  get_filename_component(name "${f}" NAME)
  # Whole seconds: a copy keeps its source's time only to the microsecond.
  file(TIMESTAMP "${f}" source_time "%s" UTC)
  file(TIMESTAMP "${DEST}/${name}" dest_time "%s" UTC)
  if(dest_time STREQUAL "" OR source_time GREATER dest_time)
    file(COPY "${f}" DESTINATION "${DEST}")
  endif()
endforeach()
