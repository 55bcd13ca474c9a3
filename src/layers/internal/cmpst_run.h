#pragma once
// The state of the one open Composites dialog: a working copy of the design's composites, edited
// until OK applies the differences to the design as macro operations (so a recorded session
// replays them) or Cancel drops it. Redraw shows the working copy in the design's place until
// the dialog ends.
#include <cstdint>

#include "dialogs/dlg_scroll.h"
#include "model/cmpst.h"

struct Workspace;

struct CmpstRun {
    Workspace* w = nullptr;
    CompositeList work{};               // copies of the design's composites
    CompositeList* designList = nullptr; // the design's own, put back when the dialog ends
    int32_t savedNumber = 0;            // the current composite number on opening
    Composite* current = nullptr;
    int rowCount = 0; // indexes the rows scroll over
    int top = 0;      // the first row's index
    UiScrollList scroll{};
};

namespace cmpstdlg {

// OK: the design is brought to the working list through operations 10037, 10039, 10177 and
// 10038, after the design's composites are kept for undo; 1 when any operation ran.
int applyComposites(CmpstRun& run);

} // namespace cmpstdlg
