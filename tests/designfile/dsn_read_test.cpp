// The header check, the older record forms the reader still accepts, the text-record rules and
// the load-time layer maps.
#include <string>

#include "designfile/dsn_maps.h"
#include "designfile/dsn_test_fixture.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"

namespace {

// One row of the header table: a header's text and the answer Dsn_CheckHeader must give for it. In
// the rows below 0 accepts the header, 1 refuses it as no usable header, and 4 refuses it for its
// DBVERSION. The name only appears in failure messages, so it may hold blanks and commas.
struct HeaderCase {
    const char* name;
    const char* text;
    int expected;
};

class HeaderCheck : public testing::TestWithParam<HeaderCase> {};

// The length passed leaves out the terminating NUL, so the empty-file row checks a length of 0
// with a pointer that is not null.
TEST_P(HeaderCheck, AcceptsOrRefuses)
{
    const HeaderCase& c = GetParam();
    EXPECT_EQ(Dsn_CheckHeader(c.text, std::char_traits<char>::length(c.text)), c.expected) << c.name;
}

// Builds a header whose VERSION keyword follows the given number of filler tokens after the
// DATABASE line. With 23 fillers VERSION is the 24th token counted from there, with 24 it is the
// 25th.
std::string manyTokensThenVersion(int tokens)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE x.cam\n";
    for (int i = 0; i < tokens; ++i)
        text += "T ";
    return text + "VERSION 7.5\n";
}

// These two sit on either side of the search limit: the 24th token is still found, the 25th is
// not. They are at namespace scope because the rows keep only the c_str() pointer, which would
// dangle if the strings were locals.
const std::string kVersionAt24 = manyTokensThenVersion(23);
const std::string kVersionAt25 = manyTokensThenVersion(24);

// The DBVERSION rows bracket the limit: 7.499900 passes and 7.5 gives 4, while 8, written without
// a decimal point, passes because it is not compared. Tests are named by row index since
// googletest allows only letters, digits and underscores in a parameter name.
INSTANTIATE_TEST_SUITE_P(
    Dsn, HeaderCheck,
    testing::Values(
        HeaderCase{"current", "*STATUSB\nMODE Cam\nDATABASE a b.cam\nVERSION 7.5\nDBVERSION 7.499900\n", 0},
        HeaderCase{"lower-case mode, no DBVERSION", "*STATUSA\nMODE cam\nDATABASE a.cam\nVERSION 6\n", 0},
        HeaderCase{"integer DBVERSION not compared", "*STATUS\nMODE Fp\nDATABASE a\nVERSION 7\nDBVERSION 8\n", 0},
        HeaderCase{"newer DBVERSION", "*STATUSB\nMODE Symb\nDATABASE a\nVERSION 7\nDBVERSION 7.5\n", 4},
        HeaderCase{"older DBVERSION", "*STATUSB\nMODE Cap\nDATABASE a\nVERSION 7\nDBVERSION 5.4\n", 0},
        HeaderCase{"empty file", "", 1},
        HeaderCase{"unknown mode", "*STATUSB\nMODE Pnl\nDATABASE a\nVERSION 7\n", 1},
        HeaderCase{"MODE in wrong case", "*STATUSB\nmode Cam\nDATABASE a\nVERSION 7\n", 1},
        HeaderCase{"no VERSION", "*STATUSB\nMODE Cam\nDATABASE a\n", 1},
        HeaderCase{"VERSION as 24th token", kVersionAt24.c_str(), 0},
        HeaderCase{"VERSION as 25th token", kVersionAt25.c_str(), 1},
        HeaderCase{"no status keyword", "STATUSB\nMODE Cam\nDATABASE a\nVERSION 7\n", 1}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return "case" + std::to_string(info.index); });

// The DBVERSION of 9.1 is the case the header check answers with 4; here it must surface as
// message 6 of module 524, with the design's dump the same before and after.
TEST_F(DsnTest, RefusedHeaderReadsNothing)
{
    std::string before = Dump_Design(w_);
    DsnReadResult r = read("*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7\nDBVERSION 9.1\n*SETTINGS\n");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.module, 524);
    EXPECT_EQ(r.number, 6);
    EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
}

