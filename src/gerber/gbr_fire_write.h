#pragma once
// Fire 9XXX output: an RS-274-D body after a parameter block and an aperture block that the
// plotter reads from "G04%" comment lines. Every line is "G04%" + KEY=VALUE; + '%', the export
// end-of-block character and a line end. A Fire file has one merge polarity, so a composite is a
// set of files, one a layer, each naming the next (NEXT with NFLG=M; the last names "-" with
// NFLG=P).
//
// Glossary. Background: 1 for a negative image (IMTP=NEGATIVE), -1 for a positive one. Drawing
// polarity: 1 when the file's data exposes, -1 when it scratches; MRGE is PAINT when the data
// differs from the background, SCRATCH otherwise. Polygon D-codes: four D-codes above every
// defined and used one, the first two exterior (POEX), the last two interior (POIN).
#include <cstdint>
#include <string>
#include <vector>

struct GbrWriter;
struct Item;
struct Layer;
struct NetNode;
struct WalkVentObjects;
struct Workspace;

// One file of a layer's vent chain: objects of the panel's vents in one drawing polarity, which the
// file paints or scratches before the chain goes on. Polygons are written by their outline alone
// (an area of the exterior D-codes: a vent's voids are polygons of the file after it, in the
// opposite polarity), lines as draws, nodes as flashes. The objects are borrowed from the writer's
// vent lists.
struct GbrFireVentFile {
    std::string path; // the file the chain goes on to; the last names the layer's next file
    int polarity = 1;
    std::vector<const Item*> items;
    std::vector<const NetNode*> nodes;
};

// The vent files of one layer, in chain order. A file with voids, or a clear vent's fill, starts a
// file of the opposite polarity; its names are "<main path without extension>_S.vNN" for a file
// in polarity 1 and "_P.vNN" otherwise, numbered from 1 for the layer.
struct GbrFireVentChain {
    std::string base; // the main path without its extension
    int counter = 0;
    std::vector<GbrFireVentFile> files;
};
std::string Gbr_FireVentFileName(const std::string& base, int polarity, int counter);
// The chain of the layer's vent objects drawn in the drawing polarity; empty without vents.
void Gbr_FireCollectVents(GbrFireVentChain* chain, const std::string& mainPath,
                          const std::vector<WalkVentObjects>& vents, int drawingPolarity);
// The chain's end: the layer's own data follows the last file in the drawing polarity and names
// the layer's next file (empty: none). Nothing for an empty chain.
void Gbr_FireEndChain(GbrFireVentChain* chain, const std::string& next, int drawingPolarity);

// A step file of a panel layer: the board's layer as a Fire file of its own, which the panel's file
// names (SUBF) with a D-code and a quarter turn and places at every image of that turn by a flash.
struct GbrFireStep {
    std::string path;
    int32_t dcode = 0;  // D-code number
    int rotation = 0;   // quarter turns counter-clockwise, 0 to 3 (the SUBF rotation code)
};

struct GbrFireFile {
    int background = -1;
    int drawingPolarity = 1;
    int mirrored = 0;
    std::string path; // the file written; FILE names it without directory
    std::string next; // the next file of the set; empty or "-" for none
    int32_t polygonDcodes[4] = {0, 0, 0, 0}; // D-code numbers: exterior 1, 2, interior 1, 2
    Layer* layer = nullptr; // the layer written; its extents place swapped axes (YOFS)
    // The panel's file of a layer repeated by the plotter: the step files it places, then the
    // panel's own objects (the writer's panel lists). Empty for any other file.
    std::vector<GbrFireStep> steps;
    // A file of the layer's vent chain: its vent objects come first (null: none); the layer's own
    // data and M02 follow only in the chain's last file.
    const GbrFireVentFile* vents = nullptr;
    bool layerData = true;
};

// The D-code numbers of the four indexes that follow the highest defined and the highest used
// index of the table, passing over the D-codes of the step files.
void Gbr_FirePickPolygonDcodes(const Workspace* w, int32_t numbers[4], const std::vector<GbrFireStep>& steps = {});

// The quarter turn (0 to 3) of an image angle within 0.001 degree of 0, 90, 180 or 270 (any
// multiple of 360 degrees apart); -1 for any other angle.
int Gbr_FireQuarterTurn(double angle);
// The step files of one panel layer: one for every quarter turn the images take (in the order of
// the first image of each), each with the D-code of the first index of the table that is neither
// defined nor used nor another step file's. False, with the list as far as it got, when the panel
// has no images, an image is turned by another angle, or the table has no free D-code.
bool Gbr_FirePlanSteps(const Workspace* w, const std::string& path, std::vector<GbrFireStep>* steps);
// "<path without extension>.sNN" (two digits at least) for the counter of the export.
std::string Gbr_FireStepFileName(const char* path, int counter);

// The parameter block (G04%FILE= ... G04%EOP.) and the aperture block (G04%APR ... G04%EOA.: every
// used D-code as its contour). The table's used marks must be set. 0, or 1 after a failed write.
// With the film size option the block gives the film box in whole inches (FSZE, height first when
// the axes are swapped); with the swap-axes option it swaps the axes (CROS=Y, MIRR=Y and the
// offsets that bring the layer's extents back onto the film) instead of MIRR=N and CROS=X.
int Gbr_FireWriteParameters(GbrWriter* g, const GbrFireFile& file);
int Gbr_FireWriteApertures(GbrWriter* g);

// A whole Fire file of the layer: the header comments when compositeName is given ("" for a
// layer alone), the two blocks, the body in the file's drawing polarity and M02.
int Gbr_FireWriteLayer(GbrWriter* g, Layer* layer, const GbrFireFile& file, const char* compositeName);
// The vent objects of a chain file: its flashes, then its draws and areas, from a fresh D-code.
int Gbr_FireWriteVents(GbrWriter* g, const GbrFireVentFile& file);
