// The IPC-D-350 export: the file frame, the parameter records, the short net names, the layers'
// image records and features, and the composites; the commands of the import and the export.
#include "translators/ipc350/ipc350_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "apertures/ap_fab.h"
#include "apertures/ap_write_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "picking/cur_cursor.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/os_replace.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/ipc350/ipc350_write.h"
#include "translators/trx_services.h"

namespace {

constexpr int kModule = 436;
constexpr int kFileKindIpc = 1012;
constexpr int32_t kOpImport = 10029;
constexpr int32_t kOpExport = 10051;
constexpr int32_t kOpSetCr = 10176;
constexpr double kPi = 3.14159265358979323846;

// A layer whose polygons have voids: the composite its voids go out through, and the extra layers
// the export entered into it directly before the layer's own entry, in order (they exist only in
// the file: the design's layers and composites are never given them).
struct ExtraLayer {
    int32_t number;
    int32_t polarity;
};
struct VoidComposite {
    const Layer* layer;
    int32_t composite;
    std::vector<ExtraLayer> before;
};

// The file's layer numbers are two digits: the extra layers take the numbers after the design's
// highest while there are some.
constexpr int32_t kHighestFileLayer = 98;

struct Writer {
    Ipc350Out o;
    std::unordered_map<const Net*, std::string> shortNames;
    std::vector<const Net*> netOrder;
    int voidedPolygons = 0; // polygons whose voids could not be written
    std::vector<VoidComposite> voidComposites;
    int32_t nextExtra = 0;
    std::vector<bool> defined; // by D-code index: a definition block was written for it
    int unwrittenPads = 0;
    int unitlessOutlines = 0; // polygons and voids with no area in the file's unit, left out
    int startlessOutlines = 0; // polygons and voids meeting every point of theirs twice, left out
};

std::string trimmed(const char* text)
{
    std::string t = text ? text : "";
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

std::string printf1(const char* f, long long v)
{
    char text[32];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

void comments(Writer& wr)
{
    Workspace* w = wr.o.w;
    Ipc350_WriteLine(wr.o, std::string("C  ") + Trx_Services().versionText());
    const char* file = w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    Ipc350_WriteLine(wr.o, std::string("C  Database: ") + (file && *file ? file : "(Untitled)"));
    Ipc350_WriteLine(wr.o, "C  ");
}

void params(Writer& wr)
{
    const WsSettings* s = wr.o.w->settings;
    auto text = [&](const char* key, const char* value) {
        const std::string v = trimmed(value);
        if (!v.empty())
            Ipc350_WriteLine(wr.o, std::string("P  ") + key + v);
    };
    text("JOB   ", s->ipcJob);
    Ipc350_WriteLine(wr.o, wr.o.unit == 0 ? "P  UNITS CUST" : "P  UNITS SI");
    text("TITLE ", s->ipcTexts[0]);
    text("NUM   ", s->ipcTexts[1]);
    text("REV   ", s->ipcTexts[2]);
    for (int i = 0; i < 9; ++i) {
        const int32_t first = s->ipcTolerance[1][i], second = s->ipcTolerance[2][i];
        if (!first && !second)
            continue;
        std::string line = "P  TOL    " + std::to_string(i) + " " + std::to_string(s->ipcTolerance[0][i] % 10) + " ";
        line += first ? printf1("%06lld ", first) : std::string(7, ' ');
        line += second ? printf1("%06lld", second) : std::string(6, ' ');
        Ipc350_WriteLine(wr.o, line);
    }
    if (s->ipcDim != ' ' && s->ipcDim >= 33 && s->ipcDim < 127)
        Ipc350_WriteLine(wr.o, std::string("P  DIM   ") + static_cast<char>(s->ipcDim));
}

void netNames(Writer& wr)
{
    int counter = 0;
    for (const Net* n = Net_DesignList(wr.o.w)->head; n; n = n->next) {
        wr.shortNames[n] = printf1("%6lld", counter++);
        wr.netOrder.push_back(n);
    }
}

void crossReference(Writer& wr)
{
    if (wr.netOrder.empty())
        return;
    Ipc350_WriteLine(wr.o, "C  ");
    Ipc350_WriteLine(wr.o, "C  Trazel NETNAME CROSS REFERENCE");
    Ipc350_WriteLine(wr.o, "C  ");
    // The map grows at its head: the last net comes first.
    for (auto n = wr.netOrder.rbegin(); n != wr.netOrder.rend(); ++n) {
        char line[96];
        std::snprintf(line, sizeof line, "C  Trazel_NETNAME %-16s %-6s", (*n)->name, wr.shortNames[*n].c_str());
        Ipc350_WriteLine(wr.o, line);
    }
    Ipc350_WriteLine(wr.o, "C  ");
}

std::string sField(Writer& wr, const Net* net)
{
    if (!net)
        return "S  NULL";
    return "S" + wr.shortNames[net];
}

std::string lField(int32_t number) { return printf1("L%02lld", std::clamp(number, 0, 99)); }

// --- Features --------------------------------------------------------------------------------

void outline(Writer& wr, const SList* vertices, int32_t layerNumber)
{
    Ipc350Points p(wr.o, "142D0000" + lField(layerNumber) + "S  NULL" + "       G0   ", false);
    Ipc350_AddRing(p, vertices, Ipc350_RingStart(wr.o, vertices));
    p.Finish();
}

struct Scale {
    Ipc350Out& o;
    bool on;
    Scale(Ipc350Out& out, int32_t size) : o(out), on(size > 9999)
    {
        if (on)
            Ipc350_WriteLine(o, "P  SCALE 00100000");
    }
    int32_t operator()(int32_t v) const { return on ? v / 10 : v; }
    ~Scale()
    {
        if (on)
            Ipc350_WriteLine(o, "P  SCALE 00010000");
    }
};

void pad(Writer& wr, const NetNode* n, int32_t layerNumber)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(wr.o.w), n->aperture);
    const int type = ap ? ApBase_GetType(ap) : 1;
    const std::string tail = lField(layerNumber) + sField(wr, n->net);
    if (type == 1 || type == 2) {
        const int32_t size = Ipc350_Convert(wr.o, ap ? ApBase_GetSizeX(ap) : 0);
        Scale sc(wr.o, size);
        Ipc350Points p(wr.o, "322D" + Ipc350_Size(sc(size)) + tail + (type == 1 ? "       G0   " : "       G1   "),
                       sc.on);
        p.Add(n->x, n->y);
        p.Finish();
        return;
    }
    // A pad names its aperture's definition: without one (an undefined D-code, an empty drawing
    // list) the record would make the whole file unreadable, so the pad is left out and counted.
    if (n->aperture < 0 || static_cast<size_t>(n->aperture) >= wr.defined.size() || !wr.defined[n->aperture]) {
        ++wr.unwrittenPads;
        return;
    }
    Ipc350Points p(wr.o, "322D" + Ipc350_Size(n->aperture) + tail + "       G4   ", false);
    p.Add(n->x, n->y);
    p.Finish();
}

void drillHit(Writer& wr, GeomPoint at, int32_t toolSize, int plated, int32_t layerNumber)
{
    const int32_t size = Ipc350_Convert(wr.o, toolSize);
    Scale sc(wr.o, size);
    Ipc350Points p(wr.o,
                   "332D0000" + lField(layerNumber) + std::string(7, ' ') + "H" + Ipc350_Size(sc(size)) + "P" +
                       (plated ? "1" : "0") + "     ",
                   sc.on);
    p.Add(at.x, at.y);
    p.Finish();
}

// The X size of the item's aperture (its width without one) and whether its ends are square.
int32_t apertureSize(Writer& wr, const Item* item, bool* square)
{
    const Aperture* ap = item->aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(wr.o.w), item->aperture) : nullptr;
    const int type = ap ? ApBase_GetType(ap) : 1;
    *square = type == 2 || type == 3;
    return ap && type ? ApBase_GetSizeX(ap) : std::max(0, item->width);
}