// The smallest text these tests open with success: a status header and an empty settings section.
// The item count of 0 shows that the fixture's own items do not stay behind.
TEST_F(DsnTest, HeaderAndSettingsAloneMakeAnEmptyDesign)
{
    ASSERT_EQ(read("*STATUSB\nMODE Cam\nDATABASE e\nVERSION 7.5\n*END_STATUS\n*SETTINGS\n*END_SETTINGS\n").result, 1);
    EXPECT_EQ(Dsn_Items(w_)->count, 0);
}

TEST_F(DsnTest, OtherEditorThanCamReadsNothing)
{
    // Saved while the editor is still CAM, so the text itself is good and the refusal comes from
    // the mode set next.
    std::string text = save();
    w_->editorMode = kEditorPart;
    EXPECT_EQ(read(text).result, 0);
    w_->editorMode = kEditorCam;
}

// The older layer table, view options, file and composite forms, and text strings with quotes.
TEST_F(DsnTest, LegacyFormsAreRead)
{
    ASSERT_EQ(read(DsnTest_ReadData("legacy_forms.cam")).result, 1);
    const WsSettings* s = w_->settings;
    EXPECT_EQ(s->unit, 2);
    EXPECT_EQ(s->gridVisible[0], 0) << "old GRID record";
    EXPECT_EQ(s->viewCentroids[0], 1) << "VIEWOPTIONS3";
    EXPECT_EQ(s->viewRepaint[0], 0);
    EXPECT_EQ(s->viewPadstackMarker[0], 1);
    EXPECT_EQ(s->viewPartOutlineTop[0], 0);
    EXPECT_EQ(s->viewPartOutlineBottom[0], 1);
    EXPECT_EQ(s->viewPartOutlineBottom[1], 2) << "older view records set the CAM editor only";
    int32_t film[8] = {1, 0, 1, 0, 1, 1, 1, 0};
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(s->viewFilmBox[m], film[m]) << "bare film box, editor " << m;
    for (int m = 0; m < 8; ++m)
        EXPECT_EQ(s->viewDetail[m], 1) << "counted form keeps the first eight of nine";
    // The first index is the editor, the second one of three test point flags: editors 0 and 6
    // have all three set, editor 1 has none.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s->viewTestPoints[0][k], 1);
        EXPECT_EQ(s->viewTestPoints[6][k], 1);
        EXPECT_EQ(s->viewTestPoints[1][k], 0);
    }
    Layer* top = Layer_Find(w_->layers, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->name, "TopCopper");
    EXPECT_EQ(top->colour, 2);
    EXPECT_EQ(top->altColour, 3);
    EXPECT_EQ(Layer_Find(w_->layers, 1)->type, 4) << "type 5 is stored as 4";
    EXPECT_EQ(Layer_Count(w_->layers), 2) << "of the file's 32 layers the open keeps those something names";
    EXPECT_STREQ(top->fileName, "my plot file.gbr");
    Composite* c = Cmpst_Find(Cmpst_DesignList(w_), 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->background, kCmpstClear);
    EXPECT_TRUE(Cmpst_IsMirrored(c));
    EXPECT_EQ(Cmpst_EntryLayerNumber(c, 0), 0);
    EXPECT_EQ(Cmpst_FindEntry(c, 1), nullptr) << "an entry of layer -1 leaves its position unset";
    ASSERT_NE(Cmpst_FindEntry(c, 2), nullptr);
    EXPECT_EQ(Cmpst_FindEntry(c, 2)->polarity, kCmpstClear);
    // The checks from here follow the item list in file order: the former rectangle first, then
    // the two quoted texts.
    Item* first = Item_First(Dsn_Items(w_));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind & kItemKindMask, kItemLine) << "a RECT record becomes a line";
    EXPECT_EQ(first->width, 200);
    Item* quoted = first->next;
    ASSERT_NE(quoted, nullptr);
    EXPECT_STREQ(quoted->text.string, "say \"hi");
    // The held string is five characters: a, one backslash, b, a carriage return and c.
    EXPECT_STREQ(quoted->next->text.string, "a\\b\rc");
}

