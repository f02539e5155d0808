# The chart library's records, directory, zoom, layers, features, vectors,
# attributes and texts, and the aerial-photo index, over the chart
# file block cache, on the shared library; and the writer of their
# seeds (the chart card writer of the tests):
#   build/fuzz/chart_seed fuzz/corpus
set(_chart_sources ${ROOT}/src/chart/u_chart_cache.cpp ${ROOT}/src/chartlib/ch2_utils.cpp
    ${ROOT}/src/chartlib/ch2_mpdir.cpp ${ROOT}/src/chartlib/ch2_mpzoom.cpp ${ROOT}/src/chartlib/ch2_layer.cpp
    ${ROOT}/src/chartlib/nv_conv.cpp ${ROOT}/src/chartlib/nv_calc.cpp ${ROOT}/src/chartlib/nv_distn.cpp
    ${ROOT}/src/chartlib/ch2_featu.cpp ${ROOT}/src/chartlib/ch2_vector.cpp ${ROOT}/src/chartlib/ch2_attr.cpp
    ${ROOT}/src/chartlib/ch2_text.cpp ${ROOT}/src/chartlib/ch2_range.cpp ${ROOT}/src/chartlib/ch2_search.cpp
    ${ROOT}/src/chartlib/ap_chart.cpp ${ROOT}/src/chartlib/ut_str.cpp ${ROOT}/src/generated/g_s57.cpp)
foreach(_t chart_directory chart_layers chart_features chart_texts chart_photos)
  add_executable(${_t}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${_t}_fuzz.cpp ${_chart_sources})
  target_compile_options(${_t}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(${_t}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${_t}_fuzz PRIVATE tolvex_fuzz_units)
endforeach()
file(GLOB _chartcard ${ROOT}/tools/chartcard/*.cpp)
add_executable(chart_seed ${CMAKE_CURRENT_SOURCE_DIR}/chart_seed.cpp ${_chartcard} ${ROOT}/src/chartlib/nv_conv.cpp)
target_include_directories(chart_seed PRIVATE ${ROOT}/tools)
target_link_libraries(chart_seed PRIVATE tolvex_fuzz_units)
# The chart presentation's drawers over the same readers, with the raster
# graphics and the fonts and icon tables the unit's build generates.
file(GLOB _chart_presentation ${ROOT}/src/chartlib/*.cpp)
add_executable(chart_presentation_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/chart_presentation_fuzz.cpp
               ${_chart_presentation} ${ROOT}/src/chart/u_chart_cache.cpp ${ROOT}/src/chart/u_poly.cpp
               ${TOLVEX_GENERATED_DIR}/g_chart_icon_data.cpp
               ${TOLVEX_GENERATED_DIR}/g_chart_fonts.cpp)
target_compile_options(chart_presentation_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(chart_presentation_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(chart_presentation_fuzz PRIVATE tolvex_fuzz_units)
