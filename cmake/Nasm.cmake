# tx_assemble(target OUTPUT_DIR dir SOURCES a.asm ... [GROUP name]): each
# real-mode test program assembled by nasm into dir, its file name the
# source's with .com (or .exe when the source's name says so), built before
# the target by the custom target target_name (name: programs unless given).
# A source may %include files of its own folder.
find_program(NASM_EXECUTABLE nasm REQUIRED)
function(tx_assemble target)
  cmake_parse_arguments(A "" "OUTPUT_DIR;GROUP" "SOURCES" ${ARGN})
  if(NOT A_GROUP)
    set(A_GROUP programs)
  endif()
  set(outputs)
  foreach(source ${A_SOURCES})
    get_filename_component(stem ${source} NAME_WE)
    get_filename_component(folder ${source} DIRECTORY)
    file(GLOB includes ${folder}/*.inc)
    file(READ ${source} head LIMIT 200)
    string(TOUPPER ${stem} name)
    if(head MATCHES "MZ .EXE")
      set(output ${A_OUTPUT_DIR}/${name}.EXE)
    else()
      set(output ${A_OUTPUT_DIR}/${name}.COM)
    endif()
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${A_OUTPUT_DIR}
      COMMAND ${NASM_EXECUTABLE} -f bin -i ${folder}/ -o ${output} ${source}
      DEPENDS ${source} ${includes}
      COMMENT "Assembling ${name}")
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target}_${A_GROUP} DEPENDS ${outputs})
  add_dependencies(${target} ${target}_${A_GROUP})
endfunction()
