# The real-mode programs the processor's tests run, built at build time:
# assembled by nasm, or compiled from C by bcc.
include(${CMAKE_SOURCE_DIR}/cmake/Nasm.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/Bcc.cmake)
file(GLOB realmode_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.asm)
file(GLOB c_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.c)
set(realmode_dir ${CMAKE_BINARY_DIR}/tests/realmode)
tx_assemble(pc_cpu_tests OUTPUT_DIR ${realmode_dir} SOURCES ${realmode_sources})
tx_compile_c(pc_cpu_tests OUTPUT_DIR ${realmode_dir} SOURCES ${c_sources})
target_compile_definitions(pc_cpu_tests PRIVATE TX_REALMODE_DIR="${realmode_dir}")

# Debian's DOS binaries that the tests run (./tx installs their packages):
# loadlin comes gzipped, and is unpacked into the build tree.
set(debian_dos_dir ${CMAKE_BINARY_DIR}/tests/debian)
set(loadlin_archive /usr/lib/loadlin/loadlin.exe.gz)
if(EXISTS ${loadlin_archive})
  add_custom_command(OUTPUT ${debian_dos_dir}/LOADLIN.EXE
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_dos_dir}
    COMMAND sh -c "gzip -dc \"$1\" > \"$2\"" unpack ${loadlin_archive} ${debian_dos_dir}/LOADLIN.EXE
    DEPENDS ${loadlin_archive}
    COMMENT "Unpacking Debian's loadlin.exe"
    VERBATIM)
  add_custom_target(pc_cpu_tests_debian_programs DEPENDS ${debian_dos_dir}/LOADLIN.EXE)
  add_dependencies(pc_cpu_tests pc_cpu_tests_debian_programs)
else()
  message(WARNING "${loadlin_archive} is missing (Debian package loadlin, installed by ./tx): its test will fail")
endif()
target_compile_definitions(pc_cpu_tests PRIVATE TX_DEBIAN_DOS_DIR="${debian_dos_dir}")
