// The system colour chooser on the headless backend: answered by the responder, never while
// nobody can answer, and never by an answer queued for a box or a dialog.
#include <array>
#include <ostream>
#include <string>

#include "platform/ui/ui_color.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_test_support.h"

namespace {

using Colors = std::array<uint32_t, kUiCustomColors>;

// Each slot gets its own value, base + i, so a shifted or swapped slot fails the comparison as
// well as a wrong set does.
Colors numbered(uint32_t base)
{
    Colors c {};
    for (int i = 0; i < kUiCustomColors; ++i)
        c[static_cast<size_t>(i)] = base + static_cast<uint32_t>(i);
    return c;
}

// The two sets differ in every slot, so a comparison tells colours left alone from colours taken
// from the answer.
const Colors kShown = numbered(0x100000);
const Colors kPicked = numbered(0x00AB00);

int g_unattended = 0;
// The check is installed as a function that takes no arguments, so the row's value reaches it
// through the global.
int unattended() { return g_unattended; }

enum class Queued { Nothing, OkWithColors, OkAlone, Cancel, BoxAnswer, DialogAnswer };

struct ChooserRow {
    const char* fault;
    Queued queued;
    int unattended;
    int expected;
    // Points at kShown or kPicked, which live as long as the program, so rows can be copied
    // freely.
    const Colors* after;
    int pendingAfter;
    bool logged;
};

// Found by googletest through the row's namespace; a failing row is then printed by its
// description rather than as raw bytes.
void PrintTo(const ChooserRow& row, std::ostream* os) { *os << row.fault; }

class ColorChooser : public UiTest, public testing::WithParamInterface<ChooserRow> {
protected:
    void TearDown() override
    {
        // The installed check is global and would carry over into later tests, so it is removed
        // before the base class tears down.
        Ui_SetUnattendedCheck(nullptr);
        g_unattended = 0;
        UiTest::TearDown();
    }
};

TEST_P(ColorChooser, AnswersFromTheResponder)
{
    const ChooserRow& row = GetParam();
    switch (row.queued) {
    case Queued::OkWithColors: UiResponder_AnswerColor(kIdOk, kPicked.data()); break;
    case Queued::OkAlone: UiResponder_AnswerColor(kIdOk, nullptr); break;
    // Colours are queued with Cancel on purpose: the row expects kShown afterwards, which proves
    // that the result decides whether they are copied.
    case Queued::Cancel: UiResponder_AnswerColor(kIdCancel, kPicked.data()); break;
    case Queued::BoxAnswer: UiResponder_AnswerBox("*", kIdOk); break;
    // The "*" key matches any name, so only the kind of answer can keep this one, or the box
    // answer above, from the chooser.
    case Queued::DialogAnswer: UiResponder_Press(UiResponder_AnswerDialog("*"), kIdOk); break;
    case Queued::Nothing: break;
    }
    Ui_SetUnattendedCheck(unattended);
    g_unattended = row.unattended;
    UiWindow* owner = top();
    // The chooser writes into this array, so it works on a copy and kShown stays intact for the
    // comparisons.
    Colors custom = kShown;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ui_ChooseColor(owner, 0x0000FF, custom.data()), row.expected) << row.fault;
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(custom, *row.after) << row.fault;
    EXPECT_EQ(UiResponder_Pending(), row.pendingAfter) << row.fault;
    EXPECT_EQ(!log.empty(), row.logged) << row.fault << ": " << log;
    EXPECT_TRUE(Ui_IsWindowEnabled(owner)) << row.fault << ": the owner is enabled again";
    uint32_t initial = 0;
    Colors shown {};
    // An unattended call must not even be recorded as a request, so the initial colour and the
    // colours shown are compared only when the chooser was really asked.
    EXPECT_EQ(UiResponder_LastColorRequest(&initial, shown.data()), row.unattended ? 0 : 1) << row.fault;
    if (!row.unattended) {
        EXPECT_EQ(initial, 0x0000FFu) << row.fault;
        EXPECT_EQ(shown, kShown) << row.fault;
    }
}

// In the last row the queued OK would give 1 and kPicked, but with the check answering 1 the call
// returns 0, the colours stay kShown and the answer is still pending.
INSTANTIATE_TEST_SUITE_P(Table, ColorChooser, testing::Values(
    //         fault                                          queued                 unatt. result colours   pending logged
    ChooserRow{"OK hands back the queued colours",            Queued::OkWithColors,  0,     1,     &kPicked, 0,      false},
    ChooserRow{"OK without colours keeps those shown",        Queued::OkAlone,       0,     1,     &kShown,  0,      false},
    ChooserRow{"Cancel leaves the colours alone",             Queued::Cancel,        0,     0,     &kShown,  0,      false},
    ChooserRow{"unanswered: Cancel, logged",                  Queued::Nothing,       0,     0,     &kShown,  0,      true},
    ChooserRow{"a box answer is not the chooser's",           Queued::BoxAnswer,     0,     0,     &kShown,  1,      true},
    ChooserRow{"a dialog answer is not the chooser's",        Queued::DialogAnswer,  0,     0,     &kShown,  1,      true},
    ChooserRow{"unattended: not shown, answer left queued",   Queued::OkWithColors,  1,     0,     &kShown,  1,      true}));

// The chooser's answers are colours of 24 bits; a null array is refused without asking.
TEST_F(UiTest, ChooserCutsAnswersToColoursAndRefusesNull)
{
    Colors wide = numbered(0xFF00FF00);
    UiResponder_AnswerColor(kIdOk, wide.data());
    Colors custom = kShown;
    EXPECT_EQ(Ui_ChooseColor(nullptr, 0, custom.data()), 1);
    // The top byte is cut from each slot: 0xFF00FF00 comes back as 0x0000FF00, and the slot after
    // it as 0x0000FF01.
    EXPECT_EQ(custom, numbered(0x0000FF00));
    UiResponder_AnswerColor(kIdOk, nullptr);
    EXPECT_EQ(Ui_ChooseColor(nullptr, 0, nullptr), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the responder was never asked";
}

// The chooser does not take a box's answer, and a box does not take the chooser's.
TEST_F(UiTest, BoxDoesNotTakeTheChoosersAnswer)
{
    UiResponder_AnswerColor(kIdOk, kPicked.data());
    testing::internal::CaptureStderr();
    // The second button is made the default so that the result tells the two apart: the queued
    // answer would give OK, the box's own default gives Cancel.
    EXPECT_EQ(Ui_SystemMessageBox(nullptr, "x", "y", kMbOkCancel | kMbDefButton2), kIdCancel);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(UiResponder_Pending(), 1);
}

} // namespace
