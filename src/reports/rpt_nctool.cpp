// The NC tool usage report. An element's hits and plunges count once for its own place and once
// for every offset of its step-and-repeat index; on the panel, the board's once for every image.
#include "reports/rpt_nctool.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "model/steprpt.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "paneldata/pnl_data.h"

namespace {

// Counts how much each tool of the NC tool tables is used and turns the result into text to save
// or print. Rpt_BuildNcTools first makes empty rows from the tables, then walks the layers, where
// countElement adds an element's hits or plunges to its tool's row and to the totals together.
// Rpt_NcToolLines formats a report that is already built. Save and Print build their own from the
// design, so they work without a preview.
constexpr int32_t kCmdNcTool = 1226;
constexpr int32_t kOpPrint = 10587, kOpSave = 10588;
constexpr int kModule = 692;
constexpr int kUnitMil = 0, kUnitMm = 1;

// Element types.
constexpr int32_t kMillPath = 1, kPlatedPath = 2, kMillSlot = 5, kMillCircle = 7;

// A tool of type kNcTypeEither passes both tests, so addRows gives it two rows: its hits show
// among the drills, its plunges and length among the mills.
bool isDrillTool(int32_t type) { return type == kNcTypeEither || type == kNcTypeDrill; }
bool isMillTool(int32_t type) { return type == kNcTypeEither || type == kNcTypeMill; }

void addRows(const NcToolTable* t, NcToolReport* out)
{
    for (const NcTool* tool = t->first; tool; tool = tool->next) {
        // Filled by position from five int32_t values, so reordering those fields in NcToolRow
        // would swap them without a compile error. The counts start at zero.
        const NcToolRow row{t->number, tool->number, tool->id, tool->size, tool->exportOrder};
        if (isDrillTool(tool->type))
            out->drills.push_back(row);
        if (isMillTool(tool->type))
            out->mills.push_back(row);
    }
}

// The table number is part of the key, so equal tool numbers in two tables stay apart. The pointer
// goes into the vector and holds only until a row is added, which is why no rows are added during
// counting.
NcToolRow* findRow(std::vector<NcToolRow>* rows, int32_t table, int32_t number)
{
    for (NcToolRow& r : *rows)
        if (r.table == table && r.number == number)
            return &r;
    return nullptr;
}

int64_t plungePoints(const NcElement* e)
{
    const SList* list = e->compPoints ? e->compPoints : e->points;
    int64_t n = 0;
    for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next)
        n += p->kind == 1 || p->kind == 5 || p->kind == 6 || p->kind == 7 || p->kind == 9 || p->kind == 11;
    return n;
}

// Copies: how often the element's place repeats beyond step-and-repeat (the panel's images).
void countElement(Workspace* w, Layer* layer, const NcElement* e, int64_t copies, NcToolReport* out)
{
    const int32_t table = layer->ncTable->number;
    const int step = e->values.step;
    // With 4 board copies and a step index of 2 offsets the element has 4 * (1 + 2) = 12 images.
    // An index of 0 or out of range adds no offsets and leaves the 4.
    const int64_t images = copies * (1 + (step > 0 && step < kStepRptIndexes ? StepRpt_CountOffsets(w, step) : 0));
    const bool mill = e->type == kMillPath || e->type == kMillSlot || e->type == kMillCircle;
    if (e->type < 1 || e->type > 8)
        return;
    // An element whose tool has no row of the fitting kind is left out of the totals as well, so
    // the totals stay the sums of the rows.
    NcToolRow* row = findRow(mill ? &out->mills : &out->drills, table, e->tool);
    if (!row)
        return;
    if (mill) {
        const int64_t plunges = images * (e->type == kMillPath ? plungePoints(e) : 1);
        const double length = double(images) * NcEd_ElementLength(w, layer, e);
        row->total += plunges, out->plunges += plunges;
        row->length += length, out->length += length;
        return;
    }
    // One hit per point and image: 10 points on 12 images give 120. Drilling types other than
    // kPlatedPath count as unplated, so a row's total is plated plus unplated.
    const int64_t hits = images * (e->points ? e->points->count : 0);
    (e->type == kPlatedPath ? row->plated : row->unplated) += hits;
    (e->type == kPlatedPath ? out->plated : out->unplated) += hits;
    row->total += hits, out->hits += hits;
}

