// The GenCAD import: the driver, the first pass, the layer lists, and the geometry, text and
// outline readers that the sections share.
#include "translators/gencad/gencad_import.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "layers/lmap.h"
#include "layers/lyr_commands.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/xf_point.h"
#include "polyengine/poly_chords.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_finish.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/cadcore/cadx_padstack.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kModule = 746;
// Width of the round aperture that $BOARD geometry and the import's text attributes start with; a
// TRACK record can replace it for the geometry behind it.
constexpr int32_t kTenMil = 127000;

struct LayerWordType {
    const char* name;
    int32_t type;
};
// The fixed layer words, matched without regard to case. The numbered names are not listed here:
// layerTypeOf asks Gencad_NumberedLayerIndex for those.
constexpr LayerWordType kLayerWordTypes[] = {
    {"TOP", 0},
    {"BOTTOM", 3},
    {"SILKSCREEN_TOP", 7},
    {"SILKSCREEN_BOTTOM", 8},
    {"SOLDERMASK_TOP", 11},
    {"SOLDERMASK_BOTTOM", 12},
    {"SOLDERPASTE_TOP", 19},
    {"SOLDERPASTE_BOTTOM", 20},
};

// The layer type a GenCAD name makes, or -1 for a name that makes no layer.
int32_t layerTypeOf(const char* name, int* kind, int32_t* number)
{
    *kind = 5;
    *number = Gencad_LayerWordIndex(name);
    for (const LayerWordType& t : kLayerWordTypes)
        if (Str_CompareNoCase(t.name, name) == 0)
            return t.type;
    *kind = Gencad_NumberedLayerIndex(name, number);
    // Kinds 0, 1 and 4 become layer type 1 and kind 2 becomes type 4. Kind 3 is a layer set, which
    // is a list of layers and no layer itself, so it ends in -1 with the unknown names. The fixed
    // words above return early and keep kind 5.
    if (*kind == 0 || *kind == 1 || *kind == 4)
        return 1;
    return *kind == 2 ? 4 : -1;
}

// Appends a shown layer of the given type to the design's list. A null name leaves the name that
// Layer_AppendNew gave it; null comes back when no layer could be appended.
Layer* newLayer(Workspace* w, const char* name, int32_t type)
{
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    if (!layer)
        return nullptr;
    Layer_SetState(layer, kLayerShown);
    Layer_SetType(layer, type);
    if (name)
        Layer_SetName(layer, name);
    return layer;
}

// The layer of a GenCAD name, found or made, entered in the layer map; null for a name that
// makes no layer.
Layer* nameLayer(GencadImport* g, const char* name)
{
    int kind = 5;
    int32_t number = 0;
    const int32_t type = name ? layerTypeOf(name, &kind, &number) : -1;
    if (type < 0)
        return nullptr;
    // The search uses the cleaned name, as Gencad_LayerListOf does in the second pass, so both
    // passes arrive at the same layer for the same word.
    char clean[kLayerNameSize];
    Layer_CleanName(name, clean);
    Layer* layer = Layer_FindByName(Layer_CurrentList(g->w), clean);
    if (layer)
        return layer;
    if (!(layer = newLayer(g->w, name, type)))
        return nullptr;
    // Only a newly made layer is entered, so a name that many records repeat has one map entry.
    // buildLayerLists relies on this: a second entry would draw everything on ALL twice on that
    // layer.
    g->layerMap.push_back(GencadMappedLayer {kind, number, layer});
    return layer;
}

// Makes the layers that one section's records mention. Two keywords can match; a caller interested
// in one passes it twice. A name that makes no layer is no error here, so the result of nameLayer
// is dropped.
int sectionRecordName(GencadImport* g, int section, int keyword, int keyword2, int useName)
{
    return Gencad_EachRecord(g, section, [&](const GencadRecord& rec) {
        if (rec.keyword == keyword || rec.keyword == keyword2)
            nameLayer(g, useName ? rec.name : rec.textA);
        return 0;
    });
}

// Returns 0 when the attribute was added and 1 when there is no design data or the entry could not
// be made. The readers pass that 1 on, which ends their section with an error.
int addBoardAttribute(GencadImport* g, const char* category, const char* key, const char* value)
{
    DesignData* d = Dsn_Of(g->w);
    const char* c = Gencad_AttrText(category);
    return d && Attr_Add(d->boardAttrs, c, Gencad_AttrText(key), Gencad_AttrText(value)) ? 0 : 1;
}

// Runs in the first pass only. The second pass reads just the UNITS records of $HEADER again,
// since going through here twice would add every board attribute a second time.
int readHeader(GencadImport* g)
{
    return Gencad_EachRecord(g, kGcHeader, [&](const GencadRecord& rec) {
        GencadReader* r = g->r;
        const char* value = r->tokenCount > 1 ? r->texts[1] : "";
        int e = 0;
        switch (rec.keyword) {
        case kGkAttribute: e = addBoardAttribute(g, rec.name, rec.textC, rec.textD); break;
        case kGkCadid: e = addBoardAttribute(g, "GENCAD", "CADID", value); break;
        case kGkDrawing: e = addBoardAttribute(g, "GENCAD", "DRAWING", value); break;
        case kGkIntertrack: e = addBoardAttribute(g, "GENCAD", "INTERTRACK", value); break;
        case kGkRevision: e = addBoardAttribute(g, "GENCAD", "REVISION", value); break;
        case kGkOrigin: {
            // ORIGIN has two values, kept as one attribute: tokens "100" and "200" are stored as
            // "100 200".
            std::string joined = std::string(value) + " " + (r->tokenCount > 2 ? r->texts[2] : "");
            e = addBoardAttribute(g, "GENCAD", "ORIGIN", joined.c_str());
            break;
        }
        // The units must be set before $TRACKS is read in this same pass, because the track widths
        // become apertures there.
        case kGkUnits: Gencad_SetUnits(r, rec.textA, rec.option ? rec.integer : 0); break;
        default: break;
        }
        if (e)
            return 1;
        return 0;
    });
}

