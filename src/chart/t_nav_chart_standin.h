// STAND-IN: the chart view's headers the navigation core includes through
// one name. The cursor info page and the pilot-book viewer's pane are
// included here for the callers. The chart pane is the chart view's (chart/t_chart_view.h);
// re-rendering, the custom-map folder masks and the chart select and declutter
// items are the chart task's (included here for the callers). Lake-chart
// cards, folders and the lake list come from the lake-chart doorway
// (chart/u_chart_generic.h), which slots hold charts from the card set-up's
// scan (chart/t_chart_readb.h).
#pragma once

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_readb.h"
#include "chart/t_chart_settings.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_generic.h"
#include "pilotbook/t_html_standin.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

