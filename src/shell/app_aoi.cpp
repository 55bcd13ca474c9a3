// Wires the AOI job export to the shell.
#include "shell/app_aoi.h"

#include "aoi/aoi_batch.h"
#include "aoi/aoi_flow.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_services.h"
#include "edit/select/edit_options.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "reports/rpt_frame.h"
#include "shell/app_services.h"
#include "shell/app_file_menu.h"
#include "shell/app_menus.h"
#include "shell/app_status.h"
#include "shell/app_toolbar.h"
#include "shell/app_version.h"

namespace {

// The two object kinds that a pads-only pick lets through.
constexpr int kKindPad = 12, kKindVia = 13;

// An object near the point on the layers shown, and its nearest snap point.
int aoiPickAt(Workspace* w, int32_t x, int32_t y, int padsOnly, GeomPoint* at)
{
    PickFilter* filter = Filt_New(w);
    if (!filter)
        return 0;
    Filt_LayersFromView(w, filter);
    // A pads-only pick starts with every kind off and then turns on just the two wanted; otherwise
    // every kind is on.
    Filt_SetAllKinds(w, filter, padsOnly ? 0 : 1);
    if (padsOnly) {
        Filt_SetKind(w, filter, kKindPad, 1);
        Filt_SetKind(w, filter, kKindVia, 1);
    }
    // One range serves the pick, the cursor snap and the nearest-point search, so all three agree
    // on what counts as near.
    const int32_t range = Snap_RangeWorld(w);
    SelItem* item = Pick_FindAtPoint(w, x, y, range, filter);
    if (item) {
        Sel_SnapCursorToItem(w, x, y, range, item);
        // The result starts as the picked point. When the item offers no snap point, the caller
        // gets the original x and y, whatever the search left in p.
        GeomPoint p {x, y};
        *at = Sel_NearestPoint(w, x, y, range, item, &p) == kSelNoSnap ? GeomPoint {x, y} : p;
        SelList_ReleaseItem(item);
    }
    // The filter is freed on a hit and on a miss alike. The item has been released by now, so its
    // pointer is only tested for null below and must not be dereferenced.
    Filt_Free(w, filter);
    return item ? 1 : 0;
}

int aoiPrintLines(Workspace* w, const char* document, const std::string& heading1, const std::string& heading2,
                  const std::vector<std::string>& texts)
{
    RptLines lines;
    for (const std::string& text : texts)
        lines.add(text);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), document, heading1, heading2, lines);
}

} // namespace

// Registers the operations and commands, then fills the service entries they call on, so it has to
// run before the first AOI command is used.
void App_RegisterAoi()
{
    Aoi_RegisterOps();
    Aoi_RegisterCommands();
    // Turns the count of flags into a plain yes or no: 3 flags give 1, none gives 0.
    App_ShellServices().aoiFlagFilePresent = [](Workspace*) { return AoiFlow_CountFlags() > 0 ? 1 : 0; };
    Aoi_Services().showStatus = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Aoi_Services().versionText = App_VersionText;
    Aoi_Services().openDesign = File_Open;
    Aoi_Services().saveDesign = File_SaveAs;
    Aoi_Services().rebuildToolbar = Tb_BuildForEditor;
    Aoi_Services().pickAt = aoiPickAt;
    Aoi_Services().turnAngle = Edit_TurnAngle;
    Aoi_Services().printLines = aoiPrintLines;
    // One entry covers both directions: a non-zero gray locks the menu bar and 0 unlocks it.
    Aoi_Services().grayMenus = [](Workspace* w, int gray) {
        if (gray)
            Menu_LockMenuBar(w);
        else
            Menu_UnlockMenuBar(w);
    };
}
