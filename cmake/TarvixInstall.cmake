# What `cmake --install` installs: the programs, the tools, the bound copies
# (made from stripped programs, so that `--strip` and a package's stripping
# leave their help data alone), the man pages and the documentation; and the
# Debian package CPack makes of it. Included once every target exists.

# The programs of the emulated PC a user runs, and the tools. The example host
# program is for developers reading the source and is not installed.
# txed is installed with its help bound (apps/CMakeLists.txt).
set(TX_INSTALLED_PROGRAMS txexe txexem txtsr txtsrm txsave txdos txhc txbind txmanual)
if(TARGET txview)
  list(APPEND TX_INSTALLED_PROGRAMS txview)
endif()
install(TARGETS ${TX_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# TXDOCS without a manual, for binding another manual with txmanual; bin/
# has it with the Tarvix manual.
install(TARGETS txdocs RUNTIME DESTINATION lib/tarvix)

# A man page for every installed program; a page that covers two programs
# (TXEXE and TXEXEM, TXTSR and TXTSRM) is installed under both names.
set(man_pages txexe txtsr txsave txdos txed txdocs txlib demohlp txhc txbind txmanual)
if(TARGET txview)
  list(APPEND man_pages txview)
endif()
foreach(page ${man_pages})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/txexe.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME txexem.1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/txtsr.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME txtsrm.1)

# The documents, rewritten to name what is installed (cmake/InstalledDocs.cmake),
# the manual, the example help source and the package's copyright file.
install(CODE "set(TX_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
              set(TX_BINARY_DIR \"${CMAKE_BINARY_DIR}\")
              set(TX_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
              include(\"${CMAKE_SOURCE_DIR}/cmake/InstalledDocs.cmake\")")
install(FILES ${CMAKE_SOURCE_DIR}/docs/manual/tarvix.txt ${CMAKE_SOURCE_DIR}/docs/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/help/tarvix.txh DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package: `cpack -G DEB` in a build folder (./tx package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvix)
set(CPACK_PACKAGE_VENDOR "The Tarvix developers")
set(CPACK_PACKAGE_CONTACT "Tarvix developers <dev@tarvix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode hypertext help system for DOS PCs, run in an emulated PC")
set(CPACK_PACKAGE_DESCRIPTION "Help files of framed screens joined by links, shown by stand-alone viewers, \
by a viewer routine for host programs and by resident pop-up viewers with context help; a manual viewer \
with printing and a screen capture utility. Every program runs in a small emulated PC shown in the \
terminal. With the help compiler txhc and the binders txbind and txmanual.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The x86 library is loaded when the first real DOS program runs, not linked,
# so that the libraries' scan does not find it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libunicorn2")
# Printing to PRN and LPT1-3 goes through lp where it is installed.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
# txhc --html copies the PC font of fonts-pc into the sites it writes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-pc)
include(CPack)
