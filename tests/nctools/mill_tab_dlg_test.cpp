// The Mill Tab Create dialog's commit, its checks and preview layout, and the mill tab operations
// replaying what it recorded.
#include "nc_tools_fixture.h"

#include "dispatch/cmd_command.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_tool_fit.h"
#include "platform/ui/ui_messages.h"

namespace {

// Fixture and cases that drive the mill tab dialog without a user. Scripted answers are queued
// first, then the dialog or its apply step runs, and the recorded operation lines, message boxes
// and the design's list are compared. Edits go into a working copy; applying it turns the
// differences from the design's list into numbered operations. Those lines are parsed and run
// again on a rebuilt list, which must come out equal field by field. The preview is tested twice,
// as computed hole positions and as pixels counted in a memory bitmap.
class MillTabDlgTest : public NcToolsTest {
protected:
    SList* design() { return MillTab_List(w_); }

    // Every field of each definition, in list order.
    static std::vector<std::string> dump(const SList* list)
    {
        std::vector<std::string> out;
        // A null list gives an empty result. List order is part of the comparison, so two lists
        // with the same definitions in another order differ.
        for (auto* t = static_cast<const MillTab*>(list ? list->head : nullptr); t; t = t->next) {
            char line[256];
            std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d %d %s", t->number, t->style, t->side,
                          t->tabSize, t->toolSize, t->perfCount, t->perfSize, t->spacing, t->borderOffset, t->angle,
                          t->angleLength, t->name);
            out.push_back(line);
        }
        return out;
    }

    // Clears the design's list and plays the recorded operations again as a macro does.
    void replay(const std::vector<std::string>& ops, const std::vector<std::string>& startingList)
    {
        (void)startingList;
        // The flag is down while the recorded lines run and is set to 1 afterwards, whatever it
        // was before.
        w_->interactive = 0;
        for (const std::string& line : ops) {
            int32_t op = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0;
            char text[64] = "";
            // A line without a quoted name, such as "10244 1 0 0 0 0", converts six values, so
            // null is passed as the text. An empty name "" also stops at six, because the scan set
            // needs at least one character. The width 63 leaves room for the terminator in text.
            const int n = std::sscanf(line.c_str(), "%d %d %d %d %d %d \"%63[^\"]", &op, &a1, &a2, &a3, &a4, &a5, text);
            Cmd_RunOp(w_, op, a1, a2, a3, a4, a5, n == 7 ? text : nullptr);
        }
        w_->interactive = 1;
    }
};

TEST_F(MillTabDlgTest, ApplySendsOnlyTheDifferencesAndTheirReplayGivesTheWorkingList)
{
    MillTab_New(w_, design(), 1270000, 0, "Drop");
    MillTab_New(w_, design(), 1270000, 1, "Change");
    MillTab_New(w_, design(), 1270000, 0, "Keep");
    SList* working = MillTab_CopyList(design());
    MillTab* changed = MillTab_Find(working, 2);
    changed->spacing += 127000;
    // Spacing and tab size now both differ from the design, which accounts for two operations on
    // definition 2.
    changed->tabSize = MillTab_ComputeLength(changed); // as the dialog shows it at once
    MillTab_DeleteNumber(working, 1);
    MillTab_New(w_, working, 635000, 1, "Added");
    // Taken before the apply, so the expected list cannot pick up anything the apply might do to
    // the working copy.
    const std::vector<std::string> wanted = dump(working);

    EXPECT_EQ(MillTabDlg_Apply(w_, working), 1);
    // One removal, two field changes for definition 2 and four lines for the added definition make
    // seven; the unchanged "Keep" sends nothing.
    ASSERT_EQ(RecordedOps().size(), 7u) << testing::PrintToString(RecordedOps());
    EXPECT_EQ(RecordedOps()[0], "10244 1 0 0 0 0");
    // The eight characters cover the operation, the definition number and the blank after it, so
    // number 20 would not match; the value itself is left open.
    EXPECT_EQ(RecordedOps()[1].substr(0, 8), "10240 2 ") << "the tab size follows the spacing";
    EXPECT_EQ(RecordedOps()[2].substr(0, 8), "10242 2 ") << "the spacing";
    EXPECT_EQ(opsNumbered(10241).size(), 1u) << "the new definition only";
    EXPECT_EQ(dump(design()), wanted);

    // The same lines on the design as it was give the same list.
    const std::vector<std::string> ops = RecordedOps();
    // The recorded lines address definitions by number, so the rebuilt list must number Drop,
    // Change and Keep 1, 2 and 3 again.
    MillTab_ClearList(design());
    MillTab_New(w_, design(), 1270000, 0, "Drop");
    MillTab_New(w_, design(), 1270000, 1, "Change");
    MillTab_New(w_, design(), 1270000, 0, "Keep");
    replay(ops, {});
    EXPECT_EQ(dump(design()), wanted);
    MillTab_FreeList(&working);
}

