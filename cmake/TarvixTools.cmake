# Build helpers shared by the apps and the tests.
# The documentation goes to share/doc/tarvix, as Debian names the folder.
set(CMAKE_INSTALL_DOCDIR share/doc/tarvix CACHE PATH "documentation (share/doc/tarvix)")
include(GNUInstallDirs)

# The folder of the files `cmake --install` takes from the build rather than
# from a target: bound copies made from stripped programs.
set(TX_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-stage)

# tx_stripped_program(target result_variable): a copy of the program of
# target without symbols and debugging information, in ${TX_INSTALL_STAGE}/
# stripped, made once per target by a target <target>_stripped. Help data is
# bound behind the end of a program file, where strip would cut it off, so
# the copies that get installed are stripped first and bound after.
function(tx_stripped_program target result)
  set(stripped ${TX_INSTALL_STAGE}/stripped/${target})
  if(NOT TARGET ${target}_stripped)
    add_custom_command(OUTPUT ${stripped}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TX_INSTALL_STAGE}/stripped
      COMMAND ${CMAKE_OBJCOPY} --strip-all $<TARGET_FILE:${target}> ${stripped}
      DEPENDS ${target}
      COMMENT "Stripping a copy of ${target}"
      VERBATIM)
    add_custom_target(${target}_stripped DEPENDS ${stripped})
  endif()
  set(${result} ${stripped} PARENT_SCOPE)
endfunction()

# tx_bind_help(OUTPUT name VIEWER target SOURCE file.txh [HOT_KEY hex] [HOT_KEY_NAME text]
#              [DESTINATION folder] [INSTALL])
# Compiles the help source with txhc and binds it into the file of the viewer
# target with txbind, giving <folder>/<name> (${CMAKE_BINARY_DIR}/bin unless
# DESTINATION says otherwise) and a target <name> that is part of the default
# build. Rebuilt when the source, the viewer or the tools change. INSTALL
# binds the same help into a stripped copy of the viewer as well, and
# `cmake --install` puts that copy in bin/.
function(tx_bind_help)
  cmake_parse_arguments(B "INSTALL" "OUTPUT;TARGET;VIEWER;SOURCE;HOT_KEY;HOT_KEY_NAME;DESTINATION" "" ${ARGN})
  if(NOT B_OUTPUT OR NOT B_VIEWER OR NOT B_SOURCE)
    message(FATAL_ERROR "tx_bind_help needs OUTPUT, VIEWER and SOURCE")
  endif()
  if(NOT B_TARGET)
    set(B_TARGET ${B_OUTPUT})  # the target's name, when OUTPUT is also a program's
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
  add_custom_target(${B_TARGET} ALL DEPENDS ${bound})
  if(B_INSTALL)
    tx_stripped_program(${B_VIEWER} stripped)
    set(installed ${TX_INSTALL_STAGE}/bin/${B_OUTPUT})
    add_custom_command(OUTPUT ${installed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TX_INSTALL_STAGE}/bin
      COMMAND txbind ${stripped} ${help} ${installed} ${hot_key_options}
      DEPENDS ${help} ${stripped} ${B_VIEWER}_stripped txbind
      COMMENT "Binding ${B_OUTPUT} for installing"
      VERBATIM)
    add_custom_target(${B_TARGET}_installed ALL DEPENDS ${installed})
    install(PROGRAMS ${installed} DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
