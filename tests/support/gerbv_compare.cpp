// The comparison of our pictures with gerbv's (gerbv_compare.h).
#include "support/gerbv_compare.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace gerbv {

namespace {

namespace fs = std::filesystem;

// Design units in an inch: extents and the shifts of renderGerbvShifted use them, while Window
// counts pixels.
constexpr int32_t kUnitsPerInch = 12'700'000;
constexpr int64_t kMarginPixels = 4;

} // namespace

std::string program()
{
    // The first regular file named gerbv in PATH order wins; empty entries are skipped, and an
    // unset PATH gives an empty string.
    const char* path = getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / "gerbv";
        std::error_code ec;
        if (!folder.empty() && fs::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return "";
}

bool readPicture(const std::string& path, Picture* out)
{
    GdiBitmap* bitmap = Gdi_ReadPng(path.c_str());
    if (!bitmap)
        return false;
    GdiSurfaceInfo s {};
    Gdi_GetBitmapInfo(bitmap, &s);
    out->width = s.width;
    out->height = s.height;
    out->dark.assign(static_cast<size_t>(s.width) * static_cast<size_t>(s.height), 0);
    for (int32_t y = 0; y < s.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(s.stride));
        for (int32_t x = 0; x < s.width; ++x) {
            GdiColor c = Gdi_PixelToColor(row[x]);
            int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
            // Dark means that the three channels add up to less than about half of 765: grey 127
            // sums to 381 and is dark, grey 128 sums to 384 and is not.
            out->dark[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] = sum < 383;
        }
    }
    Gdi_DeleteBitmap(bitmap);
    return true;
}

namespace {

bool darkNear(const Picture& p, int64_t x, int64_t y)
{
    for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dx = -1; dx <= 1; ++dx)
            if (p.at(x + dx, y + dy))
                return true;
    return false;
}

} // namespace

Agreement compare(const Picture& a, const Picture& b)
{
    Agreement out;
    int32_t width = std::min(a.width, b.width);
    int32_t height = std::min(a.height, b.height);
    for (int32_t k = 0; k < height; ++k) {
        // Rows are paired from the bottom, so pictures of different heights line up at their lower
        // left corner: with heights 100 and 101, k = 0 pairs row 99 with row 100.
        int64_t ya = a.height - 1 - k, yb = b.height - 1 - k;
        for (int32_t x = 0; x < width; ++x) {
            bool da = a.at(x, ya), db = b.at(x, yb);
            if (!da && !db)
                continue;
            ++out.dark;
            // A pixel dark in just one picture still agrees when the other has a dark pixel at
            // most one step away, which absorbs edges rounded differently. Pixels light in both
            // are skipped above, so blank area cannot raise the score.
            if (da == db || (da ? darkNear(b, x, yb) : darkNear(a, x, ya)))
                ++out.agree;
        }
    }
    return out;
}

bool designExtents(const std::string& path, int64_t box[4])
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("DB_EXT ", 0) == 0) {
            std::istringstream values(line.substr(7));
            // The order is left, bottom, right, top. A box with reversed sides is refused, one of
            // zero size passes, and no later DB_EXT line is tried.
            return static_cast<bool>(values >> box[0] >> box[1] >> box[2] >> box[3]) && box[0] <= box[2] &&
                   box[1] <= box[3];
        }
        if (line.rfind("*END_STATUS", 0) == 0)
            break;
    }
    return false;
}

Window windowOf(const int64_t box[4], int maxDpi)
{
    double longer = static_cast<double>(std::max(box[2] - box[0], box[3] - box[1])) / kUnitsPerInch;
    Window w {100, 0, 0, 0, 0};
    // Takes the finest resolution within maxDpi that keeps the longer side to 2000 pixels, with
    // 100 as the fallback whatever the size. A 3 inch design would need 3000 and 2400 pixels at
    // the first two, so it gets 500 dpi and 1500 pixels. Each listed value divides kUnitsPerInch
    // exactly, so perPixel loses nothing; 600 would not.
    for (int dpi : {1000, 800, 500, 400, 200, 100}) {
        if ((dpi <= maxDpi && longer * dpi <= 2000) || dpi == 100) {
            w.dpi = dpi;
            break;
        }
    }
    int64_t perPixel = kUnitsPerInch / w.dpi;
    // Rounds towards minus infinity, where plain division rounds towards zero: at 12700 units per
    // pixel, -1 falls in pixel -1, not 0.
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); };
    w.left = floorDiv(box[0], perPixel) - kMarginPixels;
    w.bottom = floorDiv(box[1], perPixel) - kMarginPixels;
    // The + 1 takes in the pixel that holds the far edge. A box from 0 to 12700000 at 1000 dpi has
    // left -4 and width 1000 + 1 + 4 + 4 = 1009.
    w.width = floorDiv(box[2], perPixel) + 1 + kMarginPixels - w.left;
    w.height = floorDiv(box[3], perPixel) + 1 + kMarginPixels - w.bottom;
    return w;
}

