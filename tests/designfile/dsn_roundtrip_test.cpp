// Save and open of the whole design: round trips, kept sections, failures that must leave the open
// design as it was.
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/ws_blocks.h"
#include "designfile/dsn_hooks.h"
#include "designfile/dsn_test_fixture.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/lset.h"
#include "model/note.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "support/temp_dir.h"

namespace {

// Saves, opens and saves again until the text no longer changes; the second and third saves must
// be equal, and so must the designs they came from.
TEST_F(DsnTest, SecondAndThirdSavesAreByteIdentical)
{
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string dumpAfterFirst = Dump_Design(w_);
    std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(Dump_Diff(dumpAfterFirst, Dump_Design(w_)), "");
    std::string third = save();
    EXPECT_EQ(second, third);
}

// Everything this module owns survives the first round trip unchanged: only the rectangle
// becomes a line (the reader's rule), and the sections of later subsystems are not written yet.
TEST_F(DsnTest, OwnSectionsSurviveTheFirstRoundTrip)
{
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string second = save();
    auto section = [](const std::string& text, const char* from, const char* to) {
        size_t a = text.find(from);
        size_t b = text.find(to, a);
        return a == std::string::npos || b == std::string::npos ? std::string("missing") : text.substr(a, b - a);
    };
    const char* bounds[][2] = {{"*SETTINGS", "*END_SETTINGS"}, {"*DB_SETTINGS", "*END_DB_SETTINGS"},
                               {"*NOTES", "*END_NOTES"},       {"*FONTS", "*END_FONTS"},
                               {"*TSTYLE", "*END_TSTYLE"},     {"*LAYERSWID4", "*END_LAYERS"},
                               {"*LAYERMAPS", "*END_LAYERMAPS"}, {"*FILES2", "*END_FILES"},
                               {"*COMPOSITES", "*END_COMPOSITE_STATES"}, {"*LAYER_SETS", "*END_LAYER_SETS"},
                               {"*PADSTKS", "*END_PADSTKS"},   {"*VIAS", "*END_VIAS"},
                               {"*NETS", "*END_NETS"},         {"*CMP", "*END_CMP"},
                               {"*CMP_LIST", "*END_CMP_LIST"}, {"*FP_LIBRARY", "*END_FP_LIBRARY"},
                               {"*PINS", "*END_PINS"},         {"*APERTURES", "*END_APERTURES"}};
    for (const auto& b : bounds)
        EXPECT_EQ(section(first, b[0], b[1]), section(second, b[0], b[1])) << b[0];
}

TEST_F(DsnTest, CompositesLayerSetsAndNotesComeBack)
{
    ASSERT_EQ(read(save()).result, 1);
    Composite* c = Cmpst_Find(Cmpst_DesignList(w_), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Top_side");
    EXPECT_TRUE(Cmpst_IsMirrored(c));
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstClear) << "entries are renumbered from 0 in file order";
    EXPECT_EQ(Cmpst_Find(Cmpst_DesignList(w_), 3), nullptr) << "a composite without layers is left out";
    LayerSetHead* sets = LSet_DesignList(w_);
    EXPECT_EQ(Layer_GetNumber(sets->thruDrill), 5);
    ASSERT_NE(LSet_Find(sets, 1), nullptr);
    EXPECT_EQ(LSet_CountMembers(LSet_Find(sets, 1)), 3);
    EXPECT_EQ(LSet_Find(sets, 3), nullptr);
    Note* note = Note_First(w_);
    ASSERT_NE(note, nullptr);
    EXPECT_STREQ(note->name, "Fab \"A\"");
    EXPECT_STREQ(note->first->text, "Finish: ENIG \\ HASL");
    EXPECT_STREQ(note->first->next->text, "Say \"hello\"");
}

TEST_F(DsnTest, LayerFileNameWithBlankSurvives)
{
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_STREQ(Layer_Find(w_->layers, 0)->fileName, "top copper.gbr");
    EXPECT_EQ(Layer_Find(w_->layers, 0)->mirrored, 1);
    EXPECT_EQ(Layer_Find(w_->layers, 1)->negative, 1);
    EXPECT_EQ(Layer_Find(w_->layers, 4)->fixture, 1);
}

TEST_F(DsnTest, SettingsWithQuotesAndBlanksSurvive)
{
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_STREQ(w_->settings->excellonPointEx, "D10,\"D11\"");
    EXPECT_STREQ(w_->settings->drillHeader, "my header.txt");
    EXPECT_STREQ(w_->settings->millAddLineText, "M47 hello");
    EXPECT_EQ(w_->settings->viewTestPoints[7][2], 1);
    EXPECT_EQ(w_->settings->gridPresets[2][4].yMetric, 4);
    EXPECT_EQ(w_->view->centre[0].x, 12345);
    EXPECT_EQ(w_->settings->textStyle.height, 4000);
}

// A file cut short anywhere, or with a record garbled, is refused with a message naming the line,
// and the open design and its next save stay exactly as they were.
TEST_F(DsnTest, TruncatedOrGarbledFileLeavesTheDesignUnchanged)
{
    std::string good = save();
    std::string before = Dump_Design(w_);
    std::string cutInGraphic = good.substr(0, good.find("*END_GRAPHIC"));
    std::string badNumber = good;
    badNumber.replace(badNumber.find("CIRC ") + 5, 1, "x");
    std::string cutInRecord = good.substr(0, good.find("POLYGON") + 10);
    std::string unclosedQuote = good;
    unclosedQuote.replace(unclosedQuote.find("NOTELINE \"") + 10, 0, "\n");
    struct Case {
        const std::string* text;
        int number;
    } cases[] = {{&cutInGraphic, 1}, {&badNumber, 2}, {&cutInRecord, 1}, {&unclosedQuote, 2}};
    for (const Case& c : cases) {
        DsnReadResult r = read(*c.text);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.module, 980);
        EXPECT_EQ(r.number, c.number);
        EXPECT_GT(r.line, 1);
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
        EXPECT_EQ(save(), good);
    }
}

