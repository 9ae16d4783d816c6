# Copies SRC to DST when SRC exists (the menu file may not be written yet).
if(EXISTS "${SRC}")
  configure_file("${SRC}" "${DST}" COPYONLY)
endif()
