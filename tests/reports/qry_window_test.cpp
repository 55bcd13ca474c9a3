// The query window's line model: visible rows, the box's height and width, and the echo the data
// log receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "polygons/log_files.h"
#include "reports/qry_window.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// Each test gets its own workspace, writes rows into a box through the Qry_ helpers, and reads
// them back as shown flags, joined lines or echo text.
class QryWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue is opened before the workspace and closed after it, so messages can be
        // looked up during the workspace's whole life.
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        // Precision 100 is the setting at which the box keeps kQryTemplateWidth unchanged; the
        // width test sets finer values itself.
        w_->settings->precision = 100;
    }
    void TearDown() override
    {
        Ws_Destroy(w_);
        Msg_CloseCatalog();
    }
    // A query of n numbered lines, ended as every query ends.
    void fill(int n)
    {
        // Adding a line returns the id for the next one, so the id has to be carried from call to
        // call. Row k reads "Lk k", for example "L2 2".
        int line = kQryFirstLabel;
        for (int k = 0; k < n; ++k)
            line = Qry_AddNumberLine(w_, kQryBoxQuery, line, ("L" + std::to_string(k)).c_str(), k);
        // The id left over is the first unused line. Clearing from it hides what a longer query
        // left below and fits the box's height to the rows in use.
        Qry_ClearFrom(w_, kQryBoxQuery, line);
    }
    // The pitch runs from one row's top to the next, so n rows span n - 1 pitches plus one row
    // height. For one row this is kQryRowTop + kQryRowHeight.
    int32_t bottomOfRow(int rows) const { return kQryRowTop + (rows - 1) * kQryRowPitch + kQryRowHeight; }
    Workspace* w_ = nullptr;
};

TEST_F(QryWindow, AnEmptyValueHidesTheValueButKeepsTheLabel)
{
    Qry_OpenInfoBox(w_);
    int line = Qry_AddHeadingLine(w_, kQryBoxQuery, kQryFirstLabel, "Heading");
    line = Qry_SetLine(w_, kQryBoxQuery, line, "Label", "Value");
    Qry_ClearFrom(w_, kQryBoxQuery, line);
    const QryBoxText* t = Qry_BoxText(w_, kQryBoxQuery);
    EXPECT_TRUE(t->labelShown[0]);
    EXPECT_FALSE(t->valueShown[0]);
    // The joined form drops the space when the value is hidden: "Heading", not "Heading ". The
    // echo text differs here and keeps that space.
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery), (std::vector<std::string>{"Heading", "Label Value"}));
}

TEST_F(QryWindow, TheBoxEndsTenPixelsBelowTheLastLineInUse)
{
    Qry_OpenInfoBox(w_);
    // Seventeen rows fill the box completely, which sets up the check that one more is refused.
    fill(17);
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery).size(), 17u);
    EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->height, bottomOfRow(17) + 10);
    // An eighteenth line finds no row: the helper keeps the line id and nothing changes.
    EXPECT_EQ(Qry_SetLine(w_, kQryBoxQuery, kQryLastLabel + 1, "x", "y"), kQryLastLabel + 1);
    // The two shorter queries reuse the open box without closing it, so rows 4 to 10 must be
    // hidden by the clearing alone.
    fill(10);
    fill(3);
    const QryBoxText* t = Qry_BoxText(w_, kQryBoxQuery);
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery), (std::vector<std::string>{"L0 0", "L1 1", "L2 2"}));
    for (int k = 3; k < 10; ++k)
        EXPECT_FALSE(t->labelShown[k] || t->valueShown[k]) << "row " << k + 1 << " of the longer query";
    EXPECT_EQ(t->height, bottomOfRow(3) + 10);
}

TEST_F(QryWindow, FinerPrecisionsWidenTheBox)
{
    const struct {
        int32_t precision;
        int32_t extra;
    } rows[] = {{100, 0}, {1000, 5}, {10000, 15}};
    for (const auto& r : rows) {
        // The width is checked right after opening, so the box is closed, the precision changed
        // and the box opened again. In the first pass no box has been opened yet.
        Qry_CloseInfoBox(w_);
        w_->settings->precision = r.precision;
        Qry_OpenInfoBox(w_);
        EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->width, kQryTemplateWidth + r.extra) << r.precision;
    }
}

