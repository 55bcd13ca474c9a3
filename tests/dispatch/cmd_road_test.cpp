/*
 * Drives commands the way a user does, by menu picks, keys and mouse buttons, and runs numbered
 * operations directly, then checks what came of it. Two logs carry most of the checks: journal()
 * holds the statements written, events() the steps that handlers saw, as "id:step". The command
 * record tells which command is current and how far it has got, and message boxes land in g_boxes
 * instead of on the screen. The logs gather over a whole test, so a test clears them before the
 * part it wants to compare. The last test reads the route table alone and needs no fixture.
 */
#include <gtest/gtest.h>

#include "dispatch/units_display.h"
#include "core/msg_catalog.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "road_fixture.h"
#include "support/test_paths.h"

namespace {

using road::events;
using road::journal;
using Lines = std::vector<std::string>;

std::vector<std::string> g_boxes;
// Stands in for the real message box, so that no test waits for a user; it keeps "caption|text"
// and answers OK. A search in an entry therefore covers the caption too.
int captureBox(UiWindow*, const char* text, const char* caption, uint32_t)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return kIdOk;
}

class Road : public road::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        // The catalog has to open before any command runs; the assertion ends the set-up if it
        // does not.
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        g_boxes.clear();
        Ui_SetMessageBoxBackend(captureBox);
    }
    void TearDown() override
    {
        // The box backend is process-wide, so it is put back here; otherwise boxes of later tests
        // would still land in g_boxes.
        Ui_SetMessageBoxBackend(nullptr);
        Msg_CloseCatalog();
        RoadTest::TearDown();
    }
    // Add Line with one point taken, its lines cleared from the logs.
    void addLineWithPoint()
    {
        menu(211);
        click(kVkLButton);
        journal().clear();
        events().clear();
    }
};

TEST_F(Road, ZoomInDuringAddLineSuspendsAndResumesItWithItsFirstPoint)
{
    addLineWithPoint();
    key(kVkAdd);
    // The point in the journal is the zoom's own (401:point), taken at the cursor without a click.
    // Add Line writes nothing when it resumes; its first point is kept in the command record, as
    // the checks below show.
    EXPECT_EQ(journal(), (Lines {"view_zoomin@", "axy@ 100 200", "end@"}));
    EXPECT_EQ(events(), (Lines {"211:suspend", "401:start", "401:point", "401:end", "211:resume"}));
    EXPECT_EQ(command.commandId, 211);
    EXPECT_EQ(command.done, 0);
    EXPECT_EQ(command.step, 1);
    EXPECT_EQ(command.point1.x, 100);
    EXPECT_EQ(command.point1.y, 200);
}

TEST_F(Road, ZoomInDuringAZoomWindowEndsTheWindowAndParksAddLineAgain)
{
    addLineWithPoint();
    key('W');
    key(kVkAdd);
    // The first end@ closes the zoom window. Add Line resumes for a moment and is suspended anew
    // for the zoom in, which is why its suspend and resume appear twice in the events.
    EXPECT_EQ(journal(), (Lines {"view_window@", "end@", "view_zoomin@", "axy@ 100 200", "end@"}));
    EXPECT_EQ(events(), (Lines {"211:suspend", "404:start", "404:end", "211:resume", "211:suspend", "401:start",
                                "401:point", "401:end", "211:resume"}));
    EXPECT_EQ(command.commandId, 211);
    EXPECT_EQ(Cmd_SuspendedId(&ws), 0);
}

TEST_F(Road, KeyUUndoesTheLastPointInsideAddLineAndStartsUndoOtherwise)
{
    addLineWithPoint();
    click(kVkLButton);
    key('U');
    // The second click came after the logs were cleared, so its axy@ stands before the undo. The
    // undo takes back that point only and leaves step at 1, with the first point still in place.
    EXPECT_EQ(journal(), (Lines {"axy@ 100 200", "cmd_undo@"}));
    EXPECT_EQ(command.step, 1);
    // Escape leaves Add Line, so the same key now starts command 300 and writes undo@ instead of
    // cmd_undo@.
    key(kVkEscape);
    journal().clear();
    key('U');
    EXPECT_EQ(journal(), (Lines {"undo@"}));
    EXPECT_EQ(events().back(), "300:start");
}

