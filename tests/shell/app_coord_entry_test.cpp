// The coordinate entry: field syntax and range, typed points sent to the running command as a
// click would be (with ortho, object snap and grid snap off for that point), relative entry, the
// '@' switch of the labels and AutoPan.
#include <string>
#include <vector>

#include "shell/app_coord_entry.h"
#include "platform/ui/ui_window.h"
#include "platform/gdi/gdi_blit.h"
#include "support/window_bitmap.h"
#include "platform/gdi/gdi_draw.h"
#include "shell/app_find.h"
#include "shell/app_view.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dialogs/dlg_modeless.h"
#include "app_test_support.h"
#include "display/disp_view.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/edit_cmd.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_transform.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "platform/ui/ui_messages.h"
#include "support/test_paths.h"
#include "support/vertex_check.h"

namespace {

// Syntax of a field: blanks, one '@', a sign, digits with one point, trailing blanks after a digit.
TEST(CoordSyntax, FieldTextsTable)
{
    const struct {
        const char* text;
        int valid;
        int relative;
        int digits;
        double value;
    } rows[] = {
        {"",        1, 0, 0, 0.0},
        {"   ",     1, 0, 0, 0.0},  // blanks only: empty
        {" -5 ",    1, 0, 1, -5.0},
        {"@1",      1, 1, 1, 1.0},
        {"  @-2.5", 1, 1, 1, -2.5},
        {"+.5",     1, 0, 1, 0.5},
        {"@",       1, 1, 0, 0.0},  // still typing: no value yet
        {"1.2.3",   0, 0, 0, 0.0},
        {"1 2",     0, 0, 0, 0.0},
        {"@@1",     0, 0, 0, 0.0},
        {"1@",      0, 0, 0, 0.0},
        {"12a",     0, 0, 0, 0.0},
        {"- 5",     0, 0, 0, 0.0},
    };
    for (const auto& row : rows) {
        int relative = -1, digits = -1;
        double value = -99;
        ASSERT_EQ(Coord_ParseField(row.text, &relative, &digits, &value), row.valid) << '"' << row.text << '"';
        if (!row.valid)
            continue;
        EXPECT_EQ(relative, row.relative) << row.text;
        EXPECT_EQ(digits, row.digits) << row.text;
        EXPECT_DOUBLE_EQ(value, row.value) << row.text;
    }
}

int g_points = 0;
GeomPoint g_last{};
int32_t g_constraintSeen = -1, g_snapSeen = -1, g_gridSeen = -1;

// A command that takes points, standing for an Add command.
void takePoints(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (event == kCmdEventStart)
        w->command->done = 0;
    if (event == kCmdEventEnd)
        w->command->done = 1;
    if (event != kCmdEventPoint)
        return;
    ++g_points;
    g_last = GeomPoint{x, y};
    g_constraintSeen = Cur_State(w)->constraintMode;
    g_snapSeen = Snap_IsObjectSnapOn(w);
    g_gridSeen = w->settings->gridSnap[w->editorMode];
}

constexpr int32_t kCmdTakesPoints = 642; // an interactive command whose own handler is not built

class CoordEntryTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_RegisterFindAndEntry();
        App_ShellServices().destroyModeless = Ui_DestroyModeless; // the main loop closes modeless dialogs
        Snap_RegisterServices();
        ViewCmd_RegisterCommands();
        Cmd_RegisterInteractive(kCmdTakesPoints, takePoints);
        g_points = 0;
        w_->settings->unit = kUnitMilForTest; // typed in inches
        w_->view->centre[0] = WsXY{0, 0};
        w_->view->worldSize[0] = WsXY{2000000000, 1500000000};
        w_->view->screenSize[0] = WsXY{800, 600};
        Cmd_Start(w_, kCmdTakesPoints);
        Coord_Open(w_);
        dialog_ = w_->window->coordEntry;
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override
    {
        Cmd_RegisterInteractive(kCmdTakesPoints, nullptr);
        ShellWindowTest::TearDown();
    }
    // Types a field's text as the user would: the text, then the change notification.
    void type(int id, const char* text)
    {
        Ui_SetDlgItemText(dialog_, id, text);
        Ui_SendMessage(dialog_, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), kEnChange),
                       reinterpret_cast<UiLParam>(Ui_GetDlgItem(dialog_, id)));
    }
    void click(int id) { Ui_SendMessage(dialog_, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), 0), 0); }
    // Enter with the focus in the Y field.
    void enterInY()
    {
        Ui_SetFocus(Ui_GetDlgItem(dialog_, kCoordY));
        click(kIdOk);
    }
    std::string text(int id)
    {
        char out[80] = "";
        Ui_GetDlgItemText(dialog_, id, out, sizeof out);
        return out;
    }
    static constexpr int32_t kUnitMilForTest = 0;
    static constexpr int32_t kInch = 12700000;
    UiWindow* dialog_ = nullptr;
};

