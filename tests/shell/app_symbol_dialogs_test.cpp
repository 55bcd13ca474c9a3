// The missing symbol border dialog and the Draw To Symbol dialog, answered headless: the border
// put around the symbol's data, the answers, and the spacings and names they refuse.
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_template.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/part_def.h"
#include "model/units.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_symbol_dialogs.h"

namespace symbol_dialogs_test {

constexpr int kSpacing = 1080;
constexpr int kAsIs = 1090;
constexpr int kCancelSave = 1092;
constexpr int kName = 1071;
constexpr int kTreatment = 1070;
constexpr int kFiducial = 1102;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

class SymbolDialogsTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        symbol_ = Dsn_Of(w_)->editSymbol;
        ASSERT_NE(symbol_, nullptr);
        ASSERT_NE(symbol_->graphics, nullptr);
    }
    // The symbol's data: a rectangle away from the origin.
    void drawRect()
    {
        const DrawAttr attr{nullptr, 0, 0, 0};
        ASSERT_NE(Item_NewRect(symbol_->graphics, 1000000, 2000000, 3000000, 5000000, &attr), nullptr);
    }
    bool shown(int module, int number)
    {
        for (const std::string& box : UiResponder_Boxes())
            if (box.find(Msg_GetText(module, number)) != std::string::npos)
                return true;
        return false;
    }
    std::string mils(int32_t v) { return Units_FormatCurrent(w_, v).text; }
    SymbolDef* symbol_ = nullptr;
};

TEST_F(SymbolDialogsTest, ASymbolWithABorderIsSavedWithoutAsking)
{
    symbol_->outline = Box{0, 100, 100, 0};
    UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
    EXPECT_EQ(Lib_CheckSymbolBorder(w_), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the dialog did not open";
}

// The default answer puts a border of the kept spacing (50 mils) around the data, not around
// the origin.
TEST_F(SymbolDialogsTest, AddBorderGrowsTheDataExtentsByTheSpacing)
{
    drawRect();
    EXPECT_EQ(Lib_CheckSymbolBorder(w_), 0);
    const Box& o = symbol_->outline;
    EXPECT_EQ(o.xmin, 1000000 - 635000);
    EXPECT_EQ(o.ymin, 2000000 - 635000);
    EXPECT_EQ(o.xmax, 3000000 + 635000);
    EXPECT_EQ(o.ymax, 5000000 + 635000);
}

TEST_F(SymbolDialogsTest, SaveAsIsAndCancelLeaveTheBorderMissing)
{
    drawRect();
    const struct {
        int radio;
        int result;
    } cases[] = {{kAsIs, 0}, {kCancelSave, 12}};
    for (const auto& c : cases) {
        const int a = UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
        UiResponder_SetCheck(a, c.radio, 1);
        UiResponder_Press(a, kOk);
        EXPECT_EQ(Lib_CheckSymbolBorder(w_), c.result) << c.radio;
        EXPECT_EQ(symbol_->outline.xmax, 0) << c.radio;
    }
}

// A negative or out-of-range spacing is refused with its message, a text that is no number
// silently; the dialog stays until a good one is typed, which is kept for the next use.
TEST_F(SymbolDialogsTest, BadSpacingsKeepTheDialog)
{
    drawRect();
    const struct {
        const char* text;
        bool message;
    } cases[] = {{"-1", true}, {"1e12", true}, {"abc", false}, {"", false}, {"12 mils", false}};
    for (const auto& c : cases) {
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
        UiResponder_SetText(a, kSpacing, c.text);
        UiResponder_Press(a, kOk);
        UiResponder_Press(a, kCancel); // not a control of this dialog: the responder ends it
        int32_t spacing = -7;
        EXPECT_EQ(Lib_SymbolBorderDialog(w_, &spacing), kLibBorderCancel) << c.text;
        EXPECT_EQ(shown(447, 11), c.message) << c.text;
        EXPECT_EQ(spacing, 635000) << c.text;
    }
    const int a = UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
    UiResponder_SetText(a, kSpacing, mils(254000).c_str());
    UiResponder_Press(a, kOk);
    int32_t spacing = 0;
    EXPECT_EQ(Lib_SymbolBorderDialog(w_, &spacing), kLibBorderAdd);
    EXPECT_EQ(spacing, 254000);
    UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
    Lib_SymbolBorderDialog(w_, &spacing);
    EXPECT_EQ(spacing, 254000) << "kept for the next use";
}

TEST_F(SymbolDialogsTest, DrawToSymbolReturnsTheChoices)
{
    const int a = UiResponder_AnswerDialog("DRAW2SYMBOL_DLG");
    UiResponder_SetText(a, kName, "  COUPON_7 ");
    UiResponder_SetCheck(a, kFiducial, 1);
    UiResponder_SetText(a, kSpacing, mils(127000).c_str());
    UiResponder_Send(a, kTreatment, kCbSetCurSel, 1, 0);
    UiResponder_Press(a, kOk);
    DrawToSymbolChoice c{};
    ASSERT_EQ(Lib_DrawToSymbolDialog(w_, &c), 0);
    EXPECT_STREQ(c.name, "COUPON_7");
    EXPECT_EQ(c.type, 3);
    EXPECT_EQ(c.spacing, 127000);
    EXPECT_EQ(c.treatment, 2);
}

// Refused names keep the dialog (Cancel then gives 12); an existing project symbol is replaced
// only when the user confirms.
TEST_F(SymbolDialogsTest, DrawToSymbolRefusesBadNamesAndAsksBeforeReplacing)
{
    SymbolLib* project = Dsn_Of(w_)->symbolLibs[0];
    ASSERT_NE(Sym_Add(project, "TAKEN"), nullptr);
    const struct {
        const char* name;
        int answer; // the replace question's, 0 none
        int result;
    } cases[] = {{"   ", 0, 12}, {"", 0, 12}, {"two words", 0, 12}, {"TAKEN", kIdCancel, 12}, {"TAKEN", kIdOk, 0}};
    for (const auto& c : cases) {
        UiResponder_Clear();
        const int a = UiResponder_AnswerDialog("DRAW2SYMBOL_DLG");
        UiResponder_SetText(a, kName, c.name);
        UiResponder_Press(a, kOk);
        UiResponder_Press(a, kCancel);
        if (c.answer)
            UiResponder_AnswerBox("*", c.answer);
        DrawToSymbolChoice choice{};
        EXPECT_EQ(Lib_DrawToSymbolDialog(w_, &choice), c.result) << c.name;
        EXPECT_FALSE(UiResponder_Boxes().empty()) << c.name;
    }
}

} // namespace symbol_dialogs_test
