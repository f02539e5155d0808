// The navigation core's texts; English in every language slot until
// translations exist.
#include "nav/t_nav_phrases.h"
#include "generated/phrases/g_phrases_nav_text.h"

namespace NAV_TEXT {

const MENU_NAME apOffOn[2] = {&Off, &On};
const MENU_NAME apHiddenVisible[2] = {&Hidden, &Visible};
const U32 au32OffOn[2] = {0, 1};

}  // namespace NAV_TEXT
