// File > Print > Setup Printer and Print: the commands, the Print dialog's plot list built from
// the design, and the operations recorded after PLOT!.
#include <algorithm>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_dialog.h"
#include "reports/internal/prt_display.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_module.h"
#include "reports/prt_paper.h"
#include "reports/prt_services.h"
#include "reports/rpt_bom.h"
#include "reports/rpt_centroid.h"
#include "reports/rpt_netlist.h"
#include "reports/rpt_reports.h"

namespace {

// Runs the two printer commands and turns the user's choices in the Print dialog into a sequence
// of numbered operations. Prt_RunPlotDialog leads the way: Prt_BuildDialogList fills the run's
// plot list with layers and composites, the dialog lets the user change it, and Prt_RecordPlot
// issues the operations for the selected entries. PrtDialogRun carries the state between these
// steps. One signed key identifies an entry: a layer uses its number, a composite uses -1 minus
// its number.
constexpr int32_t kCmdSetupPrinter = 155;
constexpr int32_t kCmdPrint = 156;

UiWindow* mainWindowOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }
// Only exactly 1 counts as on; any other value, not just 0, gives "off".
const char* onOff(int32_t v) { return v == 1 ? "on" : "off"; }

void recordEntry(Workspace* w, const PlotEntry* e, int32_t header, int allBlack)
{
    char text[32];
    Cmd_RunOp(w, 10606, 0, 0, 0, 0, 0, onOff(e->align));
    Cmd_RunOp(w, 10339, 0, 0, 0, 0, 0, onOff(e->rotate));
    Cmd_RunOp(w, 10906, 0, 0, 0, 0, 0, onOff(e->mirror));
    std::snprintf(text, sizeof text, "%0.2lf", e->scale);
    Cmd_RunOp(w, 10337, 0, 0, 0, 0, 0, text);
    // The header's height is added to each entry's own y offset. The sum is formed in 64 bits so
    // that the addition itself cannot overflow.
    Cmd_RunOp(w, 10341, e->offsetX, int32_t(int64_t(e->offsetY) + header), 0, 0, 0, nullptr);
    if (allBlack) {
        // All-black output ignores the entry's pens: pen 0 is made black and used for both draws
        // and flashes. The operation counts pens from 1, hence 1 and 1 here and the + 1 in the
        // other branch.
        Prt_SetPenColor(w, 0, kGdiBlack);
        Cmd_RunOp(w, 10338, 1, 1, 0, 0, 0, nullptr);
    } else {
        Cmd_RunOp(w, 10338, e->drawsPen + 1, e->flashesPen + 1, 0, 0, 0, nullptr);
    }
    // A composite's key is turned back into its own number for the text, and the operation number
    // then tells the two kinds apart.
    std::snprintf(text, sizeof text, "%d", Prt_KeyIsComposite(e->key) ? Prt_CompositeNumber(e->key) : e->key);
    Cmd_RunOp(w, Prt_KeyIsComposite(e->key) ? 10343 : 10342, 0, 0, 0, 0, 0, text);
}

int32_t printCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Prt_Services().showPrompt(w, Msg_GetText(kMsgPrint, 9));
    if (w->interactive) {
        PrtDialogRun run;
        Prt_RunPlotDialog(w, &run);
    }
    // The command is marked done even when the workspace is not interactive and no dialog was
    // shown.
    if (w->command)
        w->command->done = 1;
    return 0;
}

int32_t setupPrinterCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Prt_Services().showPrompt(w, Msg_GetText(kMsgPrint, 10));
    // Without a usable printer the setup dialog is not opened and the settings are not saved.
    if (w->interactive && Prt_CheckPrinter(w, mainWindowOf(w))) {
        Prt_SetupDialog(w, mainWindowOf(w));
        Prt_SaveSettings(w);
    }
    if (w->command)
        w->command->done = 1;
    return 0;
}

} // namespace

void Prt_SetDefaultPens(PrtDialogRun* r)
{
    const int deviceClass = Prt_GetDeviceClass(r->w);
    for (PlotEntry* e = r->list.first; e; e = e->next) {
        // A composite has no single layer to take pens from, and its key must not reach
        // Layer_GetOrCreate as if it were a layer number.
        if (Prt_KeyIsComposite(e->key))
            continue;
        Layer* l = Layer_GetOrCreate(Layer_CurrentList(r->w), e->key);
        if (!l)
            continue;
        if (deviceClass == 1) {
            // The colours are clamped to 0 to 15, so a colour of 20 gives pen 15.
            e->drawsPen = std::clamp(l->altColour, 0, 15);
            e->flashesPen = std::clamp(l->colour, 0, 15);
        } else {
            // Class 2 uses pen 0 throughout; other classes spread the layers over eight pens, so
            // layer 10 gets pen 2.
            e->drawsPen = e->flashesPen = deviceClass == 2 ? 0 : l->number % 8;
        }
    }
}