// A track as wide as the whole range is refused where it is defined: its round aperture is no
// aperture the design file takes back, and a design drawn with it did not open again.
int readTracks(GencadImport* g)
{
    return Gencad_EachRecord(g, kGcTracks, [&](const GencadRecord& rec) {
        if (rec.keyword != kGkTrack)
            return 0;
        // Returning kGencadRefused rather than 1 matters: readDesignPasses goes on to the second
        // pass after an ordinary first-pass error, but ends the import on this one.
        if (rec.l1 >= kGeomLimit) {
            Msg_ReportMessage(kSevError, kModule, 57, g->path, static_cast<int>(Gencad_LineOf(g)), rec.textA);
            return kGencadRefused;
        }
        // A track without a positive width gets no aperture and is entered with -1. The name is
        // still known, so a later TRACK record that selects it sets the aperture to -1 instead of
        // keeping the previous one.
        const int32_t dcode =
            rec.l1 > 0 ? Dcode_Define(Dcode_TableOf(g->w), 1, rec.l1, rec.l1, 0.0, nullptr, nullptr) : -1;
        Cadx_PadstackNameAdd(rec.textA, nullptr, dcode, nullptr, 0, &g->tracks);
        return 0;
    });
}

// A LAYERSET record opens a set and the LAYER records behind it join that set until the next
// LAYERSET. Each set is kept twice: as a layer set of the design, and as a list in g->sets that
// the second pass looks up by number.
int readLayers(GencadImport* g)
{
    LayerSet* current = nullptr;
    GencadLayerList* currentList = nullptr;
    return Gencad_EachRecord(g, kGcLayers, [&](const GencadRecord& rec) {
        if (rec.keyword == kGkLayerset) {
            int32_t n = 0;
            current = nullptr;
            currentList = nullptr;
            if (Gencad_NumberedLayerIndex(rec.textA, &n) != 3 || n < 1 || n > 999)
                return 0; // not a numbered set: its members go nowhere
            LSet_AddOp(g->w, n, 1, rec.textA);
            current = LSet_Find(LSet_DesignList(g->w), n);
            // The vector is indexed by set number, so set 5 in an empty vector makes six entries,
            // with 0 to 4 left empty. The limit of 999 above bounds this growth. Resizing can move
            // the entries, so the pointer to the current list is taken afterwards.
            if (static_cast<int32_t>(g->sets.size()) <= n)
                g->sets.resize(static_cast<size_t>(n) + 1);
            currentList = &g->sets[static_cast<size_t>(n)];
            currentList->number = n;
            g->highestSet = std::max(g->highestSet, n);
        } else if (rec.keyword == kGkLayer) {
            // The layer is made even when no numbered set is open; it then just joins no list.
            Layer* layer = nameLayer(g, rec.textA);
            if (layer && currentList) {
                currentList->layers.push_back(layer);
                if (current)
                    LSet_SetMember(current, LSet_FirstFreePosition(current), layer);
            }
        } else if (rec.keyword == kGkDefine) {
            nameLayer(g, rec.textA);
        }
        return 0;
    });
}

// Skips to the end of the section (its end line consumed) or to the next section keyword (held).
int skipSection(GencadImport* g)
{
    // A held line is still in the reader's tokens, so it is examined before a new one is read. If
    // the section's reader has already consumed the end line, the loop runs on to the next section
    // keyword and holds that, which is where nextSection has to start anyway.
    while (g->held || Gencad_NextLine(g->r)) {
        g->held = false;
        if (Gencad_SectionEndIndex(g->r->texts[0]) != kGcNoSection)
            return 0;
        if (Gencad_SectionIndex(g->r->texts[0]) != kGcNoSection) {
            Gencad_HoldLine(g);
            return 0;
        }
    }
    return 0;
}

// The section keyword of the next section; kGcNoSection at the end of the file.
int nextSection(GencadImport* g)
{
    // Lines between sections that are no section keyword are passed over. The keyword line itself
    // is consumed, so the section's reader starts at the line behind it.
    while (g->held || Gencad_NextLine(g->r)) {
        g->held = false;
        const int s = Gencad_SectionIndex(g->r->texts[0]);
        if (s != kGcNoSection)
            return s;
    }
    return kGcNoSection;
}

// Each section comes once: a file that repeats its sections made the design grow with every copy
// (7 MB of file held 3 GB). True for a section seen before in this pass.
bool repeatedSection(std::bitset<kGcNoSection>& seen, int section)
{
    // std::bitset::test and set throw for a position outside the set, so such an index is turned
    // away first.
    if (section < 0 || section >= kGcNoSection)
        return false;
    const bool again = seen.test(static_cast<size_t>(section));
    seen.set(static_cast<size_t>(section));
    return again;
}