// Range: ±56.299... inches (±715,000,000 units), ±1,430 mm; relative values count the reference.
TEST_F(CoordEntryTest, RangeInInchesAndMillimetres)
{
    EXPECT_EQ(Coord_FieldValid(w_, "57", 0, 0), 0);
    EXPECT_EQ(Coord_FieldValid(w_, "56.29", 0, 0), 1);
    EXPECT_EQ(Coord_FieldValid(w_, "-56.29", 1, 0), 1);
    Coord_SetReference(w_, GeomPoint{kInch, 0});
    EXPECT_EQ(Coord_FieldValid(w_, "@56", 0, 0), 0) << "56 inches beyond the reference at 1 inch";
    EXPECT_EQ(Coord_FieldValid(w_, "@56", 1, 0), 1) << "the reference's y is 0";
    EXPECT_EQ(Coord_FieldValid(w_, "56", 0, 1), 0) << "relative mode counts the reference too";
    w_->settings->unit = 1;
    EXPECT_EQ(Coord_FieldValid(w_, "-1430", 0, 0), 1);
    EXPECT_EQ(Coord_FieldValid(w_, "-1430.01", 0, 0), 0);
}

// An absolute point goes to the command like a click, unconstrained and unsnapped; ortho, object
// snap and grid snap are back afterwards and the reference points advance.
TEST_F(CoordEntryTest, AcceptSendsThePointWithSnapsOffForIt)
{
    Cur_State(w_)->constraintMode = kCurOrtho;
    w_->settings->objectSnap[0] = 1;
    w_->settings->gridSnap[0] = 1;
    type(kCoordX, "1");
    type(kCoordY, "-0.5");
    enterInY();
    ASSERT_EQ(g_points, 1);
    EXPECT_EQ(g_last.x, kInch);
    EXPECT_EQ(g_last.y, -kInch / 2);
    EXPECT_EQ(g_constraintSeen, kCurFree);
    EXPECT_EQ(g_snapSeen, 0);
    EXPECT_EQ(g_gridSeen, 0);
    EXPECT_EQ(Cur_State(w_)->constraintMode, kCurOrtho);
    EXPECT_EQ(Snap_IsObjectSnapOn(w_), 1);
    EXPECT_EQ(w_->settings->gridSnap[0], 1);
    EXPECT_EQ(w_->view->cursorX, kInch);
    EXPECT_EQ(Cur_State(w_)->currentReference.x, kInch);
    EXPECT_EQ(w_->command->commandId, kCmdTakesPoints) << "the command runs on";
    EXPECT_EQ(text(kCoordX), "1") << "the fields show the new reference point";
    EXPECT_EQ(text(kCoordY), "-0.5");
}