// Ctrl+Z and Ctrl+Y undo and redo as on other desktops; Z alone keeps the object snap, Y the
// layers table.
TEST_F(Road, CtrlZUndoesAndCtrlYRedoes)
{
    struct Row {
        uint32_t key;
        const char* statement;
        const char* event;
    };
    for (const Row& r : {Row{'Z', "undo@", "300:start"}, Row{'Y', "redo@", "301:start"}}) {
        journal().clear();
        keyDown(kVkControl);
        key(r.key);
        keyUp(kVkControl);
        ASSERT_FALSE(journal().empty()) << char(r.key);
        EXPECT_EQ(journal().front(), r.statement) << char(r.key);
        EXPECT_EQ(events().back(), r.event) << char(r.key);
    }
}

// A change of unit or precision tells the status bar at once (its label kept the old unit until
// the mouse moved).
TEST_F(Road, AChangeOfUnitOrPrecisionShowsTheUnit)
{
    static int shown = 0;
    // A static is initialised once per process, so it is set again here for a repeated run. It has
    // to be static because the lambda must not capture anything to serve as a plain function.
    shown = 0;
    Cmd_Services().showUnits = [](Workspace*) { ++shown; };
    Units_SetEditorUnit(&ws, 1);
    EXPECT_EQ(shown, 1);
    Units_SetDecimals(&ws, 1000);
    EXPECT_EQ(shown, 2);
}

// Edit > Undo and Edit > Redo from the menu (or a statement) reach a command that claims them as
// its own events, as the key does; without the claim they start the journal's commands.
TEST_F(Road, MenuUndoGoesToTheCommandThatClaimsItAndStartsUndoOtherwise)
{
    addLineWithPoint();
    click(kVkLButton);
    menu(kCmdUndo);
    EXPECT_EQ(journal(), (Lines {"axy@ 100 200", "cmd_undo@"}));
    EXPECT_EQ(events(), (Lines {"211:point", "211:undo"}));
    EXPECT_EQ(command.commandId, 211);
    EXPECT_EQ(command.step, 1);
    journal().clear();
    events().clear();
    // The claim on redo is made by hand here; with it, the menu's redo goes to Add Line as
    // 211:redo and does not start command 301.
    Cmd_OfferStepRedo(&ws);
    menu(kCmdRedo);
    EXPECT_EQ(journal(), (Lines {"cmd_redo@"}));
    EXPECT_EQ(events(), (Lines {"211:redo"}));
    key(kVkEscape);
    journal().clear();
    events().clear();
    menu(kCmdUndo);
    menu(kCmdRedo);
    EXPECT_EQ(journal(), (Lines {"undo@", "redo@"}));
    EXPECT_EQ(events(), (Lines {"300:start", "301:start"}));
}

TEST_F(Road, KeyWSwitchesGroupSelectionInMoveAndStartsAZoomWindowOtherwise)
{
    menu(302);
    key('W');
    // In Move the key runs command 350 between a suspend and a resume of 302, and bit 0x80 of the
    // cursor mode shows the switch. Move stays the current command.
    EXPECT_EQ(journal(), (Lines {"edit_move@", "edit_group@"}));
    EXPECT_EQ(events(), (Lines {"302:start", "302:suspend", "350:run", "302:resume"}));
    EXPECT_EQ(view.cursorMode & 0x80, 0x80);
    key(kVkEscape);
    journal().clear();
    key('W');
    EXPECT_EQ(journal(), (Lines {"view_window@"}));
    EXPECT_EQ(command.commandId, 404);
}

