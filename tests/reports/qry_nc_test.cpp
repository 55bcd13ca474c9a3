// What the query window shows for the NC editor's picks: each element type and the point kinds of
// paths, line by line as the data log receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_state.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"
#include "qry_fixture.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kMm = 500000; // units per millimetre

// Puts a tool table with two tools on the fixture's NC layer: index 1 is T3 at 0.5 mm and index 2
// is T7 at 0.25 mm. The query window shows index, id and size together, so tool 1 reads
// "1:T3:0.500". Elements refer to a tool by its index, not its id.
class QryNc : public QryDesignTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it fills f_ and w_, which the lines below use.
        QryDesignTest::SetUp();
        NcData_RegisterServices();
        table_ = Nc_NewToolTable(w_, 1);
        NcTool* mill = Nc_AddTool(table_, 1, kMm / 2);
        mill->id = 3;
        mill->feedRate = 10 * kMm; // 10 mm/s
        Nc_AddTool(table_, 2, kMm / 4)->id = 7;
        // Compensation slot 1 holds 500000 / 100 = 5000 units, which a path with compIndex 1 shows
        // as "Comp Value: 0.010".
        table_->useComp = 1;
        table_->comp[1] = kMm / 100;
        f_.nc->ncTable = table_;
    }
    // The order matters. Selection items point at the elements and points, and dropping a point's
    // item also resets that point's flag, so the list is emptied while the points still exist. The
    // elements go next, while the layer is still there, and the base class destroys the design
    // last.
    void TearDown() override
    {
        SelList_Clear(Sel_CurrentList(w_));
        Nc_FreeElementList(w_, f_.nc, &f_.nc->ncElements);
        QryDesignTest::TearDown();
    }
    // Appends to the fixture's NC layer, so every element shows the same two layer lines. Stops
    // and messages pass tool 0, and their expected lines have no tool line.
    NcElement* add(int32_t type, int32_t tool)
    {
        return Nc_AppendElement(f_.nc, Nc_NewElement(type, tool, 0));
    }
    // Makes the item the only current pick, because Qry_ShowObject takes its object from the
    // current selection and not from an argument. The call may replace the item, as it does for a
    // hit of a slot, so callers look at the selection afterwards and not at the item they passed.
    Lines show(SelItem* item)
    {
        SelList* list = Sel_CurrentList(w_);
        SelList_Clear(list);
        SelList_Append(list, item);
        Qry_ShowObject(w_);
        return Qry_VisibleLines(w_, kQryBoxQuery);
    }
    // The item's data slots are the layer, then the element, then the point; a whole-element pick
    // leaves the point null.
    Lines showElement(NcElement* e) { return show(SelList_NewItem(kSelNcElement, f_.nc, e, nullptr, nullptr)); }
    Lines showPoint(NcElement* e, NcPoint* p) { return show(SelList_NewItem(kSelNcPoint, f_.nc, e, p, nullptr)); }

    NcToolTable* table_ = nullptr;
};

