#pragma once
// Device contexts and the drawing objects they hold.
//
// DC          a device context: a surface to draw on plus the drawing state (selected pen,
//             brush, font and, for a memory DC, bitmap; raster mode, background mode and colour,
//             text colour and alignment, polygon fill mode, current position, clip rectangle).
// memory DC   a DC over a bitmap selected into it (Gdi_SelectBitmap); it starts with a stock
//             1 x 1 monochrome bitmap, so it draws on nothing until a bitmap is selected.
// window DC   a DC over a window's pixel buffer (Ui_GetPixels); every drawing call shows the
//             pixels it changed (Ui_PresentPixels). A paint DC (Gdi_BeginPaint) is clipped to the
//             paint rectangle and shows it when the paint ends.
// device DC   a DC over a surface another module supplies (GdiDevice): the seam for printer and
//             plotter pages, which render into a page buffer that their module turns into output.
// pen         draws lines and outlines. Width 0 or 1 is a cosmetic one-pixel pen (dashed styles
//             draw only at this width); a wider pen draws solid with round ends and round joins,
//             covering the points within half its width of the path.
// brush       fills interiors: solid, hatched (8 x 8 patterns aligned to the surface origin,
//             their background in the DC's background colour unless the background mode is
//             transparent) or null.
// raster mode (ROP2) how a pen or brush colour P combines with the pixel D already there, bit by
//             bit: copy P, P XOR D, P OR D, and the others below. Drawing twice in XOR mode
//             restores the surface exactly.
// monochrome  a 1-bit surface. A colour draws as white when it lies nearer to white than to
//             black (red + green + blue >= 383), else as black.
//
// Ownership: objects are made by the Gdi_Create* calls and deleted by the caller with their
// Gdi_Delete* call. An object selected into a DC is not deleted (the call fails): select the
// previous object back first. A bitmap is selected into one DC at a time. Stock objects are
// shared; deleting one does nothing.
#include <cstdint>

#include "platform/gdi/gdi_types.h"
#include "platform/ui/ui_window.h"

// Pen styles (Gdi_CreatePen).
constexpr int kGdiPsSolid = 0;
constexpr int kGdiPsDash = 1;       // 18 pixels on, 6 off
constexpr int kGdiPsDot = 2;        // 3 on, 3 off
constexpr int kGdiPsDashDot = 3;    // 9 on, 6 off, 3 on, 6 off
constexpr int kGdiPsDashDotDot = 4; // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
constexpr int kGdiPsNull = 5;

// Hatch styles (Gdi_CreateHatchBrush); the pattern repeats every 8 pixels.
constexpr int kGdiHsHorizontal = 0; // rows y = 0 mod 8
constexpr int kGdiHsVertical = 1;   // columns x = 0 mod 8
constexpr int kGdiHsFDiagonal = 2;  // forward diagonal, down to the right: x - y = 0 mod 8
constexpr int kGdiHsBDiagonal = 3;  // backward diagonal, up to the right: x + y = 0 mod 8
constexpr int kGdiHsCross = 4;      // horizontal and vertical
constexpr int kGdiHsDiagCross = 5;  // both diagonals

// Stock objects.
constexpr int kGdiWhitePen = 0;
constexpr int kGdiBlackPen = 1;
constexpr int kGdiNullPen = 2;
constexpr int kGdiWhiteBrush = 0;
constexpr int kGdiBlackBrush = 1;
constexpr int kGdiNullBrush = 2;
constexpr int kGdiGrayBrush = 3; // RGB 128, 128, 128

