# Installs the build into a fresh prefix and checks that every file the program
# reads from its own folder arrived there, the same as in the build.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed:\n${output}")
endif()

set(beside_the_program
  vantrella
  Readme.txt
  Tubelist7_01.tbl
  Systems/manual.pdf
  Systems/quantity.xlsx)
set(missing "")
foreach(file ${beside_the_program})
  if(NOT EXISTS ${PREFIX}/${BIN}/${file})
    string(APPEND missing " ${file}")
  elseif(NOT file STREQUAL vantrella)
    file(SHA256 ${PREFIX}/${BIN}/${file} installed)
    file(SHA256 ${BUILD_DIR}/bin/${file} built)
    if(NOT installed STREQUAL built)
      string(APPEND missing " ${file}(differs)")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
if(missing)
  message(FATAL_ERROR "not installed beside the program:${missing}")
endif()