// All elements are built first and stay on the layer while the table below queries them one by
// one.
TEST_F(QryNc, EachElementTypeShowsItsLines)
{
    // Sets every optional value, so the compensation and pilot lines all appear. The legs of 2 mm
    // and 1 mm add up to "Length: 3.000", and pilotTool is a table index too, giving a second tool
    // line "2:T7:0.250".
    NcElement* path = add(kNcMillPath, 1);
    path->values.compSide = 1;
    path->values.compIndex = 1;
    path->values.pilot = 1;
    path->values.pilotTool = 2;
    Nc_AddPoint(path, kNcPoint, 0, 0);
    Nc_AddPoint(path, kNcPoint, 2 * kMm, 0);
    Nc_AddPoint(path, kNcPoint, 2 * kMm, kMm);

    NcElement* plain = add(kNcMillPath, 9); // no such tool, no rate, no compensation
    Nc_AddPoint(plain, kNcPoint, 0, 0);
    Nc_AddPoint(plain, kNcPoint, 0, kMm);
    // compIndex is left as Nc_NewElement set it, which the expected lines report as out of range
    // with a value of 0.000. With a single point, first and last point coincide and the length is
    // 0.
    NcElement* badIndex = add(kNcMillPath, 1);
    badIndex->values.compSide = 2;
    badIndex->values.feedRate = kMm; // its own rate wins
    Nc_AddPoint(badIndex, kNcPoint, 0, 0);

    // The hits at 0, 3 and 7 mm give a length of 3 + 4 = 7 mm.
    NcElement* drill = add(kNcPlatedDrill, 2);
    for (int32_t x : {0, 3, 7})
        Nc_AddPoint(drill, kNcHit, x * kMm, 0);

    NcElement* text = add(kNcDrilledText, 2);
    Nc_SetElementText(text, "AB");
    Nc_AddPoint(text, kNcHit, kMm, kMm);
    Nc_AddPoint(text, kNcHit, kMm, 2 * kMm);

    // The first four body values are the start and end coordinates, here (0, 0) to (0, 3 mm). The
    // drill slot also gets hits at x = 0 and 1 mm; its end point still reads 0.000:3.000, so it
    // comes from the body, and the hits only supply the point count.
    NcElement* millSlot = add(kNcMillSlot, 1);
    const int32_t slot[5] = {0, 0, 0, 3 * kMm, 0};
    std::copy(slot, slot + 5, millSlot->values.body);
    NcElement* drillSlot = add(kNcDrillSlot, 2);
    std::copy(slot, slot + 5, drillSlot->values.body);
    Nc_AddPoint(drillSlot, kNcHit, 0, 0);
    Nc_AddPoint(drillSlot, kNcHit, kMm, 0);

    // The body holds centre x, centre y and radius, followed by two flags. With both flags at 1
    // the mill circle reads "Outside" and "Clockwise".
    NcElement* millCircle = add(kNcMillCircle, 1);
    const int32_t circle[5] = {kMm, kMm, kMm / 2, 1, 1};
    std::copy(circle, circle + 5, millCircle->values.body);
    NcElement* drillCircle = add(kNcDrillCircle, 2);
    const int32_t inside[5] = {kMm, kMm, kMm / 2, 0, 0};
    std::copy(inside, inside + 5, drillCircle->values.body);
    // All four hits lie on one spot, so they add nothing to the length: 3.141592 is the
    // circumference, 2 * pi * 0.5 mm. They do count as "Points: 4".
    for (int i = 0; i < 4; ++i)
        Nc_AddPoint(drillCircle, kNcHit, 0, 0);

    // For stops and messages the first two body values are the position. The message sets only x,
    // and its y is expected to read 0.000.
    NcElement* stop = add(kNcOptionalStop, 0);
    stop->values.body[0] = kMm;
    stop->values.body[1] = -kMm;
    NcElement* message = add(kNcOperatorMessage, 0);
    message->values.body[0] = 2 * kMm;
    Nc_SetElementText(message, "Turn the board");

    // The what text is printed when a row fails, since the loop's line number alone would not tell
    // the rows apart.
    const struct {
        const char* what;
        NcElement* element;
        Lines lines;
    } cases[] = {
        {"mill path: tool rate, compensation index and value, pilot tool", path,
         {"Type: Mill Path", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 1:T3:0.500", "Feed Rate: 10.000 mm/s",
          "Compensation: Top", "Comp Index: 01", "Comp Value: 0.010", "Pilot Hole: Yes", "Tool: 2:T7:0.250",
          "First Point: 0.000:0.000", "Last Point: 2.000:1.000", "Length: 3.000"}},
        {"mill path of a missing tool, no rate, no compensation", plain,
         {"Type: Mill Path", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 9:Missing Tool", "Feed Rate: Tool Default",
          "Compensation: No", "Pilot Hole: No", "First Point: 0.000:0.000", "Last Point: 0.000:1.000", "Length: 1.000"}},
        {"mill path with its own rate and an index outside 1-99", badIndex,
         {"Type: Mill Path", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 1:T3:0.500", "Feed Rate: 1.000 mm/s",
          "Compensation: Bottom", "Comp Index: Out of Range", "Comp Value: 0.000", "Pilot Hole: No",
          "First Point: 0.000:0.000", "Last Point: 0.000:0.000", "Length: 0.000"}},
        {"plated drill path", drill,
         {"Type: Plated Drill Path", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 2:T7:0.250", "Start Point: 0.000:0.000",
          "End Point: 7.000:0.000", "Length: 7.000", "Points: 3"}},
        {"drilled text", text,
         {"Type: Drilled Text", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 2:T7:0.250", "Start Point: 1.000:1.000",
          "End Point: 1.000:2.000", "Length: 3.000", "Points: 2", "Text: AB"}},
        {"mill slot", millSlot,
         {"Type: Mill Slot", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 1:T3:0.500", "Feed Rate: 10.000 mm/s",
          "Pilot Hole: No", "Start Point: 0.000:0.000", "End Point: 0.000:3.000", "Length: 3.000"}},
        {"drill slot", drillSlot,
         {"Type: Drill Slot", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 2:T7:0.250", "Start Point: 0.000:0.000",
          "End Point: 0.000:3.000", "Length: 3.000", "Points: 2"}},
        {"mill circle outside, clockwise", millCircle,
         {"Type: Mill Circle", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 1:T3:0.500", "Feed Rate: 10.000 mm/s",
          "Pilot Hole: No", "Center: 1.000:1.000", "Radius: 0.500", "Length: 0.000", "Side: Outside",
          "Direction: Clockwise"}},
        {"drill circle", drillCircle,
         {"Type: Drill Circle", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Tool: 2:T7:0.250", "Center: 1.000:1.000",
          "Radius: 0.500", "Length: 3.141592", "Points: 4"}},
        {"optional stop", stop, {"Type: Optional Stop", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Stop Position: 1.000:-1.000"}},
        {"operator message", message,
         {"Type: Operator Message", "Layer: L6:NCDrill", "Layer Type: NC Drill", "Message Position: 2.000:0.000",
          "Message: Turn the board"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showElement(c.element), c.lines) << c.what;
}

TEST_F(QryNc, PointsOfPathsShowTheirKindAndAnyOtherPointItsElement)
{
    SList* tabs = MillTab_List(w_);
    ASSERT_NE(tabs, nullptr);
    // Tabs are numbered in the order they are added, so this one shows as "01:Edge" and the
    // unnamed second one as "02:". Path points store that number and not a pointer, which is why a
    // point can name a tab that does not exist.
    MillTab* right = MillTab_AddNumbered(w_, tabs);
    right->style = kMillTabPerforated;
    right->side = 1;
    MillTab_SetName(right, "Edge");
    MillTab* left = MillTab_AddNumbered(w_, tabs);
    left->style = kMillTabBreak;

    // The order of the points matters, because an arc ends at the next point that is not a tab.
    // The second arc proves it: the two tabs at (3, 2) are passed over and its end is (4, 1).
    // After the first arc, the tab and the following point share (2, 1), so that case could not
    // show the difference.
    NcElement* path = add(kNcMillPath, 1);
    NcPoint* start = Nc_AddPoint(path, kNcPoint, 0, 0);
    NcPoint* arc = Nc_AddArcPoint(path, kMm, 0, kMm, kMm, 1);
    NcPoint* tab = Nc_AddPoint(path, kNcTab, 2 * kMm, kMm);
    tab->tab = right->number;
    NcPoint* ccw = Nc_AddArcPoint(path, 2 * kMm, kMm, 3 * kMm, kMm, 0);
    NcPoint* leftTab = Nc_AddPoint(path, kNcTab, 3 * kMm, 2 * kMm);
    leftTab->tab = left->number;
    NcPoint* lostTab = Nc_AddPoint(path, kNcTab, 3 * kMm, 2 * kMm);
    // No tab has this number, so name and kind stay empty while the side line still reads "Left".
    lostTab->tab = 42;
    Nc_AddPoint(path, kNcPoint, 4 * kMm, kMm);
    NcElement* drill = add(kNcUnplatedDrill, 2);
    NcPoint* hit = Nc_AddPoint(drill, kNcHit, kMm, -kMm);
    NcElement* slot = add(kNcDrillSlot, 2);
    NcPoint* slotHit = Nc_AddPoint(slot, kNcHit, 0, 0);
    slotHit->flag = 1; // highlighted by the pick

    const Lines head = {"Layer: L6:NCDrill", "Layer Type: NC Drill"};
    // Builds the full expected list from the type, the shared layer lines, the tool and then the
    // lines special to the point kind.
    auto with = [&](const char* type, const char* tool, Lines rest) {
        Lines l = {std::string("Type: ") + type};
        l.insert(l.end(), head.begin(), head.end());
        l.push_back(std::string("Tool: ") + tool);
        l.insert(l.end(), rest.begin(), rest.end());
        return l;
    };
    // The slot's hit must stay the last row: the checks after the loop examine the selection which
    // that row leaves behind.
    const struct {
        const char* what;
        NcElement* element;
        NcPoint* point;
        Lines lines;
    } cases[] = {
        {"a plain point", path, start, with("Path Point", "1:T3:0.500", {"Position: 0.000:0.000"})},
        {"a clockwise arc: its end is the next point that is no tab", path, arc,
         with("Arc Point", "1:T3:0.500",
              {"Start Point: 1.000:0.000", "End Point: 2.000:1.000", "Center: 1.000:1.000", "Radius: 1.000",
               "Direction: Clockwise"})},
        {"a counter-clockwise arc", path, ccw,
         with("Arc Point", "1:T3:0.500",
              {"Start Point: 2.000:1.000", "End Point: 4.000:1.000", "Center: 3.000:1.000", "Radius: 1.000",
               "Direction: Counter-clockwise"})},
        {"a tab on the right", path, tab,
         with("Tab Point", "1:T3:0.500",
              {"Position: 2.000:1.000", "Name: 01:Edge", "Tab Kind: Perforated Break", "Tab Side: Right"})},
        {"a tab on the left", path, leftTab,
         with("Tab Point", "1:T3:0.500",
              {"Position: 3.000:2.000", "Name: 02:", "Tab Kind: Break", "Tab Side: Left"})},
        {"a tab whose definition is gone", path, lostTab,
         with("Tab Point", "1:T3:0.500", {"Position: 3.000:2.000", "Name:", "Tab Kind:", "Tab Side: Left"})},
        {"a hit of an unplated drill path", drill, hit, with("Drill Hit", "2:T7:0.250", {"Position: 1.000:-1.000"})},
        {"a hit of a slot: the slot", slot, slotHit,
         with("Drill Slot", "2:T7:0.250",
              {"Start Point: 0.000:0.000", "End Point: 0.000:0.000", "Length: 0.000", "Points: 1"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showPoint(c.element, c.point), c.lines) << c.what;
    const SelItem* shown = Sel_CurrentList(w_)->first;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, kSelNcElement) << "the slot's hit became the slot";
    // Slot 1 of the item's data is the element, as in showElement.
    EXPECT_EQ(shown->data[1], slot);
    EXPECT_EQ(slotHit->flag, 0) << "the point's highlight went with its item";
}

// A query also changes the drawing state: the layer and tool of the queried element become the
// current ones.
TEST_F(QryNc, TheQueriedElementsLayerAndToolBecomeCurrent)
{
    NcElement* drill = add(kNcPlatedDrill, 2);
    Nc_AddPoint(drill, kNcHit, 0, 0);
    // Starts from another layer, so that the check below can only pass if the query changed it.
    w_->drawAttr->layer = f_.top;
    showElement(drill);
    EXPECT_EQ(w_->drawAttr->layer, f_.nc);
    EXPECT_EQ(Nc_State(w_)->currentTool, 2);
    // A second element with tool 1 shows that picking a point switches the tool as well, from 2 to
    // 1.
    NcElement* path = add(kNcMillPath, 1);
    showPoint(path, Nc_AddPoint(path, kNcPoint, 0, 0));
    EXPECT_EQ(Nc_State(w_)->currentTool, 1);
}

} // namespace