void lineRecord(Writer& wr, const SList* vertices, int32_t apSize, bool square, const std::string& lf,
                const std::string& sf)
{
    const int32_t size = Ipc350_Convert(wr.o, apSize);
    Scale sc(wr.o, size);
    Ipc350Points p(wr.o, "112D" + Ipc350_Size(sc(size)) + lf + sf + (square ? "       G1   " : "       G0   "), sc.on);
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        p.Add(v->x, v->y);
    p.Finish();
}

int32_t angleOf(GeomPoint c, GeomPoint p)
{
    return static_cast<int32_t>(Geom_DirectionRad(c.x, c.y, p.x, p.y) * 1800000.0 / kPi);
}

void arcRecord(Writer& wr, const Item* item, const std::string& lf, const std::string& sf)
{
    bool square = false;
    const int32_t size = Ipc350_Convert(wr.o, apertureSize(wr, item, &square));
    GeomPoint c, s, e;
    int32_t r;
    int32_t a1 = 0, a2 = 3600000;
    if (Item_GetKind(item) == kItemArc) {
        Item_GetArc(item, &c, &r, &s, &e);
        a1 = angleOf(c, s);
        a2 = angleOf(c, e);
    } else {
        Item_GetCircle(item, &c, &r);
    }
    Scale sc(wr.o, size);
    // The angles of the second point are neither converted nor divided; the radius is.
    Ipc350_WriteLine(wr.o, "122D" + Ipc350_Size(sc(size)) + lf + sf + (square ? "       G1   " : "       G0   ") +
                               Ipc350_Coordinate('X', sc(Ipc350_Convert(wr.o, c.x))) +
                               Ipc350_Coordinate('Y', sc(Ipc350_Convert(wr.o, c.y))) + Ipc350_Coordinate('X', a1) +
                               Ipc350_Coordinate('Y', a2));
    Ipc350_WriteLine(wr.o, "000" + std::string(27, ' ') + Ipc350_Coordinate('X', sc(Ipc350_Convert(wr.o, r))) +
                               Ipc350_Coordinate('Y', 10000));
}