// The format has no end marker, so a file cut at a section boundary looks whole except for its
// last line: cut inside any "*NAME" line, or right after one that opens something, the file is
// refused naming that line (it was kept as an unknown section to the end of the file). A file that
// ends after a section's end line still reads.
TEST_F(DsnTest, FileCutAtASectionLineIsRefusedWithTheLine)
{
    std::string good = save();
    std::string before = Dump_Design(w_);
    int line = 1;
    for (size_t at = 0; at < good.size(); at = good.find('\n', at) + 1, ++line) {
        if (good[at] != '*' || at == 0) // a cut header is no design file at all, another message
            continue;
        size_t nameEnd = good.find_first_of(" \n", at);
        std::vector<size_t> cuts{at + (nameEnd - at) / 2};
        if (good.compare(at, 5, "*END_") != 0)
            cuts.push_back(good.find('\n', at) + 1);
        for (size_t cut : cuts) {
            DsnReadResult r = read(good.substr(0, cut));
            EXPECT_EQ(r.result, 0) << "cut at byte " << cut << ": " << good.substr(at, nameEnd - at);
            EXPECT_EQ(r.module, 980);
            EXPECT_GE(r.line, line) << good.substr(at, nameEnd - at);
            EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
        }
    }
    EXPECT_EQ(save(), good);
    EXPECT_EQ(read(good.substr(0, good.find("*END_LAYERS\n") + 12)).result, 1) << "ends after a section";
}

