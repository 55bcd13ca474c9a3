// The film box: its placement on each origin type (odd sizes put the odd unit on the negative
// side), the statements that change it, the recent sizes they remember, and the Setup Filmbox
// dialog headless, which issues only the statements of what changed and reads sizes in inches for
// a mil workspace and millimetres otherwise.
#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "designfile/dsn_film_box.h"
#include "paneldata/pnl_settings.h"
#include "designfile/dsn_shell.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "dsn_test_fixture.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"

namespace film_box_test {

constexpr int32_t kInch = 12700000;
constexpr int32_t kMm = 500000;
constexpr int kSize = 1004, kView = 1005, kCentre = 1017, kLowerLeft = 1018, kOk = 1998, kCancel = 1999;

// The statements the dialog issues, as "op a1 a2 a3 a4".
std::vector<std::string>& issued()
{
    static std::vector<std::string> lines;
    return lines;
}
void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t, const char*)
{
    issued().push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                       std::to_string(a3) + " " + std::to_string(a4));
}

class FilmBoxTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        UiResponder_Clear();
        Film_RegisterCommands();
        issued().clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        s = w_->settings;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        DsnTest::TearDown();
    }
    std::vector<int32_t> box() const { return {s->filmBox[0], s->filmBox[1], s->filmBox[2], s->filmBox[3]}; }
    WsSettings* s = nullptr;
};

struct OriginCase {
    int32_t origin;
    int32_t width, height;
    std::vector<int32_t> box; // left, top, right, bottom
    int32_t originAfter;
};

class FilmOriginTest : public FilmBoxTest, public testing::WithParamInterface<OriginCase> {};

