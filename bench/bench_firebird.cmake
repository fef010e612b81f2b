add_executable(bench_firebird ${CMAKE_CURRENT_LIST_DIR}/bench_firebird.cpp)
target_link_libraries(bench_firebird PRIVATE vethmora_firebird Qt6::Core)
