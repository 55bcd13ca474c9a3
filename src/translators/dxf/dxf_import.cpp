#include "translators/dxf/dxf_import.h"

#include "translators/dxf/dxf_blocks.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "library/font_list.h"
#include "library/font_load.h"
#include "library/font_shx.h"
#include "library/font_ttf.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/units.h"
#include "model/workspace.h"
#include "picking/cur_cursor.h"
#include "polygons/poly_shape.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_import_dlg.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_resolve.h"
#include "translators/trx_services.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsgDxfImport = 373;
constexpr int kFileTypeDxf = 1034;

constexpr int kMaxBlockDepth = 100;
constexpr int kDesignLayerType = 4;
constexpr int32_t kColours[16] = {0, 4, 2, 6, 5, 7, 3, 1, 14, 10, 8, 12, 11, 13, 9, 15};

bool macroPlays(const Workspace* w) { return w && w->interactive == 0; }

std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void warn(Workspace* w, const char* text)
{
    std::fprintf(stderr, "[DXF] %s\n", text);
    Ui_WarningBox(w, text, Msg_GetText(kMsgDxfImport, 3));
}

// Every INSERT of a list, by the block it names.
template <class F>
void forInserts(const std::vector<std::unique_ptr<DxfObject>>& list, F f)
{
    for (const auto& o : list)
        if (o->kind == kDxfInsert)
            f(o.get());
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void dropInsertsOf(std::vector<std::unique_ptr<DxfObject>>& list, const std::map<std::string, int>& gone)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& o) { return o->kind == kDxfInsert && gone.count(upper(o->name)); }),
               list.end());
}

} // namespace

DxfWsState* Dxf_WsState(Workspace* w)
{
    return w ? WsRecord<DxfWsState>(w, kWsSlotDxfImport) : nullptr;
}

DxfReader* Dxf_PendingReader(Workspace* w)
{
    DxfWsState* s = Dxf_WsState(w);
    return s ? s->pending.get() : nullptr;
}