TEST_F(MillTabDlgTest, OkWithoutChangeEndsAsCancelAndAddTabAddsOne)
{
    MillTab_New(w_, design(), 1270000, 0, "One");
    int answer = UiResponder_AnswerDialog("MILL_TAB_CREATE_DLG");
    UiResponder_Press(answer, 5601);
    // OK (5601) with nothing changed returns the Cancel code 5602.
    EXPECT_EQ(MillTabDlg_Run(w_), 5602);
    EXPECT_TRUE(RecordedOps().empty());

    answer = UiResponder_AnswerDialog("MILL_TAB_CREATE_DLG");
    UiResponder_Press(answer, 5501);
    UiResponder_Press(answer, 5601);
    EXPECT_EQ(MillTabDlg_Run(w_), 5601);
    EXPECT_EQ(RecordedOps().size(), 4u);
    ASSERT_NE(MillTab_Find(design(), 2), nullptr);
    EXPECT_EQ(MillTab_Find(design(), 2)->toolSize, 1270000);
}

TEST_F(MillTabDlgTest, FieldChecksRefuseBadValuesAndKeepTheStoredOnes)
{
    // This pointer is read again after the dialog has run, so the commit has to update the
    // definition in place.
    MillTab* tab = MillTab_New(w_, design(), 1270000, 0, "One");
    const int32_t angle = tab->angle;
    const int answer = UiResponder_AnswerDialog("MILL_TAB_CREATE_DLG");
    UiResponder_SetText(answer, 5412, "181");
    // Leaving a field is imitated by sending the kill-focus message after its text.
    UiResponder_Send(answer, 5412, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, 5322, "0");
    UiResponder_Send(answer, 5322, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, 5332, "-5");
    UiResponder_Send(answer, 5332, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, 5202, "A name that is much longer than twenty-eight");
    UiResponder_Send(answer, 5202, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, 5601);
    // The refused values do not block OK; the accepted offset and name are real changes, so the
    // result is 5601 and not 5602.
    EXPECT_EQ(MillTabDlg_Run(w_), 5601);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("-90 and 180"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("greater than 0"), std::string::npos) << boxes[1];
    EXPECT_EQ(tab->angle, angle);
    // One typed unit is 12700 stored units, so -5 becomes -63500.
    EXPECT_EQ(tab->borderOffset, -5 * 12700) << "a border offset of any sign is taken";
    // The name is cut to its first 28 characters.
    EXPECT_STREQ(tab->name, "A name that is much longer t");
}

TEST_F(MillTabDlgTest, NewPerforationSizeAsksForTheToolOfLayersThatUseTheTab)
{
    MillTab* tab = MillTab_New(w_, design(), 1270000, 0, "Perf");
    NcElement* path = addElement(kNcMillPath, 1, 0);
    // The point refers to the definition by number, which makes this layer a user of the tab.
    Nc_AddPoint(path, kNcTab, 0, 0)->tab = tab->number;
    SList* working = MillTab_CopyList(design());
    MillTab_Find(working, tab->number)->perfSize = 400000;

    UiResponder_AnswerBox("*", kIdCancel);
    // Cancelling makes the apply return 0 and adds no drill; the same working list is then applied
    // again with OK.
    EXPECT_EQ(MillTabDlg_Apply(w_, working), 0);
    EXPECT_EQ(NcTool_FindToolBySize(table_, 400000, kNcTypeDrill), nullptr);

    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(MillTabDlg_Apply(w_, working), 1);
    const NcTool* added = NcTool_FindToolBySize(table_, 400000, kNcTypeDrill);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->type, kNcTypeDrill);
    EXPECT_EQ(UiResponder_Boxes().size(), 2u) << "asked once per apply";
    MillTab_FreeList(&working);
}

