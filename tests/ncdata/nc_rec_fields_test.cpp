// The NC records' one-field accessors read and store the field their position names, answer 0
// for a null record and store nothing into one; the checked point replays of the journal never
// link a point twice or lose it; an element's layer is found on the layers and in placed shared
// parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_rec_fields.h"

namespace {

// Each field is given its own position as value, so an accessor that reads a neighbour's field
// returns a number that does not fit its place.
TEST(NcRecFields, ToolFieldsByPosition)
{
    NcTool t{};
    t.number = 1, t.id = 2, t.type = 3, t.plating = 4, t.size = 5, t.inFeed = 6, t.outFeed = 7, t.feedRate = 8;
    t.rpm = 9, t.maxHits = 10, t.linkTool = 11, t.exportOrder = 12, t.colour = 13, t.shape = 14, t.useSize = 15;
    const int32_t got[] = {Rec_GetField1(&t),  Rec_GetField2(&t),  Rec_GetField3(&t),  Rec_GetField4(&t),
                           Rec_GetField5(&t),  Rec_GetField6(&t),  Rec_GetField7(&t),  Rec_GetField8(&t),
                           Rec_GetField9(&t),  Rec_GetField10(&t), Rec_GetField11(&t), Rec_GetField12(&t),
                           Rec_GetField13(&t), Rec_GetField14(&t), Rec_GetField15(&t)};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(got[i], i + 1) << "position " << i + 1;
    // The accessors are overloaded by record type, so null has to carry a type for the call to
    // resolve.
    const NcTool* none = nullptr;
    EXPECT_EQ(Rec_GetField5(none), 0);
    EXPECT_EQ(Rec_GetField0(none), nullptr);
    // The two kinds of setter report differently: Put returns 1 or 0, Set returns the record
    // itself, or null when it was given none.
    EXPECT_EQ(Rec_PutField3(&t, 1), 1);
    EXPECT_EQ(t.type, 1);
    EXPECT_EQ(Rec_SetField14(&t, 6), &t);
    EXPECT_EQ(t.shape, 6);
    EXPECT_EQ(Rec_PutField3(static_cast<NcTool*>(nullptr), 1), 0);
    EXPECT_EQ(Rec_SetField13(static_cast<NcTool*>(nullptr), 1), nullptr);
}

TEST(NcRecFields, ElementPointStateAndTableFields)
{
    // This test runs without a fixture, so memory is set up here before the first element is
    // allocated.
    Mem_Init();
    NcElement* e = Nc_NewElement(kNcMillPath, 7, 1);
    // The initialiser runs 40, 50, 60, 80, 90, 100 and has no 70: position 7 is not among these
    // values but is the panel number, passed as 1 to Nc_NewElement.
    e->values = NcElementValues{40, 50, 60, 80, 90, 100, {1, 2, 3, 4, 5}};
    EXPECT_EQ(Rec_GetField2(e), kNcMillPath);
    EXPECT_EQ(Rec_GetField3(e), 7);
    const int32_t values[] = {Rec_GetField4(e), Rec_GetField5(e), Rec_GetField6(e), Rec_GetField8(e),
                              Rec_GetField9(e), Rec_GetField10(e)};
    EXPECT_EQ(std::vector<int32_t>(std::begin(values), std::end(values)), (std::vector<int32_t>{40, 50, 60, 80, 90, 100}));
    EXPECT_EQ(Rec_GetField7(e), 1);
    EXPECT_EQ(Rec_GetField12(e)[4], 5);
    EXPECT_EQ(Nc_SetMillPathSide(e, 2), 1);
    EXPECT_EQ(e->values.compSide, 2);
    // The order matters from here: the refused type leaves the element a mill path, the next call
    // makes it a drill path, and only then is setting a side refused.
    EXPECT_EQ(Nc_SetElementType(e, 11), 0) << "no such type";
    EXPECT_EQ(Nc_SetElementType(e, kNcPlatedDrill), 1);
    EXPECT_EQ(Nc_SetMillPathSide(e, 1), 0) << "a drill path has no side";
    EXPECT_EQ(Rec_SetXY(e->values.body, 11, 12), 1);
    EXPECT_EQ(Rec_GetXY(e->values.body).y, 12);

    NcPoint* p = Nc_AddPoint(e, kNcHit, 3, 4);
    EXPECT_EQ(Rec_GetField2(p), kNcHit);
    EXPECT_EQ(Rec_GetField3(p), 3);
    EXPECT_EQ(Rec_GetField4(p), 4);
    EXPECT_EQ(Nc_SetPointPos(p, 30, 40), 1);
    // Replaces y alone, so the position read back mixes both calls: x 30 from the first, y 41 from
    // this one.
    EXPECT_EQ(Rec_PutField4(p, 41), 1);
    EXPECT_EQ(Nc_GetPointPos(p).x, 30);
    EXPECT_EQ(Nc_GetPointPos(p).y, 41);
    EXPECT_EQ(Rec_GetField7(p), nullptr);

    NcState s{};
    NcToolTable table{};
    table.number = 9;
    std::strcpy(table.name, "Drills");
    s.currentTable = &table;
    s.plated = 1;
    s.enteredFromPanel = 1;
    // Position 0 of the state is not a stored number: it is read through currentTable, which gives
    // the table's number 9. A null state gives 0.
    EXPECT_EQ(Rec_GetField0(&s), 9);
    EXPECT_EQ(Rec_GetField7(&s), 1);
    EXPECT_EQ(Rec_GetField15(&s), 1);
    EXPECT_STREQ(Rec_GetField5(&table), "Drills");
    EXPECT_EQ(Rec_GetField4(&table), 9);
    EXPECT_EQ(Rec_GetField0(static_cast<const NcState*>(nullptr)), 0);
    EXPECT_EQ(Rec_PutField10(&s, 1), 1);
    EXPECT_EQ(s.messagePosition, 1);
    // The element was never appended to a layer, so the test has to free it itself.
    Nc_FreeElement(e);
}

class NcRelinkTest : public NcDesignTest {};

// Writes the x values in link order, then the stored count, as in "1 3 #2". The two come from
// different sources, so a count that no longer matches the links shows up in the comparison. An
// empty list gives an empty string.
std::string xs(const SList* list)
{
    std::string out;
    for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next)
        out += std::to_string(p->x) + (p->next ? " " : "");
    return out + (list->count ? " #" + std::to_string(list->count) : "");
}