TEST_F(Road, CtrlHeldInMoveSwitchesToMultipleSelectionAndBackOnRelease)
{
    menu(302);
    events().clear();
    keyDown(kVkControl);
    EXPECT_EQ(view.cursorMode & 0x40, 0x40);
    keyUp(kVkControl);
    EXPECT_EQ(view.cursorMode, 1);
    // Press and release write the same statement: it toggles, so the second one takes bit 0x40
    // away again and the mode is back at exactly 1. edit_move@ is still there because only the
    // events were cleared.
    EXPECT_EQ(journal(), (Lines {"edit_move@", "edit_multiple@", "edit_multiple@"}));
    EXPECT_EQ(events(), (Lines {"302:suspend", "351:run", "302:resume", "302:suspend", "351:run", "302:resume"}));
    EXPECT_EQ(command.commandId, 302);
}

TEST_F(Road, MiddleButtonRestartsTheLastCommandButNeverARecentFile)
{
    menu(211);
    key(kVkEscape);
    menu(400); // transparent: not remembered
    journal().clear();
    click(kVkMButton);
    EXPECT_EQ(journal(), (Lines {"add_line@"}));
    key(kVkEscape);
    menu(910);
    journal().clear();
    click(kVkMButton);
    // After 910 the button does not fall back to the older Add Line either: nothing is written and
    // no command starts.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(command.commandId, 0);
}

TEST_F(Road, ButtonReleasedWithoutItsPressDoesNothing)
{
    menu(211);
    Ui_InputMouse(main, kWmLButtonUp, 5, 5, 0);
    pump();
    // No axy@ follows add_line@, so the release alone gave the command no point.
    EXPECT_EQ(journal(), (Lines {"add_line@"}));
}

// -1 means that no macro was asked for; the test sets it again between its two key presses.
int g_fkeyAsked = -1;
std::string g_help;

int fkeyMacro(Workspace*, int n, int*)
{
    g_fkeyAsked = n;
    return 0;
}

void showHelp(Workspace*, const char*, const char* topic) { g_help = topic ? topic : ""; }

// Builds a topic that carries the command's id, such as "topic-211", so that a test can tell whose
// help was shown.
int topicPath(int32_t id, char* out, int size)
{
    std::snprintf(out, static_cast<size_t>(size), "topic-%d", id);
    return 1;
}

TEST_F(Road, ShiftF1AsksForMacroTwelveAndPlainF1ShowsHelp)
{
    CmdServices& hooks = Cmd_Services();
    // The reset comes first, so that it cannot undo the hooks set after it.
    hooks.resetAll();
    hooks.functionKeyMacro = fkeyMacro;
    hooks.showHelp = showHelp;
    hooks.helpTopicPath = topicPath;
    g_fkeyAsked = -1;
    g_help.clear();
    keyDown(kVkShift);
    key(kVkF1);
    keyUp(kVkShift);
    EXPECT_EQ(g_fkeyAsked, 12);
    EXPECT_TRUE(g_help.empty());
    g_fkeyAsked = -1;
    key(kVkF1);
    EXPECT_EQ(g_fkeyAsked, -1);
    EXPECT_FALSE(g_help.empty());
}

TEST_F(Road, HelpSearchDuringAZoomWindowOverAddLineShowsAddLinesHelp)
{
    CmdServices& hooks = Cmd_Services();
    hooks.resetAll();
    hooks.showHelp = showHelp;
    hooks.helpTopicPath = topicPath;
    g_help.clear();
    addLineWithPoint();
    key('W');
    menu(902);
    // The zoom window is the current command when help is asked for, yet the topic is that of the
    // parked Add Line, "topic-211". Afterwards 211 is current again.
    EXPECT_NE(g_help.find("211"), std::string::npos) << g_help;
    EXPECT_EQ(command.commandId, 211);
}

