#pragma once
// The DXF drawing model: what a DXF file holds, read whole before anything reaches the design.
// Coordinates are doubles in DXF drawing units; they reach the design only through the unit
// conversion below (Dxf_LengthToTrazel, Dxf_PointToTrazel).
//
// Glossary: a reader (`DxfReader`) owns the symbol tables (linetypes, layers, text styles, fonts,
// blocks), the top-level objects and the import settings. An object (`DxfObject`) is one entity
// as a kind-tagged record. Table names are compared without regard to case (R2000 and later
// writers spell "Standard" and "ByLayer" as they please, while entity groups are upper-cased).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FontRec;
struct Layer;
struct Workspace;

struct DxfPoint {
    double x = 0.0;
    double y = 0.0;
};

struct DxfLtype {
    std::string name;
    double patternLength = 0.0;
    std::vector<double> elements; // at most twelve
    int elementCount = 0;
    // The walk along the pattern: the current element, the length used of it, and whether it
    // carries on over the next object (the halves of a circle).
    int current = 0;
    double used = 0.0;
    int inUse = 0;
};

struct DxfLayer {
    std::string name;
    DxfLtype* linetype = nullptr;
    int colour = 0;  // absolute value of group 62
    int ordinal = 0; // order of first naming: LAYER table, then entities
    std::vector<Layer*> targets; // design layers it converts onto, in order
};

struct DxfFont {
    std::string file;
    FontRec* font = nullptr; // the design font it is drawn with
};

struct DxfStyle {
    std::string name;
    double fixedHeight = 0.0;
    double lastHeight = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    DxfFont* font = nullptr;
    int backward = 0;
    int upsideDown = 0;
    int vertical = 0;
};

enum DxfKind : int {
    kDxfDrawing = 0,
    kDxfPointList = 1,
    kDxfPolyline = 2,
    kDxfArc = 3,
    kDxfCircle = 4,
    kDxfEllipse = 5,
    kDxfText = 6,
    kDxfBlock = 8,
    kDxfInsert = 9,  // name: the block inserted
    kDxfAttdef = 10, // text fields, tag
    kDxfAttrib = 11, // text fields, tag, the ATTDEF of its tag
    kDxfViewport = 12,
    kDxfMline = 13,
    kDxfLeader = 14,
    kDxfHatch = 15,
};

// One polyline vertex; its widths and bulge are those of the segment to the next vertex.
struct DxfVertex {
    double x = 0.0, y = 0.0;
    double startWidth = 0.0, endWidth = 0.0;
    double bulge = 0.0;
    int hasBulge = 0;
    int flags = 0;
};

struct DxfMlineStyle {
    std::string name;
    std::vector<double> offsets; // first element to last
};

struct DxfHatchLine {
    double angle = 0.0; // degrees
    double dx = 0.0, dy = 0.0;
};

// Where an insert places a block, taken apart.
struct DxfPlacement {
    DxfPoint offset;
    double rotation = 0.0; // degrees
    int mirror = 0;
    double oblique = 0.0;
    double xScale = 1.0, yScale = 1.0;
};

struct PartDef;

// An aperture or part made from a block for one placement, reused by later inserts of it.
struct DxfBlockInstance {
    int32_t dcode = -1;
    PartDef* part = nullptr;
    DxfPlacement placement;
    Layer* layer = nullptr; // per-layer custom apertures only
};

// Attribute presence bits: which fields an ATTRIB gave itself.
constexpr int kDxfHasValue = 1, kDxfHasStyle = 2, kDxfHasLayer = 4, kDxfHasInsertion = 8, kDxfHasAlignment = 16,
              kDxfHasHeight = 32, kDxfHasRotation = 64, kDxfHasWidthFactor = 128, kDxfHasOblique = 256,
              kDxfHasGeneration = 512, kDxfHasHjust = 1024, kDxfHasVjust = 2048, kDxfHasFlags = 4096;

constexpr int kDxfOpenLine = 0;
constexpr int kDxfClosedOutline = 3;

constexpr int kDxfNothingInFlash = 1, kDxfNothingAnywhere = 2;

// An insert's matrix (Dxf_ObjectMatrix) and the insertion, rotation and scales it was made from.
struct DxfInsertMatrix {
    double from[5];
    double m[3][3];
};

struct DxfObject {
    int line = 0; // of the file, where the entity starts (0: not read from a file)
    DxfLayer* layer = nullptr;
    DxfLtype* linetype = nullptr;
    double xmin, ymin, xmax, ymax; // empty: min = largest double, max = lowest
    double width = -1.0;           // -1: no width
    int kind = 0;
    int options = 9;
    int count = 1;
    int paper = 0;
    std::string handle;

