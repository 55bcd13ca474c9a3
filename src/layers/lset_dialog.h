#pragma once
// The layer-set dialog of Tables > Layer Sets (commands 706-709) for one set type (0 MCM, 1 blind
// and buried, 2 user, 3 stackup), titled by a catalogue text of module 676. 1 when OK changed the
// design's sets (through the "layerset_*@" operations, so a macro replays them); 0 on Cancel, when
// nothing changed, or without a design.
#include <cstdint>

struct UiDlgTemplate;
struct Workspace;

int LyrCmd_LayerSetDialog(Workspace* w, int32_t type, int titleMessage);
const UiDlgTemplate* LyrCmd_LayerSetTemplate(int32_t type);
// The model's dialog service and the four Tables > Layer Sets commands (start-up).
void LyrCmd_RegisterLayerSets();
