// The help pages: every page a help id names is installed, every link between them resolves, the
// Hot Keys page lists the program's own key table, and without a display the help says where the
// pages are instead of doing nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_router.h"
#include "dispatch/cmd_services.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "shell/app_help_pages.h"
#include "support/test_paths.h"

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> pagesIn(const std::string& folder)
{
    std::vector<std::string> pages;
    for (const char* page : {"index.html", "importing.html", "viewing.html", "measuring.html", "saving.html",
                             "macros.html", "hotkeys.html"})
        pages.push_back(folder + "/" + page);
    return pages;
}

// The help as the source tree holds it and as the build installs it beside the programs.
class HelpPagesTest : public testing::TestWithParam<const char*> {
protected:
    std::string folder() const
    {
        return std::string(GetParam()) == "source" ? Test_SourcePath("/resources/help") : Test_BinPath("/help");
    }
};

// The targets of the page's href and src attributes, without a fragment.
std::vector<std::string> linksOf(const std::string& text)
{
    std::vector<std::string> links;
    for (const char* attribute : {"href=\"", "src=\""}) {
        const std::string start = attribute;
        for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) {
            const size_t from = at + start.size();
            const size_t to = text.find('"', from);
            if (to != std::string::npos)
                links.push_back(text.substr(from, text.find_first_of("#\"", from) - from));
        }
    }
    return links;
}

TEST_P(HelpPagesTest, EveryLinkOfEveryPageResolves)
{
    for (const std::string& page : pagesIn(folder())) {
        ASSERT_TRUE(Path_Exists(page.c_str())) << page;
        const std::vector<std::string> links = linksOf(readAll(page));
        EXPECT_FALSE(links.empty()) << page << " links nowhere, not even back to the contents";
        for (const std::string& target : links) {
            if (target.empty())
                continue;
            EXPECT_EQ(target.find(':'), std::string::npos) << page << " leaves the help: " << target;
            EXPECT_TRUE(Path_Exists((folder() + "/" + target).c_str())) << page << " links to a missing " << target;
        }
    }
}

TEST_P(HelpPagesTest, ContentsLinksEveryTaskPage)
{
    const std::string contents = readAll(folder() + "/index.html");
    for (const std::string& page : pagesIn(folder())) {
        const std::string name = page.substr(page.rfind('/') + 1);
        if (name != "index.html") {
            EXPECT_NE(contents.find("href=\"" + name + "\""), std::string::npos) << name << " is not in the contents";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, HelpPagesTest, testing::Values("source", "installed"));

// The ids of the Help menu and of the first tasks have installed pages.
TEST(HelpPages, HelpIdsOfTheFirstTasksHaveInstalledPages)
{
    for (int32_t id : {900, 902, 905, 112, 120, 101, 103, 405, 413, 530, 800, 802, 809}) {
        const char* page = App_HelpPageOf(id);
        ASSERT_NE(page, nullptr) << id;
        EXPECT_TRUE(Path_Exists(Test_BinPath(std::string("/help/") + page).c_str())) << id << ": " << page;
    }
    EXPECT_EQ(App_HelpPageOf(0), nullptr);
}

std::string escaped(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += *c; break;
        }
    }
    return out;
}

// The page's table is the key table row by row, so a key added, changed or dropped in the program
// fails here until the page says so. On failure the rows the page should hold are printed.
TEST(HelpPages, HotKeysPageListsTheProgramsKeyTable)
{
    int count = 0;
    const CmdHotKey* keys = Cmd_HotKeys(&count);
    ASSERT_GT(count, 0);
    std::string expected;
    for (int i = 0; i < count; ++i)
        expected += "      <tr><td><kbd>" + escaped(keys[i].label) + "</kbd></td><td>" + escaped(keys[i].action) +
                    "</td></tr>\n";
    const std::string page = readAll(Test_SourcePath("/resources/help/hotkeys.html"));
    const size_t body = page.find("<tbody>\n");
    const size_t end = page.find("  </tbody>");
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string rows = page.substr(body + 8, end - body - 8);
    EXPECT_EQ(rows, expected) << "resources/help/hotkeys.html should list:\n" << expected;
}

// Headless nothing is opened; the box tells where the page lies (Hot Keys said there was no topic,
// Contents did nothing).
TEST(HelpPages, WithoutADisplayTheHelpSaysWhereThePagesAre)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    Pref_InitStartup(Test_BinPath("/trazel32").c_str());
    const SvcTable::Saved saved = Cmd_Services().save();
    App_RegisterHelpPages();
    for (int32_t id : {905, 900}) {
        UiResponder_Clear();
        if (id == 900)
            App_HelpContents(nullptr);
        else
            App_HelpForId(nullptr, id);
        const std::vector<std::string> boxes = UiResponder_Boxes();
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_NE(boxes[0].find(Test_BinPath("/help")), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(id == 905 ? "hotkeys.html" : "index.html"), std::string::npos) << boxes[0];
    }
    UiResponder_Clear();
    Cmd_Services().restore(saved);
    Pref_ResetStartup();
}

} // namespace
