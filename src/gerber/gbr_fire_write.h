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

struct GbrWriter;
struct Layer;
struct Workspace;

struct GbrFireFile {
    int background = -1;
    int drawingPolarity = 1;
    int mirrored = 0;
    std::string path; // the file written; FILE names it without directory
    std::string next; // the next file of the set; empty or "-" for none
    int32_t polygonDcodes[4] = {0, 0, 0, 0}; // D-code numbers: exterior 1, 2, interior 1, 2
    Layer* layer = nullptr; // the layer written; its extents place swapped axes (YOFS)
};

// The D-code numbers of the four indexes that follow the highest defined and the highest used
// index of the table.
void Gbr_FirePickPolygonDcodes(const Workspace* w, int32_t numbers[4]);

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