// A typed target drives the generic edit command as a click does: a click picks the line and
// gives the base point, and the point typed relative to it moves the line by exactly the typed
// offset, with ortho and object snap off for that point only.
TEST_F(CoordEntryTest, TypedTargetMovesTheEditSelectionByTheTypedOffset)
{
    // The workspace was made before the selections' slot was registered (unless an earlier test
    // registered it): its lists are made here as the slot makes them, and freed with it.
    Sel_RegisterSelectionsService();
    for (SelList*& list : w_->view->selections)
        if (!list)
            list = SelList_NewList();
    Edit_RegisterSelectionModes();
    Edit_RegisterOptionOps();
    Edit_RegisterGenericCommand();
    Edit_RegisterUndoKinds();
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w_), 1);
    ASSERT_NE(top, nullptr);
    DrawAttr attr{top, 1, 0, 100};
    SList* path = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{kInch, 0}})
        Vtx_Append(path, p.x, p.y, 0);
    Item* line = Item_CreateLine(w_, Dsn_Of(w_)->items, path, &attr, nullptr, 1);
    ASSERT_NE(line, nullptr);
    Cur_State(w_)->constraintMode = kCurOrtho;
    Cmd_Start(w_, kEditCmdMove);
    ASSERT_EQ(w_->command->commandId, kEditCmdMove);
    Cmd_SendEvent(w_, kInch / 2, 0, kCmdEventPoint);
    ASSERT_EQ(w_->command->step, kEditStateDrag) << "the click picks the line and gives the base point";
    click(kCoordRel);
    type(kCoordX, "0.25");
    type(kCoordY, "-1");
    enterInY();
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(VertexPointsText(Item_GetVertices(line)),
              std::to_string(kInch / 4) + "," + std::to_string(-kInch) + " " + std::to_string(kInch + kInch / 4) + "," +
                  std::to_string(-kInch));
    EXPECT_EQ(Cur_State(w_)->constraintMode, kCurOrtho);
}

// Relative mode: X = 1 and Y = 2 inches from the reference at (1 inch, 0) give (2, 2) inches.
TEST_F(CoordEntryTest, RelativeModeAddsTheReferencePoint)
{
    Coord_SetReference(w_, GeomPoint{kInch, 0});
    click(kCoordRel);
    EXPECT_EQ(text(kCoordXLabel), "DX:");
    EXPECT_EQ(text(kCoordX), "0") << "the offsets start at 0";
    type(kCoordX, "1");
    type(kCoordY, "2");
    enterInY();
    ASSERT_EQ(g_points, 1);
    EXPECT_EQ(g_last.x, 2 * kInch);
    EXPECT_EQ(g_last.y, 2 * kInch);
    EXPECT_EQ(text(kCoordX), "1") << "the offset between the last two points";
    EXPECT_EQ(text(kCoordY), "2");
}

// Relative entry marks its reference point in the view: Rel draws the mark, a new reference moves
// it (the old place erased), a repaint draws it again, and Abs takes it away; absolute entry draws
// none.
TEST_F(CoordEntryTest, RelativeEntryMarksItsReferencePoint)
{
    // The view drawn into a bitmap; the pixel of a world point: 2,500,000 units a pixel about the
    // centre (400, 300).
    TestWindowBitmap view(w_, 800, 600);
    auto pixel = [&](int32_t x, int32_t y) { return Gdi_GetPixel(view.dc, 400 + x / 2500000, 300 - y / 2500000); };
    w_->view->screenCentre[0] = WsXY{400, 300};
    const GdiColor mark = w_->window->foreground;
    const int32_t near = 10 * kInch, far = -10 * kInch;
    Coord_SetReference(w_, GeomPoint{near, 0});
    EXPECT_NE(pixel(near, 0), mark) << "absolute entry draws no mark";
    click(kCoordRel);
    EXPECT_EQ(pixel(near, 0), mark) << "Rel marks the reference point";
    Coord_SetReference(w_, GeomPoint{far, 0});
    EXPECT_NE(pixel(near, 0), mark) << "the old place is erased";
    EXPECT_EQ(pixel(far, 0), mark);
    click(kCoordRel);
    EXPECT_EQ(pixel(far, 0), mark) << "Rel again keeps the mark";
    Coord_RedrawReferenceMark(w_);
    EXPECT_EQ(pixel(far, 0), mark);
    click(kCoordAbs);
    EXPECT_NE(pixel(far, 0), mark) << "Abs takes the mark away";
    Coord_RedrawReferenceMark(w_);
    EXPECT_NE(pixel(far, 0), mark) << "a repaint in absolute mode draws none";
}

