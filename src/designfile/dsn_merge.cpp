// Merging a design file as a part: the block reader and the merge command's reading.
#include "designfile/dsn_merge.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_read_nets.h"
#include "designfile/internal/dsn_read_parts.h"
#include "designfile/internal/dsn_read_symbols.h"
#include "designfile/internal/dsn_read_tools.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/note.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"
#include "walk/ext_design.h"

namespace {

// The texts of the custom aperture definitions take the stroke aperture once the merge's indexes
// are mapped, as the texts of an opened file's definitions take it while they are read (a merged
// definition's text kept its own width, and the next open gave it the aperture's).
bool giveCapTextsApertures(Workspace* w)
{
    for (int index = 0; index <= 2; ++index)
        for (const CapDef* def = Obj_DesignCapDefs(w, index) ? Obj_DesignCapDefs(w, index)->first : nullptr; def;
             def = def->next)
            if (!Dsn_GiveStrokeTextsApertures(w, Obj_CapDefItems(def)))
                return false;
    return true;
}

// The load-time lists of a merge. While the merge reads they stand in the design container and
// the workspace in place of the design's own, which wait here; swapping again puts them back.
struct MergeLists {
    PartLib* parts = nullptr;
    CompList comps{};
    NetList nets{};
    SList* vias = nullptr;
    PadstackList* padstacks = nullptr;
    SymbolLib* symbols = nullptr;
};

bool makeLists(MergeLists* m)
{
    m->parts = Part_NewLibrary();
    m->vias = Node_NewList();
    m->padstacks = Pstk_NewTable();
    m->symbols = Sym_NewLibrary();
    return m->parts && m->vias && m->padstacks && m->symbols;
}

void swapLists(Workspace* w, MergeLists* m)
{
    DesignData* d = Dsn_Of(w);
    std::swap(d->partLibs[0], m->parts);
    std::swap(d->comps, m->comps);
    std::swap(d->nets, m->nets);
    std::swap(d->freeVias, m->vias);
    std::swap(w->padstacksA, m->padstacks);
    std::swap(d->symbolLibs[0], m->symbols);
}

// Frees the load-time lists (components before the nets their pins name, vias before the
// padstacks they use).
void freeLists(Workspace* w, MergeLists* m)
{
    Comp_DeleteAll(w, &m->comps);
    Net_DeleteAll(w, &m->nets, 1);
    if (m->vias) {
        Pstk_DeleteAllVias(w, m->vias);
        Node_FreeListHeader(m->vias);
    }
    Part_FreeLibrary(w, m->parts);
    Pstk_FreeTable(m->padstacks);
    if (m->symbols)
        Sym_FreeLibrary(w, m->symbols);
    *m = MergeLists{};
}

void addNode(Workspace* w, PartDef* part, int32_t x, int32_t y, Layer* layer, int32_t aperture)
{
    if (layer && aperture >= 0)
        Node_Create(w, part->pads, x, y, layer, aperture, nullptr, 0);
}

// The design layer that a pad of a mirrored component lies on when its padstack names the design
// layer: back through the map to the file's layer, over to that layer's pair in the file, and
// through the map again. A design layer no entry names stands for the file layer of its number,
// and a file number without an entry for the design layer of that number, so that a merge without
// a map mirrors by the file's own pairs.
Layer* mergeLayerOfMapped(Workspace* w, const Layer* designLayer)
{
    if (!designLayer)
        return nullptr;
    int32_t number = Dsn_FileLayerOfMapped(w, designLayer);
    if (number < 0)
        number = designLayer->number;
    const Layer* fileLayer = Layer_Find(Dsn_FileLayers(w), number);
    if (fileLayer && fileLayer->paired)
        number = fileLayer->paired->number;
    else if (!fileLayer && designLayer->paired)
        return designLayer->paired; // a layer the file does not list pairs as the design does
    return Dsn_LayerByNumber(w, number);
}

void addPadstackPads(Workspace* w, PartDef* part, const Padstack* padstack, int32_t x, int32_t y, bool mirrored)
{
    for (const PadstackPad* pad = padstack ? padstack->firstPad : nullptr; pad; pad = pad->next)
        addNode(w, part, x, y, mirrored ? mergeLayerOfMapped(w, pad->layer) : pad->layer, pad->aperture);
}

// A single-aperture pin's pad goes on the file's first layer of type 0 on its placed side, else
// of type 3, taken through the map; a file without such a layer gives the design's.
Layer* pinPadLayer(Workspace* w, int32_t type)
{
    if (const Layer* fileLayer = Layer_FindByType(Dsn_FileLayers(w), type))
        return Dsn_LayerByNumber(w, fileLayer->number);
    return Layer_GetOrCreateTyped(w->layers, type, 0);
}

void addPinPad(Workspace* w, PartDef* part, const PlacedComp* c, const Pin* pin)
{
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    bool mirrored = !Comp_IsUnmirroredCode(c->mirror);
    if (pin->kind == 2) {
        addPadstackPads(w, part, pin->padstack, at.x, at.y, mirrored);
        return;
    }
    int32_t type = (pin->side == 0) != mirrored ? 0 : 3;
    addNode(w, part, at.x, at.y, pinPadLayer(w, type), pin->aperture);
}

void flattenComponent(Workspace* w, PartDef* part, const PlacedComp* c)
{
    for (const SList* list : {Comp_GetItems(c), Comp_GetRefdesTexts(c), Comp_GetDevnameTexts(c)})
        for (const Item* item = Item_First(list); item; item = item->next)
            Item_CopyTransformed(w, item, c, part->graphics, nullptr, 0, 0, 0);
    for (const Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next)
        addPinPad(w, part, c, pin);
}

void flattenVias(Workspace* w, PartDef* part, const SList* vias)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        addPadstackPads(w, part, v->padstack, v->x, v->y, false);
}

