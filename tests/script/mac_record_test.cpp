// The macro recorder: statement lines of operations, events and texts, the macro file with its
// header, line ends and editor-state lines, suspension, and comment lines.
#include <regex>

#include "core/text_style_rec.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "model/draw_attr.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_window.h"
#include "script/mac_record.h"
#include "script/script_services.h"
#include "script_fixture.h"

namespace {

// As the user unit, 2 makes 12700000 stored units print as 1.0000, so one inch is 12700000 and one
// mil 12700; every expected length below follows from that.
constexpr int32_t kInch = 2;

// The operation number is part of the case because the treatment of CR depends on it; the fault
// text is printed only when the comparison fails.
struct QuoteCase {
    const char* fault;
    int32_t op;
    std::string text;
    const char* expected;
};

// Each text must come back from the expression unchanged (or with the documented line-end
// differences); a wrong join drops or doubles quotes.
TEST(MacQuoteText, TextsBecomeStringExpressions)
{
    // A quote or line break cannot stand inside a macro string literal, so the text is cut there
    // and the pieces are joined with Quote! and CR!. A leading quote still needs the empty piece
    // before it, while a final break has no piece after it. CR gives its own CR! for 10050 and
    // 10389 and vanishes for 10036, so CR LF yields two breaks or one.
    const QuoteCase cases[] = {
        {"quote and line feed joined", 10050, "ab\"c\nd", "\"ab\"+Quote!+\"c\"+CR!+\"d\""},
        {"a final line feed leaves no closing quote", 1, "a\n", "\"a\"+CR!"},
        {"a leading quote starts with an empty piece", 1, "\"x", "\"\"+Quote!+\"x\""},
        {"empty text", 1, "", "\"\""},
        {"CR LF of a text statement is two breaks", 10050, "ab\r\nc", "\"ab\"+CR!+CR!+\"c\""},
        {"CR of another statement is dropped", 10036, "ab\r\nc", "\"ab\"+CR!+\"c\""},
        {"CR of the change-text statement is kept", 10389, "a\rb", "\"a\"+CR!+\"b\""},
    };
    for (const QuoteCase& c : cases)
        EXPECT_EQ(Mac_QuoteText(c.op, c.text.c_str()), c.expected) << c.fault;
}

TEST(MacQuoteText, LongTextIsCutBeforeQuoting)
{
    // The limit counts characters of the raw text: 2000 are cut to kMacTextArgMax, and the two
    // enclosing quotes come on top of that.
    std::string text(2000, 'x');
    EXPECT_EQ(Mac_QuoteText(1, text.c_str()), "\"" + std::string(kMacTextArgMax, 'x') + "\"");
}

// The format has six digits: five for the arguments in order and the last for the text. 0 leaves
// the argument out, 1 writes it as an integer, and 2 writes it as a length in the given unit with
// four decimals.
struct OpCase {
    const char* fault;
    const char* format;
    int32_t args[5];
    const char* text;
    int unit;
    const char* expected;
};

TEST(MacOpLine, ArgumentsFollowTheFormat)
{
    // With 101000 and the arguments 7, 8, 9 the second digit passes over 8, so the line reads 7,9
    // and not 7,8. Commas stand only between values that are written, hence none before a lone
    // text.
    const OpCase cases[] = {
        {"integer then lengths in inch, then text", "122001", {2, 12700000, 25400, 0, 0}, "Top", kInch,
         "hpgl_in@ 2,1.0000,0.0020,\"Top\""},
        {"a skipped position still consumes its argument", "101000", {7, 8, 9, 0, 0}, nullptr, kInch, "hpgl_in@ 7,9"},
        {"a text without a text position is not written", "100000", {3, 0, 0, 0, 0}, "Top", kInch, "hpgl_in@ 3"},
        {"text alone has no comma", "000001", {0, 0, 0, 0, 0}, "a", kInch, "hpgl_in@ \"a\""},
        {"lengths in mil", "200000", {12700, 0, 0, 0, 0}, nullptr, 0, "hpgl_in@ 1.0000"},
    };
    for (const OpCase& c : cases)
        EXPECT_EQ(Mac_FormatOpLine("hpgl_in@", c.format, 10036, c.args, c.text, c.unit), c.expected) << c.fault;
}

TEST(MacOpLine, TableStatementsAndOperationsWithoutOne)
{
    // Here the name and format come from the operation's table row instead of the caller. In unit
    // 0 the height 3 is 3/12700 mil, printed as 0.0002, whereas setlayer@ writes the same 3 as an
    // integer.
    const int32_t three[5] = {3, 0, 0, 0, 0};
    EXPECT_EQ(Mac_OpLine(10001, three, nullptr, 0), "setlayer@ 3");
    const int32_t hpgl[5] = {2, 12700000, 25400, 0, 0};
    EXPECT_EQ(Mac_OpLine(10036, hpgl, "Top", kInch), "hpgl_in@ 2,1.0000,0.0020,\"Top\"");
    EXPECT_EQ(Mac_OpLine(10031, three, nullptr, 0), "textfullheight@ 0.0002") << "first row of an operation wins";
    EXPECT_EQ(Mac_OpLine(9999, three, nullptr, 0), "");
}

// A line of 75 characters stays whole, but a longer one without a blank is cut after 74, so 80
// become 74 and 6. Where a blank allows a cut, the blank itself is dropped: 70 and 10 characters
// come back from a line of 81. Empty input still gives one empty line.
TEST(MacComment, LongLinesSplitWithoutLosingCharacters)
{
    std::string noBlank(80, 'x');
    EXPECT_EQ(Mac_SplitCommentLine(noBlank), (std::vector<std::string> {std::string(74, 'x'), std::string(6, 'x')}));
    std::string words = std::string(70, 'a') + " " + std::string(10, 'b');
    EXPECT_EQ(Mac_SplitCommentLine(words), (std::vector<std::string> {std::string(70, 'a'), std::string(10, 'b')}));
    EXPECT_EQ(Mac_SplitCommentLine(std::string(75, 'y')), (std::vector<std::string> {std::string(75, 'y')}));
    EXPECT_EQ(Mac_SplitCommentLine(""), (std::vector<std::string> {""}));
}

// The recorder's state belongs to the process and not to the workspace, so each test starts and
// ends by resetting it; otherwise an open file or saved suspension would reach the next test.
class RecorderTest : public ScriptTest {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the folder the recordings are written to.
        ScriptTest::SetUp();
        Mac_ResetRecorder();
        // A fixed clock lets the date in the header be compared exactly, however long the test
        // takes.
        Clock_SetTest(1700000000, 0);
        // These three answers make up the header's second line: CAM Editor V7.5 (Build 195).
        Script_Services().editorTitle = [](Workspace*) { return "CAM Editor"; };
        Script_Services().versionText = [] { return "7.5"; };
        Script_Services().buildNumber = [] { return 195; };
        Mac_InstallRecorder();
        ws_.settings.unit = kInch;
    }
    void TearDown() override
    {
        // The recorder goes before the base removes the folder. The handlers are cleared too,
        // because registered operations decide which editor-state lines a later recording gets.
        Mac_RemoveRecorder();
        Mac_ResetRecorder();
        Cmd_ResetHandlers();
        Script_Services().resetAll();
        ScriptTest::TearDown();
    }

