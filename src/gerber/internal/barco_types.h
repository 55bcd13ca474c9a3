#pragma once
// The Barco DPF reader's records: symbols and their scopes, block-body nodes, placements, and
// the state of one read. Lengths are internal units (2 nm).
//
// Glossary
//   orientation  0-3 quarter turns counter-clockwise, 4-7 the same after x was negated
//   composed     a placement's orientation folded with every enclosing one (for apertures)
//   local        a placement's own orientation (for its points)
//   rest         rotation beyond the quarter turns, 0-89 degrees
//   outline      the closed vertex path of a box or of a shape too large for an aperture
//   area         the outlines of a contour or complex symbol; folded into polygons with holes by
//                exclusive-or (nested outlines alternate between area and hole)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

constexpr int kMsgBarcoDpf = 145;

struct Layer;
struct PlotState;
struct Scanner;
struct Workspace;

enum BarcoKind : int32_t {
    kBarcoCircle = 0, kBarcoSquare = 1, kBarcoBox = 2, kBarcoRect = 3, kBarcoDonut = 4, kBarcoContour = 5,
    kBarcoComplex = 6, kBarcoBlock = 7, kBarcoText = 8, kBarcoCustom = 9, kBarcoOctagon = 10, kBarcoThermal = 11,
    kBarcoInline = 12, kBarcoRectOutline = 13, kBarcoCircleOutline = 14, kBarcoOctagonOutline = 15,
    kBarcoUndefined = 16,
};
constexpr int32_t kBarcoNoDcode = 32001;
constexpr int32_t kBarcoInlineNumber = 32000;
constexpr int32_t kBarcoNoPattern = 10;

struct BarcoSymbol;
struct BarcoScope;

enum BarcoNodeType : int32_t { kNodeArc = 0, kNodeSelect = 1, kNodeDraw = 2, kNodeFlash = 3, kNodeMove = 4, kNodeInline = 6 };

struct BarcoNode {
    int32_t type = kNodeMove;
    GeomPoint point{0, 0};
    GeomPoint centre{0, 0};
    int32_t counterClockwise = 1;
    BarcoSymbol* symbol = nullptr;              // select: borrowed from a scope
    std::unique_ptr<BarcoSymbol> block;         // inline block: owned
};

using BarcoPath = std::vector<GeomPoint>;

// A custom aperture form of a symbol: the key it was made for and its D-code number.
struct CapDef;
struct BarcoVariant {
    int32_t orientation = 0;
    double scale = 1.0;
    int32_t rotation = 0;
    int32_t dcode = kBarcoNoDcode;
    const CapDef* def = nullptr; // the definition kept; the base's other forms are copies of it
};

struct BarcoSymbol {
    int32_t number = 0;
    int32_t kind = kBarcoUndefined;
    int32_t size[4] = {0, 0, 0, 0};
    int32_t spokes = 0;
    std::vector<BarcoNode> nodes;
    BarcoPath outline;
    std::vector<BarcoPath> area;
    int32_t pattern = kBarcoNoPattern;
    int32_t spacing = 127000;
    int32_t patternWidth = 63500;
    int32_t stroke = 0;
    int32_t cornerStyle = 0; // 0 none, 1 R, 2 A, 3 S, 4 C
    int32_t style = 1;
    int32_t mirror = 0;
    int32_t rotation90 = 0;
    int32_t rotationRest = 0;
    double scale = 1.0;
    int32_t reverse = 0;
    int32_t referenceNumber = kBarcoInlineNumber;
    BarcoSymbol* reference = nullptr;
    std::string text;
    std::unique_ptr<BarcoScope> scope;
    std::vector<BarcoVariant> variants; // the base variant first
    bool apertureRefused = false;       // a block found not to fit a custom aperture
    // Placements its contents make at least, counted from placement depth countedAt (-1 not yet).
    int64_t contentPlaces = 0;
    int32_t countedAt = -1;
    BarcoSymbol();
    ~BarcoSymbol();
};

struct BarcoScope {
    GeomPoint current{0, 0};
    BarcoSymbol* currentSymbol = nullptr;
    BarcoSymbol* flashable = nullptr;
    std::vector<std::unique_ptr<BarcoSymbol>> symbols; // in definition order; looked up newest first
    BarcoSymbol* owner = nullptr;
    BarcoScope* enclosing = nullptr;
};