void flattenNet(Workspace* w, PartDef* part, const Net* net)
{
    for (const Item* item = Item_First(net->objects); item; item = item->next)
        Item_CopyOffset(w, item, part->graphics, nullptr, 0, 0, 0);
    for (const NetNode* n = Node_First(net->nodes); n; n = n->next)
        if (!Node_IsDeleted(n))
            addNode(w, part, n->x, n->y, n->layer, n->aperture);
    flattenVias(w, part, net->vias);
}

void flatten(Workspace* w, PartDef* part, const MergeLists& m)
{
    flattenVias(w, part, m.vias);
    for (const PlacedComp* c = m.comps.head; c; c = c->next)
        flattenComponent(w, part, c);
    for (const Net* n = m.nets.head; n; n = n->next)
        flattenNet(w, part, n);
}

void mapApertures(Workspace* w, PartDef* part)
{
    const DcodeTable* table = Dcode_TableOf(w);
    if (!Dcode_IsRemapping(table))
        return;
    Dsn_MapItemApertures(table, part->graphics);
    Dsn_MapNodeApertures(table, part->pads);
}

// What a merge may change in the design beside the part, as it was before the block read: a
// refused read puts it back, so that the design is as it was. The open's all-or-nothing read sets
// the whole design aside; a merge reads against the design's own tables, so it records what it
// can add to them instead (a copy of each tool table, which are small, and the empty D-code
// entries by position).
struct MergeUndo {
    struct LayerState {
        Layer* layer;
        int32_t type;
        NcToolTable* ncTable;
    };
    struct ToolTableState {
        NcToolTable* table;
        NcToolTable* copy;
    };
    struct CapListState {
        CapDef* last = nullptr;
        std::string name;
    };
    std::vector<LayerState> layers; // both lists
    std::vector<ToolTableState> toolTables;
    CapListState caps[kDsnLibraries];
    DcodeEntry* dcodeEntries = nullptr;
    std::vector<DcodeEntry> dcodes; // up to the highest entry defined or used
    int32_t highestDefined = -1;
    int32_t highestUsed = -1;
    int32_t usedCeiling = -1;
    std::vector<const FontRec*> fonts;
    std::vector<DsnFontAside> fontsAside; // filled by the read
    Note* lastNote = nullptr;
    WsSettings settings{};
    DrawAttr drawAttr{};
    int32_t ids[3] = {};

