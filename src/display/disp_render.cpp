// The batch picture: the layers drawn by the display engine, tile by tile at twice the picture's
// resolution, sampled at the picture's pixel centres and written as a 1-bit PNG.
#include "display/disp_render.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/os/svc_table.h"
#include "walk/ext_design.h"

namespace {

constexpr int kModule = 961;
constexpr GdiColor kGround = 0x000000; // drawn pixels are any other colour

int32_t clampToInt(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); }

// What the render changes on the workspace, put back whatever happens.
class SavedView {
public:
    explicit SavedView(Workspace* w) : w_(w), editor_(w->editorMode)
    {
        centre_ = w->view->centre[editor_];
        worldSize_ = w->view->worldSize[editor_];
        screenCentre_ = w->view->screenCentre[editor_];
        screenSize_ = w->view->screenSize[editor_];
        deviceContext_ = w->window->deviceContext;
        background_ = w->window->background;
        for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
            states_.push_back(l->state);
        if (w->settings) {
            rotation_ = w->settings->viewRotation;
            backSide_ = w->settings->backSideShown;
            // The picture shows the world as the window gives it: unturned, from the top. Its
            // tiles are drawn one view each, so a view turned about its centre would not join up.
            w->settings->viewRotation = 0;
            w->settings->backSideShown = 0;
        }
    }
    ~SavedView()
    {
        size_t i = 0;
        for (Layer* l = w_->layers ? w_->layers->head : nullptr; l && i < states_.size(); l = l->next)
            l->state = states_[i++];
        w_->window->deviceContext = deviceContext_;
        w_->window->background = background_;
        w_->view->centre[editor_] = centre_;
        w_->view->worldSize[editor_] = worldSize_;
        w_->view->screenCentre[editor_] = screenCentre_;
        w_->view->screenSize[editor_] = screenSize_;
        View_SetVisibleBox(w_);
        if (w_->settings) {
            w_->settings->viewRotation = rotation_;
            w_->settings->backSideShown = backSide_;
        }
    }
    SavedView(const SavedView&) = delete;
    SavedView& operator=(const SavedView&) = delete;

private:
    Workspace* w_;
    int editor_;
    WsXY centre_ {}, worldSize_ {}, screenCentre_ {}, screenSize_ {};
    void* deviceContext_ = nullptr;
    uint32_t background_ = 0;
    std::vector<uint8_t> states_;
    double rotation_ = 0;
    int32_t backSide_ = 0;
};

// Shows exactly the listed layers (by layer number); 0 with the missing number.
int showOnly(Workspace* w, const std::vector<int32_t>& numbers, int32_t* missing)
{
    for (int32_t n : numbers) {
        if (n < 0 || !Layer_Find(w->layers, n)) {
            *missing = n;
            return 0;
        }
    }
    for (Layer* l = w->layers->head; l; l = l->next) {
        bool wanted = std::find(numbers.begin(), numbers.end(), l->number) != numbers.end();
        l->state = wanted ? 0 : 1;
    }
    return 1;
}

// The window to draw: the caller's, or the shown design's extents with a margin.
bool chooseWindow(Workspace* w, const RenderOptions& o, Box* out)
{
    if (!o.fit) {
        *out = o.window;
        return true;
    }
    Box box {};
    if (!Ext_OfVisibleDesign(w, &box) || box.xmin > box.xmax || box.ymin > box.ymax)
        return false;
    int64_t onePixel = std::max<int64_t>(1, kUnitsPerInch / o.dpi);
    int64_t mx = std::max<int64_t>(onePixel, (static_cast<int64_t>(box.xmax) - box.xmin) / 50);
    int64_t my = std::max<int64_t>(onePixel, (static_cast<int64_t>(box.ymax) - box.ymin) / 50);
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    *out = Box {clamp(box.xmin - mx), clamp(box.ymax + my), clamp(box.xmax + mx), clamp(box.ymin - my)};
    return true;
}

// The picture's grid in the world: pixel (i, j) covers x from left + i * perPixel and y from
// top - j * perPixel, one pixel in each direction.
struct PictureGrid {
    double left;
    double top;
    double perPixel;
    int32_t width;
    int32_t height;
    int32_t tileWidth; // picture pixels of a tile: the picture's size up to kTile
    int32_t tileHeight;
};

// A tile of the picture drawn at twice its resolution: the tile's pixel edges fall on even drawing
// coordinates and its pixel centres on odd ones. Whatever a shape does on its edges (the display
// takes the last row and column of a box in, rounds widths up to a whole pixel), it decides only
// even coordinates when its edges lie on pixel edges, and the odd sample is the pixel's centre.
// STAND-IN: the display clips a polygon that reaches beyond the view wrongly (a flash cut by the
// view's edge can fill to it), so the tiles are as large as memory allows and a picture of up to
// kTile pixels a side is drawn in one; larger pictures show that fault where objects cross tiles.
constexpr int32_t kTile = 2048; // picture pixels a side; the drawing is at most 64 MB

// Draws the tile at (x0, y0) of the grid into the DC, whose bitmap is twice the tile's size.
void drawTile(Workspace* w, GdiDC* dc, const PictureGrid& g, int32_t x0, int32_t y0)
{
    int editor = w->editorMode;
    double halfX = g.tileWidth * g.perPixel / 2;
    double halfY = g.tileHeight * g.perPixel / 2;
    auto units = [](double v) { return static_cast<int32_t>(std::clamp<double>(std::llround(v), INT32_MIN, INT32_MAX)); };
    w->view->screenSize[editor] = WsXY {2 * g.tileWidth, 2 * g.tileHeight};
    w->view->screenCentre[editor] = WsXY {g.tileWidth, g.tileHeight};
    w->view->worldSize[editor] = WsXY {units(2 * halfX), units(2 * halfY)};
    w->view->centre[editor] = WsXY {units(g.left + x0 * g.perPixel + halfX), units(g.top - y0 * g.perPixel - halfY)};
    View_SetVisibleBox(w);
    Disp_DrawLayersOn(w, dc, 1, 1);
}