TEST_F(QryWindow, TheEchoHoldsTheTitleAndTheRowsWrittenSinceTheLastFit)
{
    Qry_OpenInfoBox(w_);
    Qry_SetInfoText(w_, kQryBoxQuery, "Query Net", 0, nullptr);
    int line = Qry_SetLine(w_, kQryBoxQuery, kQryFirstLabel, "Net Name:", "GND");
    line = Qry_AddHeadingLine(w_, kQryBoxQuery, line, "Length");
    Qry_ClearFrom(w_, kQryBoxQuery, line);
    // A row is label, space, value and newline, and the fit adds an empty line. The heading has no
    // value, so its space stays before the newline.
    EXPECT_EQ(Qry_EchoText(w_), "Query Net\nNet Name: GND\nLength \n\n");
    // The next box starts a new echo: the title is not repeated when no one sets it.
    Qry_ClearFrom(w_, kQryBoxQuery, Qry_SetLine(w_, kQryBoxQuery, kQryFirstLabel, "Pins:", "2"));
    EXPECT_EQ(Qry_EchoText(w_), "Pins: 2\n\n");
}

// With the data log on, each fitted box is appended as its echo; while it is off nothing is.
TEST_F(QryWindow, TheDataLogTakesEachFittedBoxWhileItIsOn)
{
    TempDir dir;
    const std::string path = dir.file("data.log");
    // The version stamp goes into the log's header. A fixed text makes the whole file comparable,
    // and the hook is cleared below because it does not belong to this test's workspace.
    Log_Services().versionStamp = [](Workspace*) { return std::string("stamp"); };
    // Qry_SetLine runs first and its result tells where to clear, which makes a box of one row.
    // The log is still off, so "Before:" must not reach the file.
    Qry_ClearFrom(w_, kQryBoxQuery, Qry_SetLine(w_, kQryBoxQuery, kQryFirstLabel, "Before:", "on"));
    ASSERT_EQ(Log_DataOn(w_, path.c_str()), 1);
    Qry_SetInfoText(w_, kQryBoxQuery, "Query Via", 0, nullptr);
    Qry_ClearFrom(w_, kQryBoxQuery, Qry_SetLine(w_, kQryBoxQuery, kQryFirstLabel, "Type:", "Via"));
    // The DRC box goes to the same log. No title was set for it, so its entry starts directly with
    // the row.
    Qry_ClearFrom(w_, kQryBoxDrc, Qry_SetLine(w_, kQryBoxDrc, kQryFirstLabel, "Rule Name:", "Signal"));
    Log_DataOff(w_);
    Qry_ClearFrom(w_, kQryBoxQuery, Qry_SetLine(w_, kQryBoxQuery, kQryFirstLabel, "After:", "off"));
    Log_Services().versionStamp = nullptr;
    std::string text;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), text));
    EXPECT_EQ(text, "' Tolvane Technologies Data Log File Version: 1.0\n' stamp\nQuery Via\nType: Via\n\n"
                    "Rule Name: Signal\n\n");
}

TEST_F(QryWindow, ClosingEmptiesTheSlot)
{
    Qry_OpenDrcInfoBox(w_);
    Qry_ClearFrom(w_, kQryBoxDrc, Qry_SetLine(w_, kQryBoxDrc, kQryFirstLabel, "Type:", "Via"));
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxDrc).size(), 1u);
    // The query box was not opened in this test; asking for its lines gives an empty list, as it
    // does for a closed box.
    EXPECT_TRUE(Qry_VisibleLines(w_, kQryBoxQuery).empty()) << "the two slots are apart";
    Qry_CloseDrcInfoBox(w_);
    EXPECT_TRUE(Qry_VisibleLines(w_, kQryBoxDrc).empty());
}

} // namespace
