// Merging a design file as a part: the block reader and the merge command's reading.
#include "designfile/dsn_merge.h"

#include <string>
#include <strings.h>
#include <utility>

#include "apertures/dcode_remap.h"
#include "app/core/app_workspace.h"
#include "app/core/msg_catalog.h"
#include "app/core/ws_settings.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nets.h"
#include "designfile/internal/dsn_read_parts.h"
#include "designfile/internal/dsn_read_tools.h"
#include "edit/undo/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/walk/ext_design.h"
#include "platform/os/os_path.h"

namespace {

// The load-time lists of a merge. While the merge reads they stand in the design container and
// the workspace in place of the design's own, which wait here; swapping again puts them back.
struct MergeLists {
    PartLib* parts = nullptr;
    CompList comps{};
    NetList nets{};
    SList* vias = nullptr;
    PadstackList* padstacks = nullptr;
};

bool makeLists(MergeLists* m)
{
    m->parts = Part_NewLibrary();
    m->vias = Node_NewList();
    m->padstacks = Pstk_NewTable();
    return m->parts && m->vias && m->padstacks;
}

void swapLists(Workspace* w, MergeLists* m)
{
    DesignData* d = Dsn_Of(w);
    std::swap(d->partLibs[0], m->parts);
    std::swap(d->comps, m->comps);
    std::swap(d->nets, m->nets);
    std::swap(d->freeVias, m->vias);
    std::swap(w->padstacksA, m->padstacks);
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
    *m = MergeLists{};
}

void addNode(Workspace* w, PartDef* part, int32_t x, int32_t y, Layer* layer, int32_t aperture)
{
    if (layer && aperture >= 0)
        Node_Create(w, part->pads, x, y, layer, aperture, nullptr, 0);
}

void addPadstackPads(Workspace* w, PartDef* part, const Padstack* padstack, int32_t x, int32_t y)
{
    for (const PadstackPad* pad = padstack ? padstack->firstPad : nullptr; pad; pad = pad->next)
        addNode(w, part, x, y, pad->layer, pad->aperture);
}

// A single-aperture pin's pad goes on the first layer of type 0 on its placed side, else of
// type 3.
void addPinPad(Workspace* w, PartDef* part, const PlacedComp* c, const Pin* pin)
{
    GeomPoint at{pin->x, pin->y};
    Xf_ComponentPointToWorld(c, &at);
    if (pin->kind == 2) {
        // STAND-IN: without the layer map the pads of a mirrored component keep their layers.
        addPadstackPads(w, part, pin->padstack, at.x, at.y);
        return;
    }
    bool mirrored = !Comp_IsUnmirroredCode(c->mirror);
    int32_t type = (pin->side == 0) != mirrored ? 0 : 3;
    addNode(w, part, at.x, at.y, Layer_GetOrCreateTyped(w->layers, type, 0), pin->aperture);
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
        addPadstackPads(w, part, v->padstack, v->x, v->y);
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

// What the part holds was read with the file's D-code indexes; each becomes the table index the
// remapping gave it.
void mapApertures(Workspace* w, PartDef* part)
{
    const DcodeTable* table = Dcode_TableOf(w);
    if (!Dcode_IsRemapping(table))
        return;
    for (Item* item = Item_First(part->graphics); item; item = item->next)
        if (item->aperture >= 0)
            item->aperture = Dcode_MapIndex(table, item->aperture);
    for (NetNode* n = Node_First(part->pads); n; n = n->next)
        if (n->aperture >= 0)
            n->aperture = Dcode_MapIndex(table, n->aperture);
}

// The end keyword of a section passed over.
std::string endOf(std::string_view t)
{
    int slot = Dsn_SlotOfKeyword(t);
    if (slot >= 0 && slot < kDsnHookUnknown)
        return Dsn_Keyword(Dsn_SlotInfo(slot).endKeyword);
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

bool readApertureRecords(DsnLoad* L, bool counted)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return false;
    L->lex->skipLine();
    for (std::string_view t = L->lex->peek(); !t.empty(); t = L->lex->peek()) {
        if (Dsn_Is(t, kSecEndApertures)) {
            L->lex->next();
            return true;
        }
        if ((counted ? Dsn_ReadAperture1Line(L) : Dsn_ReadGapDcode(L)) < 0)
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

// One section of the merged file; false when its read failed.
bool readSection(DsnLoad* L, PartDef* part, std::string_view t)
{
    if (Dsn_Is(t, kSecNotes))
        return Dsn_ReadNotes(L);
    if (Dsn_Is(t, kSecFonts))
        return Dsn_ReadFonts(L);
    if (Dsn_Is(t, kSecTstyle))
        return Dsn_ReadTextStyles(L);
    if (Dsn_Is(t, kSecGraphic))
        return Dsn_ReadGraphic(L, part->graphics);
    if (Dsn_IsPadSection(t))
        return Dsn_ReadPadSection(L, part->pads, nullptr, t);
    // The custom aperture definitions that the apertures name; a definition whose name the
    // design's library holds already stays as it is.
    if (Dsn_Is(t, kSecCapLibrary))
        return Dsn_ReadCapLibrary(L, 0);
    if (Dsn_Is(t, kSecApertures2) || Dsn_Is(t, kSecApertures1))
        return readApertureRecords(L, Dsn_Is(t, kSecApertures1));
    if (Dsn_Is(t, kSecApertures)) {
        // STAND-IN: the oldest aperture form is not merged; the merge refuses the file.
        Msg_ReportMessage(kSevWarning, 977, 1);
        return L->lex->fail(kDsnLexMalformed);
    }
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

bool readBlock(Workspace* w, PartDef* part, const char* data, size_t size)
{
    DsnLexer lex(data, size);
    DsnLoad L = Dsn_NewLoad(w, &lex);
    L.unreferenced = 1;
    MergeLists m;
    bool ok = makeLists(&m);
    if (ok) {
        swapLists(w, &m);
        Dcode_StartRemap(w);
        for (std::string_view t = lex.next(); ok && !t.empty(); t = lex.next())
            ok = readSection(&L, part, t);
        swapLists(w, &m);
        flatten(w, part, m);
        mapApertures(w, part);
        Dcode_EndRemap(w);
    }
    freeLists(w, &m);
    Dsn_FreeTextStyleList(&L);
    return ok && !lex.failed();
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
    // malformed record.
    if (Dsn_ReadBuffer(w, data, size, name, kDsnCheckOnly).result != 1)
        return 1;
    if (!modeIsCam(data, size)) {
        Msg_ReportMessage(kSevWarning, 524, 5, name ? name : "");
        return 1;
    }
    Undo_PushTag(0);
    Part_Destroy(w, part, 0);
    Dsn_FreeLoadMaps(w);
    bool ok = readBlock(w, part, data, size);
    Dsn_FreeLoadMaps(w);
    Box box{};
    if (Ext_OfPart(w, part, -1, &box))
        Part_SetBox(part, box);
    Undo_PopTag();
    return ok ? 0 : 1;
}

int Dsn_MergeFile(Workspace* w, const char* path, const char* partName, int refresh, PartDef** out)
{
    DesignData* d = Dsn_Of(w);
    std::string data;
    if (out)
        *out = nullptr;
    if (!d || !path || !partName || !Os_ReadFile(path, data)) {
        Msg_ReportMessage(kSevError, 980, 4, path ? path : "");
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