TEST_P(FilmOriginTest, BoxPlacedOnItsOrigin)
{
    const OriginCase& c = GetParam();
    ASSERT_EQ(Film_SetBoxOp(w_, 0, c.height, c.width, 0), 1);
    ASSERT_EQ(Film_SetOriginOp(w_, c.origin), 1);
    EXPECT_EQ(box(), c.box);
    EXPECT_EQ(s->filmBoxOrigin, c.originAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, FilmOriginTest,
    testing::Values(OriginCase{1, 10, 8, {0, 8, 10, 0}, 1},        //
                    OriginCase{2, 10, 8, {0, 0, 10, -8}, 2},       //
                    OriginCase{4, 10, 8, {-10, 0, 0, -8}, 4},      //
                    OriginCase{5, 10, 8, {-10, 8, 0, 0}, 5},       //
                    OriginCase{3, 10, 8, {-5, 4, 5, -4}, 3},       //
                    OriginCase{3, 11, 7, {-6, 3, 5, -4}, 3},       // the odd unit on the negative side
                    OriginCase{0, 11, 7, {-6, 3, 5, -4}, 3},       // an unknown type becomes the centre
                    OriginCase{9, 20 * kInch, 16 * kInch, {-10 * kInch, 8 * kInch, 10 * kInch, -8 * kInch}, 3},
                    OriginCase{3, 1430000000 / 2, 7, {-357500000, 3, 357500000, -4}, 3}));

// The size alone is stored where it is given: the box is not moved to its origin until the origin
// is set again.
TEST_F(FilmBoxTest, SizeChangeAloneLeavesTheBoxAtTheGivenCorners)
{
    Film_SetBoxOp(w_, 0, 16 * kInch, 20 * kInch, 0);
    Film_SetOriginOp(w_, kFilmCentre);
    ASSERT_EQ(box(), (std::vector<int32_t>{-10 * kInch, 8 * kInch, 10 * kInch, -8 * kInch}));
    App_ClearAllModified(w_);
    Film_SetBoxOp(w_, 0, 8 * kInch, 10 * kInch, 0);
    EXPECT_EQ(box(), (std::vector<int32_t>{0, 8 * kInch, 10 * kInch, 0}));
    EXPECT_TRUE(App_IsModified(w_, w_->editorMode));
}

// A size whose width or height does not fit the coordinate range would overflow the centring: it
// is refused and nothing changes.
TEST_F(FilmBoxTest, SizeBeyondTheCoordinateRangeRefusedAndNothingChanged)
{
    const std::vector<int32_t> before = box();
    const int entries = Film_SettingCount(w_);
    EXPECT_EQ(Film_SetBoxOp(w_, -715000000, 715000000, 715000000, 0), 0);
    EXPECT_EQ(Film_SetBoxOp(w_, 0, 715000000, 1, -715000000), 0);
    EXPECT_EQ(box(), before);
    EXPECT_EQ(Film_SettingCount(w_), entries);
}

// A sixth different size replaces the oldest; a remembered size again updates only its origin.
TEST_F(FilmBoxTest, RecentSizesKeepFiveAndUpdateTheOriginOfARepeatedSize)
{
    Film_SetOriginOp(w_, kFilmLowerLeft);
    for (int32_t k = 1; k <= 6; ++k)
        Film_SetBoxOp(w_, 0, k * kInch, k * kInch, 0);
    ASSERT_EQ(Film_SettingCount(w_), 5);
    std::vector<int32_t> widths;
    for (int k = 0; k < 5; ++k)
        widths.push_back(Film_Setting(w_, k)->key1 / kInch);
    EXPECT_EQ(widths, (std::vector<int32_t>{6, 2, 3, 4, 5}));
    Film_SetOriginOp(w_, kFilmUpperRight);
    Film_SetBoxOp(w_, 0, 3 * kInch, 3 * kInch, 0);
    EXPECT_EQ(Film_SettingCount(w_), 5);
    EXPECT_EQ(Film_Setting(w_, 2)->value, kFilmUpperRight);
}

// A 20:16 inch film with the origin at the centre, entered in a mil workspace: the dialog reads
// inches, issues the size as (0, height)-(width, 0) and then the origin, and the box ends centred.
TEST_F(FilmBoxTest, DialogSizeInInchesAndCentreOriginIssueBothStatements)
{
    s->unit = 0;
    s->filmBoxOrigin = kFilmLowerLeft;
    const int a = UiResponder_AnswerDialog("FilmboxDlg");
    UiResponder_SetText(a, kSize, "20:16");
    UiResponder_Press(a, kCentre);
    UiResponder_Press(a, kOk);
    ASSERT_EQ(Film_SetupDialog(w_, nullptr), 1);
    EXPECT_EQ(issued(), (std::vector<std::string>{"10090 0 " + std::to_string(16 * kInch) + " " +
                                                      std::to_string(20 * kInch) + " 0",
                                                  "10400 3 0 0 0"}));
    EXPECT_EQ(box(), (std::vector<int32_t>{-10 * kInch, 8 * kInch, 10 * kInch, -8 * kInch}));
    bool remembered = false;
    for (int k = 0; k < Film_SettingCount(w_); ++k) {
        const DsnFilmEntry* e = Film_Setting(w_, k);
        remembered |= e->key1 == 20 * kInch && e->key2 == 16 * kInch && e->value == kFilmCentre;
    }
    EXPECT_TRUE(remembered);
}

// With the workspace in millimetres (or inches, or internal units) sizes are millimetres; one
// value gives a square; the origin left as it was issues no origin statement.
TEST_F(FilmBoxTest, DialogReadsMillimetresOutsideAMilWorkspace)
{
    for (int32_t unit : {1, 2, 3}) {
        issued().clear();
        s->unit = unit;
        s->filmBoxOrigin = kFilmLowerLeft;
        const int a = UiResponder_AnswerDialog("FilmboxDlg");
        UiResponder_SetText(a, kSize, "100");
        UiResponder_Press(a, kOk);
        ASSERT_EQ(Film_SetupDialog(w_, nullptr), 1);
        EXPECT_EQ(issued(), (std::vector<std::string>{"10090 0 " + std::to_string(100 * kMm) + " " +
                                                          std::to_string(100 * kMm) + " 0"}))
            << "unit " << unit;
    }
}

// An empty size field changes neither the box nor the recent sizes; Cancel issues nothing.
TEST_F(FilmBoxTest, EmptySizeChangesNothingAndCancelIssuesNothing)
{
    s->filmBoxOrigin = kFilmLowerLeft;
    int a = UiResponder_AnswerDialog("FilmboxDlg");
    UiResponder_SetText(a, kSize, "");
    UiResponder_Press(a, kLowerLeft);
    UiResponder_Press(a, kOk);
    const std::vector<int32_t> before = box();
    ASSERT_EQ(Film_SetupDialog(w_, nullptr), 1);
    const int entries = Film_SettingCount(w_);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(box(), before);
    a = UiResponder_AnswerDialog("FilmboxDlg");
    UiResponder_SetText(a, kSize, "3:3");
    UiResponder_Press(a, kView);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(Film_SetupDialog(w_, nullptr), 0);
    EXPECT_TRUE(issued().empty());
    EXPECT_EQ(box(), before);
    EXPECT_EQ(Film_SettingCount(w_), entries);
}

// The statements replay without the dialog, as a macro plays them.
TEST_F(FilmBoxTest, StatementsReplayThroughTheDispatcher)
{
    EXPECT_EQ(Cmd_DispatchOp(w_, 10090, 0, 2 * kInch, 4 * kInch, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10400, kFilmUpperLeft, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(box(), (std::vector<int32_t>{0, 0, 4 * kInch, -2 * kInch}));
}

} // namespace film_box_test

namespace film_box_test {

// A panel below the coordinate limit puts the film's lower left at the origin; a larger one is
// centred on it.
TEST_F(FilmBoxTest, PanelOutlineBecomesTheFilmBox)
{
    PanelSettings panel;
    panel.width = 20 * kInch, panel.height = 24 * kInch;
    Film_SetBoxFromPanel(w_, &panel);
    EXPECT_EQ(box(), (std::vector<int32_t>{0, 24 * kInch, 20 * kInch, 0}));
    EXPECT_EQ(s->filmBoxOrigin, 1);
    panel.width = 762000000, panel.height = 254000000;
    Film_SetBoxFromPanel(w_, &panel);
    EXPECT_EQ(box(), (std::vector<int32_t>{-381000000, 127000000, 381000000, -127000000}));
    EXPECT_EQ(s->filmBoxOrigin, 3);
}

} // namespace film_box_test