// A text symbol's item: justification word and flag byte of its style; the pen's least size.
constexpr uint16_t kBarcoTextJustification = 17;
constexpr uint8_t kBarcoTextFlags = 4;
constexpr int32_t kBarcoOneMil = 12700;

struct BarcoPlacement {
    GeomPoint offset{0, 0};
    int32_t composed = 0;
    int32_t local = 0;
    int32_t rest = 0;    // accumulated over the enclosing placements: the apertures take it
    int32_t ownRest = 0; // the placed symbol's own: its points take it
    double scale = 1.0;
    const BarcoPlacement* enclosing = nullptr;
};

struct BarcoLayerNode {
    Layer* layer = nullptr;
    int32_t polarity = 1;
    int32_t count = 0;
};

// The state of one read (or of one recognition test, which makes nothing).
struct BarcoReader {
    Workspace* w = nullptr;
    PlotState* plot = nullptr;
    Scanner* sc = nullptr;
    int32_t kind = 0;      // kind of the current token
    int32_t unit = 0;      // 0 mil, 1 mm, 2 inch
    int32_t stop = 0;      // 0 go on, 1 syntax stop, 2 memory or layer, 9 cancel
    bool test = false;     // the recognition test: statements are read without their effects
    bool testFailed = false;
    bool testSymbol = false; // a top-level A read its number
    bool testPair = false;   // an F, M or D read a coordinate pair
    BarcoScope top;
    BarcoPlacement topPlacement;
    BarcoSymbol* outlineShape = nullptr;
    std::vector<BarcoLayerNode> layers;
    size_t currentLayer = 0;
    int32_t nextCapNumber = 0;
    int32_t segmentsPerQuarter = 18;
    int32_t bodyDepth = 0; // block bodies being read inside each other
    int32_t drawDepth = 0; // placements being drawn inside each other
    int64_t placed = 0;    // symbols placed and elements made so far (Barco_Place)
    int64_t maxPlaced = 0; // the bound on them: the run's, else kBarcoMaxPlaced
    int64_t maxFillItems = 0; // fill lines and flashes of one area's pattern: the run's, else the fill's
    int64_t maxFillScans = 0; // scan lines of one area's pattern: the run's, else none but the fill's rows'
    const char* name = ""; // the file's, for the messages that name it
    mutable bool farValueSaid = false; // a number beyond the range was reported (once per read)
};
// Deeper nesting than this is refused: a file cannot drive the reader's recursion off the stack.
constexpr int32_t kBarcoMaxDepth = 64;
// Blocks flashing blocks grow geometrically (60 nested blocks each flashing the one before twice
// ask for 2^60 flashes in 3 KB): past this many placements and elements the read stops, says so,
// and keeps what it made. A top-level placement whose blocks would pass it is counted first and
// refused before any of it is drawn.
constexpr int64_t kBarcoMaxPlaced = 2000000;
// The reader's bound on placements and elements.
inline int64_t Barco_MaxPlaced(const BarcoReader* r) { return r->maxPlaced > 0 ? r->maxPlaced : kBarcoMaxPlaced; }
// Counts one placement or element; false (with the message and the stop, once) past the bound.
bool Barco_Place(BarcoReader* r);
// The placements and elements a flash of s at placement depth depth makes at least, to at most
// one past the bound (Barco_Place counts them as drawn). Counted once a symbol and depth: a block
// placing the one before twice, 60 deep, counts in 60 steps.
int64_t Barco_FlashPlaces(BarcoSymbol* s, int32_t depth);
// The same for a block's body drawn at placement depth depth.
int64_t Barco_BlockPlaces(BarcoSymbol* block, int32_t depth);
// False, with the bound's message and the stop, when places more would pass the bound.
bool Barco_RoomFor(BarcoReader* r, int64_t places);

// Statement keywords by their first letters (Barco_KeywordClass).
enum KeywordClass : int {
    kKwUnits = 0, kKwX = 1, kKwY = 2, kKwP = 3, kKwFlash = 4, kKwMove = 5, kKwDraw = 6, kKwSymbol = 7, kKwArc = 8,
    kKwI = 9, kKwN = 10, kKwGroup = 11, kKwGroupEnd = 12, kKwInline = 13, kKwBlockOpener = 14, kKwNone = 15,
};

