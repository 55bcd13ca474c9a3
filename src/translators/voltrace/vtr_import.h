#pragma once
// The Voltrace ASCII import: one import's context, the line reader over the file and the section
// readers that fill the design from it.
//
// Glossary
//   version    0 no header (or one of no known version), 1 V1, 2 V1.5, 3 V2.0, 4 V2.1, 5 V3.0,
//              6 V3.5, 7 V4.0, 8 V5.0; "from V3.0 on" is 5 or higher
//   file layer the file's layer number: n >= 1 is design layer n - 1, 0 the catch-all layer (31
//              before V4.0, 251 from V4.0 on)
//   basic unit three of them make one internal unit (2 nm)
//
// Everything here belongs to one import (VtrImport) and is reset when the import starts: no value
// of one file leaks into the next. A reader answers 0, or nonzero for an error that ends the
// import (reported by the reader); the design is then cleared.
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text_style_rec.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_camdoc.h"
#include "translators/voltrace/vtr_registry.h"

struct FontRec;
struct Layer;
struct LayerSet;
struct Padstack;
struct SList;
struct Workspace;

constexpr int kVtrModule = 213;
constexpr int kVtrMaxTokens = 80;
constexpr int kVtrLineChars = 2308;       // read at once; a longer line comes in pieces
constexpr int kVtrBufferSize = 4620;      // the line, then an untouched copy of it
constexpr int kVtrCopyAt = kVtrBufferSize / 2;
constexpr int kVtrLayerSlots = 251;       // file layers 0 to 250
constexpr int kVtrNameChars = 31;         // layer data names and net names

enum VtrTokenKind { kVtrNoToken = 0, kVtrWord = 1, kVtrInteger = 2, kVtrReal = 3 };
enum VtrUnit { kVtrMil = 0, kVtrInch = 1, kVtrMm = 2, kVtrBasic = 3 };
enum VtrVersion { kVtrV1 = 1, kVtrV15 = 2, kVtrV20 = 3, kVtrV21 = 4, kVtrV30 = 5, kVtrV35 = 6, kVtrV40 = 7, kVtrV50 = 8 };

// Section codes of the classifier; 2 to 5 are header lines (mil, inch, millimetre, basic unit).
enum VtrSection {
    kVtrRecord = 0, kVtrRemark = 1, kVtrHeaderMil = 2, kVtrHeaderInch = 3, kVtrHeaderMm = 4, kVtrHeaderBasic = 5,
    kVtrPcb = 6, kVtrEnd = 7, kVtrMatrix = 8, kVtrLines = 9, kVtrText = 10, kVtrVia = 11, kVtrPour = 12,
    kVtrPartDecal = 13, kVtrPartType = 14, kVtrPart = 15, kVtrConn = 16, kVtrNet = 17, kVtrRoute = 18,
    kVtrSignal = 19, kVtrMisc = 20, kVtrStandard = 21, kVtrGet = 22, kVtrCluster = 23, kVtrTestpoint = 24,
    kVtrJumper = 25, kVtrConnection = 26, kVtrSectionCount = 27
};

struct VtrImport;

struct VtrReader {
    VtrImport* imp = nullptr;
    FILE* file = nullptr;
    const char* token = nullptr;
    int kind = kVtrWord;
    int count = 0;
    int kinds[kVtrMaxTokens] {};
    char* texts[kVtrMaxTokens] {};
    char buffer[kVtrBufferSize] {};
    int32_t line = 0;
    long bytes = 0; // read since the last meter step
    int index = 0;
    bool eof = false;
};

// One layer of the layer data block, by file layer number.
struct VtrLayerInfo {
    int layerType = 0;
    int plane = 0; // 0 NONE, 1 CAM, 2 MIXED
    std::string name;
    std::string silk, paste, mask, assembly; // the associated layers' names
    std::vector<std::string> nets;           // newest first
};

// The general parameters the *PCB* section hands back, with their defaults.
struct VtrGeneral {
    int32_t hatchAngle = 0;
    int32_t hatchGrid = 1270000;
    int32_t thermalWidth = 254000;
    int32_t textHeight = 1270000;
    int32_t textWidth = 127000;
    int32_t teardrop = 0;
    bool teardropSeen = false;
    int32_t maxLayer = 0;
    int planeThermal = 1;
    double scale = 0.0;
    int32_t originX = 0, originY = 0, centreX = 0, centreY = 0;
    // File layer numbers of the associated layers, 0 none: silk, paste, mask, assembly.
    int32_t topAssoc[4] {}, bottomAssoc[4] {};
};