TEST_F(MillTabDlgTest, PreviewLaysThePerforationsOutAlongTheTab)
{
    MillTab* tab = MillTab_New(w_, design(), 1270000, 0, "Perf");
    tab->style = kMillTabPerforated;
    // The fields are written directly here, so the dependent tab size has to be brought up to date
    // by hand.
    tab->tabSize = MillTab_ComputeLength(tab);
    const std::vector<MillTabHole> holes = MillTabDlg_PreviewHoles(tab);
    // The steps below read the first three holes, so the default definition needs a perforation
    // count of at least three.
    ASSERT_EQ(static_cast<int>(holes.size()), tab->perfCount);
    // One row across the path on the board side, evenly stepped, centred on the tab.
    const int32_t step = holes[1].x - holes[0].x;
    EXPECT_GT(step, tab->perfSize);
    EXPECT_EQ(holes[2].x - holes[1].x, step);
    for (const MillTabHole& h : holes)
        EXPECT_LE(std::abs(h.x) + tab->perfSize / 2, tab->tabSize / 2 + tab->toolSize / 2) << h.x;
    // Adding the hole's radius gives the row's outer edge, toolSize / 2 - borderOffset. With an
    // offset of 0 that edge lies on the path's edge at 635000, and a positive offset moves the row
    // inward.
    EXPECT_EQ(holes[0].y, tab->toolSize / 2 - tab->borderOffset - tab->perfSize / 2);
    tab->side = 1;
    EXPECT_EQ(MillTabDlg_PreviewHoles(tab)[0].y, -holes[0].y);
    tab->style = kMillTabBreak;
    EXPECT_TRUE(MillTabDlg_PreviewHoles(tab).empty());
}

} // namespace

#include "platform/gdi/gdi_draw.h"

namespace {

// The colours of one pixel row of the preview.
struct RowColours {
    int red = 0, green = 0, black = 0;
};

RowColours rowOf(GdiDC* dc, int32_t y, int32_t width)
{
    RowColours c;
    for (int32_t x = 0; x < width; ++x) {
        const GdiColor p = Gdi_GetPixel(dc, x, y);
        // Each comparison adds 0 or 1. Only exact colours count, so a blended pixel falls into
        // none of the three.
        c.red += p == Gdi_Rgb(255, 0, 0);
        c.green += p == Gdi_Rgb(25, 150, 50);
        c.black += p == Gdi_Rgb(0, 0, 0);
    }
    return c;
}

TEST_F(MillTabDlgTest, PreviewDrawsTheBoardOnTheTabsSideAndThePathInRed)
{
    MillTab* tab = MillTab_New(w_, design(), 1270000, 0, "Perf");
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    ASSERT_NE(dc, nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(200, 120, 32);
    // The previous bitmap is kept because it must be selected back before the new one can be
    // deleted.
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    const UiRect area {0, 0, 200, 120};
    MillTabDlg_DrawPreview(w_, dc, area, tab);
    EXPECT_EQ(rowOf(dc, 0, 200).green, 200) << "the board lies above a left-side tab";
    EXPECT_EQ(rowOf(dc, 119, 200).black, 200);
    int redRows = 0;
    // Counts rows holding at least one red pixel, however many there are in the row.
    for (int32_t y = 0; y < 120; ++y)
        redRows += rowOf(dc, y, 200).red > 0;
    EXPECT_GT(redRows, 3) << "the tool-wide path, its legs and the perforations";

    tab->side = 1;
    MillTabDlg_DrawPreview(w_, dc, area, tab);
    EXPECT_EQ(rowOf(dc, 119, 200).green, 200) << "and below a right-side one";
    // The bitmap still holds the previous drawing, so a fully black middle row shows that the
    // ground is repainted even without a tab.
    MillTabDlg_DrawPreview(w_, dc, area, nullptr);
    EXPECT_EQ(rowOf(dc, 60, 200).black, 200) << "no tab: the black ground only";
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
}

} // namespace