void objectRecord(Writer& wr, const Item* item, int32_t layerNumber, const Net* net)
{
    const std::string lf = lField(layerNumber), sf = sField(wr, net);
    bool square = false;
    switch (Item_GetKind(item)) {
    case kItemLine: {
        const int32_t size = apertureSize(wr, item, &square);
        lineRecord(wr, item->line.vertices, size, square, lf, sf);
        break;
    }
    case kItemPolygon:
        if (!Item_IsPlainPolygon(item))
            for (const Item* f = Item_First(Item_GetPolyFills(item)); f; f = f->next) {
                const int32_t size = apertureSize(wr, f, &square);
                if (Vtx_First(f->line.vertices))
                    lineRecord(wr, f->line.vertices, size, square, lf, sf);
            }
        break;
    case kItemRect:
        apertureSize(wr, item, &square);
        Ipc350_WriteRect(wr.o, item->rect.rect, lf, square);
        break;
    case kItemCircle:
    case kItemArc:
        arcRecord(wr, item, lf, sf);
        break;
    case kItemText: {
        const int32_t size = apertureSize(wr, item, &square);
        Ipc350_WriteText(wr.o, item, lf, size > 0 ? size : 12700);
        break;
    }
    default:
        break;
    }
}

template <class F>
void eachItemOn(Writer& wr, const Layer* layer, F f)
{
    for (const Item* i = Item_FindOnLayer(Dsn_Items(wr.o.w), layer); i; i = Item_NextOnLayer(i, layer))
        f(i, nullptr);
    for (const Net* n : wr.netOrder)
        for (const Item* i = Item_FindOnLayer(Net_GetObjects(n), layer); i; i = Item_NextOnLayer(i, layer))
            f(i, n);
}