int run(const std::vector<std::string>& args, const TempDir& dir)
{
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return Os_RunProgram(argv.data(), dir.path().c_str(), dir.file("stdout.txt").c_str());
}

int runKeepingErrors(const std::vector<std::string>& args, const TempDir& dir, const std::string& errors)
{
    std::fflush(stderr);
    const int saved = dup(2), fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || fd < 0)
        return -1;
    // Descriptor 2 of this whole process points to the file during the run, so a program that
    // inherits it writes its errors there. The flushes on both sides keep buffered text with the
    // destination it was meant for.
    dup2(fd, 2);
    close(fd);
    const int code = run(args, dir);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return code;
}

std::string Window::inches(int64_t pixels) const
{
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(pixels) / dpi);
    return text;
}

std::string Window::area() const
{
    return inches(left) + "," + inches(bottom) + "," + inches(width) + "," + inches(height);
}

bool renderLayer(const std::string& design, int layer, const Window& w, const TempDir& dir, const std::string& png)
{
    return run({Test_BinPath("/trazel32"), "-headless", "-render", png, "-dpi", std::to_string(w.dpi), "-window",
                w.area(), "-layers", std::to_string(layer), design},
               dir) == 0;
}

bool renderGerbv(const std::string& file, const Window& w, const TempDir& dir, const std::string& png)
{
    return renderGerbvShifted(file, w, 0, 0, dir, png);
}

bool renderGerbvShifted(const std::string& file, const Window& w, int64_t dx, int64_t dy, const TempDir& dir,
                        const std::string& png)
{
    // gerbv takes an origin of at most 20 characters: as many decimals (up to seven) as fit, the
    // trailing zeros dropped.
    auto at = [&](int64_t pixels, int64_t shift, int decimals) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*f", decimals,
                      static_cast<double>(pixels) / w.dpi + static_cast<double>(shift) / kUnitsPerInch);
        std::string t = text;
        // Looking for the point first stops the trimming at whole numbers: 100.0000 becomes 100,
        // not 1.
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.'))
            t.pop_back();
        return t == "-0" ? std::string("0") : t;
    };
    std::string origin;
    // Gives up one decimal at a time until the pair fits: -12.3456789 twice with the semicolon is
    // 23 characters, 21 with six decimals and 19 with five. If four decimals are still too long,
    // that text is used as it is.
    for (int decimals = 7; decimals >= 4; --decimals) {
        origin = at(w.left, dx, decimals) + ";" + at(w.bottom, dy, decimals);
        if (origin.size() <= 20)
            break;
    }
    std::error_code ec;
    // Success is judged by the picture being there, not by gerbv's exit code, so one left from an
    // earlier run must go first.
    fs::remove(png, ec);
    run({program(), "-x", "png", "-D", std::to_string(w.dpi), "-B", "0", "-O", origin,
         "-W", w.inches(w.width) + "x" + w.inches(w.height), "-b", "#FFFFFF", "-f", "#000000FF", "-o", png, file},
        dir);
    return fs::is_regular_file(png, ec);
}

bool compareGerbvPictures(const std::string& a, const std::string& b, const Window& w, const TempDir& dir,
                          Agreement* agreement)
{
    const std::string pngA = a + ".png", pngB = b + ".png";
    Picture pa, pb;
    // Both files are drawn in the same window, which compare needs to line the pixels up;
    // `agreement` is written only when both pictures were made and read.
    if (!renderGerbv(a, w, dir, pngA) || !renderGerbv(b, w, dir, pngB) || !readPicture(pngA, &pa) ||
        !readPicture(pngB, &pb))
        return false;
    *agreement = compare(pa, pb);
    return true;
}

bool renderLayerBoth(const std::string& design, int layer, const std::string& file, const Window& w,
                     const TempDir& dir, Picture* ours, Picture* theirs, std::string* why)
{
    if (!renderLayer(design, layer, w, dir, dir.file("ours.png")))
        return *why = "the picture of the reopened design failed", false;
    // The result can be ignored: the old gerbv.png is removed before the run, so a failure leaves
    // nothing to read and is reported below.
    renderGerbv(file, w, dir, dir.file("gerbv.png"));
    if (!readPicture(dir.file("ours.png"), ours))
        return *why = "our picture cannot be read", false;
    if (!readPicture(dir.file("gerbv.png"), theirs))
        return *why = "gerbv made no picture", false;
    return true;
}

bool renderBoth(const std::string& design, const std::string& gerber, const TempDir& dir, Picture* ours,
                Picture* theirs, Window* window, std::string* why)
{
    int64_t box[4];
    if (!designExtents(design, box))
        return *why = "the saved design has no extents", false;
    *window = windowOf(box);
    return renderLayerBoth(design, 0, gerber, *window, dir, ours, theirs, why);
}

} // namespace gerbv
