#pragma once
// ZedeZivi: the shown layers of a design put side by side on film layers, so that several layers
// plot on one sheet of film. The journaled statements keep the parameters of the design
// ("panel_spread@", "panel_dimension@", "panel_spacing@", "panel_outline@", "panel_centerimg@",
// "panel_mode@", "panel_copies@"); "panelization@" places a copy of every shown layer in use in a
// grid of cells on the target layer, taking a further film layer ("afilm<n>.gbr") whenever a film
// is full.
//
// Glossary. Image: the extents of the shown layers (width W, height H), the same for every layer.
// Cell: where one image goes, the image grown by the margin on each side. Pitch: the distance from
// one cell to the next. Spacing mode: Space Between (the image spacing is the gap between cells)
// or Offset (it is the pitch itself). Centre images: the film less its borders is cut into equal
// cells and each image is centred in its own, the image spacing unused. Every quotient of the grid
// truncates toward zero; lengths are internal units, their products 64-bit.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct Workspace;

constexpr int32_t kZzSpaceBetween = 1006;
constexpr int32_t kZzOffset = 1007;

// The parameters of a design's ZedeZivi runs, with their defaults.
struct ZedeZiviParams {
    int32_t spread = 0;      // 1: "panelization@" places images
    int32_t targetLayer = 0; // the number of the first film layer
    int32_t filmX = 0, filmY = 0;
    int32_t spaceX = 0, spaceY = 0; // the image spacing
    int32_t spacingMode = kZzSpaceBetween;
    int32_t outline = 1;
    int32_t outlineMargin = 0;
    int32_t outlineValue1 = 10, outlineValue2 = 0; // kept for the statement, not used here
    int32_t borderX = 0, borderY = 0;
    int32_t panelMode = 4;                       // kept for "panel_mode@", not used here
    double copiesX = 1.0, copiesY = 1.0;         // kept for "panel_copies@", not used here
    int32_t extents[4] = {715000000, -715000000, -715000000, 715000000}; // xmin, ymax, xmax, ymin
    int32_t centreImages = 1;
};

// The grid of a film for images W by H with the margin m around each: columns and rows, either
// possibly 0 (nothing fits).
struct ZzGrid {
    int32_t columns = 0;
    int32_t rows = 0;
};
ZzGrid ZedeZivi_GridSize(const ZedeZiviParams& p, int32_t imageW, int32_t imageH, int32_t margin);
// The smallest grid (columns first, then rows) that holds n images; the grid as it is when it
// holds fewer than n.
ZzGrid ZedeZivi_ShrinkGrid(ZzGrid grid, int32_t n);
// 1 when n images fit on one film, 2 when more films are needed, 3 when not even one fits.
int ZedeZivi_FitCheck(const ZedeZiviParams& p, int32_t imageW, int32_t imageH, int32_t n);

// The arrangement the dialog's confirmation shows: the film (0, 0)-(filmX, filmY) and a cell for
// each image on the first film (rows of a column from the bottom, then the next column), each with
// its layer's label of a tenth of the cell's height at the middle of its left side. Images beyond
// the first film get no cell.
struct ZzPreviewCell {
    int32_t layer = 0; // the layer's number
    Box box{};
    GeomPoint label{};
};
struct ZzPreview {
    int32_t filmX = 0, filmY = 0;
    ZzGrid grid;
    int32_t labelHeight = 0;
    std::vector<ZzPreviewCell> cells;
};
// The preview for the working values and the numbers of the shown layers in use, in list order:
// the grid shrunk to their number; centred images sit in the middle of equal cells without
// margin; otherwise the cells, grown by the margin (the outline margin with Space Between and the
// outline on, else 0), are centred on the film as a block. No cell when the grid is empty.
ZzPreview ZedeZivi_PreviewLayout(const ZedeZiviParams& p, const std::vector<int32_t>& layers);

// The design's parameters, made with their defaults when missing; null without a workspace.
ZedeZiviParams* ZedeZivi_Params(Workspace* w);
// The name the next film layer takes ("afilm<n>.gbr"); the counter starts at 1 for every design.
int32_t ZedeZivi_NextFilmNumber(const Workspace* w);

// "panelization@": with spread set, the shown layers in use before the target layer are copied in
// a grid onto film layers from the target layer on, without undo (the journal is cleared); then
// every layer not kept off is hidden but the film layers, and the first of them becomes current.
// 1; 0 when nothing was placed (spread off, no image, no grid, no target layer).
int ZedeZivi_PanelizationOp(Workspace* w);

// A size as ZedeZivi's dialog reads it: from the first digit or point the number x, then the next
// number y (y = x without one); signs are not read. Inches in a mil workspace, else the
// workspace's unit. x and y untouched for a text without a number.
void ZedeZivi_ParseSize(const Workspace* w, const char* text, int32_t* x, int32_t* y);

// Utilities > Panelization > Zedezivi (command 613): without a shown layer in use a warning;
// otherwise the dialog "ZEDEZIVI_DLG" over a working copy of the parameters (made afresh unless a
// rejected confirmation reopens it), a fit check that keeps the dialog open when not one image fits,
// a warning when more films are needed, and the confirmation over the preview of the first film
// (taken away again when rejected), whose OK issues the statements that
// keep the values and "panelization@". 1 when the statements were issued.
int ZedeZivi_Run(Workspace* w);
struct UiDlgTemplate;
const UiDlgTemplate* ZedeZivi_DialogTemplate();
void ZedeZivi_RegisterCommand();

// Registers operations 10111 "panel_spread@", 10113 "panel_dimension@", 10114 "panel_spacing@",
// 10115 "panel_outline@", 10116 "panelization@", 10372 "panel_copies@", 10373 "panel_mode@" and
// 10543 "panel_centerimg@".
void ZedeZivi_RegisterOps();
