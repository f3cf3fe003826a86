# The real-mode programs the processor's tests run, assembled at build time.
include(${CMAKE_SOURCE_DIR}/cmake/Nasm.cmake)
file(GLOB realmode_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.asm)
set(realmode_dir ${CMAKE_BINARY_DIR}/tests/realmode)
tx_assemble(pc_cpu_tests OUTPUT_DIR ${realmode_dir} SOURCES ${realmode_sources})
target_compile_definitions(pc_cpu_tests PRIVATE TX_REALMODE_DIR="${realmode_dir}")
