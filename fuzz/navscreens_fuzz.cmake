# The manager's screen over any store: its modules, the navigation database
# and the drawing they use, with the fonts and icons the unit's build
# generates; the rest of the unit as stand-ins (navscreens_standins.cpp,
# navdb_standins.cpp). The seed writer (navscreens_seed) builds its stores
# with the same modules:
#   build/fuzz/navscreens_seed fuzz/corpus
file(GLOB _navscreens ${ROOT}/src/navscreens/*.cpp)
file(GLOB _navscreens_navdb ${ROOT}/src/navdb/*.cpp)
file(GLOB _navscreens_draw ${ROOT}/src/ui/g_*.cpp)
list(FILTER _navscreens_draw EXCLUDE REGEX "g_truetype|g_ttf")
add_library(navscreens_fuzz_units STATIC navscreens_standins.cpp navdb_standins.cpp ${_navscreens}
            ${_navscreens_navdb} ${_navscreens_draw}
            ${ROOT}/src/linkbox/t_gateway_standin.cpp ${ROOT}/src/linkbox/t_nav_linkbox_standin.cpp
            ${ROOT}/src/autopilot/u_pivora_standin.cpp ${ROOT}/src/autopilot/u_pivora_common.cpp
            ${ROOT}/src/autopilot/t_nav_pivora_standin.cpp
            ${ROOT}/src/nav/u_nav.cpp ${ROOT}/src/nav/u_nav_track.cpp ${ROOT}/src/nav/t_nav_standin_log.cpp
            ${ROOT}/src/nav/u_nav_position.cpp ${ROOT}/src/nav/t_nav_icons.cpp ${ROOT}/src/ui/u_menu_arrow.cpp
            ${ROOT}/src/ui/u_rle_nibble.cpp ${ROOT}/src/ui/u_convert.cpp ${ROOT}/src/ui/t_info_format.cpp
            ${ROOT}/src/ui/u_dialog.cpp ${ROOT}/src/nav/u_datum.cpp
            ${ROOT}/src/chartlib/gr_context.cpp ${ROOT}/src/chartlib/gf_line.cpp ${ROOT}/src/chartlib/gf_bitmap.cpp
            ${ROOT}/src/chartlib/gf_pattern.cpp ${ROOT}/src/chartlib/gf_uline.cpp
            ${TOLVEX_GENERATED_DIR}/g_font_data.cpp ${TOLVEX_GENERATED_DIR}/g_icon_data.cpp
            ${TOLVEX_GENERATED_DIR}/g_codepage.cpp)
target_compile_options(navscreens_fuzz_units PRIVATE -fsanitize=fuzzer-no-link)
target_link_libraries(navscreens_fuzz_units PUBLIC tolvex_fuzz_units z)
add_executable(navscreens_fuzz navscreens_fuzz.cpp)
target_compile_options(navscreens_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(navscreens_fuzz PRIVATE -fsanitize=fuzzer)
# Whole archive: the stand-ins replace weak definitions of the shared library.
target_link_libraries(navscreens_fuzz PRIVATE -Wl,--whole-archive navscreens_fuzz_units -Wl,--no-whole-archive
                      tolvex_fuzz_units z)
add_executable(navscreens_seed navscreens_seed.cpp)
target_link_libraries(navscreens_seed PRIVATE -Wl,--whole-archive navscreens_fuzz_units -Wl,--no-whole-archive
                      tolvex_fuzz_units z)
