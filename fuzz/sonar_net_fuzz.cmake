# The unit network's ping stream targets: the UDP receive task's reassembly,
# the network ping receiver and the structured ping, each with the runtime
# and only the modules it tests (their neighbours are stand-ins in the
# target's own source).
file(GLOB _net_rt ${ROOT}/src/runtime/*.cpp ${ROOT}/src/runtime/host/*.cpp)
# Setting profiles reach into the chart layers; no ping stream target uses them.
list(FILTER _net_rt EXCLUDE REGEX "/h_profile\\.cpp$")
file(GLOB _net_gen ${ROOT}/src/generated/*.cpp)
list(FILTER _net_gen EXCLUDE REGEX "g_task_placeholders")
# The sockets layer asks the host interface layer for its address.
set(_net_base ${_net_rt} ${_net_gen} ${ROOT}/src/platform/u_reset.cpp ${ROOT}/src/platform/host/h_netif.cpp
              ${CMAKE_BINARY_DIR}/entries_weak.cpp)
set(_net_san -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
function(tolvex_net_fuzz name)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${ARGN} ${_net_base})
  target_include_directories(${name} PRIVATE ${ROOT}/src ${ROOT}/src/runtime ${ROOT}/src/generated ${ROOT}/src/platform)
  target_compile_options(${name} PRIVATE -g -O1 ${_net_san})
  target_link_options(${name} PRIVATE ${_net_san})
  target_link_libraries(${name} PRIVATE Threads::Threads)
endfunction()
tolvex_net_fuzz(sudp_reassembly_fuzz ${ROOT}/src/network/t_sudp_in.cpp ${ROOT}/src/network/u_sudp.cpp)
tolvex_net_fuzz(ping_stream_fuzz ${ROOT}/src/sonar/t_net_ping_receive.cpp ${ROOT}/src/sonar/u_ping.cpp
                ${ROOT}/src/network/u_server_monitor.cpp ${ROOT}/src/network/u_sudp.cpp)
tolvex_net_fuzz(structured_ping_fuzz ${ROOT}/src/sonar/t_n_ping_structured.cpp)
