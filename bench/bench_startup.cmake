add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE vethmora_startup vethmora_datatool)
target_include_directories(bench_startup PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The fixture copies the skin file from the sources, as the program finds it beside its databases.
target_compile_definitions(bench_startup PRIVATE VETHMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
