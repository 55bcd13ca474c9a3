// The Info Status dialog and its memory-size text.
#include <cstdio>

#include "shell/app_about.h"
#include "shell/app_services.h"
#include "shell/app_version.h"
#include "shell/app_window.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "shell/internal/app_dialog.h"
#include "shell/internal/app_info_dialogs.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "walk/ext_design.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

// Shows a read-only summary of the program and the current design. Info_StatusCommand runs the
// dialog from a table of items, and Info_DialogProc fills them in when the dialog starts: program
// facts first, then the design's figures if the window has a workspace. The ids below tie the
// table to the two fill functions, so an item needs the same id in both places. The values are
// read once, and nothing is written back to the design.
enum InfoControl : int {
    kEditorTitle = 1014,
    kVersion = 1000,
    kBuildLabel = 1017,
    kBuild = 1016,
    kDate = 1001,
    kTarget = 1015,
    kDesignFile = 1002,
    kUnits = 1004,
    kUsed = 1010,
    kExtentsUnit = 1009,
    kMinMaxX = 1005,
    kMinMaxY = 1006,
    kHeight = 1008,
    kWidth = 1007,
    kParts = 1012,
    kNets = 1013,
    kTestPoints = 1018,
};

// Row n starts at 40 + 22 * n, so row 3 lies at 106. Items are 18 high, which leaves 4 between
// rows.
constexpr int32_t kLabelX = 12;
constexpr int32_t kValueX = 130;
constexpr int32_t kRow = 22;

// Most labels keep id 0 because their text is fixed in the table. An id is needed only where the
// text is set at run time, as for kBuildLabel.
constexpr AppDialogItem labelAt(int row, const char* text, int id = 0)
{
    return AppDialogItem {id, AppItemKind::Text, text, kLabelX, 40 + row * kRow, 114, 18};
}

// Starts empty and is filled by id. It runs from 130 to 380, which leaves the same margin of 12 on
// the right of the 392 wide dialog as the labels have on the left.
constexpr AppDialogItem valueAt(int row, int id)
{
    return AppDialogItem {id, AppItemKind::Text, "", kValueX, 40 + row * kRow, 250, 18};
}

const AppDialogItem kInfoItems[] = {
    {kEditorTitle, AppItemKind::Text, "", kLabelX, 10, 368, 18},
    labelAt(0, "Version:"), valueAt(0, kVersion),
    labelAt(1, "", kBuildLabel), valueAt(1, kBuild),
    labelAt(2, "Program Date:"), valueAt(2, kDate),
    labelAt(3, "Target OS:"), valueAt(3, kTarget),
    labelAt(4, "Design File:"), valueAt(4, kDesignFile),
    labelAt(5, "Units:"), valueAt(5, kUnits),
    labelAt(6, "Used:"), valueAt(6, kUsed),
    labelAt(7, "Database Extents"), valueAt(7, kExtentsUnit),
    labelAt(8, "Min/Max  X:"), valueAt(8, kMinMaxX),
    labelAt(9, "Min/Max  Y:"), valueAt(9, kMinMaxY),
    labelAt(10, "Board Height:"), valueAt(10, kHeight),
    labelAt(11, "Board Width:"), valueAt(11, kWidth),
    {kParts, AppItemKind::Check, "Parts", kLabelX, 40 + 12 * kRow, 100, 18},
    {kNets, AppItemKind::Check, "Nets", kLabelX + 110, 40 + 12 * kRow, 100, 18},
    {kTestPoints, AppItemKind::Check, "Test Points", kLabelX + 220, 40 + 12 * kRow, 140, 18},
    {kIdOk, AppItemKind::Button, "OK", 160, 40 + 13 * kRow + 6, 72, 24},
};

// The height follows from the rows: 40 + 14 * 22 + 12 = 360. The OK button ends at 356, so a
// further row means moving the check boxes and the button and raising the 14.
const AppDialogDesc kInfo {"INFO_DLG", "Info Status", 392, 40 + 14 * kRow + 12, kIdOk, kInfoItems,
                           static_cast<int>(sizeof kInfoItems / sizeof kInfoItems[0])};

// STAND-IN until the editor titles come with the menus: the editors' names as the program calls them.
const char* const kEditorNames[kEditorCount] = {"CAM Editor",          "Part Editor",  "Custom Aperture Editor",
                                                "Flying Probe Editor", "Bed of Nails Editor", "NC Editor",
                                                "Panel Editor",        "Symbol Editor"};

// The title service wins when it is set. Otherwise the name comes from the table above, and a mode
// outside it gives an empty title.
const char* editorTitle(Workspace* w)
{
    if (App_ShellServices().editorTitle)
        return App_ShellServices().editorTitle(w);
    App_StandIn("the editor titles are not built yet: Info Status names the editor itself");
    int mode = w->editorMode;
    return mode >= 0 && mode < kEditorCount ? kEditorNames[mode] : "";
}

