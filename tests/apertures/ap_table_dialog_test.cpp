// The Apertures dialog answered headless: parameter fields, D-code and angle entry, shape changes,
// Enter, Cancel and OK, and the commit of definitions at full precision.
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/ap_test_env.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace ap_table_dialog_test {

constexpr int kParam1 = 1101, kParam2 = 1102, kDcodeField = 1008, kShapeField = 1004, kAngleField = 1604;
constexpr int kEnterButton = 1606, kOkButton = 1010, kCancelButton = 1011;

std::vector<std::string> g_warnings;
int g_questions = 0;

class ApTableDialogTest : public ApDesignTest {
protected:
    void SetUp() override
    {
        ApDesignTest::SetUp();
        g_warnings.clear();
        g_questions = 0;
        Ap_Services().warningBox = [](Workspace*, const char* text, const char*) { g_warnings.push_back(text); };
        Ap_Services().askYesNo = [](Workspace*, const char*, const char*) {
            ++g_questions;
            return 11; // No
        };
        f.w->settings->unit = kUnitsMil;
        f.w->settings->precision = 100; // two decimals shown
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Ap_Services().resetAll();
        Ui_Shutdown();
        Gdi_Shutdown();
        ApDesignTest::TearDown();
    }
    // Types a text into a field and moves the focus away, as a user tabbing on.
    static void type(int answer, int id, const char* text)
    {
        UiResponder_SetText(answer, id, text);
        UiResponder_Send(answer, id, kWmKillFocus, 0, 0);
    }
    static std::string catalogue(int n) { return Msg_GetText(324, n); }
};

// A value the user types is kept to the internal unit and reaches the table at full precision:
// with two decimals shown, 12.3456789 mil must not become 12.35 mil on the way (the fault the
// commit at display precision made).
TEST_F(ApTableDialogTest, EnteredValueIsCommittedAtFullPrecision)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 635017, 0, 0.0, nullptr, nullptr), 0);  // D10
    ASSERT_EQ(Dcode_DefineAt(table, 1, kApTypeSquare, 127001, 0, 0.0, nullptr, nullptr), 1); // D11
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kParam1, "12.3456789");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_EQ(Dcode_GetSizeX(table, 0), Units_FromUser(12.3456789, kUnitsMil));
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 156790);
    EXPECT_EQ(Dcode_GetSizeX(table, 1), 127001) << "an untouched aperture keeps its exact size";
    EXPECT_TRUE(g_warnings.empty());
}

// The full-precision text names every internal unit exactly, in mil and in mm.
TEST_F(ApTableDialogTest, CommittedDefinitionTextRoundTripsEveryUnit)
{
    for (int unit : {kUnitsMil, kUnitsMm})
        for (int32_t size : {1, 7, 12699, 127001, 635017, 499999, 714999999}) {
            Aperture* ap = Dcode_NewAperture(kApTypeRectangle, size, size / 3 + 1, 12.25, nullptr, nullptr);
            ASSERT_NE(ap, nullptr);
            char text[256];
            Ap_DefinitionText(ap, text, sizeof text, unit, kApTableCommitPrecision);
            f.w->settings->unit = unit;
            ASSERT_EQ(Dcode_SetFromText(f.w, table, 20, text), ApBase_DcodeNumberToIndex(20)) << text;
            EXPECT_TRUE(Ap_Equals(ap, Dcode_GetAperture(table, ApBase_DcodeNumberToIndex(20)))) << text;
            EXPECT_EQ(Dcode_GetSizeX(table, ApBase_DcodeNumberToIndex(20)), size) << text;
            Ap_Delete(ap);
        }
}

struct FieldRow {
    const char* what;
    int shape;
    const char* typed;
    int message;   // catalogue text of module 324 shown; 0 none
    int32_t sizeX; // the size after Enter and OK: a refusal applies nothing, but the value the
                   // field offers instead (10 mil, 10 inches) is what Enter then takes
};