    // point list (LINE, SOLID, TRACE)
    std::vector<DxfPoint> points;
    int closing = kDxfOpenLine;
    // arc and circle
    DxfPoint centre, start, end;
    double radius = 0.0;
    // text
    std::string text;
    DxfStyle style;
    DxfPoint insertion, alignment;
    double rotation = 0.0; // degrees
    double boxWidth = 0.0;
    int hjust = 0, vjust = 0;
    int alignmentGiven = 0;
    // block
    std::string name;
    DxfPoint base;
    std::vector<std::unique_ptr<DxfObject>> entities;
    int useCount = 0;    // INSERTs naming the block
    // Set for a conversion (Dxf_MarkBlocksDrawingNothing): kDxfNothingInFlash where the block
    // holds nothing but attribute definitions and inserts, without attributes, of missing blocks
    // or of blocks drawing nothing, so that exploding it inside a flash makes nothing;
    // kDxfNothingAnywhere too where neither it nor any block below it flashes or becomes a part.
    // Bytes, as the one below: they fill the space before the pointer that follows (an object
    // is made for every entity of a drawing).
    uint8_t drawsNothing = 0;
    mutable uint8_t onInsertChain = 0; // while an insert of the block is being converted
    mutable uint8_t matrixMakings = 0; // insert: its matrix made so far, up to 2 (madeMatrix)
    // insert: the block its name found in the block index of the generation, as long as the name
    // is the one looked up (Dxf_InsertedBlock)
    mutable DxfObject* foundBlock = nullptr;
    mutable std::string foundName;
    mutable uint32_t foundIn = 0;
    int pending = 0;     // while the blocks are ordered
    int depth = 0;       // 1 for a block inserting none
    int cannotFlash = 0; // holds a text, or inserts a block that cannot flash
    std::vector<DxfBlockInstance> instances; // newest last
    int instanceCount = 0;
    int baseSwapped = 0; // a viewport's (0, 0) base while the model space is inserted

    // polyline (vertices), multiline (points: vertices) and leader (points)
    std::vector<DxfVertex> vertices;
    double startWidth = 0.0, endWidth = 0.0;
    int constantWidth = 0, splineFrame = 0, flags = 0;
    // ellipse: centre, major axis (relative), radius = semi-minor length
    DxfPoint major;
    double startParam = 0.0, endParam = 0.0;
    // insert: name, insertion, rotation (degrees), scales, attributes
    double xScale = 1.0, yScale = 1.0;
    std::vector<std::unique_ptr<DxfObject>> attribs;
    // insert: its matrix (Dxf_ObjectMatrix), kept from its second making on and made again only
    // when the insertion, rotation or scales it was made from change; a nested block's inserts
    // are placed for every copy of it.
    mutable std::unique_ptr<DxfInsertMatrix> madeMatrix;
    // attribute definition and attribute
    std::string tag;
    int visible = 1, constant = 0, mask = 0;
    const DxfObject* attdef = nullptr;
    // viewport
    double viewWidth = 0.0, viewHeight = 0.0;
    int status = 0, id = 0;
    // from the viewport's extended data: the view's target, twist (degrees), height and centre
    DxfPoint viewTarget, viewCentre;
    double viewTwist = 0.0, viewSize = 0.0;
    // multiline: name is the style; hjust the justification; flags
    double scale = 1.0;
    std::vector<DxfPoint> miters, directions;
    // leader: arrowhead flag in flags
    // hatch: name is the pattern; solid flag in flags
    DxfHatchLine hatchLines[3];
    std::vector<std::vector<std::unique_ptr<DxfObject>>> paths;
};

struct DxfBlockList {
    std::vector<std::unique_ptr<DxfObject>> blocks; // sorted by name, case-insensitive
    std::vector<DxfObject*> ordered;                // after ordering: every block after those it inserts
    // While a DxfBlockIndex lives: the first block of each name (its Dxf_BlockKey), for the
    // lookups of the passes that rename and add no block.
    std::unordered_map<std::string, DxfObject*> byName;
    bool indexed = false;
    uint32_t generation = 0; // of the index: a new one, or a change of the list, counts on
};

// The objects and points a drawing may convert into, unless its import sets fewer.
constexpr int64_t kDxfMaxExpanded = 10000000;