    // The file's lines, each checked to end in CR LF.
    std::vector<std::string> lines(const std::string& name)
    {
        std::string text = read(name);
        std::vector<std::string> out;
        size_t at = 0;
        while (at < text.size()) {
            // A missing line end stops the loop, since adding 2 to npos would wrap round to the
            // start of the text. The check is an EXPECT because a fatal assertion cannot be used
            // in a function that returns a value.
            size_t end = text.find("\r\n", at);
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            if (end == std::string::npos)
                break;
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }

    // Uses the header's own date format and the test clock, so it must be called while the clock
    // is still fixed.
    std::string dateText()
    {
        char date[64];
        std::tm t = Clock_LocalTime();
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &t);
        return date;
    }

    TestWorkspace ws_;
};

TEST_F(RecorderTest, RecordingWithoutSettingsWritesTheHeaderThenTheActions)
{
    // With this switch at 0 no editor-state lines follow the two header lines, so the first action
    // is the third line of the file.
    ws_.command.macroSwitch808 = 0;
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/r.mac").c_str()), 1);
    EXPECT_EQ(Mac_IsRecording(), 1);
    // The current command names the statement that event kind 0 writes, here view_window@. Kind 1
    // then adds a point in the user unit (15875000 / 12700000 = 1.2500) and kind 3 writes end@.
    ws_.command.commandId = 404;
    Mac_RecordEventLine(&ws_.w, 0, 0, 0);
    Mac_RecordEventLine(&ws_.w, 15875000, 6350000, 1);
    Mac_RecordEventLine(&ws_.w, 0, 0, 5); // suspend writes nothing
    Mac_RecordEventLine(&ws_.w, 0, 0, 3);
    const int32_t args[5] = {2, 0, 0, 0, 0};
    Mac_RecordOpLine(&ws_.w, 10003, args, nullptr);
    Mac_RecordOpLine(&ws_.w, 9999, args, nullptr); // no statement: an empty line
    // The operation is formatted as a statement would be, but behind a comment mark, so playback
    // does not carry it out.
    Mac_RecordComment(&ws_.w, 10001, 2, 0, 0, 0, 0, nullptr);
    Mac_RecordText(&ws_.w, "hint");
    Mac_CloseRecording(&ws_.w);
    EXPECT_EQ(Mac_IsRecording(), 0);
    std::vector<std::string> expected {kMacHeaderLine,
                                       "' CAM Editor V7.5 (Build 195) Date:  " + dateText(),
                                       "view_window@",
                                       "axy@ 1.2500,0.5000",
                                       "end@",
                                       "setunit@ 2",
                                       "",
                                       "' setlayer@ 2",
                                       "' hint"};
    EXPECT_EQ(lines("r.mac"), expected);
    EXPECT_STREQ(ws_.settings.macroLine, "' hint") << "the status line shows the last line";
}

