#pragma once
// The small schematic picture of the panel dialogs: the panel with its usable area, the step
// images and the symbol boxes, drawn into an owner-drawn control. Made for one draw request and
// dropped after it; it holds no pen or brush between calls.
//
// Lengths are mapped at a fixed logical unit of 127,000 internal units (10 mils), both axes at the
// same scale (the smaller of the two fits), y growing upward; the panel's centre lies at the
// control's centre. Shapes smaller than two device pixels collapse into a pixel or a line.
#include <cstdint>

#include "platform/gdi/gdi_types.h"

struct GdiDC;
struct PanelImage;
struct PanelSettings;
struct PanelSymbolList;
struct SList;
struct VentPattern;
struct Workspace;

class PanelPreview {
public:
    static constexpr int32_t kUnit = 127000;

    // Clears the control (one pixel beyond its rectangle) in the background colour.
    PanelPreview(GdiDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Restore() { mapped_ = false; }

    // Nothing for a size not above 0. A size beyond 714,999,999 has a centred outline: no offset.
    void SetPanelMapping(int32_t width, int32_t height);
    void DrawPanel(const PanelSettings& settings);
    void DrawUsableArea(const PanelSettings& settings);
    void DrawImages(Workspace* w, const PanelImage* first); // each image's label outline, placed
    void DrawSymbolBoxes(Workspace* w, const PanelSettings& settings, const PanelSymbolList& placements);

    // A vent pattern's tile filling the control, its (0, 0) at the lower left corner, framed, with
    // the tile's dots or lines in white. Nothing for a null pattern or an empty tile.
    void DrawDotPattern(const VentPattern* pattern);
    void DrawHatchPattern(const VentPattern* pattern);
    // Nothing for a size not above 0: the square of logical (0, 0)-(w, h) fills the control.
    void SetPatternMapping(int32_t width, int32_t height);
    // Lines of their width, rectangles and circles (filled once a pattern is mapped); other kinds
    // are left out.
    void DrawItems(const SList* items);

    // Internal coordinates to logical units, and logical units to the control's pixels.
    int32_t LogicalX(int32_t x) const { return x / kUnit - offX_; }
    int32_t LogicalY(int32_t y) const { return y / kUnit - offY_; }
    int32_t DeviceX(int32_t lx) const;
    int32_t DeviceY(int32_t ly) const;
    bool Mapped() const { return mapped_; }
    int32_t PixelSize() const { return pix_; }

    // Logical rectangles: the frame black with a white outline, a box white (filled or not).
    void DrawFrame(int32_t l, int32_t t, int32_t r, int32_t b);
    void DrawBox(int32_t l, int32_t t, int32_t r, int32_t b, bool solid);

private:
    GdiDC* dc_;
    int32_t left_, top_, right_, bottom_;
    bool mapped_ = false;
    GdiColor fg_;
    GdiColor bg_;
    int32_t offX_ = 0, offY_ = 0;
    double scale_ = 1.0; // device pixels per logical unit
    bool filled_ = false;
    bool pattern_ = false; // logical (0, 0) at the control's lower left corner
    int32_t extX_ = 0, extY_ = 0;
    int32_t pix_ = 1;    // logical size of two device pixels, at least 1
};
