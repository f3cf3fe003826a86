# Run by `cmake --install` (and so by the Debian package's build): the
# documents as installed. The source's README and its peers speak of a
# build (`build/bin/txlib`, `host/README.md`); below the prefix they name
# the installed programs and the documents beside them, so that what they
# show runs and every document they name is there.
# Set by the caller: TX_SOURCE_DIR, TX_BINARY_DIR, TX_DOCDIR.

set(stage "${TX_BINARY_DIR}/installed-docs")
file(MAKE_DIRECTORY "${stage}")

# Source path -> path as installed, relative to the documentation folder.
set(documents
    "README.md=README.md"
    "host/README.md=host.md"
    "docs/help-source.md=help-source.md"
    "docs/adding-a-program.md=adding-a-program.md")

set(staged "")
foreach(pair ${documents})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 source)
  list(GET parts 1 installed)
  file(READ "${TX_SOURCE_DIR}/${source}" text)
  string(REPLACE "build/bin/" "${CMAKE_INSTALL_PREFIX}/bin/" text "${text}")
  string(REPLACE "`host/README.md`" "`host.md`" text "${text}")
  string(REPLACE "`docs/help-source.md`" "`help-source.md`" text "${text}")
  string(REPLACE "`docs/adding-a-program.md`" "`adding-a-program.md`" text "${text}")
  string(REPLACE "`docs/manual/tarvix.txt`" "`tarvix.txt`" text "${text}")
  string(REPLACE "`help/tarvix.txh`" "`examples/tarvix.txh`" text "${text}")
  # In a command line, the file's whole path.
  set(docs "${CMAKE_INSTALL_PREFIX}/${TX_DOCDIR}")
  string(REPLACE " help/tarvix.txh" " ${docs}/examples/tarvix.txh" text "${text}")
  string(REPLACE " docs/manual/tarvix.txt" " ${docs}/tarvix.txt" text "${text}")
  file(WRITE "${stage}/${installed}" "${text}")
  list(APPEND staged "${stage}/${installed}")
endforeach()

file(INSTALL ${staged} DESTINATION "${CMAKE_INSTALL_PREFIX}/${TX_DOCDIR}")
