cmake_minimum_required(VERSION 3.20)
# Fails when a computation file (COMPUTATION_FILES, one path a line) includes
# a menu or dialogue header (DIALOGUE_HEADERS, one name a line, as included
# from src/); touches STAMP when none does.
file(STRINGS ${DIALOGUE_HEADERS} dialogue_headers)
file(STRINGS ${COMPUTATION_FILES} computation_files)
set(faults "")
foreach(file ${computation_files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(header IN_LIST dialogue_headers)
      string(APPEND faults "  ${file} includes the dialogue header ${header}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "A computation may not include a menu or dialogue header:\n${faults}"
          "Move the dialogue out of the computation, or name the file a dialogue of its folder.")
endif()
file(TOUCH ${STAMP})
