// Reports through macros in the headless workstation: the D-code report of an imported Gerber
// file saved and printed (the saved report printer, without its dialog, while the macro plays),
// a save that cannot be written failing its statement, and the bill of materials of a long parts list printed over several pages, each continuation
// page beginning with the two heading lines of the first (the page images read back with
// poppler's pdfimages, which gives the embedded pictures unchanged; skipped without it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_program_session.h"
#include "support/gerbv_compare.h"
#include "support/pdf_pages.h"

namespace {

class E2eReport : public ProgramSessionTest {
protected:
    std::string importMacro() const
    {
        return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/export/every_kind.gbr") + "\"\n";
    }
};

TEST_F(E2eReport, DcodeReportIsSavedAndPrinted)
{
    const std::string saved = dir_.file("dcode.rpt");
    ASSERT_EQ(play(importMacro() + "report_dcode_save@ -1,0,0,\"" + saved + "\"\nreport_dcode_print@ -1,0,0\n"), 0)
        << readFile(dir_.file("output.txt"));
    const std::string text = readFile(saved);
    EXPECT_EQ(text.rfind("D-code Report for ", 0), 0u) << text;
    EXPECT_NE(text.find("\nAll layers\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTotals:"), std::string::npos) << text;
    ASSERT_NE(readFile(base_ + "/plot.pdf"), "<missing>") << "the printout went to the PDF device";
    if (Pdf_InfoAvailable()) {
        EXPECT_EQ(Pdf_PageCount(base_ + "/plot.pdf"), 1);
    }
}

// A report that cannot be written says so, naming its file, and fails its statement.
TEST_F(E2eReport, SaveIntoAMissingFolderShowsTheFailure)
{
    const std::string saved = dir_.file("no-such-folder/dcode.rpt");
    EXPECT_EQ(play(importMacro() + "report_dcode_save@ -1,0,0,\"" + saved + "\"\n"), 1);
    EXPECT_EQ(readFile(saved), "<missing>");
}

// A GenCAD board of that many components, each of a device of its own: one line of the bill of
// materials each.
std::string manyComponents(int count)
{
    std::ostringstream s;
    s << "$HEADER\nGENCAD 1.4\nUSER \"report test\"\nDRAWING \"many.brd\"\nREVISION \"1\"\nUNITS INCH\n"
         "ORIGIN 0 0\nINTERTRACK 0\n$ENDHEADER\n$PADS\nPAD P1 ROUND 0\nCIRCLE 0 0 0.01\n$ENDPADS\n"
         "$PADSTACKS\nPADSTACK PS1 0\nPAD P1 TOP 0 0\n$ENDPADSTACKS\n$SHAPES\nSHAPE S1\nPIN 1 PS1 0 0 TOP 0 0\n"
         "$ENDSHAPES\n$COMPONENTS\n";
    for (int i = 1; i <= count; ++i)
        s << "COMPONENT R" << i << "\nPLACE " << (i % 20) * 0.1 << " " << (i / 20) * 0.1
          << "\nLAYER TOP\nROTATION 0\nSHAPE S1 0 0\nDEVICE DEV_" << i << "\n";
    s << "$ENDCOMPONENTS\n$DEVICES\n";
    for (int i = 1; i <= count; ++i)
        s << "DEVICE DEV_" << i << "\nPART P" << i << "\n";
    s << "$ENDDEVICES\n";
    return s.str();
}

// The dark pixels of each row of a page.
std::vector<int32_t> rowProfile(const gerbv::Picture& page)
{
    std::vector<int32_t> rows(static_cast<size_t>(page.height), 0);
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.width; ++x)
            rows[static_cast<size_t>(y)] += page.at(x, y) ? 1 : 0;
    return rows;
}

// The line pitch of a page of like lines: the least shift of the row profile that repeats it
// about as well as the best shift does (its multiples repeat it too).
int32_t linePitch(const std::vector<int32_t>& rows)
{
    std::vector<int64_t> scores;
    const size_t from = rows.size() / 4, to = rows.size() / 2;
    for (int32_t pitch = 0; pitch < 200; ++pitch) {
        int64_t score = 0;
        for (size_t y = from; y < to && pitch > 0; ++y)
            score += std::abs(rows[y] - rows[y + static_cast<size_t>(pitch)]);
        scores.push_back(pitch < 8 ? INT64_MAX : score);
    }
    const int64_t least = *std::min_element(scores.begin(), scores.end());
    for (int32_t pitch = 8; pitch < 200; ++pitch)
        if (scores[size_t(pitch)] <= least + least / 4)
            return pitch;
    return 0;
}

