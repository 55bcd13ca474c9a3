/*
 * Takes a DXF export from menu command to finished file, with the workspace's DxfWriter as the
 * state that all steps share. The command runs the init statement, which resets the writer, and
 * then a modal dialog whose OK button sends the choices back as further statements through
 * Cmd_RunOp. exportOp receives these and stores them in the writer, and the last one makes
 * DxfOp_Export build the output in memory and put it on disk. The order matters: init empties the
 * layer list, layer statements only append to it, and the export consumes and clears it.
 */
#include "translators/dxf/dxf_export.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/units.h"
#include "picking/cur_cursor.h"
#include "platform/os/os_replace.h"
#include "platform/ui/ui_window.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

constexpr int kMsgDxfSettings = 372;
constexpr int kMsgDxfExport = 374;
constexpr int kFileTypeDxf = 1034;

void warn(Workspace* w, const char* text)
{
    std::fprintf(stderr, "[DXF] %s\n", text);
    Ui_WarningBox(w, text, Msg_GetText(kMsgDxfExport, 1));
}

// Accepts both separators, so "a\b/c.dxf" gives "c.dxf"; a path without a separator comes back
// whole.
std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void DxfOp_InitInfo(Workspace* w, const char* path)
{
    DxfWriter* d = DxfOut_WriterOf(w);
    if (!d)
        return;
    // The dialog's last choices must outlive the reset below, since DxfExportDlg_Run starts from
    // them. They are separate from lineMode and roundAsDonut, which the statements set for one
    // run.
    const int keptLineMode = d->dialogLineMode, keptRoundAsDonut = d->dialogRoundAsDonut;
    *d = DxfWriter {};
    d->dialogLineMode = keptLineMode;
    d->dialogRoundAsDonut = keptRoundAsDonut;
    d->workspace = w;
    d->path = path ? path : "";
    d->unit = Units_CurrentUnit(w);
    d->precision = Units_CurrentPrecision(w);
    // A mil is 0.001 inch, so the precision grows by the same factor to keep the resolution: 10
    // steps per mil become 10,000 per inch.
    if (d->unit == 0) {
        d->unit = 2;
        d->precision = Units_ClampProduct(d->precision, 1000);
    }
}

bool Dxf_HasUndefinedDcodes(Workspace* w)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!table)
        return false;
    // The usage marks must be fresh before the search, which gives a negative result when no used
    // D-code is undefined.
    Dcode_RecomputeUsage(w, table);
    return Dcode_FirstUsedUndefined(table) >= 0;
}

// Compares the generated DXF names, not the layers' own, because different layers can end up with
// the same one. Numbers without a layer in the current list are skipped; a number listed twice
// clashes with itself.
bool DxfOut_LayerNamesClash(Workspace* w, const DxfWriter* d)
{
    std::vector<std::string> names;
    LayerList* list = Layer_CurrentList(w);
    for (int32_t n : d->layers)
        if (const Layer* l = Layer_Find(list, n)) {
            const std::string name = DxfOut_MakeLayerName(l);
            if (std::find(names.begin(), names.end(), name) != names.end())
                return true;
            names.push_back(name);
        }
    return false;
}

int DxfOp_Export(Workspace* w)
{
    DxfWriter* d = DxfOut_WriterOf(w);
    if (!d || d->path.empty())
        return 0;
    // Asked before the wait cursor and the undo tag are set, so the early return has nothing to
    // restore. Clearing the layers keeps them out of a later export.
    if (DxfOut_LayerNamesClash(w, d)) {
        std::fprintf(stderr, "[DXF] %s\n", Msg_GetText(kMsgDxfExport, 7));
        if (Ui_AskOkCancel(w, Msg_GetText(kMsgDxfExport, 7), Msg_GetText(kMsgDxfExport, 1)) != kUiOk) {
            d->layers.clear();
            return 0;
        }
    }
    Ui_WaitCursor();
    Undo_BeginNonUndoable(w);
    Trx_Services().showPrompt(w, Msg_GetText(kMsgDxfExport, 5));
    if (DcodeTable* table = Dcode_TableOf(w))
        Dcode_RecomputeUsage(w, table);
    // The total has to be known before writing starts, as the progress counters are measured
    // against it.
    d->total = DxfOut_CountObjects(d);
    d->done = d->sinceUpdate = 0;
    char title[kMsgBufferSize];
    Str_FormatChecked(title, sizeof title, "%s %s", Msg_GetText(kMsgDxfExport, 3), baseName(d->path).c_str());
    d->meter = true;
    Meter_Update(title, 0);
    const bool complete = DxfOut_WriteFile(d);
    Meter_Update(nullptr, -1);
    d->meter = false;
    // A cancelled export keeps what was written, as a file of its own.
    const bool ok = Os_ReplaceFile(d->path.c_str(), d->out.data(), d->out.size(), nullptr, nullptr);
    if (!ok) {
        char text[kMsgBufferSize];
        // The catalogue text is itself the format string here and receives the path as its
        // argument.
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfExport, 6), d->path.c_str());
        warn(w, text);
    }
    // The writer lives on after the export, so the per-run lists and the output buffer are emptied
    // here; path, unit and dialog choices stay.
    d->layers.clear();
    d->styleNames.clear();
    d->out.clear();
    d->out.shrink_to_fit();
    Undo_PopTag(w);
    Ui_ArrowCursor();
    // A cancelled export gives 0 even though its partial file was stored.
    return ok && complete ? 1 : 0;
}

