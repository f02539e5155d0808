# The card task's picture and profile-file parsers over the shared library:
# the PNG decoder with zlib, and the profile file with the card task's other
# modules replaced by the target's stand-in.
find_package(ZLIB REQUIRED)
add_executable(png_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/png_fuzz.cpp ${ROOT}/src/platform/t_mmc_png.cpp)
add_executable(profile_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/profile_fuzz.cpp ${ROOT}/src/platform/t_mmc_profile.cpp)
foreach(_t png_fuzz profile_fuzz)
  target_compile_options(${_t} PRIVATE -fsanitize=fuzzer)
  target_link_options(${_t} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${_t} PRIVATE tolvex_fuzz_units ZLIB::ZLIB)
endforeach()
