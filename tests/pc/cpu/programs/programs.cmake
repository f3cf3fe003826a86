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
