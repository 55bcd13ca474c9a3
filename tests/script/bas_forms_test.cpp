// Script forms run through the dialog framework, answered headless by queued answers: values
// shown from and stored into the bound variables, numeric checks, the buttons that store and the
// ones that do not, and the statements' errors.
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "script/internal/bas_form_layout.h"
#include "script_fixture.h"

namespace {

class FormTest : public ScriptTest {};

// Items take consecutive ids from 101: an INPUT one, a CHOICE one per choice, a file item two.
constexpr const char* kForm = "n = 5: d# = 2.5: t$ = \"abc\": c = 5: k = 0: f$ = \"\"\n"
                              "OPENFORM 1, 300, 200, \"Job & setup\", PIXEL, OKCANCEL\n"
                              "ADDFORM 1, 0, 0, \"Count\", INPUT, n, 1 TO 10\n"          // 101
                              "ADDFORM 1, 0, 20, \"Scale\", INPUT, d#\n"                  // 102
                              "ADDFORM 1, 0, 40, \"Name\", INPUT, t$, 20\n"               // 103
                              "ADDFORM 1, 0, 60, \"Side\", CHOICE, c, \"Top\", \"Bottom\", \"Both\"\n" // 104-106
                              "ADDFORM 1, 0, 120, \"Mirror\", CHECK, k\n"                 // 107
                              "ADDFORM 1, 0, 140, \"File\", GETOPENFILENAME, f$, \"*.gbr\"\n" // 108, 109
                              "ADDFORM 1, 0, 170, \"A note\", PRINT\n"                    // 110
                              "DISPLAYFORM 1\n"
                              "PRINT FORMOK(1); FORMCANCEL(1); \",\"; n; \",\"; d#; \",\"; t$; \",\"; c; \",\"; k\n";

// Edit fields, a list of choices and a check box answered by a queued answer; OK stores them all.
TEST_F(FormTest, QueuedAnswersAreStoredIntoTheVariables)
{
    int answer = UiResponder_AnswerDialog("SBFormDlg");
    UiResponder_SetText(answer, 101, " 7 ");
    UiResponder_SetText(answer, 102, "-1.25");
    UiResponder_SetText(answer, 103, "  new name ");
    UiResponder_Send(answer, 105, kBmClick, 0, 0);
    UiResponder_Press(answer, 104); // a macro's press of a choice checks it too
    UiResponder_SetCheck(answer, 107, 1);
    UiResponder_Press(answer, kFormOk);
    ScriptRun r = run(kForm);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "10,7,-1.250000,new name,1,1|");
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

// The choice starts clamped to its count: var 5 of three choices opens on the third, and OK
// stores 3. Without an answer the default button (OK) ends the form.
TEST_F(FormTest, ChoiceOpensClampedAndOkStoresIt)
{
    ScriptRun r = run(kForm);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "10,5,2.500000,abc,3,0|");
}

// 11 is outside 1 to 10: a warning, the old value back, and the form stays open (its default
// button then ends it with the old value).
TEST_F(FormTest, OutOfRangeNumberIsRefusedWithAWarning)
{
    int answer = UiResponder_AnswerDialog("SBFormDlg");
    UiResponder_SetText(answer, 101, "11");
    UiResponder_Press(answer, kFormOk);
    ScriptRun r = run(kForm);
    EXPECT_EQ(r.out, "10,5,2.500000,abc,3,0|");
    auto warned = std::find_if(boxes_.begin(), boxes_.end(), [](const ScriptBox& b) {
        return b.caption == Msg_GetText(705, 1) && b.text == "11 is outside the range 1 to 10.";
    });
    EXPECT_NE(warned, boxes_.end());

    answer = UiResponder_AnswerDialog("SBFormDlg");
    UiResponder_SetText(answer, 102, "1.5x");
    UiResponder_Press(answer, kFormOk);
    r = run(kForm);
    EXPECT_EQ(r.out, "10,5,2.500000,abc,3,0|");
    EXPECT_EQ(boxes_.front().text, Msg_GetText(705, 8));
}

