// Compression of the D-code table and removal of unused apertures over the fixture design: every
// aperture reference of the design follows its aperture, and one undo takes it all back.
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_usage.h"
#include "apertures/obj_remap.h"
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "support/design_dump.h"

namespace {

// The number after the first occurrence of the key in the line, with its position and length;
// false when the key is missing.
bool numberAfter(const std::string& line, const std::string& key, size_t from, size_t* at, size_t* length)
{
    size_t k = line.find(key, from);
    if (k == std::string::npos)
        return false;
    *at = k + key.size();
    size_t end = line.find_first_not_of("-0123456789", *at);
    *length = (end == std::string::npos ? line.size() : end) - *at;
    return *length > 0;
}

std::string mappedNumber(const std::string& n, const std::map<int, int>& map)
{
    auto it = map.find(std::stoi(n));
    return it == map.end() ? n : std::to_string(it->second);
}

// Rewrites the aperture references of a design dump as the remap walk does: items drawn with
// their aperture (negative width), every node, kind-1 pins and every padstack pad.
std::string remapDump(const std::string& dump, const std::map<int, int>& map)
{
    std::istringstream in(dump);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        bool item = line.find(" w=") != std::string::npos;
        bool pin = line.find(" kind=") != std::string::npos && line.find(" side=") != std::string::npos;
        bool follows = item ? line.find(" w=-") != std::string::npos
                            : pin ? line.find(" kind=1 ") != std::string::npos : true;
        size_t at = 0;
        size_t length = 0;
        if (follows && numberAfter(line, " ap=", 0, &at, &length))
            line.replace(at, length, mappedNumber(line.substr(at, length), map));
        size_t pads = line.find(" pads=");
        for (size_t from = pads; pads != std::string::npos && numberAfter(line, ":", from, &at, &length);) {
            std::string n = mappedNumber(line.substr(at, length), map);
            line.replace(at, length, n);
            from = at + n.size();
        }
        out += line + "\n";
    }
    return out;
}

// Points every item that has a width of its own (and so does not use its aperture) at index 0:
// the usage count still reads their index, and the test wants to know every used D-code.
void pointOwnWidthItemsAtZero(SList* items)
{
    for (Item* item = Item_First(items); item; item = item->next) {
        if (item->width >= 0)
            item->aperture = 0;
        if (Item_GetKind(item) == kItemPolygon) {
            pointOwnWidthItemsAtZero(item->poly.fills);
            pointOwnWidthItemsAtZero(item->poly.voids);
        }
    }
}

void pointDesignItemsAtZero(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    pointOwnWidthItemsAtZero(d->items);
    for (Net* net = d->nets.head; net; net = net->next)
        pointOwnWidthItemsAtZero(net->objects);
    for (PlacedComp* c = d->comps.head; c; c = c->next) {
        pointOwnWidthItemsAtZero(c->items);
        pointOwnWidthItemsAtZero(c->refdesTexts);
    }
    for (PartDef* p = d->partLibs[0]->first; p; p = p->next) {
        pointOwnWidthItemsAtZero(p->graphics);
        pointOwnWidthItemsAtZero(p->refdesTexts);
    }
}

class DcodeCompress : public ApDesignTest {
protected:
    std::vector<int32_t> usedIndexes()
    {
        Dcode_RecomputeUsage(f.w, table);
        std::vector<int32_t> used;
        for (int32_t i = 0; i < table->capacity; ++i)
            if (Dcode_IsUsed(table, i))
                used.push_back(i);
        return used;
    }

    void putRound(int32_t index, int32_t d)
    {
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        Ap_SetSizeX(ap, d);
        ASSERT_TRUE(table->PutAt(index, &ap));
    }

    // Brings every aperture reference of the fixture onto D10, D12 and D15 (indexes 0, 2, 5),
    // defines those three and an unused D11 (index 1) and D13 (index 3).
    void referToThreeDcodes()
    {
        std::vector<int32_t> used = usedIndexes();
        ASSERT_GE(used.size(), 3u);
        std::vector<int32_t> map(table->capacity, -1);
        const int32_t targets[] = {0, 2, 5};
        for (size_t k = 0; k < used.size(); ++k)
            map[used[k]] = targets[k % 3];
        Undo_SetTag(f.w, 0);
        pointDesignItemsAtZero(f.w);
        Ap_RemapDcodes(f.w, map.data());
        Undo_SetTag(f.w, 1);
        for (int32_t i : {0, 1, 2, 3, 5})
            putRound(i, 1000 * (i + 1));
        Undo_ResetJournals(f.w);
    }
};

