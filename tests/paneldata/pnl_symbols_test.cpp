/*
 * Checks the list of symbol placements: how it hands out ids, what it owns, where a placement's
 * reference point falls on the panel outline, and how placements find their placed instances
 * again. A list deletes its placements on Remove and Clear but just refers to symbol definitions
 * and instances. A test therefore clears the list before it destroys a definition.
 */
#include <gtest/gtest.h>

#include "model/part_def.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Made with new because the list it is appended to takes it over and deletes it.
PanelSymbolPlacement* placement(int32_t id)
{
    auto* p = new PanelSymbolPlacement();
    p->id = id;
    return p;
}

TEST(PanelSymbolList, AGivenIdRaisesTheNextId)
{
    PanelSymbolList list;
    // Id 7 moves the next id to 8. A placement with id 0 asks for one and gets that 8, and the
    // later 3 lies below the next id, 9, and leaves it there.
    list.Append(placement(7));
    EXPECT_EQ(list.nextId, 8);
    list.Append(placement(0));
    EXPECT_EQ(list.last->id, 8);
    list.Append(placement(3));
    EXPECT_EQ(list.nextId, 9);
    EXPECT_EQ(list.count, 3);
    list.Clear();
    EXPECT_EQ(list.nextId, 1);
    EXPECT_EQ(list.count, 0);
}

TEST(PanelSymbolList, AppendCopiesIntoItselfRenumbersOnlyTheCopies)
{
    PanelSymbolList list;
    list.Append(placement(1));
    list.Append(placement(2));
    // The source is also the target, so the copying has to stop at what was the last placement on
    // entry, or it would go on copying its own copies.
    list.AppendCopies(list);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.At(0)->id, 1);
    EXPECT_EQ(list.At(1)->id, 2);
    EXPECT_EQ(list.At(2)->id, 3);
    EXPECT_EQ(list.At(3)->id, 4);
    EXPECT_EQ(list.At(4), nullptr);
}

TEST(PanelSymbolList, RemoveDeletesOnlyAListedPlacement)
{
    PanelSymbolList list;
    list.Append(placement(1));
    list.Append(placement(2));
    // Lives on the stack and is not in the list; deleting it would be undefined, so Remove must
    // look a placement up before it frees it.
    PanelSymbolPlacement stranger;
    list.Remove(&stranger);
    EXPECT_EQ(list.count, 2);
    list.Remove(list.FindById(1));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.first->id, 2);
    // The second placement has become the first, so its back pointer to the deleted one must be
    // gone.
    EXPECT_EQ(list.first->prev, nullptr);
}

TEST(PanelSymbolPlacement, ReferencePointByEdge)
{
    // A reference of 0 measures from the left or bottom edge, 2 inward from the right or top, and
    // 1 means the centre. In the first row x is 254000000 - 2540000 = 251460000. An absolute
    // placement uses its x and y as they are, without the outline.
    const Box outline{0, 304800000, 254000000, 0};
    struct Row {
        uint8_t absolute;
        int32_t xRef, yRef, x, y;
        GeomPoint want;
    } rows[] = {
        {0, 2, 0, 2540000, 10, {251460000, 10}},
        {0, 1, 1, 99, 99, {127000000, 152400000}}, // the centre ignores the offsets
        {0, 0, 2, 5, 6, {5, 304800000 - 6}},
        {1, 2, 2, -5, -6, {-5, -6}},
    };
    for (const Row& r : rows) {
        PanelSymbolPlacement p;
        p.absolute = r.absolute, p.xRef = r.xRef, p.yRef = r.yRef, p.x = r.x, p.y = r.y;
        GeomPoint at = p.ReferencePoint(outline);
        EXPECT_EQ(at.x, r.want.x);
        EXPECT_EQ(at.y, r.want.y);
    }
}

TEST(PanelSymbolPlacement, FindByNameComparesExactly)
{
    SymbolDef* def = Sym_NewNamed("Coupon", 0, 0);
    PanelSymbolList list;
    PanelSymbolPlacement* p = placement(0);
    p->symbol = def;
    list.Append(p);
    EXPECT_EQ(list.FindByName("Coupon"), p);
    EXPECT_EQ(list.FindByName("coupon"), nullptr);
    list.Clear();
    Sym_Destroy(nullptr, def);
}

TEST(PanelSymbolPlacement, MatchInstancesRestoresTheInstanceOrClearsPlaced)
{
    SymbolDef* def = Sym_NewNamed("T", 0, 0);
    // The instances are linked by hand on the stack. The first has the right definition but
    // another position, so the search has to go on to the second.
    SymbolInst other{def, 5, 5, 0.0, nullptr, nullptr, nullptr};
    SymbolInst match{def, 10, 20, 90.0000001, nullptr, nullptr, nullptr};
    other.next = &match;
    PanelSymbolList list;
    PanelSymbolPlacement* found = placement(0);
    // The stored 90.0 is matched with an instance at 90.0000001: angles are compared with a
    // tolerance, positions exactly. The second placement is one unit off in x and loses its placed
    // mark.
    found->symbol = def, found->placed = 1, found->placedX = 10, found->placedY = 20, found->angle = 90.0;
    PanelSymbolPlacement* lost = placement(0);
    lost->symbol = def, lost->placed = 1, lost->placedX = 11, lost->placedY = 20, lost->angle = 90.0;
    list.Append(found);
    list.Append(lost);
    list.MatchInstances(&other);
    EXPECT_EQ(found->instance, &match);
    EXPECT_EQ(found->placed, 1);
    EXPECT_EQ(lost->instance, nullptr);
    EXPECT_EQ(lost->placed, 0);
    list.Clear();
    Sym_Destroy(nullptr, def);
}

} // namespace

namespace {

// Equals compares every field the dialogs edit; a copy is equal until one of them changes.
TEST(PanelSymbolPlacement, EqualsSeesEveryEditedField)
{
    PanelSymbolPlacement base;
    base.id = 3;
    using Edit = void (*)(PanelSymbolPlacement*);
    // The angle differs by 1e-9 and still counts as a change, so this comparison is exact, unlike
    // the one that matches instances.
    const Edit edits[] = {
        [](PanelSymbolPlacement* p) { p->id = 4; },       [](PanelSymbolPlacement* p) { p->placedX = 1; },
        [](PanelSymbolPlacement* p) { p->placedY = 1; },  [](PanelSymbolPlacement* p) { p->x = 1; },
        [](PanelSymbolPlacement* p) { p->y = 1; },        [](PanelSymbolPlacement* p) { p->angle = 1e-9; },
        [](PanelSymbolPlacement* p) { p->absolute = 1; }, [](PanelSymbolPlacement* p) { p->xRef = 1; },
        [](PanelSymbolPlacement* p) { p->yRef = 1; },     [](PanelSymbolPlacement* p) { p->placed = 1; },
        [](PanelSymbolPlacement* p) { p->changed = 1; },  [](PanelSymbolPlacement* p) { p->ncRank = 1; },
    };
    PanelSymbolPlacement same(base);
    EXPECT_TRUE(same.Equals(base));
    int row = 0;
    for (Edit edit : edits) {
        // Starts from a fresh copy for each edit, so a difference found is due to that one field.
        PanelSymbolPlacement copy(base);
        edit(&copy);
        EXPECT_TRUE(copy.Differs(base)) << "row " << row++;
    }
}

} // namespace
