// The job files: open, name and save, the single list values, refusals, and a Save that would
// replace a job file this session never held.
#include "agents/agt_files.h"
#include "agents/agt_main_form.h"
#include "agt_fixture.h"

namespace {

class JobTest : public AgentTest {
protected:
    std::string job(const char* name) const { return dir_.file(name); }
    // The path is queued before the command because the file dialog takes it while the command
    // runs. With an empty queue the dialog counts as cancelled.
    void saveAs(const std::string& path)
    {
        d_.files.push_back(path);
        Agt_CmdSaveAs(s_);
    }
    void open(const std::string& path)
    {
        d_.files.push_back(path);
        Agt_CmdOpen(s_);
    }
};

TEST_F(JobTest, SavedJobOpensToTheSameEntries)
{
    startFull();
    Agt_SetMainText(s_, "CustName", "Board Co");
    Agt_SetMainComboText(s_, "PanelSizeX1", "36.0");
    saveAs(job("one.agt"));
    const std::string saved = read(job("one.agt"));
    EXPECT_NE(saved.find("[Rulora]\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\n[Agent]\r\nAgent=" + job("one.agt") + "\r\n\r\n[Report]\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nPanelX1=36.0\r\nPanelY=32.0\r\n"), std::string::npos); // one value, no default
    EXPECT_EQ(saved.find("Default="), std::string::npos);
    EXPECT_NE(saved.find("\r\nThermMinClr=2\r\n"), std::string::npos);
    EXPECT_FALSE(s_.jobModified);

    // A second session with its own driver shares nothing in memory with the first, so the
    // customer and panel size checked below can only have come from the file.
    AgtSession other;
    AgtDriver d;
    StartAgent(other, AgtKind::Rulora, programDir(), folder(), Agt_DriverUi(&d));
    d.files.push_back(job("one.agt"));
    Agt_CmdOpen(other);
    EXPECT_EQ(other.agentFilePath, job("one.agt"));
    EXPECT_EQ(other.main.texts["AgentName"], job("one.agt"));
    EXPECT_EQ(other.jobValues["Agent"], job("one.agt"));
    EXPECT_EQ(other.main.texts["CustName"], "Board Co");
    EXPECT_EQ(other.main.combos["PanelSizeX1"].text, "36.0"); // joined the list
    EXPECT_EQ(other.main.combos["PanelSizeX1"].entries.size(), 4u);
    EXPECT_FALSE(other.jobModified);
    other.agentFilePath = s_.agentFilePath;
    // Building the job text again gives the saved file byte for byte, so opening a job and saving
    // it loses and reorders nothing.
    EXPECT_EQ(Agt_JobText(other), saved);
}

TEST_F(JobTest, SaveWithoutAFileAsksAndCancelWritesNothing)
{
    startFull();
    Agt_SetMainText(s_, "CustName", "x");
    Agt_CmdSave(s_); // no file queued: the dialog is cancelled
    EXPECT_EQ(d_.fileDialogs, 1);
    EXPECT_TRUE(s_.agentFilePath.empty());
    EXPECT_TRUE(s_.jobModified);
    Agt_CmdSaveAs(s_); // Save As, cancelled, asks once more through Save
    // One dialog came from the Save above; Save As adds its own and, once that is cancelled, falls
    // back to Save, which has no path and opens another: 1 + 2 = 3.
    EXPECT_EQ(d_.fileDialogs, 3);
}

TEST_F(JobTest, SaveAsCancelledSavesToTheCurrentFile)
{
    startFull();
    saveAs(job("one.agt"));
    Agt_SetMainText(s_, "CustName", "changed");
    // The queue is empty again, so this dialog is cancelled. The fallback to Save finds a path
    // this time and writes there, unasked because the session wrote that file itself.
    Agt_CmdSaveAs(s_);
    EXPECT_NE(read(job("one.agt")).find("CustName=changed"), std::string::npos);
    EXPECT_TRUE(d_.shown.empty());
}

// New keeps the path; its Save used to put the defaults over the job that was open, unasked.
TEST_F(JobTest, SaveAfterNewAsksBeforeReplacingTheJob)
{
    startFull();
    saveAs(job("one.agt"));
    Agt_SetMainText(s_, "CustName", "keep me");
    Agt_CmdSave(s_);
    const std::string kept = read(job("one.agt"));
    Agt_CmdNew(s_);
    Agt_SetMainText(s_, "CustName", "other");
    d_.answers.push_back(AgtAnswer::No);
    Agt_CmdSave(s_);
    EXPECT_EQ(read(job("one.agt")), kept);
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_EQ(d_.shown[0], "The Agent file " + job("one.agt") + " already exists. Replace it?");
    // A refused replacement leaves the job marked as modified, so the edit still counts as
    // unsaved.
    EXPECT_TRUE(s_.jobModified);
    d_.answers.push_back(AgtAnswer::Yes);
    Agt_CmdSave(s_);
    EXPECT_NE(read(job("one.agt")).find("CustName=other"), std::string::npos);
    Agt_SetMainText(s_, "CustName", "again");
    Agt_CmdSave(s_); // written by this session now: no question
    EXPECT_EQ(d_.shown.size(), 2u);
}

TEST_F(JobTest, SaveAsOverAFileOfAnotherSessionAsks)
{
    startFull();
    // Written straight to disk, so the session has neither opened nor saved this file and must ask
    // before replacing it.
    write(job("theirs.agt"), "someone's job");
    d_.answers.push_back(AgtAnswer::No);
    saveAs(job("theirs.agt"));
    EXPECT_EQ(read(job("theirs.agt")), "someone's job");
    EXPECT_EQ(d_.shown.size(), 1u);
}

TEST_F(JobTest, DeleteThenSaveCreatesTheFileAgainUnasked)
{
    startFull();
    saveAs(job("one.agt"));
    Agt_CmdDelete(s_);
    EXPECT_FALSE(Path_Exists(job("one.agt").c_str()));
    EXPECT_EQ(s_.main.texts["AgentName"], job("one.agt"));
    // The deletion leaves the path in place, so Save needs no dialog, and with no file on disk
    // there is nothing to replace and nothing to ask.
    Agt_CmdSave(s_);
    EXPECT_TRUE(Path_Exists(job("one.agt").c_str()));
    EXPECT_EQ(d_.shown.size(), 1u); // the delete question only
}

TEST_F(JobTest, RefusedFilesLeaveTheJobAsItWas)
{
    startFull();
    saveAs(job("one.agt"));
    Agt_SetMainText(s_, "CustName", "unsaved");
    // Cleared by hand while the text stays changed: one.agt does not contain "unsaved", so a job
    // reloaded or half loaded after a refusal would show.
    s_.jobModified = false;
    // Each text breaks the header rule in its own way: the settings header, the right header only
    // on the second line, the right header with nothing after it, and the header of the other
    // agent.
    const std::string refused[] = {
        "'c\r\n[Rulora INI]\r\nCustName=bad\r\n", // the settings file
        "CustName=bad\r\n[Rulora]\r\nCustName=bad\r\n",
        "[Rulora]\r\n", // ends with its header
        "[Pricora]\r\nCustName=bad\r\n",
    };
    for (const std::string& text : refused) {
        write(job("bad.agt"), text);
        d_.shown.clear();
        open(job("bad.agt"));
        EXPECT_EQ(s_.main.texts["CustName"], "unsaved") << text;
        EXPECT_EQ(s_.agentFilePath, job("one.agt"));
        ASSERT_EQ(d_.shown.size(), 1u);
        EXPECT_EQ(d_.shown[0], job("bad.agt") + " is not a Rulora file.");
    }
    d_.shown.clear();
    open(job("missing.agt")); // cannot be opened: no message, nothing changes
    EXPECT_TRUE(d_.shown.empty());
    EXPECT_EQ(s_.agentFilePath, job("one.agt"));
}

TEST_F(JobTest, PricoraRefusesARuloraJob)
{
    startFull();
    saveAs(job("rulora.agt"));
    std::string text = AgtTest_FullSettings();
    text = text.substr(0, text.find("\r\n[AcidTrap]"));
    text.replace(text.find("[Rulora INI]"), 12, "[Pricora INI]");
    writeSettings(text, AgtKind::Pricora);
    start(AgtKind::Pricora);
    ASSERT_FALSE(s_.ended);
    open(job("rulora.agt"));
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_EQ(d_.shown[0], job("rulora.agt") + " is not a Pricora file.");
    saveAs(job("pricora.agt"));
    const std::string saved = read(job("pricora.agt"));
    EXPECT_NE(saved.find("[Pricora]\r\n"), std::string::npos);
    // "GoldThick=30" is 12 characters plus CR LF, 14 in all, so this also shows that the file ends
    // there.
    EXPECT_EQ(saved.substr(saved.size() - 14), "GoldThick=30\r\n");
    EXPECT_EQ(saved.find("[AcidTrap]"), std::string::npos);
}

TEST_F(JobTest, UnwritableJobFileEndsTheAgent)
{
    startFull();
    // The folder does not exist, so the file cannot be created; the agent ends with exit code 1
    // instead of carrying on with an unsaved job.
    saveAs(dir_.file("no/such/folder/one.agt"));
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 1);
}

} // namespace