// Fills the lists behind ALL and INNER, makes the top and bottom sets and pairs the inner layers
// from the outside in. It works from the layer map alone, so layers made without nameLayer, such
// as the border and the part outlines, are not part of ALL.
void buildLayerLists(GencadImport* g)
{
    LayerList* list = Layer_CurrentList(g->w);
    // Start values that any inner number from 1 to 31999 replaces. Without inner layers high stays
    // 0 and low 32000, so neither the sets nor the pairing loop below do anything.
    int32_t low = 32000;
    int32_t high = 0;
    for (const GencadMappedLayer& m : g->layerMap) {
        g->all.layers.push_back(m.layer);
        if (m.kind != 0)
            continue;
        g->inner.layers.push_back(m.layer);
        low = std::min(low, m.number);
        high = std::max(high, m.number);
    }
    auto innerLayer = [g](int32_t n) -> Layer* {
        for (const GencadMappedLayer& m : g->layerMap)
            if (m.kind == 0 && m.number == n)
                return m.layer;
        return nullptr;
    };
    if (high > 1) {
        // Numbered behind the highest set of the file so that they clash with none: with sets up
        // to 3 in the file, top is 4 and bottom is 5. With inner layers 1 to 4, top holds the type
        // 0 layer and inner 1, bottom the type 3 layer and inner 4.
        g->top = GencadLayerList {{}, g->highestSet + 1};
        g->bottom = GencadLayerList {{}, g->highestSet + 2};
        for (Layer* l : {Layer_FindType0(list), innerLayer(1)})
            if (l)
                g->top.layers.push_back(l);
        for (Layer* l : {Layer_FindType3(list), innerLayer(high)})
            if (l)
                g->bottom.layers.push_back(l);
    }
    // Inner layers 1 to 4 give the pairs 4-1 and 3-2. With an odd count the middle layer gets no
    // partner here, and a gap in the numbers leaves its counterpart unpaired.
    for (int32_t a = high, b = low; b < a; --a, ++b) {
        Layer* la = innerLayer(a);
        Layer* lb = innerLayer(b);
        if (la && lb) {
            Layer_SetPairedLayer(la, lb);
            Layer_SetPairedLayer(lb, la);
        }
    }
}

int readDesignPasses(GencadImport* g);

} // namespace

int32_t Gencad_LineOf(const GencadImport* g) { return g->r->lineNumber - 1; }

// Returns 1 with a record, 0 at the end of the file and -1 when the line does not parse. A held
// line is parsed again from the reader's tokens, under the section passed now, which is how one
// reader hands a record to another.
int Gencad_NextRecord(GencadImport* g, int section, GencadRecord* rec)
{
    if (!g->held && !Gencad_NextLine(g->r))
        return 0;
    g->held = false;
    return Gencad_ParseRecord(g->r, section, rec) ? -1 : 1;
}

// Resolves a layer word to a list inside g, which the caller must not free. Null means the word
// names nothing usable: a null name, a set number beyond those read, or a name that makes no
// layer. The list can also be empty, when the name is valid but the design has no such layer.
GencadLayerList* Gencad_LayerListOf(GencadImport* g, const char* name)
{
    if (!name)
        return nullptr;
    if (Str_CompareNoCase(name, "ALL") == 0)
        return &g->all;
    if (Str_CompareNoCase(name, "INNER") == 0)
        return &g->inner;
    int32_t n = 0;
    if (Gencad_NumberedLayerIndex(name, &n) == 3)
        return n >= 0 && n < static_cast<int32_t>(g->sets.size()) ? &g->sets[static_cast<size_t>(n)] : nullptr;
    int kind = 5;
    if (layerTypeOf(name, &kind, &n) < 0)
        return nullptr;
    char clean[kLayerNameSize];
    Layer_CleanName(name, clean);
    Layer* layer = Layer_FindByName(Layer_CurrentList(g->w), clean);
    // One list serves all single-layer names, so the next call for such a name overwrites it. A
    // caller that keeps the layers across records must copy them, as Gencad_ReadBoard and
    // Gencad_ReadGeometry do.
    g->one.layers.clear();
    if (layer)
        g->one.layers.push_back(layer);
    return &g->one;
}

// Our mirror negates x offsets, which is "MIRRORY" (mirrored about the y axis); "MIRRORX" negates
// y offsets, our mirror turned by 180 degrees. Read the other way round, every bottom part of a
// CAD tool's file came in turned by 180 degrees, its pins and texts upside down.
double Gencad_PadOrientation(const char* mirror, double rotation, int* mirrored)
{
    const int m = Gencad_MirrorIndex(mirror);
    *mirrored = m == 1 || m == 2;
    // MIRRORX at 90 degrees comes back as mirrored at 270, MIRRORY at 90 as mirrored at 90. Any
    // other word leaves the pad unmirrored at its own rotation.
    return XfPoint_NormalizeAngle(m == 1 ? rotation + 180.0 : rotation);
}