// barco_read.cpp: tokens and values.
int Barco_Next(BarcoReader* r);              // the next token, upper case
const char* Barco_Token(const BarcoReader* r);
bool Barco_IsNumber(const BarcoReader* r);
bool Barco_IsChar(const BarcoReader* r, char c);
int32_t Barco_Value(const BarcoReader* r);   // the current number token in internal units
int Barco_KeywordClass(const char* word);
void Barco_SplitKeyword(BarcoReader* r);     // one-letter keywords give the rest of the word back
bool Barco_ReadPair(BarcoReader* r, GeomPoint* p);
void Barco_UnitStatement(BarcoReader* r);    // after U
void Barco_SkipGroup(BarcoReader* r);        // after G
void Barco_IgnoredStatement(BarcoReader* r, int cls); // X, Y, I, P, N, GE after the keyword
// V after the keyword: into the node when one is given (a block body), else drawn at once.
void Barco_InlineStatement(BarcoReader* r, BarcoScope* scope, BarcoNode* node);
// A catalogue message of group 145; the recognition test shows none.
template <class... Args>
void Barco_Message(BarcoReader* r, int severity, int number, Args... args)
{
    if (!r->test)
        Msg_ReportMessage(severity, kMsgBarcoDpf, number, args...);
}

// barco_symbols.cpp
BarcoSymbol* Barco_FindSymbol(int32_t number, BarcoScope* scope);
int Barco_ReadSymbol(BarcoReader* r, BarcoScope* scope); // an A statement; the current token follows it
int32_t Barco_Orientation(const BarcoSymbol* s);
int32_t Barco_Compose(int32_t inner, int32_t enclosing);
GeomPoint Barco_Orient(GeomPoint p, int32_t orientation);
int32_t Barco_SymbolDcode(BarcoReader* r, int32_t orientation, double scale, int32_t rest, BarcoSymbol* s);
BarcoPlacement Barco_NewPlacement(GeomPoint point, const BarcoSymbol* s, const BarcoPlacement* enclosing);
GeomPoint Barco_TransformPoint(GeomPoint p, const BarcoPlacement* placement);
int Barco_ArcReversals(const BarcoPlacement* placement);
void Barco_ShapeToOutline(BarcoReader* r, BarcoSymbol* s);
Box Barco_PathsBox(const std::vector<BarcoPath>& paths); // an empty box for none
// A closed counter-clockwise engine polygon of the path; the caller deletes it.
PEGeom Barco_PathGeom(const BarcoPath& path);
int Barco_TryMakeAperture(BarcoReader* r, BarcoSymbol* s);
// Contour statements into the symbol's area (M starts an outline, D adds a vertex, C an arc).
void Barco_ReadContourBody(BarcoReader* r, BarcoSymbol* s);
void Barco_ReadBlockBody(BarcoReader* r, BarcoSymbol* s);
BarcoScope* Barco_OpenScope(BarcoSymbol* s, BarcoScope* enclosing);

// barco_draw.cpp
int Barco_Flash(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement);
int Barco_Move(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement);
int Barco_Draw(BarcoReader* r, GeomPoint p, BarcoSymbol* s, const BarcoPlacement* placement);
int Barco_Arc(BarcoReader* r, GeomPoint start, GeomPoint end, GeomPoint centre, int counterClockwise,
              BarcoSymbol* s, const BarcoPlacement* placement);
int Barco_PlaceShapeCopy(BarcoReader* r, BarcoScope* scope, BarcoSymbol* shape, GeomPoint p);
int Barco_DrawBlock(BarcoReader* r, BarcoSymbol* block, const BarcoPlacement* placement, BarcoScope* enclosing);
int Barco_DrawContours(BarcoReader* r, BarcoScope* scope);
int Barco_DrawArea(BarcoReader* r, BarcoSymbol* s, const BarcoPlacement* placement);
int Barco_SelectPolarityLayer(BarcoReader* r, BarcoScope* scope, BarcoSymbol* current);
void Barco_CountElement(BarcoReader* r);
