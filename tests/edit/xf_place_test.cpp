// Placement of part and symbol geometry in the world, and the extents of components, pins, nets
// and selections.
#include <gtest/gtest.h>

#include <string>

#include "edit/shape/xf_place.h"
#include "journal/undo_journal.h"
#include "picking/pick.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/xf_point.h"
#include "paneldata/pnl_data.h"
#include "support/design_fixture.h"

namespace {

// Writes a box as xmin, ymax, xmax, ymin, the same order as the Box initialisers below. Comparing
// texts shows all four sides at once when a check fails.
std::string boxText(const Box& b)
{
    return std::to_string(b.xmin) + " " + std::to_string(b.ymax) + " " + std::to_string(b.xmax) + " " +
           std::to_string(b.ymin);
}

// Returns a new list with both points at width 0. The callers hand it to Item_CreateLine and do
// not free it themselves.
SList* twoPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SList* list = Node_NewList();
    Vtx_Append(list, x1, y1, 0);
    Vtx_Append(list, x2, y2, 0);
    return list;
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override { Fixture_Build(&f); }
    void TearDown() override
    {
        Fixture_Destroy(&f);
        SelList_ReleasePool();
    }
    // A part of its own lists with anchor (ax, ay): one pin without a pad at (100000, 0) and a
    // line from (0, 0) to (0, 1000000) of width 0, placed at (x, y).
    PlacedComp* placeProbePart(int32_t ax, int32_t ay, int32_t x, int32_t y, double rotation, int32_t mirror)
    {
        // The part and its component are built under undo tag 0. Tag 1 is set before returning, so
        // a caller goes on under tag 1 whatever tag it had before.
        Undo_SetTag(f.w, 0);
        PartDef* part = Part_Add(Dsn_Of(f.w)->partLibs[0], "PROBE");
        // The anchor is the part point that lands on (x, y). The tests pass (0, 0), so a world
        // place is the mirrored and turned part point plus (x, y).
        Part_SetAnchor(part, ax, ay);
        Pin_Create(f.w, Part_Pins(part), nullptr, 100000, 0, kPinSinglePad, -1, 0, "1");
        DrawAttr attr{f.silk, 0, 0, 0};
        Item_CreateLine(f.w, Part_Graphic(part), twoPoints(0, 0, 0, 1000000), &attr, nullptr, 0);
        // The component is given the part's own pin and graphic lists, so its extents come from
        // exactly the one pin and the one line made above.
        PlacedComp* c =
            Comp_Create(f.w, Comp_DesignList(f.w), part, x, y, rotation, mirror, Part_Pins(part), Part_Graphic(part));
        Undo_SetTag(f.w, 1);
        return c;
    }

    FixtureDesign f;
};

TEST_F(PlacementTest, AQuarterTurnPlacesThePartPointAboutTheAnchor)
{
    PlacedComp* c = placeProbePart(0, 0, 1000, 2000, 90.0, 0);
    Xf_Placement p;
    Xf_ComponentPlacement(c, &p);
    GeomPoint point{10, 0};
    // The point is changed in place: (10,0) turns by 90 degrees to (0,10), and adding (1000,2000)
    // gives (1000,2010).
    Xf_ApplyPlacement(&p, &point);
    EXPECT_EQ(point.x, 1000);
    EXPECT_EQ(point.y, 2010);
}

TEST_F(PlacementTest, ThePlacementRecordPlacesAsTheComponentDoes)
{
    // The points include the origin, both signs and uneven values, so a wrong turn direction or a
    // missed mirror shows for at least one of them.
    const GeomPoint partPoints[] = {{0, 0}, {100, 0}, {-1000, 0}, {2000, 1000}, {-123457, 98765}};
    for (PlacedComp* c : {f.r1, f.r2, f.u1, f.u2}) {
        Xf_Placement p;
        Xf_ComponentPlacement(c, &p);
        GeomPoint anchor = Part_GetAnchor(c->part);
        GeomPoint onAnchor = anchor;
        Xf_ApplyPlacement(&p, &onAnchor);
        EXPECT_EQ(onAnchor.x, c->x) << Comp_GetRefdes(f.w, c);
        EXPECT_EQ(onAnchor.y, c->y) << "the anchor lands on the component's position";
        for (GeomPoint q : partPoints) {
            // Both functions overwrite the point they are given, so each gets a copy of its own.
            GeomPoint byRecord = q;
            GeomPoint byComponent = q;
            Xf_ApplyPlacement(&p, &byRecord);
            XfPoint_ComponentPointToWorld(c, &byComponent);
            // Off quarter turns the edit transform truncates where the component's own placement
            // rounds: they may differ by one unit.
            const int32_t slack = XfPoint_IsQuarterTurn(c->rotation) ? 0 : 1;
            EXPECT_NEAR(byRecord.x, byComponent.x, slack) << q.x << "," << q.y;
            EXPECT_NEAR(byRecord.y, byComponent.y, slack) << q.x << "," << q.y;
        }
    }
}