// Cancel, No and Previous end the form without storing; Yes, Next and Finish store.
TEST_F(FormTest, OnlyStoringButtonsStoreTheValues)
{
    struct Row {
        const char* set;
        int button;
        const char* printed;
    } rows[] = {
        {"OKCANCEL",       kFormCancel,   "0,1,0,0,0,0,0,5|"},
        {"YESNO",          kFormYes,      "0,0,0,1,0,0,0,9|"},
        {"YESNO",          kFormNo,       "0,0,1,0,0,0,0,5|"},
        {"PREVNEXT",       kFormPrevious, "0,0,0,0,1,0,0,5|"},
        {"PREVNEXT",       kFormNext,     "0,0,0,0,0,1,0,9|"},
        {"PREVNEXTFINISH", kFormFinish,   "0,0,0,0,0,0,1,9|"},
    };
    for (const Row& row : rows) {
        int answer = UiResponder_AnswerDialog("SBFormDlg");
        UiResponder_SetText(answer, 101, "9");
        UiResponder_Press(answer, row.button);
        ScriptRun r = run(std::string("n = 5\nOPENFORM 3, 200, 50, \"T\", CHARACTER, ") + row.set +
                          "\nADDFORM 3, 1, 1, \"\", INPUT, n\nDISPLAYFORM 3, LOWERRIGHT\n"
                          "PRINT FORMOK(3); \",\"; FORMCANCEL(3); \",\"; FORMNO(3); \",\"; FORMYES(3); \",\"; "
                          "FORMPREV(3); \",\"; FORMNEXT(3); \",\"; FORMFINISH(3); \",\"; n\n");
        EXPECT_EQ(r.error, -1) << row.set << " " << row.button;
        EXPECT_EQ(r.out, row.printed) << row.set << " " << row.button;
    }
}

struct ErrorRow {
    const char* source;
    int error;
};

TEST_F(FormTest, BadStatementsRaiseTheirErrors)
{
    const ErrorRow rows[] = {
        {"OPENFORM 0, 1, 1, \"t\", PIXEL, OK",                                      67},
        {"OPENFORM 256, 1, 1, \"t\", PIXEL, OK",                                    67},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nOPENFORM 1, 1, 1, \"t\", PIXEL, OK",  69},
        {"OPENFORM 1, -1, 1, \"t\", PIXEL, OK",                                     68},
        {"OPENFORM 1, 1, 1, \"t\", INCH, OK",                                       70},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, MAYBE",                                   71},
        {"OPENFORM 1, 1, 1, \"t\" PIXEL, OK",                                       25},
        {"ADDFORM 2, 0, 0, \"x\", CHECK, k",                                        72},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nADDFORM 1, 0, -3, \"x\", CHECK, k",   68},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nADDFORM 1, 0, 0, \"x\", SLIDER, k",   73},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nADDFORM 1, 0, 0, \"x\", CHECK, k$",   15},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nADDFORM 1, 0, 0, \"x\", CHOICE, c, \"a\"", 25},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nADDFORM 1, 0, 0, \"x\", GETOPENFILENAME, f", 15},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nDISPLAYFORM 1, MIDDLE",              74},
        {"OPENFORM 1, 1, 1, \"t\", PIXEL, OK\nDELETEFORM 1\nPRINT FORMOK(1)",       72},
        {"DISPLAYFORM 4",                                                           72},
        {"GETOPENFILENAME f",                                                       15},
        {"GETOPENFILENAME f$, \"*.txt\", \"Text\", SOMETIMES",                      0},
    };
    for (const ErrorRow& row : rows)
        EXPECT_EQ(run(std::string(row.source) + "\n").error, row.error) << row.source;
}

// A form larger than the main window's client area ends at once with error 75.
TEST_F(FormTest, FormLargerThanTheMainWindowRaises75)
{
    TestWorkspace ws;
    ASSERT_NE(makeMainWindow(&ws), nullptr);
    EXPECT_EQ(run("OPENFORM 1, 2000, 10, \"t\", PIXEL, OK\nDISPLAYFORM 1\n", &ws.w).error, 75);
    EXPECT_EQ(run("OPENFORM 1, 100, 10, \"t\", PIXEL, OK\nDISPLAYFORM 1\nPRINT FORMOK(1)\n", &ws.w).out, "1|");
    Ui_DestroyWindow(ws.window.mainWindow);
}