bool ncOrSurface(const Layer* l) { return l->type == 13 || l->type == kLayerTypeNc; }

bool hasVoids(const Item* polygon) { return Item_First(Item_GetPolyVoids(polygon, 0)) != nullptr; }

// How a layer paints: the polarity and conductivity of its first composite entry; dark and not
// conductive when no composite holds it.
struct LayerImage {
    int32_t polarity = kCmpstDark;
    int32_t conductive = 0;
};
LayerImage layerImage(const Writer& wr, const Layer* layer);
void imageRecord(Writer& wr, const Layer* layer);

VoidComposite* voidCompositeOf(Writer& wr, const Layer* layer)
{
    for (VoidComposite& v : wr.voidComposites)
        if (v.layer == layer)
            return &v;
    return nullptr;
}

// The polygons with voids of one layer, in sets whose members lie apart: the outlines of a set
// go out on one extra layer, all their voids on the next with the opposite polarity, so that a
// void undoes nothing but its own polygon's area.
std::vector<std::vector<const Item*>> voidedSets(const std::vector<const Item*>& polygons)
{
    std::vector<std::vector<const Item*>> sets;
    for (const Item* p : polygons) {
        auto set = std::find_if(sets.begin(), sets.end(), [&](const std::vector<const Item*>& members) {
            return std::none_of(members.begin(), members.end(),
                                [&](const Item* m) { return Geom_BoxesOverlap(m->box, p->box); });
        });
        if (set != sets.end())
            set->push_back(p);
        else
            sets.push_back({p});
    }
    return sets;
}

// Back to the layer's own image after a clear run: surface and drill layers have none of their
// own and go out under the dark one written before them, which must not stay clear for what follows.
void restoreImage(Writer& wr, const Layer* layer)
{
    if (ncOrSurface(layer))
        Ipc350_WriteLine(wr.o, "P  IMAGE NCON POS");
    else
        imageRecord(wr, layer);
}

// The area of the voided polygons of the sets written so far, each polygon less its voids.
class EarlierBodies {
public:
    EarlierBodies() = default;
    EarlierBodies(const EarlierBodies&) = delete;
    EarlierBodies& operator=(const EarlierBodies&) = delete;
    ~EarlierBodies() { ApFab_DeleteGeom(area_); }

    void add(const std::vector<const Item*>& set)
    {
        PEGeom list = KyvexPE_NewPEList();
        for (const Item* p : set)
            if (PEGeom body = ApFab_ItemArea(p))
                KyvexPE_AddGeom(list, body);
        if (area_)
            KyvexPE_AddGeom(list, area_);
        area_ = KyvexPE_Merge(list, 1);
    }
    PEGeom area() const { return area_; }

private:
    PEGeom area_ = nullptr;
};

// Whether an outline keeps an area once its points are in the file's units: the cut of a void
// through an earlier polygon can leave slivers narrower than a unit, whose points then fall
// together, and a file outline of fewer than three places is refused when the file is read.
bool keepsAreaInFile(const Ipc350Out& o, const SList* outline)
{
    int64_t x0 = 0, y0 = 0, px = 0, py = 0;
    int places = 0;
    double twiceArea = 0;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
        const int64_t x = Ipc350_Convert(o, v->x), y = Ipc350_Convert(o, v->y);
        if (places == 0) {
            x0 = x, y0 = y;
        } else if (x == px && y == py) {
            continue;
        } else {
            twiceArea += double(px - x0) * double(y - y0) - double(x - x0) * double(py - y0);
        }
        px = x, py = y;
        ++places;
    }
    return places >= 3 && twiceArea != 0;
}

