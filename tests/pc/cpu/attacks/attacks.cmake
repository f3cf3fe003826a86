# Hostile real-mode programs, assembled into a folder of their own so that
# they stay out of the programs the other tests and listings see.
set(attacks_dir ${CMAKE_BINARY_DIR}/tests/attacks)
file(GLOB attack_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.asm)
tx_assemble(pc_cpu_tests OUTPUT_DIR ${attacks_dir} SOURCES ${attack_sources} GROUP attacks)
target_compile_definitions(pc_cpu_tests PRIVATE TX_ATTACKS_DIR="${attacks_dir}")