// The import's record of the stroke font.
struct VtrFontRecord {
    std::string name;
    FontRec* font = nullptr;
    double cw = 0.0, ch = 0.0, baseline = 0.0;
};

// A via of the VIA section: its definition line and raw pad lines (from V3.0 on).
struct VtrViaDef {
    std::string name;
    int32_t drill = 0, start = 0, end = 0;
};

struct VtrLabel {
    int visibility = 0;
    int32_t x = 0, y = 0;
    double rotation = 0.0;
    int32_t layer = 0;
    int32_t height = 0, width = 0;
    bool mirrored = false;
    int horizontal = 0, vertical = 0;
    int rightReading = 1;
    int nameCode = 1;
};

// A jumper type of the JUMPER section.
struct VtrJumperDef {
    std::string name;
    bool via = false;     // its pads are vias
    bool display = false; // its outline is drawn
    int32_t minLength = 0, maxLength = 0, increment = 0;
    int32_t labelCount = 0;
    std::string startPad, endPad;
    std::vector<VtrLabel> labels; // in file order
};

// Where a route touches a pin (kind 0) or a via (kind 1), and on which layers.
struct VtrConnPoint {
    int kind = 0;
    bool thermal = false;
    std::string name; // the pin's reference designator or the via name
    std::string net;
    int32_t x = 0, y = 0;
    std::bitset<256> layers, keep;
};

// The design's nets by name and components by designator while the route section is read: a
// SIGNAL line and each connection looked them up by walking the lists, which made big boards
// quadratic. Built when the section starts and dropped when it ends; the section removes no net or
// component, and a net it makes is added. Each map keeps the first of a name in the list, as the
// walks found it.
struct VtrRouteIndex {
    bool built = false;
    std::unordered_map<std::string, Net*> nets;         // key: the name as strcasecmp folds it
    std::unordered_map<std::string, PlacedComp*> comps; // the whole designator, as Comp_FindByRefdes
    CadxRefdesIndex compared;                           // the cut designator, as the net builder
};

struct VtrImport {
    Workspace* w = nullptr;
    VtrReader* r = nullptr;
    std::string path;
    int version = 0;
    int versionChanges = 0; // header lines that changed the version, counted by the classifier
    int endLayer = 31;
    int unit = kVtrMil;
    int fileKind = 0;
    bool extended = false;
    int32_t tolerance = 6350;
    bool rasterPour = true;
    bool standardVia = false;
    bool teardrops = false;
    bool pcbSeen = false;
    uint32_t warned = 0; // warn-once bits

    TextStyle textStyle {}; // the text defaults, from the workspace's current style
    double widthFactor = 1.0;
    std::vector<VtrFontRecord> fonts; // newest first
    int32_t skippedTextLine = 0;      // first text line dropped, 0 none

    VtrLayerInfo layers[kVtrLayerSlots];
    int32_t layersTouched = 0; // the slots below it may hold a value of the layer data
    int32_t highestLayer = 0;
    bool mixedPlanes = false;
    VtrGeneral general;
    Layer* zeroLayer = nullptr;
    Layer* textLayer = nullptr;
    int32_t textAperture = -1;
    int32_t refTextScale = 0;
    // The round apertures made for line widths: the table's search for an equal one made and
    // freed an aperture at every route point. The import removes no aperture while it reads.
    std::unordered_map<int32_t, int32_t> roundApertures;

    CadxNameList vias; // via name -> padstack (data)
    std::vector<VtrViaDef> viaDefs;
    VtrRegistries regs;
    CadxCustomCache custom;
    CadxNameMaps names;

    std::vector<VtrJumperDef> jumperDefs;
    std::vector<VtrConnPoint> connPoints; // newest last
    VtrRouteIndex routeIndex;
    bool partsRead = false; // the PART section placed this file's parts
    VtrBuild build;         // decals, part types, pours and plane nets of this import
    VtrCamDocs cam;         // the CAM documents, read after the design is complete
};