// Whether the outline reads back as the one outline it is: an area in the file's unit, and a
// point to start at that the ring meets only once.
bool readsBackWhole(const Ipc350Out& o, const SList* outline)
{
    return keepsAreaInFile(o, outline) && Ipc350_RingStart(o, outline) >= 0;
}

// What the earlier polygons cover inside the voids of a set, as polygon items with their holes.
// Each void is met alone: a void is one outline, so the holes of what lies inside it lie inside it
// too, where the set itself has no area; clearing them again takes nothing away.
class RepaintArea {
public:
    RepaintArea(const Ipc350Out& o, const EarlierBodies& earlier, const std::vector<const Item*>& set) : o_(o)
    {
        const PEGeom e = earlier.area();
        if (!e)
            return;
        cs_POINTREC least {}, greatest {};
        KyvexPE_GetBounds(e, &least, &greatest);
        const Box bounds {least.x, greatest.y, greatest.x, least.y};
        for (const Item* p : set)
            for (const Item* v = Item_First(Item_GetPolyVoids(p, 0)); v; v = v->next) {
                if (!Geom_BoxesOverlap(v->box, bounds))
                    continue;
                PEGeom hole = ApFab_ItemArea(v);
                PEGeom inside = hole ? KyvexPE_Overlap(e, hole) : nullptr;
                if (SList* items = ApFab_GeomToItems(inside, 0))
                    lists_.push_back(items);
                ApFab_DeleteGeom(inside);
                ApFab_DeleteGeom(hole);
            }
    }
    RepaintArea(const RepaintArea&) = delete;
    RepaintArea& operator=(const RepaintArea&) = delete;
    ~RepaintArea()
    {
        for (SList* items : lists_)
            Item_FreeList(items);
    }

    bool empty() const
    {
        bool none = true;
        eachPolygon([&](const Item*) { none = false; });
        return none;
    }
    // The areas that keep a place in the file; each with the holes that do.
    template <class F>
    void eachPolygon(F f) const
    {
        for (const SList* items : lists_)
            for (const Item* a = Item_First(items); a; a = a->next)
                if (readsBackWhole(o_, a->poly.outline))
                    f(a);
    }
    template <class F>
    void eachHole(F f) const
    {
        eachPolygon([&](const Item* a) {
            for (const Item* v = Item_First(Item_GetPolyVoids(a, 0)); v; v = v->next)
                if (readsBackWhole(o_, v->poly.outline))
                    f(v);
        });
    }

private:
    const Ipc350Out& o_;
    std::vector<SList*> lists_;
};

// Outlines name the layer they lie on by its number + 1, on surface and drill layers too, whose
// other features go out as layer 0.
// A polygon or void whose points fall together in the file's unit has no area there, and the
// import refuses such an outline and the file with it: it is left out and counted.
// One that meets each of its points twice would come back as pieces: left out and counted too.
bool writableOutline(Writer& wr, const Item* polygon)
{
    if (!keepsAreaInFile(wr.o, polygon->poly.outline))
        ++wr.unitlessOutlines;
    else if (Ipc350_RingStart(wr.o, polygon->poly.outline) < 0)
        ++wr.startlessOutlines;
    else
        return true;
    return false;
}

