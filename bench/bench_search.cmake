# The sutta search over all rows of a scripture database: reading, building the text cache, first and repeated
# searches, next to grep over a dump of the same stripped texts.
add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/bench_search.cpp)
target_link_libraries(bench_search PRIVATE vethmora_core vethmora_datatool)
target_include_directories(bench_search PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_search PRIVATE VETHMORA_MAIN_BIN_DIR="${PROJECT_SOURCE_DIR}/build/bin")
