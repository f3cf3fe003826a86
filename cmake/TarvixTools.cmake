# Build helpers shared by the program folders and the tools.

# tx_identity_<kind>: the identity block of one program of the system (marker, kind,
# name field). A viewer program links exactly one of them; it is an object
# library so that the block is part of the program even where the program
# never reads it.
foreach(kind TxExe TxExeM TxTsr TxTsrM TxDocs TxSave)
  string(TOLOWER ${kind} lower)
  add_library(tx_identity_${lower} OBJECT ${CMAKE_CURRENT_LIST_DIR}/program_identity_block.cpp)
  target_compile_definitions(tx_identity_${lower} PRIVATE TX_PROGRAM_KIND=k${kind})
  target_include_directories(tx_identity_${lower} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(tx_identity_${lower} PUBLIC tx_helpfile)
endforeach()

# tx_bind_help(OUTPUT name VIEWER target SOURCE file.txh [HOT_KEY hex] [HOT_KEY_NAME text])
# Compiles the help source with txhc and binds it into the file of the viewer
# target with txbind, giving ${CMAKE_BINARY_DIR}/bin/<name> and a target
# <name> that is part of the default build. Rebuilt when the source, the
# viewer or the tools change.
function(tx_bind_help)
  cmake_parse_arguments(B "" "OUTPUT;VIEWER;SOURCE;HOT_KEY;HOT_KEY_NAME" "" ${ARGN})
  if(NOT B_OUTPUT OR NOT B_VIEWER OR NOT B_SOURCE)
    message(FATAL_ERROR "tx_bind_help needs OUTPUT, VIEWER and SOURCE")
  endif()
  get_filename_component(source ${B_SOURCE} ABSOLUTE)
  set(help ${CMAKE_CURRENT_BINARY_DIR}/${B_OUTPUT}.hlp)
  set(bound ${CMAKE_BINARY_DIR}/bin/${B_OUTPUT})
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
