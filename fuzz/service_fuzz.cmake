# The GMSG services other units talk to: the sonar service (the ping task's
# network handlers, its client records and descriptor pool, the control
# values it checks) and the alarm service, each dispatched through its own
# table, on the ping stream targets' base (their neighbours are stand-ins in
# the target's own source).
tolvex_net_fuzz(sonar_service_fuzz ${ROOT}/src/sonar/t_n_ping_net.cpp ${ROOT}/src/sonar/t_n_ping_structured.cpp
                ${ROOT}/src/sonar/t_n_ping_values.cpp ${ROOT}/src/sonar/t_n_ping_director.cpp
                ${ROOT}/src/sonar/u_ping.cpp ${ROOT}/src/network/u_networkdest.cpp
                ${ROOT}/src/network/u_server_monitor.cpp ${ROOT}/src/network/u_sudp.cpp)
tolvex_net_fuzz(alarm_service_fuzz ${ROOT}/src/ui/t_alarm_net.cpp ${ROOT}/src/network/u_networkdest.cpp)
# The radar master's handling of the antenna unit's datagrams: the server
# task with its settings and its sharing, over the stand-ins of its neighbours
# (in the target's own source).
tolvex_net_fuzz(radar_server_fuzz ${ROOT}/src/radar/t_radar_server.cpp ${ROOT}/src/radar/t_radar_server_settings.cpp
                ${ROOT}/src/radar/u_radar.cpp ${ROOT}/src/radar/u_radar_server.cpp ${ROOT}/src/radar/u_radar_server_send.cpp ${ROOT}/src/radar/u_radar_server_reply.cpp
                ${ROOT}/src/chartlib/nv_conv.cpp ${ROOT}/src/radar/t_radar_share.cpp ${ROOT}/src/network/u_networkdest.cpp
                ${ROOT}/src/radar/t_radar_server_share.cpp ${ROOT}/src/radar/t_radar_server_playback.cpp
                ${ROOT}/src/radar/u_radar_data.cpp)
# The radar client task's handling of the master's multicast, over the same
# radar modules and the stand-ins of its network neighbours.
tolvex_net_fuzz(radar_client_fuzz ${ROOT}/src/radar/t_radar_client.cpp ${ROOT}/src/radar/t_radar_server.cpp
                ${ROOT}/src/radar/t_radar_server_settings.cpp ${ROOT}/src/radar/u_radar.cpp
                ${ROOT}/src/radar/u_radar_server.cpp ${ROOT}/src/radar/u_radar_server_send.cpp
                ${ROOT}/src/radar/u_radar_server_reply.cpp ${ROOT}/src/chartlib/nv_conv.cpp
                ${ROOT}/src/radar/t_radar_share.cpp ${ROOT}/src/network/u_networkdest.cpp
                ${ROOT}/src/radar/t_radar_server_share.cpp
                ${ROOT}/src/radar/t_radar_server_playback.cpp ${ROOT}/src/radar/u_radar_data.cpp)
