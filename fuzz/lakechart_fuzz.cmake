# The lake-chart engine targets: the engine's modules over the shared
# library, with Debian's LZO. Seeds are written by the lake-chart card
# writer (lakechart_seeds.sh).
find_library(TOLVEX_FUZZ_LZO2 lzo2 REQUIRED)
file(GLOB _lake_src ${ROOT}/src/lakechart/*.cpp)
add_library(tolvex_fuzz_lakechart STATIC ${_lake_src})
target_compile_options(tolvex_fuzz_lakechart PRIVATE -fsanitize=fuzzer-no-link)
target_link_libraries(tolvex_fuzz_lakechart PUBLIC tolvex_fuzz_units ${TOLVEX_FUZZ_LZO2})
foreach(_t lake_card lake_tile lake_bitmap lake_lltran lake_objects lake_symlist lake_objlst lake_ctext
           lake_lakelist lake_text)
  add_executable(${_t}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${_t}_fuzz.cpp)
  target_compile_options(${_t}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(${_t}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${_t}_fuzz PRIVATE tolvex_fuzz_lakechart)
endforeach()
