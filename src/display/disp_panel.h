#pragma once
// The Panel editor's view: the board repeated once per step image (shifted, or through the
// image's matrix when the image is turned), the panel's own items, nodes and symbol instances on
// each layer, its NC data, and the outlines of images and symbol instances; and the view redraw
// pass that draws it all, on the window or onto a print job's page.
//
// Image group  the placements of one pass: the first image's box and, for every image whose placed
//              box touches the pass's cull box (every image when culling is off), its offset from
//              the first image. The board's data is taken to lie where the first image puts it.
#include <cstdint>

#include "display/disp_ctx.h"
#include "model/geom_types.h"

struct FlashRows;
struct Layer;
struct LayerOrderEntry;
struct PanelImage;
struct PrintJob;
struct Workspace;

struct ImagePlacement {
    ImagePlacement* next;
    int32_t dx; // how far the image moves the board (its location less the design's anchor)
    int32_t dy;
    const PanelImage* image;
};

// The off-screen image bitmap of a group: the first image rendered once (on black) and blitted
// at every placement with source OR destination; owned by the group.
struct ImageBitmap {
    GdiDC* dc;
    GdiBitmap* bitmap;
    GdiBitmap* held; // what the memory DC held before
    int32_t width;   // pixels: the largest image box scaled, plus 3
    int32_t height;
};

struct ImageGroup {
    ImageGroup* next;
    int32_t flag; // an image bitmap was made for the group
    Box box;      // the first image's box
    ImagePlacement* first;
    ImagePlacement* last;
    ImageBitmap image;
};

// An image turned by no more than this (degrees) is drawn shifted, not through its matrix.
constexpr double kImageAngleTolerance = 0.001;

ImageGroup* Disp_NewImageGroup(); // null without memory
// Adds group 0 of the panel's images to *groups (at its head) with the largest image box; 0 when
// there is no panel data or no memory.
int Disp_CollectPanelImages(Workspace* w, int32_t* largestWidth, int32_t* largestHeight, ImageGroup** groups,
                            const DrawCtx* ctx);
// The placements of the group with the key (0), or null.
ImagePlacement* Disp_FindImageGroup(int32_t key, ImageGroup* groups);
void Disp_FreeImageGroups(ImageGroup* groups);

// Collects group 0 and, when the panel repeats its images as a bitmap, the pass may use bitmaps,
// the circuit images are on, every image is turned as the first one and the largest image fits the
// window, makes the group's image bitmap; 1 when it did. The negative and composite views keep drawing layer by layer.
int Disp_PrepareImageMask(Workspace* w, DrawCtx* ctx, ImageGroup** groups);
// Renders the used layers of the order once into the bitmap, as the first image shows them, and
// blits it at every placement of group 0. The bitmap holds the first image's box and one pixel
// around it: what the board draws beyond its border box is cut off there.
void Disp_DrawPanelImageBitmap(Workspace* w, DrawCtx* ctx, ImageGroup* groups, FlashRows* rows,
                               LayerOrderEntry* order);
// The layer once per placement of group 0, in the objects the caller selected.
void Disp_DrawPanelImagesOfLayer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows,
                                 const ColorObjects* objects, ImageGroup* groups);
// The panel's own data on the layer: NC elements on an NC layer; else vents, items and symbol
// items in the draw objects, nodes and symbol nodes in the flash objects.
void Disp_DrawPanelLayer(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects);
void Disp_DrawPanelNcLayer(Workspace* w, Layer* layer, DrawCtx* ctx, FlashRows* rows);
// Every image's board outline, filled grey (the circuit images switched off).
void Disp_DrawPanelImageOutlines(Workspace* w, DrawCtx* ctx, FlashRows* rows);
// One image (a selected panel item) in the mode: with the circuit images on, every used layer of
// the view at the image's place; otherwise its outline, filled in the mode's colour (grey in
// mode 0).
void Disp_DrawPanelImage(Workspace* w, const PanelImage* image, DrawCtx* ctx, FlashRows* rows, int mode);
// The placed box of every symbol instance, grey and unfilled.
void Disp_DrawPanelSymbolBoxes(Workspace* w, DrawCtx* ctx);
// One layer of the Panel editor: the panel's data and, with the circuit images on, every
// image's; in the caller's objects, or (Pieces) in the layer's own colours.
void Disp_DrawPanelLayerWith(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows, const ColorObjects* objects);
void Disp_DrawPanelLayerPieces(Workspace* w, DrawCtx* ctx, Layer* layer, FlashRows* rows);

// The view redraw pass: every layer of the view (or, with a print job, the job's layer or
// composite) with the panel's data and images. Answers 1 when broken off by user input.
int Disp_DrawView(Workspace* w, int noBitmaps, PrintJob* job, int composite);
int Disp_RedrawView(Workspace* w, int noBitmaps);
