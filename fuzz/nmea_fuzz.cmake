# The NMEA framing and dispatch target: the runtime, the NMEA task's framing,
# dispatcher and port modules with their neighbours' stand-ins, and the
# position maths they publish with.
set(_nmea_src
  ${ROOT}/src/instruments/t_nmea_ports.cpp ${ROOT}/src/instruments/t_nmea_rx.cpp
  ${ROOT}/src/instruments/t_nmea_parse.cpp ${ROOT}/src/instruments/t_nmea_net.cpp
  ${ROOT}/src/instruments/t_nmea_standin.cpp ${ROOT}/src/chartlib/nv_conv.cpp
  ${ROOT}/src/nav/u_datum.cpp ${ROOT}/src/nav/u_geomag.cpp ${ROOT}/src/nav/t_nav_view.cpp
  ${ROOT}/src/nav/t_nav_ais_standin.cpp ${ROOT}/src/network/u_networkdest.cpp
  ${ROOT}/src/network/u_server_monitor.cpp
  ${ROOT}/src/ui/u_view.cpp ${ROOT}/src/ui/u_convert.cpp ${ROOT}/src/platform/u_reset.cpp)
file(GLOB _nmea_rt ${ROOT}/src/runtime/*.cpp ${ROOT}/src/runtime/host/*.cpp)
file(GLOB _nmea_gen ${ROOT}/src/generated/*.cpp)
list(FILTER _nmea_gen EXCLUDE REGEX "g_task_placeholders")
add_executable(nmea_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/nmea_fuzz.cpp ${_nmea_src} ${_nmea_rt} ${_nmea_gen}
                         ${CMAKE_BINARY_DIR}/entries_weak.cpp)
target_include_directories(nmea_fuzz PRIVATE ${ROOT}/src ${ROOT}/src/runtime ${ROOT}/src/generated
                                             ${ROOT}/src/platform)
target_compile_options(nmea_fuzz PRIVATE -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(nmea_fuzz PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_libraries(nmea_fuzz PRIVATE Threads::Threads)