TEST_F(DcodeCompress, GapsCloseAndEveryReferenceFollowsItsAperture)
{
    referToThreeDcodes();
    std::vector<int32_t> used = usedIndexes();
    EXPECT_EQ(used, (std::vector<int32_t>{0, 2, 5}));
    Dcode_SetCurrent(f.w, 5);
    std::string before = Dump_Design(f.w);
    Undo_EndStep(f.w);
    EXPECT_EQ(Dcode_Compress(f.w), 1);
    EXPECT_EQ(table->highestDefined, 2);
    for (int32_t i = 0; i <= 2; ++i)
        EXPECT_TRUE(Dcode_IsUsed(table, i)) << i;
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 1000);
    EXPECT_EQ(Dcode_GetSizeX(table, 1), 3000) << "D12 became D11";
    EXPECT_EQ(Dcode_GetSizeX(table, 2), 6000) << "D15 became D12";
    EXPECT_EQ(ApBase_DcodeIndexToNumber(2), 12);
    EXPECT_EQ(Dcode_Current(f.w), 2);
    std::string expected = remapDump(before, {{2, 1}, {5, 2}});
    std::string after = Dump_Design(f.w);
    EXPECT_EQ(after, expected) << Dump_Diff(expected, after);
    EXPECT_NE(after, before) << "the fixture refers to the apertures through every kind of record";
    EXPECT_EQ(Dcode_Compress(f.w), 0) << "nothing left to close";

    Undo_UndoStep(f.w);
    std::string undone = Dump_Design(f.w);
    EXPECT_EQ(undone, before) << Dump_Diff(before, undone);
    EXPECT_EQ(Dcode_GetSizeX(table, 5), 6000);
    EXPECT_EQ(Dcode_GetSizeX(table, 3), 4000) << "the removed unused aperture came back";
}

TEST_F(DcodeCompress, UsedUndefinedDcodeRefusesAndChangesNothing)
{
    referToThreeDcodes();
    ASSERT_TRUE(Dcode_Remove(table, 5));
    Dcode_RecomputeUsage(f.w, table);
    std::string before = Dump_Design(f.w);
    EXPECT_EQ(Dcode_Compress(f.w), 2);
    EXPECT_EQ(Dump_Design(f.w), before);
    EXPECT_EQ(table->highestDefined, 3);
}

// The refusal counts the usage itself: flags left clear by edits must not let a used undefined
// D-code through (its references would be mapped to nothing).
TEST_F(DcodeCompress, UsedUndefinedDcodeRefusesWhateverTheFlagsSay)
{
    referToThreeDcodes();
    ASSERT_TRUE(Dcode_Remove(table, 5));
    Dcode_ClearUsed(table);
    std::string before = Dump_Design(f.w);
    EXPECT_EQ(Dcode_Compress(f.w), 2);
    EXPECT_EQ(Dump_Design(f.w), before);
    EXPECT_EQ(table->highestDefined, 3);
}

// The macro operation recomputes usage first: apertures the design uses survive even when the
// flags were stale or cleared.
TEST_F(DcodeCompress, RemoveUnusedRecomputesUsageBeforeDeleting)
{
    referToThreeDcodes();
    Dcode_ClearUsed(table);
    EXPECT_EQ(Dcode_RemoveUnusedOp(f.w), 1);
    for (int32_t i : {0, 2, 5})
        EXPECT_TRUE(Dcode_IsDefined(table, i)) << i;
    for (int32_t i : {1, 3})
        EXPECT_TRUE(Dcode_IsUndefined(table, i)) << i;
}

