/*
 * Builds one fixed design with many kinds of record in it and keeps pointers to them in
 * FixtureDesign, so tests can reach them without searching. The builders depend on each other
 * through those pointers: layers come first, padstacks need layers, nets need padstacks, and
 * components need parts and nets. The journals are reset before and after the build, so the steps
 * of building are not there for a test to undo. Changing a count, a position or the order here
 * changes what tests find in the design and in its dump.
 */
#include "support/design_fixture.h"

#include <initializer_list>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/poly_params.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/model_undo.h"
#include "model/pin.h"
#include "model/steprpt.h"
#include "model/test_point.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "model/workspace.h"

namespace {

struct P {
    int32_t x;
    int32_t y;
};

// Makes a new vertex list from the points, with flag 0 on each. The callers hand it straight to
// the function that creates the item; nothing here frees it.
SList* path(std::initializer_list<P> points)
{
    SList* list = Node_NewList();
    for (const P& p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

// Repeats the first corner, so the outline is closed with five points: square(0, 30000, 20000,
// 50000) starts and ends at (0,30000) and goes through (0,50000) first.
SList* square(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return path({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}});
}

// Takes width before fill, while DrawAttr holds fill before width, so the two change places here.
// attrOn(f->top, 2, 0, kFillFilled) gives width 0 and a filled shape.
DrawAttr attrOn(Layer* layer, int32_t aperture, int32_t width, int32_t fill = 0)
{
    return DrawAttr{layer, aperture, fill, width};
}

void buildLayers(FixtureDesign* f)
{
    LayerList* list = f->w->layers;
    // The address of the fixture's field is stored with the layer's values, so the loop can fill
    // in the pointers as it creates the layers.
    struct LayerPlan {
        Layer** out;
        int32_t number;
        int32_t type;
    };
    const LayerPlan plans[] = {{&f->top, 0, 0}, {&f->inner, 1, 1}, {&f->plane, 2, 2},
                          {&f->bottom, 3, 3}, {&f->silk, 4, 7}, {&f->nc, 5, 21}};
    for (const LayerPlan& s : plans) {
        *s.out = Layer_GetOrCreate(list, s.number);
        Layer_SetType(*s.out, s.type);
        Layer_AutoName(*s.out);
    }
    // The pairing is set from each side, so that top leads to bottom and bottom back to top.
    Layer_SetPairedLayer(f->top, f->bottom);
    Layer_SetPairedLayer(f->bottom, f->top);
}

// Needs the layers. The via padstack has pads on top, inner and bottom, the pin padstack on top
// and bottom only, so the two differ on the inner layer.
void buildPadstacks(FixtureDesign* f)
{
    PadstackList* table = f->w->padstacksA;
    f->viaPad = Pstk_GetByIndex(table, 1);
    Pstk_SetPad(f->viaPad, f->top, 10);
    Pstk_SetPad(f->viaPad, f->inner, 11);
    Pstk_SetPad(f->viaPad, f->bottom, 10);
    f->viaPad->tool1 = 1;
    Pstk_SetName(f->viaPad, "VIA20");
    Attr_Add(f->viaPad->attrs, "MFG", "finish", "ENIG");
    f->pinPad = Pstk_GetByIndex(table, 2);
    Pstk_SetPad(f->pinPad, f->top, 12);
    Pstk_SetPad(f->pinPad, f->bottom, 12);
    f->pinPad->tool1 = 2;
    Pstk_SetName(f->pinPad, "PIN60");
}

void buildPolygons(FixtureDesign* f, SList* items)
{
    Workspace* w = f->w;
    DrawAttr top = attrOn(f->top, 3, 0);
    f->polygon = Item_CreatePolygon(w, items, square(0, 30000, 20000, 50000), &top, 7, kPolyPlain, nullptr, 1);
    // The void, x from 5000 to 10000 and y from 35000 to 40000, lies wholly within the outline of
    // 0 to 20000 by 30000 to 50000.
    Item_AddPolygonIfValid(w, f->polygon->poly.voids, square(5000, 35000, 10000, 40000), &top, 0);
    f->filled = Item_CreatePolygon(w, items, square(30000, 30000, 50000, 50000), &top, 0, kPolyFilled, nullptr, 1);
    DrawAttr fill = attrOn(f->top, 4, 500);
    Item_CreateLine(w, f->filled->poly.fills, path({{30000, 35000}, {50000, 35000}}), &fill, nullptr, 0);
    Item_CreateLine(w, f->filled->poly.fills, path({{30000, 45000}, {50000, 45000}}), &fill, nullptr, 0);
    Node_CreateBare(w, f->filled->poly.nodes, 35000, 40000, f->top, 6);
    Node_CreateBare(w, f->filled->poly.nodes, 45000, 40000, f->top, 6);
    f->filled->poly.params = static_cast<PolyFillParams*>(Mem_Alloc(sizeof(PolyFillParams)));
    *f->filled->poly.params = PolyFillParams{};
    // Each parameter gets a value of its own (0, 3, 6 and so on), so two that change places in a
    // copy or an undo are noticed; equal values would hide it.
    for (int i = 0; i < kPolyFillParamCount; ++i)
        f->filled->poly.params->word[PolyParams_StoredWord(i)] = i * 3;
}

void buildItems(FixtureDesign* f)
{
    Workspace* w = f->w;
    SList* items = Dsn_Items(w);
    const TextStyle* style = &w->settings->textStyle;
    DrawAttr top = attrOn(f->top, 1, 2000);
    f->line = Item_CreateLine(w, items, path({{0, 0}, {10000, 0}, {10000, 5000}}), &top, nullptr, 1);
    DrawAttr filledRect = attrOn(f->top, 2, 0, kFillFilled);
    // The rectangle is made in separate steps: created outside any list, appended to the design's
    // items, then entered in the layer's references.
    f->rect = Item_NewRect(nullptr, 20000, 4000, 30000, 0, &filledRect);
    Item_AppendUndo(w, items, f->rect);
    // The link that comes back has to be stored in the item; without it the dump prints "ref=-"
    // for the rectangle.
    f->rect->refLink = Item_EnterRef(w, f->rect, f->top, nullptr);
    DrawAttr thin = attrOn(f->top, 1, 500);
    f->circle = Item_CreateCircle(w, items, 40000, 0, 3000, &thin, nullptr, 1);
    f->arc = Item_CreateArc(w, items, 50000, 0, 5000, 55000, 0, 50000, 5000, &thin, nullptr, 1);
    DrawAttr silk = attrOn(f->silk, 1, 200);
    f->text = Item_CreateText(w, items, "REV A", 0, 20000, 10000, 20000, style, &silk, nullptr, 1);
    f->varText = Item_CreateText(w, items, "JOB", 0, 25000, 0, 25000, style, &silk, nullptr, 1);
    // Marks this text as a reference to a variable. The variable JOB with the value "1234" is
    // added next, under the name that the text holds.
    Item_TextSetAttrRef(f->varText, 1);
    TextVar* job = TextVar_New("JOB");
    TextVar_SetValue(job, "1234");
    TextVar_AppendToDesign(w, job);
    buildPolygons(f, items);
    f->silkLine = Item_CreateLine(w, items, path({{0, 60000}, {10000, 60000}}), &silk, nullptr, 1);
    LayerSpan span = {2, 0, f->top, 1, 0, 300};
    f->spanCircle = Item_CreateCircleSpan(w, items, 0, 70000, 1500, &span);
    f->spanCircle->refLink = Item_EnterRef(w, f->spanCircle, f->top, nullptr);
}

void buildFreeNodesAndVias(FixtureDesign* f)
{
    Workspace* w = f->w;
    SList* nodes = Node_DesignList(w);
    f->freeNode = Node_Create(w, nodes, 60000, 0, f->top, 8, nullptr, 1);
    NetNode* a = Node_Create(w, nodes, 61000, 0, f->top, 8, nullptr, 1);
    NetNode* b = Node_Create(w, nodes, 62000, 0, f->bottom, 9, nullptr, 1);
    Node_Create(w, nodes, 63000, 0, f->bottom, 9, nullptr, 1);
    // The second and third of the four nodes are marked deleted, one on top and one on bottom.
    // Walks over the list thus meet deleted nodes between live ones, and each layer keeps one live
    // free node.
    Node_SetDeleted(a, 1);
    Node_SetDeleted(b, 1);
    Node_SetImage(f->freeNode, 1);
    f->freeVia = Pstk_AddVia(w, Via_DesignList(w), 70000, 0, f->viaPad, nullptr);
}

Net* net(Workspace* w, const char* name) { return Net_Create(w, Net_DesignList(w), name); }

// GND and SIG hold several kinds of member, while the nets after them mostly hold one: a node,
// lines, a plane or a via. This lets a test see how code treats a net that lacks the other kinds.
void buildNets(FixtureDesign* f)
{
    Workspace* w = f->w;
    f->gnd = net(w, "GND");
    DrawAttr top = attrOn(f->top, 1, 1000);
    f->gndLine = Item_CreateLine(w, f->gnd->objects, path({{0, -10000}, {20000, -10000}}), &top, f->gnd, 1);
    DrawAttr plane = attrOn(f->plane, 0, 0);
    f->gndPlane = Item_CreatePolygon(w, f->gnd->objects, square(-5000, -30000, 25000, -15000), &plane, 0, kPolyType2,
                                     f->gnd, 1);
    f->gndNode = Node_Create(w, f->gnd->nodes, 0, -10000, f->top, 8, f->gnd, 1);
    Node_Create(w, f->gnd->nodes, 20000, -10000, f->top, 8, f->gnd, 1);
    f->gndVia = Pstk_AddVia(w, f->gnd->vias, 10000, -10000, f->viaPad, f->gnd);
    Attr_Add(f->gnd->attrs, "NET", "class", "power");
    Attr_Add(f->gnd->attrs, "NET", "width", "20");
    Tp_Add(w, f->gnd->testPoints, 5000, -10000);
    f->sig = net(w, "SIG");
    // Half a circle of radius 2000 around (30000,-10000), from x = 32000 to x = 28000.
    Item_CreateArc(w, f->sig->objects, 30000, -10000, 2000, 32000, -10000, 28000, -10000, &top, f->sig, 1);
    Node_Create(w, f->sig->nodes, 30000, -20000, f->bottom, 9, f->sig, 1);
    Pstk_AddVia(w, f->sig->vias, 35000, -20000, f->viaPad, f->sig);
    Tp_Add(w, f->sig->testPoints, 31000, -20000);
    f->lone = net(w, "$Net3");
    Node_Create(w, f->lone->nodes, 40000, -20000, f->top, 8, f->lone, 1);
    f->wires = net(w, "WIRES");
    Item_CreateLine(w, f->wires->objects, path({{0, -40000}, {5000, -40000}}), &top, f->wires, 1);
    Item_CreateLine(w, f->wires->objects, path({{5000, -40000}, {5000, -45000}}), &top, f->wires, 1);
    f->planes = net(w, "PLANES");
    Item_CreatePolygon(w, f->planes->objects, square(30000, -50000, 40000, -40000), &plane, 0, kPolyType2, f->planes, 1);
    f->viaNet = net(w, "VIAONLY");
    Pstk_AddVia(w, f->viaNet->vias, 45000, -40000, f->viaPad, f->viaNet);
    // Still without a pin here; buildComponents connects one of R2's once the component exists.
    f->pinNet = net(w, "PINONLY");
    // Has an attribute but no member, so it is not quite the same as a net with nothing in it.
    f->empty = net(w, "EMPTY");
    Attr_Add(f->empty->attrs, "NET", "note", "spare");
    f->flagged = net(w, "FLAGGED");
    // The net's sole node is marked deleted, so its node list is not empty though it has no live
    // node.
    Node_SetDeleted(Node_Create(w, f->flagged->nodes, 50000, -40000, f->top, 8, f->flagged, 1), 1);
}

void addText(Workspace* w, SList* list, const char* text, Layer* layer)
{
    DrawAttr silk = attrOn(layer, 1, 100);
    Item_CreateText(w, list, text, 0, 1000, 0, 1000, &w->settings->textStyle, &silk, nullptr, 0);
}

void buildParts(FixtureDesign* f)
{
    Workspace* w = f->w;
    PartLib* lib = Dsn_Of(w)->partLibs[0];
    f->resistor = Part_Add(lib, "R0805");
    Part_SetAnchor(f->resistor, 100, 0);
    DrawAttr silk = attrOn(f->silk, 1, 100);
    Item_CreateLine(w, f->resistor->graphics, path({{-2000, 1000}, {2000, 1000}}), &silk, nullptr, 0);
    Pin_Create(w, f->resistor->pins, nullptr, -1000, 0, kPinSinglePad, 5, 0, "1");
    Pin_Create(w, f->resistor->pins, nullptr, 1000, 0, kPinSinglePad, 5, 0, "2");
    Node_CreateBare(w, f->resistor->pads, -1000, 0, f->top, 5);
    Node_CreateBare(w, f->resistor->pads, 1000, 0, f->top, 5);
    addText(w, f->resistor->refdesTexts, "R?", f->silk);
    Attr_Add(f->resistor->attrs, "PKG", "height", "1");
    Part_SetBox(f->resistor, Box{-2000, 1000, 2000, -1000});
    f->block = Part_Add(lib, "BLOCK");
    // The shared type makes place() pass no pins or graphics for this part, while the resistor's
    // are passed on to the component.
    Part_SetType(f->block, kPartShared);
    Item_CreateCircle(w, f->block->graphics, 0, 0, 4000, &silk, nullptr, 0);
    Pin_Create(w, f->block->pins, f->pinPad, -3000, 0, kPinPadstack, -1, 0, "A1");
    Pin_Create(w, f->block->pins, f->pinPad, 3000, 0, kPinPadstack, -1, 0, "A2");
    Node_CreateBare(w, f->block->pads, -3000, 0, f->top, 12);
    Node_CreateBare(w, f->block->pads, 3000, 1000, f->top, 12);
    addText(w, f->block->refdesTexts, "U?", f->silk);
    Part_SetBox(f->block, Box{-4000, 4000, 4000, -4000});
}

// The refdes argument is used only for a part with its own lists. For the shared BLOCK, "U1" and
// "U2" are not stored and no text is added.
PlacedComp* place(FixtureDesign* f, PartDef* part, int32_t x, double rotation, int32_t mirror, const char* refdes)
{
    Workspace* w = f->w;
    bool own = Part_Type(part) == kPartOwnLists;
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, x, 0, rotation, mirror, own ? Part_Pins(part) : nullptr,
                                own ? Part_Graphic(part) : nullptr);
    if (own) {
        addText(w, c->refdesTexts, refdes, f->silk);
        Comp_SetRefdes(c, refdes);
    }
    return c;
}

// Sets both directions, the net's entry for the pin and the pin's link to the net. The dump checks
// each against the other, so leaving one out would print "(no entry)" or "bad".
void connect(Workspace* w, Net* net, PlacedComp* c, Pin* pin)
{
    List_Append(w, net->pins, c, pin);
    Pin_SetNet(pin, net);
}

// Needs parts and nets. The four components each have a different rotation and mirror value, and
// only U1 gets copies of its part's nodes.
void buildComponents(FixtureDesign* f)
{
    Workspace* w = f->w;
    f->r1 = place(f, f->resistor, 100000, 90.0, 1, "R1");
    f->r2 = place(f, f->resistor, 120000, 180.0, 2, "R2");
    f->u1 = place(f, f->block, 140000, 45.0, 3, "U1");
    f->u2 = place(f, f->block, 160000, 0.0, 0, "U2");
    Comp_CopyPartNodes(w, f->u1);
    // Step-and-repeat index 1 is the one that receives its offsets at the end of the build.
    Comp_SetStepRepeat(f->u2, 1);
    Attr_Add(f->r1->attrs, "COMP", "value", "10k");
    connect(w, f->gnd, f->r1, f->r1->pins->first);
    connect(w, f->sig, f->r1, f->r1->pins->first->next);
    connect(w, f->pinNet, f->r2, f->r2->pins->first);
}

} // namespace

