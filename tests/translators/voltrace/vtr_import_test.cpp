// The Voltrace import of whole files: a V3.0 board in mils and a V4.0 board in millimetres come in
// with their layer names and types, colours, vias, pad stacks, texts and lock values, and the
// sections not read yet are reported with their line counts; a file whose data comes before its
// *PCB* section, and hostile lines, are refused by name and line and leave a cleared design.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/ap_donut.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/padstack.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string rather
// than an error, so in boardWith it shows up as a line that is not found.
std::string readText(const std::string& path)
{
    // Binary mode keeps the line ends as they are in the file. boardWith looks for lines enclosed
    // in bare line feeds and counts them, so the fixtures need line feeds without carriage
    // returns.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The hostile rows and the lock test quote lines of the V3.0 board word for word, and the tests
// compare names and sizes from both boards. A change to a fixture therefore has to be followed
// here.
constexpr const char* kV30 = "/voltrace/board_v30.asc";
constexpr const char* kV40 = "/voltrace/board_v40.asc";

// Adds lookups into the design that importFile has filled. They return null for what is not there
// instead of failing, so a test can assert presence as well as absence.
class VtrImportTest : public VtrTest {
protected:
    // Walks the padstack table's list and passes over entries whose used flag is off. A name that
    // only an unused entry carries counts as missing.
    Padstack* padstack(const char* name)
    {
        for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
            if (p->used && std::string(p->name) == name)
                return p;
        return nullptr;
    }
    // Gets the pad of a stack on one layer by way of its aperture number. layerNumber counts from
    // 0 while the file counts its layers from 1, so file layer 2 is asked for as 1.
    const Aperture* pad(Padstack* p, int32_t layerNumber)
    {
        // Null comes back both for a null padstack and for a layer without a pad. Tests that
        // expect no pad must first assert that the stack itself was found, or they would pass for
        // the wrong reason.
        const int32_t a = p ? Pstk_PadAperture(p, layer(layerNumber)) : -1;
        return a < 0 ? nullptr : Dcode_GetAperture(Dcode_TableOf(f_.w), a);
    }
    // Finds the first text item whose whole string matches, case included.
    Item* text(const char* string)
    {
        // Items of every kind share this list, so the kind is checked before the string is asked
        // for. s starts as null for each item, so no string is carried over from the one before.
        for (Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
            const char* s = nullptr;
            if (Item_GetKind(i) == kItemText) {
                Item_GetText(f_.w, i, &s, nullptr, nullptr, nullptr);
                if (s && std::string(s) == string)
                    return i;
            }
        }
        return nullptr;
    }
    // Counts design items of all kinds. A result of 0 is how the tests recognise a cleared design.
    int itemCount()
    {
        int n = 0;
        for (Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
            ++n;
        return n;
    }
    // The fixture with its first line equal to `from` replaced by `to`; *line its number.
    std::string boardWith(const char* fixture, const std::string& from, const std::string& to, int* line)
    {
        std::string board = readText(Test_DataPath(fixture));
        // The line feeds on both sides make `from` match a whole line and not a part of one. The
        // first line of the file, and a last line without a line feed, can therefore not be
        // replaced.
        const size_t at = board.find("\n" + from + "\n");
        // A fatal assertion cannot be used in a function that returns a value, so a miss is
        // recorded here and the board is written without the replacement. *line then keeps the
        // caller's value, which is why callers set it first.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            board.replace(at + 1, from.size(), to);
            *line = 2 + static_cast<int>(std::count(board.begin(), board.begin() + static_cast<long>(at), '\n'));
        }
        return writeTemp(board);
    }
};

// One expected layer: its number counted from 0 as layer() takes it, its name after the import,
// and its type code.
struct LayerRow {
    int32_t number;
    const char* name;
    int32_t type;
};

// Checks the V3.0 board part by part: layers, colours, pad stacks, texts, lock values, and last
// the route of one net. Lookups that later lines depend on are fatal assertions, because going on
// would dereference null.
TEST_F(VtrImportTest, V30BoardInMilsComesInWithLayersViasTextsAndLocks)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kV30), &log), 1) << log;
    // The associated layers of the top and bottom layers get the silk, mask and paste types; the
    // assembly types become unassigned at the end; two-word names are joined by underscores. The
    // CAM plane of NET1 is a power layer; the mixed plane GND is not.
    const LayerRow rows[] = {{0, "Top_Side", 0},         {1, "GND", 1},
                             {2, "Inner_Signal", 2},     {3, "Bottom_Side", 3},
                             {25, "Silkscreen_Top", 7},  {28, "Silkscreen_Bott", 8},
                             {20, "Solder_Mask_Top", 11}, {27, "Solder_Mask_Bot", 12},
                             {22, "Paste_Mask_Top", 19}, {21, "Paste_Mask_Bott", 20},
                             {19, "Assembly_Top", 4},    {26, "Assembly_Bottom", 4},
                             {31, "BrevikZeroLyr", 4}};
    for (const LayerRow& row : rows) {
        Layer* l = layer(row.number);
        ASSERT_NE(l, nullptr) << row.number << "\n" << log;
        EXPECT_STREQ(Layer_GetName(l), row.name) << row.number;
        EXPECT_EQ(Layer_GetType(l), row.type) << row.number;
    }
    EXPECT_EQ(layer(0)->paired, layer(3)) << "top and bottom pair";
    // TRKCOL 3 4 5 6: Trazel colours 0, 7, 6 and 3; the layer data's ROUTE 4 of layer 26.
    EXPECT_EQ(layer(0)->colour, 0);
    EXPECT_EQ(layer(1)->colour, 7);
    EXPECT_EQ(layer(2)->colour, 6);
    EXPECT_EQ(layer(3)->colour, 3);
    // ROUTE 4 goes through the same colour mapping as TRKCOL 4 and gives 7. File layer 26 is
    // layer(25).
    EXPECT_EQ(layer(25)->colour, 7);

    Padstack* standard = padstack("STANDARDVIA");
    ASSERT_NE(standard, nullptr);
    // All four copper layers must have a pad, the inner ones as well as the two outer ones.
    for (int32_t n = 0; n <= 3; ++n) {
        const Aperture* a = pad(standard, n);
        ASSERT_NE(a, nullptr) << n;
        EXPECT_EQ(a->GetType(), 1) << n;
        EXPECT_EQ(Ap_GetWidth(a), 60 * kMilUnits) << n;
    }
    // The number after the via's name is its drill, here 35 mils. The span of -1 stands where the
    // buried via below has the id of a layer set.
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, standard), 35 * kMilUnits);
    EXPECT_EQ(Pstk_GetLayerSpan(standard), -1);
    Padstack* square = padstack("SQUAREVIA");
    ASSERT_NE(square, nullptr);
    // One stack can have different shapes on different layers: the outer layers get aperture type
    // 2 and the inner layer checked here gets type 1.
    EXPECT_EQ(pad(square, 0)->GetType(), 2);
    EXPECT_EQ(pad(square, 1)->GetType(), 1);
    EXPECT_EQ(pad(square, 3)->GetType(), 2);
    // The buried via spans file layers 2 and 3 and has pads there only.
    Padstack* buried = padstack("BURIED23");
    ASSERT_NE(buried, nullptr);
    EXPECT_EQ(pad(buried, 0), nullptr);
    EXPECT_EQ(Ap_GetWidth(pad(buried, 1)), 24 * kMilUnits);
    EXPECT_EQ(Ap_GetWidth(pad(buried, 2)), 24 * kMilUnits);
    // The span is an id that has to be looked up in the design's list of layer sets. "BURIED23 12
    // 2 2 3" gives a drill of 12, two pad lines, and layers 2 to 3, so the set has two members.
    const LayerSet* span = LSet_Find(LSet_DesignList(f_.w), Pstk_GetLayerSpan(buried));
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->type, kLSetBlindBuried);
    EXPECT_EQ(LSet_CountMembers(span), 2);
    // This message is a report and not a refusal: the import above still returned 1.
    EXPECT_NE(log.find("pads on inner layers only"), std::string::npos) << log;
    // A hole without pads is a non-plated padstack of its drill.
    Padstack* hole = padstack("NPTHOLE");
    ASSERT_NE(hole, nullptr);
    EXPECT_TRUE(Pstk_IsNonPlated(hole));
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, hole), 125 * kMilUnits);

    Item* board = text("TRAZEL TEST BOARD");
    ASSERT_NE(board, nullptr) << log;
    // The record reads "100 200 0.0 26 80 8 N LEFT DOWN": the point 100, 200, file layer 26,
    // height 80, stroke width 8, no mirroring, and the justification words. File layer 26 is
    // layer(25), and LEFT DOWN becomes justification 17.
    EXPECT_EQ(board->layer, layer(25));
    EXPECT_EQ(Item_TextGetStart(board).x, 100 * kMilUnits) << "left and bottom: at its point";
    EXPECT_EQ(Item_TextGetStart(board).y, 200 * kMilUnits);
    EXPECT_EQ(Item_TextGetStyle(board)->justification, 17);
    EXPECT_EQ(Item_TextGetStyle(board)->height, 80 * kMilUnits);
    ASSERT_NE(Item_TextGetStyle(board)->font, nullptr);
    EXPECT_STREQ(Item_TextGetStyle(board)->font->name, "ROMANSIM");
    Item* bottom = text("BOTTOM SIDE");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->layer, layer(28));
    EXPECT_TRUE(Item_TextGetStyle(bottom)->flags & kTextMirrored);
    ASSERT_NE(text("REV B"), nullptr);
    // File layer 0 has no counterpart one number lower, so its text goes to the BrevikZeroLyr
    // layer, number 31 on this board and 251 on the V4.0 board.
    Item* zero = text("CATCH-ALL");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->layer, layer(31)) << "file layer 0 is the catch-all layer";

    // The lock values are kept as board attributes, found by a pair of keys. They are stored only
    // as a pair, which LockValuesGoInOnlyWhenBothHaveAValue checks.
    const AttrEntry* lock1 = Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock1");
    const AttrEntry* lock2 = Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock2");
    ASSERT_NE(lock1, nullptr);
    ASSERT_NE(lock2, nullptr);
    EXPECT_STREQ(lock1->value, "7F3A-11");
    EXPECT_STREQ(lock2->value, "C0DE-42");

    // Every section is read.
    for (const char* section : {"ROUTE", "LINES", "PART", "MISC", "POUR"})
        EXPECT_EQ(log.find(std::string(section) + " "), std::string::npos) << log;

    // The route: a run on layer 1 to the via, where it goes on on layer 4.
    Net* net = Net_FindByName(f_.w, "NET1");
    ASSERT_NE(net, nullptr);
    // Gathers the layer and the x of the first vertex of each line item in list order. The
    // comparison below thus also fixes the number of runs and their order.
    std::vector<std::pair<Layer*, int32_t>> runs;
    for (Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
        if (Item_GetKind(i) == kItemLine) // the net's pour is a polygon beside them
            runs.emplace_back(i->layer, Vtx_First(Item_GetVertices(i))->x);
    // The second run starts at x 1000, exactly where the via stands, but on layer(3), which is
    // file layer 4.
    const std::vector<std::pair<Layer*, int32_t>> expected = {{layer(0), 560 * kMilUnits}, {layer(3), 1000 * kMilUnits}};
    EXPECT_EQ(runs, expected);
    // The count is asserted before the head of the list is taken, since an empty list would have
    // no via to read.
    ASSERT_EQ(Net_GetVias(net)->count, 1);
    const Via* via = static_cast<const Via*>(Net_GetVias(net)->head);
    EXPECT_EQ(via->x, 1000 * kMilUnits);
    EXPECT_STREQ(via->padstack->name, "STANDARDVIA");
}

