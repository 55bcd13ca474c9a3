// The batch picture, written to the PNG band by band: a design the picture's own rasteriser
// draws (display/internal/disp_picture.h) is sampled straight into each band of the 1-bit
// picture; any other is drawn by the display engine, tile by tile at twice the picture's
// resolution, and sampled at the picture's pixel centres.
#include "display/disp_render.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "display/disp_panel.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "display/internal/disp_picture.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "walk/ext_design.h"

namespace {

constexpr int kModule = 961;
constexpr GdiColor kGround = 0x000000; // the black brush; drawn pixels are any other colour

// Where the picture's rows go, from the top: the PNG file, or the caller's memory.
struct RowSink {
    GdiPngRows* png = nullptr;
    RenderBits* bits = nullptr;
    const char* path = nullptr;
    int32_t next = 0; // rows taken so far
    bool ready() const { return png || bits; }
    bool write(const uint8_t* rows, int32_t count, int32_t stride)
    {
        if (png)
            return Gdi_WritePngRows(png, rows, count, stride) != 0;
        const size_t bytes = static_cast<size_t>(bits->stride);
        for (int32_t r = 0; r < count; ++r)
            std::copy_n(rows + static_cast<size_t>(r) * static_cast<size_t>(stride), bytes,
                        bits->bits.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(next + r) * bytes));
        next += count;
        return true;
    }
};

// Ends the picture: the PNG put in place (message 6 when it could not be), memory as drawn
// (message 5 when there was none for it).
int finishSink(RowSink* sink, int done)
{
    if (sink->path) {
        // A picture that was not drawn (its message given) is dropped without a second one.
        const bool ended = Gdi_EndPngRows(sink->png) != 0;
        if (!ended && (done || !sink->png)) {
            Msg_ReportMessage(kSevError, kModule, 6, sink->path);
            return 0;
        }
        return ended ? done : 0;
    }
    if (!sink->bits) {
        Msg_ReportMessage(kSevError, kModule, 5, 0, 0);
        return 0;
    }
    return done;
}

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
            compositeView_ = w->settings->compositeView;
            compositeId_ = w->settings->compositeId;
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
            w_->settings->compositeView = compositeView_;
            w_->settings->compositeId = compositeId_;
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
    int32_t compositeView_ = 0;
    int32_t compositeId_ = 0;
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

const Composite* compositeHolding(const CompositeList* list, const Layer* layer)
{
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer == layer)
                return c;
    return nullptr;
}

// Listed layers are pictured through a composite only when they are all entries of one composite:
// that composite is shown, so its clear entries leave the ground showing as its file images them.
// Otherwise the listed layers themselves are drawn, whatever composite the view showed.
void chooseComposite(Workspace* w, const std::vector<int32_t>& numbers)
{
    if (numbers.empty() || !w->settings || !w->design)
        return;
    const Composite* holding = nullptr;
    for (int32_t n : numbers) {
        const Composite* c = compositeHolding(w->design->composites, Layer_Find(w->layers, n));
        if (!c || (holding && c != holding)) {
            w->settings->compositeView = 0;
            return;
        }
        holding = c;
    }
    w->settings->compositeView = 1;
    w->settings->compositeId = holding->number;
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
    int32_t tileWidth; // picture pixels of every tile drawn at once
    int32_t tileHeight;
};

// The picture is drawn tile by tile at twice its resolution: the tile's pixel edges fall on even
// drawing coordinates and its pixel centres on odd ones. Whatever a shape does on its edges (the
// display takes the last row and column of a box in, rounds widths up to a whole pixel), it decides
// only even coordinates when its edges lie on pixel edges, and the odd sample is the pixel's
// centre. The view clamps what crosses a tile's edge exactly, so tiles join without a seam. A band
// is one row of tiles; its samples go to the file before the next band is drawn, so memory stays
// that of one drawing and one band of the 1-bit picture whatever the picture's size.
constexpr int32_t kMaxTileSide = 16384;           // picture pixels: the drawing is 32,768 pixels wide
constexpr int64_t kDrawingPixels = 16 * 1024 * 1024; // drawing pixels of a tile (64 MB at 32 bits)

// Whether a drawn 32-bit pixel shows the imaged area.
bool isImaged(uint32_t drawn) { return (drawn & 0xFFFFFFu) != kGround; }