namespace {

enum : int {
    kRounds = 1182, kAsCircles = 1183, kAsDonuts = 1184, kLayerList = 1186, kOk = 1, kCancel = 2, kOkKey = 1998,
    kCancelKey = 1999,
};

constexpr UiDlgItem kExportItems[] = {
    {kRounds, UiCtlKind::Check, "Output lines with rounds\nat corners and ends", 12, 10, 260, 36, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Round flashes:", 12, 52, 260, 18},
    {kAsCircles, UiCtlKind::Radio, "As circles", 12, 72, 130, 18, kUiDlgGroup | kUiDlgTabStop},
    {kAsDonuts, UiCtlKind::Radio, "As filled donuts", 142, 72, 130, 18},
    {kLayerList, UiCtlKind::List, "", 12, 98, 260, 160, kUiDlgTabStop | kUiDlgBorder | kUiDlgMultiSel},
    {kOk, UiCtlKind::Button, "OK", 12, 268, 100, 23, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 172, 268, 100, 23, kUiDlgTabStop},
};
// The final 7 is the number of entries in kExportItems and must change with the array.
constexpr UiDlgTemplate kExportTemplate {"DXF_EXPORT_DLG", "DXF Export", 284, 302, kOk, kExportItems, 7};

// Lives on the stack of DxfExportDlg_Run while the modal dialog holds a pointer to it. The two
// choices are working copies that reach the writer only on OK, so Cancel leaves the remembered
// ones alone.
struct ExportDlgState {
    Workspace* w;
    DxfWriter* d;
    int rounds;
    int donuts;
    std::vector<int32_t> numbers; // layer number of each line
};

// Settings and layers go out before the export statement, which works from what they left in the
// writer. List line i belongs to numbers[i], so the list must keep its insertion order.
void finish(UiWindow* dlg, ExportDlgState& s)
{
    Workspace* w = s.w;
    Cmd_RunOp(w, kDxfOpExportLineMode, s.rounds, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kDxfOpExportRoundAsDonut, s.donuts, 0, 0, 0, 0, nullptr);
    int chosen = 0;
    for (size_t i = 0; i < s.numbers.size(); ++i)
        if (Ui_SendDlgItem(dlg, kLayerList, kLbGetSel, static_cast<UiWParam>(i), 0) > 0) {
            Cmd_RunOp(w, kDxfOpExportLayer, s.numbers[i], 0, 0, 0, 0, nullptr);
            ++chosen;
        }
    // This only warns: the export statement below still runs, with no layers added.
    if (!chosen) {
        std::fprintf(stderr, "[DXF] %s\n", Msg_GetText(kMsgDxfSettings, 17));
        Ui_WarningBox(w, Msg_GetText(kMsgDxfSettings, 17), Msg_GetText(kMsgDxfSettings, 18));
    }
    Cmd_RunOp(w, kDxfOpExport, 0, 0, 0, 0, 0, nullptr);
}

UiResult exportProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* s = reinterpret_cast<ExportDlgState*>(Ui_GetUserData(dlg));
    if (message == kWmInitDialog) {
        s = reinterpret_cast<ExportDlgState*>(lParam);
        Ui_SetUserData(dlg, static_cast<intptr_t>(lParam));
        Ui_CenterWindow(dlg);
        Ui_CheckDlgButton(dlg, kRounds, s->rounds);
        Ui_CheckRadioButton(dlg, kAsCircles, kAsDonuts, s->donuts ? kAsDonuts : kAsCircles);
        LayerList* list = Layer_CurrentList(s->w);
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            char label[kLayerLabelSize];
            Ui_SendDlgItem(dlg, kLayerList, kLbAddString, 0, reinterpret_cast<UiLParam>(Layer_FormatLabel(l, label, sizeof label)));
            s->numbers.push_back(l->number);
        }
        // Index -1 addresses all lines, so every layer starts out selected.
        Ui_SendDlgItem(dlg, kLayerList, kLbSetSel, 1, -1);
        Ui_SetFocus(Ui_GetDlgItem(dlg, kOk));
        return 1;
    }
    // Messages that arrive before the init message find no state yet and are left unhandled.
    if (message != kWmCommand || !s)
        return 0;
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    // The box does not keep its own state: each click flips the stored value and the mark is
    // redrawn from it.
    case kRounds: s->rounds = !s->rounds; Ui_CheckDlgButton(dlg, kRounds, s->rounds); return 1;
    case kAsCircles: s->donuts = 0; Ui_CheckRadioButton(dlg, kAsCircles, kAsDonuts, kAsCircles); return 1;
    case kAsDonuts: s->donuts = 1; Ui_CheckRadioButton(dlg, kAsCircles, kAsDonuts, kAsDonuts); return 1;
    case kOk:
    case kOkKey:
        // Remembered for the next time the dialog opens; finish sends the same values as
        // statements for this run.
        s->d->dialogLineMode = s->rounds;
        s->d->dialogRoundAsDonut = s->donuts;
        finish(dlg, *s);
        Ui_EndDialog(dlg, 1);
        return 1;
    case kCancel:
    case kCancelKey:
        Cmd_RunOp(s->w, kDxfOpExportRollback, 0, 0, 0, 0, 0, nullptr);
        Ui_EndDialog(dlg, 0);
        return 1;
    default: return 0;
    }
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

} // namespace