// The first pass. It empties the design's layer list and makes every layer, layer set and track
// aperture before any item is drawn, so that $BOARD or $ROUTES can use names which $LAYERS or
// $TRACKS define further down. The steps behind the loop also run after a record error, because
// the second pass still follows then.
int Gencad_CollectLayers(GencadImport* g)
{
    Workspace* w = g->w;
    LayerList* list = Layer_CurrentList(w);
    Layer_DeleteAll(w, list);
    g->outlineLayer = nullptr;
    int result = 0;
    std::bitset<kGcNoSection> seen;
    // A repeated section ends the pass; the second pass reports it.
    for (int s = nextSection(g); s != kGcNoSection && !result && !repeatedSection(seen, s); s = nextSection(g)) {
        switch (s) {
        case kGcHeader: result = readHeader(g); break;
        case kGcArtworks: result = sectionRecordName(g, s, kGkLayer, kGkLayer, 0); break;
        case kGcBoard: result = sectionRecordName(g, s, kGkArtwork, kGkArtwork, 0); break;
        case kGcPadstacks: result = sectionRecordName(g, s, kGkPad, kGkPad, 0); break;
        case kGcShapes: result = sectionRecordName(g, s, kGkFid, kGkPin, 0); break;
        case kGcComponents:
        case kGcMech: result = sectionRecordName(g, s, kGkFid, kGkLayer, 0); break;
        case kGcTracks: result = readTracks(g); break;
        case kGcLayers: result = readLayers(g); break;
        case kGcRoutes: result = sectionRecordName(g, s, kGkLayer, kGkVia, 0); break;
        default: break;
        }
        skipSection(g);
    }
    if (!Layer_FindByType(list, kLayerTypeBorder))
        newLayer(w, "GenCAD_Border", kLayerTypeBorder);
    // The import's text attributes take the type 7 layer in readDesignPasses, so one must exist
    // even when the file names no silkscreen.
    for (int32_t type : {7, 8})
        if (!Layer_FindByType(list, type))
            if (Layer* l = Layer_AppendNew(list))
                Layer_SetType(l, type);
    // The default pairs come first, so the inner pairs that buildLayerLists sets are the later
    // word. The two part outline layers are made after both and have to be paired by hand.
    LMap_DefaultPairs(w, 1);
    buildLayerLists(g);
    Layer* topOutline = newLayer(w, "TopPartOutLine", 4);
    Layer* botOutline = newLayer(w, "BotPartOutLine", 4);
    if (topOutline && botOutline) {
        Layer_SetPairedLayer(topOutline, botOutline);
        Layer_SetPairedLayer(botOutline, topOutline);
    }
    g->outlineLayer = topOutline;
    return result;
}

// Draws one text item on each layer that textB names. The text itself is in name, its height in l1
// and the mirror word in textA. A record with an unknown layer or without text draws nothing and
// is no error.
void Gencad_AddText(GencadImport* g, const GencadRecord* rec, SList* items, const DrawAttr* attr, Net* owner,
                    int enter)
{
    GencadLayerList* list = Gencad_LayerListOf(g, rec->textB);
    if (!list || !rec->name)
        return;
    // A copy, so that height, rotation and mirroring of this record do not leak into the next
    // text. The list links are cleared because the copy is in no style list.
    TextStyle style = g->textStyle;
    style.prev = style.next = nullptr;
    style.height = rec->l1;
    const int m = Gencad_MirrorIndex(rec->textA);
    style.rotation = XfPoint_NormalizeAngle(m == 1 ? rec->real + 180.0 : rec->real); // as for pads
    style.flags = static_cast<uint8_t>(m == 1 || m == 2 ? style.flags | kTextMirrored : style.flags & ~kTextMirrored);
    style.justification = 33;
    for (Layer* layer : list->layers) {
        DrawAttr a = *attr;
        a.layer = layer;
        Item_CreateText(g->w, items, rec->name, rec->p1.x, rec->p1.y, rec->p1.x, rec->p1.y, &style, &a, owner, enter);
    }
}

namespace {

// Degrees per chord when arcs are turned into polylines. A missing setting, or one below 1, gives
// 10: a setting of 0.5 becomes 10, while 5 stays 5.
double sectorStep(const Workspace* w)
{
    const double a = w && w->settings ? w->settings->sectorAngle : 0.0;
    return a < 1.0 ? 10.0 : a;
}

SList* copyVertices(const SList* from)
{
    SList* to = Node_NewList();
    for (const Vertex* v = Vtx_First(from); to && v; v = Vtx_Next(v))
        Vtx_Append(to, v->x, v->y, 0);
    return to;
}

// The geometry reader's pending polyline and where it goes.
struct Pending {
    // Joins consecutive LINE records into one polyline and puts it out when something breaks the
    // run. The layer list and attr belong to the caller of Gencad_ReadGeometry and can change
    // between records, so flush must run before either does; otherwise a polyline would be drawn
    // with the values of the records behind it.
    GencadImport* g;
    GencadLayerList* list;
    SList* items;
    DrawAttr* attr;
    Net* owner;
    SList* line = nullptr;
    int error = 0;

