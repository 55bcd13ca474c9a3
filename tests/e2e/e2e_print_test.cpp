// Plotting through macros in the headless workstation: a drawing larger than the sheet split over
// sheets with cut marks only on edges that have a neighbouring sheet, and the same plot giving the
// same PDF file twice. The pages are read back with poppler (pdfinfo, pdftoppm); skipped without it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "support/pdf_pages.h"

namespace {

bool havePdftoppm() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool dark(int x, int y) const { return pixels[size_t(y) * width + x] < 128; }
};

// A binary PGM as pdftoppm -gray writes it.
bool readPgm(const std::string& path, Gray* g)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> g->width >> g->height >> maxValue) || magic != "P5" || maxValue != 255)
        return false;
    in.get();
    g->pixels.resize(size_t(g->width) * g->height);
    in.read(reinterpret_cast<char*>(g->pixels.data()), std::streamsize(g->pixels.size()));
    return bool(in);
}

// Whether a dotted line runs along the column (or row) a quarter inch inside the edge, give or
// take the pixel the reader's sampling may shift it by.
bool marked(const Gray& g, bool vertical, int at)
{
    const int n = vertical ? g.height : g.width;
    for (int c = at - 1; c <= at + 1; ++c) {
        int dark = 0;
        for (int i = 0; i < n; ++i)
            dark += vertical ? g.dark(c, i) : g.dark(i, c);
        if (dark * 10 > n * 3)
            return true;
    }
    return false;
}

std::string edges(const Gray& g, int dpi)
{
    const int q = dpi / 4;
    std::string out;
    const struct {
        const char* name;
        bool vertical;
        int at;
    } sides[] = {{"left", true, q}, {"top", false, q}, {"right", true, g.width - q}, {"bottom", false, g.height - q}};
    for (const auto& s : sides)
        if (marked(g, s.vertical, s.at))
            out += std::string(out.empty() ? "" : " ") + s.name;
    return out;
}

class E2ePrint : public ProgramSessionTest {
protected:
    std::string plotMacro(const char* form)
    {
        return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/print/square_20in.gbr") +
               "\"\nprint_SetHeader@ \"Off\"\nPlotLayerScale@ \"1\"\nPlotLayer@ \"0\"\n" + form + " \"outline\"\n";
    }
    std::string pdf() const { return base_ + "/plot.pdf"; }
};

TEST_F(E2ePrint, MultipleSameSplitsTwentyInchesOverNineLetterSheetsWithInnerCutMarks)
{
    if (!Pdf_InfoAvailable() || !havePdftoppm())
        GTEST_SKIP() << "poppler's pdfinfo and pdftoppm are not installed";
    ASSERT_EQ(play(plotMacro("PlotMultipleSame@")), 0) << readFile(dir_.file("output.txt"));
    ASSERT_EQ(Pdf_PageCount(pdf()), 9);
    const std::string prefix = dir_.file("page");
    const std::string command = "pdftoppm -r 300 -gray '" + pdf() + "' '" + prefix + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ostringstream trace;
    for (int page = 1; page <= 9; ++page) {
        Gray g;
        ASSERT_TRUE(readPgm(prefix + "-" + std::to_string(page) + ".pgm", &g)) << page;
        EXPECT_EQ(g.width, 2400); // 8 in at 300 dpi
        trace << page << ": " << edges(g, 300) << "\n";
    }
    std::string golden = readFile(Test_DataPath("/print/tiles_20in_letter.txt"));
    std::string expected;
    std::istringstream lines(golden);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            expected += line + "\n";
    EXPECT_EQ(trace.str(), expected);
}

// The document's creation date (its 14 digits), or "" when it has none.
std::string creationDate(const std::string& pdf)
{
    const std::string key = "/CreationDate (D:";
    const size_t at = pdf.find(key);
    return at == std::string::npos ? "" : pdf.substr(at + key.size(), 14);
}

std::string withoutDate(std::string pdf)
{
    const size_t at = pdf.find("/CreationDate (D:");
    if (at != std::string::npos)
        pdf.replace(at, 31, 31, '0');
    return pdf;
}

// The same plot gives the same file but for its creation date, which is the day it was made.
TEST_F(E2ePrint, SamePlotWritesTheSameFile)
{
    ASSERT_EQ(play(plotMacro("PlotSameSheet@")), 0) << readFile(dir_.file("output.txt"));
    const std::string first = readFile(pdf());
    ASSERT_NE(first, "<missing>");
    ASSERT_EQ(play(plotMacro("PlotSameSheet@")), 0);
    EXPECT_TRUE(withoutDate(first) == withoutDate(readFile(pdf())));
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%d", &local);
    EXPECT_EQ(creationDate(first).substr(0, 8), today) << "not a fixed date";
}

