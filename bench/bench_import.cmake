# The data tool on a large generated StarDict dictionary: peak resident memory and time of import-stardict.
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE Qt6::Core ZLIB::ZLIB)
target_compile_definitions(bench_import PRIVATE VETHMORA_DATA_TOOL="$<TARGET_FILE:vethmora-data>")
add_dependencies(bench_import vethmora-data)
