// The report framework: heading underlines, pages with repeated headings, the row window's scroll
// rules, the file writer (its failure shown, naming the file) and a printout on the report printer.
#include <gtest/gtest.h>

#include <fstream>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_pdf.h"
#include "reports/prt_devmode.h"
#include "reports/prt_engine.h"
#include "reports/prt_settings.h"
#include "reports/rpt_frame.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

// A single blank between words is underlined too, so "Tool Num" gets eight signs. Leading and
// trailing blanks stay blank, which keeps the underline as long as its heading.
TEST(RptFrame, HeadingUnderline)
{
    struct Row {
        const char *heading, *underline;
    } rows[] = {
        {"Tool Num  Size", "========  ===="}, // one blank joins, two keep their gap
        {"  Net   Pins ", "  ===   ==== "},
        {"A B C", "====="},
        {"", ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Rpt_UnderlineHeading(r.heading), r.underline) << r.heading;
}

// The first page takes lines only, as it gets no headings added. Every later page gives two of its
// places to H1 and H2.
TEST(RptFrame, PagesRepeatTheHeadings)
{
    const std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f", "g"};
    using Pages = std::vector<std::vector<std::string>>;
    // Shorter than a page: one page, no headings.
    EXPECT_EQ(Rpt_Paginate({"a", "b"}, 5, "H1", "H2"), (Pages{{"a", "b"}}));
    EXPECT_EQ(Rpt_Paginate(lines, 5, "H1", "H2"),
              (Pages{{"a", "b", "c", "d", "e"}, {"H1", "H2", "f", "g"}}));
    // A page filled exactly: the next page holds only the headings.
    EXPECT_EQ(Rpt_Paginate({"a", "b", "c", "d", "e"}, 5, "H1", "H2"),
              (Pages{{"a", "b", "c", "d", "e"}, {"H1", "H2"}}));
    // With four places a page, the seven lines split into 4, then 2, then 1, the last two pages
    // each starting with both headings.
    EXPECT_EQ(Rpt_Paginate(lines, 4, "H1", "H2"),
              (Pages{{"a", "b", "c", "d"}, {"H1", "H2", "e", "f"}, {"H1", "H2", "g"}}));
    // A page too small for the headings still moves on.
    EXPECT_EQ(Rpt_Paginate({"a", "b", "c", "d"}, 1, "H1", "H2").size(), 3u);
}

// The window shows 14 rows, and a page step moves by that many: from 2 down to 16, from 20 up to
// 6. Results are held between 0 and maxTop, so a page down from 2 with maxTop 10 stops at 10.
TEST(RptFrame, RowWindowScrolls)
{
    struct Row {
        int32_t maxTop, top;
        int code;
        int32_t thumb, after;
    } rows[] = {
        {10, 0, kSbLineUp, 0, 0},    {10, 3, kSbLineUp, 0, 2},       {10, 10, kSbLineDown, 0, 10},
        {10, 9, kSbLineDown, 0, 10}, {-1, 0, kSbLineDown, 0, 0},     {10, 2, kSbPageDown, 0, 10},
        {30, 2, kSbPageDown, 0, 16}, {30, 20, kSbPageUp, 0, 6},      {30, 5, kSbPageUp, 0, 0},
        {30, 5, kSbThumbTrack, 25, 25}, {30, 5, kSbThumbPosition, 7, 7}, {30, 5, kSbEndScroll, 9, 5},
    };
    for (const Row& r : rows) {
        RptRowWindow win;
        win.maxTop = r.maxTop;
        win.top = r.top;
        // The answer is 1 only if the top row really moved. A line down at the end, or
        // kSbEndScroll with a stray thumb value of 9, gives 0 and leaves top alone.
        EXPECT_EQ(Rpt_ScrollRows(&win, r.code, r.thumb, 14), r.after != r.top ? 1 : 0);
        EXPECT_EQ(win.top, r.after) << r.code << " from " << r.top;
    }
    RptRowWindow win;
    // Five rows in a window of 14 would give a maxTop of -9, which is held at -1. The scroll table
    // above shows that -1 keeps top at 0.
    Rpt_SetRows(&win, 5, 5 - 14);
    EXPECT_EQ(win.last, 4);
    EXPECT_EQ(win.maxTop, -1);
}

// This fixture makes a bare workspace without design data, since saving and printing plain lines
// needs none. The catalogue is opened because a failed save shows a message.
class RptFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        UiResponder_Clear();
    }
    // The workspace goes before the catalogue is closed, the reverse of the order in SetUp.
    void TearDown() override
    {
        UiResponder_Clear();
        Ws_Destroy(w_);
        Msg_CloseCatalog();
        Gdi_Shutdown();
    }
    Workspace* w_ = nullptr;
};

