// The tool sections: custom aperture library, D-code table and padstacks written, read back, read
// in their older forms, and refused when garbled.
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item_ref.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"

namespace {

// D-codes of several shapes, a custom aperture with its drawing, and padstacks that show the
// writer's rules: slot 0 left without pads, nine pads, attributes with quotes, an explicit tool.
void addTools(FixtureDesign* f)
{
    Workspace* w = f->w;
    Undo_SetTag(w, 0);
    CapDefList* lib = Obj_DesignCapDefs(w, 0);
    Str_CopyN(lib->name, "board caps", kCapListNameSize);
    CapDef* tear = Obj_AddCapDef(lib, "TEARDROP");
    tear->anchorX = 100;
    tear->anchorY = -200;
    DrawAttr attr{w->mainLayers->head, 0, 1, 1000};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 5000, 2500, 0);
    Item_CreateLine(w, tear->items, v, &attr, nullptr, 0);
    Item_CreateCircle(w, tear->items, 0, 0, 3000, &attr, nullptr, 0);
    Obj_AddCapDef(lib, "EMPTY CAP");
    DcodeTable* t = Dcode_TableOf(w);
    const CapDefList* defs = Obj_DesignCapDefs(w, 0);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(10), 1, 254000, 0, 0.0, nullptr, defs);        // round
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(11), 3, 500000, 300000, 45.0, nullptr, defs);  // rectangle
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(12), 9, 600000, 200000, 90.0, nullptr, defs);  // oblong
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(13), 5, 800000, 600000, 0.0, nullptr, defs);   // thermal
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(70), 6, 0, 0, 30.0, "TEARDROP", defs);         // custom
    Dcode_SetFromText(w, t, 250, "Rectangle Rnd w:0.7 h:0.4 r:0.05 ul:1 ur:1 ll:0 lr:0 a:0"); // mm
    PadstackList* table = Pstk_Table(w);
    table->drillTable = Nc_NewToolTable(w, 3);
    Padstack* many = Pstk_GetByIndex(table, 3);
    Pstk_SetName(many, "NINE \"Q\"");
    for (int32_t layer = 0; layer < 9; ++layer)
        Pstk_SetPad(many, Layer_GetOrCreate(w->layers, 10 + layer), layer % 2 ? 0 : 1);
    many->layerSpan = 2;
    many->tool1 = 4;
    many->tool2 = 5;
    many->nonPlated = 1;
    Pstk_SetToolNumber(many, 17);
    Attr_Add(many->attrs, "Fab", "note", "say \"hi\" \\ bye");
    Attr_Add(many->attrs, "Fab", "empty", nullptr);
    Undo_SetTag(w, 1);
}

std::string toolSections(const std::string& text)
{
    size_t from = text.find("*CAP_LIBRARY");
    size_t to = text.find("*GRAPHIC", text.find("*END_PADSTKS"));
    return from == std::string::npos || to == std::string::npos ? "missing" : text.substr(from, to - from);
}

std::string definitionOf(Workspace* w, int32_t number)
{
    const DcodeTable* t = Dcode_TableOf(w);
    int32_t index = ApBase_DcodeNumberToIndex(number);
    if (!Dcode_IsDefined(t, index))
        return "undefined";
    char text[256] = "";
    Ap_DefinitionText(Dcode_GetAperture(t, index), text, sizeof text, 3, 0);
    return text;
}

// A padstack as one line: name, pads, drills, flags, explicit tool, span and drill table.
std::string padstackOf(Workspace* w, int32_t index)
{
    const PadstackList* table = Pstk_Table(w);
    const Padstack* p = Pstk_GetByIndex(table, index);
    std::string s = std::string(p->name) + " |";
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        s += " " + std::to_string(Layer_GetNumber(pad->layer)) + ":" + std::to_string(pad->aperture);
    s += " | drills " + std::to_string(p->tool1) + "/" + std::to_string(p->tool2) + " used " +
         std::to_string(p->used) + " np " + std::to_string(p->nonPlated) + " tool " +
         std::to_string(p->toolNumber) + "/" + std::to_string(p->toolFlag) + " span " +
         std::to_string(p->layerSpan) + " table " +
         std::to_string(table->drillTable ? table->drillTable->number : 0);
    return s;
}

