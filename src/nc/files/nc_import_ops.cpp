// The NC import into a layer and the NC import and export operations.
#include "nc/files/nc_import_ops.h"
#include "nc/files/nc_export_dialogs.h"
#include "nc/files/nc_hit_check.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_map.h"
#include "ncdata/nc_circle_points.h"
#include "nc/files/drl_txt.h"
#include "nc/files/exc_read.h"
#include "nc/files/nc_writer.h"
#include "nc/files/sm_read.h"
#include "model/geom_box.h"
#include "platform/os/os_path.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgNcIntoLayer = 467;
constexpr int kMsgNcImport = 740;
constexpr int kMsgNcToolsNoSize = 741;

constexpr int32_t kDrillDefaultSize = 406400; // 32 mil
constexpr int32_t kMillDefaultSize = 1181100; // 93 mil

bool askYesNo(Workspace* w, int text, int caption, int32_t layerNumber)
{
    char title[kMsgBufferSize];
    Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgNcIntoLayer, caption), layerNumber + 1);
    return Ui_AskYesNo(w, Msg_GetText(kMsgNcIntoLayer, text), title) == kUiYes;
}

NcToolTable* chooseTable(Workspace* w, Layer* layer, int32_t tableNumber, int32_t layerNumber, bool* cancelled)
{
    SList* tables = NcTool_GetTableList(w);
    NcToolTable* own = layer->ncTable;
    if (!NcReport_MacroRunning(w)) {
        const bool unused = Layer_IsUnused(w, layer) != 0 && Nc_ListHasData(layer->ncElements) == 0;
        if (unused && own && tableNumber > 0 && own->number != tableNumber) {
            if (!askYesNo(w, 17, 16, layerNumber))
                own = nullptr;
        } else if (!unused) {
            const bool same = !own || tableNumber <= 0 || own->number == tableNumber;
            if (!askYesNo(w, same ? 14 : 15, 13, layerNumber)) {
                *cancelled = true;
                return nullptr;
            }
        }
    }
    NcToolTable* table = own;
    if (!table && tableNumber > 0)
        table = NcTool_FindTable(tables, tableNumber);
    if (!table && tables)
        table = static_cast<NcToolTable*>(tables->tail);
    if (!table) {
        table = NcTool_AddNamedTable(w, tables, "NewTable");
        if (table)
            table->type = kNcTypeEither;
    }
    return table;
}

// Tools of no size get the default; the warning lists them (in a macro too, naming the file).
void fixZeroSizes(Workspace* w, NcToolTable* table, const Layer* layer, int32_t size, const char* path)
{
    char ids[512] = {};
    if (!NcTool_FixZeroSizes(table, ids, sizeof ids, size))
        return;
    const bool mm = w->settings && w->settings->unit == 1;
    char value[32];
    std::snprintf(value, sizeof value, mm ? "%.3f" : "%.1f", mm ? size / 500000.0 : size / 12700.0);
    char text[kMsgBufferSize], caption[kMsgBufferSize];
    if (NcReport_MacroRunning(w)) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcToolsNoSize, 3), path, ids, value, mm ? "mm" : "mil");
        Msg_Report(text, kSevWarning, 0);
        return;
    }
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcToolsNoSize, 1), ids, value, mm ? "mm" : "mil");
    Str_FormatChecked(caption, sizeof caption, Msg_GetText(kMsgNcToolsNoSize, 2), layer->name);
    Ui_Warn(w, text, caption);
}

// A text that is no drill program is refused before the design changes: an error naming the
// file and its line, on the desktop as in a batch.
// A file that cannot be read is said before anything of the design changes: the layer would
// otherwise take the missing file's name and the NC type, and the statement only "did not succeed".
bool refuseUnreadable(const char* path)
{
    std::error_code error;
    std::FILE* f = std::filesystem::is_regular_file(path, error) ? std::fopen(path, "rb") : nullptr;
    if (f) {
        std::fclose(f);
        return false;
    }
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 29), path);
    Msg_Report(text, kSevError, 0);
    return true;
}

bool refuseNonProgram(const char* path)
{
    ExcProgramCheck check;
    if (Exc_CheckProgramFile(path, &check))
        return false;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 28), path, static_cast<int>(check.line), check.text.c_str());
    Msg_Report(text, kSevError, 0);
    return true;
}

// The extents of the design's photoplot and CAD layers, the target's own content left out: the
// board a guessed drill format must keep its holes on.
Box otherLayersExtents(Workspace* w, const Layer* target)
{
    Box all = kGeomEmptyBox;
    for (Layer* l = w->layers->head; l; l = l->next)
        if (l != target && l->type != kLayerTypeNc && !Nc_FirstElement(l->ncElements)) {
            Box part = kGeomEmptyBox;
            if (Ext_OfLayerContent(w, l, 0, &part) && part.xmin < part.xmax)
                Geom_BoxUnion(&all, &part);
        }
    return all;
}

} // namespace

int NcImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, const char* path, int kind,
                       int plated, NcImportReport* report)
{
    if (!w || !w->layers || !path || layerNumber < 0)
        return 1;
    const int slot = kind == kNcTypeMill ? 2 : 1;
    const int32_t format = w->settings ? w->settings->machineType[slot] : 5;
    if (refuseUnreadable(path) || (format != 6 && format != 7 && refuseNonProgram(path)))
        return 1;
    Layer* layer = Layer_GetOrCreate(w->layers, layerNumber);
    if (!layer)
        return 1;
    bool cancelled = false;
    NcToolTable* table = chooseTable(w, layer, tableNumber, layerNumber, &cancelled);
    if (cancelled || !table)
        return 1;
    const char* base = std::strrchr(path, '/');
    Str_CopyN(layer->name, base ? base + 1 : path, static_cast<int>(sizeof layer->name));
    Str_CopyN(layer->fileName, path, static_cast<int>(sizeof layer->fileName));
    layer->type = kLayerTypeNc;
    layer->state = kLayerShown;
    if (w->drawAttr)
        w->drawAttr->layer = layer;
    Layer_SetNcToolTable(w, layer, table);
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();

    NcImportReport local;
    NcImportReport& rep = report ? *report : local;
    rep.reference = otherLayersExtents(w, layer);
    int r;
    if (format == 6 || format == 7) {
        r = Sm_ImportFile(w, layer, kind, table, layer->ncElements, plated, path, &rep);
    } else {
        int32_t code = kExcFormat2;
        r = Exc_ImportFile(w, layer, kind, table, layer->ncElements, plated, path, &code, &rep);
    }
    if (r != 0)
        return r;
    fixZeroSizes(w, table, layer, kind == kNcTypeMill ? kMillDefaultSize : kDrillDefaultSize, path);
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (e->type == kNcMillPath)
            Nc_NormalizeMillPath(w, e);
        // The derived points of drilled texts, circles and slots, by the tool's size (100 mil when
        // the tool is missing).
        const int32_t size = Nc_GetElementToolSize(layer, e) > 0 ? Nc_GetElementToolSize(layer, e) : 1270000;
        if (e->type == kNcDrilledText)
            DrlTxt_GenerateHits(w, e, e->values.body[0], e->values.body[1], size);
        else
            NcEd_RegenerateCircleOrSlot(w, e, size);
    }
    NcEd_RegenerateAll(w, table, layer->ncElements);
    NcReport_Show(w, rep, kind);
    // Which tool of the file became which tool of the design, shown after a drill file was read.
    if (kind != kNcTypeMill && !rep.drillMap.empty() && !NcReport_MacroRunning(w))
        Nc_Services().showDrillMap(w, rep.drillMap, path);
    return 0;
}

int NcDrillImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, int plated, const char* path)
{
    return NcImport_IntoLayer(w, layerNumber, tableNumber, path, kNcTypeDrill, plated);
}

int NcMillImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, const char* path)
{
    return NcImport_IntoLayer(w, layerNumber, tableNumber, path, kNcTypeMill, 0);
}

namespace {

constexpr int32_t kOpDrillIn = 10180;
constexpr int32_t kOpMillIn = 10181;
constexpr int32_t kOpDrillOut = 10182;
constexpr int32_t kOpMillOut = 10183;
constexpr int32_t kOpDrillInUnplated = 10490;
constexpr int32_t kOpPlateDrillOut = 10600;
constexpr int32_t kOpImportDrillPlated = 10775;
constexpr int32_t kOpImportDrillUnplated = 10776;
constexpr int32_t kOpImportMill = 10777;
constexpr int32_t kOpDrillPcbOut = 11077;
constexpr int32_t kOpMillPcbOut = 11078;

uint8_t importOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !call.text)
        return 0;
    const bool withTable = call.op == kOpImportDrillPlated || call.op == kOpImportDrillUnplated || call.op == kOpImportMill;
    const int32_t table = withTable ? call.a[1] : 0;
    const bool mill = call.op == kOpMillIn || call.op == kOpImportMill;
    const bool unplated = call.op == kOpDrillInUnplated || call.op == kOpImportDrillUnplated;
    if (w->settings && w->editorMode >= 0 && w->editorMode < kWsEditors)
        w->settings->modified[w->editorMode] = 1;
    // A job names each file's layer; a polarity run of a photoplot file that took the number
    // gives it up.
    Cmpst_MoveRunLayerAside(w, call.a[0], call.text);
    const int r = mill ? NcMillImport_IntoLayer(w, call.a[0], table, call.text)
                       : NcDrillImport_IntoLayer(w, call.a[0], table, unplated ? 0 : 1, call.text);
    return r == 0 ? 1 : 0;
}

