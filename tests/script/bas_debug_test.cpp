// The script debugger driven by commands as a user would give them: breakpoints, steps, watches,
// typed statements, runs to the next breakpoint and to the end, restart and quit.
#include <deque>

#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"

#include "script/internal/bas_state.h"
#include "script_fixture.h"

namespace {

struct Stop {
    int line;
    int atEnd;
    std::string watches;  // joined by '|'
    std::string lastListed;
};

class DebugTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        commands().clear();
        stops().clear();
        Script_Services().debugCommand = [](Workspace*, const ScriptDebugStop* stop, char* command, int size) {
            std::string watches;
            for (const std::string& w : *stop->watches)
                watches += w + "|";
            stops().push_back(Stop {stop->line, stop->atEnd, watches,
                                    stop->listing->empty() ? std::string() : stop->listing->back()});
            // Out of commands: quit, so that a fault never keeps the debugger waiting.
            std::string next = commands().empty() ? "QUIT" : commands().front();
            if (!commands().empty())
                commands().pop_front();
            Str_CopyN(command, next.c_str(), size);
        };
    }

    ScriptRun debug(const std::string& source)
    {
        boxes_.clear();
        ScriptRun r;
        BasRun run = newRun();
        r.rc = Bas_RunFile(&run, write("debug.mac", source).c_str(), 0, 0, 0, &r.aborted, 1);
        r.error = run.lastError;
        for (const ScriptBox& box : boxes_) {
            if (box.caption == Msg_GetText(557, 1))
                r.out += box.text + "|";
        }
        return r;
    }

    static std::deque<std::string>& commands()
    {
        static std::deque<std::string> queue;
        return queue;
    }
    static std::vector<Stop>& stops()
    {
        static std::vector<Stop> list;
        return list;
    }
};

constexpr const char* kProgram = "x = 1\n"
                                 "y = 2\n"
                                 "x = x + y : y = 0\n"
                                 "z = 5\n"
                                 "PRINT x; y; z\n";

// Each row: the command given at a stop, and where the debugger stood when it was given.
struct Row {
    const char* command;
    int line;
    int atEnd;
    const char* watches;
};

TEST_F(DebugTest, CommandsStepWatchBreakAndRunToTheEnd)
{
    const Row rows[] = {
        {"BREAK AT LINE 4", 1, 0, ""},           // a breakpoint set by a typed statement
        {"WATCH x",         2, 0, ""},           // line 1 ran
        {"RUN",             3, 0, "x = 1|"},
        {"x = 10",          4, 0, "x = 3|"},     // stopped by the breakpoint; two statements ran as one line
        {"LIST 3",          5, 0, "x = 10|"},    // the typed assignment took, line 4 ran
        {"LIST 5 TO 3",     5, 0, "x = 10|"},    // lists nothing
        {"STEP",            5, 0, "x = 10|"},
        {"STEP",            0, 1, "x = 10|"},    // at the end: a warning, and it stays
        {"RESTART",         0, 1, "x = 10|"},
        {"TRACE ON",        1, 0, "x = 10|"},
        {"QUIT",            1, 0, "x = 10|"},
    };
    for (const Row& row : rows)
        commands().push_back(row.command);
    ScriptRun r = debug(kProgram);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1005|");
    ASSERT_EQ(stops().size(), sizeof rows / sizeof rows[0]);
    for (size_t i = 0; i < stops().size(); ++i) {
        const Stop& stop = stops()[i];
        if (rows[i].line > 0) {
            EXPECT_EQ(stop.line, rows[i].line) << rows[i].command;
        }
        EXPECT_EQ(stop.atEnd, rows[i].atEnd) << rows[i].command;
        EXPECT_EQ(stop.watches, rows[i].watches) << rows[i].command;
    }
    // The line at the breakpoint is listed with its mark; LIST 3 lists line 3 before the stop's line.
    EXPECT_EQ(stops()[3].lastListed, "0000004\xBB: z = 5");
    EXPECT_EQ(stops()[4].lastListed, "0000005 : PRINT x; y; z");
    auto warned = std::count_if(boxes_.begin(), boxes_.end(),
                                [](const ScriptBox& b) { return b.caption == Msg_GetText(721, 1); });
    EXPECT_EQ(warned, 1);
}

