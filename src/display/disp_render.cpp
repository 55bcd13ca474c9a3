// The batch picture: the layers drawn by the display engine into a memory bitmap of the
// requested size, turned monochrome and written as a 1-bit PNG.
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
#include "walk/ext_design.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"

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
};

// Shows exactly the listed layers (numbers as the user sees them); 0 with the missing number.
int showOnly(Workspace* w, const std::vector<int32_t>& numbers, int32_t* missing)
{
    for (int32_t n : numbers) {
        if (n < 1 || !Layer_Find(w->layers, n - 1)) {
            *missing = n;
            return 0;
        }
    }
    for (Layer* l = w->layers->head; l; l = l->next) {
        bool wanted = std::find(numbers.begin(), numbers.end(), l->number + 1) != numbers.end();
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

// The 32-bit drawing as a 1-bit image: 1 (white) for the ground unless light on dark is asked.
bool writeMonochrome(GdiBitmap* bitmap, bool lightOnDark, const char* path)
{
    GdiSurfaceInfo colour {};
    if (!Gdi_GetBitmapInfo(bitmap, &colour) || colour.bitsPerPixel != 32)
        return false;
    int32_t stride = (colour.width + 7) / 8;
    std::vector<uint8_t> bits;
    try {
        bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(colour.height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < colour.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(colour.bits) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(colour.stride));
        uint8_t* out = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < colour.width; ++x) {
            bool covered = (row[x] & 0xFFFFFFu) != kGround;
            if (covered == lightOnDark)
                out[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        }
    }
    GdiSurfaceInfo mono {bits.data(), colour.width, colour.height, stride, 1};
    return Gdi_WriteSurfacePng(&mono, path) != 0;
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
    // Whole pixels that cover the window; the world size follows them so the scale stays exact.
    double perPixel = static_cast<double>(kUnitsPerInch) / o.dpi;
    auto pixels = [&](int64_t world) { return static_cast<int64_t>(std::ceil(static_cast<double>(world) / perPixel)); };
    int64_t width = std::max<int64_t>(1, pixels(worldWidth));
    int64_t height = std::max<int64_t>(1, pixels(worldHeight));
    if (width > INT32_MAX / 4 || height > INT32_MAX / 4 || width * height > kRenderMaxPixels) {
        Msg_ReportMessage(kSevError, kModule, 4, clampToInt(width), clampToInt(height));
        return 0;
    }
    GdiBitmap* bitmap = Gdi_CreateBitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), 32);
    GdiDC* dc = bitmap ? Gdi_CreateMemoryDC(nullptr) : nullptr;
    if (!dc) {
        Gdi_DeleteBitmap(bitmap);
        Msg_ReportMessage(kSevError, kModule, 5, clampToInt(width), clampToInt(height));
        return 0;
    }
    GdiBitmap* held = Gdi_SelectBitmap(dc, bitmap);

    int editor = w->editorMode;
    w->window->deviceContext = dc;
    w->window->background = kGround;
    w->view->screenSize[editor] = WsXY {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    w->view->screenCentre[editor] = WsXY {static_cast<int32_t>(width / 2), static_cast<int32_t>(height / 2)};
    auto worldOf = [&](int64_t n) {
        return static_cast<int32_t>(std::min<double>(std::llround(static_cast<double>(n) * perPixel), INT32_MAX));
    };
    w->view->worldSize[editor] = WsXY {worldOf(width), worldOf(height)};
    w->view->centre[editor] = WsXY {static_cast<int32_t>((static_cast<int64_t>(window.xmin) + window.xmax) / 2),
                                    static_cast<int32_t>((static_cast<int64_t>(window.ymin) + window.ymax) / 2)};
    View_SetVisibleBox(w);
    Disp_DrawLayersOn(w, dc, 1);

    Gdi_SelectBitmap(dc, held);
    Gdi_DeleteDC(dc);
    bool written = writeMonochrome(bitmap, o.lightOnDark, path);
    Gdi_DeleteBitmap(bitmap);
    if (!written) {
        Msg_ReportMessage(kSevError, kModule, 6, path);
        return 0;
    }
    return 1;
}