    MergeUndo() = default;
    MergeUndo(const MergeUndo&) = delete;
    MergeUndo& operator=(const MergeUndo&) = delete;
    ~MergeUndo()
    {
        for (ToolTableState& t : toolTables)
            NcTool_FreeTable(&t.copy);
        for (DsnFontAside& a : fontsAside)
            Font_Unload(&a.held);
    }
};

bool isEmptyEntry(const DcodeEntry& e) { return !e.aperture || e.aperture == ApBase_NullAperture(); }

int32_t dcodeTop(const DcodeTable* t) { return std::min(t->capacity - 1, std::max(t->highestDefined, t->usedCeiling)); }

// False when memory ran short for a copy of a tool table.
bool recordUndo(Workspace* w, MergeUndo* u)
{
    DesignData* d = Dsn_Of(w);
    for (const LayerList* list : {w->mainLayers, w->altLayers})
        for (Layer* l = list ? list->head : nullptr; l; l = l->next)
            u->layers.push_back({l, l->type, l->ncTable});
    for (void* node = d->ncToolTables ? d->ncToolTables->head : nullptr; node;) {
        auto* table = static_cast<NcToolTable*>(node);
        u->toolTables.push_back({table, NcTool_CopyTable(table)});
        if (!u->toolTables.back().copy)
            return false;
        node = table->next;
    }
    for (int i = 0; i < kDsnLibraries; ++i)
        if (const CapDefList* caps = Obj_DesignCapDefs(w, i))
            u->caps[i] = {caps->last, caps->name};
    if (const DcodeTable* t = Dcode_TableOf(w); t && t->entries) {
        u->dcodeEntries = t->entries;
        u->dcodes.assign(t->entries, t->entries + dcodeTop(t) + 1);
        u->highestDefined = t->highestDefined;
        u->highestUsed = t->highestUsed;
        u->usedCeiling = t->usedCeiling;
    }
    for (const FontRec* f = d->fonts; f; f = f->next)
        u->fonts.push_back(f);
    u->lastNote = static_cast<Note*>(d->notes.last);
    u->settings = *w->settings;
    u->drawAttr = *w->drawAttr;
    u->ids[0] = d->itemIds, u->ids[1] = d->nodeIds, u->ids[2] = d->pinIds;
    return true;
}

// The apertures the read put into entries that were empty go (custom ones before the definitions
// they draw); the design's own apertures were never replaced by the read.
void undoDcodes(Workspace* w, const MergeUndo& u)
{
    DcodeTable* t = Dcode_TableOf(w);
    if (!t || !t->entries || t->entries != u.dcodeEntries)
        return;
    for (int32_t i = 0; i <= dcodeTop(t); ++i) {
        const DcodeEntry before = i < static_cast<int32_t>(u.dcodes.size()) ? u.dcodes[i] : DcodeEntry{nullptr, 0};
        DcodeEntry& now = t->entries[i];
        if (isEmptyEntry(before) && !isEmptyEntry(now)) {
            Ap_Delete(now.aperture);
            now.aperture = before.aperture;
        }
        now.used = before.used;
    }
    t->highestDefined = u.highestDefined;
    t->highestUsed = u.highestUsed;
    t->usedCeiling = u.usedCeiling;
}

void undoCapDefs(Workspace* w, const MergeUndo& u)
{
    for (int i = 0; i < kDsnLibraries; ++i) {
        CapDefList* caps = Obj_DesignCapDefs(w, i);
        if (!caps)
            continue;
        CapDef* added = u.caps[i].last ? u.caps[i].last->next : caps->first;
        (u.caps[i].last ? u.caps[i].last->next : caps->first) = nullptr;
        caps->last = u.caps[i].last;
        while (added) {
            CapDef* next = added->next;
            added->next = nullptr;
            Obj_FreeCapDef(w, added);
            added = next;
        }
        Str_CopyN(caps->name, u.caps[i].name.c_str(), kCapListNameSize);
    }
}