// The same kind of check for a millimetre board. One millimetre is 500000 design units, so the
// expected 300000 stands for 0.6 mm and 150000 for 0.3 mm.
TEST_F(VtrImportTest, V40BoardInMillimetresComesInWithItsPadShapes)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath(kV40), &log), 1) << log;
    // The CAM planes of GND and of VCC and +3V3 are power layers.
    const LayerRow rows[] = {{0, "Top", 0},           {1, "Ground_Plane", 2},     {2, "Signal_3", 1},
                             {3, "Signal_4", 1},      {4, "Power_Plane", 2},      {5, "Bottom", 3},
                             {100, "Silkscreen_Top", 7}, {101, "Silkscreen_Bott", 8}, {102, "Solder_Mask_Top", 11},
                             {103, "Solder_Mask_Bot", 12}, {251, "BrevikZeroLyr", 4}};
    for (const LayerRow& row : rows) {
        Layer* l = layer(row.number);
        ASSERT_NE(l, nullptr) << row.number << "\n" << log;
        EXPECT_STREQ(Layer_GetName(l), row.name) << row.number;
        EXPECT_EQ(Layer_GetType(l), row.type) << row.number;
    }
    // Indexed by layer number. Tokens 3 to 6 give 0, 7, 6 and 3 just as on the V3.0 board.
    const int32_t colours[] = {1, 0, 7, 6, 3, 2}; // TRKCOL 2 3 4 5 6 7 of its 65 tokens
    for (int32_t n = 0; n < 6; ++n)
        EXPECT_EQ(layer(n)->colour, colours[n]) << n;

    Padstack* thru = padstack("THRU06");
    ASSERT_NE(thru, nullptr);
    EXPECT_EQ(Ap_GetWidth(pad(thru, 0)), 300000);
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_EQ(Ap_GetWidth(pad(thru, n)), 250000) << n;
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, thru), 150000);
    // Start layer 2, end layer 5: the set of file layers 2 to 5, pads from its top to its bottom.
    Padstack* blind = padstack("BLIND25");
    ASSERT_NE(blind, nullptr);
    // The layers just outside the span, 0 and 5, are checked as well as those inside it, so a span
    // that is one layer too wide at either end fails.
    EXPECT_EQ(pad(blind, 0), nullptr);
    EXPECT_EQ(Ap_GetWidth(pad(blind, 1)), 175000);
    EXPECT_EQ(Ap_GetWidth(pad(blind, 2)), 150000);
    EXPECT_EQ(Ap_GetWidth(pad(blind, 3)), 150000);
    EXPECT_EQ(Ap_GetWidth(pad(blind, 4)), 175000);
    EXPECT_EQ(pad(blind, 5), nullptr);
    const LayerSet* set = LSet_Find(LSet_DesignList(f_.w), Pstk_GetLayerSpan(blind));
    ASSERT_NE(set, nullptr);
    // File layers 2, 3, 4 and 5 make four members, both ends included.
    EXPECT_EQ(LSet_CountMembers(set), 4);

    Padstack* fingers = padstack("FINGERS");
    ASSERT_NE(fingers, nullptr);
    const Aperture* top = pad(fingers, 0); // OF at 90 degrees: 0.4 by 1.2, not turned
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetType(), 9);
    // 0.4 mm is 200000 units and 1.2 mm is 600000. At 90 degrees the long side is stored as the
    // height and the rotation stays 0.
    EXPECT_EQ(Ap_GetWidth(top), 200000);
    EXPECT_EQ(Ap_GetHeight(top), 600000);
    EXPECT_EQ(Ap_GetRotation(top), 0.0);
    const Aperture* turned = pad(fingers, 2); // file layer 3, OF at 45: 1.2 by 0.4 turned
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->GetType(), 9);
    EXPECT_EQ(turned->GetSizeX(), 600000) << "the length along x, then turned";
    EXPECT_EQ(Ap_GetRotation(turned), 45.0);
    ASSERT_NE(pad(fingers, 5), nullptr);
    EXPECT_EQ(pad(fingers, 5)->GetType(), 6) << "an offset finger is a custom aperture";
    for (int32_t n : {1, 3, 4}) {
        ASSERT_NE(pad(fingers, n), nullptr) << n;
        EXPECT_EQ(pad(fingers, n)->GetType(), 7) << "the inner donut where no pad is yet: " << n;
    }
    Padstack* odd = padstack("ODD");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(pad(odd, 0)->GetType(), 4) << "an odd shape becomes a target";
    EXPECT_EQ(pad(odd, 5), nullptr);
    // Unknown and odd shapes are both reported in the log, yet the file still comes in.
    EXPECT_NE(log.find("\"X\" is no Voltrace pad shape"), std::string::npos) << log;
    EXPECT_NE(log.find("odd-shaped pad"), std::string::npos) << log;
    Padstack* mount = padstack("MOUNT");
    ASSERT_NE(mount, nullptr);
    EXPECT_TRUE(Pstk_IsNonPlated(mount));
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, mount), 1600000);
    EXPECT_EQ(padstack("EMPTY"), nullptr) << "no pads and no drill: no padstack";

    Item* six = text("SIX LAYER TEST");
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->layer, layer(100));
    // 10250000 units are 20.5 mm and 15125000 are 30.25 mm.
    EXPECT_EQ(Item_TextGetStart(six).x, 10250000);
    EXPECT_EQ(Item_TextGetStart(six).y, 15125000);
    Item* mirrored = text("MIRRORED");
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->layer, layer(101));
    // Only a difference from 10000000, which is 20 mm, is asked for; the amount of the shift is
    // left open.
    EXPECT_NE(Item_TextGetStart(mirrored).x, 10000000) << "moved by its centre justification";
    // The view centre is WINDOWCENTER minus ORIGIN.
    EXPECT_EQ(f_.w->view->centre[kEditorCam].x, 25000000);
    EXPECT_EQ(f_.w->view->centre[kEditorCam].y, 20000000);
}