// The extents of the current editor's whole design; all four edges 0 when it has none.
Box designExtents(Workspace* w)
{
    Box box {0, 0, 0, 0};
    if (!Ext_OfDesign(w, &box))
        box = Box {0, 0, 0, 0};
    return box;
}

// Needs no workspace, so these fields are filled even when none belongs to the window.
void fillVersion(UiWindow* dialog)
{
    char text[32];
    App_SetItemText(dialog, kVersion, App_VersionText());
    App_SetItemText(dialog, kBuildLabel, "Build Number:");
    Str_Format(text, sizeof text, "%d", App_BuildNumber());
    App_SetItemText(dialog, kBuild, text);
    App_SetItemText(dialog, kDate, App_BuildDate());
    App_SetItemText(dialog, kTarget, App_PlatformName());
}

void fillDesign(UiWindow* dialog, Workspace* w)
{
    char name[kPathMax];
    Path_GetFileName(w->fileNames[w->editorMode], name, sizeof name);
    App_SetItemText(dialog, kDesignFile, name);
    App_SetItemText(dialog, kUnits, Units_NameCurrent(w));
    // A negative total is shown as 0, since the cast to unsigned would turn it into an enormous
    // size. The string is a temporary that lives until the end of this statement, so its c_str()
    // must not be kept for later.
    App_SetItemText(dialog, kUsed, Info_FormatBytes(static_cast<uint64_t>(Mem_DataTotal() > 0 ? Mem_DataTotal() : 0)).c_str());
    int unit = Units_CurrentUnit(w);
    int precision = Units_CurrentPrecision(w);
    App_SetItemText(dialog, kExtentsUnit, Units_Name(unit == kUnitsMm ? kUnitsMm : kUnitsMil));
    // Without extents the box is all zeros, so the ranges, height and width below are formatted
    // from 0 and not from leftover values.
    Box box = designExtents(w);
    App_SetItemText(dialog, kMinMaxX, Units_FormatPairTrimmed(box.xmin, box.xmax, unit, precision).text);
    App_SetItemText(dialog, kMinMaxY, Units_FormatPairTrimmed(box.ymin, box.ymax, unit, precision).text);
    App_SetItemText(dialog, kHeight, Units_FormatValueTrimmed(box.ymax - box.ymin, unit, precision).text);
    App_SetItemText(dialog, kWidth, Units_FormatValueTrimmed(box.xmax - box.xmin, unit, precision).text);
    DesignData* d = Dsn_Of(w);
    // The check boxes report whether the design has at least one such item. No design data leaves
    // both unchecked, as a service that is not set does for the test points.
    App_SetItemCheck(dialog, kParts, d && d->comps.head);
    App_SetItemCheck(dialog, kNets, d && d->nets.head);
    int testPoints = App_ShellServices().hasTestPoints ? App_ShellServices().hasTestPoints(w) : 0;
    App_SetItemCheck(dialog, kTestPoints, testPoints);
}

} // namespace

UiResult Info_DialogProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmInitDialog) {
        Workspace* w = App_WorkspaceOfWindow(dialog);
        fillVersion(dialog);
        if (w) {
            App_SetItemText(dialog, kEditorTitle, editorTitle(w));
            fillDesign(dialog, w);
        }
        return 0;
    }
    // OK is the one command handled. Clicks on the check boxes fall through to 0 and have no
    // effect on the design.
    if (message == kWmCommand && Ui_ParamLow(wParam) == static_cast<uint32_t>(kIdOk)) {
        Ui_EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

const UiDialogTemplate* Info_Template() { return App_DialogTemplate(kInfo); }

void Info_StatusCommand(Workspace* w)
{
    App_RunDialog(kInfo, w ? w->window->mainWindow : nullptr, Info_DialogProc, 0);
}

// Rounds to a whole number with a unit letter. The steps are 1024 bytes for K, then 1000 K for M
// and 1000 M for G, so the divisors are 1024, 1024000 and 1024000000. For example, 1023 gives
// "1023", 5000 gives 4.88 and so "5K", 500000 gives "488K", and 1024000 gives "1M". Just below a
// limit, rounding can show 1000: 1023999 bytes read "1000K".
std::string Info_FormatBytes(uint64_t bytes)
{
    char text[32];
    if (bytes < 1024u)
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(bytes));
    else if (bytes < 1024000u)
        std::snprintf(text, sizeof text, "%0.0lfK", static_cast<double>(bytes) / 1024.0);
    else if (bytes < 1024000000u)
        std::snprintf(text, sizeof text, "%0.0lfM", static_cast<double>(bytes) / 1024000.0);
    else
        std::snprintf(text, sizeof text, "%0.0lfG", static_cast<double>(bytes) / 1024000000.0);
    return text;
}