// The fonts the file defined again get their own glyphs and names back; the fonts it brought go
// (nothing names them once the part's and the definitions' texts are gone).
void undoFonts(Workspace* w, MergeUndo* u)
{
    for (DsnFontAside& a : u->fontsAside) {
        Font_Unload(a.font);
        FontRec* next = a.font->next;
        *a.font = a.held;
        a.font->next = next;
        a.held.pages = nullptr;
    }
    u->fontsAside.clear();
    for (FontRec* f = Dsn_Of(w)->fonts; f;) {
        FontRec* next = f->next;
        if (std::find(u->fonts.begin(), u->fonts.end(), f) == u->fonts.end() && Font_Unregister(w, f))
            Font_Free(f);
        f = next;
    }
}

// Each tool table takes its tools back from its copy; a table the read added goes.
void undoToolTables(Workspace* w, MergeUndo* u)
{
    SList* list = Dsn_Of(w)->ncToolTables;
    for (void* node = list ? list->head : nullptr; node;) {
        auto* table = static_cast<NcToolTable*>(node);
        node = table->next;
        auto known = std::find_if(u->toolTables.begin(), u->toolTables.end(),
                                  [&](const MergeUndo::ToolTableState& t) { return t.table == table; });
        if (known == u->toolTables.end()) {
            NcTool_UnlinkTable(list, table);
            NcTool_FreeTable(&table);
            continue;
        }
        NcToolTable* copy = known->copy;
        copy->next = table->next;
        std::swap(*table, *copy);
    }
}

// The layers keep their types and tables; a layer the read made goes.
void undoLayers(Workspace* w, const MergeUndo& u)
{
    for (LayerList* list : {w->mainLayers, w->altLayers}) {
        for (Layer* layer = list ? list->head : nullptr; layer;) {
            Layer* next = layer->next;
            auto known = std::find_if(u.layers.begin(), u.layers.end(),
                                      [&](const MergeUndo::LayerState& s) { return s.layer == layer; });
            if (known != u.layers.end()) {
                layer->type = known->type;
                layer->ncTable = known->ncTable;
            } else if (!Layer_IsHeld(w, layer) && list->head != list->tail) {
                Layer_Delete(w, list, layer);
            }
            layer = next;
        }
    }
}

void undoMerge(Workspace* w, MergeUndo* u)
{
    DesignData* d = Dsn_Of(w);
    *w->settings = u->settings;
    *w->drawAttr = u->drawAttr;
    d->itemIds = u->ids[0], d->nodeIds = u->ids[1], d->pinIds = u->ids[2];
    undoDcodes(w, *u);
    undoCapDefs(w, *u);
    Note_FreeAfter(w, u->lastNote);
    undoFonts(w, u);
    undoToolTables(w, u);
    undoLayers(w, *u);
}

// The end keyword of a section passed over.
std::string endOf(std::string_view t)
{
    int slot = Dsn_SlotOfKeyword(t);
    if (slot >= 0 && slot < kDsnHookUnknown)
        return std::string(Dsn_SlotEndWord(slot));
    struct Prefix {
        const char* start;
        int end;
    };
    const Prefix prefixes[] = {{"*STATUS", kSecEndStatus},     {"*LAYERS", kSecEndLayers},
                               {"*SYM_LYRS", kSecEndLayers},   {"*FILES", kSecEndFiles},
                               {"*PADDRILLHOLES", kSecEndPaddrillholes}};
    for (const Prefix& p : prefixes)
        if (t.size() >= std::char_traits<char>::length(p.start) &&
            strncasecmp(t.data(), p.start, std::char_traits<char>::length(p.start)) == 0)
            return Dsn_Keyword(p.end);
    return "*END_" + std::string(t.substr(1));
}

// Passes over a section through the line of its end keyword; a line that opens no section, or a
// section without its end, is passed over alone (the check read has taken the file already).
void skipSection(DsnLexer* lex, std::string_view t)
{
    size_t after = lex->position();
    if (!t.empty() && t[0] == '*') {
        std::string end = endOf(t);
        for (std::string_view n = lex->next(); !n.empty(); n = lex->next()) {
            if (lex->tokenAtLineStart() && n.size() == end.size() &&
                strncasecmp(n.data(), end.data(), end.size()) == 0) {
                lex->skipLine();
                return;
            }
            lex->skipLine();
        }
        lex->seek(after);
    }
    lex->skipLine();
}

