# Writes the system call numbers of the build's kernel headers as C++ table
# rows {number, "name"}, the numbering used when the running kernel's own
# cannot be read. Run with -DCOMPILER=<cc> -DOUTPUT=<file>.
execute_process(
  COMMAND ${COMPILER} -E -dM -include asm/unistd.h -x c /dev/null
  OUTPUT_VARIABLE definitions
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read <asm/unistd.h> with ${COMPILER}")
endif()
string(REGEX MATCHALL "#define __NR_[a-z0-9_]+ [0-9]+" lines "${definitions}")
set(rows "// Generated from <asm/unistd.h> at build time.\n")
foreach(line ${lines})
  string(REGEX REPLACE "#define __NR_([a-z0-9_]+) ([0-9]+)" "{\\2, \"\\1\"},\n" row "${line}")
  string(APPEND rows "${row}")
endforeach()
file(WRITE ${OUTPUT}.tmp "${rows}")
configure_file(${OUTPUT}.tmp ${OUTPUT} COPYONLY)
file(REMOVE ${OUTPUT}.tmp)
