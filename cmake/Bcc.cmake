# tx_compile_c(target OUTPUT_DIR dir SOURCES a.c ...): each C test program
# compiled by bcc (16-bit, K&R C) with its DOS library into a small-model
# .COM in dir, its file name the source's in capitals, built before the target.
find_program(BCC_EXECUTABLE bcc)
find_program(AS86_EXECUTABLE as86)
find_program(LD86_EXECUTABLE ld86)
find_file(BCC_DOS_LIBRARY libdos.a PATHS /usr/lib/bcc NO_DEFAULT_PATH)
if(NOT BCC_EXECUTABLE OR NOT AS86_EXECUTABLE OR NOT LD86_EXECUTABLE OR NOT BCC_DOS_LIBRARY)
  message(FATAL_ERROR
    "The C test programs need the 16-bit C compiler bcc with its assembler, linker "
    "and DOS library: install the Debian packages bcc, bin86 and elks-libc "
    "(./tx installs them).")
endif()
function(tx_compile_c target)
  cmake_parse_arguments(C "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  set(outputs)
  foreach(source ${C_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    string(TOUPPER ${stem} name)
    set(output ${C_OUTPUT_DIR}/${name}.COM)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${C_OUTPUT_DIR}
      COMMAND ${BCC_EXECUTABLE} -Md -o ${output} ${source}
      DEPENDS ${source}
      COMMENT "Compiling ${name}.COM")
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target}_c_programs DEPENDS ${outputs})
  add_dependencies(${target} ${target}_c_programs)
endfunction()
