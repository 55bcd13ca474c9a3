// Create Drill: the drill hits of the design's padstacks (vias, then placed pins) on an NC layer,
// plated padstacks on one layer and non-plated ones on another, each run followed by a section of
// the drill report; operations 10202, 10491, 10492 and 10495 and command 622.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "edit/edit_services.h"
#include "layers/lyr_remove.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "platform/os/os_clock.h"

namespace {

constexpr int kMsgDrillReport = 748;

constexpr int32_t kOpCreate = 10202;
constexpr int32_t kOpCreatePlated = 10491;
constexpr int32_t kOpCreateUnplated = 10492;
constexpr int32_t kOpNewReport = 10495;
constexpr int kFileTypeReport = 1006;

// The drill path of a tool and order key (the step-and-repeat number of the via or component),
// made when the layer has none.
NcElement* drillPath(Workspace* w, SList* elements, int32_t type, int32_t tool, int32_t orderKey, int panel)
{
    // A path is reused only while its feed rate, side and index are 0 as well. One that matches on
    // type, tool, step and panel but has another value set there is passed over, and a new path is
    // made beside it.
    for (NcElement* e = Nc_FirstElement(elements); e; e = e->next)
        if (e->type == type && e->tool == tool && e->values.step == orderKey && e->panel == panel &&
            e->values.feedRate == 0 && e->values.compSide == 0 && e->values.compIndex == 0)
            return e;
    NcElement* e = elements ? Nc_NewElement(type, tool, panel) : nullptr;
    if (!e)
        return nullptr;
    // The order key goes in before the insert, so the sorted insert gets the element with its step
    // already set.
    e->values.step = orderKey;
    Nc_InsertElementSorted(w, elements, e);
    return e;
}

// The hits of one padstack at one place: Tool 2 first, then Tool 1.
void addHits(Workspace* w, SList* elements, const Padstack* p, int plated, GeomPoint at, int32_t orderKey, int panel)
{
    // This tests for equality, not for truth, so plated has to be exactly 0 or 1.
    // NcTools_CreateDrillOnLayer folds its argument to one of these before the walk begins.
    if (!p || Pstk_IsPlated(p) != plated)
        return;
    // With tool2 = 5 and tool1 = 3 the same place gets a hit in the path of tool 5 and then one in
    // the path of tool 3. Tool number 0 stands for no drill, so a padstack with both at 0 adds
    // nothing.
    for (const int32_t tool : {p->tool2, p->tool1}) {
        if (tool == 0)
            continue;
        if (NcElement* e = drillPath(w, elements, plated ? kNcPlatedDrill : kNcUnplatedDrill, tool, orderKey, panel))
            Nc_AddPoint(e, kNcHit, at.x, at.y);
    }
}

// Visits the free vias, then the vias of the nets, then the pins of the placed components, and
// leaves the plating filter to addHits. It only adds hits, so the caller has to empty the layer
// first or the hits of an earlier run would stay among the new ones.
void addDesignHits(Workspace* w, Layer* layer, int plated)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    const int panel = Nc_IsPanelNcMode(w) ? 1 : 0;
    for (const Via* v = Via_First(d->freeVias); v; v = v->next)
        addHits(w, layer->ncElements, v->padstack, plated, GeomPoint{v->x, v->y}, v->stepIndex, panel);
    for (const Net* n = d->nets.head; n; n = n->next)
        for (const Via* v = Via_First(n->vias); v; v = v->next)
            addHits(w, layer->ncElements, v->padstack, plated, GeomPoint{v->x, v->y}, v->stepIndex, panel);
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        // Parts that carry their own NC data (a nonzero part type) are drilled from that data.
        if (c->part && c->part->type != 0)
            continue;
        const PinList* pins = Comp_GetPins(c);
        for (const Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
            // Reset for each pin, so a pin whose placement gives no padstack is skipped and does
            // not inherit the one of the pin before.
            Padstack* p = nullptr;
            GeomPoint at {};
            Pin_GetPlacement(pin, &p, &at);
            if (!p)
                continue;
            // The pin's point is relative to its component, while the via coordinates above go in
            // as they are. Without this step pin hits and via hits on the layer would not share
            // one coordinate system.
            XfPoint_ComponentPointToWorld(c, &at);
            addHits(w, layer->ncElements, p, plated, at, c->stepRepeat, panel);
        }
    }
}