int DxfExportDlg_Run(Workspace* w, DxfWriter* d)
{
    ExportDlgState s {w, d, d->dialogLineMode, d->dialogRoundAsDonut, {}};
    // Any result other than 1, including a dialog that could not be shown, counts as not exported.
    return Ui_DialogBoxParam(&kExportTemplate, ownerOf(w), exportProc, reinterpret_cast<UiLParam>(&s)) == 1 ? 1 : 0;
}

void DxfCmd_RunExport(Workspace* w, const char* path)
{
    // Must come before the dialog, since it clears the layers left in the writer and sets the
    // path.
    Cmd_RunOp(w, kDxfOpExportInit, 0, 0, 0, 0, 0, path);
    if (DxfWriter* d = DxfOut_WriterOf(w))
        DxfExportDlg_Run(w, d);
}

int32_t DxfCmd_Export(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    if (Dxf_HasUndefinedDcodes(w)) {
        warn(w, Msg_GetText(kMsgDxfExport, 8));
    } else {
        Trx_Services().showPrompt(w, Msg_GetText(kMsgDxfExport, 4));
        const std::string path = Trx_Services().chooseFile(w, kFileTypeDxf, 1);
        // An empty or all-blank name means that no file was chosen, and the command ends quietly.
        if (path.find_first_not_of(' ') != std::string::npos)
            DxfCmd_RunExport(w, path.c_str());
    }
    // Reached on every path, including the D-code warning, so that the command is marked finished
    // whatever happened.
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 1;
}

namespace {

// Arguments come from the dialog or a replayed macro alike. The two modes keep only their low
// byte, so 256 is stored as 0; layer numbers are appended unchecked.
uint8_t exportOp(Workspace* w, const CmdOpCall& c)
{
    DxfWriter* d = DxfOut_WriterOf(w);
    if (!d)
        return 0;
    switch (c.op) {
    case kDxfOpExportInit: DxfOp_InitInfo(w, c.text); return 1;
    case kDxfOpExportLineMode: d->lineMode = static_cast<uint8_t>(c.a[0] & 0xff); return 1;
    case kDxfOpExportRoundAsDonut: d->roundAsDonut = static_cast<uint8_t>(c.a[0] & 0xff); return 1;
    case kDxfOpExportLayer: d->layers.push_back(c.a[0]); return 1;
    case kDxfOpExport: return static_cast<uint8_t>(DxfOp_Export(w));
    default: return 0;
    }
}

int32_t exportCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return DxfCmd_Export(w); }

} // namespace

// Returns the sum of the registration results. The rollback statement is not in the list, and
// exportOp has no case for it.
int DxfExport_RegisterOps()
{
    int n = 0;
    for (int32_t op : {kDxfOpExportInit, kDxfOpExportLineMode, kDxfOpExportRoundAsDonut, kDxfOpExportLayer, kDxfOpExport})
        n += Cmd_RegisterOp(op, exportOp);
    return n;
}

void DxfExport_RegisterCommands() { Cmd_RegisterImmediate(145, exportCommand); }