int lineAt(const std::string& text, size_t offset)
{
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

// A small file: header, settings, a top and a bottom layer, then the body.
std::string fileWith(const std::string& body)
{
    return "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\nDB_EXT 0 0 1 1\n*END_STATUS\n\n"
           "*SETTINGS\nUNIT 0\n*END_SETTINGS\n\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n3 Bottom 3  1  2 0 0 0 0\n"
           "*END_LAYERS\n\n" +
           body;
}

// Padstacks given before the layer table make the layers their pads name; a table that does not
// list such a layer leaves it to the padstack (it went, and the save read the freed layer).
TEST_F(DsnTest, LayerOfAPadstackBeforeTheLayerTableStays)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n*SETTINGS\nUNIT 0\n"
                             "*END_SETTINGS\n*PADSTACKS\n*PADSTACK 6 1\n5 10\n*PSTKPARMS 3 4 100 200 300 400 1\n"
                             "*END_PADSTKS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";
    ASSERT_EQ(read(text).result, 1);
    const Layer* five = Layer_Find(w_->layers, 5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(padstackOf(w_, 6), " | 5:10 | drills 3/4 used 1 np 0 tool 0/0 span -1 table 0");
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

class DsnToolsTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        addTools(&f_);
    }
};

TEST_F(DsnToolsTest, ToolSectionsMatchTheirGolden)
{
    EXPECT_EQ(toolSections(save()), DsnTest_ReadData("tool_sections_golden.cam"));
}

// What the code built comes back as it was: the tool sections of the first and second saves are
// equal, and so are the whole second and third saves.
TEST_F(DsnToolsTest, ToolSectionsComeBackByteIdentical)
{
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string second = save();
    EXPECT_EQ(toolSections(first), toolSections(second));
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);

    EXPECT_EQ(definitionOf(w_, 13), "Thermal Simple od:800000 id:600000 sa:45 a:0.000000");
    CapDefList* lib = Obj_DesignCapDefs(w_, 0);
    EXPECT_STREQ(lib->name, "board caps");
    CapDef* tear = Obj_FindCapDef(lib, "TEARDROP");
    ASSERT_NE(tear, nullptr);
    EXPECT_EQ(Dcode_GetCustomDef(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(70)), tear)
        << "the custom D-code takes the definition read before it";
    ASSERT_EQ(tear->items->count, 2);
    for (const Item* item = Item_First(tear->items); item; item = item->next) {
        EXPECT_EQ(item->layer, w_->mainLayers->head);
        EXPECT_EQ(item->refLink, nullptr) << "a custom aperture's items are in no layer's references";
    }
    EXPECT_NE(Obj_FindCapDef(lib, "EMPTY CAP"), nullptr) << "a name given with a blank is kept as one word";
    EXPECT_EQ(padstackOf(w_, 3), "NINE \"Q\" | 10:1 11:0 12:1 13:0 14:1 15:0 16:1 17:0 18:1 | drills 4/5 used 0 np 1 "
                                 "tool 17/1 span 2 table 3");
    const AttrList* attrs = Pstk_GetByIndex(Pstk_Table(w_), 3)->attrs;
    ASSERT_EQ(Attr_Count(attrs), 2);
    EXPECT_STREQ(attrs->first->value, "say \"hi\" \\ bye");
    EXPECT_EQ(attrs->last->value, nullptr) << "an empty text reads as none";
}

// File > New after opening a design with padstacks frees the NC tool tables; the padstack list
// must not keep pointing at the one it drilled with, or the next save reads freed memory.
TEST_F(DsnToolsTest, NewDesignAfterOpenLeavesNoDrillTableBehind)
{
    ASSERT_EQ(read(save()).result, 1);
    ASSERT_NE(Pstk_Table(w_)->drillTable, nullptr);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(Pstk_Table(w_)->drillTable, nullptr);
    EXPECT_NE(save().find("*PADSTKS\nPSTK_TOOLTBL 0\n*END_PADSTKS\n"), std::string::npos);
}

// The table's last record is read and written at its number, although a design that names it
// makes every record before it.
TEST_F(DsnToolsTest, LastPadstackRecordComesBackAtItsNumber)
{
    Padstack* last = Pstk_GetByIndex(Pstk_Table(w_), kPadstackTableSize - 1);
    ASSERT_NE(last, nullptr);
    Pstk_SetPad(last, f_.top, ApBase_DcodeNumberToIndex(10));
    Pstk_SetName(last, "LAST");
    const std::string before = padstackOf(w_, kPadstackTableSize - 1);
    const std::string text = save();
    EXPECT_NE(text.find("*PADSTACK2 9999 1 \"LAST\""), std::string::npos);
    ASSERT_EQ(read(text).result, 1);
    EXPECT_EQ(padstackOf(w_, kPadstackTableSize - 1), before);
    EXPECT_NE(save().find("*PADSTACK2 9999 1 \"LAST\""), std::string::npos);
}