// Draws the tile at (x0, y0) of the grid into the DC, whose bitmap is twice the tile's size, on
// the ground (the pass draws only what is there; the tile before is cleared away).
void drawTile(Workspace* w, GdiDC* dc, const PictureGrid& g, int32_t x0, int32_t y0)
{
    GdiRect all {0, 0, 2 * g.tileWidth, 2 * g.tileHeight};
    Gdi_FillRect(dc, &all, Gdi_GetStockBrush(kGdiBlackBrush));
    int editor = w->editorMode;
    double halfX = g.tileWidth * g.perPixel / 2;
    double halfY = g.tileHeight * g.perPixel / 2;
    auto units = [](double v) { return static_cast<int32_t>(std::clamp<double>(std::llround(v), INT32_MIN, INT32_MAX)); };
    w->view->screenSize[editor] = WsXY {2 * g.tileWidth, 2 * g.tileHeight};
    w->view->screenCentre[editor] = WsXY {g.tileWidth, g.tileHeight};
    w->view->worldSize[editor] = WsXY {units(2 * halfX), units(2 * halfY)};
    w->view->centre[editor] = WsXY {units(g.left + x0 * g.perPixel + halfX), units(g.top - y0 * g.perPixel - halfY)};
    View_SetVisibleBox(w);
    // The Panel editor shows the board through every step image beside the panel's own data.
    if (editor == kEditorPanel)
        Disp_DrawView(w, 1, nullptr, 0);
    else
        Disp_DrawLayersOn(w, dc, 1, 1);
}

// Takes the centres of the tile's pixels from the 32-bit drawing into the band of the 1-bit
// picture that starts at the tile's first row: 1 (white) for the ground unless light on dark is
// asked.
void sampleTile(GdiBitmap* drawing, const PictureGrid& g, int32_t x0, int32_t rows, bool lightOnDark, uint8_t* band,
                int32_t stride)
{
    GdiSurfaceInfo colour {};
    Gdi_GetBitmapInfo(drawing, &colour);
    int32_t columns = std::min(g.width - x0, g.tileWidth);
    for (int32_t y = 0; y < rows; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(colour.bits) +
                                                            static_cast<size_t>(2 * y + 1) * static_cast<size_t>(colour.stride));
        uint8_t* out = band + static_cast<size_t>(y) * static_cast<size_t>(stride);
        // Whole bytes are gathered and written once; a byte the tile shares with its neighbour
        // keeps the neighbour's bits.
        for (int32_t i = 0; i < columns;) {
            int32_t x = x0 + i;
            int32_t first = x % 8;
            int32_t count = std::min(8 - first, columns - i);
            uint32_t bits = 0;
            for (int32_t k = 0; k < count; ++k, ++i)
                bits = (bits << 1) | (isImaged(row[2 * i + 1]) == lightOnDark ? 1u : 0u);
            uint32_t keep = ~(((1u << count) - 1u) << (8 - first - count)) & 0xFFu;
            out[x / 8] = static_cast<uint8_t>((out[x / 8] & keep) | (bits << (8 - first - count)));
        }
    }
}

// The drawing of one tile, selected into a memory DC that the workspace's window draws on.
class TileDrawing {
public:
    TileDrawing(Workspace* w, const PictureGrid& g)
    {
        bitmap_ = Gdi_CreateBitmap(2 * g.tileWidth, 2 * g.tileHeight, 32);
        dc_ = bitmap_ ? Gdi_CreateMemoryDC(nullptr) : nullptr;
        held_ = dc_ ? Gdi_SelectBitmap(dc_, bitmap_) : nullptr;
        if (held_) {
            w->window->deviceContext = dc_;
            w->window->background = kGround;
        }
    }
    ~TileDrawing()
    {
        if (held_)
            Gdi_SelectBitmap(dc_, held_);
        Gdi_DeleteDC(dc_);
        Gdi_DeleteBitmap(bitmap_);
    }
    TileDrawing(const TileDrawing&) = delete;
    TileDrawing& operator=(const TileDrawing&) = delete;
    bool ready() const { return held_ != nullptr; }
    GdiDC* dc() const { return dc_; }
    GdiBitmap* bitmap() const { return bitmap_; }

private:
    GdiBitmap* bitmap_ = nullptr;
    GdiDC* dc_ = nullptr;
    GdiBitmap* held_ = nullptr;
};

// Draws the grid band by band and writes the 1-bit picture as it goes; 0 when memory runs out
// (message 5) or the file is not written (message 6), with the message reported.
int drawPicture(Workspace* w, const PictureGrid& g, bool lightOnDark, RowSink* sink)
{
    int32_t stride = (g.width + 7) / 8;
    std::vector<uint8_t> band;
    try {
        band.assign(static_cast<size_t>(stride) * static_cast<size_t>(g.tileHeight), 0);
    } catch (const std::bad_alloc&) {
    }
    TileDrawing drawing(w, g);
    if (band.empty() || !drawing.ready()) {
        Msg_ReportMessage(kSevError, kModule, 5, g.width, g.height);
        return 0;
    }
    for (int32_t y0 = 0; sink->ready() && y0 < g.height; y0 += g.tileHeight) {
        int32_t rows = std::min(g.height - y0, g.tileHeight);
        for (int32_t x0 = 0; x0 < g.width; x0 += g.tileWidth) {
            drawTile(w, drawing.dc(), g, x0, y0);
            sampleTile(drawing.bitmap(), g, x0, rows, lightOnDark, band.data(), stride);
        }
        if (!sink->write(band.data(), rows, stride))
            break;
    }
    return 1;
}