// The layout: the set's buttons left to right in one row below the items, the first the default;
// "&" shown as itself; a lone OK centred.
TEST(FormLayout, ButtonsAndControlsAreLaidOut)
{
    BasForm form;
    form.width = 100;
    form.height = 40;
    form.title = "T";
    form.buttons = 9;
    BasFormItem check;
    check.id = 101;
    check.kind = kFormCheck;
    check.label = "A&B";
    form.items.push_back(check);
    BasFormLayout layout;
    Bas_LayOutForm(form, &layout);
    ASSERT_EQ(layout.items.size(), 5u);
    EXPECT_STREQ(layout.items[0].text, "A&&B");
    const int expected[] = {kFormPrevious, kFormNext, kFormFinish, kFormCancel};
    for (int i = 0; i < 4; ++i) {
        const UiDlgItem& b = layout.items[static_cast<size_t>(i) + 1];
        EXPECT_EQ(b.id, expected[i]);
        EXPECT_EQ(b.y, layout.items[1].y);
        EXPECT_GT(b.y, layout.items[0].y);
        if (i > 0) {
            EXPECT_GT(b.x, layout.items[static_cast<size_t>(i)].x + layout.items[static_cast<size_t>(i)].width);
        }
    }
    EXPECT_EQ(layout.defaultId, kFormPrevious);
    EXPECT_STREQ(layout.dialog.name, "SBFormDlg");

    form.buttons = 1;
    form.items.clear();
    Bas_LayOutForm(form, &layout);
    ASSERT_EQ(layout.items.size(), 1u);
    EXPECT_EQ(layout.items[0].x + layout.items[0].width / 2, layout.width / 2);
}


// Enter in a form moves to the next control instead of pressing the default button; on a push
// button it presses that button. The keys go through the dialog's own loop: a message filter
// types a value into the first field, puts the focus on a control and types Enter there.
struct EnterRow {
    int field;            // the control that has the focus when Enter is typed
    const char* typed;    // the first field's text at that moment
    int focusAfter;       // the control focused after Enter (0: the form ended)
    const char* printed;  // FORMOK, FORMCANCEL and n after the run
};

struct EnterFilter {
    const EnterRow* row = nullptr;
    int stage = 0;
    int focusAfter = -1;
    uintptr_t hook = 0;
};

EnterFilter& enterFilter()
{
    static EnterFilter filter;
    return filter;
}

UiResult typeEnter(int code, UiWParam wParam, UiMsg* msg)
{
    EnterFilter& f = enterFilter();
    UiWindow* dialog = Ui_NextDialogWindow(nullptr);
    if (f.stage == 0 && dialog && std::string(Ui_DialogName(dialog)) == "SBFormDlg") {
        f.stage = 1;
        Ui_SetWindowText(Ui_GetDlgItem(dialog, 101), f.row->typed);
        UiWindow* field = Ui_GetDlgItem(dialog, f.row->field);
        Ui_SetFocus(field);
        Ui_InputKeyPress(field, kVkReturn);
    } else if (f.stage == 1 && msg->message == kWmKeyUp && msg->wParam == kVkReturn) {
        f.stage = 2;
        UiWindow* focus = Ui_GetFocus();
        f.focusAfter = focus && Ui_IsWindow(focus) ? Ui_GetWindowId(focus) : 0;
    }
    return Ui_CallNextMsgFilter(f.hook, code, wParam, msg);
}

TEST_F(FormTest, EnterMovesToTheNextControl)
{
    const EnterRow rows[] = {
        {101,         "7",  102,         "01,5|"},  // the field's value is kept, the form stays open
        {103,         "7",  106,         "01,5|"},  // from the text field to the choice's checked (third) button
        {kFormCancel, "7",  0,           "01,5|"},  // Enter on Cancel presses Cancel, not OK
        {kFormOk,     "7",  0,           "10,7|"},  // and on OK presses OK
    };
    for (const EnterRow& row : rows) {
        EnterFilter& f = enterFilter();
        f = EnterFilter {&row, 0, -1, 0};
        f.hook = Ui_InstallMsgFilter(typeEnter);
        int answer = UiResponder_AnswerDialog("SBFormDlg");
        UiResponder_Press(answer, kFormCancel); // when Enter left the form open
        Ui_PostMessage(nullptr, kWmApp, 0, 0);  // wakes the filter in the form's loop
        std::string source = kForm;
        source = source.substr(0, source.find("PRINT FORMOK")) + "PRINT FORMOK(1); FORMCANCEL(1); \",\"; n\n";
        ScriptRun r = run(source);
        Ui_RemoveMsgFilter(f.hook);
        EXPECT_EQ(f.stage, row.focusAfter ? 2 : 1) << row.field; // an ended form sees no key-up
        if (row.focusAfter) {
            EXPECT_EQ(f.focusAfter, row.focusAfter) << row.field;
        }
        EXPECT_EQ(r.out, row.printed) << row.field;
    }
}

} // namespace