TEST_F(PlacementTest, NullRecordsGiveTheIdentityAndEmptyBoxes)
{
    // The record starts with values other than zero, so the checks prove that a null component
    // resets it and does not just leave it alone.
    Xf_Placement p{1, 2, 3, 4, 5.0, 1};
    Xf_ComponentPlacement(nullptr, &p);
    EXPECT_EQ(p.offsetX, 0);
    EXPECT_EQ(p.angle, 0.0);
    Xf_SymbolPlacement(nullptr, &p);
    GeomPoint point{7, 8};
    Xf_ApplyPlacement(&p, &point);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(point.y, 8);
    Box b{};
    EXPECT_EQ(boxText(*Xf_ComponentExtents(&b, f.w, nullptr)), boxText(kGeomEmptyBox));
    // A result of 0 says that there was nothing to box, which a null list and a null pin both
    // give.
    EXPECT_EQ(Xf_ListExtentsPlaced(f.w, nullptr, &p, &b), 0);
    EXPECT_EQ(Xf_PinExtents(f.w, nullptr, 0, &p, &b), 0);
}

TEST_F(PlacementTest, APinWithoutPadIsASixtyMilSquareAroundItsPlacedLocation)
{
    PlacedComp* c = placeProbePart(0, 0, 5000000, 0, 180.0, 0);
    Xf_Placement p;
    Xf_ComponentPlacement(c, &p);
    Box b{};
    ASSERT_EQ(Xf_PinExtents(f.w, Comp_GetPins(c)->first, 0, &p, &b), 1);
    // The half turn takes the pin from (100000,0) to (-100000,0), and the component's x of 5000000
    // brings it to 4900000. The square reaches 381000 to each side; its full width of 762000 for
    // 60 mil means 12700 units to the mil.
    EXPECT_EQ(boxText(b), boxText(Box{4900000 - 381000, 381000, 4900000 + 381000, -381000}));
    EXPECT_EQ(b.xmax - b.xmin, 762000);
}

// Pin (100000, 0) and line (0, 0)-(0, 1000000) of the probe part under each placement: the
// expected world box by hand (mirror 2 negates x, 1 negates y, both before the rotation).
struct ExtentsCase {
    const char* name;
    double rotation;
    int32_t mirror;
    // Given as xmin, ymax, xmax, ymin. It unites the square of 381000 around the placed pin with
    // the placed line.
    Box expected;
};

class ComponentExtentsTest : public PlacementTest, public ::testing::WithParamInterface<ExtentsCase> {};

TEST_P(ComponentExtentsTest, RotatedAndMirroredComponentsBoxTheirPlacedPinsAndItems)
{
    const ExtentsCase& c = GetParam();
    PlacedComp* comp = placeProbePart(0, 0, 1000000, 0, c.rotation, c.mirror);
    Box b{};
    Xf_ComponentExtents(&b, f.w, comp);
    EXPECT_EQ(boxText(b), boxText(c.expected));
}