    // One LINE per layer of the list, each a copy of the polyline.
    void flush()
    {
        if (!line)
            return;
        for (size_t i = 0; list && i < list->layers.size(); ++i) {
            DrawAttr a = *attr;
            a.layer = list->layers[i];
            // Every item gets its own copy because the pending list is freed below. A failure
            // counts only for a polyline of two or more vertices; one that is too short to be a
            // line is dropped without an error.
            if (!Item_CreateLine(g->w, items, copyVertices(line), &a, owner, 1) && Vtx_ListCount(line) >= 2)
                error = 2;
        }
        Vtx_FreeList(line, 1);
        line = nullptr;
    }
    // The lines (0,0)-(10,0) and (10,0)-(10,5) become one polyline of three vertices. A line that
    // does not start exactly at the last vertex puts out the pending one and starts another, even
    // if its other end would fit.
    void lineTo(GencadPoint a, GencadPoint b)
    {
        const Vertex* last = Vtx_Last(line);
        if (!last || last->x != a.x || last->y != a.y) {
            flush();
            line = Node_NewList();
            Vtx_Append(line, a.x, a.y, 0);
        }
        Vtx_Append(line, b.x, b.y, 0);
    }
    // Each call gets a fresh copy of the attributes with the layer filled in, so the caller's attr
    // keeps its own layer.
    template <class F>
    void eachLayer(F make)
    {
        for (size_t i = 0; list && i < list->layers.size(); ++i) {
            DrawAttr a = *attr;
            a.layer = list->layers[i];
            make(&a);
        }
    }
};

// The coordinates are widened before they are subtracted, since two int32 values can lie further
// apart than an int32 holds. The result can therefore exceed that range as well, and clampRadius
// brings it back: 4,000,000,000 becomes 2,147,483,647.
int64_t distance(GencadPoint a, GencadPoint b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<int64_t>(std::llround(std::sqrt(dx * dx + dy * dy)));
}

int32_t clampRadius(int64_t r) { return r > INT32_MAX ? INT32_MAX : static_cast<int32_t>(r); }

} // namespace

// Draws geometry records until one turns up that is none, and holds that one for the caller. LAYER
// and TRACK records write through list and attr, so their effect lasts after the return. Returns
// 0, 1 after a line that does not parse, or 2 when a polyline could not be made.
int Gencad_ReadGeometry(GencadImport* g, int section, GencadLayerList* list, SList* items, DrawAttr* attr, Net* owner)
{
    Pending p {g, list, items, attr, owner};
    GencadRecord rec;
    int k;
    int result = 0;
    bool first = true;
    while ((k = Gencad_NextRecord(g, section, &rec)) > 0) {
        if (rec.kind != 3) {
            Gencad_HoldLine(g);
            break;
        }
        bool geometry = true;
        switch (rec.keyword) {
        case kGkLine: p.lineTo(rec.p1, rec.p2); break;
        case kGkArc:
            p.flush();
            // With the option set the arc is elliptical: it is turned into chords and drawn as a
            // polyline. Otherwise p3 is the centre, p1 the start and p2 the end, and the radius is
            // the distance from centre to start.
            if (rec.option) {
                p.line = PolyEng_EllipseArcToChords(rec.p1.x, rec.p1.y, rec.p2.x, rec.p2.y, rec.p3.x, rec.p3.y,
                                                 sectorStep(g->w), rec.l1, rec.l2);
                p.flush();
            } else {
                const int32_t radius = clampRadius(distance(rec.p3, rec.p1));
                p.eachLayer([&](DrawAttr* a) {
                    Item_CreateArc(g->w, items, rec.p3.x, rec.p3.y, radius, rec.p1.x, rec.p1.y, rec.p2.x, rec.p2.y, a,
                                   owner, 1);
                });
            }
            break;
        case kGkCircle:
            p.flush();
            p.eachLayer([&](DrawAttr* a) { Item_CreateCircle(g->w, items, rec.p1.x, rec.p1.y, rec.l1, a, owner, 1); });
            break;
        case kGkRectangle: {
            p.flush();
            // Added in 64 bits so that the range check sees the true sum: 2,000,000,000 plus
            // 500,000,000 is beyond the int32 limit of 2,147,483,647. The break leaves only the
            // switch, so reading goes on with the next record.
            const int64_t x2 = static_cast<int64_t>(rec.p1.x) + rec.l1;
            const int64_t y2 = static_cast<int64_t>(rec.p1.y) + rec.l2;
            if (x2 < INT32_MIN || x2 > INT32_MAX || y2 < INT32_MIN || y2 > INT32_MAX)
                break; // a rectangle that leaves the coordinate range is not drawn
            p.line = Node_NewList();
            // Five points, the last equal to the first, so the rectangle comes out as a closed
            // polyline.
            const int32_t xs[] = {rec.p1.x, static_cast<int32_t>(x2), static_cast<int32_t>(x2), rec.p1.x, rec.p1.x};
            const int32_t ys[] = {rec.p1.y, rec.p1.y, static_cast<int32_t>(y2), static_cast<int32_t>(y2), rec.p1.y};
            for (int i = 0; i < 5; ++i)
                Vtx_Append(p.line, xs[i], ys[i], 0);
            p.flush();
            break;
        }
        case kGkText:
            p.flush();
            Gencad_AddText(g, &rec, items, attr, owner, 1);
            break;
        case kGkLayer: {
            p.flush();
            const GencadLayerList* named = Gencad_LayerListOf(g, rec.textA);
            // An unknown name leaves the list empty, so the geometry behind it is drawn nowhere
            // until the next LAYER record. attr keeps its old layer in that case.
            list->layers = named ? named->layers : std::vector<Layer*> {};
            list->number = named ? named->number : -1;
            if (!list->layers.empty())
                attr->layer = list->layers.front();
            break;
        }
        case kGkTrack:
            if (const CadxNamedEntry* e = Cadx_FindByName(rec.textA, &g->tracks)) {
                // Only a real change of aperture breaks the polyline; a TRACK that repeats the
                // current one lets the lines run on. An unknown track name changes nothing.
                if (e->value != attr->aperture)
                    p.flush();
                attr->aperture = e->value;
            }
            break;
        default: geometry = false; break;
        }
        if (!geometry) {
            // A record the caller passed in that is no geometry is passed over: held, the
            // caller would hand it back for ever.
            if (!first)
                Gencad_HoldLine(g);
            break;
        }
        first = false;
    }
    if (k < 0)
        result = 1;
    // What was pending is still drawn after a line that does not parse. The flush has to come
    // before p.error is read, as it may be what sets it.
    p.flush();
    return result ? result : p.error;
}

