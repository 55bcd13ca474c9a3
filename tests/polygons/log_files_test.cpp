// The data log and the summary log as their macro operations drive them: headers, records, time-
// stamped lines, the older content kept below a new period, and the warnings of files that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "polygons/log_files.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kStamp = "CAM Editor  V7.5 (Build 195) Date:  Tue Dec  5 21:19:41 2026";

class LogFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&f_);
        w_ = f_.w;
        Log_RegisterOps();
        Log_Services().versionStamp = [](Workspace*) { return std::string(kStamp); };
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Log_Services().versionStamp = nullptr;
        UiResponder_Clear();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    void op(int32_t number, const std::string& text = "") { Cmd_RunOp(w_, number, 0, 0, 0, 0, 0, text.c_str()); }
    std::string read(const std::string& path)
    {
        std::string text;
        EXPECT_TRUE(Os_ReadFile(path.c_str(), text)) << path;
        return text;
    }
    // The file with the time stamp that starts a line ("2026/12/05 21:19:41 ") replaced by "T ".
    std::string untimed(const std::string& path)
    {
        const std::string text = read(path);
        const char* shape = "dddd/dd/dd dd:dd:dd ";
        const size_t n = std::char_traits<char>::length(shape);
        std::string out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(at, end - at);
            bool stamped = line.size() > n;
            for (size_t k = 0; stamped && k < n; ++k)
                stamped = shape[k] == 'd' ? line[k] >= '0' && line[k] <= '9' : line[k] == shape[k];
            out += stamped ? "T " + line.substr(n) : line;
            at = end;
        }
        return out;
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
    TempDir dir_;
};

TEST_F(LogFiles, TheDataLogTakesItsHeaderItsLinesAndRecordsOnlyWhileOn)
{
    const std::string path = dir_.file("inspect.log");
    op(10979, "before the start");
    Log_WriteDataRecord(w_, "Query Via\nType: Via\n\n");
    op(10974, path);
    EXPECT_TRUE(Log_DataIsOn(w_));
    op(10979, "a macro's line");
    op(10979, "");
    Log_WriteDataRecord(w_, "Query Padstack\nType: Via\n Value without label\n\n");
    op(10975);
    EXPECT_FALSE(Log_DataIsOn(w_));
    op(10979, "after the stop");
    EXPECT_EQ(read(path), std::string("' Tolvane Technologies Data Log File Version: 1.0\n' ") + kStamp +
                              "\na macro's line\nQuery Padstack\nType: Via\n Value without label\n\n");
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

TEST_F(LogFiles, StartingAgainEmptiesTheDataLog)
{
    const std::string path = dir_.file("inspect.log");
    op(10974, path);
    op(10979, "first period");
    op(10974, path);
    op(10979, "second period");
    EXPECT_EQ(read(path), std::string("' Tolvane Technologies Data Log File Version: 1.0\n' ") + kStamp +
                              "\nsecond period\n");
}

TEST_F(LogFiles, TheSummaryLogStampsItsLinesAndNotesTheDataLog)
{
    const std::string summary = dir_.file("summary.log");
    const std::string data = dir_.file("data.log");
    op(10978, "before the start");
    op(10976, summary);
    op(10978, "a macro's line");
    op(10978, "   ");
    op(10974, data);
    op(10975);
    op(10975); // stopping a stopped data log notes nothing
    Log_WriteSummary(w_, {"Comparing ", "a.bmp", " ", " with ", "b.bmp"});
    op(10977);
    op(10978, "after the stop");
    EXPECT_EQ(untimed(summary), std::string("' Tolvane Technologies Summary Log File Version: 1.0\n' ") + kStamp +
                                    "\nT a macro's line\nT Data logging started: " + data +
                                    "\nT Data logging stopped\nT Comparing a.bmp with b.bmp\nT Summary logging stopped\n");
    EXPECT_FALSE(Path_Exists((summary + ".tmp").c_str()));
}

// Three periods over one path: the newest stands first, the oldest last, and nothing is kept aside.
TEST_F(LogFiles, OlderPeriodsStayBelowTheNewest)
{
    const std::string path = dir_.file("summary.log");
    const std::string header = std::string("' Tolvane Technologies Summary Log File Version: 1.0\n' ") + kStamp + "\n";
    for (const char* period : {"one", "two", "three"}) {
        op(10976, path);
        op(10978, period);
        op(10977);
    }
    const std::string stop = "T Summary logging stopped\n";
    EXPECT_EQ(untimed(path), header + "T three\n" + stop + "\n" + header + "T two\n" + stop + "\n" + header +
                                 "T one\n" + stop);
    EXPECT_FALSE(Path_Exists((path + ".tmp").c_str()));
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

// A second start while the log runs closes the running period first: the content kept aside at
// the first start is put back, not replaced by the running period's file.
TEST_F(LogFiles, ASecondStartKeepsTheOlderContent)
{
    const std::string path = dir_.file("summary.log");
    const std::string old = "' an earlier run\n";
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), old.data(), old.size()));
    op(10976, path);
    op(10978, "one");
    op(10976, path);
    op(10978, "two");
    op(10977);
    const std::string text = read(path);
    const size_t two = text.find("two\n"), one = text.find("one\n"), earlier = text.find(old);
    ASSERT_NE(earlier, std::string::npos) << text;
    EXPECT_LT(two, one);
    EXPECT_LT(one, earlier);
}