// Raster modes (Gdi_SetRop2). With P the pen or brush colour and D the pixel, bit by bit.
constexpr int kGdiR2Black = 1;        // 0
constexpr int kGdiR2NotMergePen = 2;  // NOT (P OR D)
constexpr int kGdiR2MaskNotPen = 3;   // (NOT P) AND D
constexpr int kGdiR2NotCopyPen = 4;   // NOT P
constexpr int kGdiR2MaskPenNot = 5;   // P AND (NOT D)
constexpr int kGdiR2Not = 6;          // NOT D
constexpr int kGdiR2XorPen = 7;       // P XOR D
constexpr int kGdiR2NotMaskPen = 8;   // NOT (P AND D)
constexpr int kGdiR2MaskPen = 9;      // P AND D
constexpr int kGdiR2NotXorPen = 10;   // NOT (P XOR D)
constexpr int kGdiR2Nop = 11;         // D
constexpr int kGdiR2MergeNotPen = 12; // (NOT P) OR D
constexpr int kGdiR2CopyPen = 13;     // P
constexpr int kGdiR2MergePenNot = 14; // P OR (NOT D)
constexpr int kGdiR2MergePen = 15;    // P OR D
constexpr int kGdiR2White = 16;       // 1

// Background modes: whether the gaps of dashed lines, the background of hatches and the cell of
// text are painted in the background colour (opaque) or left alone (transparent).
constexpr int kGdiTransparent = 1;
constexpr int kGdiOpaque = 2;

// Polygon fill modes: alternate (even-odd) and winding (non-zero).
constexpr int kGdiAlternate = 1;
constexpr int kGdiWinding = 2;

// Device capabilities (Gdi_GetDeviceCaps).
constexpr int kGdiCapTechnology = 0; // kGdiTech*
constexpr int kGdiCapHorzSize = 1;   // width in millimetres
constexpr int kGdiCapVertSize = 2;   // height in millimetres
constexpr int kGdiCapHorzRes = 3;    // width in pixels
constexpr int kGdiCapVertRes = 4;    // height in pixels
constexpr int kGdiCapBitsPixel = 5;  // 1 or 32
constexpr int kGdiCapPlanes = 6;     // 1
constexpr int kGdiCapNumColors = 7;  // 2 on a monochrome surface, 16,777,216 on a 32-bit one
constexpr int kGdiCapRasterCaps = 8; // kGdiRc* bits
constexpr int kGdiCapLogPixelsX = 9; // pixels per inch
constexpr int kGdiCapLogPixelsY = 10;

constexpr int kGdiTechRasterDisplay = 1;
constexpr int kGdiTechRasterPrinter = 2;
constexpr int kGdiTechPlotter = 3;
constexpr int kGdiTechMemory = 4;

constexpr int kGdiRcBitBlt = 0x0001; // the device takes bit-block transfers

// A surface supplied by another module. `pixels` hands out the surface to draw on now (32 bits,
// or 1 for a black-and-white page)
// (it may move between calls; 0 when there is none); `changed`, when set, is told which pixels
// a drawing call changed; `release` runs when the DC is deleted. The context is the module's.
struct GdiDevice {
    void* context;
    int (*pixels)(void* context, GdiSurfaceInfo* out);
    void (*changed)(void* context, const GdiRect* rect);
    void (*release)(void* context);
    int technology;
    int32_t dotsPerInchX;
    int32_t dotsPerInchY;
};

// DCs. A memory DC takes its resolution from the reference DC (96 dots per inch without one).
GdiDC* Gdi_CreateMemoryDC(GdiDC* reference);
GdiDC* Gdi_CreateDeviceDC(const GdiDevice* device);
// Deletes a memory or device DC: its selections are given up, its stock bitmap too.
int Gdi_DeleteDC(GdiDC* dc);

// Window DCs (Ui_GetPixels). Gdi_ReleaseDC ends a DC of Gdi_GetDC.
GdiDC* Gdi_GetDC(UiWindow* window);
int Gdi_ReleaseDC(UiWindow* window, GdiDC* dc);
// Ui_BeginPaint with a DC clipped to the paint rectangle; Gdi_EndPaint deletes the DC and calls
// Ui_EndPaint, which shows the painted area.
GdiDC* Gdi_BeginPaint(UiWindow* window, UiPaint* paint);
int Gdi_EndPaint(UiWindow* window, const UiPaint* paint, GdiDC* dc);

