// What the program registers of the lower modules at start-up. The registrations are process-wide,
// so the check runs in a child process and leaves this one as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "apertures/dcode_table.h"
#include "journal/undo_registry.h"
#include "model/model_undo.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "shell/app_modules.h"

namespace {

// Every journal kind of a built module can be replayed (it links, or exchanges saved values); a
// kind whose owner is not built is a stand-in. Writes the kinds that are neither.
void checkJournalKinds()
{
    Undo_ClearKinds();
    App_RegisterModuleServices();
    const int replayed[] = {
        kUndoKindItem, kUndoKindPin, kUndoKindComponent, kUndoKindNet, kUndoKindNode, kUndoKindVia,
        kUndoKindLineVertex, kUndoKindRefDesTexts, kUndoKindDeviceTexts, kUndoKindComponentItems,
        kUndoKindItemRef, kUndoKindNodeRef, kUndoKindListNode, kUndoKindNetObjects, kUndoKindNetPins,
        kUndoKindNetVias, kUndoKindNetNodes, kUndoKindComponentPins, kUndoKindPolygonVertex,
        kUndoKindVoidVertex, kUndoKindMarker, kUndoKindTestPoint, kUndoKindNetTestPoints,
        kUndoKindComponentAttrs, kUndoKindNetAttrs, kUndoKindItemSpan, kUndoKindNodeSpan, kUndoKindMoved,
        kUndoKindNcElement, kUndoKindNcPoint, kUndoKindNcTab, kUndoKindSymbolInst, kUndoKindPanelImage,
        kUndoKindSymbolRef, kUndoKindDcodeEntry, kUndoKindPadstackPad, kUndoKindAnalysisError, kUndoKindFixturePin, kUndoKindToolPin,
    };
    int missing = 0;
    for (int kind : replayed) {
        const UndoKindOps* ops = Undo_KindOps(kind);
        if (!ops->link && !ops->exchange) {
            std::fprintf(stderr, "kind %d is not registered\n", kind);
            ++missing;
        }
    }
    std::fflush(stderr);
    std::_Exit(missing == 0 ? 0 : 1);
}

TEST(ModuleServicesDeathTest, StartUpRegistersTheJournalKindsOfEveryBuiltModule)
{
    EXPECT_EXIT(checkJournalKinds(), testing::ExitedWithCode(0), "^$");
}

} // namespace