// Sections of later subsystems and sections this program does not know are kept as text and
// written back by the next save.
TEST_F(DsnTest, UnreadSectionsAreWrittenBack)
{
    std::string text = DsnTest_ReadData("kept_sections.cam");
    ASSERT_EQ(read(text).result, 1);
    std::string saved = save();
    for (const char* piece : {"*MILL_TABS\nMILL_TAB 1 2 0 254000 508000 3 127000 127000 63500 125 508000 Edge\n*END_MILL_TABS\n", "*DEVICES\nDEVICE \"R1\"\nDEV_VALUE \"10k\"\n*END_DEVICES\n",
                              "*MYSTERY\nhello 1 2\n*END_MYSTERY\n", "Test_Fixture_Component_Side\nTest_Fixture_Drilled 2\nTest_Fixture_Width 127000000\n",
                              "*NC_TOOL_TBLS\nNC_TOOL_TBL 1 3 0 Drills\nEND_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n"})
        EXPECT_NE(saved.find(piece), std::string::npos) << piece;
    EXPECT_EQ(Layer_Find(w_->layers, 5)->ncTable != nullptr, true) << "the layer keeps its tool table number";
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

// A save writes the sections it keeps after its own, so an unknown "*NAME" section that ended
// where a known one began came last in the save, and there, without an end line, it read as a file
// cut short: the design could not be opened from its own save. The kept section gets its end line.
TEST_F(DsnTest, KeptSectionWithoutEndLineOpensFromItsSave)
{
    std::string text = save();
    text.insert(text.find("*LAYERMAPS"), "*ODDITY 1 2\nODD 3\n");
    ASSERT_EQ(read(text).result, 1);
    const std::string first = save();
    EXPECT_NE(first.find("*ODDITY 1 2\nODD 3\n*END_ODDITY\n"), std::string::npos);
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A kept section is written back byte for byte: a NUL byte inside one cut the save short there,
// and the design could not be opened from its own save.
TEST_F(DsnTest, KeptSectionWithNulByteIsWrittenWhole)
{
    std::string text = save();
    text.insert(text.find("*LAYERMAPS"), std::string("*ODD\x01\x00V 1\nODD 3\n*END_ODD\x01\x00V\n", 28));
    ASSERT_EQ(read(text).result, 1);
    const std::string first = save();
    EXPECT_NE(first.find(std::string("ODD 3\n", 6)), std::string::npos);
    ASSERT_EQ(read(first).result, 1) << "the design opens from its own save";
    EXPECT_EQ(save(), first);
}

TEST_F(DsnTest, FailedWriteAnswersOneAndStops)
{
    DsnOut out;
    out.limit = 2000;
    EXPECT_EQ(Dsn_Write(w_, &out, "x.cam"), 1);
    EXPECT_LE(out.text.size(), 2000u);
}

TEST_F(DsnTest, SaveReplacesTheFileAndLeavesNoTemporary)
{
    TempDir dir;
    std::string path = dir.file("board.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "old", 3));
    ASSERT_EQ(Dsn_SaveFile(w_, path.c_str()), 1);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), text));
    EXPECT_EQ(text.find("*STATUSB\nMODE Cam\nDATABASE board.cam\n"), 0u);
    PathFindData found{};
    int count = 0;
    for (int s = Path_FindFirst((dir.path() + "/*").c_str(), &found); s > 0 && count < 10;) {
        ++count;
        if (!Path_FindNext(s, &found)) {
            Path_FindClose(s);
            break;
        }
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Dsn_OpenFile(w_, path.c_str()), 1);
}

TEST_F(DsnTest, SaveIntoMissingFolderFailsAndKeepsNothing)
{
    TempDir dir;
    std::string path = dir.file("no/such/board.cam");
    EXPECT_EQ(Dsn_SaveFile(w_, path.c_str()), 0);
    EXPECT_FALSE(Path_Exists(path.c_str()));
}

} // namespace