// Memory short for a walk of the design while the usage is recomputed, at each of the handled
// allocations in turn: what the walk would have marked is not known, so every defined aperture
// counts as used and Remove Unused deletes none the design still draws with (it deleted those the
// walk that could not be made would have found).
TEST_F(DcodeCompress, RemoveUnusedShortOfMemoryKeepsEveryApertureInUse)
{
    // D14 is flashed once on the top layer and used nowhere else: only the walks find it.
    auto flashD14 = [this] {
        referToThreeDcodes();
        putRound(4, 5000);
        ASSERT_NE(Node_Create(f.w, Node_EditorList(f.w, nullptr), 90000, 0, f.top, 4, nullptr, 1), nullptr);
        Dcode_ClearUsed(table);
    };
    flashD14();
    constexpr int kMany = 1 << 30;
    Mem_FailTryAllocationAfter(kMany);
    EXPECT_EQ(Dcode_RemoveUnusedOp(f.w), 1);
    const int count = kMany - Mem_TryAllocationsLeft();
    Mem_FailTryAllocationAfter(0);
    ASSERT_GT(count, 0) << "the walks take memory";
    // The first of them is a walk's: it marks every defined entry, D11 and D13 too.
    TearDown();
    SetUp();
    flashD14();
    Mem_FailTryAllocationAfter(1);
    Dcode_RecomputeUsage(f.w, table);
    Mem_FailTryAllocationAfter(0);
    for (int32_t i : {0, 1, 2, 3, 4, 5})
        EXPECT_TRUE(Dcode_IsUsed(table, i)) << i;
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << count);
        TearDown();
        SetUp();
        flashD14();
        Mem_FailTryAllocationAfter(k);
        Dcode_RemoveUnusedOp(f.w);
        EXPECT_EQ(Mem_TryAllocationsLeft(), 0) << "the failure came";
        Mem_FailTryAllocationAfter(0);
        for (int32_t i : {0, 2, 4, 5})
            EXPECT_TRUE(Dcode_IsDefined(table, i)) << i;
    }
}

// Width and aperture of a record decide: an item with its own width keeps its index.
TEST_F(DcodeCompress, RemapTouchesOnlyRecordsDrawnWithTheirAperture)
{
    SList* items = Node_NewList();
    DrawAttr own = {f.top, 7, 0, 5};
    DrawAttr byAperture = {f.top, 7, 0, -1};
    Item* keeps = Item_AddCircle(items, 0, 0, 100, &own);
    Item* follows = Item_AddCircle(items, 0, 0, 100, &byAperture);
    std::vector<int32_t> map(table->capacity, -1);
    map[7] = 3;
    Ap_RemapItemList(f.w, items, map.data());
    EXPECT_EQ(keeps->aperture, 7);
    EXPECT_EQ(follows->aperture, 3);
    int32_t index = 9;
    Ap_RemapIndex(table, &index, map.data());
    EXPECT_EQ(index, -1);
    index = kDcodeCapacity;
    Ap_RemapIndex(table, &index, map.data());
    EXPECT_EQ(index, kDcodeCapacity) << "outside the table: unchanged";
    Item_FreeList(items);
}

// A padstack pin draws its padstack's pads, never a D-code: the remap passes over it even when
// its aperture word holds an index (as a pin read from a file may), so it stays a padstack pin on
// its padstack, while the flash pin beside it follows its aperture.
TEST_F(DcodeCompress, RemapPassesOverPadstackPins)
{
    Undo_SetTag(f.w, 0);
    PinList* pins = Pin_NewList();
    Pin* flash = Pin_Create(f.w, pins, nullptr, 0, 0, kPinSinglePad, 7, 1, "1");
    Pin* stack = Pin_Create(f.w, pins, f.pinPad, 2540, 0, kPinPadstack, 7, 0, "2");
    std::vector<int32_t> map(table->capacity, -1);
    map[7] = 3;
    Ap_RemapPinList(f.w, pins, map.data());
    EXPECT_EQ(flash->kind, kPinSinglePad);
    EXPECT_EQ(flash->aperture, 3);
    EXPECT_EQ(stack->kind, kPinPadstack);
    EXPECT_EQ(stack->padstack, f.pinPad);
    EXPECT_EQ(stack->aperture, 7) << "a padstack pin's aperture word is no D-code";
    for (Pin* pin = pins->first; pin;) {
        Pin* next = pin->next;
        Pin_Free(pin);
        pin = next;
    }
    Pin_FreeListHeader(pins);
    Undo_SetTag(f.w, 1);
}

} // namespace
