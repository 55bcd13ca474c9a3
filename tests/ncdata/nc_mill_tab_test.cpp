/*
 * Checks mill tab definitions from creation to text file and back. The fixture takes the
 * workspace's tab list once, and the tests add tabs to it, give them names, lay them out for a
 * tool size or look up their opposite side. The file tests write a list as text and read that text
 * into a second list or over the first one, so the writer and the reader are held to the same
 * columns, units and name rules. Sizes are held in model units, while the file tests select mils
 * before any text is read or written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_mill_tab.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kMil = 12700;

class MillTabTest : public NcDesignTest {
protected:
    // The base set-up has to run first, because the list is looked up through the inherited w_.
    void SetUp() override
    {
        NcDesignTest::SetUp();
        list_ = MillTab_List(w_);
    }

    // The workspace's own list, so no test here frees it; lists made with Node_NewList are freed
    // by the test that made them.
    SList* list_ = nullptr;
};

// An empty name falls back to "Tab_" and the tab's number, and the 36 characters given next are
// cut to 29. The label is put together from the current number and name, so changing the number
// after naming shows at once. Two digits are a minimum width: 7 gives "07", while 112 keeps its
// three digits.
TEST_F(MillTabTest, NamesAndLabels)
{
    MillTab* tab = MillTab_AddNumbered(w_, list_);
    MillTab_SetName(tab, "");
    EXPECT_STREQ(tab->name, "Tab_1") << "the default name with the number";
    MillTab_SetName(tab, "abcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(std::strlen(tab->name), 29u);
    char label[64];
    tab->number = 7;
    MillTab_SetName(tab, "A");
    Mill_FormatTabLabel(tab, label, sizeof label);
    EXPECT_STREQ(label, "07:A");
    tab->number = 112;
    Mill_FormatTabLabel(tab, label, sizeof label);
    EXPECT_STREQ(label, "112:A");
    EXPECT_EQ(MillTab_ParseLabelNumber("07:A"), 7);
    // Text without a number and colon in front gives 0, which callers can take as "no number".
    EXPECT_EQ(MillTab_ParseLabelNumber("A"), 0);
}

// What fills the list is the number 99 being taken, not the count: with tabs 1, 2 and 99 there are
// three entries and still no further tab. Deleting goes by number and reports whether a tab was
// found, so the second deletion of 2 returns 0 and leaves the count at 2.
TEST_F(MillTabTest, ListIsFullAtNinetyNine)
{
    MillTab_AddNumbered(w_, list_);
    MillTab_AddNumbered(w_, list_);
    MillTab_AddNumbered(w_, list_)->number = 99;
    EXPECT_EQ(MillTab_AddNumbered(w_, list_), nullptr) << "full although 3 is free";
    EXPECT_EQ(list_->count, 3);
    EXPECT_EQ(MillTab_DeleteNumber(list_, 2), 1);
    EXPECT_EQ(MillTab_DeleteNumber(list_, 2), 0);
    EXPECT_EQ(list_->count, 2);
}

// An 80 mil tool gives perforations and spacing of a quarter of its size, 20 mil each, and a
// border offset of 5 mil. The tab size is then worked out from these values, so a change to one of
// them moves the last expectation too.
TEST_F(MillTabTest, NewTabIsLaidOutForItsTool)
{
    MillTab* tab = MillTab_New(w_, list_, 80 * kMil, 0, "Edge");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->style, kMillTabPerforatedAngled);
    EXPECT_EQ(tab->perfSize, 20 * kMil);
    EXPECT_EQ(tab->spacing, 20 * kMil);
    EXPECT_EQ(tab->borderOffset, 5 * kMil);
    EXPECT_EQ(tab->angle, 125);
    EXPECT_EQ(tab->tabSize % kMil, 0) << "whole mils";
    // a = 40, p = 10, s = 20, o = 5 mil: leg = 2 (sqrt(70^2 - 25^2) - 40) = 50.76 mil;
    // h = (20 + 20) * 2 + leg = 130.76 mil, cut to 130 and one mil added.
    EXPECT_EQ(tab->tabSize, 131 * kMil);
}

// The opposite side is searched for before it is made, so a second call returns the same record. A
// plain break has no perforations to mirror and is its own opposite.
TEST_F(MillTabTest, OppositeSideAndEquality)
{
    MillTab* right = MillTab_New(w_, list_, 80 * kMil, 1, "R");
    MillTab* left = MillTab_OppositeSide(w_, right);
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left, right);
    EXPECT_EQ(left->side, 0);
    EXPECT_STREQ(left->name, "R_OppSide");
    EXPECT_EQ(MillTab_OppositeSide(w_, right), left) << "found again, not made twice";
    MillTab* plain = MillTab_AddNumbered(w_, list_);
    plain->style = kMillTabBreak;
    EXPECT_EQ(MillTab_OppositeSide(w_, plain), plain);
    // A copy on the stack that differs in tool size alone still matches the listed tab, so the
    // listed record comes back and nothing is added.
    MillTab copy = *right;
    copy.toolSize = 1;
    EXPECT_EQ(MillTab_FindOrAddEqual(w_, &copy), right) << "tool size is not compared";
}

// Along x the box reaches half the tab plus half the tool: 50 + 20 = 70. Across, the tool alone
// gives 20, but the perforation row is centred at -25 and its holes have a radius of 10, which
// gives -35.
TEST_F(MillTabTest, ExtentHoldsThePerforationsOnItsSide)
{
    MillTab tab {};
    tab.style = kMillTabPerforated;
    tab.tabSize = 100;
    tab.perfSize = 20;
    tab.borderOffset = 5;
    Box box;
    ASSERT_EQ(MillTab_GetExtent(&tab, 40, &box), 1);
    EXPECT_EQ(box.xmin, -70);
    EXPECT_EQ(box.xmax, 70);
    EXPECT_EQ(box.ymin, -35) << "left: the row at -(10 - 5 + 20) reaches -35";
    EXPECT_EQ(box.ymax, 20);
    // Placed at a point the tab has no direction, so its largest reach, 70, counts on both axes:
    // xmin is 1000 - 70 and ymax is 70 instead of 20.
    ASSERT_EQ(MillTab_GetExtentAt(&tab, 1000, 0, 40, &box), 1);
    EXPECT_EQ(box.xmin, 930);
    EXPECT_EQ(box.ymax, 70);
    EXPECT_EQ(MillTab_GetExtent(nullptr, 40, &box), 0);
}

TEST_F(MillTabTest, TabFileRoundTrip)
{
    w_->settings->unit = 0; // mil
    MillTab* a = MillTab_New(w_, list_, 80 * kMil, 0, "Edge tab");
    MillTab* b = MillTab_AddNumbered(w_, list_);
    b->style = kMillTabBreak, b->side = 1, b->tabSize = 40 * kMil, b->toolSize = 62 * kMil;
    MillTab_SetName(b, "Plain");
    std::string text = MillTabFile_Text(w_, list_);
    EXPECT_NE(text.find("  1   PerfAngledBreak    Left       131.0        80.0           3  "), std::string::npos)
        << text;
    SList* read = Node_NewList();
    EXPECT_EQ(MillTabFile_ReadText(w_, read, text.data(), text.size()), 2) << "the headings are not taken";
    const MillTab* ra = MillTab_FindByName(read, "Edge tab");
    ASSERT_NE(ra, nullptr);
    EXPECT_TRUE(MillTab_Equal(ra, a));
    // Compared separately because MillTab_Equal leaves the tool size out.
    EXPECT_EQ(ra->toolSize, a->toolSize);
    EXPECT_EQ(MillTab_FindByName(read, "Plain")->side, 1);
    // Writing the list read back must give the same text, which also covers column widths, numbers
    // and the order of the tabs.
    EXPECT_EQ(MillTabFile_Text(w_, read), text);
    MillTab_FreeList(&read);
}

// A name longer than the field is cut; cut at a blank it loses the blanks, so the file it is
// written to reads back under the same name (it read back without them and wrote another file).
TEST_F(MillTabTest, ANameCutAtABlankReadsBackTheSame)
{
    w_->settings->unit = 0;
    const std::string text = "  1  Break  Left  40  62  0  0  0  0  0  0  Twenty-six characters long   and more\n";
    // The name is cut to 29 characters, which here are the 26 wanted ones and three blanks; the
    // blanks are then dropped.
    ASSERT_EQ(MillTabFile_ReadText(w_, list_, text.data(), text.size()), 1);
    const MillTab* tab = MillTab_FindByName(list_, "Twenty-six characters long");
    ASSERT_NE(tab, nullptr) << "no blanks at the end of the cut name";
    const std::string written = MillTabFile_Text(w_, list_);
    SList* again = Node_NewList();
    ASSERT_EQ(MillTabFile_ReadText(w_, again, written.data(), written.size()), 1);
    EXPECT_EQ(MillTabFile_Text(w_, again), written);
    MillTab_FreeList(&again);
    MillTab* blank = MillTab_AddNumbered(w_, list_);
    // Trimming leaves nothing of this name, so the default applies; the number is 2 because the
    // tab read above holds 1.
    MillTab_SetName(blank, "   ");
    EXPECT_STREQ(blank->name, "Tab_2") << "a name of blanks is no name";
}

// Lines that are not definitions are skipped; a name the list has changes that definition in
// place and keeps its number.
TEST_F(MillTabTest, TabFileLinesAreCheckedAndMatchedByName)
{
    w_->settings->unit = 0;
    MillTab* edge = MillTab_AddNumbered(w_, list_);
    edge->number = 5;
    MillTab_SetName(edge, "Edge");
    // Two of the five lines count: "Edge" changes the existing tab, which keeps 5 although the
    // line says 9, and "Unknown side" is added. The unknown style, the negative size and the line
    // that ends after the tool size are passed over without stopping the read.
    const std::string text = "  9  Break  Right  40  62  0  0  0  0  0  0  Edge\n"
                             "  1  Sideways  Left  40  62  0  0  0  0  0  0  Bad style\n"
                             "  2  Break  Up  40  62  0  0  0  0  0  0  Unknown side\n"
                             "  3  Break  Left  -40  62  0  0  0  0  0  0  Negative\n"
                             "  4  Break  Left  40  62\n";
    EXPECT_EQ(MillTabFile_ReadText(w_, list_, text.data(), text.size()), 2);
    EXPECT_EQ(edge->number, 5);
    EXPECT_EQ(edge->side, 1);
    EXPECT_EQ(edge->tabSize, 40 * kMil);
    ASSERT_NE(MillTab_FindByName(list_, "Unknown side"), nullptr);
    EXPECT_EQ(MillTab_FindByName(list_, "Unknown side")->side, 0) << "an unknown side loads as Left";
    EXPECT_EQ(MillTab_FindByName(list_, "Bad style"), nullptr);
    EXPECT_EQ(MillTab_FindByName(list_, "Negative"), nullptr);
}

} // namespace