TEST_F(ApTableDialogTest, ParameterFieldsRefuseBadValues)
{
    const FieldRow rows[] = {
        {"a square of 0 is refused", kApTypeSquare, "0", 26, 127000},
        {"a round of 0 is accepted", kApTypeRound, "0", 0, 0},
        {"negative", kApTypeSquare, "-5", 10, 254000},
        {"above 10 inches", kApTypeSquare, "10000.01", 12, 127000000},
        {"10 inches exactly", kApTypeSquare, "10000", 0, 127000000},
        {"not a number", kApTypeSquare, "abc", 27, 254000},
        {"a plain size", kApTypeSquare, "33.3333333", 0, 423333},
    };
    for (const FieldRow& r : rows) {
        SCOPED_TRACE(r.what);
        g_warnings.clear();
        ASSERT_EQ(Dcode_DefineAt(table, 0, r.shape, 254000, 0, 0.0, nullptr, nullptr), 0);
        const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
        type(a, kParam1, r.typed);
        UiResponder_Press(a, kEnterButton);
        UiResponder_Press(a, kOkButton);
        Ap_TableDialog(f.w);
        EXPECT_EQ(Dcode_GetSizeX(table, 0), r.sizeX);
        EXPECT_EQ(g_warnings.empty() ? std::string() : g_warnings[0], r.message ? catalogue(r.message) : "");
    }
}

struct EntryRow {
    const char* what;
    int field;
    const char* typed;
    bool refused;
};

// D-code numbers run from 10 to 9998; angles lie strictly between -360 and 360.
TEST_F(ApTableDialogTest, DcodeAndAngleEntryLimits)
{
    const EntryRow rows[] = {
        {"D9", kDcodeField, "9", true},          {"D9999", kDcodeField, "9999", true},
        {"D10", kDcodeField, "10", false},       {"D9998", kDcodeField, "9998", false},
        {"angle 360", kAngleField, "360", true}, {"angle -360", kAngleField, "-360", true},
        {"angle 359.99", kAngleField, "359.99", false},
    };
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeSquare, 254000, 0, 0.0, nullptr, nullptr), 0);
    for (const EntryRow& r : rows) {
        SCOPED_TRACE(r.what);
        g_warnings.clear();
        const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
        type(a, r.field, r.typed);
        UiResponder_Press(a, kCancelButton);
        Ap_TableDialog(f.w);
        const std::string expected = r.refused ? catalogue(r.field == kDcodeField ? 11 : 15) : "";
        EXPECT_EQ(g_warnings.empty() ? std::string() : g_warnings[0], expected);
    }
}

TEST_F(ApTableDialogTest, AngleIsAppliedOnEnter)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeSquare, 254000, 0, 0.0, nullptr, nullptr), 0);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kAngleField, "359.99");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_NEAR(Ap_GetRotation(Dcode_GetAperture(table, 0)), 359.99, 1e-6);
}

// A 50 x 10 mil rectangle switched to an oblong stays 50 x 10 mil.
TEST_F(ApTableDialogTest, ShapeChangeKeepsTheSizes)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRectangle, 635000, 127000, 0.0, nullptr, nullptr), 0);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kShapeField, Ap_GetTypeText2(Dcode_GetAperture(table, 0)) == std::string("Oblong") ? "x" : "Oblong");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_EQ(Dcode_GetType(table, 0), kApTypeOblong);
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 635000);
    EXPECT_EQ(Dcode_GetSizeY(table, 0), 127000);
}

TEST_F(ApTableDialogTest, CancelAfterEntersLeavesTheTable)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    ASSERT_EQ(Dcode_DefineAt(table, 1, kApTypeSquare, 127000, 0, 0.0, nullptr, nullptr), 1);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kParam1, "77");
    UiResponder_Press(a, kEnterButton); // D10, then on to D11
    type(a, kParam1, "88");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kCancelButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 0);
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 254000);
    EXPECT_EQ(Dcode_GetSizeX(table, 1), 127000);
}

// OK with an edit not yet entered asks; No closes without it but keeps what Enter applied.
TEST_F(ApTableDialogTest, OkAsksAboutAnUnappliedEdit)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    ASSERT_EQ(Dcode_DefineAt(table, 1, kApTypeSquare, 127000, 0, 0.0, nullptr, nullptr), 1);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kParam1, "77");
    UiResponder_Press(a, kEnterButton);
    type(a, kParam1, "88");
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(Dcode_GetSizeX(table, 0), 977900);
    EXPECT_EQ(Dcode_GetSizeX(table, 1), 127000);
}