// Takes the centres of the tile's pixels from the 32-bit drawing into the 1-bit picture: 1 (white)
// for the ground unless light on dark is asked.
void sampleTile(GdiBitmap* drawing, const PictureGrid& g, int32_t x0, int32_t y0, bool lightOnDark,
                std::vector<uint8_t>& bits)
{
    GdiSurfaceInfo colour {};
    Gdi_GetBitmapInfo(drawing, &colour);
    int32_t stride = (g.width + 7) / 8;
    for (int32_t y = y0; y < std::min(g.height, y0 + g.tileHeight); ++y) {
        size_t sampleRow = static_cast<size_t>(2 * (y - y0) + 1);
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(colour.bits) +
                                                            sampleRow * static_cast<size_t>(colour.stride));
        uint8_t* out = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = x0; x < std::min(g.width, x0 + g.tileWidth); ++x) {
            bool covered = (row[2 * (x - x0) + 1] & 0xFFFFFFu) != kGround;
            uint8_t bit = static_cast<uint8_t>(0x80u >> (x % 8));
            out[x / 8] = static_cast<uint8_t>(covered == lightOnDark ? out[x / 8] | bit : out[x / 8] & ~bit);
        }
    }
}

// Draws the grid tile by tile and writes the 1-bit picture; 0 when memory runs out (message 5) or
// the file is not written (message 6), with the message reported.
int drawPicture(Workspace* w, const PictureGrid& g, bool lightOnDark, const char* path)
{
    int32_t stride = (g.width + 7) / 8;
    std::vector<uint8_t> bits;
    GdiBitmap* drawing = nullptr;
    GdiDC* dc = nullptr;
    try {
        bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(g.height), 0);
        drawing = Gdi_CreateBitmap(2 * g.tileWidth, 2 * g.tileHeight, 32);
        dc = drawing ? Gdi_CreateMemoryDC(nullptr) : nullptr;
    } catch (const std::bad_alloc&) {
    }
    if (!dc) {
        Gdi_DeleteBitmap(drawing);
        Msg_ReportMessage(kSevError, kModule, 5, g.width, g.height);
        return 0;
    }
    if (g.width > g.tileWidth || g.height > g.tileHeight)
        Svc_StandIn("a picture of more than 2048 pixels a side is drawn in tiles, and a polygon crossing a "
                    "tile's edge may fill to it");
    GdiBitmap* held = Gdi_SelectBitmap(dc, drawing);
    w->window->deviceContext = dc;
    w->window->background = kGround;
    for (int32_t y0 = 0; y0 < g.height; y0 += g.tileHeight) {
        for (int32_t x0 = 0; x0 < g.width; x0 += g.tileWidth) {
            drawTile(w, dc, g, x0, y0);
            sampleTile(drawing, g, x0, y0, lightOnDark, bits);
        }
    }
    Gdi_SelectBitmap(dc, held);
    Gdi_DeleteDC(dc);
    Gdi_DeleteBitmap(drawing);
    GdiSurfaceInfo mono {bits.data(), g.width, g.height, stride, 1};
    if (!Gdi_WriteSurfacePng(&mono, path)) {
        Msg_ReportMessage(kSevError, kModule, 6, path);
        return 0;
    }
    return 1;
}

} // namespace

int Disp_RenderToPng(Workspace* w, const RenderOptions& o, const char* path)
{
    if (!w || !w->view || !w->window || !w->layers || !path)
        return 0;
    if (o.dpi < 1 || o.dpi > 100000) {
        Msg_ReportMessage(kSevError, kModule, 1, o.dpi);
        return 0;
    }
    SavedView saved(w);
    int32_t missing = 0;
    if (!o.layers.empty() && !showOnly(w, o.layers, &missing)) {
        Msg_ReportMessage(kSevError, kModule, 2, missing);
        return 0;
    }
    Box window {};
    if (!chooseWindow(w, o, &window)) {
        Msg_ReportMessage(kSevError, kModule, 3);
        return 0;
    }
    int64_t worldWidth = static_cast<int64_t>(window.xmax) - window.xmin;
    int64_t worldHeight = static_cast<int64_t>(window.ymax) - window.ymin;
    if (worldWidth <= 0 || worldHeight <= 0) {
        Msg_ReportMessage(kSevError, kModule, 7);
        return 0;
    }
    // Whole pixels that cover the window.
    double perPixel = static_cast<double>(kUnitsPerInch) / o.dpi;
    auto pixels = [&](int64_t world) { return static_cast<int64_t>(std::ceil(static_cast<double>(world) / perPixel)); };
    int64_t width = std::max<int64_t>(1, pixels(worldWidth));
    int64_t height = std::max<int64_t>(1, pixels(worldHeight));
    if (width > INT32_MAX / 4 || height > INT32_MAX / 4 || width * height > kRenderMaxPixels) {
        Msg_ReportMessage(kSevError, kModule, 4, clampToInt(width), clampToInt(height));
        return 0;
    }
    // The picture's lower left corner is the window's; its size is whole pixels.
    PictureGrid grid {static_cast<double>(window.xmin), window.ymin + static_cast<double>(height) * perPixel, perPixel,
                      static_cast<int32_t>(width), static_cast<int32_t>(height),
                      static_cast<int32_t>(std::min<int64_t>(width, kTile)),
                      static_cast<int32_t>(std::min<int64_t>(height, kTile))};
    return drawPicture(w, grid, o.lightOnDark, path);
}