// The user reads the menu item's name, not the command's number and the subsystem it comes with.
TEST_F(Road, CommandWithoutItsHandlerReportsInTheUsersWordsAndFinishesAtOnce)
{
    menu(210);
    EXPECT_EQ(journal(), (Lines {"add_flash@"}));
    EXPECT_EQ(Cmd_NotImplementedCount(), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("Add > Flash is not available in this version."), std::string::npos) << g_boxes[0];
    EXPECT_EQ(g_boxes[0].find("210"), std::string::npos) << g_boxes[0];
    EXPECT_EQ(g_boxes[0].find("comes with"), std::string::npos) << g_boxes[0];
    EXPECT_EQ(command.commandId, 0);
    // A command that could not run is still remembered for repeating, although none is current any
    // more.
    EXPECT_EQ(command.lastRepeatable, 210);
}

TEST_F(Road, CommandKnownToDoNothingNeverReachesTheImmediateDispatcher)
{
    menu(662);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(command.commandId, 0);
}

TEST_F(Road, IdThatNoDispatcherKnowsFinishesQuietly)
{
    menu(1999);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    EXPECT_EQ(command.commandId, 0);
    // Even an id without a dispatcher becomes the repeatable one.
    EXPECT_EQ(command.lastRepeatable, 1999);
}

TEST_F(Road, OperationIsJournaledBeforeItsMissingHandlerReports)
{
    EXPECT_EQ(Cmd_RunOp(&ws, 10000, 15, 0, 0, 0, 0, nullptr), 0);
    // One of the five numbers passed is written: the statement carries its 15 and leaves out the
    // zeros.
    EXPECT_EQ(journal(), (Lines {"setdcode@ 15"}));
    EXPECT_EQ(Cmd_NotImplementedCount(), 1);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("setdcode@"), std::string::npos) << g_boxes[0];
}

TEST_F(Road, OperationsOutsideTheRangeChangeNothing)
{
    for (int32_t op : {9999, 11194}) {
        EXPECT_EQ(Cmd_DispatchOp(&ws, op, 1, 2, 3, 4, 5, nullptr), 0);
    }
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(Road, RetiredStatementWarnsWithItsNameAndChangesNothing)
{
    Cmd_RunOp(&ws, 10088, 1, 2, 0, 0, 0, nullptr);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("drill_setup@"), std::string::npos) << g_boxes[0];
    // A retired statement shows a box but is not counted as unimplemented; the two are told apart
    // by this counter.
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
}

uint8_t lackAReader(Workspace*, const CmdOpCall&)
{
    Cmd_ReportMissingPart("the test's reader is not built");
    return 0;
}

// A built operation that meets a reader not built yet counts as a stand-in, says so on standard
// error, and the user reads that its statement is not available; outside any operation the user
// reads it of "This command".
TEST_F(Road, MissingPartOfABuiltOperationNamesItsStatement)
{
    ASSERT_EQ(Cmd_RegisterOp(10000, lackAReader), 1);
    EXPECT_EQ(Cmd_RunOp(&ws, 10000, 15, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Cmd_NotImplementedCount(), 1);
    EXPECT_TRUE(Svc_StandInReported("the test's reader is not built"));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("The macro statement setdcode@ is not available"), std::string::npos) << g_boxes[0];
    Cmd_ReportMissingPart("another part");
    EXPECT_EQ(Cmd_NotImplementedCount(), 2);
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_NE(g_boxes[1].find("This command is not available"), std::string::npos) << g_boxes[1];
}