std::string dateLine()
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm t = Clock_LocalTime();
    char line[64];
    // The double modulo keeps the index inside the name tables even for a negative field: a
    // tm_wday of -1 gives (-1 + 7) % 7 = 6, which is Sat. The fields tm_year and tm_mon count from
    // 1900 and from 0.
    std::snprintf(line, sizeof line, "%s %s %2d %02d:%02d:%02d %d\n", kDays[(t.tm_wday % 7 + 7) % 7],
                  kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return line;
}

// Without an interactive session no box opens and the result is 1; otherwise the caller gets the
// value of the message box.
int showResult(Workspace* w, const std::string& text)
{
    if (!w->interactive)
        return 1;
    return Ui_MessageBoxFlags(w, text.c_str(), nct::text(748, 14).c_str(), 64);
}

// One handler serves the four operations. 10202 deletes the old report and then does a plated run,
// while 10491 and 10492 leave the file alone, so a pair of them adds two sections to one report.
uint8_t createOp(Workspace* w, const CmdOpCall& call)
{
    if (call.op == kOpNewReport)
        return static_cast<uint8_t>(NcTools_NewDrillReport(w) == 0);
    if (call.op == kOpCreate)
        NcTools_NewDrillReport(w);
    const int plated = call.op != kOpCreateUnplated;
    if (call.a[0] < 0)
        return 0;
    // The layer becomes a shown NC layer named by the text; its colours stay.
    if (Layer* layer = Layer_GetOrCreate(Layer_CurrentList(w), call.a[0])) {
        layer->type = kLayerTypeNc;
        layer->state = kLayerShown;
        if (call.text && call.text[0])
            Str_CopyN(layer->name, call.text, kLayerNameSize);
    }
    NcTools_CreateDrillOnLayer(w, call.a[0], call.text, plated);
    return 1;
}

int32_t createCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // The cursor stays hidden until Cur_Show below, so an early return added in between would have
    // to show it again.
    Cur_Hide(w);
    Edit_Services().showPrompt(w, Msg_GetText(kMsgDrillReport, 2));
    // Stacked pads and their drill hits become vias first, so their padstacks get drills too.
    NcTools_Services().padsToVias(w);
    if (w->interactive)
        DrillCreateDlg_Run(w, nullptr);
    Cur_Show(w);
    w->command->done = 1;
    return 0;
}

} // namespace

// Takes the file name of the current editor: "boards/main.v2.pcb" becomes "main.v2" plus the
// report extension. The directory is dropped, so the report is opened relative to the current
// directory. A null workspace, an editor mode out of range or an empty name falls back to "drill".
std::string NcTools_DrillReportPath(Workspace* w)
{
    std::string base;
    if (w && w->editorMode >= 0 && w->editorMode < kEditorCount) {
        base = w->fileNames[w->editorMode];
        // The directory goes before the extension is looked for, so a dot in a folder name is not
        // taken for the start of the extension.
        const size_t slash = base.find_last_of("/\\");
        if (slash != std::string::npos)
            base.erase(0, slash + 1);
        const size_t dot = base.find_last_of('.');
        if (dot != std::string::npos)
            base.erase(dot);
    }
    if (base.empty())
        base = "drill";
    return base + "." + nct::extension(w, kFileTypeReport, "rpt");
}

// Deleting is enough for a new report, because the writer creates the file when it is missing.
// std::remove also fails when there is no old report, so a result of 1 can simply mean that
// nothing was there.
int NcTools_NewDrillReport(Workspace* w) { return std::remove(NcTools_DrillReportPath(w).c_str()) == 0 ? 0 : 1; }