void Dxf_OrderBlocks(DxfReader* r)
{
    auto& blocks = r->blocks.blocks;
    // An insert names the first block of its name, as the conversion finds it (Dxf_FindBlock): the
    // order and the cycles are those of the blocks the conversion will place.
    std::map<std::string, DxfObject*> byName;
    for (const auto& b : blocks)
        if (b->kind == kDxfBlock)
            byName.emplace(upper(b->name), b.get());
    auto target = [&](const DxfObject* insert) -> DxfObject* {
        auto it = byName.find(upper(insert->name));
        return it == byName.end() ? nullptr : it->second;
    };
    // The blocks a list's inserts place (null for a name no block has), found once: the passes
    // below walk them again and again, and the lookups by name were most of the ordering.
    auto targetsOf = [&](const std::vector<std::unique_ptr<DxfObject>>& list) {
        std::vector<DxfObject*> out;
        forInserts(list, [&](const DxfObject* i) { out.push_back(target(i)); });
        return out;
    };
    const std::vector<DxfObject*> topTargets = targetsOf(r->objects);
    std::unordered_map<const DxfObject*, std::vector<DxfObject*>> blockTargets;
    for (const auto& b : blocks)
        blockTargets.emplace(b.get(), targetsOf(b->entities));
    // A name is left out only with the block its inserts place; a later block of the name is
    // never placed, and leaving it out must not take the inserts of the first.
    auto leaveOut = [&](std::map<std::string, int>& gone, const DxfObject* b, int why) {
        if (byName[upper(b->name)] == b)
            gone[upper(b->name)] = why;
    };
    for (const auto& b : blocks)
        b->useCount = 0;
    auto countUses = [&](const std::vector<DxfObject*>& targets) {
        for (DxfObject* t : targets)
            if (t)
                ++t->useCount;
    };
    countUses(topTargets);
    for (const auto& b : blocks)
        countUses(blockTargets.at(b.get()));
    for (const auto& b : blocks) {
        b->pending = b->useCount;
        b->depth = 0;
    }
    for (DxfObject* t : topTargets)
        if (t)
            --t->pending;
    std::vector<DxfObject*> unordered;
    for (const auto& b : blocks)
        unordered.push_back(b.get());
    std::vector<DxfObject*> ordered; // built back to front: leaf blocks end up first
    std::map<std::string, int> gone;
    for (bool progress = true; progress && !unordered.empty();) {
        progress = false;
        std::vector<DxfObject*> still;
        for (DxfObject* b : unordered) {
            if (b->pending > 0) {
                still.push_back(b);
                continue;
            }
            progress = true;
            if (b->useCount > 0 || !b->entities.empty()) {
                ordered.push_back(b);
                for (DxfObject* t : blockTargets.at(b))
                    if (t)
                        --t->pending;
            } else {
                leaveOut(gone, b, 1);
            }
        }
        unordered.swap(still);
    }
    std::reverse(ordered.begin(), ordered.end());
    // Blocks left over insert each other in a cycle (or are inserted only by such blocks).
    std::string cyclic;
    for (DxfObject* b : unordered) {
        leaveOut(gone, b, 2);
        cyclic += (cyclic.empty() ? "" : ", ") + b->name;
    }
    std::vector<DxfObject*> kept;
    for (DxfObject* b : ordered) {
        int depth = 1;
        bool tooDeep = false;
        for (const DxfObject* t : blockTargets.at(b)) {
            if (!t)
                continue;
            const auto g = gone.find(upper(t->name));
            if (g == gone.end())
                depth = std::max(depth, t->depth + 1);
            else if (g->second == 3)
                tooDeep = true; // above a block left out for its depth: deeper still
        }
        b->depth = depth;
        if (depth > kMaxBlockDepth || tooDeep) {
            leaveOut(gone, b, 3);
            cyclic += (cyclic.empty() ? "" : ", ") + b->name;
        } else {
            kept.push_back(b);
        }
    }
    if (!cyclic.empty() && r->workspace) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 30), baseName(r->path).c_str(), cyclic.c_str());
        warn(r->workspace, text);
    } else if (!cyclic.empty()) {
        std::fprintf(stderr, "[DXF] %s: blocks left out: %s\n", baseName(r->path).c_str(), cyclic.c_str());
    }
    if (!gone.empty()) {
        dropInsertsOf(r->objects, gone);
        for (const auto& b : blocks)
            if (!gone.count(upper(b->name)))
                dropInsertsOf(b->entities, gone);
    }
    // By identity, not by name: two blocks may share a name, one left out and one kept, and the
    // kept list must not point at a block erased under the other's name.
    const std::unordered_set<const DxfObject*> keep(kept.begin(), kept.end());
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(), [&](const auto& b) { return !keep.count(b.get()); }),
                 blocks.end());
    r->blocks.indexed = false;
    ++r->blocks.generation;
    r->blocks.ordered = kept;
}

void Dxf_CreateLayers(DxfReader* r)
{
    Workspace* w = r->workspace;
    LayerList* list = Layer_CurrentList(w);
    if (!list)
        return;
    DxfWsState* state = Dxf_WsState(w);
    std::vector<Layer*> taken;
    auto isTaken = [&](Layer* l) { return std::find(taken.begin(), taken.end(), l) != taken.end(); };
    for (const auto& dl : r->layers) {
        const bool existed = Layer_Find(list, dl->ordinal) != nullptr;
        Layer* l = Layer_GetOrCreate(list, dl->ordinal);
        bool made = !existed;
        if (l && r->append && (!Layer_IsUnused(w, l) || isTaken(l))) {
            Layer* start = l;
            for (int guard = 0; l && (!Layer_IsUnused(w, l) || isTaken(l)) && guard < 100000; ++guard) {
                const int32_t highest = list->tail ? list->tail->number : -1;
                l = LyrCmd_FindOrAddLayerOfType(w, list, 1, l == start ? start : l);
                made = l && l->number > highest;
            }
        }
        if (!l)
            continue;
        if (made && state && r->append)
            state->madeLayers.push_back(l);
        taken.push_back(l);
        Layer_SetType(l, kDesignLayerType);
        Layer_SetName(l, dl->name.c_str());
        l->colour = l->altColour = kColours[dl->colour % 16];
        dl->targets.assign(1, l);
    }
    LyrCmd_UpdateLayerBar(w);
}

