# The notes: the tree with its favourite markers (real data when build/bin holds some), and the highlights browser
# over 10,000 generated highlights.
add_executable(bench_notes ${CMAKE_CURRENT_LIST_DIR}/bench_notes.cpp)
target_link_libraries(bench_notes PRIVATE vethmora_startup vethmora_datatool Qt6::Test)
target_include_directories(bench_notes PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_notes PRIVATE VETHMORA_MAIN_BIN_DIR="${PROJECT_SOURCE_DIR}/build/bin")