// The reader (vtr_reader.cpp).
VtrReader* Vtr_ReaderCreate(VtrImport* imp, FILE* file);
void Vtr_ReaderClose(VtrReader* r);
void Vtr_Rewind(VtrReader* r);
int Vtr_ClassifyLine(VtrImport* imp, const char* text);
// The classification of the reader's current line (its untouched copy); no header side effects
// beyond those of Vtr_ClassifyLine.
int Vtr_ClassifyCurrent(VtrReader* r);
const char* Vtr_LineText(const VtrReader* r); // the untouched copy of the current line
int Vtr_NextLine(VtrReader* r);               // 0 at the end of the file
int Vtr_NextToken(VtrReader* r);
void Vtr_ForceNextLine(VtrReader* r);
int Vtr_TokInt(const VtrReader* r, int i, int32_t* out);
int Vtr_TokLong(const VtrReader* r, int i, int32_t* out);
int Vtr_TokWord(const VtrReader* r, int i, const char** out);
int Vtr_TokName(const VtrReader* r, int i, const char** out);
int Vtr_TokCoord(const VtrReader* r, int i, int32_t* out);
int Vtr_TokReal(const VtrReader* r, int i, double* out);
int Vtr_TokPoint(const VtrReader* r, int i, int32_t* x, int32_t* y);
int Vtr_TokPointAt(const VtrReader* r, int i, int32_t* x, int32_t* y, int32_t originX, int32_t originY);
int Vtr_TokLayer(const VtrReader* r, int i, int32_t* out);
struct VtrSavedPosition {
    long offset = 0;
    VtrReader copy;
};
void Vtr_SavePosition(const VtrReader* r, VtrSavedPosition* saved);
void Vtr_RestorePosition(VtrReader* r, const VtrSavedPosition& saved);
void Vtr_WarnOnce(VtrImport* imp, int index);
int Vtr_CoordOf(const VtrImport* imp, const char* text, int32_t* out);

// Layer data, lock values, general parameters and layer set-up (vtr_layers.cpp).
int Vtr_ReadLayerData(VtrReader* r);
int Vtr_ReadLockValues(VtrReader* r, std::string* first, std::string* second);
// The layer data block as Vtr_ReadLayerData, and the lock values as Vtr_ReadLockValues would read
// them after it (*locks their answer, when the block was read): the lines of the block's pass are
// searched for them on the way and the search goes on after the block, rather than a pass of its
// own from the start. Where a header line changed the version before the block's end, the lines
// before it read otherwise in that pass, and the lock values get their own pass.
int Vtr_ReadLayerDataAndLocks(VtrReader* r, std::string* first, std::string* second, int* locks);
int Vtr_ReadGeneralParams(VtrReader* r);
int Vtr_RequirePcbSection(const VtrImport* imp);
void Vtr_AddZeroBackLayer(VtrImport* imp);
// The design layer of a file layer number (0 the catch-all layer); null when there is none.
Layer* Vtr_DesignLayer(const VtrImport* imp, int32_t fileLayer);
int32_t Vtr_TrazelColour(int32_t voltrace); // -1 for an index outside 1 to 15
// The round aperture of a line width, held below the coordinate range (a wider aperture is none
// the design file can hold).
int32_t Vtr_RoundAperture(VtrImport* imp, int32_t width);

// Stroke font and text placement (vtr_font.cpp).
int Vtr_LoadStrokeFont(VtrImport* imp, const char* fontName);
// The font from the bytes of its file; 1 (nothing made) for a file the format refuses.
int Vtr_FontFromBytes(VtrImport* imp, const unsigned char* data, size_t size, FontRec* font, VtrFontRecord* rec);
const VtrFontRecord* Vtr_FindFont(const VtrImport* imp, const char* name);
int32_t Vtr_TextWidth(const VtrImport* imp, const char* text, const TextStyle* style, double cw);
void Vtr_TextOrigin(const VtrImport* imp, const char* text, int32_t x, int32_t y, const TextStyle* style,
                    int32_t* outX, int32_t* outY);
void Vtr_RotatePoint(int32_t ox, int32_t oy, double radians, int32_t dx, int32_t dy, int32_t* x, int32_t* y);
uint16_t Vtr_TextJustification(int horizontal, int vertical);
void Vtr_UprightLabel(double angle, VtrLabel* label);
struct DrawAttr;
int Vtr_TextAttr(VtrImport* imp, DrawAttr* out, int32_t width, int32_t fileLayer, int given, int32_t aperture,
                 int border);

