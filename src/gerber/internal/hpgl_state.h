#pragma once
// The state of one HP-GL read and what the reader and the command handlers share.
//
// Glossary
//   plotter unit  1/1016 inch, the unit of HP-GL coordinates while no scaling is on
//   user unit     the unit of coordinates after SC (plotter units while scaling is off)
//   file unit     0.00001 inch: what the reader hands to the drawing layer (127 internal units)
//   subpath       one closed figure of the polygon buffer (PM, EA, RA, EW, WG)
//   scan only     a pass that measures and recognises: no output, no apertures, no style changes
#include <cstdint>
#include <string>
#include <vector>

#include "model/geom_types.h"

struct GbrFile;
struct GbrRun;
struct Workspace;

namespace hpgl {

// The reader's message module.
constexpr int kHpglModule = 989;
// The internal limit (715,000,000 units) in file units.
constexpr int32_t kFileLimit = 5629921;
// Numbers of the parameter reader are clamped to this range.
constexpr double kParamMin = -1073741824.0;
constexpr double kParamMax = 1073741823.0;
constexpr int kMaxQuoted = 159; // characters kept of a quoted parameter
constexpr int kMaxLabel = 158;  // characters kept of a label
constexpr int kMaxNumberText = 160; // characters kept of a number text; further digits are dropped

struct Param {
    double value = 0;
    bool isText = false;
    std::string text;
};
using Params = std::vector<Param>;

struct PenWidth {
    double width; // plotter units
    int32_t pen;
};
struct ApertureCacheEntry {
    double width; // plotter units
    int32_t index;
};
struct Vertex {
    double x, y; // file units
    int pen;     // 1 drawn to, 0 moved to
};
using Subpath = std::vector<Vertex>;

struct Reader {
    GbrFile* stream = nullptr;
    int pushedBack = -2; // a character given back to the stream; -2 none
    char command[4] = {};
    Workspace* workspace = nullptr;
    GbrRun* run = nullptr; // the import run whose interpreter the reader draws with
    int relative = 0;
    int penDown = 0;
    double scaleFactor = 1.0;
    double maxTextHeight = 0; // centimetres
    int scaleAccepted = 0;
    bool scaleMode = false; // the read recentres on the origin (and offers scaling)
    int scanOnly = 0;
    int outOfRange = 0;
    int drew = 0;
    int moved = 0;
    int coordinatesSeen = 0;
    int pclEntered = 0;
    int p1p2Given = 0;
    int scaled = 0;
    int foreign = 0;
    int nextAbsolute = 0;
    int newPath = 0;
    int moveOnly = 0;
    int labelTerminator = 3;
    int32_t pen = 1;
    int32_t aperture = 0; // D-code index
    int scalingOn = 0;
    int32_t rotation = 0;
    int relativeWidths = 0;
    int polygonMode = 0;
    double cx = 0, cy = 0; // current point, user units
    double p1[2] = {}, p2[2] = {};
    double window[4] = {}; // Xmin, Ymin, Xmax, Ymax
    double plotSize[2] = {};
    int32_t extents[4] = {};
    int32_t centre[2] = {};
    std::vector<PenWidth> penWidths;
    std::vector<ApertureCacheEntry> apertureCache;
    Subpath open;
    std::vector<Subpath> committed;
    // Ended inside a quoted text, a label, an encoded number, a PCL block or a metafile section.
    int truncated = 0;
    int64_t commands = 0;
};

// Character input with one character of give-back.
int get(Reader* r);
void unget(Reader* r, int c);

// The parameters of a command up to the next letter, ESC or the end of the file.
void readParams(Reader* r, Params* out);
// Converts a user point into integer file units (rotation, range check, extents).
GeomPoint transformPoint(Reader* r, double x, double y);
// A user point in plotter units and back, with the scaling in force.
void userToPlotter(const Reader* r, double* x, double* y);
void plotterToUser(const Reader* r, double* x, double* y);
// The pen's aperture becomes the current one (nothing in scan-only mode).
void selectPenAperture(Reader* r);
int32_t currentDcode(const Reader* r);
void reset(Reader* r);
void readMaxTextHeight(Reader* r);
void freeLists(Reader* r);
// One command mnemonic into r->command (empty for none), and its dispatch: escape sequences, the
// table, or the parameters of an unknown command read and dropped.
void readCommand(Reader* r);
void dispatchCommand(Reader* r);
// Looks the command up and runs it; false when it is not in the table.
bool runCommand(Reader* r);
// Escape sequences after an ESC read as a command.
void escape(Reader* r);

// Points and the polygon buffer.
struct Point {
    double x, y;
    int pen;
};
void readPoints(Reader* r, const Params& p, std::vector<Point>* out);
void plotPoints(Reader* r, const std::vector<Point>& pts);
void beginSubpath(Reader* r, double x, double y);
void addVertex(Reader* r, double x, double y);
void closeSubpath(Reader* r);
void commitSubpath(Reader* r);
void clearBuffer(Reader* r);
void addArcChords(Reader* r, double cx, double cy, double sx, double sy, double ex, double ey, int direction);
void strokeBuffer(Reader* r);
void fillBuffer(Reader* r);
void decodePE(Reader* r);

// The direction of (dx, dy) in degrees in [0, 360), with the near-zero rules of arcs.
double directionDegrees(double dx, double dy);
// Rounded half away from zero, kept inside the 32-bit range (NaN reads as 0).
int32_t roundClamp(double v);

} // namespace hpgl
