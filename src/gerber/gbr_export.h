#pragma once
// Gerber export: the writer of one RS-274-D or RS-274-X file, from the block writers up to the
// whole file of a layer or a composite.
//
// Glossary. Slot 0: the photoplotter's number format and output options in the workspace settings
// (unit, digits, zero suppression, absolute or incremental, format type, end-of-block character,
// modal flag, photo-expose mode, line ends, header comments, step and repeat). Rounded value: a
// coordinate as the file holds it, converted back to internal units. Positions are compared and
// remembered in file units, so incremental differences never accumulate rounding errors. Polarity
// state: 0 unknown, 1 dark (%LPD), -1 clear (%LPC). Drawing polarity: the polarity a layer's
// material is written in (-1 for a negative layer alone; the entry's for a composite entry).
//
// Every writer answers 0, or 1 once a write failed (reported once, catalogue 413/236); after a
// failure the writer writes nothing more, so a sequence of calls needs one check at its end.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gerber/gbr_import.h"
#include "walk/walk_flatten.h"

struct Layer;
struct SList;
struct Workspace;

// The state of one export, owned by its caller: the file, the options read once from slot 0 and
// what was last written.
struct GbrWriter {
    Workspace* w = nullptr;
    FILE* f = nullptr;
    int error = 0;
    // options of slot 0
    int32_t formatType = 1; // 0 RS-274-D, 1 RS-274-X
    int32_t unit = 0;       // 0 inch, 1 millimetre
    int32_t zeros = 0;      // 0 leading omitted, 1 trailing omitted, 2 none omitted
    int32_t incremental = 0;
    int32_t intDigits = 2, decDigits = 3;
    char eob = '*';
    GbrFileScale scale {false, 10.0};
    bool modal = true, photoExpose = false, includeCr = true, headerComments = true, useStepRepeat = true;
    std::string stamp; // the first header comment: program, version and date
    // Added to every coordinate pair written: the offset of a step-and-repeat copy written out.
    int32_t shiftX = 0, shiftY = 0;
    // what was written
    int64_t lastFileX = 0, lastFileY = 0; // the last pair written, in file units
    bool firstCoord = true, bothCoords = true, g75Pending = true;
    int32_t currentDcode = -1;
    bool arcQuestionsOff = false; // "Ignore All" was answered to a collapsing arc of this layer
    // RS-274-X: polygons with voids are written as trapezoids, without nesting (the layers of a
    // composite after its first, when [Photoplotter] Allow_Export_Of_Polygons_As_Trapazoids allows).
    bool trapezoids = false;
    // RS-274-X: the I step of every %SR is written negated (the mirrored image's own step form,
    // Gx_SetMivatecMirror).
    bool stepMirror = false;
    int polarity = 0;
    int32_t reportFlags = 0; // bit 0: an area was written into an RS-274-D file
    int32_t withoutAperture = 0; // draws, arcs and circles left out: no D-code could be given them
    // Fire 9XXX: the aperture indexes of the exterior (0, 1) and interior (2, 3) polygon D-codes of
    // the file (-1 before a Fire layer body sets them), the next of each pair to use, and whether
    // voids alternate between the two interior ones (else they always take the first).
    int32_t fireDcodes[4] = {-1, -1, -1, -1};
    int fireExteriorNext = 0, fireInteriorNext = 0;
    bool fireAltDcodes = true;
    // The D-code index of the round aperture each width of the objects drawn by a width stands
    // for in this file; -1 for a width the D-code table had no room for.
    std::map<int32_t, int32_t> widthApertures;
    std::string pending; // written text not yet handed to the file
    // The panel editor's export: each layer's objects and flashes are those the panel shows (its
    // own, then the board placed into every step image), kept here for the file's time; a layer
    // not listed is written from the design's own lists.
    struct LayerLists {
        SList* items;
        SList* nodes;
    };
    std::map<const Layer*, LayerLists> imageLists;
    // With the plotter's own step and repeat: imageLists hold the board in the first image only,
    // panelLists the panel's own objects, and every layer repeats the first image on the grid.
    std::map<const Layer*, LayerLists> panelLists;
    // Fire 9XXX with step files: panelLists hold the panel's own objects and the board is written
    // from the design's own lists into the step files.
    bool fireSteps = false;
    // Fire 9XXX from the panel: the vent patterns' objects are kept out of the lists above and
    // held here, pattern by pattern, for the layer's chain of vent files.
    bool fireVents = false;
    std::map<const Layer*, std::vector<WalkVentObjects>> ventLists;
    bool panelPhase = false; // the layer's lists are the panel's own (panelLists)
    bool imageGrid = false;
    int32_t gridI = 0, gridJ = 0, gridX = 1, gridY = 1;
};