// Text records and labels (vtr_text.cpp).
int Vtr_ReadTextSection(VtrReader* r);
int Vtr_ReadTextRecord(VtrReader* r, SList* target, int32_t ox, int32_t oy, int enter, int layerCheck);
int Vtr_ReadTextRecords(VtrReader* r, SList* target, int32_t ox, int32_t oy, int count, int enter, int layerCheck);
const char* Vtr_ReadLabel(VtrReader* r, VtrLabel* label, int noNameLine);
int Vtr_SkipLabels(VtrReader* r, int count);
int Vtr_LabelVisibility(const char* word);
int Vtr_HorizJust(const char* word);
int Vtr_VertJust(const char* word);
int Vtr_RightReading(const char* word);
int Vtr_LabelNameCode(const char* text);

// Vias and pad stacks (vtr_vias.cpp).
int Vtr_ReadViaSection(VtrReader* r);
Padstack* Vtr_ReadPadStack(VtrReader* r, int lines, const char* name, int32_t drill, Layer* top, Layer* bottom,
                           const LayerSet* set, int32_t* topPad, int32_t* bottomPad);
int Vtr_ReadRawPads(VtrReader* r, int32_t pin, int lines, VtrPadChain* chain);
int32_t Vtr_FingerAperture(VtrReader* r, int32_t width, int type, int32_t* drill);

// Test points and jumper definitions (vtr_testpoints.cpp).
struct VtrTestPointRec {
    bool via = false, pin = false; // the kind word
    int32_t x = 0, y = 0;
    int32_t side = 0;
    std::string net, object;
};
int Vtr_ReadTestPointSection(VtrReader* r);
int Vtr_ReadTestPointRecord(VtrReader* r, VtrTestPointRec* out);
int Vtr_ReadJumperSection(VtrReader* r);
int Vtr_ReadJumperRecord(VtrReader* r, VtrJumperDef* out);
void Vtr_KeepJumperDef(VtrImport* imp, VtrJumperDef def);
const VtrJumperDef* Vtr_FindJumperDef(const VtrImport* imp, const char* name);

// Routes (vtr_route.cpp, vtr_route_points.cpp).
struct Net;
struct PlacedComp;
struct VtrTeardropSide {
    int32_t present = 0, width = 0, length = 0, shapeClass = 1, arc = 0;
};
// One route point as the route reader keeps it.
struct VtrRoutePoint {
    int kind = 3; // 3 ordinary, 2 jumper, 1 via, 0 at a connection pin
    int32_t x = 0, y = 0;
    int32_t layer = -1; // design layer number, -1 none
    int32_t width = 0, flags = 0;
    bool teardrop = false, thermal = false, atStartPin = false, atEndPin = false, arcCentre = false;
    int arcDirection = 0; // 1 clockwise, 2 counter-clockwise
    std::string token5, jumperName;
    int jumperStart = 0;
    VtrTeardropSide pad, net; // the "P" and "N" groups
    bool annulus = false, startAnnulus = false, endAnnulus = false;
    int32_t inner = 0, startTrim = 0, endTrim = 0;
};
// The connection whose route is read: its pins' components, names and positions.
struct VtrConnection {
    Net* net = nullptr;
    std::string netName;
    PlacedComp* comp[2] {};
    std::string ref[2], pin[2];
    int32_t x[2] {}, y[2] {};
    bool placed[2] {}; // the pin's position is known
};
constexpr int32_t kVtrNoTeardropFlag = 0x1000;
int Vtr_ReadRouteSection(VtrReader* r);
int Vtr_ReadConnection(VtrReader* r, Net* net, int* routed, VtrConnection* c);
// The design's net of the name, compared without case (the first in the list); through the route
// section's index while it is read.
Net* Vtr_FindNet(VtrImport* imp, const char* name);
// A new net at the end of the design's list, noted in the route section's index.
Net* Vtr_MakeNet(VtrImport* imp, const char* name);
int Vtr_ReadRoute(VtrReader* r, VtrConnection* c);
void Vtr_ReadPointExtras(VtrReader* r, const VtrConnection* c, VtrRoutePoint* prev, VtrRoutePoint* cur);
void Vtr_NoteConnPoint(VtrImport* imp, int kind, const std::string& name, const std::string& net, int32_t x, int32_t y,
                       int32_t layer1, int32_t layer2, bool thermal);
