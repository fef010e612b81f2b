# The dictionary window: keystroke to entry shown, the first screen of a pair, and inflected-form look-ups.
add_executable(bench_dictionary ${CMAKE_CURRENT_LIST_DIR}/bench_dictionary.cpp)
target_link_libraries(bench_dictionary PRIVATE vethmora_startup vethmora_datatool Qt6::Test)
target_include_directories(bench_dictionary PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_dictionary PRIVATE VETHMORA_BIN_DIR="${VETHMORA_BIN_DIR}")