// Relinking returns 1 when the point goes back between its recorded neighbours, 0 when it is
// appended instead, and -1 when it is already in the list, which then stays as it is.
TEST_F(NcRelinkTest, RelinkAtTheRecordedPlaceElseAtTheEnd)
{
    NcElement* e = Nc_NewElement(kNcPlatedDrill, 1, 0);
    NcPoint* a = Nc_AddPoint(e, kNcHit, 1, 0);
    NcPoint* b = Nc_AddPoint(e, kNcHit, 2, 0);
    NcPoint* c = Nc_AddPoint(e, kNcHit, 3, 0);
    EXPECT_EQ(Nc_UnlinkInsertedPoint(e->points, a, b), 1);
    EXPECT_EQ(xs(e->points), "1 3 #2");
    EXPECT_EQ(Nc_UnlinkInsertedPoint(e->points, a, b), 0) << "not in the list";
    EXPECT_EQ(Nc_RelinkPoint(e->points, a, b, c), 1);
    EXPECT_EQ(xs(e->points), "1 2 3 #3");
    EXPECT_EQ(Nc_RelinkPoint(e->points, a, b, c), -1) << "never linked twice";
    // A null previous point means the point was the head, so removing it leaves "2 3".
    EXPECT_EQ(Nc_UnlinkInsertedPoint(e->points, nullptr, a), 1);
    // The recorded next is c, but the list now starts with b. The recorded place no longer exists,
    // and the point goes to the end rather than being lost.
    EXPECT_EQ(Nc_RelinkPoint(e->points, nullptr, a, c), 0) << "the list no longer starts with the old next";
    EXPECT_EQ(xs(e->points), "2 3 1 #3");
    // Appending must move the tail as well, or the next append would start from the wrong point.
    EXPECT_EQ(static_cast<NcPoint*>(e->points->tail), a);
    Nc_FreeElement(e);
}

TEST_F(NcRelinkTest, ElementLayerOnTheLayersAndInPlacedSharedParts)
{
    Layer* layer = Layer_GetOrCreate(w_->layers, 4);
    NcElement* own = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, 1, 0));
    EXPECT_EQ(Nc_FindElementLayer(w_, own), layer);
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "BLOCK");
    Part_SetType(part, kPartShared);
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{layer, Node_NewList(), nullptr};
    // One entry serves as both ends of the part's chain. Its layer field is what the search
    // returns for elements in the part, since they are not in that layer's own list.
    part->ncFirst = part->ncLast = entry;
    NcElement* inPart = Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, 1, 0));
    // Parts are reached through the components that place them, so the same element is found only
    // after Comp_Create below.
    EXPECT_EQ(Nc_FindElementLayer(w_, inPart), nullptr) << "no component places the part";
    ASSERT_NE(Comp_Create(w_, &Dsn_Of(w_)->comps, part, 0, 0, 0.0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Nc_FindElementLayer(w_, inPart), layer);
    // Belongs to no layer and no part, so the search ends with null and the test frees the element
    // itself.
    NcElement* loose = Nc_NewElement(kNcPlatedDrill, 1, 0);
    EXPECT_EQ(Nc_FindElementLayer(w_, loose), nullptr);
    Nc_FreeElement(loose);
}

} // namespace
