# The reader: tree load with its markers, and a tree row change until the page is complete.
add_executable(bench_reader ${CMAKE_CURRENT_LIST_DIR}/bench_reader.cpp)
target_link_libraries(bench_reader PRIVATE vethmora_startup vethmora_datatool Qt6::Test)
target_include_directories(bench_reader PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_reader PRIVATE VETHMORA_BIN_DIR="${VETHMORA_BIN_DIR}"
    VETHMORA_MAIN_BIN_DIR="${PROJECT_SOURCE_DIR}/build/bin")
