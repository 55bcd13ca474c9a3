#pragma once
// The Print dialog's page preview: the sheet and its printable area scaled into the preview
// frame, each selected entry's picture as a labelled outline, and the fitting and centring of an
// entry in that area. Pixel lengths and paper lengths convert at f tenths of a millimetre a pixel
// (50,000 database units of paper to the tenth).
#include <cstdint>

#include "platform/gdi/gdi_types.h"

struct GdiDC;
struct PaperInfo;
struct PlotEntry;
struct PlotList;

struct PrtPreview {
    GdiRect frame{};     // the preview frame, in the dialog's client coordinates
    double f = 1.0;      // 0.1 mm of paper a pixel
    GdiRect page{};      // the sheet
    GdiRect printable{}; // its printable area, below the header line when the header is on
};

constexpr int32_t kPrtDbPerTenthMm = 50000;

// 0 when the frame leaves no room or the paper has no size.
int Prt_PreviewLayout(const GdiRect& frame, const PaperInfo& paper, bool header, PrtPreview* out);
int32_t Prt_PreviewPixels(const PrtPreview& p, int32_t db);  // (db / 50,000) / f
int32_t Prt_PreviewToDb(const PrtPreview& p, int32_t pixels); // pixels x f x 50,000
GdiRect Prt_PreviewEntryRect(const PrtPreview& p, const PlotEntry* e);
// The printable area's width and height in database units of paper.
int32_t Prt_PreviewAreaWidth(const PrtPreview& p);
int32_t Prt_PreviewAreaHeight(const PrtPreview& p);
void Prt_PreviewFit(const PrtPreview& p, PlotEntry* e);
void Prt_PreviewCentre(const PrtPreview& p, PlotEntry* e);
// Whether the entry's picture lies inside the printable area, its edges included.
bool Prt_PreviewInside(const PrtPreview& p, const PlotEntry* e);
// The sheets the pictures that overhang the printable area need; 0 when every one fits.
int32_t Prt_PreviewSheetCount(const PrtPreview& p, const PlotList* list);
// The frame light grey, the sheet white over its shadow, the printable area dotted, and each
// selected entry's outline with its label, clipped to the printable area.
void Prt_PaintPreview(GdiDC* dc, const PrtPreview& p, const PlotList* list);
// The outline of a picture being moved, drawn so that drawing it again removes it.
void Prt_PreviewXorRect(GdiDC* dc, const PrtPreview& p, const GdiRect& r);