void writePolygons(Writer& wr, const Layer* layer)
{
    const int32_t layerNumber = layer->number + 1;
    std::vector<const Item*> voided;
    eachItemOn(wr, layer, [&](const Item* i, const Net*) {
        if (Item_GetKind(i) != kItemPolygon || !Item_IsPlainPolygon(i) || !writableOutline(wr, i))
            return;
        if (hasVoids(i))
            voided.push_back(i);
        else
            outline(wr, i->poly.outline, layerNumber);
    });
    VoidComposite* vc = voidCompositeOf(wr, layer);
    EarlierBodies earlier;
    for (const std::vector<const Item*>& set : voidedSets(voided)) {
        // Where a void of this set lies over a polygon of an earlier set, the void's clear layer
        // would take that polygon's area away too: what the earlier polygons cover there goes out
        // again on a pair of its own after the voids.
        RepaintArea repaint(wr.o, earlier, set);
        const int32_t layersNeeded = repaint.empty() ? 2 : 4;
        if (!vc || wr.nextExtra + layersNeeded - 1 > kHighestFileLayer) {
            // No composite or no layer number to carry the voids: the outlines alone, counted.
            for (const Item* p : set)
                outline(wr, p->poly.outline, layerNumber);
            wr.voidedPolygons += static_cast<int>(set.size());
            continue;
        }
        // The outlines paint as the layer does and the voids the other way: on a layer entered
        // clear, the voids go out dark so that they leave the dark background standing.
        const bool clearLayer = !ncOrSurface(layer) && layerImage(wr, layer).polarity == kCmpstClear;
        const int32_t outlines = wr.nextExtra++, voids = wr.nextExtra++;
        vc->before.push_back({outlines, clearLayer ? kCmpstClear : kCmpstDark});
        vc->before.push_back({voids, clearLayer ? kCmpstDark : kCmpstClear});
        for (const Item* p : set)
            outline(wr, p->poly.outline, outlines + 1);
        Ipc350_WriteLine(wr.o, clearLayer ? "P  IMAGE NCON POS" : "P  IMAGE NCON NEG");
        for (const Item* p : set)
            for (const Item* v = Item_First(Item_GetPolyVoids(p, 0)); v; v = v->next)
                if (writableOutline(wr, v))
                    outline(wr, v->poly.outline, voids + 1);
        restoreImage(wr, layer);
        if (!repaint.empty()) {
            const int32_t areas = wr.nextExtra++, holes = wr.nextExtra++;
            vc->before.push_back({areas, clearLayer ? kCmpstClear : kCmpstDark});
            vc->before.push_back({holes, clearLayer ? kCmpstDark : kCmpstClear});
            repaint.eachPolygon([&](const Item* a) { outline(wr, a->poly.outline, areas + 1); });
            Ipc350_WriteLine(wr.o, clearLayer ? "P  IMAGE NCON POS" : "P  IMAGE NCON NEG");
            repaint.eachHole([&](const Item* v) { outline(wr, v->poly.outline, holes + 1); });
            restoreImage(wr, layer);
        }
        earlier.add(set);
    }
}

// Every written layer that holds a polygon with voids gets a composite to carry them: the first
// one that stacks the layer, else a new one holding the layer alone, which the design keeps.
void prepareVoidComposites(Writer& wr)
{
    Workspace* w = wr.o.w;
    int32_t highest = -1;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        highest = std::max(highest, l->number);
    wr.nextExtra = highest + 1;
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next) {
        if (!ncOrSurface(l) && Layer_IsUnused(w, l))
            continue;
        bool voids = false;
        eachItemOn(wr, l, [&](const Item* i, const Net*) {
            voids = voids || (Item_GetKind(i) == kItemPolygon && Item_IsPlainPolygon(i) && hasVoids(i));
        });
        if (!voids)
            continue;
        CompositeList* list = Cmpst_DesignList(w);
        const Composite* found = list ? list->first : nullptr;
        while (found && Cmpst_IndexOfLayer(found, l) < 0)
            found = found->next;
        int32_t number = found ? found->number : Cmpst_FirstFreeNumber(list);
        if (!found) {
            const Composite* c = Cmpst_Find(list, number);
            if (!Cmpst_SetEntry(w, number, c && c->last ? c->last->index + 1 : 0, l->number, kCmpstDark, nullptr))
                continue;
        }
        wr.voidComposites.push_back({l, number, {}});
    }
}