// The undo kinds are not tied to a workspace, so they are cleared before they are registered anew.
// This drops kinds that a test has added; such a test calls Fixture_BuildKeepingKinds and must
// have registered the model's kinds itself.
void Fixture_Build(FixtureDesign* f)
{
    Undo_ClearKinds();
    Model_RegisterUndoKinds();
    Fixture_BuildKeepingKinds(f);
}

void Fixture_BuildKeepingKinds(FixtureDesign* f)
{
    f->w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(f->w);
    Undo_ResetJournals(f->w);
    Undo_StoreEnabledSetting(f->w, 1);
    Undo_SetTag(f->w, 0);
    buildLayers(f);
    buildPadstacks(f);
    buildItems(f);
    buildFreeNodesAndVias(f);
    buildNets(f);
    buildParts(f);
    buildComponents(f);
    Attr_Add(Dsn_Of(f->w)->boardAttrs, "BOARD", "thickness", "1.6");
    StepRpt_AddOffset(f->w, 1, 1000, 0);
    StepRpt_AddOffset(f->w, 1, 2000, 0);
    // Comes after the last change, so that a test's own first step is the first in the journals;
    // tag 1 then sets it apart from the build, which ran under tag 0.
    Undo_ResetJournals(f->w);
    Undo_SetTag(f->w, 1);
}

// Only w is cleared. The other pointers in the fixture lead into the destroyed workspace and must
// not be used until the next build.
void Fixture_Destroy(FixtureDesign* f)
{
    Ws_Destroy(f->w);
    f->w = nullptr;
}