// A print killed while Qt wrote its scratch file left "plot.pdf.tzpdf-<pid>" beside the target
// for good. The next print of that target removes the scratch files of ended processes; another
// target's, a running process's and a name that only looks like one stay.
TEST_F(E2ePrint, NextPrintRemovesTheScratchFileAKilledPrintLeft)
{
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string dead = pdf() + ".tzpdf-" + std::to_string(ended);
    const std::string kept[] = {base_ + "/other.pdf.tzpdf-" + std::to_string(ended),
                                pdf() + ".tzpdf-" + std::to_string(getpid()), pdf() + ".tzpdf-" + std::to_string(ended) + "x"};
    for (const std::string& name : {dead, kept[0], kept[1], kept[2]})
        std::ofstream(name) << "%PDF-1.4 cut off";
    ASSERT_EQ(play(plotMacro("PlotSameSheet@")), 0) << readFile(dir_.file("output.txt"));
    EXPECT_NE(readFile(pdf()), "<missing>");
    EXPECT_EQ(readFile(dead), "<missing>");
    for (const std::string& name : kept)
        EXPECT_EQ(readFile(name), "%PDF-1.4 cut off") << name;
}

TEST_F(E2ePrint, SeparateSheetsToAFileWriteOneFilePerJob)
{
    std::ofstream(base_ + "/trazel32.ini") << "[Plotter]\nDevice=PDF\nPort=FILE:\nDmSet=1\n";
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/print/square_20in.gbr") +
                              "\"\nimportgbrfile@ 1,0,0,\"" + Test_DataPath("/print/square_20in.gbr") +
                              "\"\nPlotLayerScale@ \"fit\"\nPlotLayer@ \"all\"\nPlotSeparateSheets@ \"fill\"\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    EXPECT_NE(readFile(pdf()), "<missing>");
    EXPECT_NE(readFile(base_ + "/plot-2.pdf"), "<missing>");
}

// A CUPS queue: the PDF goes to lp with the queue's name as one argument, shell characters and
// all (a stand-in lp on PATH writes the arguments it got, one a line).
TEST_F(E2ePrint, CupsQueueNameReachesLpAsOneArgument)
{
    const std::string bin = dir_.file("bin");
    ASSERT_EQ(Path_MakeDirectory(bin.c_str()), 1);
    const std::string args = dir_.file("lp-args.txt");
    std::ofstream(bin + "/lp") << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << args << "'\n";
    ASSERT_EQ(std::system(("chmod +x '" + bin + "/lp'").c_str()), 0);
    const std::string queue = "office; touch " + dir_.file("pwned");
    std::ofstream(base_ + "/trazel32.ini") << "[devices]\nOffice=cups," << queue << "\n";
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    const int code = play("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/print/square_20in.gbr") +
                          "\"\nprint_SetPlotter@ \"Office\"\nPlotLayerScale@ \"fit\"\nPlotLayer@ \"0\"\n"
                          "PlotSameSheet@ \"fill\"\n");
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    const std::string got = readFile(args);
    EXPECT_NE(got.find("-d\n" + queue + "\n"), std::string::npos) << got;
    EXPECT_EQ(readFile(dir_.file("pwned")), "<missing>");
}

TEST_F(E2ePrint, AFileThatCannotBeWrittenFailsTheStatement)
{
    std::ofstream(base_ + "/trazel32.ini")
        << "[devices]\nPDF=trazel-pdf,/nonexistent-folder/plot.pdf\n[Plotter]\nDevice=PDF\nDmSet=1\n";
    EXPECT_EQ(play(plotMacro("PlotSameSheet@")), 1); // the statement reported its error
}

TEST_F(E2ePrint, PrintDisplayPrintsTheViewWithoutItsDialogWhileAMacroPlays)
{
    if (!Pdf_InfoAvailable() || !havePdftoppm())
        GTEST_SKIP() << "poppler's pdfinfo and pdftoppm are not installed";
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" +
                              Test_DataPath("/gerber/export/every_kind.gbr") + "\"\nfile_print@\n";
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    ASSERT_EQ(Pdf_PageCount(pdf()), 1);
    const std::string prefix = dir_.file("display");
    ASSERT_EQ(std::system(("pdftoppm -r 50 -gray '" + pdf() + "' '" + prefix + "'").c_str()), 0);
    Gray g;
    ASSERT_TRUE(readPgm(prefix + "-1.pgm", &g));
    // Below the banner line the layers are drawn in their screen colours, grey here.
    int drawn = 0;
    for (int y = 20; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            drawn += g.pixels[size_t(y) * g.width + x] < 250;
    EXPECT_GT(drawn, 100);
}

} // namespace