// The D-code and padstack tables are the workspace's: a refused read must leave them, not only the
// design container, as they were.
TEST_F(DsnToolsTest, GarbledToolRecordsLeaveTheDesignUnchanged)
{
    std::string good = save();
    std::string before = Dump_Design(w_);
    struct Row {
        const char* find;
        const char* replace; // null: the file is cut before `find`
        int number;
    } rows[] = {
        {"10  Round d:254000", "10  Round d:abc", 2},
        {"10  Round d:254000", "5  Round d:254000", 3},
        {"12  Oblong", "12\n12  Oblong", 2},
        {"13  Thermal", "13  Zork", 2},
        {"70  Custom nm:TEARDROP", "70  Custom nm:NOPE", 2},
        {"*PADSTACK2 3 9", "*PADSTACK2 10000 9", 3},
        {"\"PIN60\"", "\"PIN60", 2},
        {"*PSTKPARMS2 2 0 0 0 0 0", "*PSTKPARMS2 2 0 0 x 0 0", 2},
        {"ANCHOR 0 0", "BOGUS 0 0", 2},
        {"ATTRIBUTE \"MFG\"", "ATRIBUTE \"MFG\"", 2},
        {"12  Oblong", nullptr, 1},
        {"CIRC 0 0 3000 0", nullptr, 1},
        {"*PSTKPARMS2 4 5", nullptr, 1},
    };
    for (const Row& r : rows) {
        size_t at = good.find(r.find);
        ASSERT_NE(at, std::string::npos) << r.find;
        std::string text = good;
        if (r.replace)
            text.replace(at, std::string(r.find).size(), r.replace);
        else
            text.resize(at);
        DsnReadResult result = read(text);
        EXPECT_EQ(result.result, 0) << r.find;
        EXPECT_EQ(result.module, 980) << r.find;
        EXPECT_EQ(result.number, r.number) << r.find;
        if (r.replace) {
            EXPECT_EQ(result.line, lineAt(good, at)) << r.find;
        }
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << r.find;
        EXPECT_EQ(save(), good) << r.find;
    }
}

// The older forms this reader still takes, each in a file of its own: the D-code or padstack it
// must make.
TEST_F(DsnTest, LegacyToolFormsReadAsTheyDid)
{
    const std::string d10 = "*APERTURES2 1\n10  Round d:254\n*END_APERTURES\n";
    struct Row {
        std::string body;
        int32_t number; // D-code number, or -1 - padstack index
        const char* expected;
    } rows[] = {
        {"*APERTURES\n2\n10 ROUND 254:254 0 0\n11 RECTANGLE 500:300 1 2\n*END_APERTURES\n", 11,
         "Rectangle Sq w:500 h:300 a:0.000000"},
        {"*APERTURES\n1\n10 THERMAL 800:600 0 0\n", 10, "Thermal Simple od:800 id:600 sa:45 a:0.000000"},
        {"*APERTURES1 1\n12 ROUND 100:100 0 0 SQUARE 400:400 90.0\n*END_APERTURES\n", 12, "Round d:100"},
        {"*APERTURES1\n1\n13 ROUND 100:100 0 1 RECTANGLE 400:200 90.0\n", 13,
         "Rectangle Sq w:400 h:200 a:90.000000"},
        {"*CAP_LIBRARY\n*CAP PADX\nANCHOR 0 0\n*END_CAP\n*END_CAP_LIBRARY\n*APERTURES\n1\n15 PADX 0:0 0 0\n", 15,
         "Custom nm:PADX a:0.000000"},
        {"*APERTURES2 1\n14   Oblong w:600 h:200 a:0\n*END_APERTURES\n", 14, "Oblong w:600 h:200 a:0.000000"},
        {d10 + "*PADSTKS\n*PADSTACK 4 2\n0 0 3 11\n*PSTKPARMS 7 8 1\n*END_PADSTKS\n", -1 - 4,
         "Ro 0.0 | 0:0 3:11 | drills 7/8 used 1 np 0 tool 0/0 span -1 table 0"},
        // Without the key the list drills with the design's "Drill Tools".
        {"*DRILLTOOLS\n*DRILLTOOL 7 800000 5\n*END_DRILLTOOLS\n" + d10 +
             "*PADSTKS\n*PADSTACK 4 2\n0 0 3 11\n*PSTKPARMS 7 8 1\n*END_PADSTKS\n",
         -1 - 4, "Ro 0.0 | 0:0 3:11 | drills 7/8 used 1 np 0 tool 0/0 span -1 table 1"},
        {d10 + "*PADSTKS\nPSTK_TOOLTBL 2\n*PADSTACK1 5 1 \"\"\n0 0\n*PSTKPARMS1 1 0 0 1\n*END_PADSTKS\n", -1 - 5,
         "Ro 0.0 | 0:0 | drills 1/0 used 0 np 1 tool 0/0 span -1 table 2"},
        {"*PADSTKS\n*PADSTACK2 7 1 \"T\" -1\n0 10\n*PSTKPARMS2 0 0 0 0 5 1\n*PADSTACK2 7 1 \"\" 2\n0 10\n"
         "*PSTKPARMS2 0 0 0 0 5 0\n*END_PADSTKS\n",
         -1 - 7, "T | 0:10 | drills 0/0 used 0 np 0 tool 0/0 span 2 table 0"},
        {"*PADSTACKS\n*PADSTACK 6 1\n3 10\n*PSTKPARMS 3 4 100 200 300 400 1\n*END_PADSTKS\n", -1 - 6,
         " | 3:10 | drills 3/4 used 1 np 0 tool 0/0 span -1 table 0"},
        // What saves of Gerber imports wrote and could not open: a rectangle given its width alone,
        // a donut whose hole is larger than its outside, a macro's definition of 35 characters.
        {"*APERTURES2 1\n10  Rectangle Sq w:6350000 h:0 a:0.000000\n*END_APERTURES\n", 10,
         "Rectangle Sq w:6350000 h:0 a:0.000000"},
        {"*APERTURES2 1\n10  Donut Rnd od:1270000 id:2540000\n*END_APERTURES\n", 10, "Donut Rnd od:1270000 id:2540000"},
        {"*CAP_LIBRARY\n*CAP RoundRect.0.25.Pad.Corner.ABCDE-D10\nANCHOR 0 0\n*GRAPHIC\nCIRC 0 0 3000 0\n*END_GRAPHIC\n*END_CAP\n"
         "*END_CAP_LIBRARY\n*APERTURES2 1\n1000  Custom nm:RoundRect.0.25.Pad.Corner.ABCDE-D10 a:0.000000\n"
         "*END_APERTURES\n",
         1000, "Custom nm:RoundRect.0.25.Pad.Corner.ABCDE-D10 a:0.000000"},
    };
    for (const Row& r : rows) {
        DsnReadResult result = read(fileWith(r.body));
        ASSERT_EQ(result.result, 1) << r.body << " line " << result.line;
        std::string got = r.number >= 0 ? definitionOf(w_, r.number) : padstackOf(w_, -1 - r.number);
        EXPECT_EQ(got, r.expected) << r.body;
    }
}