// LIST n lists line n alone, LIST without numbers every line, CLEAR empties the listing.
TEST_F(DebugTest, ListShowsTheRangeAsked)
{
    for (const char* c : {"LIST 2", "LIST", "CLEAR", "QUIT"})
        commands().push_back(c);
    debug(kProgram);
    ASSERT_EQ(stops().size(), 4u);
    EXPECT_EQ(stops()[1].lastListed, "0000001 : x = 1") << "LIST 2, then the stop's line again";
    EXPECT_EQ(stops()[3].lastListed, "0000001 : x = 1") << "after CLEAR only the stop's line";
}

// A script error while debugging stops at the offending line instead of ending the run; the
// program goes on after the line is mended by a typed statement.
TEST_F(DebugTest, ErrorStopsAtTheOffendingLine)
{
    for (const char* c : {"RUN", "d = 2", "RUN"})
        commands().push_back(c);
    ScriptRun r = debug("d = 0\nq = 8 / d\nPRINT q\n");
    ASSERT_GE(stops().size(), 3u);
    EXPECT_EQ(stops()[1].line, 2);
    EXPECT_EQ(r.out, "4|");
}

// Clearing a breakpoint writes the blank back: RUN then goes through to the end.
TEST_F(DebugTest, ClearedBreakpointNoLongerStops)
{
    for (const char* c : {"BREAK AT LINE 4", "BREAK CLEAR AT LINE 4", "RUN"})
        commands().push_back(c);
    ScriptRun r = debug(kProgram);
    ASSERT_EQ(stops().size(), 4u);
    EXPECT_EQ(stops()[3].atEnd, 1);
    EXPECT_EQ(r.out, "305|");
}

// Without the service a debugged run shows the debug window; headless its default runs on and
// quits at the end, so an unanswered debugger never waits.
TEST_F(DebugTest, DebugWindowHeadlessRunsThrough)
{
    Script_Services().debugCommand = nullptr;
    int answer = UiResponder_AnswerDialog("SBDebugDlg");
    UiResponder_Press(answer, 1000); // Step once
    ScriptRun r = debug(kProgram);
    EXPECT_EQ(r.out, "305|");
    EXPECT_EQ(r.error, -1);
}


// What the debug window was shown at each stop, recorded on the way to the real window.
struct Shown {
    int line;
    std::vector<std::string> listing;
    std::string watches; // joined by '|'
};

std::vector<Shown>& shown()
{
    static std::vector<Shown> list;
    return list;
}

void recordThenShowWindow(Workspace* w, const ScriptDebugStop* stop, char* command, int size)
{
    std::string watches;
    for (const std::string& line : *stop->watches)
        watches += line + "|";
    shown().push_back(Shown {stop->line, *stop->listing, watches});
    Bas_DebugWindow(w, stop, command, size);
}

void selectRow(int answer, int list, int row)
{
    UiResponder_Send(answer, list, kLbSetSel, 1, row);
}