TEST_F(VtrImportTest, DataSectionBeforePcbFailsWithTheMessageAndLeavesAClearedDesign)
{
    // Without items beforehand the count of 0 after the import would prove nothing. The design
    // that was loaded before must be gone too, not just what the file brought.
    ASSERT_GT(itemCount(), 0) << "the fixture design has items";
    const std::string path = writeTemp("!BREVIK-VOLTRACE-V2.1-MILS!\n*TEXT*\n0 0 0.0 1 50 5\nHELLO\n"
                                         "*MISC*\nLAYER DATA\n{\n}\n*END*\n");
    std::string log;
    EXPECT_EQ(importFile(path, &log), 0);
    EXPECT_NE(log.find("line 2: a data section comes before the *PCB* section"), std::string::npos) << log;
    EXPECT_EQ(itemCount(), 0);
    // Entries can stay in the table's list with their used flag off, so the flags are counted and
    // not the length of the list.
    int used = 0;
    for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
        used += p->used ? 1 : 0;
    EXPECT_EQ(used, 0);
}

TEST_F(VtrImportTest, FileWithoutHeaderIsReadWithTheCurrentTextStyle)
{
    // Without a header line the coordinates are taken as mils. The text record also stops after
    // the stroke width, and without justification words it gets 33, where LEFT DOWN gives 17.
    const std::string path = writeTemp("*PCB*\nMAXIMUMLAYER 2\n*TEXT*\n1000 2000 0.0 1 50 5\nNO HEADER\n*END*\n");
    std::string log;
    ASSERT_EQ(importFile(path, &log), 1) << log;
    Item* t = text("NO HEADER");
    ASSERT_NE(t, nullptr) << log;
    EXPECT_EQ(t->layer, layer(0));
    EXPECT_EQ(Item_TextGetStart(t).x, 1000 * kMilUnits);
    EXPECT_EQ(Item_TextGetStyle(t)->justification, 33) << "left on the baseline";
}