// The panel editor's lists of the layers for one export, made before the D-codes are marked (the
// turned images make their turned apertures) and freed with the object: every image written out,
// or, in RS-274-X with the plotter's step and repeat in effect and the images on a grid, the
// panel's own lists and the first image's. Nothing when not wanted.
class GbrImageLists {
public:
    GbrImageLists(GbrWriter* writer, const std::vector<Layer*>& layers, bool wanted);
    ~GbrImageLists();
    GbrImageLists(const GbrImageLists&) = delete;
    GbrImageLists& operator=(const GbrImageLists&) = delete;

private:
    GbrWriter* g;
};

// Reads slot 0 of the workspace into a writer for the file; the writer starts a new file. The
// writer holds back up to 64 KB of text: Gbr_FlushWriter hands it to the file (before anything
// else writes to the file, and at the end); a file that cannot take it makes the writer's error
// kGbrWriteFailed, unreported, for the caller that knows the file's name.
void Gbr_StartWriter(GbrWriter* g, Workspace* w, FILE* f);
int Gbr_FlushWriter(GbrWriter* g);

// Coordinates. Gbr_FormatCoord: the digits of the value in slot 0's format (out holds 24
// characters). Gbr_RoundValue: the value as written, back in internal units.
int Gbr_FormatCoord(const GbrWriter* g, int32_t value, char* out);
int32_t Gbr_RoundValue(const GbrWriter* g, int32_t value);

// Blocks.
int Gbr_WriteEob(GbrWriter* g);
int Gbr_WriteWord(GbrWriter* g, const char* text); // the text, no end of block
int Gbr_WriteBlock(GbrWriter* g, const char* text); // the text and the end of block
int Gbr_WriteXY(GbrWriter* g, int32_t x, int32_t y);
int Gbr_SelectDcode(GbrWriter* g, int32_t index);
int Gbr_WritePath(GbrWriter* g, const SList* vertices, int32_t index);
// Counter-clockwise arc from start to end about start + (i, j); start equal to end is a full circle.
int Gbr_WriteArcBlocks(GbrWriter* g, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t i, int32_t j);
// An arc item. An arc whose start and end round to the same value on the axis they differ most
// along (the one of the larger centre offset when both differ) would turn into a full circle in
// the file: the user is asked (413/3): OK writes it, Ignore All writes it and every such arc of
// the layer, Cancel answers 1 and ends the export without a write-error message.
int Gbr_WriteArc(GbrWriter* g, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t index);
int Gbr_WriteCircle(GbrWriter* g, int32_t cx, int32_t cy, int32_t radius, int32_t index);
int Gbr_WriteFlash(GbrWriter* g, int32_t x, int32_t y, int32_t index);
// A filled outline: between G36 and G37 (closed or not; the plotter closes it), in a Fire 9XXX file
// drawn with the exterior polygon D-codes in turn. Gbr_WriteVoidRegion: a void's outline, in a
// Fire file drawn with an interior polygon D-code; it sets no report flag.
int Gbr_WriteRegion(GbrWriter* g, const SList* outline);
int Gbr_WriteVoidRegion(GbrWriter* g, const SList* outline);
// RS-274-X layer polarity: %LPD or %LPC when the state differs from the wanted polarity; nothing
// in other formats.
int Gbr_SetPolarity(GbrWriter* g, int polarity);
// The G04 lines of the stamp, the design, the layer and the composite (names made block-safe).
int Gbr_WriteHeaderComments(GbrWriter* g, const Layer* layer, const char* compositeName);
// The text with every character that would end a block or a section early ('*', '%', control
// characters) made '_': names written into comments and statements.
std::string Gbr_BlockSafeText(const char* text);