// On the panel (its editor, or the NC editor working on it) the board is drilled once for every
// step image and the panel's own elements once; elsewhere every element counts once.
void countLayer(Workspace* w, Layer* layer, NcToolReport* out)
{
    const bool panel = w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w);
    const int64_t boardCopies = panel ? Pnl_ImageCount(Pnl_Of(w)) : 1;
    for (const NcElement* e = layer->ncElements ? static_cast<const NcElement*>(layer->ncElements->head) : nullptr; e;
         e = e->next)
        countElement(w, layer, e, panel && e->panel ? 1 : boardCopies, out);
    // Parts bring NC elements of their own, tied to a layer. The walk goes over placed components,
    // so a part placed three times is counted three times, each multiplied by the board copies.
    CompList* comps = Comp_DesignList(w);
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        const PartDef* part = Comp_GetPartDef(c);
        if (!part || part->type != 1)
            continue;
        for (const PartNcEntry* n = Part_NcPaths(part); n; n = n->next)
            if (n->layer == layer)
                for (const NcElement* e = n->elements ? static_cast<const NcElement*>(n->elements->head) : nullptr; e;
                     e = e->next)
                    countElement(w, layer, e, boardCopies, out);
    }
}

std::string sizeText(Workspace* w, int32_t size) { return Rpt_SizeText(w, size); }

std::string formatted(int number, const char* a, const char* b = "")
{
    char text[400];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, number), a, b);
    return text;
}

std::string count(int64_t v) { return std::to_string(v); }

} // namespace

// A millimetre is 500,000 internal units, an inch 12,700,000. A length of 1,270,000,000 therefore
// reads 2.540 in metres or 100.000 in inches.
std::string Rpt_NcLengthText(Workspace* w, double length)
{
    char text[40];
    std::snprintf(text, sizeof text, "%1.3f", w->settings->unit == kUnitMm ? length * 2e-9 : length / 12700000.0);
    return text;
}

// A layer of 0 or more wins over the table argument, and its own table then supplies the rows.
// When the result is 0, out holds just the project and the date.
int Rpt_BuildNcTools(Workspace* w, int32_t layer, int32_t table, NcToolReport* out)
{
    *out = NcToolReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    SList* tables = NcTool_GetTableList(w);
    if (!tables || !tables->head)
        return 0;
    LayerList* list = Layer_CurrentList(w);
    Layer* only = layer >= 0 ? Layer_GetOrCreate(list, layer) : nullptr;
    const NcToolTable* chosen = only ? only->ncTable : table > 0 ? NcTool_FindTable(tables, table) : nullptr;
    // A null chosen is normal when all tables are wanted; it ends the build only if a layer or a
    // table was asked for.
    if ((only || table > 0) && !chosen)
        return 0;
    // Passing the stored layer and table back in selects the same report again, which the preview
    // relies on for Save and Print.
    out->layer = only ? layer : -1;
    out->table = chosen ? chosen->number : 0;
    out->tableName = chosen ? chosen->name : "";
    out->layerName = only ? Layer_GetName(only) : "";
    // The rows must all exist before the first layer is counted, because findRow looks them up and
    // never adds one.
    for (const NcToolTable* t = static_cast<const NcToolTable*>(tables->head); t; t = t->next)
        if (!chosen || t == chosen)
            addRows(t, out);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->ncTable && (only ? l == only : !chosen || l->ncTable == chosen))
            countLayer(w, l, out);
    const int32_t drills = int32_t(out->drills.size()), mills = int32_t(out->mills.size());
    Rpt_SetRows(&out->drillWindow, drills, drills - 5);
    Rpt_SetRows(&out->millWindow, mills, mills - 5);
    return 1;
}

