#pragma once
// Drawing one layer or one composite onto a printer's or plotter's device context: the same
// per-layer drawing as the screen through a draw context for the device, a transform that maps a
// world box onto the page, no culling, and the colours of the job.
//
// Page placement: the job's world box is centred on the view centre; its lower-left (or, with
// the page axes flipped or turned, whichever) corner lands at the page offsets, which are world
// units scaled by the job's scale. The world box shown (the pass's cull box) is the page size in
// world units, doubled where the zoom factor is 0.5 and so on, centred on the job's box.
#include <cstdint>
#include <vector>

#include "display/disp_ctx.h"
#include "model/geom_types.h"

struct FlashRows;
struct Workspace;

// What the printing code hands the engine; only these fields are read.
struct PrintJob {
    GdiDC* dc;               // the printer's or plotter's device context
    int32_t number;          // layer number (from 0) or composite number
    double scale;            // device units per world unit
    double zoom;             // multiplies the scale; below 1 also enlarges the world box shown
    int32_t pageWidth;       // printable size, device units
    int32_t pageHeight;
    int32_t pageOffsetX;     // world units from the world box's corner to the page origin
    int32_t pageOffsetY;
    Box worldBox;            // {xmin, ymax, xmax, ymin}
    GdiColor drawColor;      // draws and brushes
    GdiColor flashColor;     // pens
    int32_t fillMode;        // 1 filled
    int32_t keepY;           // nonzero: y is not flipped on the device
    int32_t rotate;          // nonzero: the output is turned by 270 degrees
    int32_t mirror;          // nonzero: x is mirrored
    int32_t singleColor;     // nonzero: every object in the job's colours
};

// 1 drawn; 0 for a bad job or workspace, or (composite) a composite that does not exist.
int Disp_PrintLayer(Workspace* w, PrintJob* job);
int Disp_PrintComposite(Workspace* w, PrintJob* job);
// The layer of that number (made when missing) in the pass's four colours.
void Disp_DrawPrintLayer(Workspace* w, int32_t number, DrawCtx* ctx, FlashRows* rows);

// Sets every field of a pass on the job's device. The caller frees it with Disp_FreeDrawContext.
void Disp_InitPrintContext(Workspace* w, DrawCtx* ctx, ViewXform* xf, GdiCache* cache, const PrintJob* job);
// The view centre (the job's box centre) and the screen centre that put the box's corner at the
// page offsets.
void Disp_PrintXformOffsets(ViewXform* xf, const PrintJob* job);
Box Disp_PrintViewBox(const PrintJob* job);

struct PrintSavedLayer {
    int32_t number;
    int32_t colour;
    int32_t altColour;
};

// The view state a print pass saves and gives back: the editor's circuit-images switch, the
// composite view and number, palette entries 0 and 1, and the colours of the current layers.
struct PrintViewState {
    int32_t editor;
    int32_t circuitImages;
    int32_t compositeView;
    int32_t compositeId;
    uint32_t palette[2];
    std::vector<PrintSavedLayer> layers;
};

// Saves the view state into the pass's record (a print inside another keeps its own), and gives
// it back; each layer's colours go back to the layer of the same number (made when missing).
// Push answers 0 without a workspace or memory; the caller then does not pop.
int Disp_PushPrintView(Workspace* w, PrintViewState* saved);
void Disp_PopPrintView(Workspace* w, const PrintViewState* saved);
// Every member layer of the job's composite takes colour index 1 and alternate index 0.
void Disp_SetCompositePrintColors(Workspace* w, const PrintJob* job);
// Fills the job's world box with its draw colour (a composite with a dark background).
void Disp_DrawPrintBackground(DrawCtx* ctx, const PrintJob* job);
