# Adds the listed folders in order. A listed folder without a CMakeLists.txt stops
# the configure (add_subdirectory), and so does a folder here or one level down
# that has a CMakeLists.txt but is not listed: a new or misspelled folder can never
# be skipped without a word.
function(deeper_add_folders)
  foreach(dir ${ARGN})
    add_subdirectory(${dir})
  endforeach()
  file(GLOB found RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt ${CMAKE_CURRENT_SOURCE_DIR}/*/*/CMakeLists.txt)
  foreach(file ${found})
    get_filename_component(dir ${file} DIRECTORY)
    get_filename_component(parent ${dir} DIRECTORY)
    # A folder inside a listed folder is that folder's own business.
    if(NOT parent STREQUAL "" AND (parent IN_LIST ARGN OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/CMakeLists.txt))
      continue()
    endif()
    if(NOT dir IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} has a CMakeLists.txt but is not in the folder list of "
                          "${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