uint8_t exportOp(Workspace* w, const CmdOpCall& call)
{
    if (!w || !call.text)
        return 0;
    const bool mill = call.op == kOpMillOut || call.op == kOpMillPcbOut;
    const int panel = call.op == kOpDrillPcbOut || call.op == kOpMillPcbOut ? 0 : 1;
    // A mill export names the layer's file after what it wrote (a drill export does not).
    if (mill && w->layers)
        if (Layer* layer = Layer_GetOrCreate(w->layers, call.a[0]))
            Layer_SetFileName(layer, call.text);
    const int kind = mill ? 2 : 1;
    const int written = NcExport_WriteLayer(w, call.a[0], call.text, kind, panel, 0);
    // The export dialog names the layer's file after the chosen one; a replayed drill export
    // does the same, so that the macro leaves the design as the session did.
    const bool fileWritten = written == 0 || written == kNcExportRoutsLeftOut;
    if (fileWritten && !mill && call.op != kOpPlateDrillOut && w->layers)
        if (Layer* layer = Layer_Find(w->layers, call.a[0]))
            Layer_SetFileName(layer, call.text);
    return written == 0 ? 1 : 0;
}

// The NC export options kept per output (index 0 drill, 1 mill): each operation stores its first
// number. The tool fields are the seven per output: decimals, DETECT,ON, ATC,ON, plunge speed,
// retract speed, spindle speed, maximum hits.
struct OptionOp {
    int32_t op;
    int index;
    int field; // 0-6 a tool field; 10 generate header, 11 generate tools, 12 version, 13 T00,
               // 14 tooling offset, 15 include drills, 16 step-and-repeat order, 17 use
               // step-and-repeat codes, 18 step-and-repeat feed rate (kept, not written)
};
constexpr OptionOp kOptionOps[] = {
    {10789, 0, 0}, {10790, 1, 0},  {10779, 0, 1},  {10780, 1, 1},  {10781, 0, 2},  {10782, 1, 2},
    {10783, 0, 3}, {10784, 1, 3},  {10785, 0, 4},  {10786, 1, 4},  {10787, 0, 5},  {10788, 1, 5},
    {10793, 0, 6}, {10460, 0, 10}, {10461, 1, 10}, {10458, 0, 11}, {10459, 1, 11}, {10914, 0, 12},
    {10915, 1, 12}, {10916, 0, 13}, {10917, 1, 13}, {11187, 0, 14}, {11188, 1, 14}, {10792, 1, 15},
    {10797, 0, 16}, {10798, 0, 17}, {10791, 1, 18},
};

uint8_t optionOp(Workspace* w, const CmdOpCall& call)
{
    WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return 0;
    const int32_t v = call.a[0];
    for (const OptionOp& o : kOptionOps) {
        if (o.op != call.op)
            continue;
        if (o.field <= 6) {
            (o.index == 0 ? s->exportTools[o.field].drillTool : s->exportTools[o.field].millTool) = v;
        } else if (o.field == 10) {
            s->generateHeader[o.index] = v;
        } else if (o.field == 11) {
            s->generateTools[o.index] = v;
        } else if (o.field == 12) {
            if (v < 1 || v > 8)
                return 0; // out of range: ignored
            s->excellonVersion[o.index] = v;
        } else if (o.field == 13) {
            s->excellonT00[o.index] = v ? 1 : 0;
        } else if (o.field == 14) {
            s->excellonOffset[o.index] = v;
        } else if (o.field == 16) {
            if (v < 0)
                return 0; // unchanged
            s->ncStepRepeat[0] = v;
        } else if (o.field == 17) {
            s->ncStepRepeat[1] = v ? 1 : 0;
        } else if (o.field == 18) {
            s->solderMaskFeedRate = v;
        } else {
            s->includeDrills = v;
        }
        return 1;
    }
    return 0;
}

} // namespace

void NcImport_RegisterOps()
{
    for (int32_t op : {kOpDrillIn, kOpMillIn, kOpDrillInUnplated, kOpImportDrillPlated, kOpImportDrillUnplated,
                       kOpImportMill})
        Cmd_RegisterOp(op, importOp);
    for (int32_t op : {kOpDrillOut, kOpMillOut, kOpPlateDrillOut, kOpDrillPcbOut, kOpMillPcbOut})
        Cmd_RegisterOp(op, exportOp);
    for (const OptionOp& o : kOptionOps)
        Cmd_RegisterOp(o.op, optionOp);
    NcHit_RegisterOps();
    NcExport_RegisterFileOps();
}