int apertureForm(std::string_view t)
{
    return Dsn_Is(t, kSecApertures2) ? 2 : Dsn_Is(t, kSecApertures1) ? 1 : Dsn_Is(t, kSecApertures) ? 0 : -1;
}

// The reading of one merge: the block part and the blocks kept as text for it.
struct BlockRead {
    DsnLoad* L;
    PartDef* part;
    std::vector<DsnKeptBlock> partBlocks;
};

// Runs a reader of the part's NC data; what it keeps as text is held back for the part (the
// design's kept blocks change only when the merge ends well).
bool readPartNc(BlockRead* b, bool (*reader)(BlockRead*))
{
    std::vector<DsnKeptBlock>& kept = Dsn_KeptOf(b->L->w)->ownedBlocks;
    size_t before = kept.size();
    bool ok = reader(b);
    for (size_t i = before; i < kept.size(); ++i)
        b->partBlocks.push_back(std::move(kept[i]));
    kept.resize(before);
    return ok;
}

// One section of the merged file; false when its read failed.
bool readSection(BlockRead* b, std::string_view t)
{
    DsnLoad* L = b->L;
    PartDef* part = b->part;
    if (Dsn_Is(t, kSecSettings))
        return Dsn_ReadSettingsBlock(L);
    if (Dsn_Is(t, kSecNotes))
        return Dsn_ReadNotes(L);
    if (Dsn_Is(t, kSecFonts))
        return Dsn_ReadFonts(L);
    if (Dsn_Is(t, kSecTstyle))
        return Dsn_ReadTextStyles(L);
    if (Dsn_Is(t, kSecGraphic)) {
        DsnOldMillPart millTarget(L, part);
        Dsn_ResetReadItemState(L);
        return Dsn_ReadGraphic(L, part->graphics);
    }
    if (Dsn_IsPadSection(t))
        return Dsn_ReadPadSection(L, part->pads, nullptr, t);
    // The custom aperture definitions that the apertures name; a definition whose name the
    // design's library holds already stays as it is.
    if (Dsn_Is(t, kSecCapLibrary))
        return Dsn_ReadCapLibrary(L, 0);
    if (apertureForm(t) >= 0)
        return Dsn_ReadApertureLines(L, apertureForm(t));
    if (Dsn_Is(t, kSecNcPaths))
        return readPartNc(b, [](BlockRead* r) { return Dsn_ReadPartNcPaths(r->L, r->part); });
    // Pad drill holes become drill hits of the part's NC data.
    if (Dsn_Is(t, kSecPaddrillholes1))
        return readPartNc(b, [](BlockRead* r) {
            return Dsn_ReadDrillHoles(r->L, r->part, true, kDsnOwnerPart, r->part->name);
        });
    if (Dsn_Is(t, kSecPaddrillholes))
        return readPartNc(b, [](BlockRead* r) {
            return Dsn_ReadDrillHoles(r->L, r->part, false, kDsnOwnerPart, r->part->name);
        });
    // The file's symbols go to the load-time library, which the merge frees.
    if (Dsn_Is(t, kSecSymbolLibrary))
        return Dsn_ReadSymbolLibrary(L, 0, 0);
    if (Dsn_Is(t, kSecPadstks))
        return Dsn_ReadPadstks(L);
    if (Dsn_Is(t, kSecPadstacks))
        return Dsn_ReadOldPadstacks(L);
    bool partSection = Dsn_IsPartSection(t) && !Dsn_Is(t, kSecAttributes) && !Dsn_Is(t, kSecVariabletext);
    if (partSection || Dsn_Is(t, kSecNets) || Dsn_Is(t, kSecVias1) || Dsn_Is(t, kSecVias))
        return (partSection ? Dsn_ReadPartSection(L, t) : Dsn_ReadNetSection(L, t)) > 0;
    skipSection(L->lex, t);
    return true;
}