int NcTools_WriteDrillReport(Workspace* w, Layer* layer)
{
    if (!w || !layer)
        return 0;
    const std::string path = NcTools_DrillReportPath(w);
    // Append mode puts the section of this run behind the earlier ones, until
    // NcTools_NewDrillReport removes the file.
    std::FILE* f = std::fopen(path.c_str(), "a+");
    if (!f)
        return showResult(w, nct::format(748, 13, path.c_str()));
    const int unit = w->settings ? w->settings->unit : 0;
    std::fputs(nct::format(748, 3, "Trazel").c_str(), f);
    std::fputs(nct::format(748, 4, path.c_str()).c_str(), f);
    std::fputs(dateLine().c_str(), f);
    std::fputs(nct::format(748, 5).c_str(), f);
    std::fputs(nct::format(748, 6, nct::text(748, unit == 0 ? 7 : 8).c_str()).c_str(), f);
    std::fputs(nct::format(748, 5).c_str(), f);
    std::fputs(nct::format(748, 9).c_str(), f);
    int32_t totalPlated = 0, totalUnplated = 0;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        const bool plated = e->type == kNcPlatedDrill;
        const bool unplated = e->type == kNcUnplatedDrill || e->type == kNcDrilledText || e->type == kNcDrillSlot ||
                              e->type == kNcDrillCircle;
        if (!plated && !unplated)
            continue;
        // Only drill paths hold hits that are counted; the other kinds give lines of zero.
        const int32_t hits = plated || e->type == kNcUnplatedDrill ? Nc_CountPoints(e) : 0;
        const int32_t platedHits = plated ? hits : 0, unplatedHits = plated ? 0 : hits;
        // The totals grow before the tool check below, so hits on a path with tool 0 count in the
        // closing line although they get no line of their own.
        totalPlated += platedHits;
        totalUnplated += unplatedHits;
        if (e->tool == 0)
            continue;
        // A tool number that the layer's table does not hold still gets its line, with id 0 and
        // size 0, so its hits stay visible.
        const NcTool* tool = NcTool_FindTool(layer->ncTable, e->tool);
        // Mil designs report in inches, millimetre designs in millimetres.
        const UnitsText size = Units_FormatValueTrimmed(tool ? tool->size : 0, unit == 0 ? kUnitsInch : unit, 1000);
        std::fputs(nct::format(748, 10, tool ? tool->id : 0, size.text, platedHits, unplatedHits).c_str(), f);
    }
    std::fputs(nct::format(748, 5).c_str(), f);
    std::fputs(nct::format(748, 11, totalPlated, totalUnplated).c_str(), f);
    std::fclose(f);
    return showResult(w, nct::format(748, 12, path.c_str()));
}

int NcTools_CreateDrillOnLayer(Workspace* w, int32_t layerNumber, const char* name, int plated)
{
    LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    Layer* layer = list ? Layer_GetOrCreate(list, layerNumber) : nullptr;
    if (!layer)
        return 0;
    Str_CopyN(layer->fileName, name ? name : "", kLayerFileNameSize);
    Lyr_RemoveLayer(w, layerNumber, 1);
    // Looked up again by number, because the pointer from before the removal may no longer be the
    // layer in the list.
    layer = Layer_Find(list, layerNumber);
    if (!layer)
        return 0;
    // Removing a layer's contents leaves its NC data; a new run starts from an empty layer.
    Undo_BeginNonUndoable(w);
    Nc_FreeElementList(w, layer, &layer->ncElements);
    // The new list has to be in place before addDesignHits runs, since drillPath makes no path
    // without a list.
    layer->ncElements = Node_NewList();
    Undo_PopTag(w);
    const PadstackList* padstacks = Pstk_Table(w);
    // The paths store the tool numbers of the padstacks, and the report resolves them through the
    // layer's ncTable. The layer therefore needs the padstacks' drill table before the report is
    // written.
    Layer_SetNcToolTable(w, layer, padstacks ? padstacks->drillTable : nullptr);
    addDesignHits(w, layer, plated ? 1 : 0);
    App_SetModified(w);
    App_Redraw(w);
    // The report comes last because it counts the points of the finished paths.
    return NcTools_WriteDrillReport(w, layer);
}

int NcTools_CreatePlatedDrill(Workspace* w, int32_t layerNumber, const char* name)
{
    return NcTools_CreateDrillOnLayer(w, layerNumber, name, 1);
}

int NcTools_CreateUnplatedDrill(Workspace* w, int32_t layerNumber, const char* name)
{
    return NcTools_CreateDrillOnLayer(w, layerNumber, name, 0);
}

void DrillCreate_RegisterOps()
{
    for (const int32_t op : {kOpCreate, kOpCreatePlated, kOpCreateUnplated, kOpNewReport})
        Cmd_RegisterOp(op, createOp);
    Cmd_RegisterImmediate(622, createCommand);
}