// Typing '@' in X switches the labels to relative and sets Y to 0; taking it away switches back.
TEST_F(CoordEntryTest, AtSignSwitchesTheLabels)
{
    type(kCoordX, "@1");
    EXPECT_EQ(text(kCoordXLabel), "DX:");
    EXPECT_EQ(text(kCoordYLabel), "DY:");
    EXPECT_EQ(text(kCoordY), "0");
    EXPECT_EQ(Ui_IsDlgButtonChecked(dialog_, kCoordRel), 1);
    type(kCoordX, "1");
    EXPECT_EQ(text(kCoordXLabel), "X:");
    EXPECT_EQ(Ui_IsDlgButtonChecked(dialog_, kCoordAbs), 1);
}

// Bad texts are refused with a message and nothing is sent.
TEST_F(CoordEntryTest, BadNumbersAreRefusedAndNothingIsSent)
{
    std::vector<std::string> prompts;
    static std::vector<std::string>* sink = nullptr;
    sink = &prompts;
    App_ShellServices().setPrompt = [](Workspace*, const char* t) {
        sink->push_back(t);
        return 1;
    };
    for (const char* bad : {"1.2.3", "1 2", "57", "-"}) {
        type(kCoordX, "0");
        type(kCoordY, bad);
        enterInY();
        EXPECT_EQ(g_points, 0) << bad;
    }
    ASSERT_FALSE(prompts.empty());
    EXPECT_NE(prompts.back().find("Y value"), std::string::npos) << prompts.back();
    EXPECT_EQ(Cur_State(w_)->currentReference.x, 0) << "the reference points stay";
}

// AutoPan: a point outside the view pans there before it is sent; not with AutoPan off.
TEST_F(CoordEntryTest, AutoPanShowsAPointOutsideTheView)
{
    w_->view->worldSize[0] = WsXY{1000000, 750000};
    type(kCoordX, "2");
    type(kCoordY, "0");
    enterInY();
    EXPECT_EQ(g_points, 1);
    EXPECT_EQ(w_->view->centre[0].x, 2 * kInch);
    EXPECT_EQ(w_->command->commandId, kCmdTakesPoints) << "the command resumed after the pan";
    click(kCoordAutoPan);
    type(kCoordX, "-2");
    type(kCoordY, "0");
    enterInY();
    EXPECT_EQ(g_points, 2);
    EXPECT_EQ(w_->view->centre[0].x, 2 * kInch) << "AutoPan off: the view stays";
}

// A click advances the reference points and the fields follow; a click that object snap already
// put there (the cursor stepped the points itself) does not step them twice.
TEST_F(CoordEntryTest, ClickedPointsAdvanceTheReference)
{
    auto& picked = Cmd_Services().recordPickedPoint;
    ASSERT_TRUE(picked.provided());
    picked(w_, kInch, 0);
    EXPECT_EQ(text(kCoordX), "1");
    picked(w_, 3 * kInch, kInch);
    click(kCoordRel); // shows the offset between the last two points once stepped again
    picked(w_, 4 * kInch, kInch);
    picked(w_, 4 * kInch, kInch);
    EXPECT_EQ(text(kCoordX), "1") << "4 - 3 inches, not 0";
    EXPECT_EQ(text(kCoordY), "0");
}

// Close (or Escape) closes the dialog through the main loop, which forgets its window.
TEST_F(CoordEntryTest, CloseForgetsTheWindow)
{
    click(kCoordClose);
    pump();
    EXPECT_EQ(w_->window->coordEntry, nullptr);
    Coord_Open(w_);
    EXPECT_NE(w_->window->coordEntry, nullptr) << "opens again";
}

} // namespace