TEST_F(RecorderTest, PointsOfAddTextAreNotRecorded)
{
    // No file is opened here: the last line is kept even when nothing is being recorded, so it
    // shows whether the point event produced a line.
    ws_.command.commandId = kMacCmdAddText;
    Mac_RecordText(&ws_.w, "before");
    Mac_RecordEventLine(&ws_.w, 100, 100, 1);
    EXPECT_STREQ(Mac_LastLine(), "' before");
}

TEST_F(RecorderTest, SuspendedRecordingWritesNothingUntilPopped)
{
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/s.mac").c_str()), 1);
    // Pushing 0 saves the present state and switches recording off; the first pop restores it. The
    // file must then hold only the two header lines and the text recorded after the pop.
    Mac_PushRecording(0);
    Mac_RecordText(&ws_.w, "hidden");
    EXPECT_STREQ(ws_.settings.macroLine, "' hidden") << "lines are still shown";
    Mac_PopRecording();
    Mac_PopRecording(); // an empty stack changes nothing
    Mac_RecordText(&ws_.w, "seen");
    Mac_CloseRecording(&ws_.w);
    std::vector<std::string> l = lines("s.mac");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[2], "' seen");
}

// Display and model code reach the recorder only through the journal's forwarders: once the
// recorder is taken away, none of them may write, show or change the suspension stack.
TEST_F(RecorderTest, ForwardersDoNothingWithoutARegisteredJournal)
{
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/n.mac").c_str()), 1);
    Mac_RecordText(&ws_.w, "kept");
    // Taking the recorder away does not close the file or end the recording; it only cuts off the
    // forwarders. That is why the state is still 1 below and why recording can go on after the
    // recorder is installed again.
    Mac_RemoveRecorder();
    Mac_RecordText(&ws_.w, "lost");
    Mac_RecordComment(&ws_.w, 10003, 2, 0, 0, 0, 0, nullptr);
    Mac_PushRecording(0);
    EXPECT_EQ(Mac_IsRecording(), 1) << "a push without a journal must not suspend";
    Mac_InstallRecorder();
    // Had the push above been stored, this pop would have an entry to restore; the two state
    // checks together show that the stack was left alone.
    Mac_PopRecording(); // nothing was saved: still recording
    EXPECT_EQ(Mac_IsRecording(), 1);
    EXPECT_STREQ(Mac_LastLine(), "' kept");
    Mac_CloseRecording(&ws_.w);
    std::vector<std::string> l = lines("n.mac");
    EXPECT_EQ(std::vector<std::string>(l.begin() + 2, l.end()), std::vector<std::string> {"' kept"});
}

TEST_F(RecorderTest, UnwritableFileLeavesRecordingOff)
{
    // The folder does not exist, so opening fails and returns 0. The text and close calls that
    // follow must cope with having no file.
    EXPECT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/no/such/folder/x.mac").c_str()), 0);
    EXPECT_EQ(Mac_IsRecording(), 0);
    Mac_RecordText(&ws_.w, "x");
    Mac_CloseRecording(&ws_.w);
}