// A board that imports without trouble elsewhere is refused when its stroke font cannot be found,
// and the design is left without items.
TEST_F(VtrImportTest, MissingStrokeFontFailsTheImport)
{
    Pref_ResetStartup(); // no program folder: the font is in none of the folders
    std::string log;
    EXPECT_EQ(importFile(Test_DataPath(kV30), &log), 0);
    EXPECT_NE(log.find("ROMANSIM.FNT is in none of the font folders"), std::string::npos) << log;
    EXPECT_EQ(itemCount(), 0);
}

TEST_F(VtrImportTest, LockValuesGoInOnlyWhenBothHaveAValue)
{
    int line = 0;
    // Takes the value away from Lock2 only. Lock1 still has one in the file, but it must not be
    // stored on its own. The line number is not used here; boardWith just needs somewhere to put
    // it.
    const std::string path = boardWith(kV30, "Voltrace_Trazel_Lock2 C0DE-42", "Voltrace_Trazel_Lock2", &line);
    std::string log;
    ASSERT_EQ(importFile(path, &log), 1) << log;
    EXPECT_EQ(Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock1"), nullptr);
    EXPECT_EQ(Attr_FindByKeys(Dsn_Of(f_.w)->boardAttrs, "BREVIK", "Voltrace_Trazel_Lock2"), nullptr);
}

// Calls Vtr_ReadFile directly so that the file kind can be chosen. Kinds 0 and 4 lie just outside
// the range on either side.
TEST_F(VtrImportTest, ExtendedSwitchOnlyForFileKindsOneToThree)
{
    const std::string path = writeTemp("*PCB*\nMAXIMUMLAYER 2\n*END*\n");
    for (int kind : {-1, 0, 1, 2, 3, 4}) {
        // Each kind gets a newly opened file and a new VtrImport, so neither the read position nor
        // the extended flag carries over from the round before.
        FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr);
        VtrImport imp;
        imp.w = f_.w;
        imp.path = path;
        EXPECT_EQ(Vtr_ReadFile(&imp, 0, f, kind, 0), 0) << kind;
        // The test owns the handle, so Vtr_ReadFile must leave it open.
        std::fclose(f);
        EXPECT_EQ(imp.extended, kind >= 1 && kind <= 3) << kind;
    }
}