TEST_F(RptFiles, SaveWritesEachLineAndReportsAFailure)
{
    TempDir dir;
    RptLines lines;
    lines.add("first");
    lines.add("second line");
    const std::string path = dir.file("out.rpt");
    EXPECT_EQ(Rpt_SaveLines(w_, path.c_str(), lines), 1);
    EXPECT_EQ(Test_ReadFile(path), "first\nsecond line\n");
    // A blank path counts as success and raises no box, unlike a path that cannot be opened.
    EXPECT_EQ(Rpt_SaveLines(w_, "  ", lines), 1) << "a blank path writes nothing";
    EXPECT_TRUE(UiResponder_Boxes().empty());
    // The folders in this path do not exist and the save does not make them, so the writer must
    // fail and name the whole path.
    const std::string missing = dir.file("no/such/folder/out.rpt");
    EXPECT_EQ(Rpt_SaveLines(w_, missing.c_str(), lines), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find(missing), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_FALSE(std::ifstream(missing).good());
}

std::vector<int> g_pages; // pages of each document the fake writer was given

// Opens a document by adding a counter at zero. The handle is the vector's own address, which
// stays valid while the vector grows.
void* begin(const char*, int)
{
    g_pages.push_back(0);
    return &g_pages;
}
// Counts on the newest document, which relies on one document being finished before the next
// begins.
int page(void*, const uint32_t*, int32_t, int32_t, int32_t)
{
    ++g_pages.back();
    return 1;
}
int end(void*) { return 1; }

// Two printouts: a single line, then 300 lines.
void printOneLineThenMany(Workspace* w)
{
    RptLines one;
    one.add("a single line");
    EXPECT_EQ(Rpt_PrintLines(w, nullptr, "Report", "H1", "H2", one), 1);
    RptLines many;
    for (int i = 0; i < 300; ++i)
        many.add("line " + std::to_string(i));
    EXPECT_EQ(Rpt_PrintLines(w, nullptr, "Report", "H1", "H2", many), 1);
}

TEST_F(RptFiles, PrintoutFillsPagesOnTheReportPrinter)
{
    Ui_SetPdfWriter(UiPdfWriter{begin, page, end});
    g_pages.clear();
    Prt_DefaultPrinterInto(Prt_ReportPrinter(w_));
    w_->interactive = 0; // a macro plays: the saved printer without its dialog
    printOneLineThenMany(w_);
    ASSERT_EQ(g_pages.size(), 2u);
    // The headings are passed for this printout too, yet a single line must not spill onto a
    // second page.
    EXPECT_EQ(g_pages[0], 1);
    // 300 lines of 10 points are 3000 points, and a Letter page is 792 points high, so even
    // without margins four pages are needed.
    EXPECT_GE(g_pages[1], 4) << "300 lines of 10 points take several Letter pages";
    // The writer is global, so the fake one is taken out again before other tests print.
    Ui_SetPdfWriter(UiPdfWriter{});
}

// The Print dialog's copies: each page goes into the job that many times before the next one.
TEST_F(RptFiles, PrintoutMakesTheChosenCopies)
{
    Ui_SetPdfWriter(UiPdfWriter{begin, page, end});
    g_pages.clear();
    PrinterSettings* r = Prt_ReportPrinter(w_);
    Prt_DefaultPrinterInto(r);
    Prt_DmSet16(r->block, kDmCopies, 3);
    Prt_SealDevMode(r->block);
    // The checksum covers the whole block, so it is taken last, after the copies are set and the
    // block is sealed.
    r->checksum = Prt_Checksum(r->block);
    w_->interactive = 0;
    printOneLineThenMany(w_);
    ASSERT_EQ(g_pages.size(), 2u);
    EXPECT_EQ(g_pages[0], 3);
    // The page count must be a multiple of the three copies, and the four pages at the least make
    // 12.
    EXPECT_EQ(g_pages[1] % 3, 0);
    EXPECT_GE(g_pages[1], 12);
    Ui_SetPdfWriter(UiPdfWriter{});
}

// Copies from 1 to 9999 are taken as they are. Other values, such as 10000, 0 or -3, and a block
// that was not sealed fall back to one copy.
TEST(PrtCopies, CountOfTheBlock)
{
    struct Row {
        int32_t copies;
        bool sealed;
        int made;
    } rows[] = {{1, true, 1}, {2, true, 2}, {9999, true, 9999}, {10000, true, 1}, {0, true, 1}, {-3, true, 1},
                {4, false, 1}};
    for (const Row& row : rows) {
        PrinterSettings r;
        r.block = Prt_DefaultDevMode("PDF");
        Prt_DmSet16(r.block, kDmCopies, row.copies);
        if (row.sealed)
            Prt_SealDevMode(r.block);
        // Length and checksum match the block in every row, so the row with 4 copies differs from
        // a good record only by the missing seal.
        r.length = int32_t(r.block.size());
        r.checksum = Prt_Checksum(r.block);
        EXPECT_EQ(Prt_RecordCopies(r), row.made) << row.copies << " " << row.sealed;
    }
    EXPECT_EQ(Prt_RecordCopies(PrinterSettings{}), 1) << "no block";
}

} // namespace
