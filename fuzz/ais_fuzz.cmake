# The AIS decoder target: the decoder's modules, with the chart library's
# string routines it compares with, over the shared library.
file(GLOB _ais_src ${ROOT}/src/instruments/ais/ais_*.cpp)
list(APPEND _ais_src ${ROOT}/src/chartlib/ut_str.cpp)
add_executable(ais_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/ais_fuzz.cpp ${_ais_src})
target_compile_options(ais_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(ais_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(ais_fuzz PRIVATE tolvex_fuzz_units)