// One damaged line and what must come of it. `from` has to equal a whole line of the fixture, and
// only its first occurrence is replaced.
struct HostileRow {
    const char* name;
    const char* fixture;
    const char* from;
    const char* to;
    const char* message; // after "line <n>: ", or the whole text when line < 0
    int result;          // of the import
    int line = 0;        // the named line relative to the replaced one; -1 no line named
};

// Derives from VtrImportTest to have boardWith, text and itemCount at hand for each row.
class VtrHostile : public VtrImportTest, public testing::WithParamInterface<HostileRow> {};

// Damages one line, imports the board, then checks the result, the message with its line number,
// and the state of the design.
TEST_P(VtrHostile, IsReportedByLineAndTheDesignIsClearedOrKept)
{
    const HostileRow& row = GetParam();
    int line = 0;
    const std::string path = boardWith(row.fixture, row.from, row.to, &line);
    std::string log;
    EXPECT_EQ(importFile(path, &log), row.result) << row.name << "\n" << log;
    // The log is searched for this text as a part, so a row needs to give only the beginning of
    // its message.
    const std::string where = row.line < 0 ? row.message : "line " + std::to_string(line + row.line) + ": " + row.message;
    EXPECT_NE(log.find(where), std::string::npos) << row.name << ": " << where << "\n" << log;
    // A refused file must leave no items. An accepted one must still have a known text of the V3.0
    // board, so a row with result 1 has to use that fixture and leave this text in place.
    if (row.result == 0)
        EXPECT_EQ(itemCount(), 0) << row.name;
    else
        EXPECT_NE(text("TRAZEL TEST BOARD"), nullptr) << row.name;
}