// The operations of the editor-state lines, each given a handler that does nothing, as a version
// that builds them all has.
void buildStateOperations()
{
    // These 13 operations stand behind 14 expected lines, because util_nced@ is written whether or
    // not an operation is registered for it.
    for (int32_t op : {10000, 10001, 10030, 10031, 10032, 10033, 10034, 10041, 10042, 10043, 10385, 10386, 10387})
        Cmd_RegisterOp(op, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
}

TEST_F(RecorderTest, RecordSettingsWritesTheEditorStateFirst)
{
    // The handlers must be there before the recording is opened, or the settings they belong to
    // are left out of the file.
    buildStateOperations();
    ws_.command.macroSwitch808 = 1;
    ws_.w.editorMode = kEditorNc;
    // There is no layer pointer, which is recorded as setlayer@ -1, and the 4 appears as setdcode@
    // 14.
    DrawAttr attr {nullptr, 4, 0, -1};
    ws_.w.drawAttr = &attr;
    ws_.settings.sectorize = 1;
    // Angles are written in hundredths of a degree without a fraction: 12.345 gives 1234. The
    // slant of -10.019 below gives -1001 and not -1002, so the fraction is cut off towards zero,
    // not rounded.
    ws_.settings.sectorAngle = 12.345;
    TextStyle& t = ws_.settings.textStyle;
    t.height = 1270000;
    t.rotation = 45.5;
    t.flags = kTextMirrored | kTextVertical;
    // One field feeds two statements: textjust@ 2 carries the right justification and textfitting@
    // 256 the fit flag.
    t.justification = kTextJustFit | kTextJustRight;
    t.charSpacing = 127000;
    t.lineSpacing = 254000;
    t.slant = -10.019;
    t.xScale = 0.75;
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/e.mac").c_str()), 1);
    Mac_CloseRecording(&ws_.w);
    std::vector<std::string> l = lines("e.mac");
    // The first two lines are the header, whose content another test checks.
    std::vector<std::string> state(l.begin() + 2, l.end());
    std::vector<std::string> expected {"util_nced@ ",         "setdcode@ 14",         "setlayer@ -1",
                                       "setsectorize@ 1,1234", "textfullheight@ 0.1000", "textangle@ 4550",
                                       "textmirror@ 1",       "textjust@ 2",          "textfitting@ 256",
                                       "textcspace@ 0.0100",  "textlspace@ 0.0200",   "textslant@ -1001",
                                       "textxscale@ 75",      "textvertical@ 2"};
    EXPECT_EQ(state, expected);
}

// A setting whose operation is not built is no line of the recording: played back, the line
// could only fail (every fresh recording began with twelve such lines).
TEST_F(RecorderTest, RecordSettingsLeavesOutSettingsThatCannotPlay)
{
    // Only 10000 (setdcode@) and 10031 (textfullheight@) can play here, so just these two settings
    // join the editor's own util_nced@ line, although the text style and layer have values too.
    Cmd_RegisterOp(10000, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
    Cmd_RegisterOp(10031, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
    ws_.command.macroSwitch808 = 1;
    ws_.w.editorMode = kEditorNc;
    DrawAttr attr {nullptr, 4, 0, -1};
    ws_.w.drawAttr = &attr;
    ws_.settings.textStyle.height = 1270000;
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/p.mac").c_str()), 1);
    Mac_CloseRecording(&ws_.w);
    std::vector<std::string> l = lines("p.mac");
    std::vector<std::string> state(l.begin() + 2, l.end());
    EXPECT_EQ(state, (std::vector<std::string> {"util_nced@ ", "setdcode@ 14", "textfullheight@ 0.1000"}));
}

TEST_F(RecorderTest, CommentTextBecomesCommentLines)
{
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/c.mac").c_str()), 1);
    // Text made of nothing but line breaks writes no comment at all. In the next call the empty
    // line between two texts is kept as an empty comment, CR LF counts as one break, and the 80
    // characters are split into 74 and 6.
    Mac_RecordCommentText(&ws_.w, "\r\n\n");
    Mac_RecordCommentText(&ws_.w, "first\r\n\n" + std::string(80, 'z'));
    Mac_CloseRecording(&ws_.w);
    std::vector<std::string> l = lines("c.mac");
    std::vector<std::string> comments(l.begin() + 2, l.end());
    EXPECT_EQ(comments, (std::vector<std::string> {"' first", "' ", "' " + std::string(74, 'z'), "' zzzzzz"}));
}

// The stop window's button ends the recording and takes the window away with it.
TEST_F(RecorderTest, StopWindowButtonEndsTheRecording)
{
    ASSERT_EQ(Mac_OpenRecording(&ws_.w, (folder_ + "/w.mac").c_str()), 1);
    Mac_OpenStopWindow(&ws_.w);
    UiWindow* stop = nullptr;
    // The stop window is not handed back when it is opened, so it is looked for by its caption
    // among all dialog windows.
    for (UiWindow* d = Ui_NextDialogWindow(nullptr); d; d = Ui_NextDialogWindow(d)) {
        char caption[64] = "";
        Ui_GetWindowText(d, caption, sizeof caption);
        if (std::string(caption) == "Macro Recording")
            stop = d;
    }
    ASSERT_NE(stop, nullptr);
    // The message is sent, not posted, so the button has been handled by the time the call returns
    // and the state can be checked at once.
    Ui_SendMessage(stop, kWmCommand, static_cast<UiWParam>(kMacStopButtonId), 0);
    EXPECT_EQ(Mac_IsRecording(), 0);
    EXPECT_FALSE(Ui_IsWindow(stop));
    Mac_CloseRecording(&ws_.w); // a second stop finds nothing to close
}

struct Played {
    int32_t op = 0;
    int32_t args[5] = {};
    std::string text;
};

// The handler has no parameter for test data, so its record is kept in a static that both the
// handler and the test reach through this function.
Played& played()
{
    static Played p;
    return p;
}

// An operation handler that only remembers its call.
uint8_t captureOp(Workspace*, const CmdOpCall& call)
{
    played().op = call.op;
    std::copy(call.a, call.a + 5, played().args);
    // A call without text is remembered as an empty text, so the two cannot be told apart
    // afterwards.
    played().text = call.text ? call.text : "";
    return 1;
}

// The text that comes back has its own field because line breaks do not survive unchanged: CR!
// yields CR, so LF returns as CR.
struct RoundTrip {
    const char* fault;
    int32_t op;
    int32_t args[5];
    std::string text;
    std::string back; // the text the operation receives again
};

// A recorded operation line, played, gives the operation its arguments and text back: a fault in
// quoting, in the unit conversion or in the player's reading of either shows here.
TEST_F(RecorderTest, RecordedLinesReplayTheirOperation)
{
    // Lengths must be whole multiples of 1270, the stored size of 0.0001 inch, to survive the four
    // decimals: 25400 is written as 0.0020 and read back as 25400. Arguments the format does not
    // write have to be 0, since all five are compared.
    const RoundTrip cases[] = {
        {"text statement keeps its line breaks as CR", 10050, {12700000, 25400000, 0, 0, 0}, "a\r\nb\"c\rd",
         "a\r\rb\"c\rd"},
        {"quotes inside another statement's text", 10036, {2, 12700000, 25400, 0, 0}, "x\"y, z", "x\"y, z"},
        {"leading quote and empty pieces", 10036, {1, 0, 0, 0, 0}, "\"\"", "\"\""},
    };
    for (const RoundTrip& c : cases)
        ASSERT_EQ(Cmd_RegisterOp(c.op, captureOp), 1) << c.op;
    for (const RoundTrip& c : cases) {
        // The line is built in inches and played in a workspace whose unit is also inch; with
        // differing units the lengths would come back scaled.
        std::string line = Mac_OpLine(c.op, c.args, c.text.c_str(), kInch);
        // Cleared for each case so that a line that never reaches the handler cannot pass on the
        // values of the case before; the last two cases share an operation.
        played() = Played {};
        ScriptRun r = run(line + "\n", &ws_.w);
        EXPECT_EQ(r.error, -1) << c.fault << ": " << line;
        EXPECT_EQ(played().op, c.op) << c.fault;
        EXPECT_EQ(played().text, c.back) << c.fault << ": " << line;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(played().args[i], c.args[i]) << c.fault << " argument " << i;
    }
    Cmd_ResetHandlers();
}

} // namespace