int Prt_BuildDialogList(Workspace* w, PrtDialogRun* r)
{
    r->w = w;
    Prt_ReadBlackOutput(w);
    Prt_LoadDisplayColors(w);
    r->shown = -1;
    r->multiple = 0;
    Box all{};
    // The extents of the whole design go with each entry, next to the entry's own size.
    Prt_DesignExtents(w, &all);
    int32_t W = 0, H = 0;
    Prt_BoxSize(all, &W, &H);
    const bool composites = w->settings && w->settings->compositeView;
    bool anyLayer = false;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (Layer_IsUnused(w, l))
            continue;
        // Selection is 1 for chosen and 2 for not chosen. Visible layers start chosen, and the
        // first of them becomes the one shown.
        int32_t selected = l->state == kLayerHidden ? 2 : 1;
        if (selected == 1 && r->shown == -1)
            r->shown = l->number;
        if (composites) {
            // In composite view no layer starts chosen; the current composite is picked further
            // down instead.
            selected = 2;
            r->shown = -1;
        }
        Box b = Prt_EmptyBox();
        Prt_AddLayerExtents(w, &b, l->number);
        int32_t lw = 0, lh = 0;
        Prt_BoxSize(b, &lw, &lh);
        Prt_AddEntry(&r->list, l->number, Layer_GetName(l), selected, lw, lh, W, H);
        anyLayer = true;
    }
    CompositeList* cl = w->design ? w->design->composites : nullptr;
    for (Composite* c = cl ? cl->first : nullptr; c; c = c->next)
        if (Cmpst_IsUsed(c))
            Prt_AddEntry(&r->list, -1 - c->number, c->name, 2, W, H, W, H);
    Composite* current = composites && cl ? Cmpst_Find(cl, w->settings->compositeId) : nullptr;
    // A usable current composite is enough to print, so this returns before the warning about
    // missing layers.
    if (current && Cmpst_IsUsed(current)) {
        Prt_SetSelected(&r->list, -1 - current->number, 1);
        r->shown = -1 - current->number;
        return 1;
    }
    if (!anyLayer) {
        Ui_WarningBox(w, Msg_GetText(kMsgPrint, 7), Msg_GetText(kMsgPrint, 8));
        return 0;
    }
    return 1;
}

void Prt_RecordPlot(Workspace* w, PrtDialogRun* r)
{
    PrtDevice* d = Prt_PlotDevice(w);
    Prt_RecordSettings(w);
    PaperInfo info;
    Prt_GetPaperInfo(w, &info);
    // The product is formed in 64 bits before narrowing; without a header the offsets stay as
    // entered.
    const int32_t header = d->header ? int32_t(int64_t(info.headerLineHeight) * 50000) : 0;
    for (const PlotEntry* e = r->list.first; e; e = e->next)
        if (e->selected == 1)
            recordEntry(w, e, header, d->allBlack);
    const char* fill = r->filled ? "fill" : "outline";
    // The closing operation comes after all entries and depends on both flags: multiple gives
    // 10348 when separate and 10349 when not, single gives 10345 and 10346.
    const int32_t op = r->multiple ? (r->separate ? 10348 : 10349) : (r->separate ? 10345 : 10346);
    Cmd_RunOp(w, op, 0, 0, 0, 0, 0, fill);
}

int Prt_RunPlotDialog(Workspace* w, PrtDialogRun* r)
{
    if (!Prt_BuildDialogList(w, r))
        return 1;
    const int plotted = Prt_ShowPlotDialog(r, mainWindowOf(w));
    PrtDevice* d = Prt_PlotDevice(w);
    // The black setting is recorded even when the user leaves the dialog without plotting, and
    // ahead of the plot's own operations.
    Cmd_RunOp(w, 10605, 0, 0, 0, 0, 0, d && d->allBlack ? "Yes" : "No");
    if (plotted)
        Prt_RecordPlot(w, r);
    // Recording walks the entries, so they can be freed only after it.
    Prt_FreeEntries(&r->list);
    return plotted;
}

void Prt_RegisterCommands()
{
    Cmd_RegisterImmediate(kCmdSetupPrinter, setupPrinterCommand);
    Cmd_RegisterImmediate(kCmdPrint, printCommand);
    Prt_RegisterDisplayCommands();
}

void Prt_RegisterModule()
{
    Prt_RegisterOps();
    Prt_RegisterCommands();
    Rpt_RegisterBom();
    Rpt_RegisterCentroids();
    Rpt_RegisterNetlist();
    Rpt_RegisterReports();
}