// Bad via definitions, text records and LAYER DATA blocks refuse the file with result 0. Bad pad
// lines, a pad count that runs too far and via layers out of range are only reported, with result
// 1. Numbers such as 2000000000 and 99999999999999999999 check that counts, layers and coordinates
// far out of range are caught.
INSTANTIATE_TEST_SUITE_P(
    Rows, VtrHostile,
    testing::Values(
        HostileRow {"ViaWithoutDrill", kV30, "STANDARDVIA 35 3", "STANDARDVIA X 3", "the via definition needs", 0},
        HostileRow {"ViaWithoutLineCount", kV30, "SQUAREVIA 28 3", "SQUAREVIA 28", "the via definition needs", 0},
        HostileRow {"TextWithoutWidth", kV30, "100 200 0.0 26 80 8 N LEFT DOWN", "100 200 0.0 26 80",
                    "the text record's position", 0},
        HostileRow {"TextJustificationOutsideItsList", kV30, "100 200 0.0 26 80 8 N LEFT DOWN",
                    "100 200 0.0 26 80 8 N LEFT MIDDLE", "the text record's position", 0},
        HostileRow {"TextHorizontalWordOutsideItsList", kV30, "100 200 0.0 26 80 8 N LEFT DOWN",
                    "100 200 0.0 26 80 8 N MIDDLE DOWN", "the text record's position", 0},
        HostileRow {"TextMirrorOutsideItsList", kV30, "100 200 0.0 26 80 8 N LEFT DOWN",
                    "100 200 0.0 26 80 8 Q LEFT DOWN", "the text record's position", 0},
        HostileRow {"TextOnNoLayer", kV30, "100 200 0.0 26 80 8 N LEFT DOWN", "100 200 0.0 99 80 8 N LEFT DOWN",
                    "the text's layer is not a layer", 0},
        HostileRow {"LayerTypeOutsideItsList", kV30, "LAYER_TYPE PLANE", "LAYER_TYPE COPPER",
                    "the LAYER DATA block", 0, -1},
        HostileRow {"PlaneOutsideItsList", kV30, "PLANE MIXED", "PLANE SOLID", "the LAYER DATA block", 0, -1},
        HostileRow {"KeyOutsideTheTable", kV30, "ROUTING_DIRECTION HORIZONTAL", "DIRECTION HORIZONTAL",
                    "the LAYER DATA block", 0, -1},
        HostileRow {"NoLayerData", kV30, "LAYER DATA", "NO DATA", "the LAYER DATA block", 0, -1},
        HostileRow {"PadShapeUnknown", kV30, "-1 60 R", "-1 60 X", "\"X\" is no Voltrace pad shape", 1},
        HostileRow {"PadOnALayerBeyondTheFile", kV30, "-1 60 R", "2000000000 60 R", "the pad line's layer", 1},
        // The design file holds no aperture as wide as the coordinate range.
        HostileRow {"PadAcrossTheRange", kV30, "-1 60 R", "-1 99999999 R", "the pad line's layer", 1},
        HostileRow {"StrokeAcrossTheRange", kV30, "100 200 0.0 26 80 8 N LEFT DOWN",
                    "100 200 0.0 26 80 99999999 N LEFT DOWN", "the text record's position", 0},
        HostileRow {"PadWithoutSize", kV30, "-1 60 R", "-1 R", "the pad line's layer", 1},
        // A pad count running past its group reaches the next section line, which ends it.
        HostileRow {"PadCountPastTheSection", kV30, "NPTHOLE 125 1", "NPTHOLE 125 2000000000",
                    "a pad stack ends at a section line", 1, 3},
        HostileRow {"NegativePadCount", kV30, "BURIED23 12 2 2 3", "BURIED23 12 -5 2 3", "the via definition needs",
                    0, 1},
        HostileRow {"ViaLayersAcrossTheRange", kV30, "BURIED23 12 2 2 3", "BURIED23 12 2 1 2000000000",
                    "pads on inner layers only", 1, -1},
        HostileRow {"HugeCoordinate", kV30, "100 200 0.0 26 80 8 N LEFT DOWN",
                    "100 99999999999999999999 1e308 26 80 8 N LEFT DOWN", "the text record's position", 0}));

} // namespace