bool modeIsCam(const char* data, size_t size)
{
    DsnLexer lex(data, size);
    lex.next();
    lex.next();
    return Dsn_Is(lex.next(), kKwCam);
}

void dropPartOnLayer(Workspace* w, PartDef* part, const Layer* layer)
{
    for (Item* item = Item_First(part->graphics); item;)
        item = item->layer == layer ? Item_RemoveNoUndo(part->graphics, item) : item->next;
    for (NetNode* n = Node_First(part->pads); n;) {
        NetNode* next = n->next;
        if (n->layer == layer) {
            NetNode* before = nullptr;
            NetNode* after = nullptr;
            Node_UnlinkFromList(part->pads, n, &before, &after);
            Node_Free(n);
        }
        n = next;
    }
    Part_RemoveNcEntriesOn(w, part, layer);
}

// The layers made for file layers that map to none go again, and with them what the part got on
// them. A layer something else of the design uses by now stays (reported).
void removeMappedNewLayers(Workspace* w, PartDef* part)
{
    for (Layer* layer : Dsn_LayersToRemoveAfterMerge(w)) {
        if (part)
            dropPartOnLayer(w, part, layer);
        if (Layer_IndexOf(w->layers, layer) < 0)
            continue;
        // Parts are not entered in the layers' reference lists, so the delete cannot see what
        // still names the layer (a polygon's fill lines or voids on it, the polygon elsewhere).
        if (!Layer_IsUnused(w, layer))
            continue;
        if (w->drawAttr && w->drawAttr->layer == layer)
            w->drawAttr->layer = layer == w->layers->head ? layer->next : w->layers->head;
        Layer_Delete(w, w->layers, layer);
    }
}

// A layer the read made that nothing got goes again (one its layer table lists, the current layer
// its settings name): an open drops such a layer, so the merged design saved, opened and saved
// again lost it.
void removeEmptyNewLayers(Workspace* w, const std::vector<const Layer*>& before)
{
    for (Layer* layer = w->layers ? w->layers->head : nullptr; layer;) {
        Layer* next = layer->next;
        const bool made = std::find(before.begin(), before.end(), layer) == before.end();
        const Layer* pair = Layer_GetPairedLayer(w, layer);
        if (made && !Layer_IsHeld(w, layer) && !layer->fileName[0] && (!pair || pair == layer) &&
            (!w->drawAttr || w->drawAttr->layer != layer) && w->layers->head != w->layers->tail)
            Layer_Delete(w, w->layers, layer);
        layer = next;
    }
}

// The part's own kept blocks replace those it had; a load-time part's go with it.
void installPartBlocks(Workspace* w, const PartDef* part, std::vector<DsnKeptBlock>* blocks)
{
    std::vector<DsnKeptBlock>& kept = Dsn_KeptOf(w)->ownedBlocks;
    std::erase_if(kept, [&](const DsnKeptBlock& k) { return k.owner == kDsnOwnerPart && k.name == part->name; });
    for (DsnKeptBlock& block : *blocks)
        kept.push_back(std::move(block));
}

// The part takes what the scratch part read; the scratch part goes with what the part held.
void takeContents(Workspace* w, PartDef* part, PartDef* read)
{
    std::swap(part->graphics, read->graphics);
    std::swap(part->pads, read->pads);
    std::swap(part->pins, read->pins);
    std::swap(part->mechPins, read->mechPins);
    std::swap(part->refdesTexts, read->refdesTexts);
    std::swap(part->devnameTexts, read->devnameTexts);
    std::swap(part->attrs, read->attrs);
    std::swap(part->ncFirst, read->ncFirst);
    std::swap(part->ncLast, read->ncLast);
    std::swap(part->outline, read->outline);
    Part_Destroy(w, read, 1);
}