// Whether an operation's 0 is a failure: a handler's (or its stand-in's) and the
// under-construction box's are; an answer of its own, a retired statement, a case that does
// nothing and a number without a case are not.
TEST_F(Road, AnswerZeroIsAFailureOnlyWhereTheAnswerIsTheOutcome)
{
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10000), 1) << "a stand-in";
    ASSERT_EQ(Cmd_RegisterOpOwnAnswer(10000, lackAReader), 1);
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10000), 0);
    ASSERT_EQ(Cmd_RegisterOp(10000, lackAReader), 1);
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10000), 1) << "registered again without an answer of its own";
    ASSERT_EQ(Cmd_RegisterOpOwnAnswer(10000, lackAReader), 1);
    Cmd_ResetHandlers();
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10000), 1) << "a reset forgets it";
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10713), 1) << "under construction";
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10088), 0) << "retired";
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(10091), 0) << "does nothing";
    EXPECT_EQ(Cmd_OpAnswerIsOutcome(9999), 0);
    // A number without a case cannot be registered; the refusal is a 0.
    EXPECT_EQ(Cmd_RegisterOpOwnAnswer(9999, lackAReader), 0);
}

// An operation routed to a handler is built once its own handler is registered, and only its own:
// the registry keeps each handler at its route, not at a neighbour's.
TEST_F(Road, AnOperationIsBuiltOnceItsOwnHandlerIsRegistered)
{
    EXPECT_EQ(Cmd_OpImplemented(10000), 0) << "a stand-in";
    EXPECT_EQ(Cmd_OpImplemented(10158), 0) << "a stand-in";
    ASSERT_EQ(Cmd_RegisterOp(10158, lackAReader), 1);
    EXPECT_EQ(Cmd_OpImplemented(10158), 1);
    EXPECT_EQ(Cmd_OpImplemented(10000), 0) << "another operation's handler";
    EXPECT_EQ(Cmd_OpImplemented(10088), 1) << "retired: nothing to build";
    EXPECT_EQ(Cmd_OpImplemented(9999), 0) << "no route";
    Cmd_ResetHandlers();
    EXPECT_EQ(Cmd_OpImplemented(10158), 0) << "a reset forgets it";
}

// The handler gets its call by reference, so it is copied here to be read after the operation has
// returned.
CmdOpCall g_call {};
uint8_t keepCall(Workspace*, const CmdOpCall& call)
{
    g_call = call;
    return 1;
}

TEST_F(Road, NetExtractionZeroesWhatItsStatementDoesNotDeclare)
{
    ASSERT_EQ(Cmd_RegisterOp(10158, keepCall), 1);
    EXPECT_EQ(Cmd_RunOp(&ws, 10158, 1, 2, 3, 4, 5, nullptr), 1);
    // Five numbers go in, 1 to 5, and only the first two arrive; the handler sees 0 where the 3
    // and the 5 were.
    EXPECT_EQ(g_call.a[0], 1);
    EXPECT_EQ(g_call.a[1], 2);
    EXPECT_EQ(g_call.a[2], 0);
    EXPECT_EQ(g_call.a[4], 0);
}

TEST_F(Road, MirrorStatementCarriesItsValueAlthoughItsFormatDeclaresNone)
{
    ASSERT_EQ(Cmd_RegisterOp(10506, keepCall), 1);
    Cmd_RunOp(&ws, 10506, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(g_call.a[0], 1);
    // The value reaches both the handler and the journal, so a replayed statement still has its 1.
    EXPECT_EQ(journal(), (Lines {"partname_Mirror@ 1"}));
}

TEST(RouteCases, CopyCommandsShareOneCodeAndBothQueryAllIdsQueryKindZero)
{
    for (int32_t id : {303, 304, 305}) {
        const CmdRoute* route = Cmd_CommandRoute(id);
        ASSERT_NE(route, nullptr) << id;
        // The three ids differ only outside arg1: a handler that reads arg1 alone cannot tell them
        // apart.
        EXPECT_EQ(route->arg1, 3) << id;
    }
    for (int32_t id : {505, 509}) {
        ASSERT_NE(Cmd_CommandRoute(id), nullptr);
        EXPECT_EQ(Cmd_CommandRoute(id)->arg1, 0);
    }
    // 504 is the contrast to 505 and 509: it carries 1 where they carry 0.
    EXPECT_EQ(Cmd_CommandRoute(504)->arg1, 1);
}

} // namespace