// Chains LINE and ARC records into one vertex list, which the caller then owns. It stops when the
// chain closes, or at the first record that does not continue it, which is held. Null with error 0
// means there was no outline; an elliptical arc or a line that does not parse frees the list and
// sets error to 1.
SList* Gencad_ReadOutline(GencadImport* g, int section, int* error)
{
    *error = 0;
    SList* outline = nullptr;
    GencadRecord rec;
    int k;
    // Needs two separate vertices at the same place: a list with a single vertex has the same
    // first and last one and does not count as closed.
    auto closed = [&outline]() {
        const Vertex* a = Vtx_First(outline);
        const Vertex* b = Vtx_Last(outline);
        return a && b && a != b && a->x == b->x && a->y == b->y;
    };
    while ((k = Gencad_NextRecord(g, section, &rec)) > 0) {
        if (rec.kind != 3) {
            Gencad_HoldLine(g);
            return outline;
        }
        const Vertex* last = Vtx_Last(outline);
        if (rec.keyword == kGkLine) {
            if (!outline) {
                outline = Node_NewList();
                Vtx_Append(outline, rec.p1.x, rec.p1.y, 0);
            }
            GencadPoint to = rec.p2;
            // With the outline at (10,0), a LINE from (10,5) to (10,0) fits at its second point,
            // so (10,5) is appended. If neither end fits, the record belongs to something else and
            // goes back to the caller.
            if (last && (last->x != rec.p1.x || last->y != rec.p1.y)) {
                if (last->x != rec.p2.x || last->y != rec.p2.y) {
                    Gencad_HoldLine(g);
                    return outline;
                }
                // Drawn the other way, as arcs may be: CAD tools write the lines of a pad's
                // outline in either direction.
                to = rec.p1;
            }
            Vtx_Append(outline, to.x, to.y, 0);
        } else if (rec.keyword == kGkArc) {
            if (rec.option) {
                *error = 1;
                Vtx_FreeList(outline, 1);
                return nullptr;
            }
            // An ARC runs counter-clockwise from its start to its end, as GenCAD's arcs do (KiCad's
            // writer and its own pad shapes agree); an outline that reaches it at its end walks the
            // same arc back, clockwise.
            const double step = sectorStep(g->w);
            SList* chords = nullptr;
            if (!outline) {
                outline = Node_NewList();
                Vtx_Append(outline, rec.p1.x, rec.p1.y, 0);
                chords = PolyEng_ArcToChords(rec.p1.x, rec.p1.y, rec.p2.x, rec.p2.y, rec.p3.x, rec.p3.y, step, 1,
                                          nullptr, 0);
            } else if (last->x == rec.p2.x && last->y == rec.p2.y) {
                // Start and end are swapped and the step is negative, which walks the arc
                // backwards. With the start and end swapped but a positive step, the chords would
                // take the complementary part of the circle.
                chords = PolyEng_ArcToChords(rec.p2.x, rec.p2.y, rec.p1.x, rec.p1.y, rec.p3.x, rec.p3.y, -step, 1,
                                          nullptr, 0);
            } else if (last->x == rec.p1.x && last->y == rec.p1.y) {
                chords = PolyEng_ArcToChords(rec.p1.x, rec.p1.y, rec.p2.x, rec.p2.y, rec.p3.x, rec.p3.y, step, 1,
                                          nullptr, 0);
            } else {
                Gencad_HoldLine(g);
                return outline;
            }
            if (chords)
                Vtx_JoinAndFree(outline, chords);
        } else if ((rec.keyword == kGkCircle || rec.keyword == kGkRectangle) && !outline) {
            if (rec.keyword == kGkCircle) {
                // The full circle starts and ends at its rightmost point, centre x plus radius. A
                // CIRCLE or RECTANGLE is a whole outline by itself, so it is taken only when
                // nothing has been started, and it returns at once.
                const int32_t sx = rec.p1.x + rec.l1;
                outline = PolyEng_ArcToChords(sx, rec.p1.y, sx, rec.p1.y, rec.p1.x, rec.p1.y, sectorStep(g->w), 0,
                                           nullptr, 1);
            } else {
                outline = Node_NewList();
                const int32_t x2 = rec.p1.x + rec.l1;
                const int32_t y2 = rec.p1.y + rec.l2;
                for (GencadPoint q : {rec.p1, GencadPoint {x2, rec.p1.y}, GencadPoint {x2, y2},
                                      GencadPoint {rec.p1.x, y2}, rec.p1})
                    Vtx_Append(outline, q.x, q.y, 0);
            }
            return outline;
        } else {
            Gencad_HoldLine(g);
            return outline;
        }
        // Checked after each LINE or ARC, before another record is read, so the first record
        // behind a closed outline stays unread for the caller.
        if (closed())
            return outline;
    }
    if (k < 0) {
        *error = 1;
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    // The file ended or no further record came: the outline may still be open, and
    // Gencad_CloseOutline can add the missing last vertex.
    return outline;
}

// Appends the first vertex only when the last one differs from it, so a closed outline does not
// get a zero-length edge. A list without vertices stays as it is.
void Gencad_CloseOutline(SList* outline)
{
    const Vertex* first = Vtx_First(outline);
    const Vertex* last = Vtx_Last(outline);
    if (first && (last->x != first->x || last->y != first->y))
        Vtx_Append(outline, first->x, first->y, 0);
}

// A blank text (a form feed, say) is none, as the design file reads it back: kept, the second
// save of the design differed from the first.
const char* Gencad_AttrText(const char* text) { return Str_IsBlank(text) ? "" : text; }

// The record's name, textC and textD are the category, key and value, in the same order as for
// board attributes.
AttrEntry* Gencad_AddAttribute(AttrList* list, const GencadRecord& rec)
{
    return Attr_Add(list, Gencad_AttrText(rec.name), Gencad_AttrText(rec.textC), Gencad_AttrText(rec.textD));
}

int Gencad_ReadBoard(GencadImport* g)
{
    LayerList* layers = Layer_CurrentList(g->w);
    // Geometry in front of the first ARTWORK record goes to the type 6 layer, the board's border.
    DrawAttr attr {Layer_FindType6(layers),
                   Dcode_Define(Dcode_TableOf(g->w), 1, kTenMil, kTenMil, 0.0, nullptr, nullptr), 0, -1};
    Layer* border = attr.layer;
    GencadLayerList list;
    bool artwork = false;
    return Gencad_EachRecord(g, kGcBoard, [&](const GencadRecord& rec) {
        switch (rec.keyword) {
        case kGkAttribute:
            if (addBoardAttribute(g, rec.name, rec.textC, rec.textD))
                return 1;
            break;
        case kGkThickness:
            if (addBoardAttribute(g, "GENCAD", "THICKNESS", g->r->texts[1]))
                return 1;
            break;
        case kGkCutout:
        case kGkFilled:
        case kGkMask: break;
        case kGkArtwork: {
            // The list is copied because the lookup may return the shared single-layer list. An
            // unknown name gives an empty list, and the geometry of that artwork is then not
            // drawn.
            const GencadLayerList* named = Gencad_LayerListOf(g, rec.textA);
            list = named ? *named : GencadLayerList {};
            artwork = true;
            if (!list.layers.empty())
                attr.layer = list.layers.front();
            break;
        }
        default:
            // Set again for each run of geometry, since a LAYER record inside the previous run may
            // have replaced the list. It follows attr.layer, which such a record changes too.
            if (!artwork)
                list.layers.assign(1, attr.layer ? attr.layer : border);
            // Held so that Gencad_ReadGeometry sees this record as its first. It consumes a first
            // record even when that is no geometry, so this loop always moves on.
            Gencad_HoldLine(g);
            if (int e = Gencad_ReadGeometry(g, kGcBoard, &list, Dsn_Items(g->w), &attr, nullptr))
                return e;
            break;
        }
        return 0;
    });
}

namespace {

using SectionReader = int (*)(GencadImport* g);

// Null for the sections that need no reader of their own here: $HEADER and $ARTWORKS are handled
// by the caller, and $TRACKS and $LAYERS were fully read in the first pass. The caller just skips
// over those two.
SectionReader secondPassReader(int section)
{
    switch (section) {
    case kGcBoard: return Gencad_ReadBoard;
    case kGcPads: return Gencad_ReadPads;
    case kGcPadstacks: return Gencad_ReadPadstacks;
    case kGcShapes: return Gencad_ReadShapes;
    case kGcComponents: return Gencad_ReadComponents;
    case kGcDevices: return Gencad_ReadDevices;
    case kGcSignals: return Gencad_ReadSignals;
    case kGcRoutes: return Gencad_ReadRoutes;
    case kGcMech: return Gencad_ReadMech;
    default: return nullptr;
    }
}

// $ARTWORKS: every record is parsed (a bad one is an error) and dropped.
int parseAndDrop(GencadImport* g)
{
    return Gencad_EachRecord(g, kGcArtworks, [](const GencadRecord&) { return 0; });
}

// Reads the file twice, first for layers and tracks, then for the design. Returns 0 on success, 9
// when the progress meter reports a cancel, and another nonzero value after a failure.
int readDesignPasses(GencadImport* g)
{
    GencadReader* r = g->r;
    // A record error of the first pass has been reported and only ends that pass; a record the
    // import refuses ends the import.
    if (Gencad_CollectLayers(g) == kGencadRefused)
        return 1;
    // The second pass starts over from the top of the file. The path is set again after the reset,
    // and a line still held from the first pass is dropped, or it would be read in front of the
    // file's first line.
    Gencad_ResetReader(r);
    r->path = g->path;
    g->held = false;
    std::rewind(r->file);
    g->textStyle = g->w->settings->textStyle;
    g->textStyle.prev = g->textStyle.next = nullptr;
    g->textStyle.justification = 33;
    LayerList* layers = Layer_CurrentList(g->w);
    g->textAttr = DrawAttr {Layer_FindOfType(layers, 7),
                            Dcode_Define(Dcode_TableOf(g->w), 1, kTenMil, kTenMil, 0.0, nullptr, nullptr), 0, -1};
    std::fseek(r->file, 0, SEEK_END);
    const long size = std::ftell(r->file);
    std::rewind(r->file);
    // The meter moves after at least a twentieth of the file: for 1,000,000 bytes, once more than
    // 50,000 have been read since the last update. Bytes are counted between sections, so one long
    // section makes one big step.
    const long step = size / 20;
    long total = 0;
    const char* title = Msg_GetText(kModule, 100);
    Meter_Update(title, 0);
    int result = 0;
    std::bitset<kGcNoSection> seen;
    for (int s = nextSection(g); s != kGcNoSection; s = nextSection(g)) {
        if (repeatedSection(seen, s)) {
            Msg_ReportMessage(kSevError, kModule, 17, g->path, static_cast<int>(Gencad_LineOf(g)),
                              Gencad_SectionName(s));
            result = 1;
            break;
        }
        if (s == kGcHeader) {
            // Its units hold for the records of every later section.
            GencadRecord rec;
            int k;
            while ((k = Gencad_NextRecord(g, s, &rec)) > 0 && rec.kind == 3)
                if (rec.keyword == kGkUnits)
                    Gencad_SetUnits(r, rec.textA, rec.option ? rec.integer : 0);
            if (k < 0) {
                result = 1;
                break;
            }
            // The line that ended $HEADER is given back, so that skipSection below sees the end
            // line or the next section keyword.
            if (k > 0)
                Gencad_HoldLine(g);
        } else if (s == kGcArtworks) {
            result = parseAndDrop(g);
        } else if (SectionReader read = secondPassReader(s)) {
            result = read(g);
        }
        if (result)
            break;
        if (r->bytes > step) {
            total += r->bytes;
            r->bytes = 0;
            if (!Meter_Update(nullptr, size > 0 ? static_cast<int>(total * 100 / size) : 100)) {
                result = 9;
                break;
            }
        }
        skipSection(g);
    }
    if (result != 9)
        Meter_Update(nullptr, -1);
    // Planes are built once all sections have been read, and only if none failed; their result
    // then is the import's result.
    return result ? result : Gencad_BuildPlanes(g);
}

// Frees everything the two passes gathered in g, after success and failure alike. The stream is
// left open, since whoever opened it closes it.
void freeImport(GencadImport* g)
{
    Gencad_FreeReader(g->r);
    g->r = nullptr;
    Cadx_PadstackNameFree(&g->pads);
    Cadx_PadstackNameFree(&g->padstacks);
    Cadx_PadstackNameFree(&g->tracks);
    Cadx_GeomMapFree(&g->shapes);
    Cadx_CustomListFree(&g->custom);
    Cadx_NameMapsFree(&g->names);
    for (GencadPlane& p : g->planes)
        Vtx_FreeList(p.outline, 1);
    g->planes.clear();
}

// The part definitions no placed component uses go.
void finish(Workspace* w)
{
    // Run only after a successful read. Unused part definitions are deleted before the padstack
    // pins are turned into apertures, so that work is done only for the parts that stay.
    Cadx_ShowUsedLayers(w);
    Cadx_SplitNetLines(w);
    Layer_RemoveUnused(w, nullptr);
    Cadx_DeleteUnusedParts(w);
    DesignData* d = Dsn_Of(w);
    Cadx_PartPadstackPinsToApertures(d ? d->partLibs[0] : nullptr);
    Cadx_ComponentPadstackPinsToApertures(w, Comp_DesignList(w));
}

} // namespace

int Gencad_ReadDesign(Workspace* w, FILE* file, const char* path, const GencadImportLimits& limits)
{
    GencadImport g;
    g.w = w;
    g.limits = limits;
    g.path = path ? path : "";
    g.r = Gencad_NewReader(w, file);
    if (!g.r) {
        Msg_ReportMessage(kSevNoMemory, kModule, 44);
        return 1;
    }
    g.r->path = g.path;
    Cadx_CustomListReset(&g.custom);
    // Lengths are in THOU until a UNITS record in $HEADER says otherwise.
    Gencad_SetUnits(g.r, "THOU", 0);
    const int result = readDesignPasses(&g);
    freeImport(&g);
    if (result == 0)
        finish(w);
    return result;
}

int Gencad_ImportFile(Workspace* w, const char* path) { return Gencad_ImportFile(w, path, GencadImportLimits {}); }

// Returns 1 when the design was read and 0 otherwise, the reverse of Gencad_ReadDesign. A file
// that cannot be opened or is not recognised is reported here, before the import frame touches the
// design.
int Gencad_ImportFile(Workspace* w, const char* path, const GencadImportLimits& limits)
{
    FILE* file = path ? Os_OpenRegularFile(path) : nullptr;
    if (!file) {
        Msg_ReportMessage(kSevError, kModule, 179, path ? path : "");
        return 0;
    }
    if (!Gencad_Recognise(w, file)) {
        std::fclose(file);
        Msg_ReportMessage(kSevError, kModule, 178, path);
        return 0;
    }
    // A cancel returns 9 from Gencad_ReadDesign and so counts as a failed read, like an error.
    // Both lambdas capture by reference, and the file has to stay open until Cadx_RunImport has
    // returned.
    const bool read = Cadx_RunImport(
        w, {}, [&] { return Gencad_ReadDesign(w, file, path, limits) == 0; },
        [&] {
            if (Layer* first = Layer_CurrentList(w)->head)
                LyrCmd_SetLayer(w, first->number);
        });
    std::fclose(file);
    return read ? 1 : 0;
}
