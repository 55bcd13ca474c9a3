#pragma once
// The NC build context: the state machine between an NC file reader and the NC model. A reader
// parses one block into words, pushes its coordinates, modes and parameters into the context and
// flushes the block; the context turns it into NC elements and points on one NC layer (drill
// hits, mill paths of lines and arcs, drill slots and circles, mill circles, milled rectangles,
// the DIP and eight-pin patterns, drilled text, operator messages, optional stops, and copies of
// step-and-repeat patterns).
//
// One context per import, owned by the reader for one file read. Positions are internal units
// without the origin offset; every point handed to the model is position + origin offset.
#include <cstdint>
#include <string>
#include <vector>

struct NcWordList;

struct Layer;
struct NcElement;
struct NcToolMap;
struct NcToolTable;
struct SList;
struct Workspace;

enum NcBuildMode : int32_t {
    kNcModeNone = 0,
    kNcModeLinear = 1,
    kNcModeArcCw = 2,
    kNcModeArcCcw = 3,
    kNcModeCircleInCw = 4,
    kNcModeCircleInCcw = 5,
    kNcModeCircleOutCw = 6,
    kNcModeCircleOutCcw = 7,
    kNcModeRectRight = 8,
    kNcModeRectLeft = 9,
    kNcModeDip = 10,
    kNcModeEightPin = 11,
    kNcModeText = 12,
};

enum NcMachineMode : int32_t {
    kNcMachineNone = 0,
    kNcMachineDrill = 1,
    kNcMachineMill = 2,
};

enum NcMarkerKind : int32_t {
    kNcMarkerNone = 0,
    kNcMarkerText0 = 1,
    kNcMarkerText1 = 2,
    kNcMarkerStop = 3,
    kNcMarkerMessage = 4,
};

constexpr int32_t kNcNoPosition = -715000000;
// The points and hits the repeats of one file may add (a panel of 100 boards of 10,000 hits).
constexpr int64_t kNcRepeatLimit = 1000000;

struct NcBuildPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct NcPatternMark {
    NcElement* mark = nullptr; // the element before the pattern, null at the list's start
    NcElement* first = nullptr;
    NcElement* last = nullptr;
};

struct NcBuildContext {
    Workspace* w = nullptr;
    int32_t tool = 0; // table tool number of new elements
    int32_t compIndex = 0;
    int32_t mode = kNcModeLinear;
    int32_t arcsReversed = 0;
    int32_t compSide = 0;
    NcBuildPoint slotStart;
    NcBuildPoint circleCentre;
    NcBuildPoint pos;
    int32_t resetOnToolChange = 0;
    int32_t posSet = 0;
    NcBuildPoint prev {kNcNoPosition, kNcNoPosition};
    NcBuildPoint origin;
    int32_t feedRate = 0;
    int32_t coordMode = 1; // 1 absolute, 2 incremental
    int32_t machineMode = kNcMachineDrill;
    int32_t arcForm = 0;  // 0 none, 1 centre offsets, 2 radius
    int32_t rectForm = 0; // likewise for the rectangle modes
    int32_t circleDiameter = 0;
    int32_t radius = 0;
    int32_t centreI = 0;
    int32_t centreJ = 0;
    int32_t unsignedOffsets = 0;
    int32_t marker = kNcMarkerNone;
    std::string text;
    int32_t pitch = 1270000;
    int32_t rowSpacing = 3810000;
    NcBuildPoint firstPoint;
    int32_t firstPointSet = 0;
    int32_t pinCount = 8;
    NcBuildPoint saved;
    NcToolMap* map = nullptr;
    NcToolTable* table = nullptr;
    Layer* layer = nullptr;
    int32_t plated = 1;
    SList* elements = nullptr;
    NcElement* current = nullptr;
    std::vector<NcPatternMark> patterns; // innermost last
    int32_t mirrorX = 0, mirrorY = 0, swap = 0;
    int32_t pendingFillet = 0, pendingFilletValue = 0;
    int32_t activeFillet = 0, activeFilletValue = 0;
    int32_t filletFailed = 0;
    int32_t unknownLines = 0;
    std::string firstUnknownLine;
    int64_t hits = 0; // hits appended (for the reader's report and benchmarks)
    // What repeats may add, in points and hits together: a few bytes of nested pattern repeats and
    // hit rows otherwise make millions of hits. Past the limit no copy is made and the read says so.
    int64_t repeatLimit = kNcRepeatLimit;
    int64_t repeatedPoints = 0; // points and hits the repeats added
    int32_t repeatsCut = 0;     // a repeat stopped at the bound of what repeats may make
};

