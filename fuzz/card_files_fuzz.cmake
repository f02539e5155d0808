# Card and flash files read by the card task, the ping task's playback and
# the simulator: each target over the shared library with the module it
# tests; the card task's other neighbours are the weak stand-ins of
# card_standins.cpp.
find_package(ZLIB REQUIRED)
tolvex_standalone_fuzz(update_trailer ${ROOT}/src/platform/t_mmc_update_trailer.cpp)
function(tolvex_card_fuzz name)
  add_executable(${name}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/${name}_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/card_standins.cpp
                              ${ARGN})
  target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name}_fuzz PRIVATE tolvex_fuzz_units ZLIB::ZLIB)
endfunction()
tolvex_card_fuzz(bmp ${ROOT}/src/platform/t_mmc_picture.cpp ${ROOT}/src/platform/t_mmc_png.cpp)
tolvex_card_fuzz(thumbnail ${ROOT}/src/platform/t_mmc_thumbnail.cpp)
tolvex_card_fuzz(playback ${ROOT}/src/platform/t_mmc_playback.cpp ${ROOT}/src/platform/t_mmc_sonar_record.cpp)
tolvex_card_fuzz(sonarsim ${ROOT}/src/sonar/s_synthsim.cpp ${ROOT}/src/sonar/s_synthsim_record.cpp)
# Writes their seeds with the unit's own codecs.
add_executable(card_files_seed card_files_seed.cpp ${ROOT}/src/platform/t_mmc_update_trailer.cpp
                               ${ROOT}/src/platform/t_mmc_thumbnail.cpp ${ROOT}/src/platform/t_mmc_sonar_record.cpp
                               ${ROOT}/src/sonar/s_synthsim_record.cpp card_standins.cpp)
target_link_libraries(card_files_seed PRIVATE tolvex_fuzz_units)