// The numbers 1, 2 and 7 have a gap on purpose: layers must keep their file numbers instead of
// being packed together.
TEST_F(DsnTest, LayerSectionKeepsExactlyTheNamedLayers)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n*LAYERSWID4\n"
                       "1 A 0 1 1 0 0 0 0\n2 B 1 1 1 0 0 0 0\n7 C 4 1 1 0 0 0 0\n*END_LAYERS\n"
                       // Something on each layer, or the open would remove it.
                       "*GRAPHIC\nWIDTH 10\nLAYER 1\nLINE 2 0 0 10 0 0\nLAYER 2\nLINE 2 0 0 10 0 0\n"
                       "LAYER 7\nLINE 2 0 0 10 0 0\n*END_GRAPHIC\n";
    ASSERT_EQ(read(text).result, 1);
    int numbers[3] = {}, n = 0;
    // Stopping at three keeps the array in bounds if the list is longer; the count check after the
    // loop reports any extra layer.
    for (Layer* l = w_->layers->head; l && n < 3; l = l->next)
        numbers[n++] = l->number;
    EXPECT_EQ(Layer_Count(w_->layers), 3);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[2], 7);
}

// The TEXT2 record is the ninth line of the text. The error must name that line, where the quote
// opens, and not the section end after it.
TEST_F(DsnTest, TextWithoutClosingQuoteIsRefused)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\n*END_SETTINGS\n*GRAPHIC\n"
                       "LAYER 0\nTEXT2 1 0 0 1 1 \"open\n*END_GRAPHIC\n";
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, 2);
    EXPECT_EQ(r.line, 9);
}

// 99999999999 does not fit in 32 bits. It gets message 3, apart from the 2 given for a malformed
// record, and the line is that of UNIT, the sixth.
TEST_F(DsnTest, NumberOutOfRangeIsRefused)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.5\n*SETTINGS\nUNIT 99999999999\n*END_SETTINGS\n";
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.line, 6);
}

// Number 9 is mapped twice, first to layer 1 and then to layer 2, and the lookup must give layer
// 2. Dsn_LayerByNumber falls back to the layer of the same number when there is no map, whereas
// Dsn_MappedLayer answers null, which is why the latter shows that the maps are gone.
TEST_F(DsnTest, LayerMapsNewestEntryWinsAndReadsFreeThem)
{
    Layer* a = Layer_Find(w_->layers, 1);
    Layer* b = Layer_Find(w_->layers, 2);
    ASSERT_EQ(Dsn_AddLayerMap(w_, 9, a, 0, 0, 4), 1);
    ASSERT_EQ(Dsn_AddLayerMap(w_, 9, b, 0, 0, 4), 1);
    EXPECT_EQ(Dsn_LayerByNumber(w_, 9), b);
    EXPECT_EQ(Dsn_LayerByNumber(w_, 3), Layer_Find(w_->layers, 3)) << "unmapped: same number";
    EXPECT_EQ(Dsn_MapNumber(w_, 17, 9), 17) << "no tools told: the number stays";
    Dsn_FreeLoadMaps(w_);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Dsn_MappedLayer(w_, 9), nullptr);
}

TEST_F(DsnTest, MapsSetBeforeAnOpenDoNotApplyToIt)
{
    // Were this map still in force during the open, the first item, saved on layer 0, would land
    // on layer 3.
    Dsn_AddLayerMap(w_, 0, Layer_Find(w_->layers, 3), 0, 0, 4);
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(Dsn_LoadMapCount(w_), 0);
    EXPECT_EQ(Item_First(Dsn_Items(w_))->layer->number, 0);
}

} // namespace