// Machine versions 3, 4, 7 and 8 mirror the axes: clockwise and counter-clockwise swap.
int NcBuild_VersionReversesArcs(int32_t version);

void NcBuild_Init(NcBuildContext* c, Workspace* w, int unsignedOffsets, int32_t coordMode, Layer* layer,
                  NcToolMap* map, NcToolTable* table, SList* elements, int plated, int32_t version);

// Field setters with their rules.
void NcBuild_SetX(NcBuildContext* c, int32_t x); // incremental: added
void NcBuild_SetY(NcBuildContext* c, int32_t y);
void NcBuild_SetCompensationSide(NcBuildContext* c, int32_t side);
// Takes the block's mode codes both readers share: G90/G91 absolute or incremental coordinates,
// G40/G41/G42 compensation off, left or right.
void NcBuild_TakeModeCodes(NcBuildContext* c, NcWordList* words);
void NcBuild_SetCentreI(NcBuildContext* c, int32_t value);
void NcBuild_SetCentreJ(NcBuildContext* c, int32_t value);
void NcBuild_SetRadius(NcBuildContext* c, int32_t value);
void NcBuild_SetText(NcBuildContext* c, const char* text);
void NcBuild_SetOrientation(NcBuildContext* c, int swap, int mirrorX, int mirrorY);

void NcBuild_SetMode(NcBuildContext* c, int32_t mode);
void NcBuild_SelectTool(NcBuildContext* c, int32_t kind, int32_t fileTool);
void NcBuild_SetToolFeed(NcBuildContext* c, int32_t feed);
void NcBuild_MarkSlotStart(NcBuildContext* c);
void NcBuild_MarkCircleCentre(NcBuildContext* c);
void NcBuild_SetToolingOffset(NcBuildContext* c, int32_t x, int32_t y);
void NcBuild_CloseElement(NcBuildContext* c);
void NcBuild_StartMillPath(NcBuildContext* c);
void NcBuild_AddMillPoint(NcBuildContext* c);
void NcBuild_Flush(NcBuildContext* c);
void NcBuild_AddDrillSlot(NcBuildContext* c);
void NcBuild_AddDrillCircle(NcBuildContext* c);
void NcBuild_RepeatHits(NcBuildContext* c, int32_t count, int32_t dx, int32_t dy);
void NcBuild_SetPendingFillet(NcBuildContext* c, int32_t value);
void NcBuild_ActivateFillet(NcBuildContext* c);
void NcBuild_NoteUnknownLine(NcBuildContext* c, const char* text);

// Step-and-repeat patterns.
void NcBuild_PushPattern(NcBuildContext* c);
void NcBuild_BeginPattern(NcBuildContext* c);
void NcBuild_SetPatternRange(NcBuildContext* c);
void NcBuild_ResetPatternRange(NcBuildContext* c);
void NcBuild_PopPattern(NcBuildContext* c);
void NcBuild_DeletePattern(NcBuildContext* c);
void NcBuild_RepeatPattern(NcBuildContext* c, int32_t dx, int32_t dy);

// The centre of an arc from unsigned offsets I, J (the reader's magnitudes), start, end and
// direction.
NcBuildPoint NcBuild_ArcCentreFromUnsignedOffsets(int32_t i, int32_t j, NcBuildPoint start, NcBuildPoint end,
                                                  int clockwise);
// The centre of an arc of radius r (negative: the larger arc) from start to end.
NcBuildPoint NcBuild_ArcCentreFromRadius(int32_t r, NcBuildPoint start, NcBuildPoint end, int clockwise);
