// The import's halves and its settings: block order and cycles, design layers and the append
// rule, the setting statements, the import dialog and its kept defaults, and reports that name
// the file and line.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "layers/lyr_commands.h"
#include "library/font_list.h"
#include "library/font_load.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"
#include "dispatch/units_display.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_blocks.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_import_dlg.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_resolve.h"

namespace {

// Builds a block whose entities are one insert for each name in inserts, in that order, and on
// request a point list without points. The names need not exist yet, so a test can name a block
// before it makes it. The reader takes the entities over, and the returned pointer is a plain view
// of a block the reader holds. It must not be followed once ordering may have dropped that block.
DxfObject* block(DxfReader* r, const std::string& name, std::vector<std::string> inserts, bool line = false)
{
    std::vector<std::unique_ptr<DxfObject>> entities;
    for (const std::string& n : inserts) {
        auto i = std::make_unique<DxfObject>();
        Dxf_ObjectInit(i.get(), kDxfInsert, 0, 0, nullptr, nullptr, nullptr);
        i->name = n;
        entities.push_back(std::move(i));
    }
    // The point list counts as an entity though it has no points. A block given one is not empty,
    // so when such a block disappears in a test, emptiness cannot be the reason.
    if (line) {
        auto l = std::make_unique<DxfObject>();
        Dxf_ObjectInit(l.get(), kDxfPointList, 0, 0, nullptr, nullptr, nullptr);
        entities.push_back(std::move(l));
    }
    return Dxf_NewBlock(r, name, {}, 0, 0, nullptr, std::move(entities));
}

// Places a block from the drawing itself rather than from another block. The inserts in r->objects
// are where the ordering starts, so a block reached from none of them counts as unused.
void topInsert(DxfReader* r, const std::string& name)
{
    auto i = std::make_unique<DxfObject>();
    Dxf_ObjectInit(i.get(), kDxfInsert, 0, 0, nullptr, nullptr, nullptr);
    i->name = name;
    r->objects.push_back(std::move(i));
}

// Gives the order as "name:depth" strings, so one comparison checks both the sequence and the
// depths, and a failure prints them readably.
std::vector<std::string> orderedNames(const DxfReader& r)
{
    std::vector<std::string> out;
    for (const DxfObject* b : r.blocks.ordered)
        out.push_back(b->name + ":" + std::to_string(b->depth));
    return out;
}

class DxfImport : public DxfImportOpsTest {
protected:
    // Writes in binary so the line ends stay single newlines on any platform and the line numbers
    // in reports match the text given. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before the path is returned.
    std::string file(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int layerCount()
    {
        int n = 0;
        for (Layer* l = f_.w->layers->head; l; l = l->next)
            ++n;
        return n;
    }
    // Counts the items of the design's item list. Flashes do not show here, because they become
    // free nodes. The threshold test relies on that to tell a flashed block from a drawn one.
    int itemCount()
    {
        int n = 0;
        for (Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next)
            ++n;
        return n;
    }
    TempDir dir_;
};

TEST(DxfBlocks, OrderPutsInsertedBlocksFirstWithTheirDepths)
{
    auto r = Dxf_NewReader(nullptr, "b.dxf");
    // The blocks are made outermost first, the reverse of the order expected. C inserts nothing
    // and has depth 1, B is one deeper than C, and A one deeper than B.
    block(r.get(), "A", {"B"});
    block(r.get(), "B", {"C"});
    block(r.get(), "C", {}, true);
    block(r.get(), "UNUSED", {});
    topInsert(r.get(), "A");
    Dxf_OrderBlocks(r.get());
    EXPECT_EQ(orderedNames(*r), (std::vector<std::string> {"C:1", "B:2", "A:3"}));
    EXPECT_EQ(Dxf_FindBlock(r.get(), "UNUSED"), nullptr) << "an unused block without entities goes";
    EXPECT_EQ(r->blocks.blocks.size(), 3u);
}

TEST(DxfBlocks, TextsAndTheirInsertersCannotFlash)
{
    auto r = Dxf_NewReader(nullptr, "t.dxf");
    DxfObject* outer = block(r.get(), "OUTER", {"LABEL"});
    DxfObject* label = block(r.get(), "LABEL", {});
    DxfObject* plain = block(r.get(), "PLAIN", {}, true);
    auto text = std::make_unique<DxfObject>();
    Dxf_ObjectInit(text.get(), kDxfText, 0, 0, nullptr, nullptr, nullptr);
    // The text goes in by hand because the helper makes only inserts and point lists. OUTER never
    // holds a text of its own, so its flag can come only through its insert of LABEL.
    label->entities.push_back(std::move(text));
    topInsert(r.get(), "OUTER");
    topInsert(r.get(), "PLAIN");
    Dxf_OrderBlocks(r.get());
    Dxf_ComputeExtents(r.get());
    EXPECT_EQ(label->cannotFlash, 1);
    EXPECT_EQ(outer->cannotFlash, 1);
    EXPECT_EQ(plain->cannotFlash, 0);
}

TEST(DxfBlocks, BlocksInsertingEachOtherAreDroppedWithTheirInserts)
{
    auto r = Dxf_NewReader(nullptr, "cycle.dxf");
    // The cycle has both forms: A and B through each other, and SELF through itself. All of them
    // hold a point list, so it is the cycle that removes them. SELF is placed nowhere and must
    // still be found and reported.
    block(r.get(), "A", {"B"}, true);
    block(r.get(), "B", {"A"}, true);
    block(r.get(), "SELF", {"SELF"}, true);
    block(r.get(), "LEAF", {}, true);
    topInsert(r.get(), "A");
    topInsert(r.get(), "LEAF");
    // The reader was made without a workspace, and its messages are read from stderr here. The
    // capture has to start before the ordering, which is the step that reports.
    testing::internal::CaptureStderr();
    Dxf_OrderBlocks(r.get());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(orderedNames(*r), (std::vector<std::string> {"LEAF:1"}));
    EXPECT_EQ(r->blocks.blocks.size(), 1u);
    ASSERT_EQ(r->objects.size(), 1u) << "the insert of A went with it";
    EXPECT_EQ(r->objects[0]->name, "LEAF");
    EXPECT_NE(err.find("cycle.dxf"), std::string::npos) << err;
    EXPECT_NE(err.find("SELF"), std::string::npos) << err;
}

// Two blocks of one name: an insert places the first, as the conversion finds it. The fault: the
// order followed the last, so a cycle through the first went unseen and the conversion ran off
// the stack (a fuzzed file of repeated sections).
TEST(DxfBlocks, SameNameBlocksAreOrderedAsTheFirstIsPlaced)
{
    auto r = Dxf_NewReader(nullptr, "same.dxf");
    DxfObject* first = block(r.get(), "A", {"B"}, true);
    block(r.get(), "B", {"a"}, true); // through the first A: a cycle
    block(r.get(), "A", {}, true);    // the last A inserts nothing
    block(r.get(), "LEAF", {}, true);
    topInsert(r.get(), "a");
    topInsert(r.get(), "LEAF");
    testing::internal::CaptureStderr();
    Dxf_OrderBlocks(r.get());
    testing::internal::GetCapturedStderr();
    // The pointer is only compared, never followed, since the block it named may be gone by now.
    // The check holds whether the lookup finds the later A or nothing at all.
    EXPECT_NE(Dxf_FindBlock(r.get(), "A"), first) << "the first A is in a cycle and goes";
    ASSERT_EQ(r->objects.size(), 1u) << "the insert of a (lower case) went with it";
    EXPECT_EQ(r->objects[0]->name, "LEAF");
}

// A later block of a kept block's name that is left out (empty and never placed) leaves the
// inserts of the first in place.
TEST(DxfBlocks, AnEmptyLaterBlockOfANameKeepsTheInsertsOfTheFirst)
{
    auto r = Dxf_NewReader(nullptr, "same.dxf");
    DxfObject* first = block(r.get(), "A", {}, true);
    block(r.get(), "A", {});
    topInsert(r.get(), "A");
    Dxf_OrderBlocks(r.get());
    EXPECT_EQ(Dxf_FindBlock(r.get(), "A"), first);
    EXPECT_EQ(r->objects.size(), 1u);
    EXPECT_EQ(orderedNames(*r), (std::vector<std::string> {"A:1"}));
}

TEST(DxfBlocks, DepthIsLimited)
{
    auto r = Dxf_NewReader(nullptr, "deep.dxf");
    // B0 inserts B1 and so on to B119, a chain without a cycle. Counted from the innermost, B119
    // has depth 1 and B20 has depth 100. B0 to B19 would be 101 to 120, so 100 blocks remain in
    // the order.
    for (int i = 0; i < 120; ++i)
        block(r.get(), "B" + std::to_string(i), i + 1 < 120 ? std::vector<std::string> {"B" + std::to_string(i + 1)}
                                                            : std::vector<std::string> {}, true);
    topInsert(r.get(), "B0");
    testing::internal::CaptureStderr();
    Dxf_OrderBlocks(r.get());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r->blocks.ordered.size(), 100u);
    for (const DxfObject* b : r->blocks.ordered)
        EXPECT_LE(b->depth, 100);
}

TEST(DxfBlocks, AttributesTakeTheDefinitionThatSharesMostOfTheirPlacing)
{
    auto r = Dxf_NewReader(nullptr, "att.dxf");
    std::vector<std::unique_ptr<DxfObject>> defs;
    struct Def {
        const char* tag;
        double rotation;
        int hjust, vjust;
    };
    // The second and third definitions are alike on purpose, to show which one wins a tie. The
    // loop gives them different boxes, so they can still be told apart.
    for (const Def& d : {Def {"REF", 0, 0, 0}, Def {"REF", 90, 1, 0}, Def {"REF", 90, 1, 0}, Def {"VAL", 90, 1, 2}}) {
        auto a = std::make_unique<DxfObject>();
        Dxf_ObjectInit(a.get(), kDxfAttdef, 0, 0, nullptr, nullptr, nullptr);
        a->tag = d.tag;
        a->rotation = d.rotation;
        a->hjust = d.hjust;
        a->vjust = d.vjust;
        // The size is read before the push, so each definition's box sits at x equal to its own
        // place in the block: 0, 1, 2, 3. The check of the resolved box at the end depends on
        // this.
        Dxf_ExtentsAdd(a.get(), {double(defs.size()), 0});
        defs.push_back(std::move(a));
    }
    DxfObject* b = Dxf_NewBlock(r.get(), "B", {}, 0, 0, nullptr, std::move(defs));
    DxfObject attrib;
    Dxf_ObjectInit(&attrib, kDxfAttrib, 0, 0, nullptr, nullptr, nullptr);
    struct Row {
        const char* tag;
        double rotation;
        int hjust, vjust;
        int expected; // the definition's place in the block, -1 none
    };
    // The tag must be equal, case included, so "ref" finds nothing. Among equal tags the count of
    // shared rotation, hjust and vjust decides, and a tie goes to the later definition. REF 90,0,0
    // shares two values with each of the three REF definitions and so takes place 2. VAL 0,0,0
    // shares none, yet it takes the one definition with its tag.
    for (const Row& row : {Row {"REF", 0, 0, 0, 0}, Row {"REF", 90, 1, 2, 2}, Row {"REF", 45, 0, 0, 0}, Row {"REF", 90, 0, 0, 2},
                           Row {"VAL", 0, 0, 0, 3}, Row {"ref", 0, 0, 0, -1}, Row {"NONE", 0, 0, 0, -1}}) {
        attrib.tag = row.tag;
        attrib.rotation = row.rotation;
        attrib.hjust = row.hjust;
        attrib.vjust = row.vjust;
        const DxfObject* match = Dxf_MatchAttdef(b, &attrib);
        EXPECT_EQ(match, row.expected < 0 ? nullptr : b->entities[size_t(row.expected)].get())
            << row.tag << " " << row.rotation << " " << row.hjust << " " << row.vjust;
    }
    // Resolved on an insert: a blank value takes the definition's box, a value keeps its own.
    topInsert(r.get(), "B");
    DxfObject* insert = r->objects.back().get();
    // Both attributes start with a box at 7. The blank one ends at 3, the box of the VAL
    // definition at place 3, while "R1" stays at 7.
    for (const char* value : {" ", "R1"}) {
        auto a = std::make_unique<DxfObject>();
        Dxf_ObjectInit(a.get(), kDxfAttrib, 0, 0, nullptr, nullptr, nullptr);
        a->tag = "VAL";
        a->text = value;
        Dxf_ExtentsAdd(a.get(), {7, 7});
        insert->attribs.push_back(std::move(a));
    }
    Dxf_ResolveAttribs(r.get());
    EXPECT_EQ(insert->attribs[0]->attdef, b->entities[3].get());
    EXPECT_DOUBLE_EQ(insert->attribs[0]->xmin, 3.0);
    EXPECT_DOUBLE_EQ(insert->attribs[1]->xmin, 7.0);
}

TEST(DxfSettings, SectorAngleHundredthsComeIntoOneTurn)
{
    struct Row {
        int32_t in, out;
    };
    // Whole turns come off while the value is above 36000 and go on while it is below 0, so the
    // result lies in 0 to 36000 with both ends allowed. That is why 72000 gives 36000, a full
    // turn, while -36000 gives 0.
    for (const Row& row : {Row {45000, 9000}, Row {-100, 35900}, Row {0, 0}, Row {36000, 36000}, Row {36001, 1},
                           Row {40000, 4000}, Row {-9000, 27000}, Row {-36000, 0}, Row {72000, 36000}})
        EXPECT_EQ(Dxf_NormaliseHundredths(row.in), row.out) << row.in;
}

TEST(DxfSettings, ScaleShownWithMoreDecimalsWhileItWouldReadZero)
{
    EXPECT_EQ(DxfImportDlg_ScaleText(1.0), "1.00");
    // The text is cut, not rounded: 0.3575 would round to 0.36. Decimals are added only until a
    // digit other than zero shows, and five is the limit, so 0.000001 still reads as zero.
    EXPECT_EQ(DxfImportDlg_ScaleText(0.3575), "0.35");
    EXPECT_EQ(DxfImportDlg_ScaleText(0.004), "0.004");
    EXPECT_EQ(DxfImportDlg_ScaleText(0.00001), "0.00001");
    EXPECT_EQ(DxfImportDlg_ScaleText(0.000001), "0.00000");
    int32_t n = 0, d = 0;
    // The fraction is a power of ten and is not reduced: 2.5 gives 25/10, not 5/2. A whole number
    // keeps the denominator 1.
    DxfScale_ToFraction(2.5, &n, &d);
    EXPECT_EQ(n, 25);
    EXPECT_EQ(d, 10);
    DxfScale_ToFraction(0.5, &n, &d);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(d, 10);
    DxfScale_ToFraction(3, &n, &d);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 1);
    double v = 0;
    EXPECT_TRUE(DxfImportDlg_OneNumber("12.5", &v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    // The whole text has to be one number. Trailing letters, an empty field and a second number
    // are refused, and the dialog's edits depend on this to reject "1x" or "1 mm".
    EXPECT_FALSE(DxfImportDlg_OneNumber("12x", &v));
    EXPECT_FALSE(DxfImportDlg_OneNumber("", &v));
    EXPECT_FALSE(DxfImportDlg_OneNumber("1 2", &v));
}

TEST(DxfSettings, FreshReaderHasTheBuiltInDefaults)
{
    auto r = Dxf_NewReader(nullptr, "");
    // Lengths are in design units, 500,000 to the millimetre or 12,700,000 to the inch. So 1905000
    // is 3.81 mm (0.15 inch), 25400 is 0.002 inch and 127000 is 0.01 inch.
    EXPECT_EQ(r->flashThreshold, 1905000);
    EXPECT_EQ(r->circleThreshold, 1905000);
    EXPECT_EQ(r->defaultLineWidth, 25400);
    EXPECT_EQ(r->defaultTextLineWidth, 25400);
    EXPECT_EQ(r->sectorDistance, 127000);
    EXPECT_EQ(r->sectorByAngle, 1);
    EXPECT_EQ(r->compressBlocks, 1);
    EXPECT_EQ(r->explodeLinetypes, 0);
    EXPECT_EQ(r->fillClosed, 0);
    EXPECT_EQ(r->squareEnds, 0);
    EXPECT_EQ(r->importUnit, 2) << "no workspace: inch";
}

// The choice is a set of bits: 1 explodes, 2 flashes, 4 makes a part, and 8 leaves the decision to
// the threshold. So 9 is explode by threshold and 10 is flash by threshold. Resolving swaps 1 and
// 2 only while 8 is set, and it keeps the 8 so that a later threshold can decide again.
TEST(DxfSettings, BlockChoiceByThresholdNeverFlashesATextBlock)
{
    auto r = Dxf_NewReader(nullptr, "");
    r->importUnit = 1;
    DxfObject* small = block(r.get(), "S", {}, true);
    small->xmin = small->ymin = 0;
    small->xmax = small->ymax = 1; // 1 mm: 500,000 units, below 1,905,000
    EXPECT_EQ(DxfBlocks_ResolveThreshold(r.get(), small, 9), 10) << "flash";
    EXPECT_EQ(DxfBlocks_ResolveThreshold(r.get(), small, 12), 12) << "a part stays a part";
    EXPECT_EQ(DxfBlocks_ResolveThreshold(r.get(), small, 2), 2) << "no threshold bit";
    small->cannotFlash = 1;
    EXPECT_EQ(DxfBlocks_ResolveThreshold(r.get(), small, 9), 9);
    small->cannotFlash = 0;
    // 3.81 mm is 1,905,000 units, equal to the threshold. A block must be smaller than the
    // threshold to flash, so the earlier flash choice 10 turns back into 9.
    small->xmax = 3.81; // exactly the threshold
    EXPECT_EQ(DxfBlocks_ResolveThreshold(r.get(), small, 10), 9);
}

TEST_F(DxfImport, SettingStatementsChangeThePendingReaderOnly)
{
    EXPECT_EQ(Cmd_RunOp(f_.w, kDxfOpImportScale, 250, 0, 0, 0, 0, nullptr), 0) << "no reader pending";
    // The workspace state takes over the new reader, and r below is a plain pointer into it. It
    // stays good while that reader is pending. No file is read, as the statements need only a
    // pending reader.
    Dxf_WsState(f_.w)->pending = Dxf_NewReader(f_.w, "p.dxf");
    DxfReader* r = Dxf_PendingReader(f_.w);
    // The plain scale statement counts in hundredths: 250 is 2.5. The other one takes a numerator
    // and a denominator, and a denominator of 0 means hundredths again, so 3 over 0 is 0.03 and 25
    // over 10 is 2.5.
    Cmd_RunOp(f_.w, kDxfOpImportScale, 250, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(r->userScale, 2.5);
    Cmd_RunOp(f_.w, kDxfOpImportScale1, 3, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(r->userScale, 0.03);
    Cmd_RunOp(f_.w, kDxfOpImportScale1, 25, 10, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(r->userScale, 2.5);
    // The angle comes in hundredths of a degree and is brought into one turn before it is stored:
    // -100 becomes 35900, which is 359 degrees.
    Cmd_RunOp(f_.w, kDxfOpSectorAngle, -100, 0, 0, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(r->sectorAngle, 359.0);
    struct Row {
        int32_t op;
        int32_t value;
        int32_t DxfReader::*field;
    };
    // Each statement gets a value of its own, so one that wrote into a neighbouring field would
    // show up.
    for (const Row& row : {Row {kDxfOpCircleThreshold, 111, &DxfReader::circleThreshold},
                           Row {kDxfOpLineWidth, 222, &DxfReader::defaultLineWidth},
                           Row {kDxfOpTextLineWidth, 333, &DxfReader::defaultTextLineWidth},
                           Row {kDxfOpFlashThreshold, 444, &DxfReader::flashThreshold},
                           Row {kDxfOpSectorDistance, 555, &DxfReader::sectorDistance}}) {
        Cmd_RunOp(f_.w, row.op, row.value, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(r->*row.field, row.value) << row.op;
    }
    struct Flag {
        int32_t op;
        int DxfReader::*field;
    };
    // Both 0 and 1 are sent because the built-in defaults differ: compressBlocks and sectorByAngle
    // start at 1, the others that are plain switches at 0. One value alone could pass without the
    // statement doing anything.
    for (const Flag& row : {Flag {kDxfOpFillClosed, &DxfReader::fillClosed}, Flag {kDxfOpSquareEnds, &DxfReader::squareEnds},
                            Flag {kDxfOpExplodeLinetypes, &DxfReader::explodeLinetypes},
                            Flag {kDxfOpSectorByAngle, &DxfReader::sectorByAngle},
                            Flag {kDxfOpCompressBlocks, &DxfReader::compressBlocks},
                            Flag {kDxfOpImportUnit, &DxfReader::importUnit}}) {
        Cmd_RunOp(f_.w, row.op, 0, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(r->*row.field, 0) << row.op;
        Cmd_RunOp(f_.w, row.op, 1, 0, 0, 0, 0, nullptr);
        EXPECT_EQ(r->*row.field, 1) << row.op;
    }
}

TEST_F(DxfImport, LayersTakeTheirOrdinalTypeFourAndTheColourTable)
{
    auto r = Dxf_NewReader(f_.w, "c.dxf");
    struct Row {
        const char* name;
        int colour, expected;
    };
    // The colours probe the table at its edges: 17 lands where 1 does, while 15 still has an entry
    // of its own. The expected value goes into both colour and altColour of the design layer.
    const Row rows[] = {{"A", 1, 4}, {"B", 17, 4}, {"C", 0, 0}, {"D", 7, 1}, {"E", 15, 15}};
    for (const Row& row : rows)
        Dxf_AddLayer(r.get(), row.name)->colour = row.colour;
    Dxf_CreateLayers(r.get());
    for (const Row& row : rows) {
        const DxfLayer* l = Dxf_FindLayer(r.get(), row.name);
        ASSERT_EQ(l->targets.size(), 1u);
        EXPECT_EQ(l->targets[0]->number, l->ordinal);
        EXPECT_EQ(l->targets[0]->type, 4);
        EXPECT_STREQ(l->targets[0]->name, row.name);
        EXPECT_EQ(l->targets[0]->colour, row.expected) << row.name;
        EXPECT_EQ(l->targets[0]->altColour, row.expected) << row.name;
    }
}

TEST_F(DxfImport, AppendPlacesLayersOnFreeLayersAndCancelLeavesTheDesign)
{
    // Layer 0 and 1 of the fixture hold data: an append may not draw onto them.
    const std::string path = file("a.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nONE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                           "0\nLINE\n8\nTWO\n10\n0\n20\n0\n11\n2\n21\n1\n0\nENDSEC\n0\nEOF\n");
    const int layers = layerCount(), items = itemCount();
    f_.w->interactive = 0; // as a macro: no dialogs, no follow-up
    // The import reads the file and makes the layers but adds no items yet. The reader stays
    // pending until a rollback or a conversion ends it, and both ends are tried here on the same
    // file.
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    DxfReader* r = Dxf_PendingReader(f_.w);
    ASSERT_NE(r, nullptr);
    Layer* one = Dxf_FindLayer(r, "ONE")->targets.at(0);
    Layer* two = Dxf_FindLayer(r, "TWO")->targets.at(0);
    EXPECT_NE(one, two);
    EXPECT_EQ(r->itemTotal, 4) << "the meter's total: two points a line";
    EXPECT_TRUE(Layer_IsUnused(f_.w, one));
    EXPECT_TRUE(Layer_IsUnused(f_.w, two));
    EXPECT_GT(layerCount(), layers);
    // The rollback ends the reader and takes back the layers made for it, so r, one and two must
    // not be used after this line.
    ASSERT_EQ(DxfOp_Rollback(f_.w), 1);
    EXPECT_EQ(Dxf_PendingReader(f_.w), nullptr);
    EXPECT_EQ(layerCount(), layers) << "the layers the append made went again";
    EXPECT_EQ(itemCount(), items) << "the design it appended to stays";
    // The append converted: the design keeps its items and gains the two lines.
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    // Another layer is made active first, so that the check after the conversion shows the
    // conversion choosing the first layer rather than a state left from before.
    LyrCmd_SetLayer(f_.w, 3);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    EXPECT_EQ(itemCount(), items + 2);
    EXPECT_EQ(LyrCmd_ActiveLayerNumber(f_.w), f_.w->layers->head->number) << "the first layer becomes active";
    EXPECT_EQ(Dxf_PendingReader(f_.w), nullptr);
}

// A drawing 1,000 units wide needs an offset in inch (12.7e9 units) but none in mm (5e8): the
// unit a macro gives after the read moves the fit with it, as the dialog's unit radios do, and
// the scale the macro gives stays.
TEST_F(DxfImport, MacroUnitAfterTheReadRefitsTheOffsets)
{
    const std::string path = file("wide.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nW\n10\n0\n20\n0\n11\n1000\n21\n0\n"
                                              "0\nENDSEC\n0\nEOF\n");
    f_.w->interactive = 0;
    // The editor unit is set before the import because the new reader starts from it. With inch,
    // the fit has to centre the drawing, and the middle of 0 to 1000 is the offset 500.
    Units_SetEditorUnit(f_.w, 2);
    // Returns the x values of the last item's vertices in design units, or nothing when the design
    // has no items. Converted items are appended, so right after a conversion the last item is the
    // line just imported. It reads the item as a line, so it suits only drawings that end in one.
    auto lastLine = [&]() -> std::vector<int32_t> {
        std::vector<int32_t> xs;
        Item* last = Item_Last(Dsn_Items(f_.w));
        for (const Vertex* v = last ? Vtx_First(last->line.vertices) : nullptr; v; v = Vtx_Next(v))
            xs.push_back(v->x);
        return xs;
    };
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    EXPECT_DOUBLE_EQ(Dxf_PendingReader(f_.w)->xOffset, 500.0) << "fitted in inch";
    // In millimetres the far end is 1000 times 500,000, or 500,000,000, which fits a 32-bit
    // coordinate. The offset of 500 fitted for inch must therefore go, or the line would not start
    // at 0.
    Cmd_RunOp(f_.w, kDxfOpImportUnit, 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(f_.w, kDxfOpImportScale1, 1, 1, 0, 0, 0, nullptr);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    EXPECT_EQ(lastLine(), (std::vector<int32_t> {0, 500000000}));
    // Given in the unit it was fitted for, the offset and the macro's scale stay.
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    // The unit is the one the fit was made for, so the offset of 500 stays. With the scale 1/100
    // the ends are -500 and +500 times 0.01 times 12,700,000, which is 63,500,000 to either side
    // of zero.
    Cmd_RunOp(f_.w, kDxfOpImportUnit, 2, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(f_.w, kDxfOpImportScale1, 1, 100, 0, 0, 0, nullptr);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    EXPECT_EQ(lastLine(), (std::vector<int32_t> {-63500000, 63500000}));
}

// Without a dialog (a macro) the blocks left to the size threshold are decided by the threshold
// the settings give: a 1 mm square flashes below the built-in 3.81 mm, is drawn above 0.5 mm.
TEST_F(DxfImport, MacroImportDecidesBlocksByTheThresholdGiven)
{
    // The corners of a DXF SOLID come in zigzag order: the third lies above the first and the
    // fourth above the second. That is why 0,1 stands before 1,1 here, and the shape is still a
    // plain square.
    const std::string path = file("sq.dxf", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSQ\n10\n0\n20\n0\n"
                                            "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
                                            "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                                            "0\nINSERT\n8\nPADS\n2\nSQ\n10\n5\n20\n5\n0\nENDSEC\n0\nEOF\n");
    f_.w->interactive = 0;
    // Counts the free nodes of the design, which is where a flashed block ends up. A design
    // without a node list counts as zero.
    auto nodes = [&]() {
        int n = 0;
        for (const NetNode* x = Dsn_Of(f_.w)->freeNodes ? static_cast<const NetNode*>(Dsn_Of(f_.w)->freeNodes->head) : nullptr; x;
             x = x->next)
            ++n;
        return n;
    };
    const int before = nodes(), items = itemCount();
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    // The unit comes after the read, so the choice has to wait for the conversion. In millimetres
    // the square is 500,000 units and lies below the built-in 1,905,000. In inch it would be
    // 12,700,000 and would not flash.
    Cmd_RunOp(f_.w, kDxfOpImportUnit, 1, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    EXPECT_EQ(nodes(), before + 1) << "flashed";
    EXPECT_EQ(itemCount(), items);
    ASSERT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 1);
    Cmd_RunOp(f_.w, kDxfOpImportUnit, 1, 0, 0, 0, 0, nullptr);
    // 250000 units is 0.5 mm, below the square's 500,000, so the block is drawn. The node count
    // then stays where the first import left it, and the item count rises by one.
    Cmd_RunOp(f_.w, kDxfOpFlashThreshold, 250000, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
    EXPECT_EQ(nodes(), before + 1);
    EXPECT_EQ(itemCount(), items + 1) << "drawn: one polygon";
}

TEST_F(DxfImport, FailedAppendLeavesTheDesign)
{
    const std::string path = file("bad.dxf", "this is no drawing\n");
    const int layers = layerCount(), items = itemCount();
    f_.w->interactive = 0;
    // The text file can be opened but is no drawing, and the missing file further down cannot be
    // opened at all. Both give 0 and must leave no layer or item behind.
    EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 0, 0), 0);
    EXPECT_EQ(layerCount(), layers);
    EXPECT_EQ(itemCount(), items);
    EXPECT_EQ(DxfOp_Import(f_.w, dir_.file("missing.dxf").c_str(), 0, 0), 0);
    EXPECT_EQ(itemCount(), items);
}

TEST_F(DxfImport, BadNumbersAreReportedWithFileAndLine)
{
    const std::string path = file("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\nx1\n20\n0\n11\n1\n21\n1\n"
                                                "0\nENDSEC\n0\nEOF\n");
    DxfWarnings warnings;
    auto r = Dxf_ReadFile(f_.w, path.c_str(), 1, &warnings);
    ASSERT_TRUE(r);
    const auto boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("broken.dxf, line 10:"), std::string::npos) << boxes[0];
}

TEST_F(DxfImport, DialogOkIssuesTheSettingsAndAScaleOfTwoAndAHalf)
{
    const std::string path = file("d.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                           "0\nENDSEC\n0\nEOF\n");
    Dxf_WsState(f_.w)->pending = Dxf_ReadFile(f_.w, path.c_str(), 1, nullptr);
    DxfReader* r = Dxf_PendingReader(f_.w);
    ASSERT_NE(r, nullptr);
    Dxf_Resolve(r);
    // Answers are queued before the dialog runs and played back once it opens, so the presses and
    // texts take effect in the order written here. In the import's dialogs 1998 is OK and 1999 is
    // Cancel.
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_Press(a, 1214); // mm
    UiResponder_SetText(a, 1117, "2.5");
    // The millimetre button was pressed first, so 0.2 is read in that unit: 0.2 times 500,000
    // gives the 100000 checked below.
    UiResponder_SetText(a, 1105, "0.2");
    UiResponder_SetCheck(a, 1175, 1);
    UiResponder_Press(a, 1199); // break blocks down to each layer
    UiResponder_Press(a, 1210); // sectorize by distance
    UiResponder_Press(a, 1998);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r), 1);
    EXPECT_EQ(r->compressBlocks, 0);
    EXPECT_EQ(r->sectorByAngle, 0);
    EXPECT_EQ(r->importUnit, 1);
    EXPECT_DOUBLE_EQ(r->userScale, 2.5);
    EXPECT_EQ(r->defaultLineWidth, 100000);
    EXPECT_EQ(r->fillClosed, 1);
    // A scale that is no number keeps the old one and leaves the dialog open: Cancel.
    const int b = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_SetText(b, 1117, "two");
    UiResponder_Press(b, 1998);
    // The first OK is refused because of the text, so the script needs this Cancel to end the
    // dialog. The message box has its own answer, queued below.
    UiResponder_Press(b, 1999);
    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r), 0);
    EXPECT_DOUBLE_EQ(r->userScale, 1.0) << "the fitted scale the dialog opened with";
}

TEST_F(DxfImport, FontsThatDoNotLoadFallBackToTheDefaultAndAreDropped)
{
    auto r = Dxf_NewReader(f_.w, "f.dxf");
    Dxf_FindOrAddFont(r.get(), "NOSUCH.SHX");
    // The flag is set by hand so that the load has something to clear. Otherwise the check below
    // could pass on a list that was never scanned.
    Dsn_Of(f_.w)->fontListing |= kFontListScanned;
    Dxf_LoadFonts(r.get());
    EXPECT_EQ(Dsn_Of(f_.w)->fontListing & kFontListScanned, 0) << "the next font list searches again";
    EXPECT_EQ(r->fontsDefaulted, 1);
    EXPECT_EQ(r->fonts[0]->font, LibFont_FindDefault(f_.w));
    EXPECT_EQ(Font_FindByFile(f_.w, "NOSUCH.SHX"), nullptr) << "a font the design did not know goes again";
}

// A TrueType style font is loaded by the font name read from its file in the AutoCAD font folder;
// without the folder it has no name, and the default font draws its texts without a box.
TEST_F(DxfImport, TrueTypeFontsAreNamedFromTheirFileInTheFontFolder)
{
    const std::string folder = "/usr/share/fonts/truetype/dejavu";
    // The test needs a real font file whose inner name differs from its file name, so it is
    // skipped where that file is not installed.
    if (!std::ifstream(folder + "/DejaVuSans.ttf"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    ASSERT_TRUE(Test_UseOwnSettings());
    Pref_WriteString("Preferences", "AcadFontDir", "");
    auto plain = Dxf_NewReader(f_.w, "f.dxf");
    Dxf_FindOrAddFont(plain.get(), "DejaVuSans.ttf");
    Dxf_LoadFonts(plain.get());
    EXPECT_EQ(plain->fontsDefaulted, 1);
    EXPECT_EQ(plain->fonts[0]->font, LibFont_FindDefault(f_.w));
    // With no folder set, the fallback is silent: the default font steps in and no message box
    // appears.
    EXPECT_TRUE(UiResponder_Boxes().empty());
    Pref_WriteString("Preferences", "AcadFontDir", folder.c_str());
    auto r = Dxf_NewReader(f_.w, "f.dxf");
    Dxf_FindOrAddFont(r.get(), "DejaVuSans.ttf");
    // A second font that the folder does not hold shows that the fallback is decided font by font.
    // The first loads under its own name, and only this one counts as defaulted.
    Dxf_FindOrAddFont(r.get(), "NoSuch.ttf");
    Dxf_LoadFonts(r.get());
    const FontRec* font = r->fonts[0]->font;
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->name, "DejaVu Sans");
    EXPECT_TRUE(font->flags & kFontLoaded);
    EXPECT_EQ(r->fonts[1]->font, LibFont_FindDefault(f_.w));
    EXPECT_EQ(r->fontsDefaulted, 1) << "for the file not in the folder";
    // The settings outlive this test, so the folder is emptied again for the tests that follow.
    Pref_WriteString("Preferences", "AcadFontDir", "");
}

TEST_F(DxfImport, SkippedObjectsDialogContinuesOrCancels)
{
    const std::vector<std::string> skipped {"INSERT", "HATCH"};
    UiResponder_Press(UiResponder_AnswerDialog("DXF_SKIP_DLG"), 1191);
    EXPECT_EQ(DxfSkipDlg_Run(f_.w, skipped), 0);
    // This answer is matched by the dialog's caption, the one above by its template name. The
    // string has to equal the caption letter for letter or the answer is not used.
    UiResponder_Press(UiResponder_AnswerDialog("Skiped Objects Report"), 1190);
    EXPECT_EQ(DxfSkipDlg_Run(f_.w, skipped), 1);
    // The import's dialogs: Cancel in the report rolls back, and the list is emptied either way.
    auto r = Dxf_NewReader(f_.w, "s.dxf");
    r->unknownEntities = skipped;
    UiResponder_Press(UiResponder_AnswerDialog("DXF_SKIP_DLG"), 1191);
    EXPECT_EQ(Dxf_RunImportDialogs(f_.w, r.get(), 1), 0);
    EXPECT_TRUE(r->unknownEntities.empty());
    // The previous call emptied the list, so no report opens and none is queued. The result is 1
    // even though no answer is waiting.
    EXPECT_EQ(Dxf_RunImportDialogs(f_.w, r.get(), 1), 1) << "nothing skipped, no import dialog asked";
}

// A reader with the design layers of its DXF layers and three blocks of the sizes given (mm).
class DxfImportDialog : public DxfImport {
protected:
    // The base set-up runs first because the reader is made for its workspace. Resolving then
    // gives the DXF layers their design layers, which the layer mapping tests change.
    void SetUp() override
    {
        DxfImport::SetUp();
        r_ = Dxf_NewReader(f_.w, "dlg.dxf");
        for (const char* name : {"EDGE", "PADS"})
            Dxf_AddLayer(r_.get(), name);
        for (const char* name : {"BIG", "SMALL", "TEXT"}) {
            block(r_.get(), name, {}, true);
            topInsert(r_.get(), name);
        }
        Dxf_Resolve(r_.get());
        r_->importUnit = 1;
        // The blocks' point lists hold nothing to measure, so the boxes are set by hand after
        // resolving. In millimetres BIG is 2,500,000 units, above the threshold of 1,905,000, and
        // the other two are 500,000, below it. The indexes rely on the blocks keeping the order in
        // which they were made.
        const double sizes[] = {5, 1, 1};
        for (size_t i = 0; i < 3; ++i) {
            DxfObject* b = r_->blocks.blocks[i].get();
            b->xmin = b->ymin = 0;
            b->xmax = b->ymax = sizes[i];
        }
        // TEXT is as small as SMALL, so whenever the two get different choices, this flag is the
        // reason.
        r_->blocks.blocks[2]->cannotFlash = 1;
    }
    void TearDown() override
    {
        // The reader goes first, since its layers point at design layers that belong to the
        // workspace the base class takes down.
        r_.reset();
        DxfImport::TearDown();
    }
    // Gives the choice bits of BIG, SMALL and TEXT in that order, which is also the order of the
    // rows in the block list.
    std::vector<int> choices()
    {
        std::vector<int> out;
        for (const auto& b : r_->blocks.blocks)
            out.push_back(b->options);
        return out;
    }
    // Returns layer numbers rather than pointers, so a list taken before a dialog can be compared
    // with one taken after it.
    std::vector<int> targetNumbers(const char* layer)
    {
        std::vector<int> out;
        for (const Layer* l : Dxf_FindLayer(r_.get(), layer)->targets)
            out.push_back(l->number);
        return out;
    }
    std::unique_ptr<DxfReader> r_;
};

TEST_F(DxfImportDialog, BlockListOpensWithTheThresholdChoicesAndOkKeepsTheEdits)
{
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_Press(a, 1102);
    const int b = UiResponder_AnswerDialog("DXF_BLOCKS_DLG");
    // The list opens with 9, 10 and 9. Unchecking takes the threshold bit away and leaves 1, 2 and
    // 1.
    UiResponder_Press(b, 1109); // uncheck all: the choices stay as the threshold made them
    // The same button alternates: the first press gives 1, 1, 1 and the second 2, 2, 1. The
    // buttons of a row start at 1150 plus three times the row counted from 0, in the order
    // explode, flash, part. The last two presses therefore give 4 for BIG and change nothing for
    // TEXT.
    UiResponder_Press(b, 1110); // explode all
    UiResponder_Press(b, 1110); // flash all: not the text block
    UiResponder_Press(b, 1150 + 2); // row 1 (BIG): part
    UiResponder_Press(b, 1150 + 3 * 2 + 1); // row 3 (TEXT): flash, refused
    UiResponder_Press(b, 1998);
    // The import dialog itself is cancelled, yet the choices confirmed in the block list stay on
    // the blocks.
    UiResponder_Press(a, 1999);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(choices(), (std::vector<int> {4, 2, 1}));
}

TEST_F(DxfImportDialog, BlockListCancelKeepsTheChoicesAndTheThresholdComesFromTheEdit)
{
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_Press(a, 1102);
    const int b = UiResponder_AnswerDialog("DXF_BLOCKS_DLG");
    UiResponder_Press(b, 1109);
    UiResponder_Press(b, 1110);
    UiResponder_Press(b, 1999);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 0);
    // The edits are gone, but what the threshold decided on opening the list remains, with bit 8
    // still set.
    EXPECT_EQ(choices(), (std::vector<int> {9, 10, 9})) << "threshold 3.81 mm: the small block flashes";
    // A threshold of 0.5 mm typed before the list opens: every block explodes by its size; a
    // row ticked off keeps its choice, one ticked on again is decided by the threshold.
    const int c = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_SetText(c, 1104, "0.5");
    UiResponder_Press(c, 1102);
    const int d = UiResponder_AnswerDialog("DXF_BLOCKS_DLG");
    UiResponder_Press(d, 1120 + 1); // SMALL: off
    // Ticking SMALL off leaves 1, and this press makes it 2, a flash the threshold no longer
    // overrules. BIG is ticked off and on again and returns to 9, decided by its size.
    UiResponder_Press(d, 1150 + 3 + 1); // SMALL: flash
    UiResponder_Press(d, 1120); // BIG: off
    UiResponder_Press(d, 1120); // BIG: on again
    UiResponder_Press(d, 1998);
    UiResponder_Press(c, 1999);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 0);
    // 0.5 mm is 250000 units. The threshold typed for the list is kept by the reader although the
    // import dialog ends with Cancel.
    EXPECT_EQ(r_->flashThreshold, 250000);
    EXPECT_EQ(choices(), (std::vector<int> {9, 2, 9}));
    // Not one number: the list does not open.
    const int e = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_SetText(e, 1104, "1 mm");
    UiResponder_Press(e, 1102);
    UiResponder_Press(e, 1999);
    const int unused = UiResponder_AnswerDialog("DXF_BLOCKS_DLG");
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 0);
    // The answer queued for the block list is still waiting, which proves that the list never
    // opened.
    EXPECT_EQ(UiResponder_Pending(), 1) << unused;
}

// Save Defaults writes what the dialog shows, not yet issued: a length that is no number is left
// out, and the reader keeps its settings.
TEST_F(DxfImportDialog, SaveDefaultsWritesTheShownValues)
{
    ASSERT_TRUE(Test_UseOwnSettings());
    // The settings last from test to test. A value saved earlier would still be read at the end
    // and hide that this save left the key out.
    Pref_WriteString("DXFIMPORT", "DXFIN_CIRCLETHRESHOLD", nullptr); // what an earlier test saved
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_SetText(a, 1105, "0.3");
    UiResponder_SetText(a, 1177, "1x");
    // The angle is brought into one turn on saving, so -90 is stored as 270. The line width of 0.3
    // is in millimetres and is stored in design units as 150000.
    UiResponder_SetText(a, 1181, "-90");
    UiResponder_Press(a, 1210);
    UiResponder_Press(a, 1193);
    UiResponder_Press(a, 1999);
    UiResponder_AnswerBox("Info", kIdOk);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 0);
    // Reads a saved key with an empty default, so a key that was never written comes back as an
    // empty string.
    auto read = [](const char* key) {
        char v[80] = "";
        Pref_ReadString("DXFIMPORT", key, "", v, sizeof v);
        return std::string(v);
    };
    EXPECT_EQ(read("DXFIN_DEFAULTLINEWIDTH"), "150000");
    EXPECT_EQ(read("DXFIN_CIRCLETHRESHOLD"), "");
    EXPECT_EQ(read("DXFIN_SECTORIZEANGLE"), "270.000000");
    EXPECT_EQ(read("DXFIN_SECTORIZEBYANGLE"), "0");
    EXPECT_EQ(read("DXFIN_UNIT"), "1");
    // The dialog ended with Cancel, so the reader still has its built-in width and sectors by
    // angle, though the saved defaults hold the new values.
    EXPECT_EQ(r_->defaultLineWidth, 25400);
    EXPECT_EQ(r_->sectorByAngle, 1);
}

TEST_F(DxfImportDialog, LayerMappingGivesEachDxfLayerTheTargetsOfItsRow)
{
    const std::vector<int> edge = targetNumbers("EDGE");
    ASSERT_EQ(edge.size(), 1u);
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    // This only ticks the layer mapping. The mapping dialog opens after the OK on the next line,
    // which is why its answer is queued separately.
    UiResponder_Press(a, 1100);
    UiResponder_Press(a, 1998);
    // Rows in name order: "0", EDGE, PADS; PADS goes to every layer of the design.
    const int m = UiResponder_AnswerDialog("LYRMAP_DLG");
    // The row buttons start at 1100 for the row "0", so 1102 is PADS, and 1101 further down is
    // EDGE. Pressing one opens the layer list of that row.
    UiResponder_Press(m, 1102);
    UiResponder_Press(m, 1998);
    const int s = UiResponder_AnswerDialog("MLYRMAP_DLG");
    UiResponder_Press(s, 1633); // all off: the layer had a target
    UiResponder_Press(s, 1633); // all on
    UiResponder_Press(s, 1998);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 1);
    // The expected numbers come from walking the design's list, so the test does not depend on how
    // many layers the fixture has or the set-up added.
    std::vector<int> every;
    for (const Layer* l = Layer_CurrentList(f_.w)->head; l; l = l->next)
        every.push_back(l->number);
    EXPECT_EQ(targetNumbers("PADS"), every);
    EXPECT_EQ(targetNumbers("EDGE"), edge);
    // Cancel leaves the targets.
    const int b = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_Press(b, 1100);
    UiResponder_Press(b, 1998);
    const int n = UiResponder_AnswerDialog("LYRMAP_DLG");
    UiResponder_Press(n, 1101);
    // The inner list is confirmed with no layers chosen, but the mapping around it is cancelled,
    // so EDGE keeps its target. The import dialog still returns 1, because cancelling the mapping
    // does not cancel the import.
    UiResponder_Press(n, 1999);
    const int t = UiResponder_AnswerDialog("MLYRMAP_DLG");
    UiResponder_Press(t, 1633); // all off
    UiResponder_Press(t, 1998);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 1);
    EXPECT_EQ(targetNumbers("EDGE"), edge);
}

TEST_F(DxfImportDialog, FontMappingGivesTheFontRecordTheFontChosen)
{
    // A record the default font did not take yet: the one font of the list is chosen for it.
    Dxf_FindOrAddFont(r_.get(), "NOSUCH.SHX")->font = nullptr;
    Dsn_Of(f_.w)->fontListing |= kFontListScanned; // no scan of the folders and the system
    Pref_InitStartup(Test_BinPath("/test_translators").c_str()); // the default font's folder
    // The result is kept and checked only after the start-up settings are reset. A failed check
    // ends the test at once and would otherwise leave them in place for the tests that follow.
    const int loaded = Efn_LoadDefault(f_.w);
    Pref_ResetStartup();
    ASSERT_EQ(loaded, 1);
    FontRec* other = LibFont_FindDefault(f_.w);
    ASSERT_NE(other, nullptr);
    const int a = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
    UiResponder_Press(a, 1101);
    UiResponder_Press(a, 1998);
    const int m = UiResponder_AnswerDialog("FONTMAP_DLG");
    UiResponder_Press(m, kFontMapSelect);
    UiResponder_Press(m, kFontMapOk);
    const int pick = UiResponder_AnswerDialog("SELECTFONT_DLG");
    // Selects row 0, the first and only font in the list. The flag set above keeps a scan from
    // adding others, which would make that row uncertain.
    UiResponder_Send(pick, kSelFontList, kLbSetCurSel, 0, 0);
    UiResponder_Press(pick, kIdOk);
    EXPECT_EQ(DxfImportDlg_Run(f_.w, r_.get()), 1);
    EXPECT_EQ(r_->fonts[0]->font, other);
}

TEST_F(DxfImport, SavedDefaultsComeBackOnlyWhenLoaded)
{
    ASSERT_TRUE(Test_UseOwnSettings());
    auto r = Dxf_NewReader(f_.w, "");
    r->importUnit = 1;
    r->flashThreshold = 1000;
    // An angle beyond one turn is chosen on purpose: 400 degrees is 40000 hundredths, which comes
    // down to 4000.
    r->sectorAngle = 400;
    r->explodeLinetypes = 1;
    DxfImportDlg_SaveDefaults(r.get());
    // A second reader is needed because the first already holds the values it saved. Only a fresh
    // one can show that nothing is loaded until it is asked for.
    auto fresh = Dxf_NewReader(f_.w, "");
    EXPECT_EQ(fresh->flashThreshold, 1905000) << "a new import starts from the built-in defaults";
    DxfImportDlg_LoadDefaults(fresh.get());
    EXPECT_EQ(fresh->importUnit, 1);
    EXPECT_EQ(fresh->flashThreshold, 1000);
    EXPECT_DOUBLE_EQ(fresh->sectorAngle, 40.0) << "400 degrees is saved as 40";
    EXPECT_EQ(fresh->explodeLinetypes, 1);
}

} // namespace
