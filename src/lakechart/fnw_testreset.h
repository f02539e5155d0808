// Test-only resets of the lake-chart engine's module state, run by the shared
// test support after every test once the test's heap block may be gone: they
// forget (never free or touch) what the engine held, so each test starts on
// the state of a fresh process. The unit itself never calls them.
#pragma once

void CL_MALLOC_vTestReset();
void CL_FS_vTestReset();
void FNW_TILE_vTestReset();
void FNW_CARD_vTestReset();
void FNW_OBJECTS_vTestReset();
void FNW_COLORS_vTestReset();
void FNW_RENDER_vTestReset();
void FNW_OBJTEXT_vTestReset();
void CL_TEXT_vTestReset();
void FNW_LABELS_vTestReset();
void CL_CHART_vTestReset();
void FNW_PIVORA_vTestReset();
