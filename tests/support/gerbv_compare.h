#pragma once
// What the tests that compare our pictures with gerbv's share: finding gerbv, reading a PNG as
// dark pixels, the agreement of two pictures, the design's extents in a saved design file, the
// window of pixels over them and running a program.
//
// Agreement: of the pixels dark in either picture, the share dark in both, or dark in one with a
// dark pixel within one pixel in the other, since the two rasterisers round edges differently.
#include <cstdint>
#include <string>
#include <vector>

class TempDir;

namespace gerbv {

constexpr double kRequiredShare = 99.9;

// gerbv's path on PATH; empty when it is not installed.
std::string program();

// A picture as rows of dark flags, the first row at the top.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> dark;
    bool at(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y * width + x)];
    }
};
bool readPicture(const std::string& path, Picture* out);

struct Agreement {
    int64_t dark = 0;  // pixels dark in either picture
    int64_t agree = 0; // of them, dark in both or dark within one pixel in the other
    double share() const { return dark == 0 ? 100.0 : 100.0 * static_cast<double>(agree) / static_cast<double>(dark); }
};
// The pictures share their lower left corner; a size that differs by rounding is compared over
// the common part.
Agreement compare(const Picture& a, const Picture& b);

// The design's extents in world units from the status header of a saved design file.
bool designExtents(const std::string& path, int64_t box[4]);

// The window: the extents with a margin, on whole pixels of a resolution whose pixel is a whole
// number of world units, at most about 2,000 pixels on the longer side.
struct Window {
    int dpi;
    int64_t left, bottom, width, height; // pixels
    std::string inches(int64_t pixels) const;
    std::string area() const; // "left,bottom,width,height" in inches, as -render -window takes it
};
Window windowOf(const int64_t box[4], int maxDpi = 1000); // a resolution of at most maxDpi (100 at least)

// Runs the program in the folder with its output in the folder's stdout.txt; its exit code.
int run(const std::vector<std::string>& args, const TempDir& dir);
// The same with the program's standard error in the file (the headless import's notices).
int runKeepingErrors(const std::vector<std::string>& args, const TempDir& dir, const std::string& errors);

// Our picture of one layer of a saved design (trazel32 -render) and gerbv's picture of a file, over
// the window into the PNG file; false when no picture was made.
bool renderLayer(const std::string& design, int layer, const Window& w, const TempDir& dir, const std::string& png);
bool renderGerbv(const std::string& file, const Window& w, const TempDir& dir, const std::string& png);
// gerbv's picture of the window moved by (dx, dy) world units, also by a fraction of a pixel: the
// same pixels of a copy of the artwork placed that far off.
bool renderGerbvShifted(const std::string& file, const Window& w, int64_t dx, int64_t dy, const TempDir& dir,
                        const std::string& png);

// gerbv's pictures of two files over the window (PNG files named after them in the folder),
// compared; false when a picture was not made or read.
bool compareGerbvPictures(const std::string& a, const std::string& b, const Window& w, const TempDir& dir,
                          Agreement* agreement);

// Our picture of one layer of the saved design and gerbv's of the file over the window, both read;
// false with the reason in *why when a step fails.
bool renderLayerBoth(const std::string& design, int layer, const std::string& file, const Window& w,
                     const TempDir& dir, Picture* ours, Picture* theirs, std::string* why);
// Our picture of the saved design (trazel32 -render, layer 0) and gerbv's of the Gerber file over
// the design's window; false with the reason in *why when a step fails.
bool renderBoth(const std::string& design, const std::string& gerber, const TempDir& dir, Picture* ours,
                Picture* theirs, Window* window, std::string* why);

} // namespace gerbv
