// The script printer's layout (tabs, wrapping, pages, carriage returns, items continued after a
// separator) as the pages it hands to the printer, LCLOSE and the run's end printing the job, a
// failed printout reported; and HTMLHELP handing its page to the desktop's handler.
#include "platform/ui/ui_services.h"
#include "script_fixture.h"

namespace {

struct Job {
    std::string path;
    std::string title;
    std::vector<std::vector<std::string>> pages;
};

class LprintTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        jobs().clear();
        targets().clear();
        failing() = false;
        Ui_Services().textPageSize = [](int* columns, int* lines) {
            *columns = 20;
            *lines = 3;
        };
        Ui_Services().printTextPages = [](const char* path, const char* title,
                                          const std::vector<std::vector<std::string>>& pages) {
            jobs().push_back(Job {path, title, pages});
            return failing() ? 0 : 1;
        };
        Ui_Services().openWithDesktop = [](const char* target) {
            targets().push_back(target);
            return 1;
        };
    }

    void TearDown() override
    {
        Ui_Services().resetAll();
        ScriptTest::TearDown();
    }

    // The pages of the one job printed, lines joined by '|', pages by "//".
    static std::string pagesOf(const Job& job)
    {
        std::string out;
        for (const std::vector<std::string>& page : job.pages) {
            if (!out.empty())
                out += "//";
            for (size_t i = 0; i < page.size(); ++i)
                out += (i ? "|" : "") + page[i];
        }
        return out;
    }

    static std::vector<Job>& jobs()
    {
        static std::vector<Job> list;
        return list;
    }
    static std::vector<std::string>& targets()
    {
        static std::vector<std::string> list;
        return list;
    }
    static bool& failing()
    {
        static bool value = false;
        return value;
    }
};

struct LayoutRow {
    const char* script;
    const char* pages;
};

TEST_F(LprintTest, TextIsLaidOutOnPages)
{
    const LayoutRow rows[] = {
        {"LPRINT \"a\";\nLPRINT \"b\"",                         "ab"},             // continued after ";"
        {"LPRINT \"x\" + CHR$(9) + \"y\"",                      "x        y"},     // a tab is eight blanks
        {"LPRINT \"abcdefghijklmnopqrstuvwxy\"",                 "abcdefghijklmnopqrst|uvwxy"}, // wrapped at 20
        {"LPRINT 1\nLPRINT 2\nLPRINT 3\nLPRINT 4",              "1|2|3//4"},       // three lines a page
        {"LPRINT \"p\" + CHR$(12) + \"q\"",                     "p//q"},           // a form feed
        {"LPRINT \"abc\" + CHR$(13) + \"X\"",                   "Xbc"},            // back to the left edge
        {"LPRINT \"a\" + CHR$(1) + \"b\"",                      "ab"},             // others dropped
        {"LPRINT USING \"##.#\"; 3.14159",                       " 3.1"},
        {"LPRINT \"a\", \"b\"",                                  "a        b"},      // "," is a tab
    };
    for (const LayoutRow& row : rows) {
        jobs().clear();
        ScriptRun r = run(std::string(row.script) + "\n");
        EXPECT_EQ(r.error, -1) << row.script;
        ASSERT_EQ(jobs().size(), 1u) << row.script;
        EXPECT_EQ(pagesOf(jobs()[0]), row.pages) << row.script;
        EXPECT_EQ(jobs()[0].title, "Trazel Macro Language");
        EXPECT_NE(jobs()[0].path.find("lprint.pdf"), std::string::npos) << jobs()[0].path;
    }
}

// LCLOSE prints the job at once; the next LPRINT starts another; a run without LPRINT prints nothing.
TEST_F(LprintTest, LcloseEndsTheJob)
{
    EXPECT_EQ(run("LPRINT \"one\"\nLCLOSE\nLPRINT \"two\"\n").error, -1);
    ASSERT_EQ(jobs().size(), 2u);
    EXPECT_EQ(pagesOf(jobs()[0]), "one");
    EXPECT_EQ(pagesOf(jobs()[1]), "two");
    jobs().clear();
    EXPECT_EQ(run("LCLOSE\nx = 1\n").error, -1);
    EXPECT_TRUE(jobs().empty());
}

// A printout that could not be written is reported, not passed over.
TEST_F(LprintTest, FailedPrintoutIsReported)
{
    failing() = true;
    run("LPRINT \"x\"\n");
    auto reported = std::find_if(boxes_.begin(), boxes_.end(),
                                 [](const ScriptBox& b) { return b.text.find("could not be written") != std::string::npos; });
    EXPECT_NE(reported, boxes_.end());
}

// HTMLHELP: a page of the script's folder, an anchor of a file, a page beside a file.
TEST_F(LprintTest, HtmlHelpOpensThePageWithTheDesktop)
{
    write("page.html", "<p>x</p>");
    EXPECT_EQ(run("HTMLHELP \"page.html\", \"\"\n").error, -1);
    EXPECT_EQ(run("HTMLHELP \"/opt/help/macros.html\", \"#loops\"\n").error, -1);
    EXPECT_EQ(run("HTMLHELP \"/opt/help/macros.html\", \"forms.html\"\n").error, -1);
    EXPECT_EQ(run("HTMLHELP \"\", \"\"\n").error, -1);
    ASSERT_EQ(targets().size(), 3u);
    EXPECT_EQ(targets()[0], folder_ + "/page.html");
    EXPECT_EQ(targets()[1], "file:///opt/help/macros.html#loops");
    EXPECT_EQ(targets()[2], "/opt/help/forms.html");
}

// Headless the desktop's handler opens nothing and asks nothing.
TEST_F(LprintTest, HtmlHelpHeadlessDoesNothing)
{
    Ui_Services().openWithDesktop = nullptr;
    ScriptRun r = run("HTMLHELP \"/opt/help/macros.html\", \"#loops\"\nPRINT 1\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1|");
    EXPECT_EQ(boxes_.size(), 1u);
}

} // namespace
