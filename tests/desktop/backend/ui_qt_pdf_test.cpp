// Vector pages written as PDF through Qt's PDF writer (offscreen) and shown again by poppler's
// pdftoppm: a wide pen's dot, a stroke that never leaves its start point, prints as the disc its
// round ends make, as the page's pixels show it; strokes that go somewhere print as before; a
// figure's clip, an empty one too, keeps what is outside it off the paper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/ui_qt_pdf.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_pdf.h"
#include "support/temp_dir.h"

namespace {

// The grey levels of a binary PGM file (P5, 8 bits); empty when it is not one.
struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> levels;
    int at(int x, int y) const { return levels[size_t(y) * size_t(width) + size_t(x)]; }
};

Grey readPgm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    Grey g;
    in >> magic >> g.width >> g.height >> maxval;
    in.get();
    if (magic != "P5" || maxval != 255 || g.width <= 0 || g.height <= 0)
        return {};
    g.levels.resize(size_t(g.width) * size_t(g.height));
    in.read(reinterpret_cast<char*>(g.levels.data()), std::streamsize(g.levels.size()));
    return in ? g : Grey{};
}

UiPdfFigure stroke(std::vector<uint8_t> verbs, std::vector<double> xy, double width)
{
    UiPdfFigure f;
    f.kind = UiPdfFigure::kStroke;
    f.width = width;
    f.verbs = std::move(verbs);
    f.xy = std::move(xy);
    return f;
}

UiPdfFigure clippedTo(UiPdfFigure f, double left, double top, double right, double bottom)
{
    f.clipped = true;
    f.clip[0] = left, f.clip[1] = top, f.clip[2] = right, f.clip[3] = bottom;
    return f;
}

struct DotCase {
    const char* name;
    UiPdfFigure figure;
    int x, y;  // a dot (of 1/100 inch) the print must darken
    bool dark; // false: one it must leave white
    int documentDpi = 100; // the document's resolution, of which the page's units are a part
};

TEST(PdfVectorPage, DotsAndClipsPrintAsThePageShowsThem)
{
    if (!Path_FindProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils, tools/install-deps.sh) is not installed";
    UiQt_InstallPdfWriter();
    // Page units of 1/100 inch; a pen of 20 units is a disc of 0.2 inch.
    const UiPdfFigure across = stroke({kUiPdfMove, kUiPdfLine}, {20, 100, 180, 100}, 20);
    const std::vector<DotCase> cases = {
        {"line back to its start", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 50, 50, true},
        {"the disc's edge", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 57, 50, true},
        {"outside the disc", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 63, 50, false},
        {"curve back to its start", stroke({kUiPdfMove, kUiPdfCubic}, {150, 50, 150, 50, 150, 50, 150, 50}, 20),
         150, 50, true},
        {"curve that moves less than Qt tells",
         stroke({kUiPdfMove, kUiPdfCubic}, {100, 150, 100 + 1e-11, 150, 100 + 2e-11, 150, 100 + 3e-11, 150}, 20), 100,
         150, true},
        {"closed dot", stroke({kUiPdfMove, kUiPdfLine, kUiPdfClose}, {50, 150, 50, 150}, 20), 50, 150, true},
        {"second subpath a dot",
         stroke({kUiPdfMove, kUiPdfLine, kUiPdfMove, kUiPdfLine}, {120, 120, 180, 120, 150, 170, 150, 170}, 20), 150,
         170, true},
        {"first subpath a dot",
         stroke({kUiPdfMove, kUiPdfLine, kUiPdfMove, kUiPdfLine}, {40, 170, 40, 170, 100, 190, 180, 190}, 20), 40,
         170, true},
        {"a dot without a start point is at the origin", stroke({kUiPdfLine}, {0, 0}, 20), 3, 3, true},
        {"first subpath still drawn",
         stroke({kUiPdfMove, kUiPdfLine, kUiPdfMove, kUiPdfLine}, {120, 120, 180, 120, 150, 170, 150, 170}, 20), 150,
         120, true},
        {"a line's round end", stroke({kUiPdfMove, kUiPdfLine}, {20, 100, 80, 100}, 20), 15, 100, true},
        {"an empty clip lets nothing through", clippedTo(across, 10, 90, 190, 90), 100, 100, false},
        {"a clip keeps what is inside", clippedTo(across, 10, 80, 120, 120), 100, 100, true},
        {"a clip cuts what is outside", clippedTo(across, 10, 80, 120, 120), 150, 100, false},
        {"a finer document: the centre", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 50, 50, true, 300},
        {"a finer document: the edge", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 50, 57, true, 300},
        {"a finer document: outside", stroke({kUiPdfMove, kUiPdfLine}, {50, 50, 50, 50}, 20), 50, 63, false, 300},
    };
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        UiPdfPage page;
        page.width = page.height = 200;
        page.unitsPerInch = 100;
        page.figures.push_back(c.figure);
        const std::string pdf = dir.file("plot.pdf");
        void* doc = Ui_PdfBegin(pdf.c_str(), c.documentDpi);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(Ui_PdfVectorPage(doc, page), 1);
        ASSERT_EQ(Ui_PdfEnd(doc), 1);
        const std::string command = "pdftoppm -r 100 -gray -singlefile '" + pdf + "' '" + dir.file("page") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const Grey g = readPgm(dir.file("page.pgm"));
        ASSERT_EQ(g.width, 200);
        ASSERT_EQ(g.height, 200);
        if (c.dark)
            EXPECT_LT(g.at(c.x, c.y), 64);
        else
            EXPECT_GT(g.at(c.x, c.y), 192);
    }
}

// A page image fills its page dot for dot: a black left column and top row, white elsewhere.
TEST(PdfImagePage, FillsItsPageDotForDot)
{
    if (!Path_FindProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils, tools/install-deps.sh) is not installed";
    UiQt_InstallPdfWriter();
    const int32_t width = 200, height = 150;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFFu);
    for (int32_t y = 0; y < height; ++y)
        pixels[size_t(y) * size_t(width)] = 0;
    for (int32_t x = 0; x < width; ++x)
        pixels[size_t(x)] = 0;
    TempDir dir;
    const std::string pdf = dir.file("plot.pdf");
    void* doc = Ui_PdfBegin(pdf.c_str(), 100);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Ui_PdfPage(doc, pixels.data(), width, height, width * 4), 1);
    ASSERT_EQ(Ui_PdfEnd(doc), 1);
    const std::string command = "pdftoppm -r 100 -gray -singlefile '" + pdf + "' '" + dir.file("page") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Grey g = readPgm(dir.file("page.pgm"));
    ASSERT_EQ(g.width, width);
    ASSERT_EQ(g.height, height);
    EXPECT_LT(g.at(0, 75), 64);
    EXPECT_LT(g.at(100, 0), 64);
    EXPECT_GT(g.at(1, 75), 192);
    EXPECT_GT(g.at(100, 1), 192);
    EXPECT_GT(g.at(width - 1, height - 1), 192);
}

} // namespace
