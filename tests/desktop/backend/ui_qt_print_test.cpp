// Text pages written as PDF through Qt's printing, read back as text by pdftotext: the lines, in
// order, a page break where the pages end, and the page's text capacity. No display is needed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/os/os_temp.h"
#include "desktop/ui_qt_print.h"
#include "platform/ui/ui_services.h"

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text's non-empty lines, right-trimmed, each followed by '|'; a page end as "\f|".
std::string linesOf(const std::string& text)
{
    std::string out;
    std::string line;
    auto flush = [&] {
        size_t end = line.find_last_not_of(' ');
        if (end != std::string::npos)
            out += line.substr(0, end + 1) + "|";
        line.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush();
        } else if (c == '\f') {
            flush();
            out += "\f|";
        } else {
            line += c;
        }
    }
    flush();
    return out;
}

TEST(QtPrint, TextPagesReadBackFromThePdf)
{
    if (!Path_FindProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils, tools/install-deps.sh) is not installed";
    char dir[kPathMax];
    ASSERT_TRUE(Os_MakeTempDir(nullptr, "trazel_qt_print_", dir, sizeof dir));
    std::string pdf = std::string(dir) + "/out.pdf";
    std::string txt = std::string(dir) + "/out.txt";
    std::vector<std::vector<std::string>> pages = {{"Hello LPRINT", "x        y", "(a & b) <c>"}, {"second page"}};
    ASSERT_EQ(UiQt_PrintTextPages(pdf.c_str(), "Trazel Macro Language", pages), 1);
    const char* const argv[] = {"pdftotext", "-layout", pdf.c_str(), txt.c_str(), nullptr};
    ASSERT_EQ(Os_RunProgram(argv, nullptr, nullptr), 0);
    std::string text = readFile(txt);
    EXPECT_EQ(linesOf(text), "Hello LPRINT|x        y|(a & b) <c>|\f|second page|\f|") << text;
    Os_RemoveTree(dir);
}

// A file that cannot be made is a failure, not an empty success.
TEST(QtPrint, UnwritablePathFails)
{
    EXPECT_EQ(UiQt_PrintTextPages("/nonexistent/folder/out.pdf", "t", {{"x"}}), 0);
    EXPECT_EQ(UiQt_PrintTextPages("", "t", {{"x"}}), 0);
}

// Courier at 10 points on A4 within 15 mm margins: about 90 characters by 60-odd lines.
TEST(QtPrint, PageCapacityFitsTheFont)
{
    int columns = 0;
    int lines = 0;
    UiQt_TextPageSize(&columns, &lines);
    EXPECT_GE(columns, 70);
    EXPECT_LE(columns, 110);
    EXPECT_GE(lines, 50);
    EXPECT_LE(lines, 80);
}

TEST(QtPrint, InstallFillsThePrintingServices)
{
    UiQt_InstallPrinting(false);
    EXPECT_TRUE(Ui_Services().printTextPages.provided());
    EXPECT_TRUE(Ui_Services().textPageSize.provided());
    EXPECT_FALSE(Ui_Services().openWithDesktop.provided()) << "headless opens nothing";
    Ui_Services().resetAll();
}

} // namespace