namespace {

// A slot with its own reader reads its section into the design and its writer writes the design's
// records in its place: the text read is not kept, so a change made after the read is what the
// next save writes.
TEST_F(DsnTest, SectionReaderReplacesKeptText)
{
    ASSERT_EQ(read(DsnTest_ReadData("kept_sections.cam")).result, 1);
    DeviceList* list = Dev_DesignList(w_);
    Device* r1 = Dev_Find(list, "R1");
    ASSERT_NE(r1, nullptr);
    EXPECT_STREQ(Dev_Field(r1, kDevValue), "10k");
    ASSERT_EQ(Dev_SetField(r1, kDevValue, "22k"), 0);
    ASSERT_NE(Dev_Add(list, "C9"), nullptr);
    std::string saved = save();
    EXPECT_NE(saved.find("*DEVICES\nDEVICE \"R1\"\nDEV_VALUE \"22k\"\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("DEVICE \"C9\"\n"), std::string::npos);
    EXPECT_EQ(saved.find("10k"), std::string::npos);
}

// Texts read to the end of their lines are held as the save writes them back: a carriage return
// inside is a blank, a NUL byte ends the text, blanks at the ends go (also after a cut to the
// field's size). A name that began with carriage returns came back from its save without them,
// and a header text cut at a NUL before its carriage return lost that on the reopen.
TEST_F(DsnTest, LineTextsAreHeldAsTheirSaveReadsThemBack)
{
    static const char kText[] = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n"
                                "*SETTINGS\nUNIT 0\nHEADER DRILL d\x80\r\0\0.hdr\nMILL_ADDLINE \r G90 \r\n"
                                "*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n"
                                "*LAYER_SETS\nLAYER_SET 1 3 -1 \rStack\r\0x\nLAYER_OF_LSET 1 0\n"
                                "END_LAYER_SET\nLAYER_SET 2 3 -1 fourteen chars long\nLAYER_OF_LSET 1 0\n"
                                "END_LAYER_SET\n*END_LAYER_SETS\n"
                                "*CAP_LIBRARY \r\r\xdc" "s: \r\r\n*END_CAP_LIBRARY\n"
                                "*FP_LIBRARY \rparts\r lib\r\n*END_FP_LIBRARY\n"
                                "*SYMBOL_LIBRARY sym\r\0\n*END_SYMBOL_LIBRARY\n";
    const std::string text(kText, sizeof kText - 1);
    ASSERT_EQ(read(text).result, 1);
    EXPECT_STREQ(w_->settings->drillHeader, "d\x80");
    EXPECT_STREQ(w_->settings->millAddLineText, "G90");
    EXPECT_STREQ(Obj_DesignCapDefs(w_, 0)->name, "\xdc" "s:");
    EXPECT_STREQ(Dsn_Of(w_)->partLibs[0]->name, "parts  lib");
    EXPECT_STREQ(Dsn_Of(w_)->symbolLibs[0]->name, "sym");
    EXPECT_STREQ(LSet_Find(LSet_DesignList(w_), 1)->name, "Stack");
    EXPECT_STREQ(LSet_Find(LSet_DesignList(w_), 2)->name, "fourteen chars") << "cut to 15, then trimmed";
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A layer's file name is held as its save reads it back, in each form of the files section: a NUL
// byte ends it and the blanks before that go, as do those at a cut to the name's field. A name
// with blanks before a NUL kept them, and its save wrote them before the flags, where the next
// open trimmed them: the second save differed from the first.
TEST_F(DsnTest, LayerFileNamesAreHeldAsTheirSaveReadsThemBack)
{
    using namespace std::string_literals;
    const std::string head = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n*SETTINGS\nUNIT 0\n"
                             "*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";
    const std::string longName = std::string(kLayerFileNameSize - 2, 'n') + " cut";
    struct Row {
        std::string files;
        std::string name;
        int mirrored;
    } rows[] = {
        {"*FILES1\n1 top copper.gbr 1 \0\0\0\0 0\n"s, "top copper.gbr 1", 0},
        {"*FILES2\n1 a.gbr \t\0x 1 0\n"s, "a.gbr", 1},
        {"*FILES\n1 name \0 tail\n"s, "name", 0},
        {"*FILES2\n1 " + longName + " 1 1\n", std::string(kLayerFileNameSize - 2, 'n'), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(read(head + row.files + "*END_FILES\n").result, 1);
        EXPECT_EQ(std::string(Layer_Find(w_->layers, 0)->fileName), row.name);
        EXPECT_EQ(Layer_Find(w_->layers, 0)->mirrored, row.mirrored);
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1);
        EXPECT_EQ(save(), first);
    }
}

} // namespace

// The D-code table through a save and an open: entries defined once, defined again and emptied
// again come back as they were left, at the far end of the table too, and an entry never defined
// reads as undefined after the open as before the save.
TEST_F(DsnTest, DcodesDefinedRedefinedAndNeverDefinedSurviveTheRoundTrip)
{
    DcodeTable* t = Dcode_TableOf(w_);
    ASSERT_NE(t, nullptr);
    auto put = [&](int32_t index, int type, int32_t size) {
        Aperture* ap = Ap_NewOfType(type);
        ASSERT_NE(ap, nullptr);
        Ap_SetSizeX(ap, size);
        ASSERT_TRUE(t->PutAt(index, &ap)) << index;
    };
    Undo_PushTag(w_, 0); // the changes are the test's set-up, not steps to undo
    const int32_t never = 3000;
    ASSERT_TRUE(t->IsUndefinedAt(never));
    ASSERT_TRUE(t->IsUndefinedAt(kDcodeCapacity - 1));
    put(4000, kApTypeRound, 1000);
    put(4000, kApTypeSquare, 2000); // defined again
    put(4001, kApTypeRound, 3000);
    ASSERT_TRUE(Dcode_Remove(t, 4001)); // emptied again
    put(kDcodeCapacity - 1, kApTypeRound, 4000);
    Undo_PopTag(w_);
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    t = Dcode_TableOf(w_);
    EXPECT_EQ(t->highestDefined, kDcodeCapacity - 1);
    EXPECT_EQ(Dcode_GetType(t, 4000), kApTypeSquare);
    EXPECT_EQ(Dcode_GetSizeX(t, 4000), 2000);
    EXPECT_EQ(Dcode_GetType(t, 4001), kApTypeNull);
    EXPECT_EQ(Dcode_GetType(t, never), kApTypeNull);
    EXPECT_TRUE(t->IsUndefinedAt(never));
    EXPECT_EQ(Dcode_GetType(t, kDcodeCapacity - 1), kApTypeRound);
    EXPECT_EQ(Dcode_GetSizeX(t, kDcodeCapacity - 1), 4000);
    auto apertures = [](const std::string& text) {
        const size_t a = text.find("*APERTURES");
        const size_t b = text.find("*END_APERTURES", a);
        return a == std::string::npos || b == std::string::npos ? std::string("missing") : text.substr(a, b - a);
    };
    EXPECT_EQ(apertures(save()), apertures(first)) << "the second save writes the same table";
    EXPECT_NE(apertures(first).find("4010  Square"), std::string::npos) << apertures(first);
}

// Designs whose first save did not open again, or opened to another text: each is read, saved,
// opened from that save and saved again to the same text.
TEST_F(DsnTest, OddDesignsSaveToTextThatOpensToTheSameSave)
{
    static const std::string kHead = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\n*END_STATUS\n"
                                     "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";
    struct Row {
        const char* what;
        std::string body;
        const char* saved = nullptr; // a text the first save holds
    } rows[] = {
        // A custom aperture naming a definition of a blank name was saved as naming "Custom".
        {"blank definition name",
         "*CAP_LIBRARY lib\n*CAP \r\nANCHOR 0 0\n*END_CAP\n*END_CAP_LIBRARY\n"
         "*APERTURES2 1\n10  Custom nm:\r a:0\n*END_APERTURES\n"},
        // A text read before the stroke font got no stroke aperture; the save writes the fonts
        // first, and the reopen gave it one.
        {"text before the fonts",
         "*GRAPHIC\nLAYER 0\nWIDTH 10\nTEXT 0 0 1 1 \"a\" 0\n*END_GRAPHIC\n"
         "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.EFN \"Stroke\"\n*END_FONTS\n"},
        // A style read before the fonts has no font, one of the same values read after them the
        // stroke font: the save wrote both alike, the reopen made them one style and numbered the
        // others anew.
        {"two styles written alike",
         "*TSTYLE\nTEXTSTYLE3 1 555 0 635000 0 0 1 33 4 SIMPLE.EFN\n*END_TSTYLE\n"
         "*GRAPHIC\nLAYER 0\nWIDTH -1\nTEXT2 1 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n"
         "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.EFN \"Stroke\"\n*END_FONTS\n"
         "*TSTYLE\nTEXTSTYLE3 1 999 0 635000 0 0 1 33 4 SIMPLE.EFN\nTEXTSTYLE3 2 555 0 635000 0 0 1 33 4 SIMPLE.EFN\n"
         "*END_TSTYLE\n*GRAPHIC\nLAYER 0\nWIDTH -1\nTEXT2 2 0 0 1 0 \"b\" 0\nTEXT2 1 0 0 1 0 \"c\" 0\n*END_GRAPHIC\n"},
        // So did the text of a rule violation kept in the design.
        {"violation text before the fonts",
         "*DRC_ERRORS\n*DRC_ERROR\nDRC_POINT1 10 20\nDRC_POINT2 30 40\nDRC_TOL 100\nDRC_DIST 50\nDRC_TYPE 2\n"
         "DRC_PASSID 0\n*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 1\n*DRC_ERROBJ_PTR1A\nLAYER 0\nWIDTH 10\n"
         "TEXT 0 0 1 1 \"a\" 0\n*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n*END_DRC_ERROR\n*END_DRC_ERRORS\n"
         "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.EFN \"Stroke\"\n*END_FONTS\n"},
        // A style without a font named the default stroke font's file as the program spells it;
        // the reopen gave it the stroke font, whose own file name (another case) the second save
        // wrote.
        {"violation text before a stroke font of another case",
         "*DRC_ERRORS\n*DRC_ERROR\nDRC_POINT1 10 20\nDRC_POINT2 30 40\nDRC_TOL 100\nDRC_DIST 50\nDRC_TYPE 2\n"
         "DRC_PASSID 0\n*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 1\n*DRC_ERROBJ_PTR1A\nLAYER 0\nWIDTH 10\n"
         "TEXT 0 0 1 1 \"a\" 0\n*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n*END_DRC_ERROR\n*END_DRC_ERRORS\n"
         "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.eFN \"Stroke\"\n*END_FONTS\n",
         "SIMPLE.eFN\n"},
        // And the texts of a placed component.
        {"component texts before the fonts",
         "*FP_LIBRARY \n*FP P\nANCHOR 0 0\nTYPE 1\n*END_FP\n*END_FP_LIBRARY\n*CMP_LIST\n*CMP P\nLOC 0 0\n"
         "ANGLE 0.000000\nFLIP 0\nSTEP&REPEAT 0\n*GRAPHIC\nLAYER 0\nWIDTH 10\nTEXT 0 0 1 1 \"a\" 0\n*END_GRAPHIC\n"
         "*REFDES\nLAYER 0\nWIDTH 10\nTEXT 0 0 1 1 \"b\" 0\n*END_TEXT\n*END_CMP\n*END_CMP_LIST\n"
         "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.EFN \"Stroke\"\n*END_FONTS\n"},
        // A style's reals far past a turn (an import's text angle of 1.1e77 degrees) are saved with
        // every digit of "%lf", more than the 63 characters the open read of a number.
        {"style reals of many digits",
         "*TSTYLE\nTEXTSTYLE3 1 555 0 635000 1.1e77 -1.7976931348623157e308 1e300 33 4 SIMPLE.EFN\n*END_TSTYLE\n"
         "*GRAPHIC\nLAYER 0\nWIDTH -1\nTEXT2 1 0 0 1 0 \"a\" 0\n*END_GRAPHIC\n",
         " 555 0 635000 110000000000000001962738706031621103723231430804207733362659817318295074242560.000000"
         " -1797693134862315708"},
        // A text holding line ends (an import's quoted string over several lines) was saved with
        // them as they stood, and the open refused the record cut there.
        {"text with line ends",
         "*GRAPHIC\nLAYER 0\nWIDTH 10\nTEXT 0 0 1 1 \"a\\nb\\r\\n\\\\n\" 0\n*END_GRAPHIC\n",
         "\"a\\nb\\r\\n\\\\n\""},
    };
    for (const Row& r : rows) {
        DsnReadResult result = read(kHead + r.body);
        ASSERT_EQ(result.result, 1) << r.what << " line " << result.line;
        const std::string first = save();
        if (r.saved) {
            EXPECT_NE(first.find(r.saved), std::string::npos) << r.what << "\n" << first;
        }
        result = read(first);
        ASSERT_EQ(result.result, 1) << r.what << " line " << result.line << "\n" << first;
        EXPECT_EQ(save(), first) << r.what;
    }
}