struct DxfReader {
    Workspace* workspace = nullptr;
    std::string path;
    std::string textStyle = "STANDARD";
    int version = 12;
    std::vector<std::unique_ptr<DxfLtype>> linetypes; // file order; lookups find the newest
    std::vector<std::unique_ptr<DxfLayer>> layers;    // sorted by name, case-insensitive
    std::vector<std::unique_ptr<DxfFont>> fonts;
    std::vector<std::unique_ptr<DxfStyle>> styles;
    std::vector<DxfMlineStyle> mlineStyles; // file order
    DxfBlockList blocks;
    std::vector<std::unique_ptr<DxfObject>> objects; // top level, file order
    std::vector<std::unique_ptr<DxfObject>>* current = &objects; // where new entities go
    DxfPoint extMin, extMax;
    int layerCounter = 0;
    double textSize = 0.0;
    DxfObject drawing;
    double userScale = 1.0, xOffset = 0.0, yOffset = 0.0;
    int fitUnit = -1;   // the import unit the offsets were fitted for
    int scaleGiven = 0; // a scale statement set the user scale: a later fit keeps it
    int32_t flashThreshold = 1905000;
    int32_t defaultLineWidth = 25400;
    int32_t sectorDistance = 127000;
    double sectorAngle = 10.0;
    int sectorByAngle = 1, compressBlocks = 1, explodeLinetypes = 0;
    int importUnit = 2;
    int unitPrecision = 10000;
    int itemTotal = 0;
    int64_t maxExpanded = kDxfMaxExpanded; // what the drawing may convert into (Dxf_CountEntities)
    // An array at the top level would have made it hold more objects than maxExpanded: each
    // counts at least one, so the drawing is beyond the limit, and the copies were not made.
    bool beyondExpansion = false;
    int append = 0;
    int oneLayer = 0;
    int fillClosed = 0, squareEnds = 0;
    int32_t circleThreshold = 1905000;
    int32_t defaultTextLineWidth = 25400;
    int reversedExtrusionAllowed = 0;
    std::vector<std::string> unknownEntities; // entity names passed over, each once
    struct Skipped {
        std::string name;
        int firstLine = 0, count = 0;
    };
    std::vector<Skipped> skipped; // the same names with where they first came and how often
    Skipped noGeometry;           // LINEs whose ends meet, circles and arcs of no radius: left out
    // The conversion's coordinates beyond the design's range, moved to its edge: how many, the
    // line of the first object that had one, and the line of the object being converted.
    struct Beyond {
        int count = 0, firstLine = 0, line = 0;
    };
    mutable Beyond beyond;
    // Blocks being inserted now, innermost last: an insert of one of them (a block that inserts
    // itself, directly or through others) is left out, and the first such insert's line is told.
    std::vector<const DxfObject*> inserting;
    int selfInsertLine = 0, selfInserts = 0;
    // Conversion state.
    int fontsDefaulted = 0;
    int blockMode = 1;     // 1 top level, 2 inside a flashed block, 4 inside a part
    int32_t dcodeHint = -1; // never matched by the aperture lookup
    int textWarned = 0;
    int polygonFallbackWarned = 0; // once per conversion: the 0.5-mil D-code was added
    int32_t fallbackDcode = -1;
    int onePointWarned = 0, emptyBlockNameWarned = 0;
    DxfLtype* byBlock = nullptr;
    DxfLayer* layer0 = nullptr;
};

// Reader and objects. Dxf_NewReader sets every default; w may be null (no unit setting: inch).
std::unique_ptr<DxfReader> Dxf_NewReader(Workspace* w, const char* path);
// The file's name without its folder, as the reports name it.
std::string Dxf_FileName(const DxfReader* r);
void Dxf_ObjectInit(DxfObject* o, int kind, double width, int paper, DxfLtype* lt, DxfLayer* layer,
                    const char* handle);
// Constructors: each links the object into the reader's current list and returns it.
DxfObject* Dxf_NewPointList(DxfReader* r, const DxfPoint* pts, int count, double width, int closing, int paper,
                            DxfLtype* lt, DxfLayer* layer, const char* handle);
DxfObject* Dxf_NewArc(DxfReader* r, DxfPoint centre, DxfPoint start, DxfPoint end, double radius, int paper,
                      DxfLtype* lt, DxfLayer* layer, const char* handle);
DxfObject* Dxf_NewCircle(DxfReader* r, DxfPoint centre, double radius, int paper, DxfLtype* lt, DxfLayer* layer,
                         const char* handle);
DxfObject* Dxf_NewText(DxfReader* r, const std::string& text, const DxfStyle& style, DxfPoint insertion,
                       DxfPoint alignment, double rotation, double boxWidth, int hjust, int vjust, int alignmentGiven,
                       int paper, DxfLayer* layer);