void writeLayer(Writer& wr, const Layer* layer, int32_t layerNumber)
{
    // Polygons first, as outlines.
    writePolygons(wr, layer);
    // Pads.
    auto pads = [&](const SList* nodes) {
        for (const NetNode* n = Node_FirstOnLayer(nodes, layer); n; n = Node_NextOnLayer(n, layer))
            if (!Node_IsDeleted(n))
                pad(wr, n, layerNumber);
    };
    pads(Node_DesignList(wr.o.w));
    for (const Net* n : wr.netOrder)
        pads(Net_GetNodes(n));
    // Drill hits.
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (!Nc_IsDrillType(e->type))
            continue;
        const NcTool* tool = NcTool_FindTool(layer->ncTable, e->tool);
        if (!tool)
            continue;
        for (const NcPoint* p = static_cast<const NcPoint*>(Nc_GetElementPointList(e) ? Nc_GetElementPointList(e)->head : nullptr); p;
             p = p->next)
            drillHit(wr, Nc_GetPointPos(p), tool->size, e->type != kNcUnplatedDrill, layerNumber);
    }
    // Everything else.
    eachItemOn(wr, layer, [&](const Item* i, const Net* n) {
        if (!(Item_GetKind(i) == kItemPolygon && Item_IsPlainPolygon(i)))
            objectRecord(wr, i, layerNumber, n);
    });
}

LayerImage layerImage(const Writer& wr, const Layer* layer)
{
    CompositeList* list = Cmpst_DesignList(wr.o.w);
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next) {
        const int32_t index = Cmpst_IndexOfLayer(c, layer);
        if (index >= 0) {
            const CompositeEntry* e = Cmpst_FindEntry(c, index);
            return {Cmpst_EntryGetPolarity(e), e ? e->value : 0};
        }
    }
    return {};
}

void imageRecord(Writer& wr, const Layer* layer)
{
    const LayerImage image = layerImage(wr, layer);
    Ipc350_WriteLine(wr.o, std::string("P  IMAGE ") + (image.conductive == 1 ? "COND " : "NCON ") +
                               (image.polarity == kCmpstClear ? "NEG" : "POS"));
}

void composites(Writer& wr)
{
    CompositeList* list = Cmpst_DesignList(wr.o.w);
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next) {
        if (!Cmpst_IsUsed(c))
            continue;
        std::string line = printf1("P  LAYER %02lld COMP", c->number + 1);
        for (const CompositeEntry* e = c->first; e; e = e->next) {
            if (!e->layer)
                continue;
            for (const VoidComposite& v : wr.voidComposites)
                if (v.layer == e->layer && v.composite == c->number)
                    for (const ExtraLayer& extra : v.before)
                        line += printf1(" %02lld", extra.number + 1);
            line += printf1(" %02lld", e->layer->number + 1);
        }
        Ipc350_WriteLine(wr.o, line);
    }
}

uint8_t opImport(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Ipc350_OpImport(w, c.text) != 0); }
uint8_t opExport(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Ipc350_OpExport(w, c.text) != 0); }
uint8_t opSetCr(Workspace* w, const CmdOpCall& c)
{
    Ipc350_SetCr(w, c.a[0]);
    return 1;
}
int32_t cmdImport(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Ipc350_CmdImport(w); }
int32_t cmdExport(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Ipc350_CmdExport(w); }

// The aperture's definition block, written first to memory to learn whether there is one (an
// empty drawing list writes none); true when one was written.
bool definition(Writer& wr, const Aperture* ap, int32_t index)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&text, &size);
    if (!memory) {
        wr.o.failed = true;
        return false;
    }
    Ap_WriteIpc350(ap, wr.o.w, memory, index, 0);
    const bool written = std::fclose(memory) == 0 && size > 0;
    if (written && std::fwrite(text, 1, size, wr.o.f) != size)
        wr.o.failed = true;
    std::free(text);
    return written;
}

} // namespace