// In the plain case the pin square spans x from 719000 to 1481000 and y from -381000 to 381000.
// The line at x = 1000000 lies inside that x range and only raises the top to 1000000. The other
// rows are built the same way from the places noted above them.
const ExtentsCase kExtentsCases[] = {
    // pin at (1100000, 0); line from (1000000, 0) up to (1000000, 1000000)
    {"Plain", 0.0, 0, {719000, 1000000, 1481000, -381000}},
    // pin at (1000000, 100000); line to (0, 0)
    {"Rotated90", 90.0, 0, {0, 481000, 1381000, -281000}},
    // mirror 2: pin at (900000, 0) before the line's x range changes nothing
    {"MirroredX", 0.0, 2, {519000, 1000000, 1281000, -381000}},
    // mirror 2 then 90: pin (-100000, 0) -> (0, -100000) -> (1000000, -100000); line to (0, 0)
    {"MirroredXRotated90", 90.0, 2, {0, 281000, 1381000, -481000}},
    // mirror 1 then 270: pin (100000, 0) -> (0, -100000) -> (1000000, -100000); line (0, -1000000)
    // -> (-1000000, 0) -> (0, 0)
    {"MirroredYRotated270", 270.0, 1, {0, 281000, 1381000, -481000}},
};

// The case names hold letters and digits only, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentExtentsTest, ::testing::ValuesIn(kExtentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line alone would turn onto the y axis and have no width. The expected 1414 units of width
// come from turning all four corners of the item's unturned box, so the result encloses the item
// but may be larger than it at odd angles.
TEST_F(PlacementTest, ListExtentsPlaceAllFourCornersUnderAnOddAngle)
{
    Undo_SetTag(f.w, 0);
    SList* items = Node_NewList();
    DrawAttr attr{f.silk, 0, 0, 0};
    Item_CreateLine(f.w, items, twoPoints(0, 0, 1000, 1000), &attr, nullptr, 0);
    Undo_SetTag(f.w, 1);
    Xf_Placement p{0, 0, 0, 0, 45.0, 0};
    Box b{};
    ASSERT_EQ(Xf_ListExtentsPlaced(f.w, items, &p, &b), 1);
    // The corner (1000, 0) turns to about (707, 707) and (0, 1000) to about (-707, 707).
    EXPECT_NEAR(b.xmin, -707, 1);
    EXPECT_NEAR(b.xmax, 707, 1);
    EXPECT_EQ(b.ymin, 0);
    EXPECT_NEAR(b.ymax, 1414, 1);
    // The list was made for this test and is in no design, so the fixture would not free it.
    Item_FreeList(items);
}

TEST_F(PlacementTest, SelectionExtentsUniteEveryItemByItsKind)
{
    SelList* selection = SelList_NewList();
    // The low three bits of the editor mode choose the view's selection slot. The test's own list
    // is put there and the saved one comes back at the end, before the test's list is freed.
    SelList** slot = &f.w->view->selections[f.w->editorMode & 7];
    SelList* saved = *slot;
    *slot = selection;
    Box b{};
    Xf_SelectionExtents(f.w, &b);
    EXPECT_EQ(boxText(b), boxText(kGeomEmptyBox)) << "an empty selection";

    SelList_Append(selection, SelList_NewItem(kSelObject, Dsn_Of(f.w)->items, f.line, nullptr, nullptr));
    Xf_SelectionExtents(f.w, &b);
    // An object contributes the box stored in its record.
    EXPECT_EQ(boxText(b), boxText(f.line->box));

    // This is the mirrored and turned case from the table above, with the box 0, 281000, 1381000,
    // -481000.
    PlacedComp* comp = placeProbePart(0, 0, 1000000, 0, 90.0, 2);
    SelList_Append(selection, SelList_NewItem(kSelComponent, comp, nullptr, nullptr, nullptr));
    Xf_SelectionExtents(f.w, &b);
    Box expected = f.line->box;
    Box compBox{};
    // The union grows its first box in place, so the expected box starts as the line's and then
    // takes in the component's.
    Geom_BoxUnion(&expected, Xf_ComponentExtents(&compBox, f.w, comp));
    EXPECT_EQ(boxText(b), boxText(expected));

    // These items carry a kind but no record. They must be skipped, since counting them as a box
    // at the origin could widen the result.
    SelList_Append(selection, SelList_NewItem(kSelDrill, nullptr, nullptr, nullptr, nullptr));
    SelList_Append(selection, SelList_NewItem(kSelVia, nullptr, nullptr, nullptr, nullptr));
    Xf_SelectionExtents(f.w, &b);
    EXPECT_EQ(boxText(b), boxText(expected)) << "items naming nothing add nothing";
    *slot = saved;
    SelList_FreeList(selection);
}

} // namespace