void Rpt_NcToolLines(Workspace* w, const NcToolReport& r, RptLines* lines)
{
    lines->add(std::string(Msg_GetText(kModule, 1)) + " " + r.project);
    lines->add(formatted(2, r.date.c_str()));
    lines->add(r.layer >= 0 ? formatted(5, r.tableName.c_str(), r.layerName.c_str())
               : r.table > 0 ? formatted(6, r.tableName.c_str())
                             : std::string(Msg_GetText(kModule, 7)));
    char text[600];
    if (!r.drills.empty()) {
        lines->add(Msg_GetText(kModule, 10));
        lines->add(Msg_GetText(kModule, 12));
        lines->add(Rpt_UnderlineHeading(Msg_GetText(kModule, 12)));
        for (const NcToolRow& row : r.drills) {
            // The arguments must fit message 13 in order and type: three integers, the size as
            // text, the export order, then three counts as text, so the message needs no 64-bit
            // format.
            std::snprintf(text, sizeof text, Msg_GetText(kModule, 13), row.table, row.number, row.id,
                          sizeText(w, row.size).c_str(), row.exportOrder, count(row.plated).c_str(),
                          count(row.unplated).c_str(), count(row.total).c_str());
            lines->add(text);
        }
        lines->add(Msg_GetText(kModule, 17));
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 19), count(r.plated).c_str(), count(r.unplated).c_str(),
                      count(r.hits).c_str());
        lines->add(text);
    }
    if (!r.mills.empty()) {
        // lastHeading makes the same choice for continuation pages, so the two must change
        // together.
        const int heading = w->settings->unit == kUnitMil ? 14 : 15;
        lines->add(Msg_GetText(kModule, 11));
        lines->add(Msg_GetText(kModule, heading));
        lines->add(Rpt_UnderlineHeading(Msg_GetText(kModule, heading)));
        for (const NcToolRow& row : r.mills) {
            std::snprintf(text, sizeof text, Msg_GetText(kModule, 16), row.table, row.number, row.id,
                          sizeText(w, row.size).c_str(), row.exportOrder, count(row.total).c_str(),
                          Rpt_NcLengthText(w, row.length).c_str());
            lines->add(text);
        }
        lines->add(Msg_GetText(kModule, 18));
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 20), count(r.plunges).c_str(), Rpt_NcLengthText(w, r.length).c_str());
        lines->add(text);
    }
}

namespace {

// The two headings of continuation pages: the last section's heading and its underline.
std::string lastHeading(Workspace* w, const NcToolReport& r)
{
    // Mill rows are written after the drill rows, so their heading wins when both exist. Without
    // rows the heading is empty.
    if (!r.mills.empty())
        return Msg_GetText(kModule, w->settings->unit == kUnitMil ? 14 : 15);
    return r.drills.empty() ? "" : Msg_GetText(kModule, 12);
}

} // namespace

int Rpt_SaveNcTools(Workspace* w, int32_t layer, int32_t table, const char* path)
{
    NcToolReport r;
    if (!Rpt_BuildNcTools(w, layer, table, &r))
        return Rpt_NoReport(w, kModule, 21, 3);
    RptLines lines;
    Rpt_NcToolLines(w, r, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintNcTools(Workspace* w, int32_t layer, int32_t table)
{
    NcToolReport r;
    if (!Rpt_BuildNcTools(w, layer, table, &r))
        return Rpt_NoReport(w, kModule, 21, 3);
    RptLines lines;
    Rpt_NcToolLines(w, r, &lines);
    const std::string heading = lastHeading(w, r);
    return Rpt_PrintLines(w, Rpt_MainWindow(w), Msg_GetText(kModule, 4), heading, Rpt_UnderlineHeading(heading),
                          lines);
}

namespace {

// a[0] is the layer and a[1] the table, in the order the preview's buttons pass them; printOp
// reads them alike.
uint8_t saveOp(Workspace* w, const CmdOpCall& c) { return uint8_t(Rpt_SaveNcTools(w, c.a[0], c.a[1], c.text)); }
uint8_t printOp(Workspace* w, const CmdOpCall& c) { return uint8_t(Rpt_PrintNcTools(w, c.a[0], c.a[1])); }

int32_t ncToolCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return Rpt_RunCommand(w, 5, [w] { Rpt_NcToolDialog(w); });
}

} // namespace

// The preview runs the two ops by number from its own copies of the constants in
// rpt_nctool_dlg.cpp, so a changed number must be changed there too.
void Rpt_RegisterNcTools()
{
    Cmd_RegisterImmediate(kCmdNcTool, ncToolCommand);
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpSave, saveOp);
}