// RS-274-X parameter blocks of a file: %FS, %MO, %SF, %MI (with %OF for a mirrored image), %IP,
// then the macros and definitions of the used D-codes. mirrored and negative are those of the
// layer alone or of the composite.
int Gx_WriteParameters(GbrWriter* g, int mirrored, int32_t mirrorOffset, bool hasOffset, bool positiveImage);
int Gx_WriteLayerName(GbrWriter* g, const char* name);
// "%SRX<x count>Y<y count>I<i step>J<j step>*%" with the steps in the file unit, trimmed; the I
// step negated when the writer's step mirror is set.
int Gx_WriteStepRepeat(GbrWriter* g, int32_t iStep, int32_t jStep, int32_t xCount, int32_t yCount);
// The D-code index an object drawn by a width (no D-code) is written with: the round aperture of
// that diameter, an equal entry of the design's D-code table or one added to it (journalled with
// the table's other changes), found once per width and export; -1 when the width is not positive
// or the table is full.
int32_t Gbr_WidthAperture(GbrWriter* g, int32_t width);
// Whether a step-and-repeat index's offsets and the base (0, 0) form a full regular grid; its
// counts and steps.
// Whether the panel's images form a full regular grid that the plotter can repeat from the first
// image: every angle within 0.001 degree of 0 (or 360), the first image the lowest and leftmost,
// and every row and column on one step; its counts and steps (1, 1 and 0, 0 when not).
bool Gx_StepGridOfImages(const Workspace* w, int32_t* iStep, int32_t* jStep, int32_t* xCount, int32_t* yCount);
bool Gx_StepGridOfTable(const Workspace* w, int index, int32_t* iStep, int32_t* jStep, int32_t* xCount,
                        int32_t* yCount);

// The used marks of the D-code table become the apertures the layers' objects name (their flashes,
// draws and the fills of filled polygons) and the round apertures of the widths of objects drawn by
// a width, found or added now into the writer's width map (g->w the design), so that every file
// written with that map defines the D-codes it selects.
void Gbr_MarkUsedApertures(GbrWriter* g, const std::vector<Layer*>& layers);

// The body of one layer in the drawing polarity: the polygons (RS-274-X: nested, voids in the
// opposite polarity), the flashes and the other objects; objects of a step-and-repeat index are
// written once under %SR when its offsets form a grid (RS-274-X), else at every offset.
int Gbr_WriteLayerBody(GbrWriter* g, Layer* layer, int drawingPolarity);

// One object as the layer body writes it: a draw, arc or circle with its D-code (or its width's
// round aperture), a rectangle, a text, a filled polygon's fill draws and nodes; no outline.
struct Item;
int Gbr_WriteObject(GbrWriter* g, const Item* item);

// A whole file: the layer (layerNumber, compositeNumber -1) or the composite's entries in order,
// in slot 0's format type (RS-274-D or RS-274-X). The used marks of the D-code table are set
// from the exported objects. Draws, arcs and circles that name no D-code (drawn by a width) are
// written with the round aperture of their width (Gbr_WidthAperture); those that cannot be given
// one are left out and counted in a warning. 0, 1 after a failed write, 2 for nothing to export
// (no such layer or composite, or a format type this writer does not write), reported. stamp: the
// text of the first header comment; null for the program's version and the date now.
// panelImages: the panel has step images and the export came from the panel editor: every layer
// is written as the panel shows it, every image written out.
int Gbr_ExportToStream(Workspace* w, FILE* f, int32_t layerNumber, int32_t compositeNumber,
                       const char* stamp = nullptr, bool panelImages = false);
// The decimals a file in slot 0's unit needs to hold the design's precision (its unit and
// resolution): 4 in inches and 3 in millimetres for 0.1 mil, at most kGbrMaxFineDecimals. An
// RS-274-X file is written with at least these decimals, whatever slot 0's format says.
constexpr int32_t kGbrMaxFineDecimals = 6;
int32_t Gbr_DecimalsForPrecision(const Workspace* w);
// The item and node lists a layer is written from (the design's, or the panel's for the layer);
// the design's own lists leave out what the nets hold (gerber/internal/gbr_layer_data.h walks it all).
SList* Gbr_LayerItems(const GbrWriter* g, const Layer* layer);
SList* Gbr_LayerNodes(const GbrWriter* g, const Layer* layer);
bool Gbr_HasFlattenedLists(const GbrWriter* g, const Layer* layer);
// Whether the layers of a composite after its first may have their polygons with voids written as
// trapezoids ([Photoplotter] Allow_Export_Of_Polygons_As_Trapazoids, any value but "No").
bool Gbr_TrapezoidsAllowed();
// The step mirror of a file whose image is mirrored (mirrored nonzero): set only when [Photoplotter]
// Mivatec_Compatible_MI says "No" in so many words; "Yes", any other value and a missing key keep
// the I steps of %SR as the design has them, which is what readers that mirror the repeated
// image with the rest expect. An unmirrored image never negates.
void Gx_SetMivatecMirror(GbrWriter* g, int mirrored);
// The same into a file written atomically: a temporary file beside the path is renamed over it
// once complete, so a failed export leaves the previous file as it was (and reports).
int Gbr_ExportFile(Workspace* w, const char* path, int32_t layerNumber, int32_t compositeNumber,
                   bool panelImages = false);
