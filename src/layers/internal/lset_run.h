#pragma once
// The state of the one open layer-set dialog: a working copy of the design's sets, edited until
// OK applies the differences to the design as macro operations (so a recorded session replays
// them) or Cancel drops it.
#include <cstdint>

#include "dialogs/dlg_scroll.h"
#include "model/design_data.h"
#include "model/lset.h"

struct Workspace;

struct LSetRun {
    Workspace* w = nullptr;
    int32_t type = kLSetUser; // the dialog's type: the sets it lists and adds
    int titleMessage = 0;
    LayerSetHead work{};      // copies of the design's used sets, and the through-hole drill layer
    LayerSet* current = nullptr;
    int rowCount = 0; // positions the rows scroll over
    int top = 0;      // the first row's position - 1
    bool warnOnce = false;
    UiScrollList scroll{};
};

namespace lsetdlg {

// The member at a position that names a layer; none.
const LayerSetMember* memberAt(const LayerSet* s, int32_t position);
// Check: the messages of the working sets' consistency, then the closing information box.
void checkSets(const LSetRun& run);
// OK: the design is brought to the working list through operations 10569 to 10576; 1 when any
// operation ran.
int applySets(const LSetRun& run);

} // namespace lsetdlg