void Dxf_LoadFonts(DxfReader* r)
{
    Workspace* w = r->workspace;
    if (!w)
        return;
    // A TrueType font is loaded by its font name: that is read from its file in the AutoCAD font
    // folder; without the folder (or the file) it has none and the default font takes its place.
    char folder[kFontFileNameSize * 4] = "";
    Shx_FontDir(folder, sizeof folder);
    // Fonts named by the drawing: the next font list searches the folders again.
    if (!r->fonts.empty())
        LibFont_ResetScan(w);
    for (const auto& f : r->fonts) {
        const bool known = Font_FindByFile(w, f->file.c_str()) != nullptr;
        FontRec* font = LibFont_GetByFile(w, f->file.c_str());
        const bool trueType = font && Font_TypeFromExtension(font->fileName) == kFontKindTrueType;
        if (trueType && !font->name[0] && folder[0]) {
            const std::string path = std::string(folder) + baseName(f->file);
            char name[kFontNameSize] = "";
            if (FILE* probe = Os_OpenRegularFile(path.c_str())) {
                std::fclose(probe);
                if (Ttf_ReadFontName(path.c_str(), name, sizeof name))
                    std::snprintf(font->name, sizeof font->name, "%s", name);
            }
        }
        if (font && ((trueType && !font->name[0]) || !LibFont_Load(w, font))) {
            // A font the design did not know is dropped again; one it knows stays for its texts.
            if (!known) {
                Font_Unregister(w, font);
                Font_Free(font);
            }
            font = nullptr;
        }
        if (!font) {
            font = LibFont_FindDefault(w);
            r->fontsDefaulted = 1;
        }
        f->font = font;
    }
}

bool Dxf_Resolve(DxfReader* r)
{
    Dxf_OrderBlocks(r);
    // After the ordering, which erases the blocks it leaves out.
    const DxfBlockIndex index(r);
    Dxf_ResolveAttribs(r);
    Dxf_ObjectInit(&r->drawing, kDxfDrawing, -1.0, 0, nullptr, nullptr, nullptr);
    Dxf_ComputeExtents(r);
    if (!Dxf_CountEntities(r)) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 32), baseName(r->path).c_str(),
                          static_cast<int>(std::clamp<int64_t>(r->maxExpanded, 0, kDxfMaxExpanded)));
        Dxf_ReportLoss(r->workspace, text);
        return false;
    }
    r->byBlock = Dxf_FindLtype(r, "BYBLOCK");
    r->layer0 = Dxf_FindOrAddLayer(r, "0");
    Dxf_CreateLayers(r);
    Dxf_LoadFonts(r);
    Dxf_ComputeFitScale(r);
    return true;
}

int32_t Dxf_NormaliseHundredths(int32_t c)
{
    int64_t v = c;
    if (v > 36000)
        v = (v - 1) % 36000 + 1;
    else if (v < 0)
        v += int64_t {36000} * ((35999 - v) / 36000);
    return static_cast<int32_t>(v);
}

namespace {

// Removes the layers an append made, while nothing lies on them.
void dropMadeLayers(Workspace* w, DxfWsState* s)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l : s->madeLayers)
        for (Layer* x = list ? list->head : nullptr; x; x = x->next)
            if (x == l && Layer_IsUnused(w, l) && !(list->head == l && !l->next)) {
                Layer_Delete(w, list, l);
                break;
            }
    s->madeLayers.clear();
    LyrCmd_UpdateLayerBar(w);
}

void keepUnits(Workspace* w, int newDesign)
{
    const int unit = Units_CurrentUnit(w);
    const int precision = Units_CurrentPrecision(w);
    if (!newDesign)
        return;
    Ws_NewDesign(w);
    Units_SetEditorUnit(w, unit);
    Units_SetDecimals(w, precision);
}

// Cleans the polygons the conversion made, as the Gerber import does; not recorded.
void cleanPolygons(Workspace* w, const std::vector<const Item*>& before)
{
    Undo_PushTag(w, 0);
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (Item_GetKind(it) == kItemPolygon && !std::binary_search(before.begin(), before.end(), it))
            PolyShape_CleanItem(w, it);
    Undo_PopTag(w);
}

