# Build helpers shared by the apps and the tests.

# tx_bind_help(OUTPUT name VIEWER target SOURCE file.txh [HOT_KEY hex] [HOT_KEY_NAME text]
#              [DESTINATION folder])
# Compiles the help source with txhc and binds it into the file of the viewer
# target with txbind, giving <folder>/<name> (${CMAKE_BINARY_DIR}/bin unless
# DESTINATION says otherwise) and a target <name> that is part of the default
# build. Rebuilt when the source, the viewer or the tools change.
function(tx_bind_help)
  cmake_parse_arguments(B "" "OUTPUT;VIEWER;SOURCE;HOT_KEY;HOT_KEY_NAME;DESTINATION" "" ${ARGN})
  if(NOT B_OUTPUT OR NOT B_VIEWER OR NOT B_SOURCE)
    message(FATAL_ERROR "tx_bind_help needs OUTPUT, VIEWER and SOURCE")
  endif()
  get_filename_component(source ${B_SOURCE} ABSOLUTE)
  set(help ${CMAKE_CURRENT_BINARY_DIR}/${B_OUTPUT}.hlp)
  if(NOT B_DESTINATION)
    set(B_DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
  set(bound ${B_DESTINATION}/${B_OUTPUT})
  set(hot_key_options)
  if(DEFINED B_HOT_KEY)
    list(APPEND hot_key_options --hot-key ${B_HOT_KEY})
  endif()
  if(DEFINED B_HOT_KEY_NAME)
    list(APPEND hot_key_options --hot-key-name ${B_HOT_KEY_NAME})
  endif()
  add_custom_command(OUTPUT ${help}
    COMMAND txhc ${source} ${help}
    DEPENDS ${source} txhc
    COMMENT "Compiling help source ${B_SOURCE}"
    VERBATIM)
  add_custom_command(OUTPUT ${bound}
    COMMAND txbind $<TARGET_FILE:${B_VIEWER}> ${help} ${bound} ${hot_key_options}
    DEPENDS ${help} ${B_VIEWER} txbind
    COMMENT "Binding ${B_OUTPUT}"
    VERBATIM)
  add_custom_target(${B_OUTPUT} ALL DEPENDS ${bound})
endfunction()