// Polyline: count, constant width (then the object width) and closing of a chain whose ends meet.
DxfObject* Dxf_NewPolyline(DxfReader* r, std::vector<DxfVertex> chain, double startWidth, double endWidth, int flags,
                           int splineFrame, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle);
DxfObject* Dxf_NewEllipse(DxfReader* r, DxfPoint centre, DxfPoint major, double ratio, double startParam,
                          double endParam, int paper, DxfLtype* lt, DxfLayer* layer, const char* handle);
DxfObject* Dxf_NewInsert(DxfReader* r, const std::string& block, std::vector<std::unique_ptr<DxfObject>> attribs,
                         DxfPoint at, double xScale, double yScale, double rotation, int paper, DxfLayer* layer,
                         const char* handle);
// A copy of an attribute (or any text object): its head and text fields.
std::unique_ptr<DxfObject> Dxf_CopyAttrib(const DxfObject& a);
const DxfMlineStyle* Dxf_FindMlineStyle(const DxfReader* r, const std::string& name); // the first read
// A block from the entities read into `entities`; kept in the block list in name order.
DxfObject* Dxf_NewBlock(DxfReader* r, const std::string& name, DxfPoint base, double width, int paper,
                        DxfLayer* layer, std::vector<std::unique_ptr<DxfObject>> entities);

// Tables; names compared without regard to case.
DxfLtype* Dxf_AddLtype(DxfReader* r, const std::string& name);
DxfLtype* Dxf_FindLtype(DxfReader* r, const std::string& name);
DxfLayer* Dxf_AddLayer(DxfReader* r, const std::string& name);
DxfLayer* Dxf_FindLayer(DxfReader* r, const std::string& name);
DxfLayer* Dxf_FindOrAddLayer(DxfReader* r, const std::string& name);
void Dxf_StyleInit(DxfStyle* s, const std::string& name);
DxfStyle* Dxf_AddStyle(DxfReader* r, const std::string& name);
DxfStyle* Dxf_FindStyle(DxfReader* r, const std::string& name);
DxfFont* Dxf_FindOrAddFont(DxfReader* r, const std::string& file);
// The first block of the name in the list's order.
DxfObject* Dxf_FindBlock(DxfReader* r, const std::string& name);
// The block the insert names, as Dxf_FindBlock finds it; while the index lives, kept with the
// insert: a nested block is placed as often as its inserts multiply, each time by name.
DxfObject* Dxf_InsertedBlock(DxfReader* r, const DxfObject* insert);
// The name as Dxf_NameCompare sees it: up to its first NUL, ASCII letters in lower case.
std::string Dxf_BlockKey(const std::string& name);
// The block lookups by name through an index for the scope's time: an insert explodes its block
// as often as it is placed, and each lookup walked the whole list. A block added meanwhile
// drops the index (the lookups walk the list again); no pass in the scope may rename a block.
class DxfBlockIndex {
public:
    explicit DxfBlockIndex(DxfReader* r);
    ~DxfBlockIndex();
    DxfBlockIndex(const DxfBlockIndex&) = delete;
    DxfBlockIndex& operator=(const DxfBlockIndex&) = delete;

private:
    DxfBlockList* list_;
};
int Dxf_NameCompare(const std::string& a, const std::string& b); // case-insensitive, <0, 0, >0
// Block names as design names: each "$" and "*" becomes "_"; a name taken already gets the first
// free number appended ("A$B" beside "A_B" becomes "A_B1").
void Dxf_FixBlockNames(DxfReader* r);

// Numbers and geometry (DXF units).
bool Dxf_RealsEqual(double a, double b);
// Relative equality; two zeros are equal, and a zero equals nothing else.
bool Dxf_RealsEqualRel(double a, double b);
bool Dxf_PointsEqual(DxfPoint p, DxfPoint q);
bool Dxf_PointsNear(DxfPoint p, DxfPoint q);
DxfPoint Dxf_UnitNormal(DxfPoint p, DxfPoint q);
int Dxf_RoundAngle(double degrees); // whole degrees in [0, 360)
double Dxf_ToDxfUnits(const DxfReader* r, int32_t length);
int32_t Dxf_LengthToTrazel(const DxfReader* r, double length);
void Dxf_PointToTrazel(const DxfReader* r, DxfPoint p, int32_t* x, int32_t* y);

// Extents.
void Dxf_ExtentsEmpty(DxfObject* o);
void Dxf_ExtentsAdd(DxfObject* o, DxfPoint p);
void Dxf_UniteExtents(DxfObject* a, const DxfObject* b);
bool Dxf_ExtentsFound(const DxfObject* o);