// The debug window's own dialogs answered as a user would: Break > Add sets a breakpoint on line
// 4 (a line number that does not exist keeps Add open), List Range refuses a range that runs
// backwards, Run stops at the breakpoint, Break > Clear takes it away again (the line shows again
// without its mark), and Watch takes a variable picked from the list.
TEST_F(DebugTest, WindowDialogsSetBreakpointsListRangesAndWatch)
{
    Script_Services().debugCommand = recordThenShowWindow;
    shown().clear();
    int a = UiResponder_AnswerDialog("SBDebugDlg"); // line 1
    UiResponder_Press(a, 1003);
    int b = UiResponder_AnswerDialog("SBBreakDlg");
    UiResponder_Press(b, 1001);
    int c = UiResponder_AnswerDialog("SBAddBreakDlg");
    UiResponder_SetText(c, 1000, "9");
    UiResponder_Press(c, 1);
    UiResponder_SetText(c, 1000, " 4 ");
    UiResponder_Press(c, 1);
    UiResponder_Press(b, 1);
    UiResponder_Press(a, 1004);
    int wt = UiResponder_AnswerDialog("SBWatchDlg");
    UiResponder_SetText(wt, 1000, "x");
    UiResponder_Press(wt, 1);
    a = UiResponder_AnswerDialog("SBDebugDlg"); // line 2
    UiResponder_Press(a, 159);
    int l = UiResponder_AnswerDialog("SBListDlg");
    UiResponder_SetText(l, 1000, "3");
    UiResponder_SetText(l, 1001, "2");
    UiResponder_Press(l, 1998);
    UiResponder_SetText(l, 1001, "4");
    UiResponder_Press(l, 1998);
    a = UiResponder_AnswerDialog("SBDebugDlg"); // line 2 again, after the listing
    UiResponder_Press(a, 1001);
    a = UiResponder_AnswerDialog("SBDebugDlg"); // line 4, the breakpoint
    UiResponder_Press(a, 1003);
    b = UiResponder_AnswerDialog("SBBreakDlg");
    selectRow(b, 1000, 0);
    UiResponder_Press(b, 1002);
    UiResponder_Press(b, 1);
    UiResponder_Press(a, 1004);
    wt = UiResponder_AnswerDialog("SBWatchDlg");
    selectRow(wt, 1997, 1); // x, y in name order: y
    UiResponder_Press(wt, 1);
    a = UiResponder_AnswerDialog("SBDebugDlg"); // line 5
    UiResponder_Press(a, 1000);

    ScriptRun r = debug(kProgram);
    EXPECT_EQ(r.out, "305|");
    EXPECT_EQ(UiResponder_Pending(), 0);
    ASSERT_GE(shown().size(), 5u);
    const int lines[] = {1, 2, 2, 4, 5};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown()[i].line, lines[i]) << "stop " << i;
    const std::vector<std::string>& listed = shown()[2].listing;
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[listed.size() - 3], "0000003 : x = x + y : y = 0") << "LIST 3 TO 4";
    EXPECT_EQ(listed[listed.size() - 2], "0000004\xBB: z = 5");
    EXPECT_EQ(shown()[3].watches, "x = 3|");
    const std::vector<std::string>& after = shown()[4].listing;
    EXPECT_EQ(after[after.size() - 2], "0000004 : z = 5") << "cleared: shown again without the mark";
    EXPECT_EQ(shown()[4].watches, "x = 3|y% = 0|") << "the list names variables as stored";
}

// The watches window: made at the first stop with a watch, refreshed at each stop; Close hides it
// until WATCHES; UnWatch submits "unwatch" with the chosen expression, and the window goes when
// the last watch does.
TEST_F(DebugTest, WatchesWindowRefreshesHidesAndUnwatches)
{
    struct Seen {
        bool exists;
        bool visible;
        std::string first;
    };
    static std::vector<Seen> seen;
    seen.clear();
    Script_Services().debugCommand = [](Workspace*, const ScriptDebugStop* stop, char* command, int size) {
        UiWindow* window = stop->interp->watchesWindow;
        std::string first;
        if (window) {
            std::vector<char> text(256);
            Ui_SendDlgItem(window, 1000, kLbGetText, 0, reinterpret_cast<UiLParam>(text.data()));
            first = text.data();
        }
        seen.push_back(Seen {window != nullptr, window && Ui_IsWindowVisible(window), first});
        const char* next = "QUIT";
        switch (seen.size()) {
        case 1: next = "WATCH x"; break;
        case 2: // Close: hidden, and no longer shown at the next stop
            Ui_SendMessage(window, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1, kBnClicked)), 0);
            next = "STEP";
            break;
        case 3: next = "WATCHES"; break;
        case 4:
            Ui_SendDlgItem(window, 1000, kLbSetSel, 1, 0);
            Ui_SendMessage(window, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(1001, kBnClicked)), 0);
            next = ""; // the window's submission is carried out
            break;
        default: break;
        }
        Str_CopyN(command, next, size);
    };
    ScriptRun r = debug(kProgram);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FALSE(seen[0].exists) << "no watches yet";
    EXPECT_TRUE(seen[1].visible);
    EXPECT_EQ(seen[1].first, "x = 1");
    EXPECT_TRUE(seen[2].exists);
    EXPECT_FALSE(seen[2].visible) << "closed";
    EXPECT_TRUE(seen[3].visible) << "WATCHES shows it again";
    EXPECT_EQ(seen[3].first, "x = 1") << "the same stop: line 3 has not run";
    EXPECT_FALSE(seen[4].exists) << "the last watch went with UnWatch";
    EXPECT_EQ(r.error, -1);
}

} // namespace