// The older aperture lines (here of *APERTURES1) take a number with one sign before it, as the
// records do: a plus and a minus together are no number.
TEST_F(DsnTest, LegacyApertureLinesTakeOneSignBeforeANumber)
{
    struct Row {
        const char* line;
        bool read;
    } rows[] = {
        {"10 ROUND +254:254 0 0", true},   {"10 ROUND 254:+254 0 +0", true}, {"10 ROUND +-254:254 0 0", false},
        {"10 ROUND 254:+-254 0 0", false}, {"10 ROUND 254:254 +-0 0", false}, {"10 ROUND 254:254 0 +", false},
    };
    for (const Row& r : rows) {
        DsnReadResult result = read(fileWith(std::string("*APERTURES1\n1\n") + r.line + "\n*END_APERTURES\n"));
        EXPECT_EQ(result.result, r.read ? 1 : 0) << r.line;
        if (r.read)
            EXPECT_EQ(definitionOf(w_, 10), "Round d:254") << r.line;
        else
            EXPECT_EQ(result.number, kDsnLexMalformed) << r.line;
    }
}

TEST_F(DsnTest, AperturesWriteOnlyDefinedEntriesInIndexOrder)
{
    DcodeTable* t = Dcode_TableOf(w_);
    Undo_SetTag(w_, 0);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(11), 2, 100, 0, 0.0, nullptr, nullptr);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(10), 1, 50, 0, 0.0, nullptr, nullptr);
    Undo_SetTag(w_, 1);
    DsnOut out;
    ASSERT_EQ(Dsn_WriteApertures(w_, &out, 3, 0), 0);
    EXPECT_EQ(out.text, "*APERTURES2 2\n10  Round d:50\n11  Square s:100 a:0.000000\n*END_APERTURES\n\n");
    DsnOut line;
    EXPECT_EQ(Dsn_WriteApertureLine(w_, ApBase_DcodeNumberToIndex(12), &line), 0);
    EXPECT_EQ(line.text, "") << "an undefined entry writes nothing";
    // Without a table the section still closes, so the file stays readable.
    Core_TakeRecord(w_, kWsSlotDcodeTable);
    DsnOut none;
    EXPECT_EQ(Dsn_WriteApertures(w_, &none, 3, 0), 0);
    Core_SetRecord(w_, kWsSlotDcodeTable, t, nullptr);
    EXPECT_EQ(none.text, "*APERTURES2 0\n*END_APERTURES\n\n");
}