// The printed lines of a page: the slots of a line pitch that hold dark pixels (line n drawn at
// n pitches from the top, line 0 unused).
int linesOn(const std::vector<int32_t>& rows, int32_t pitch)
{
    int lines = 0;
    for (size_t top = static_cast<size_t>(pitch); top < rows.size(); top += static_cast<size_t>(pitch)) {
        bool dark = false;
        for (size_t y = top; y < top + static_cast<size_t>(pitch) && y < rows.size(); ++y)
            dark = dark || rows[y] > 0;
        lines += dark ? 1 : 0;
    }
    return lines;
}

// The share of the dark pixels of two bands of rows, one from each page, that have a dark pixel
// within one pixel in the other (the pages are stored as JPEG pictures).
double bandAgreement(const gerbv::Picture& a, int32_t topA, const gerbv::Picture& b, int32_t topB, int32_t height)
{
    int64_t dark = 0, agree = 0;
    auto near = [](const gerbv::Picture& p, int32_t x, int32_t y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (p.at(x + dx, y + dy))
                    return true;
        return false;
    };
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            const bool inA = a.at(x, topA + y), inB = b.at(x, topB + y);
            if (!inA && !inB)
                continue;
            ++dark;
            if ((inA && near(b, x, topB + y)) || (inB && near(a, x, topA + y)))
                ++agree;
        }
    return dark == 0 ? 0.0 : 100.0 * double(agree) / double(dark);
}

TEST_F(E2eReport, BomPrintoutRepeatsItsHeadingsOnEveryPage)
{
    if (!Pdf_InfoAvailable() || std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler's pdfinfo and pdftoppm are not installed";
    constexpr int kComponents = 150;
    const std::string cad = dir_.file("many.cad");
    const std::string text = manyComponents(kComponents);
    ASSERT_TRUE(Os_WriteFileAtomic(cad.c_str(), text.data(), text.size()));
    ASSERT_EQ(play("import_cad@ 11,0,\"" + cad + "\"\nreport_bom_print@\n"), 0) << readFile(dir_.file("output.txt"));
    const std::string pdf = base_ + "/plot.pdf";
    const int pages = Pdf_PageCount(pdf);
    ASSERT_GE(pages, 2) << "the list is longer than a page";
    // The pages are vector pages: each is pictured at the report printer's 300 dpi.
    std::vector<gerbv::Picture> pictures(static_cast<size_t>(pages));
    for (int i = 0; i < pages; ++i) {
        const std::string name = "page-" + std::to_string(i);
        const std::string command = "pdftoppm -r 300 -aa no -aaVector no -png -singlefile -f " + std::to_string(i + 1) +
                                    " -l " + std::to_string(i + 1) + " '" + pdf + "' '" + dir_.file(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(gerbv::readPicture(dir_.file(name + ".png"), &pictures[size_t(i)])) << name;
    }
    const std::vector<int32_t> first = rowProfile(pictures[0]);
    const int32_t pitch = linePitch(first);
    ASSERT_GT(pitch, 8);
    // The first page: title, date, the two heading lines (lines 3 and 4), then a line per
    // component; the last line of a page stands whole on it.
    const int perPage = linesOn(first, pitch);
    ASSERT_GT(perPage, 4);
    EXPECT_LE((perPage + 1) * pitch, pictures[0].height) << "the page's last line fits on it";
    int printed = perPage;
    for (int i = 1; i < pages; ++i) {
        const gerbv::Picture& page = pictures[size_t(i)];
        const int lines = linesOn(rowProfile(page), pitch);
        EXPECT_GE(bandAgreement(page, pitch, pictures[0], 3 * pitch, 2 * pitch), 99.0)
            << "page " << i + 1 << " begins with the two heading lines";
        if (i + 1 < pages)
            EXPECT_EQ(lines, perPage) << "page " << i + 1 << " is full";
        else
            EXPECT_LE(lines, perPage);
        printed += lines - 2;
    }
    EXPECT_EQ(printed, 4 + kComponents) << "every line printed once";
}

} // namespace