// Reads the file into the scratch part, which then gives the part its contents; false when the
// read failed, and then the part is as it was and what the read changed beside the scratch part
// is left for the caller to undo.
bool readBlock(Workspace* w, PartDef* target, PartDef* part, const char* data, size_t size, const char* name,
               MergeUndo* undo)
{
    std::vector<const Layer*> layersBefore;
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        layersBefore.push_back(l);
    DsnLexer lex(data, size);
    DsnLoad L = Dsn_NewLoad(w, &lex);
    L.unreferenced = 1;
    L.merge = 1;
    L.fontsAside = &undo->fontsAside;
    BlockRead b{&L, part, {}};
    // The file's own layers and pairs decide the sides of the pin pads: those read when the maps
    // were set up, else read now.
    bool layersShort = false;
    if (!Dsn_FileLayers(w))
        Dsn_SetFileLayers(w, Dsn_ReadFileLayerList(w, data, size, &layersShort));
    // Without them the pin pads would silently take the design's sides.
    if (layersShort)
        lex.fail(kDsnLexNoMemory);
    // The file's tools go to the design layers' tables before any NC record names one.
    Dsn_MapFileToolTables(w, &lex);
    MergeLists m;
    std::vector<DsnKeptBlock>& kept = Dsn_KeptOf(w)->ownedBlocks;
    size_t keptBefore = kept.size();
    const bool listsMade = makeLists(&m);
    bool ok = listsMade && !lex.failed();
    if (ok) {
        swapLists(w, &m);
        // Without the remap the file's D-codes would name the design's entries of those numbers.
        if (!Dcode_StartRemap(w)) {
            lex.fail(kDsnLexNoMemory);
            ok = false;
        }
        for (std::string_view t = lex.next(); ok && !t.empty(); t = lex.next())
            ok = readSection(&b, t);
        ok = ok && !lex.failed();
        swapLists(w, &m);
        if (ok) {
            flatten(w, part, m);
            mapApertures(w, part);
        }
        Dcode_EndRemap(w);
        // A text left without its aperture would be drawn otherwise on the next open.
        if (ok && !(Dsn_GiveStrokeTextsApertures(w, part->graphics) && giveCapTextsApertures(w))) {
            lex.fail(kDsnLexNoMemory);
            ok = false;
        }
    }
    freeLists(w, &m);
    Dsn_FreeTextStyleList(&L);
    // The load-time parts are gone: so is what was kept as text for them.
    if (kept.size() > keptBefore)
        kept.resize(keptBefore);
    if (!ok) {
        // The refusal names the file and the line, as the open's does.
        if (!lex.failed())
            lex.fail(listsMade ? kDsnLexMalformed : kDsnLexNoMemory);
        if (lex.error() != kDsnLexCancelled)
            Msg_ReportMessage(kSevError, kMsgDesignRecords, lex.error(), name ? name : "", lex.errorLine(),
                              lex.errorToken().c_str());
        return false;
    }
    // What the part held goes before the layers the read made are looked at, as they are looked
    // at in the design's part library.
    takeContents(w, target, part);
    part = target;
    installPartBlocks(w, part, &b.partBlocks);
    removeMappedNewLayers(w, part);
    removeEmptyNewLayers(w, layersBefore);
    Dsn_ConvertOldNcLayers(w);
    Dsn_WarnNcNumbers(w, true);
    return true;
}

void unlinkPart(PartLib* lib, PartDef* part)
{
    PartDef* before = nullptr;
    for (PartDef* p = lib->first; p; before = p, p = p->next) {
        if (p != part)
            continue;
        (before ? before->next : lib->first) = p->next;
        if (lib->last == p)
            lib->last = before;
        p->next = nullptr;
        return;
    }
}

} // namespace

