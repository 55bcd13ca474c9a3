// The extraction tests' board.
#include "analysis/ana_board.h"

#include <algorithm>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"

namespace {

// Builds the board the tests draw on and turns the resulting nets into text. SetUp creates the
// workspace, layers, apertures and padstacks in dependency order. The drawing helpers then add
// free records to the design's lists and note each address in the labels map. After a test has run
// an extraction, netTable and freeLabels walk the same lists and look the addresses up again,
// sorted so that list order does not matter. The labels are keyed by address alone, so a record
// without one shows as "?".
SList* pathOf(const std::vector<GeomPoint>& points)
{
    SList* v = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(v, p.x, p.y, 0);
    return v;
}

// Five vertices, counter-clockwise from the lower left corner, with the first repeated at the end
// to close the outline.
SList* boxOutline(const Box& b)
{
    return pathOf({{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}, {b.xmin, b.ymin}});
}

} // namespace

SList* Ana_TestPath(const std::vector<GeomPoint>& points) { return pathOf(points); }

void AnaBoardTest::SetUp()
{
    ApTest_OpenCatalogue();
    Ap_RegisterModule();
    // The registry is process-wide while SetUp runs for each test, so it is emptied before the
    // kinds are entered again.
    Undo_ClearKinds();
    Model_RegisterUndoKinds();
    w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Dcode_RegisterUndoKinds();
    Undo_ResetJournals(w);
    Undo_StoreEnabledSetting(w, 1);
    Undo_SetTag(w, 0);
    table = Dcode_TableOf(w);
    // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
    // runs.
    ASSERT_NE(table, nullptr);
    Layer** outs[] = {&top, &inner, &plane, &bottom};
    // The number and type of a layer run together here: top is layer 0 of type 0, plane is layer 2
    // of type 2.
    const int32_t types[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        *outs[i] = Layer_GetOrCreate(w->layers, i);
        Layer_SetType(*outs[i], types[i]);
        Layer_AutoName(*outs[i]);
    }
    Layer_SetNegative(plane, 1);
    Layer_SetPairedLayer(top, bottom);
    Layer_SetPairedLayer(bottom, top);
    CapDefList* defs = Obj_DesignCapDefs(w, 0);
    CapDef* def = Obj_AddCapDef(defs, "RECT40X20");
    DrawAttr filled{nullptr, 0, kFillFilled, 0};
    // Centred on the origin: 40 mils wide and 20 high, from -20 to 20 and from -10 to 10.
    Item_NewRect(def->items, -20 * kMil, -10 * kMil, 20 * kMil, 10 * kMil, &filled);
    // The second argument picks the shape: 1 is round, 5 a thermal with outer and inner size, 6 a
    // custom one. The custom aperture refers to its definition by name, which is why RECT40X20 was
    // added first.
    pen = Dcode_Define(table, 1, 10 * kMil, 0, 0.0, nullptr, defs);
    pad = Dcode_Define(table, 1, 60 * kMil, 0, 0.0, nullptr, defs);
    thermal = Dcode_Define(table, 5, 80 * kMil, 60 * kMil, 0.0, nullptr, defs);
    clearance = Dcode_Define(table, 1, 80 * kMil, 0, 0.0, nullptr, defs);
    custom = Dcode_Define(table, 6, 0, 0, 30.0, "RECT40X20", defs);
    ASSERT_GE(custom, 0);
    ASSERT_NE(Dcode_GetAperture(table, custom)->GetGeometry(), nullptr);
    // The padstacks are entries 1 and 2 of the workspace's own table, filled in here rather than
    // created.
    thermalVia = Pstk_GetByIndex(w->padstacksA, 1);
    clearVia = Pstk_GetByIndex(w->padstacksA, 2);
    for (Padstack* p : {thermalVia, clearVia}) {
        for (Layer* l : {top, inner, bottom})
            Pstk_SetPad(p, l, pad);
        Pstk_SetUsed(p, 1);
    }
    // The plane pad is the one difference between the two padstacks, so tests can compare a via
    // that ties to the plane with one that clears it.
    Pstk_SetPad(thermalVia, plane, thermal);
    Pstk_SetPad(clearVia, plane, clearance);
}

void AnaBoardTest::TearDown()
{
    Ws_Destroy(w);
}

// The pen goes into the attributes along with the explicit width. The new vertex list is handed to
// the item and not freed here.
Item* AnaBoardTest::line(const char* label, Layer* layer, std::vector<GeomPoint> points, int32_t width, bool round)
{
    DrawAttr attr{layer, pen, round ? kFillRoundEnds : 0, width};
    Item* item = Item_CreateLine(w, Dsn_Items(w), pathOf(points), &attr, nullptr, 1);
    labels[item] = label;
    return item;
}

Item* AnaBoardTest::dot(const char* label, Layer* layer, GeomPoint at, int32_t aperture, int fill, int32_t width)
{
    DrawAttr attr{layer, aperture, fill, width};
    Item* item = Item_CreateLine(w, Dsn_Items(w), pathOf({at, {at.x + 1000, at.y}}), &attr, nullptr, 1);
    // Checked because the next steps write through the item's vertex list.
    if (!item)
        return nullptr;
    Vtx_SetPoint(Vtx_Last(item->line.vertices), at.x, at.y);
    // Moving the vertex directly leaves the box as it was for the 1000 unit line, so it is
    // computed again.
    Item_SetLineBox(item);
    labels[item] = label;
    return item;
}