VtrConnPoint* Vtr_FindConnPoint(VtrImport* imp, int kind, const std::string& name, int32_t x, int32_t y);
void Vtr_PlaceVia(Workspace* w, SList* vias, int32_t x, int32_t y, Padstack* padstack, Net* net);
// The arc from a to b about the centre as the import hands it over: when b's angle is below a's
// by less than 180 degrees the two swap, so the shorter way round runs counter-clockwise from
// the first point to the second.
void Vtr_OrderArcPoints(int32_t cx, int32_t cy, int32_t* ax, int32_t* ay, int32_t* bx, int32_t* by);

// Pulling routes back from annular pads (vtr_trim.cpp).
struct VtrPoint {
    int32_t x = 0, y = 0;
};
struct VtrArc {
    double radius = 0.0;
    double start = 0.0; // radians
    double sweep = 0.0; // signed, positive counter-clockwise
};
// The foot of the perpendicular from k to the line ab and its distance (rounded); k itself, at
// distance 0, when k is a or b.
VtrPoint Vtr_FootOnLine(VtrPoint a, VtrPoint b, VtrPoint k, int32_t* dist);
// The point on ab at distance d from k, on the side of a; the foot when k is d or farther off.
VtrPoint Vtr_PointAlongFromFoot(int32_t d, VtrPoint a, VtrPoint b, VtrPoint k);
// The ends that sit on the pad centre k moved d along the segment; a segment not longer than d is
// left alone.
void Vtr_TrimSegmentAtPad(VtrPoint* s0, VtrPoint* s1, VtrPoint k, int32_t d);
// The arc shortened by the angle of chord a at its start and b at its end; 0 (the arc unchanged)
// when it is too short for them. A clockwise arc comes back counter-clockwise.
int Vtr_TrimArcEnds(VtrArc* arc, int32_t a, int32_t b);

// Teardrops (vtr_teardrop.cpp): the teardrop at the pad of corner b (padAtB) or a of the segment
// from a to b, a trace arc when arc is given (its centre, and whether it runs clockwise from the
// pad end). The count: -1 or 0 when none is made, 5 for the outline points, else the number of
// the job's draws (2 to 97).
struct DrawAttr;
struct Layer;
struct TeardropJob;
struct VtrTraceArc {
    VtrPoint centre {};
    bool clockwise = false;
};
int Vtr_BuildTeardrop(VtrImport* imp, const VtrConnection& c, const VtrRoutePoint& a, const VtrRoutePoint& b,
                      bool padAtB, const VtrTraceArc* arc, TeardropJob* job, VtrPoint points[5]);
// The outline closed, grown by half the width and put in the net as filled copper on the layer.
void Vtr_TeardropItems(Workspace* w, Net* net, DrawAttr attr, Layer* layer, int32_t width, const VtrPoint points[5]);
// The job's draws as LINE and ARC items of the net on the layer, drawn as wide as the job's
// trace; every ARC runs counter-clockwise.
void Vtr_TeardropDrawItems(VtrImport* imp, Net* net, DrawAttr attr, Layer* layer, const TeardropJob& job);

// Jumper drawings (vtr_jumper.cpp): the outline of a jumper of that length and body size in its
// frame (x along the jumper from its start end), closed; the body line and outline of a jumper
// whose type admits its length, on the first layer of type 7 or the zero layer. 1 (reported) when
// the stroke font is missing.
void Vtr_JumperOutline(int32_t length, int32_t body, VtrPoint out[6]);
int Vtr_DrawJumper(VtrReader* r, const VtrJumperDef& def, VtrPoint from, VtrPoint to, int startFlag, int32_t width);

// The file (vtr_read.cpp): 0 success, 1 failure (reported), 9 cancelled.
int Vtr_ReadFile(VtrImport* imp, int planeNets, FILE* file, int fileKind, int32_t toleranceOverride);
// The world size of the view for a SCALE value and a screen; *first is the first-call mark of the
// workspace, cleared by the call.
void Vtr_ViewSize(double scale, int32_t screenWidth, int32_t screenHeight, bool* first, int32_t* worldWidth,
                  int32_t* worldHeight);