// A custom aperture whose name the library holds already stays as it was; the names of all such
// blocks are listed once, cut with ", ..." when the list grows long.
TEST_F(DsnTest, CustomApertureAlreadyPresentKeepsTheFirst)
{
    std::string body = "*CAP_LIBRARY lib\n*CAP A\nANCHOR 1 2\n*END_CAP\n*CAP A\nANCHOR 3 4\n*GRAPHIC\nLAYER 0\n"
                       "LINE 2 0 0 10 0 0\n*END_GRAPHIC\n*END_CAP\n*END_CAP_LIBRARY\n";
    ASSERT_EQ(read(fileWith(body)).result, 1);
    CapDefList* lib = Obj_DesignCapDefs(w_, 0);
    ASSERT_NE(lib->first, nullptr);
    EXPECT_EQ(lib->first->next, nullptr);
    EXPECT_EQ(lib->first->anchorX, 1);
    EXPECT_EQ(lib->first->items->count, 0);

    std::string names;
    for (int i = 0; i < 20; ++i)
        Dsn_AppendNameList(&names, "CUSTOM_" + std::to_string(i));
    EXPECT_LT(names.size(), 84u + 5u);
    EXPECT_EQ(names.substr(names.size() - 5), ", ...");
    EXPECT_EQ(names.find(", ..."), names.size() - 5) << "the mark is added once";
}

// A custom aperture's drawing stays on the first layer of the main list: its LAYER records name no
// layer of the design and make none.
TEST_F(DsnTest, CustomApertureDrawingMakesNoLayer)
{
    std::string body = "*CAP_LIBRARY lib\n*CAP B\nANCHOR 0 0\n*GRAPHIC\nLAYER 57\nWIDTH 10\nLINE 2 0 0 10 0 0\n"
                       "*END_GRAPHIC\n*END_CAP\n*END_CAP_LIBRARY\n";
    ASSERT_EQ(read(fileWith(body)).result, 1);
    EXPECT_EQ(Layer_Find(w_->mainLayers, 57), nullptr);
    const CapDef* def = Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), "B");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->items->count, 1);
    EXPECT_EQ(Item_First(def->items)->layer, w_->mainLayers->head);
}

// A line record without vertices makes no item and its empty list is freed (the fixture checks
// the memory); a polygon without vertices is refused.
TEST_F(DsnTest, EmptyVertexListsLeakNothing)
{
    const char* cap = "*CAP_LIBRARY\n*CAP E\n*GRAPHIC\nLAYER 0\nLINE 0 0\nLINETDROP 0 0\n*END_GRAPHIC\n*END_CAP\n"
                      "*END_CAP_LIBRARY\n";
    EXPECT_EQ(read(fileWith(cap)).result, 1);
    EXPECT_EQ(Obj_FindCapDef(Obj_DesignCapDefs(w_, 0), "E")->items->count, 0);
    DsnReadResult r = read(fileWith("*GRAPHIC\nLAYER 0\nPOLYGON 0 0\n*END_GRAPHIC\n"));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, 2);
}

// A write that fails anywhere in the tool sections ends the save with 1, never past the limit.
TEST_F(DsnToolsTest, FailedWriteInToolSectionsAnswersOne)
{
    std::string good = save();
    size_t from = good.find("*CAP_LIBRARY");
    size_t to = good.find("*END_PADSTKS") + 14;
    for (size_t limit = from; limit <= to; limit += 23) {
        DsnOut out;
        out.limit = limit;
        EXPECT_EQ(Dsn_Write(w_, &out, "fixture.cam"), 1) << limit;
        EXPECT_LE(out.text.size(), limit);
    }
}

// A line break inside a name would split its quoted field and make the file unreadable: it is
// written as a blank.
TEST_F(DsnTest, LineBreakInPadstackNameIsWrittenAsBlank)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 1);
    Pstk_SetName(p, "A\nB\rC");
    Attr_Add(p->attrs, "x\ny", "k", "v");
    ASSERT_EQ(read(save()).result, 1);
    p = Pstk_GetByIndex(Pstk_Table(w_), 1);
    EXPECT_STREQ(p->name, "A B C");
    EXPECT_STREQ(p->attrs->last->category, "x y");
}

} // namespace