// The fit scales a drawing larger than the design's range down; the import dialog shows the
// scale, a macro says it (a warning: the scale is what the drawing needs).
void sayFitScale(Workspace* w, const DxfReader* r)
{
    if (!macroPlays(w) || r->scaleGiven || !(r->userScale < 1.0))
        return;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 43), baseName(r->path).c_str(), r->userScale);
    warn(w, text);
}

} // namespace

int Dxf_RunImportDialogs(Workspace* w, DxfReader* r, int noImportDialog)
{
    if (!r->unknownEntities.empty() && !macroPlays(w)) {
        const int go = DxfSkipDlg_Run(w, r->unknownEntities);
        r->unknownEntities.clear();
        if (!go)
            return 0;
    }
    r->unknownEntities.clear();
    if (noImportDialog || macroPlays(w))
        return 1;
    return DxfImportDlg_Run(w, r) == 1 ? 1 : 0;
}

int DxfOp_Import(Workspace* w, const char* path, int newDesign, int noImportDialog)
{
    DxfWsState* s = Dxf_WsState(w);
    if (!s || !path || !*path)
        return 0;
    if (FILE* f = Os_OpenRegularFile(path))
        std::fclose(f);
    else
        return 0;
    keepUnits(w, newDesign);
    // The drawing joins the open design or a new one, in two operations (read, then convert),
    // each in the translators' read scope; neither can be undone.
    CadxImportOptions options;
    options.waitCursor = true;
    options.nonUndoable = true;
    options.prompt = Msg_GetText(kMsgDxfImport, 13);
    CadxReadScope scope(w, options);
    DxfWarnings warnings;
    auto reader = Dxf_ReadFile(w, path, newDesign, &warnings, s->maxExpanded);
    int result = 0;
    s->madeLayers.clear();
    if (reader && !Dxf_Resolve(reader.get()))
        reader.reset(); // refused, said
    if (!reader) {
        // A failed append leaves the design it was to join.
        if (newDesign)
            Ws_NewDesign(w);
    } else {
        s->pending = std::move(reader);
        DxfReader* r = s->pending.get();
        result = 1;
        if (!macroPlays(w)) {
            if (Dxf_RunImportDialogs(w, r, noImportDialog))
                Cmd_RunOp(w, kDxfOpConvert, 0, 0, 0, 0, 0, path);
            else
                Cmd_RunOp(w, kDxfOpRollback, 0, 0, 0, 0, 0, nullptr);
        }
    }
    return result;
}

int DxfOp_ConvertToCam(Workspace* w, const char* path)
{
    DxfWsState* s = Dxf_WsState(w);
    if (!s || !s->pending)
        return 0;
    CadxImportOptions options;
    options.waitCursor = true;
    options.nonUndoable = true;
    options.prompt = Msg_GetText(kMsgDxfImport, 14);
    CadxReadScope scope(w, options);
    std::unique_ptr<DxfReader> r = std::move(s->pending);
    s->madeLayers.clear();
    std::vector<const Item*> before;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (Item_GetKind(it) == kItemPolygon)
            before.push_back(it);
    std::sort(before.begin(), before.end());
    Dxf_RefitForUnit(r.get());
    sayFitScale(w, r.get());
    // The blocks left to the size threshold are decided by the threshold the settings gave, also
    // when no dialog decided them (a macro, the automatic import).
    DxfBlocks_Commit(r.get());
    Dxf_RebaseBlocks(r.get());
    Dxf_ConvertAll(r.get());
    cleanPolygons(w, before);
    r.reset();
    Trx_Services().importDone(w, path ? path : "");
    LyrCmd_UpdateLayerBar(w);
    App_SetModified(w);
    return 1;
}

int DxfOp_Rollback(Workspace* w)
{
    DxfWsState* s = Dxf_WsState(w);
    if (!s || !s->pending)
        return 0;
    const int append = s->pending->append;
    s->pending.reset();
    if (append)
        dropMadeLayers(w, s);
    else
        Ws_NewDesign(w);
    return 1;
}

