# The NMEA targets: the NMEA task's framing, dispatcher,
# port, satellite, receiver set-up, accessory and GPS-sharing modules with
# their neighbours' stand-ins, and the position maths
# they publish with, over the shared library of the other targets.
# The AIS decoder (its pool and collision maths are stood in by the target)
# with the chart library's string routines it compares with.
file(GLOB _nmea_ais_src ${ROOT}/src/instruments/ais/ais_*.cpp)
list(APPEND _nmea_ais_src ${ROOT}/src/chartlib/ut_str.cpp)
set(_nmea_src
  ${ROOT}/src/instruments/t_nmea_ports.cpp ${ROOT}/src/instruments/t_nmea_rx.cpp
  ${ROOT}/src/instruments/t_nmea_parse.cpp ${ROOT}/src/instruments/t_nmea_net.cpp
  ${ROOT}/src/instruments/t_nmea_sat.cpp ${ROOT}/src/instruments/t_nmea_setup.cpp
  ${ROOT}/src/instruments/t_nmea_supervise.cpp ${ROOT}/src/instruments/t_nmea_out.cpp
  ${ROOT}/src/instruments/t_nmea_remote.cpp ${ROOT}/src/instruments/t_nmea_compass.cpp
  ${ROOT}/src/instruments/u_nmea_adaptor.cpp ${ROOT}/src/n2k/gui_update.cpp
  ${ROOT}/src/instruments/t_nmea_net_server.cpp ${ROOT}/src/instruments/t_nmea_net_menu.cpp
  ${ROOT}/src/chartlib/nv_conv.cpp
  ${ROOT}/src/nav/u_datum.cpp ${ROOT}/src/nav/u_geomag.cpp ${ROOT}/src/nav/t_nav_view.cpp
  ${ROOT}/src/network/u_networkdest.cpp
  ${_nmea_ais_src}
  ${ROOT}/src/network/u_server_monitor.cpp
  ${ROOT}/src/ui/u_view.cpp ${ROOT}/src/ui/u_convert.cpp)
# The NMEA task's modules with their neighbours' stand-ins, once for both
# targets that run them.
add_library(tolvex_fuzz_nmea OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/nmea_standins.cpp ${_nmea_src})
target_compile_options(tolvex_fuzz_nmea PRIVATE -fsanitize=fuzzer-no-link)
target_link_libraries(tolvex_fuzz_nmea PUBLIC tolvex_fuzz_units)
add_executable(nmea_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/nmea_fuzz.cpp)
target_compile_options(nmea_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(nmea_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(nmea_fuzz PRIVATE tolvex_fuzz_nmea)
# The NMEA service's GMSG handlers: subscriptions, forwarded sentences,
# detail wishes and lost connections from a few units.
add_executable(nmea_net_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/nmea_net_fuzz.cpp)
target_compile_options(nmea_net_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(nmea_net_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(nmea_net_fuzz PRIVATE tolvex_fuzz_nmea)
