// Part and symbol definitions: copies carry every list, deletions keep the list's ends right, and
// lookups match names exactly.
#include <cstring>
#include <string>

#include "design_test_fixture.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Counts by following the links, so a copied chain that is cut short or has an extra node gives a
// different number.
int copyNodeCount(const SList* list)
{
    int n = 0;
    for (const NetNode* node = Node_First(list); node; node = Node_Next(node))
        ++n;
    return n;
}

int copyItemCount(const SList* list)
{
    int n = 0;
    for (const Item* i = Item_First(list); i; i = i->next)
        ++n;
    return n;
}

// Flattens a pin list into one string so that two lists can be compared in one check, order
// included. A pin named 1 at (5,6) with kind 0, aperture 5 and side 0 becomes "1@5,6k0a5s0 ". A
// null list and an empty one both give an empty string, and fields not written here, such as ids,
// are not compared.
std::string copyPinText(const PinList* pins)
{
    std::string s;
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        s += std::string(p->name) + "@" + std::to_string(p->x) + "," + std::to_string(p->y) + "k" +
             std::to_string(p->kind) + "a" + std::to_string(p->aperture) + "s" + std::to_string(p->side) + " ";
    return s;
}

class PartCopyTest : public DesignTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first because the undo tag and the library lookup both use
        // w_. TearDown goes the other way round and pops the tag while w_ is still there.
        DesignTest::SetUp();
        Undo_PushTag(w_, 0);
        ext_ = Dsn_Of(w_)->partLibs[1];
    }
    void TearDown() override
    {
        Undo_PopTag(w_);
        DesignTest::TearDown();
    }
    PartLib* ext_ = nullptr;
};

TEST_F(PartCopyTest, CopyCarriesEveryListButKeepsTheDestinationsOwnFields)
{
    PartDef* from = f_.resistor;
    // The height is set on the source only, so the zero expected in the copy shows that Part_Copy
    // left it out.
    from->hasHeight = 1;
    from->height = 777;
    PartDef* to = Part_Add(ext_, "other");
    Part_SetType(to, kPartShared);
    Part_Copy(w_, from, to);
    EXPECT_STREQ(to->name, from->name);
    EXPECT_EQ(Part_GetAnchor(to).x, from->anchorX);
    EXPECT_EQ(copyPinText(to->pins), copyPinText(from->pins));
    EXPECT_EQ(copyNodeCount(to->pads), copyNodeCount(from->pads));
    EXPECT_EQ(copyItemCount(to->graphics), copyItemCount(from->graphics));
    EXPECT_EQ(copyItemCount(to->refdesTexts), copyItemCount(from->refdesTexts));
    EXPECT_EQ(to->box.xmax, from->box.xmax);
    EXPECT_EQ(to->type, kPartShared) << "TYPE is not copied";
    EXPECT_EQ(to->hasHeight, 0) << "the height is not copied";
    EXPECT_EQ(to->useCount, 0);
}

// Deletes the last, then the first, then the only remaining definition, so both ends of the list
// are tried. The return value is the definition after the deleted one: null after C, B after A,
// null after B.
TEST_F(PartCopyTest, DeleteWithUnlinkFixesTheListEnds)
{
    PartDef* a = Part_Add(ext_, "A");
    PartDef* b = Part_Add(ext_, "B");
    PartDef* c = Part_Add(ext_, "C");
    EXPECT_EQ(Part_Delete(w_, ext_, c, 1), nullptr);
    EXPECT_EQ(ext_->last, b);
    EXPECT_EQ(Part_Delete(w_, ext_, a, 1), b);
    EXPECT_EQ(ext_->first, b);
    EXPECT_EQ(Part_Delete(w_, ext_, b, 1), nullptr);
    EXPECT_EQ(ext_->first, nullptr);
    EXPECT_EQ(ext_->last, nullptr);
}

// With a last argument of 0 the record stays linked and is itself returned, not its successor. Its
// name and anchor survive, while the pin list is emptied but still present, so p->pins can be
// read.
TEST_F(PartCopyTest, DeleteWithoutUnlinkLeavesAnEmptyNamedDefinition)
{
    PartDef* p = Part_Add(ext_, "KEEP");
    Part_Copy(w_, f_.resistor, p);
    // Part_Copy has just replaced the name with the resistor's, so it is set back before the name
    // check below.
    Part_SetName(p, "KEEP");
    EXPECT_EQ(Part_Delete(w_, ext_, p, 0), p);
    EXPECT_EQ(ext_->first, p);
    EXPECT_STREQ(p->name, "KEEP");
    EXPECT_EQ(p->anchorX, f_.resistor->anchorX);
    EXPECT_EQ(p->pins->first, nullptr);
    EXPECT_EQ(copyNodeCount(p->pads), 0);
}

TEST_F(PartCopyTest, FindMatchesExactlyAndTheFirstOfTwinsWins)
{
    PartDef* first = Part_Add(ext_, "Twin");
    Part_Add(ext_, "Twin");
    // Part_Add accepts a name that is already in the library, so the lookup has to settle on one
    // of the two: the earlier entry.
    EXPECT_EQ(Part_Find(ext_, "Twin"), first);
    EXPECT_EQ(Part_Find(ext_, "TWIN"), nullptr);
    EXPECT_EQ(Part_Find(ext_, ""), nullptr);
}

TEST_F(PartCopyTest, UseCountOfPlacedParts)
{
    EXPECT_GT(Part_IsUsed(w_, f_.resistor), 0);
    EXPECT_EQ(Part_IsUsed(w_, Part_Add(ext_, "unused")), 0);
}

TEST_F(PartCopyTest, SymbolListsLookUpCopyAndDelete)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[1];
    // The result is one more than the longest name's length: 1 for a library without symbols, and
    // 21 once a name of 20 characters is added.
    EXPECT_EQ(Sym_LongestName(lib), 1);
    SymbolDef* a = Sym_Add(lib, "COUPON_WITH_20_CHARS");
    SymbolDef* b = Sym_Add(lib, "FID");
    EXPECT_EQ(Sym_LongestName(lib), 21);
    EXPECT_EQ(Sym_Find(lib, "fid"), nullptr);
    EXPECT_EQ(Sym_Find(lib, "FID"), b);
    EXPECT_FALSE(Sym_HasBox(a));
    // A single nonzero edge is enough for the symbol to count as having a box.
    Sym_SetBox(a, 0, 0, 0, 1);
    EXPECT_TRUE(Sym_HasBox(a));
    a->type = 3;
    Sym_SetAnchor(a, 5, 6);
    Node_AddBare(a->pads, 10, 20, f_.top, 0);
    SymbolDef* c = Sym_Add(lib, "x");
    Sym_Copy(w_, a, c);
    EXPECT_STREQ(c->name, a->name);
    EXPECT_EQ(c->type, 3);
    EXPECT_EQ(Sym_GetAnchor(c).y, 6);
    EXPECT_EQ(copyNodeCount(c->pads), 1);
    // The library holds a, b, c in that order, so deleting b returns c. Deleting c then returns
    // null and moves the end of the list back to a.
    EXPECT_EQ(Sym_Delete(w_, lib, b), c);
    EXPECT_EQ(Sym_Delete(w_, lib, c), nullptr);
    EXPECT_EQ(lib->last, a);
    // This record lives on the stack, so Sym_Delete has to find a symbol in the library before it
    // releases anything.
    SymbolDef stray{};
    EXPECT_EQ(Sym_Delete(w_, lib, &stray), nullptr) << "a record of no list is not freed";
}

} // namespace