// The older content comes back byte for byte, down to a last block of one byte.
TEST_F(LogFiles, OlderContentComesBackWhole)
{
    const std::string path = dir_.file("summary.log");
    for (const std::string& old : {std::string("x"), std::string(4097, 'y'), std::string("no line end")}) {
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), old.data(), old.size()));
        ASSERT_EQ(Log_SummaryOn(w_, path.c_str()), 1);
        Log_SummaryOff(w_);
        const std::string text = read(path);
        ASSERT_GT(text.size(), old.size());
        EXPECT_EQ(text.substr(text.size() - old.size() - 1), "\n" + old) << old.size();
    }
}

TEST_F(LogFiles, FilesThatCannotBeMadeOrWrittenAreReported)
{
    const std::string missing = dir_.file("no/such/folder/data.log");
    EXPECT_EQ(Log_DataOn(w_, missing.c_str()), 0);
    EXPECT_FALSE(Log_DataIsOn(w_));
    op(10974, "");
    op(10974, std::string(300, 'a'));
    EXPECT_EQ(Log_SummaryOn(w_, missing.c_str()), 0);
    EXPECT_EQ(Log_SummaryOn(w_, ""), 0);
    EXPECT_FALSE(Log_SummaryIsOn(w_));
    const std::vector<std::string> made = {"[Data Log] The log file cannot be created.",
                                           "[Data Log] The log file cannot be created.",
                                           "[Data Log] The log file cannot be created.",
                                           "[Summary Log] The log file cannot be created.",
                                           "[Summary Log] The log file cannot be created."};
    EXPECT_EQ(UiResponder_Boxes(), made);
    UiResponder_Clear();

    // The logs' files go while they run: a data write warns and logging stays on; a summary
    // write warns and switches the summary log off.
    const std::string folder = dir_.file("logs");
    ASSERT_TRUE(Path_MakeDirectory(folder.c_str()));
    const std::string data = folder + "/data.log", summary = folder + "/summary.log";
    op(10974, data);
    op(10976, summary);
    ASSERT_TRUE(Os_RemoveTree(folder.c_str()));
    op(10979, "lost");
    EXPECT_TRUE(Log_DataIsOn(w_));
    op(10978, "lost");
    EXPECT_FALSE(Log_SummaryIsOn(w_));
    const std::vector<std::string> written = {"[Data Log] The log file cannot be opened for writing.",
                                              "[Summary Log] The log file cannot be opened for writing."};
    EXPECT_EQ(UiResponder_Boxes(), written);
}

} // namespace

namespace {

// Paths are held whole: a summary log deep below folders of long names (well beyond 259
// characters) keeps its older content aside and puts it back as any other.
TEST_F(LogFiles, APathLongerThanTwoHundredAndFiftyNineCharactersIsUsedWhole)
{
    std::string folder = dir_.file("");
    while (folder.size() < 300)
        folder += std::string(60, 'f') + "/";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string path = folder + "summary.log";
    ASSERT_GT(path.size(), 259u);
    op(10976, path);
    ASSERT_TRUE(Log_SummaryIsOn(w_));
    op(10978, "first period");
    op(10977);
    op(10976, path);
    op(10978, "second period");
    op(10977);
    const std::string text = untimed(path);
    const size_t second = text.find("T second period\n");
    const size_t first = text.find("T first period\n");
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(second, first);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

} // namespace