constexpr int64_t kBandBytes = 16 * 1024 * 1024; // of the 1-bit band the rasteriser draws at once

// The picture through its own rasteriser, band by band; 0 as drawPicture.
int rasterPicture(Workspace* w, const PictureGrid& g, const Box& window, const RenderOptions& o, RowSink* sink)
{
    const int32_t dpi = o.dpi;
    PictureFrame f {};
    f.scale = 2 * int64_t {dpi};
    f.pitch = 2 * int64_t {kUnitsPerInch};
    f.firstX = f.scale * window.xmin + f.pitch / 2;
    f.firstY = f.scale * window.ymin + int64_t {g.height} * f.pitch - f.pitch / 2;
    f.hairline = std::max<int32_t>(1, static_cast<int32_t>(std::lround(g.perPixel)));
    f.chordError = std::max<int32_t>(1, static_cast<int32_t>(g.perPixel / 16));
    int32_t stride = (g.width + 7) / 8;
    int64_t largest = o.tileSide > 0 ? o.tileSide : g.height;
    auto rows = static_cast<int32_t>(std::clamp<int64_t>(kBandBytes / stride, 1, std::min<int64_t>(largest, g.height)));
    PictureBand band;
    if (!band.reset(0, 0, rows, g.width)) {
        Msg_ReportMessage(kSevError, kModule, 5, g.width, g.height);
        return 0;
    }
    for (int32_t y0 = 0; sink->ready() && y0 < g.height; y0 += rows) {
        int32_t count = std::min(g.height - y0, rows);
        band.reset(y0, 0, count, g.width);
        Disp_DrawPictureBand(w, f, &band);
        if (!o.lightOnDark) {
            for (uint8_t& byte : band.bits)
                byte = static_cast<uint8_t>(~byte);
        }
        if (!sink->write(band.bits.data(), count, stride))
            break;
    }
    return 1;
}

// Tiles as large as the drawing's memory allows (or the caller asks), a band's rows across the
// whole picture where it is narrow enough.
void chooseTiles(PictureGrid* g, int32_t largest)
{
    int32_t side = largest > 0 ? std::min(largest, kMaxTileSide) : kMaxTileSide;
    g->tileWidth = std::min(g->width, side);
    int64_t rows = std::max<int64_t>(1, kDrawingPixels / (4 * int64_t {g->tileWidth}));
    g->tileHeight = static_cast<int32_t>(std::min<int64_t>({rows, g->height, side}));
}

} // namespace

namespace {

// The picture as the options say, its rows handed to the sink made for its size.
template <class Begin>
int renderPicture(Workspace* w, const RenderOptions& o, Begin begin)
{
    if (!w || !w->view || !w->window || !w->layers)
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
    chooseComposite(w, o.layers);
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
    if (width > kRenderMaxPixels || height > kRenderMaxPixels || width * height > kRenderMaxPixels) {
        Msg_ReportMessage(kSevError, kModule, 4, static_cast<long long>(width), static_cast<long long>(height),
                          static_cast<long long>(kRenderMaxPixels));
        return 0;
    }
    // The picture's lower left corner is the window's; its size is whole pixels.
    PictureGrid grid {static_cast<double>(window.xmin), window.ymin + static_cast<double>(height) * perPixel, perPixel,
                      static_cast<int32_t>(width), static_cast<int32_t>(height), 0, 0};
    RowSink sink = begin(grid.width, grid.height);
    if (!sink.ready())
        return finishSink(&sink, 0);
    int done = 0;
    if (!o.displayDrawing && Disp_PictureDrawable(w)) {
        done = rasterPicture(w, grid, window, o, &sink);
    } else {
        chooseTiles(&grid, o.tileSide);
        done = drawPicture(w, grid, o.lightOnDark, &sink);
    }
    return finishSink(&sink, done);
}

} // namespace

int Disp_RenderToPng(Workspace* w, const RenderOptions& o, const char* path)
{
    if (!path)
        return 0;
    return renderPicture(w, o, [&](int32_t width, int32_t height) {
        RowSink sink;
        sink.png = Gdi_BeginPngRows(path, width, height);
        sink.path = path;
        return sink;
    });
}

int Disp_RenderToBits(Workspace* w, const RenderOptions& o, RenderBits* out)
{
    if (!out)
        return 0;
    RenderOptions imaged = o;
    imaged.lightOnDark = true;
    return renderPicture(w, imaged, [&](int32_t width, int32_t height) {
        RowSink sink;
        out->width = width;
        out->height = height;
        out->stride = (width + 7) / 8;
        try {
            out->bits.assign(static_cast<size_t>(out->stride) * static_cast<size_t>(height), 0);
            sink.bits = out;
        } catch (const std::bad_alloc&) {
            out->bits.clear();
        }
        return sink;
    });
}