// Objects. Widths below 1 give one pixel; styles or hatches out of range give null.
GdiPen* Gdi_CreatePen(int style, int32_t width, GdiColor color);
GdiBrush* Gdi_CreateSolidBrush(GdiColor color);
GdiBrush* Gdi_CreateHatchBrush(int hatch, GdiColor color);
// A bitmap of 1 or 32 bits a pixel, cleared to black; null for other depths, an empty size, more
// than 32,768 pixels a side or more than 1 GiB.
GdiBitmap* Gdi_CreateBitmap(int32_t width, int32_t height, int bitsPerPixel);
// A bitmap of the depth of the DC's surface (monochrome for a memory DC holding a monochrome
// bitmap, 32 bits otherwise).
GdiBitmap* Gdi_CreateCompatibleBitmap(GdiDC* dc, int32_t width, int32_t height);
int Gdi_DeletePen(GdiPen* pen);
int Gdi_DeleteBrush(GdiBrush* brush);
int Gdi_DeleteBitmap(GdiBitmap* bitmap);
GdiPen* Gdi_GetStockPen(int which);
GdiBrush* Gdi_GetStockBrush(int which);
// The pixels of a bitmap (the bitmap keeps them); 0 for a bad handle.
int Gdi_GetBitmapInfo(GdiBitmap* bitmap, GdiSurfaceInfo* info);

// Selection: each returns the object selected before, or null when the DC or the object is bad
// (or, for a bitmap, when the DC is no memory DC or the bitmap is selected elsewhere).
GdiPen* Gdi_SelectPen(GdiDC* dc, GdiPen* pen);
GdiBrush* Gdi_SelectBrush(GdiDC* dc, GdiBrush* brush);
GdiBitmap* Gdi_SelectBitmap(GdiDC* dc, GdiBitmap* bitmap);
GdiFont* Gdi_SelectFont(GdiDC* dc, GdiFont* font);
GdiPen* Gdi_GetCurrentPen(GdiDC* dc);
GdiBrush* Gdi_GetCurrentBrush(GdiDC* dc);
GdiBitmap* Gdi_GetCurrentBitmap(GdiDC* dc);
GdiFont* Gdi_GetCurrentFont(GdiDC* dc);

// State. Setters return the previous value; 0 (or kGdiInvalidColor) for a bad DC or value.
// A new DC has: black one-pixel pen, white brush, the stock font, copy-pen, opaque background
// in white, black text, alternate filling, top-left text alignment, position (0, 0), no clip.
int Gdi_SetRop2(GdiDC* dc, int rop2);
int Gdi_GetRop2(GdiDC* dc);
int Gdi_SetBkMode(GdiDC* dc, int mode);
int Gdi_GetBkMode(GdiDC* dc);
GdiColor Gdi_SetBkColor(GdiDC* dc, GdiColor color);
GdiColor Gdi_GetBkColor(GdiDC* dc);
GdiColor Gdi_SetTextColor(GdiDC* dc, GdiColor color);
GdiColor Gdi_GetTextColor(GdiDC* dc);
int Gdi_SetPolyFillMode(GdiDC* dc, int mode);
int Gdi_GetPolyFillMode(GdiDC* dc);
// Clip rectangle: drawing stays inside it (and inside the surface); null removes it.
int Gdi_SetClipRect(GdiDC* dc, const GdiRect* rect);
int Gdi_GetClipBox(GdiDC* dc, GdiRect* rect); // the clip rectangle within the surface

int Gdi_GetDeviceCaps(GdiDC* dc, int index);
// The surface the DC draws on now (a window DC's may move when the window is resized).
int Gdi_GetSurface(GdiDC* dc, GdiSurfaceInfo* info);

// Frees the fonts, the text engines and the stock objects (the end of the program, and tests
// that look for leaks); the next call makes them again.
void Gdi_Shutdown();
