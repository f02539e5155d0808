// STAND-IN full-screen sonar view registration (see the header).
#include "sonar/s_sonar_views_standin.h"

#include "sonar_view/t_n_history_render.h"
#include "ui/t_info.h"
#include "ui/u_view.h"

void S_SONAR_vStandInRegisterFullScreenView(BOOLEAN bRegister) {
  if (!bRegister) {
    (void)U_VIEW_bUnRegisterLayer(INFO_SONAR_VIEW_LAYER);
    (void)U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY);
    return;
  }
  (void)U_VIEW_bRegisterLayer(T_N_HISTORY_vDrawFullScreenSonar, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
  (void)U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_SONAR_VIEW_LAYER,
                              SONAR_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr, nullptr);
}