int Ipc350_WriteFile(Workspace* w, FILE* f)
{
    Writer wr;
    wr.o = Ipc350_OutFor(w, f);
    comments(wr);
    netNames(wr); // the short names before anything names a net
    params(wr);
    DcodeTable* t = Dcode_TableOf(w);
    wr.defined.assign(t && t->highestDefined >= 0 ? static_cast<size_t>(t->highestDefined) + 1 : 0, false);
    for (int32_t i = 0; t && i <= t->highestDefined; ++i) {
        const Aperture* ap = Dcode_GetAperture(t, i);
        if (ap && ApBase_GetType(ap) != 0 && ApBase_GetType(ap) != 17 && ApBase_GetType(ap) != kApTypeNull)
            wr.defined[static_cast<size_t>(i)] = definition(wr, ap, i);
    }
    prepareVoidComposites(wr);
    crossReference(wr);
    LayerList* layers = Layer_CurrentList(w);
    Ipc350_WriteLine(wr.o, "P  IMAGE NCON POS");
    for (const Layer* l = layers->head; l; l = l->next)
        if (ncOrSurface(l))
            writeLayer(wr, l, 0);
    for (const Layer* l = layers->head; l; l = l->next)
        if (!ncOrSurface(l) && !Layer_IsUnused(w, l)) {
            imageRecord(wr, l);
            writeLayer(wr, l, l->number + 1);
        }
    Ipc350_WriteLine(wr.o, "999");
    composites(wr);
    if (wr.voidedPolygons)
        Msg_ReportMessage(kSevWarning, kModule, 13, wr.voidedPolygons);
    if (wr.unwrittenPads)
        Msg_ReportMessage(kSevWarning, kModule, 14, wr.unwrittenPads);
    if (wr.unitlessOutlines)
        Msg_ReportMessage(kSevWarning, kModule, 15, wr.unitlessOutlines);
    if (wr.startlessOutlines)
        Msg_ReportMessage(kSevWarning, kModule, 16, wr.startlessOutlines);
    return wr.o.failed || std::ferror(f) ? 1 : 0;
}

int Ipc350_OpExport(Workspace* w, const char* path)
{
    if (!w || !path || !*path)
        return 0;
    OsReplacement* r = Os_BeginReplace(path);
    FILE* f = r ? Os_ReplacementStream(r) : nullptr;
    if (!f) {
        Os_AbandonReplace(r);
        Msg_ReportMessage(kSevError, kModule, 10, path);
        return 0;
    }
    Ui_WaitCursor();
    char notice[kMsgBufferSize];
    Str_FormatChecked(notice, sizeof notice, Msg_GetText(kModule, 5), path);
    Meter_ShowNotice(w, "%s", notice);
    const int failed = Ipc350_WriteFile(w, f);
    bool written = false;
    if (failed)
        Os_AbandonReplace(r);
    else
        written = Os_CommitReplace(r, nullptr, nullptr);
    if (!written)
        Msg_ReportMessage(kSevError, kModule, 10, path);
    Meter_HideNotice(w);
    Ui_ArrowCursor();
    return written ? 1 : 0;
}

void Ipc350_SetCr(Workspace* w, int32_t value)
{
    if (!w || !w->settings)
        return;
    w->settings->ipcCr = value;
    App_SetModified(w);
}

int32_t Ipc350_CmdExport(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    Trx_Services().showPrompt(w, Msg_GetText(kModule, 3));
    const std::string path = Trx_Services().chooseFile(w, kFileKindIpc, 1);
    if (!path.empty())
        Cmd_RunOp(w, kOpExport, 0, 0, 0, 0, 0, path.c_str());
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 1;
}

void Ipc350_RegisterCommands()
{
    Cmd_RegisterImmediate(122, cmdImport);
    Cmd_RegisterImmediate(141, cmdExport);
    Cmd_RegisterOp(kOpImport, opImport);
    Cmd_RegisterOp(kOpExport, opExport);
    Cmd_RegisterOp(kOpSetCr, opSetCr);
}