int Dsn_ReadAsBlock(Workspace* w, PartDef* part, const char* data, size_t size, const char* name)
{
    if (!w || !Dsn_Of(w) || !part || !data)
        return 1;
    // The whole file is checked first (a refusal is reported), so nothing below meets a
    // malformed record. The check is a read of its own, which starts and ends without maps: the
    // maps set up for this merge wait meanwhile.
    DsnHeldMaps held = Dsn_HoldLoadMaps(w);
    bool accepted = Dsn_ReadBuffer(w, data, size, name, kDsnCheckOnly).result == 1;
    Dsn_ResumeLoadMaps(w, held);
    if (accepted && !modeIsCam(data, size)) {
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 5, name ? name : "");
        accepted = false;
    }
    if (!accepted) {
        // The maps were for this file; a refused file uses them up too, and the layers made to
        // take file layers that map to none go again.
        removeMappedNewLayers(w, nullptr);
        Dsn_FreeLoadMaps(w);
        return 1;
    }
    // The file is read into a scratch part of the same name and kind: the part keeps what it
    // held until the read succeeds, and a refused read leaves the design as it was.
    Undo_PushTag(w, 0);
    MergeUndo undo;
    PartDef* read = Part_New(part->name, part->anchorX, part->anchorY);
    read->type = part->type;
    if (!recordUndo(w, &undo)) {
        Msg_ReportMessage(kSevNoMemory, kMsgDesignRecords, kDsnLexNoMemory, name ? name : "", 1, "");
        Part_Destroy(w, read, 1);
        removeMappedNewLayers(w, nullptr);
        Dsn_FreeLoadMaps(w);
        Undo_PopTag(w);
        return 1;
    }
    bool ok = readBlock(w, part, read, data, size, name, &undo);
    if (ok) {
        Dsn_FreeLoadMaps(w);
        // A layer the file's symbol items made takes the rank an open of the saved design gives
        // it, as the open's own read does: kept at the file's rank, the save names it by a rank
        // the open does not give it, and the items land on a layer of their own.
        Dsn_RankLayers(w);
        Box box{};
        if (Ext_OfPart(w, part, -1, &box))
            Part_SetBox(part, box);
    } else {
        Part_Destroy(w, read, 1);
        undoMerge(w, &undo);
        // The maps are used up as by a file the check refuses.
        removeMappedNewLayers(w, nullptr);
        Dsn_FreeLoadMaps(w);
    }
    Undo_PopTag(w);
    return ok ? 0 : 1;
}

int Dsn_MergeFile(Workspace* w, const char* path, const char* partName, int refresh, PartDef** out)
{
    DesignData* d = Dsn_Of(w);
    std::string data;
    if (out)
        *out = nullptr;
    if (!d || !path || !partName || !Os_ReadRegularFile(path, data)) {
        Msg_ReportMessage(kSevError, kMsgDesignRecords, 4, path ? path : "");
        return 0;
    }
    PartDef* part = Part_Find(d->partLibs[0], partName);
    bool made = !part;
    if (part && !refresh) {
        if (out)
            *out = part;
        return 1;
    }
    // The block read checks the whole file before it empties the part: a refused file leaves a
    // refreshed part as it was, and a new part is removed again.
    if (made && (part = Part_Add(d->partLibs[0], partName)) != nullptr)
        Part_SetType(part, kPartShared);
    if (!part || Dsn_ReadAsBlock(w, part, data.data(), data.size(), path)) {
        if (made && part) {
            unlinkPart(d->partLibs[0], part);
            Part_Destroy(w, part, 1);
        }
        return 0;
    }
    if (!made) {
        Comp_RefreshPartGraphics(w, part);
        Comp_RefreshPartNodes(w, part);
    }
    if (out)
        *out = part;
    return 1;
}

// What the part holds was read with the file's D-code indexes; each becomes the table index the
// remapping gave it.
void Dsn_MapNodeApertures(const DcodeTable* table, SList* nodes)
{
    for (NetNode* n = Node_First(nodes); n; n = n->next)
        if (n->aperture >= 0)
            n->aperture = Dcode_MapIndex(table, n->aperture);
}

// Each item's aperture and, for a polygon, those of its fill lines, fill flashes and voids.
void Dsn_MapItemApertures(const DcodeTable* table, SList* items)
{
    for (Item* item = Item_First(items); item; item = item->next) {
        if (item->aperture >= 0)
            item->aperture = Dcode_MapIndex(table, item->aperture);
        if ((Item_GetKind(item) & kItemKindMask) != kItemPolygon)
            continue;
        Dsn_MapItemApertures(table, item->poly.fills);
        Dsn_MapItemApertures(table, item->poly.voids);
        Dsn_MapNodeApertures(table, item->poly.nodes);
    }
}
