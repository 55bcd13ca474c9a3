#pragma once
// Sub-files placed by D-code: Gerber files that a Fire 9XXX file declares for a D-code and places
// at that D-code's flashes. The first flash on a layer reads the sub-file there (after the main
// read), and every further flash on that layer becomes an offset of the sub-file's step-and-repeat
// index, so the design holds one copy repeated. The list belongs to the import run (gbr_run.h).
//
// Orientation codes (applied to a sub-file point before the placement point is added):
//   0 (x, y)  1 (-y, x)  2 (-x, -y)  3 (y, -x)  4 (-x, y)  5 (y, x)  6 (x, -y)  7 (-y, -x)
#include <cstdint>
#include <string>
#include <vector>

struct GbrRun;
struct Workspace;

// One sub-file of the list: its placements so far, by layer.
struct FileAperture {
    struct Placement {
        int32_t layer; // layer number
        int32_t x, y;  // internal units after the interpreter transform
    };
    std::vector<Placement> placements;
    int index = -1;
    std::string path;
    int32_t dcode = 0;
    int orientation = 0;
    bool pending = false;
    int32_t pendingX = 0, pendingY = 0; // before the transform
};

int Gbr_CountFileApertures(const GbrRun* run);
// Declares a sub-file for a D-code in the run (the G04%SUBF statement after its words were read).
// An entry with the same path (exact) and orientation only takes the D-code; otherwise a new entry
// is appended. Paths over 260 characters and orientations outside 0 to 7 are refused (0 returned).
int Gbr_RegisterFileAperture(GbrRun* run, int32_t dcode, const char* path, int orientation);
FileAperture* Gbr_FindFileApertureByDcode(GbrRun* run, int32_t dcode);
FileAperture* Gbr_FindFileApertureByPath(GbrRun* run, const char* path);
// The step-and-repeat index of an entry (-1 until one is needed) and its D-code.
int Gbr_FileApertureIndex(const FileAperture* f);
int32_t Gbr_FileApertureDcode(const FileAperture* f);

// A flash of the D-code at the point (internal units, before the interpreter transform) on the
// current layer: 0 when the D-code places no sub-file (the caller flashes normally). Otherwise the
// entry's step-and-repeat index; *first is set for the first placement on the layer (the sub-file
// will be read there), else point receives the offset from that placement, which the caller adds
// to the index (StepRpt_AddOffset).
int Gbr_PlaceFileApertureFlash(GbrRun* run, Workspace* w, int32_t dcode, int32_t point[2], bool* first);
// Reads every sub-file at its pending placement in the run (at the end of a top-level read); the
// list is detached meanwhile so that nested reads see none.
void Gbr_PlaceFileApertures(GbrRun* run, Workspace* w);