Item* AnaBoardTest::arc(const char* label, Layer* layer, GeomPoint c, int32_t r, GeomPoint s, GeomPoint e,
                        int32_t width)
{
    DrawAttr attr{layer, pen, kFillRoundEnds, width};
    Item* item = Item_CreateArc(w, Dsn_Items(w), c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, 1);
    labels[item] = label;
    return item;
}

Item* AnaBoardTest::rect(const char* label, Layer* layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t width, bool filled)
{
    DrawAttr attr{layer, -1, filled ? kFillFilled : 0, width};
    // The rectangle is made in a temporary list, taken out, and only then is the list header
    // freed, so the item survives to join the design's list with an undo record.
    SList* made = Node_NewList();
    Item* item = Item_NewRect(made, x1, y1, x2, y2, &attr);
    Item_Unlink(made, item, nullptr, nullptr);
    Node_FreeListHeader(made);
    Item_AppendUndo(w, Dsn_Items(w), item);
    item->refLink = Item_EnterRef(w, item, layer, nullptr);
    labels[item] = label;
    return item;
}

Item* AnaBoardTest::ring(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return line("RING", plane, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}, 20 * kMil);
}

void AnaBoardTest::clearances()
{
    // With the 80 mil aperture FC spans 2460 to 2540 mils in x, and FC2 reaches up to 1840 in y,
    // beyond the ring's outer edge at 1510.
    flash("FC", plane, 2500 * kMil, 1000 * kMil, clearance);
    flash("FC2", plane, 3500 * kMil, 1800 * kMil, clearance);
}

Item* AnaBoardTest::polygon(const char* label, Layer* layer, Box outer, Box hole)
{
    DrawAttr attr{layer, -1, kFillFilled, 0};
    Item* item = Item_CreatePolygon(w, Dsn_Items(w), boxOutline(outer), &attr, 0, kPolyPlain, nullptr, 1);
    // Only the x range decides, so a zero box gives no void. The list for voids is created on
    // demand when the new polygon has none.
    if (hole.xmin < hole.xmax) {
        if (!item->poly.voids)
            item->poly.voids = Node_NewList();
        Item_AddPolygon(item->poly.voids, boxOutline(hole), &attr, 0, kPolyPlain);
    }
    labels[item] = label;
    return item;
}

NetNode* AnaBoardTest::flash(const char* label, Layer* layer, int32_t x, int32_t y, int32_t aperture)
{
    NetNode* node = Node_Create(w, Node_DesignList(w), x, y, layer, aperture, nullptr, 1);
    labels[node] = label;
    return node;
}

Via* AnaBoardTest::via(const char* label, int32_t x, int32_t y, Padstack* padstack)
{
    Via* v = Pstk_AddVia(w, Via_DesignList(w), x, y, padstack, nullptr);
    labels[v] = label;
    return v;
}

std::string AnaBoardTest::labelOf(const void* record) const
{
    auto it = labels.find(record);
    return it == labels.end() ? std::string("?") : it->second;
}

// Names are sorted within a net and then the nets among themselves: nets holding b, a and c come
// out as "{a b}{c}". Repeated labels are kept, so a record listed twice is visible, and a net
// without records prints "{}".
std::string AnaBoardTest::netTable() const
{
    std::vector<std::string> nets;
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next) {
        std::vector<std::string> names;
        for (const Item* item = Item_First(net->objects); item; item = item->next)
            names.push_back(Net_IsPlaneArea(item) ? std::string("plane") : labelOf(item));
        for (const NetNode* node = Node_First(net->nodes); node; node = Node_Next(node))
            names.push_back(labelOf(node));
        for (const Via* v = Via_First(net->vias); v; v = v->next)
            names.push_back(labelOf(v));
        for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e))
            names.push_back(labelOf(List_GetData(e)));
        std::sort(names.begin(), names.end());
        std::string text = "{";
        for (size_t i = 0; i < names.size(); ++i)
            text += (i ? " " : "") + names[i];
        nets.push_back(text + "}");
    }
    std::sort(nets.begin(), nets.end());
    std::string all;
    for (const std::string& n : nets)
        all += n;
    return all;
}

// Covers what still lies in the design's own lists, outside the nets. The result is empty when
// nothing is left there.
std::string AnaBoardTest::freeLabels() const
{
    std::vector<std::string> names;
    for (const Item* item = Item_First(Dsn_Items(w)); item; item = item->next)
        names.push_back(Net_IsPlaneArea(item) ? std::string("plane") : labelOf(item));
    for (const NetNode* node = Node_First(Node_DesignList(w)); node; node = Node_Next(node))
        names.push_back(labelOf(node));
    for (const Via* v = Via_First(Via_DesignList(w)); v; v = v->next)
        names.push_back(labelOf(v));
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : " ") + n;
    return text;
}
