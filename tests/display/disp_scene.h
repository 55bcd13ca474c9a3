/*
 * Builds a complete workspace that draws into memory, so that a test can compare single pixels or
 * whole pictures without a visible window. A test places objects through the helpers in world
 * units, draws them with render() or by calling a display function on the workspace, and reads the
 * result back in device pixels through at(), pixels() or countColor(). Flashes name their aperture
 * by its index in a static table, which the aperture service installed by SetUp looks up. That
 * table and the services outlive a single test, so both SetUp and TearDown clear them. Derived
 * fixtures run the base SetUp first and the base TearDown after releasing what they hold, because
 * it destroys the workspace.
 */
#pragma once
// A small drawing scene for the display tests: a workspace with a 32-bit memory bitmap as its
// window DC, a view of 1 pixel per 10,000 units centred on (0, 0), and round, square and ring
// apertures that the model's aperture lookup answers (the aperture module is not linked here).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/app_workspace.h"
#include "display/disp_flash.h"
#include "display/disp_palette.h"
#include "display/disp_pass.h"
#include "display/disp_view.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

// At this scale the 200 by 150 window shows 2,000,000 by 1,500,000 units, with edges at x =
// ±1,000,000 and y = ±750,000.
constexpr int32_t kUnitsPerPixel = 10000;
constexpr int32_t kSceneWidth = 200;
constexpr int32_t kSceneHeight = 150;
// On black, an XOR leaves the pen's own colour (0 ^ c = c), so tests can compare dragged pixels
// with a plain constant.
constexpr GdiColor kSceneBackground = 0x000000;
constexpr GdiColor kSceneHighlight = 0xFFFFFF;

// Frees the layer's NC elements and the design's tool tables when the test ends.
struct SceneNcCleanup {
    // Neither pointer is owned. The object belongs in the test body as a local, so that it runs
    // while the workspace still exists, even when an ASSERT leaves the test early.
    Workspace* w;
    Layer* layer;
    ~SceneNcCleanup()
    {
        Nc_FreeElementList(w, layer, &layer->ncElements);
        Nc_FreeToolTables(w);
    }
};

// A flash shape made of the items of its draw list at the origin; `hole` adds a clear disc.
class TestAperture : public Aperture {
public:
    // Sizes and the hole are full widths in world units, halved where the shape is made; a hole of
    // 0 means none.
    TestAperture(int type, int32_t sizeX, int32_t sizeY, int32_t hole = 0) : type_(type), x_(sizeX), y_(sizeY), hole_(hole) {}
    int GetType() const override { return type_; }
    int GetBaseShape() const override { return type_; }
    int32_t GetSizeX() const override { return x_; }
    int32_t GetSizeY() const override { return y_; }
    // The order is left, top, right, bottom with y upwards: a size of 100,000 by 100,000 gives
    // {-50000, 50000, 50000, -50000}.
    Box GetExtents() const override { return Box {-x_ / 2, y_ / 2, x_ / 2, -y_ / 2}; }
    SList* GetDrawList() const override
    {
        // The list is built on the first call and kept, so later calls return the same items.
        if (drawList)
            return drawList;
        drawList = Node_NewList();
        DrawAttr filled {nullptr, -1, kFillFilled, 0};
        // Any type other than round gets its extents box as a filled polygon.
        if (type_ == kApTypeRound)
            Item_AddCircle(drawList, 0, 0, x_ / 2, &filled);
        else
            Item_AddPolygon(drawList, Vtx_ListFromBox(GetExtents()), &filled, 0, kPolyPlain);
        // The clear disc is appended after the solid shape because it has to cut into what is
        // already drawn.
        if (hole_) {
            DrawAttr clear {nullptr, -1, kFillFilled | kFillClear, 0};
            Item_AddCircle(drawList, 0, 0, hole_ / 2, &clear);
        }
        return drawList;
    }

private:
    int type_;
    int32_t x_;
    int32_t y_;
    int32_t hole_;
};

class DispScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModelServices& s = Model_Services();
        s.resetAll();
        // An index outside the table, such as -1, yields null instead of reading past the vector.
        // The lambda captures nothing and reaches the table through the static apertures().
        s.getAperture = [](Workspace*, int32_t index) -> Aperture* {
            return (index >= 0 && index < static_cast<int32_t>(apertures().size())) ? apertures()[index].get() : nullptr;
        };
        apertures().clear();
        Disp_RegisterFlashCache(); // the flash bitmaps kept on the apertures are freed with them
        w = Ws_Create(nullptr, nullptr, nullptr, kSceneBackground, kSceneHighlight);
        Ws_CreateDesignData(w);
        // The depth must be 32 bits because pixelsOf() reads each row as 32-bit values.
        bitmap = Gdi_CreateBitmap(kSceneWidth, kSceneHeight, 32);
        dc = Gdi_CreateMemoryDC(nullptr);
        // The bitmap the DC came with is kept so that TearDown can select it back: a bitmap should
        // not be deleted while a DC still holds it.
        held = Gdi_SelectBitmap(dc, bitmap);
        w->window->deviceContext = dc;
        w->window->background = kSceneBackground;
        w->window->foreground = kSceneHighlight;
        w->settings->fillMode = 1;
        w->settings->transparentMode = 0;
        w->settings->viewRotation = 0;
        w->settings->backSideShown = 0;
        w->settings->compositeView = 0;
        setView(kSceneWidth * kUnitsPerPixel, kSceneHeight * kUnitsPerPixel);
        layer = Layer_GetOrCreate(w->layers, 0);
        Layer_SetColor(layer, 0);    // flashes red
        Layer_SetAltColor(layer, 2); // draws green
        w->drawAttr->layer = layer;
    }

    // The DC gives up the scene's bitmap before either is deleted. The apertures are cleared
    // before the services are reset, so they go while the flash cache is still registered.
    void TearDown() override
    {
        Gdi_SelectBitmap(dc, held);
        Gdi_DeleteDC(dc);
        Gdi_DeleteBitmap(bitmap);
        Ws_Destroy(w);
        apertures().clear();
        Model_Services().resetAll();
    }

    // unique_ptr keeps each aperture at a fixed address while the vector grows, so pointers handed
    // out by the lookup stay valid.
    static std::vector<std::unique_ptr<TestAperture>>& apertures()
    {
        static std::vector<std::unique_ptr<TestAperture>> table;
        return table;
    }

    // Returns the index to pass to flash() or a padstack. Equal shapes are not merged: each call
    // adds a new index, starting at 0 in each test.
    int32_t addAperture(int type, int32_t x, int32_t y, int32_t hole = 0)
    {
        apertures().push_back(std::make_unique<TestAperture>(type, x, y, hole));
        return static_cast<int32_t>(apertures().size()) - 1;
    }

    // Every editor gets the same view, so a test may switch w->editorMode without setting the view
    // again. The visible box is brought up to date after the last assignment.
    void setView(int32_t worldWidth, int32_t worldHeight)
    {
        for (int e = 0; e < kEditorCount; ++e) {
            w->view->screenSize[e] = WsXY {kSceneWidth, kSceneHeight};
            w->view->screenCentre[e] = WsXY {kSceneWidth / 2, kSceneHeight / 2};
            w->view->worldSize[e] = WsXY {worldWidth, worldHeight};
            w->view->centre[e] = WsXY {0, 0};
        }
        View_SetVisibleBox(w);
    }

    // Pixels as world units: (px, py) pixels right and up of the view centre.
    static int32_t px(double pixels) { return static_cast<int32_t>(pixels * kUnitsPerPixel); }

    // Points are in world units. A null `on` means the scene's own layer, and the item joins the
    // design's items, so render() draws it.
    Item* line(std::initializer_list<GeomPoint> points, int32_t width, uint8_t fill = kFillRoundEnds, Layer* on = nullptr)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a {on ? on : layer, 0, fill, width};
        return Item_CreateLine(w, Dsn_Items(w), v, &a, nullptr, 1);
    }

    // An NC layer (flashes palette 4, draws palette 5) whose tool table has tool 1 of the size;
    // the table belongs to the design (Nc_FreeToolTables).
    Layer* ncLayer(int32_t number, int32_t toolSize)
    {
        Layer* nc = Layer_GetOrCreate(w->layers, number);
        Layer_SetType(nc, kLayerTypeNc);
        Layer_SetColor(nc, 4);
        Layer_SetAltColor(nc, 5);
        NcToolTable* table = Nc_NewToolTable(w, 1);
        Nc_AddTool(table, 1, toolSize);
        Layer_SetNcTableQuiet(nc, table);
        return nc;
    }

    // Always places the flash on the scene's layer; x and y are world units, not pixels.
    NetNode* flash(int32_t aperture, int32_t x, int32_t y)
    {
        return Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, aperture, nullptr, 1);
    }

    void clear(GdiColor color = kSceneBackground)
    {
        GdiBrush* brush = Gdi_CreateSolidBrush(color);
        GdiRect all {0, 0, kSceneWidth, kSceneHeight};
        Gdi_FillRect(dc, &all, brush);
        Gdi_DeleteBrush(brush);
    }

    // Clears first, so the picture holds only what this pass draws and two calls can be compared.
    int render(int noBitmaps = 0)
    {
        clear();
        return Disp_DrawLayersOn(w, dc, noBitmaps);
    }

    GdiColor at(int32_t x, int32_t y) { return Gdi_GetPixel(dc, x, y); }

    std::vector<uint32_t> pixels() { return pixelsOf(dc); }

    // The stride counts bytes, so the row address is formed on a byte pointer before the cast.
    // Only the visible width of each row is copied, which keeps padding out of comparisons.
    static std::vector<uint32_t> pixelsOf(GdiDC* target)
    {
        GdiSurfaceInfo s {};
        Gdi_GetSurface(target, &s);
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < s.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
            out.insert(out.end(), row, row + s.width);
        }
        return out;
    }

    // Raw pixels and GdiColor values need not order their channels alike, so each pixel is
    // converted before it is compared.
    int64_t countColor(GdiColor color)
    {
        int64_t n = 0;
        for (uint32_t p : pixels())
            n += Gdi_PixelToColor(p) == color;
        return n;
    }

    Workspace* w = nullptr;
    Layer* layer = nullptr;
    GdiBitmap* bitmap = nullptr;
    GdiBitmap* held = nullptr;
    GdiDC* dc = nullptr;
};