// A D-code defined in the dialog lands at its number; a D-code emptied there is deleted.
TEST_F(ApTableDialogTest, DefineAndDeleteThroughTheStatements)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    type(a, kShapeField, catalogue(6).c_str()); // no aperture: D10 goes
    UiResponder_Press(a, kEnterButton);
    type(a, kDcodeField, "15");
    type(a, kShapeField, "Square");
    type(a, kParam1, "20");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_TRUE(Dcode_IsUndefined(table, 0));
    EXPECT_EQ(Dcode_GetType(table, ApBase_DcodeNumberToIndex(15)), kApTypeSquare);
    EXPECT_EQ(Dcode_GetSizeX(table, ApBase_DcodeNumberToIndex(15)), 254000);
}

// The fixture design draws with D11 to D14, none of them defined here: Next Undefined goes to D11,
// where a new aperture can be entered.
TEST_F(ApTableDialogTest, NextUndefinedLeadsToAUsedDcodeWithoutAperture)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    UiResponder_Press(a, 1005); // Next Undefined
    type(a, kShapeField, "Round");
    type(a, kParam1, "5");
    UiResponder_Press(a, kEnterButton);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 1);
    EXPECT_EQ(Dcode_GetType(table, 1), kApTypeRound);
    EXPECT_EQ(Dcode_GetSizeX(table, 1), 63500);
}

// Compress with a used D-code that has no aperture is refused before any question.
TEST_F(ApTableDialogTest, CompressWithAUsedUndefinedDcodeIsRefused)
{
    ASSERT_EQ(Dcode_DefineAt(table, 7, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 7);
    const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
    UiResponder_Press(a, 1006); // Compress
    UiResponder_Press(a, kCancelButton);
    EXPECT_EQ(Ap_TableDialog(f.w), 0);
    EXPECT_EQ(g_questions, 0);
    EXPECT_EQ(Dcode_GetSizeX(table, 7), 254000) << "nothing moved";
}

// A shape the edit statement cannot set asks whether to open the Apertures dialog: Yes opens it
// (the fault: Yes did nothing), No does not; the statement sets nothing either way.
TEST_F(ApTableDialogTest, YesToTheUnsettableShapeQuestionOpensTheAperturesDialog)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    f.w->command->busy = 1;
    for (const int answer : {10, 11}) {
        static int s_answer;
        s_answer = answer;
        Ap_Services().askYesNo = [](Workspace*, const char*, const char*) {
            ++g_questions;
            return s_answer;
        };
        g_questions = 0;
        const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
        type(a, kParam1, "30");
        UiResponder_Press(a, kEnterButton);
        UiResponder_Press(a, kOkButton);
        EXPECT_EQ(Dcode_EditAperture(f.w, 0, 12, 500000, 0, nullptr, nullptr), -1);
        EXPECT_EQ(g_questions, 1);
        EXPECT_EQ(UiResponder_Pending(), answer == 10 ? 0 : 1) << "answer " << answer;
        UiResponder_Clear();
    }
    EXPECT_EQ(Dcode_GetType(table, 0), kApTypeRound);
    EXPECT_EQ(Dcode_GetSizeX(table, 0), Units_FromUser(30, kUnitsMil)) << "what the dialog's OK set";
    f.w->command->busy = 0;
}

// The Library button asks for a file of the custom-aperture library type (1010) in an open
// dialog and hands the chosen path to "lib_setextlib@"; a cancelled choice runs nothing.
TEST_F(ApTableDialogTest, LibraryButtonOpensACustomApertureLibraryFile)
{
    static std::vector<std::pair<int, int>> asked;
    static std::string chosen;
    static std::vector<std::string> set;
    asked.clear();
    set.clear();
    Ap_Services().fileDialog = [](Workspace*, int type, int mode) -> std::string {
        asked.emplace_back(type, mode);
        return chosen;
    };
    Cmd_RegisterOp(10308, [](Workspace*, const CmdOpCall& c) -> uint8_t {
        set.emplace_back(c.text ? c.text : "");
        return 1;
    });
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 254000, 0, 0.0, nullptr, nullptr), 0);
    for (const std::string& answer : {std::string(), std::string("/libs/shapes.clb")}) {
        chosen = answer;
        const int a = UiResponder_AnswerDialog("IDD_APDIALOG");
        UiResponder_Press(a, 1610); // Library
        UiResponder_Press(a, kCancelButton);
        EXPECT_EQ(Ap_TableDialog(f.w), 0);
    }
    Cmd_RegisterOp(10308, nullptr);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1010, 0}, {1010, 0}}));
    EXPECT_EQ(set, std::vector<std::string>{"/libs/shapes.clb"});
}

} // namespace ap_table_dialog_test
