#pragma once
// The Voltrace import's drawing items, pours, decals, part types, placed parts and miscellaneous
// data: what one import keeps of them while it reads the file (VtrBuild, held by the import's
// context and freed when the import ends) and the readers that fill the design.
//
// Glossary
//   piece       a header line naming a piece type and its corner lines (LINES items, decals)
//   pour piece  a POLY or CIRCLE header with its point lines (POUR records)
//   pad piece   copper of a decal piece that names a pin: it becomes part of that pin's pad
//   placeholder a decal pin whose pad group gave no pad at all; placed parts drop it
#include <cstdint>
#include <string>
#include <vector>

struct Item;
struct Layer;
struct Net;
struct PartDef;
struct PartLib;
struct Padstack;
struct PlacedComp;
struct Pin;
struct SList;
struct VtrImport;
struct VtrReader;
struct Workspace;

// The padstack index a decal pin carries while it is a placeholder.
constexpr int32_t kVtrPlaceholderPin = -1;

// Copper of a decal piece that names a pin (pin numbers of pieces count from 0).
struct VtrPadPiece {
    Item* item = nullptr; // owned until it becomes part of a pad
    int32_t pin = 0;
};

struct VtrVoid {
    SList* vertices = nullptr;
    int32_t width = 0;
};
struct VtrHatch {
    SList* vertices = nullptr;
    std::string name;
    int32_t width = 0;
    Layer* layer = nullptr;
    int32_t grid = 0, angle = 0;
    std::vector<VtrVoid> voids;
};
struct VtrPour {
    std::string name;
    SList* outline = nullptr;
    int32_t width = 0;
    Layer* layer = nullptr;
    bool tenTokens = false;
    int32_t grid = 0;
    double value = 0.5;
    bool bit4 = false, bit5 = false;
    std::vector<VtrHatch> hatches;
};
struct VtrPourGroup {
    Net* net = nullptr;
    std::vector<VtrPour> pours; // file order
};

struct VtrPartTypeRec {
    std::string decal, type;
    int32_t alternate = 0; // 0 the first decal, n the nth alternate, -1 paired by a placed part
    PartDef* part = nullptr;
    int32_t number = 0; // n of a name TYPE/n
};

struct VtrPlaneNet {
    Net* net = nullptr;
    int32_t fileLayer = 0;
};

struct VtrBuild {
    PartLib* decals = nullptr; // the decal library of this import
    std::vector<VtrPartTypeRec> partTypes;
    std::vector<VtrPourGroup> pourGroups;
    std::vector<VtrPlaneNet> planeNets;
    bool pourWarned = false;
    int rotateWarned = 0;
};

// An error of the current line (its number and text after the file's path); 1.
int Vtr_LineError(const VtrReader* r, int message);

// Pieces (vtr_pieces.cpp).
struct VtrPieceArgs {
    SList* target = nullptr;
    bool decal = false;
    std::vector<VtrPadPiece>* padPieces = nullptr;
    Net* net = nullptr;
    int32_t ox = 0, oy = 0;
    int32_t count = 0;
    bool enter = true;
    bool layerCheck = false;
    bool board = false;
    bool noCutOut = false;
    int32_t hatchGrid = 0;
};
int Vtr_PieceType(const char* word);
int Vtr_ReadPieces(VtrReader* r, const VtrPieceArgs& a);
int Vtr_SkipPieces(VtrReader* r, int32_t count);
// The layer a decal item may be drawn on: outer copper moves to its silk screen (once-only warning
// 5), inner copper refuses (0); other layers pass unchanged (1).
int Vtr_CheckDecalLayer(VtrImport* imp, Layer** layer, int check);
// Chords of the arc from start to end about the centre appended to the list (the start is taken
// to be its last point already); the end point is appended too.
void Vtr_ArcChords(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, bool clockwise,
                   int32_t tolerance, int32_t maxStepTenths, SList* list);
// A new closed list of the full circle, counter-clockwise from (cx + radius, cy).
SList* Vtr_CircleChords(int32_t cx, int32_t cy, int32_t radius, int32_t tolerance);
void Vtr_MarkCopper(Item* item);

// The LINES section (vtr_lines.cpp).
int Vtr_ReadLinesSection(VtrReader* r);
int Vtr_LinesItemType(const char* word);

// Pours (vtr_pour.cpp, vtr_pour_build.cpp).
int Vtr_ReadPourSection(VtrReader* r);
// One outline piece; with `needsLayer`, a piece whose layer is none of the design's is reported
// and read without making anything.
SList* Vtr_ReadPourPiece(VtrReader* r, int32_t ox, int32_t oy, int32_t* width, Layer** layer, bool needsLayer);
void Vtr_SkipPourPieces(VtrReader* r, int32_t count);
VtrPour* Vtr_FindPourByName(VtrBuild* b, const std::string& name, Net** net);
VtrHatch* Vtr_FindHatchByName(VtrBuild* b, const std::string& name);
VtrPour* Vtr_AddPour(VtrBuild* b, const std::string& name, Net* net);
int Vtr_ReadThermalSpokes(VtrReader* r, Net* net, int32_t count, int32_t ox, int32_t oy);
int Vtr_BuildPours(VtrImport* imp, int32_t hatchAngle);
void Vtr_FreePourGroups(VtrBuild* b);

// Decals, part types and parts (vtr_decal.cpp, vtr_parttype.cpp, vtr_part.cpp).
// The legal unique part name of a decal or part type name (the same one each time it comes).
std::string Vtr_LegalPartName(VtrImport* imp, const std::string& name);
int Vtr_ReadDecalSection(VtrReader* r);
int Vtr_ReadPartTypeSection(VtrReader* r);
int Vtr_ReadPartSection(VtrReader* r);
const VtrPartTypeRec* Vtr_FindPartTypeRec(const VtrBuild* b, const char* type, int32_t alternate);
PartDef* Vtr_FindOrMakeDecalPart(VtrImport* imp, const char* decal, const char* type);
PartDef* Vtr_MakeAlternatePart(VtrImport* imp, const char* decal, const char* type, int32_t alternate);
// The pad pieces become custom apertures of their pins (with the pad each had on that layer).
void Vtr_PadPiecesToPins(VtrImport* imp, PartDef* decal, std::vector<VtrPadPiece>* pieces);
void Vtr_CopyDecalToPart(Workspace* w, const PartDef* decal, PartDef* part);
void Vtr_CopyGraphics(Workspace* w, const SList* from, SList* to);
void Vtr_DropPlaceholderPins(Workspace* w, PlacedComp* c);
// A text (not entered in its layer) in the import's text style on the default text layer.
void Vtr_DefaultText(VtrImport* imp, SList* list, const char* text, int32_t x, int32_t y);

// Miscellaneous data, plane nets and thermal pads (vtr_misc.cpp).
int Vtr_ReadMiscSection(VtrReader* r);
void Vtr_AddPlaneNet(VtrImport* imp, Net* net, int32_t fileLayer);
Net* Vtr_FindOrMakeNet(VtrImport* imp, const char* name);
void Vtr_PlanePass(VtrImport* imp);
// The padstack with a thermal on the layer made from its pad there, or from the given pad aperture.
Padstack* Vtr_ThermalPadstack(Workspace* w, Padstack* p, Layer* layer, int32_t pad = -1);
// At the end of the POUR section, when a layer is a mixed plane (vtr_mixed.cpp).
void Vtr_MixedPlanePass(VtrImport* imp);

void Vtr_BuildFree(Workspace* w, VtrBuild* b);
// The copper marks of the import's items are cleared.
void Vtr_ClearCopperMarks(Workspace* w);