namespace {

uint8_t importOp(Workspace* w, const CmdOpCall& c)
{
    if (c.op == kDxfOpAppendWithDialogs)
        return static_cast<uint8_t>(DxfOp_Import(w, c.text, 0, 0));
    return static_cast<uint8_t>(DxfOp_Import(w, c.text, c.a[0] ? 1 : 0, c.a[1] ? 1 : 0));
}

uint8_t convertOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(DxfOp_ConvertToCam(w, c.text)); }
uint8_t rollbackOp(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(DxfOp_Rollback(w)); }

uint8_t settingOp(Workspace* w, const CmdOpCall& c)
{
    DxfReader* r = Dxf_PendingReader(w);
    if (!r)
        return 0;
    const int32_t n = c.a[0];
    switch (c.op) {
    case kDxfOpImportUnit:
        if (n >= 0 && n <= 2)
            r->importUnit = n;
        break;
    case kDxfOpImportScale:
        r->userScale = n / 100.0;
        r->scaleGiven = 1;
        break;
    case kDxfOpImportScale1:
        r->userScale = double(n) / (c.a[1] ? c.a[1] : 100);
        r->scaleGiven = 1;
        break;
    case kDxfOpFillClosed: r->fillClosed = n; break;
    case kDxfOpSquareEnds: r->squareEnds = n; break;
    case kDxfOpExplodeLinetypes: r->explodeLinetypes = n; break;
    case kDxfOpSectorByAngle: r->sectorByAngle = n; break;
    case kDxfOpCompressBlocks: r->compressBlocks = n; break;
    case kDxfOpCircleThreshold: r->circleThreshold = n; break;
    case kDxfOpLineWidth: r->defaultLineWidth = n; break;
    case kDxfOpTextLineWidth: r->defaultTextLineWidth = n; break;
    case kDxfOpFlashThreshold: r->flashThreshold = n; break;
    case kDxfOpSectorAngle: r->sectorAngle = Dxf_NormaliseHundredths(n) / 100.0; break;
    case kDxfOpSectorDistance: r->sectorDistance = n; break;
    default: return 0;
    }
    return 1;
}

int32_t importCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return DxfCmd_ImportOrAppend(w, 0); }
int32_t appendCommand(Workspace* w, int32_t, int32_t, const CmdRoute&) { return DxfCmd_ImportOrAppend(w, 1); }

} // namespace

int Dxf_RegisterOps()
{
    int n = Cmd_RegisterOp(kDxfOpImport, importOp) + Cmd_RegisterOp(kDxfOpAppendWithDialogs, importOp) +
            Cmd_RegisterOp(kDxfOpConvert, convertOp) + Cmd_RegisterOp(kDxfOpRollback, rollbackOp);
    for (int32_t op : {kDxfOpImportUnit, kDxfOpImportScale, kDxfOpImportScale1, kDxfOpFillClosed, kDxfOpSquareEnds,
                       kDxfOpExplodeLinetypes, kDxfOpSectorByAngle, kDxfOpCompressBlocks, kDxfOpCircleThreshold,
                       kDxfOpLineWidth, kDxfOpTextLineWidth, kDxfOpFlashThreshold, kDxfOpSectorAngle,
                       kDxfOpSectorDistance})
        n += Cmd_RegisterOp(op, settingOp);
    return n;
}

void Dxf_RegisterCommands()
{
    Cmd_RegisterImmediate(128, importCommand);
    Cmd_RegisterImmediate(129, appendCommand);
}

int32_t DxfCmd_ImportOrAppend(Workspace* w, int append)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    Trx_Services().showPrompt(w, Msg_GetText(kMsgDxfImport, 15));
    const std::string path = Trx_Services().chooseFile(w, kFileTypeDxf, 0);
    if (!path.empty()) {
        if (append)
            Cmd_RunOp(w, kDxfOpImport, 0, 0, 0, 0, 0, path.c_str());
        else if (Trx_Services().askSaveChanges(w, Msg_GetText(kMsgDxfImport, 1)))
            Cmd_RunOp(w, kDxfOpImport, 1, 0, 0, 0, 0, path.c_str());
    }
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 1;
}
