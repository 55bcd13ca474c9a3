#pragma once
// The Voltrace ASCII export: one export's context, its checked output fields, the pieces and item
// records every drawn object is written as, and the section writers of the file.
//
// Glossary
//   flavour      0 Brevik (V6 banner), 1 Voltrace 2.0, 2 Voltrace 2.1, 3 Voltrace 3.0 (written as
//                2.1); 0 and 1 split outlines into pieces of at most 99 points, 2 and 3 allow
//                5,000,000
//   basic unit   three of them make one internal unit (2 nm); every coordinate is written in them
//   drawing no.  the file layer a drawn object names (top 1, inner copper 2..., bottom the copper
//                layer count, other layers after it); -10 for a layer that is not written
//   pad no.      the layer a pad-stack line names: top -2, inner -1, bottom 0, others their
//                drawing number
//   piece        one run of points of a drawn record, headed by its keyword and point count
//
// A field writer answers 0, or 1 after a failed write, which it reports once (215/1); from then
// on every writer answers 1 and writes nothing, so the first failure ends the export.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "translators/cadcore/cadx_export_model.h"
#include "translators/vtr_pads.h"

struct Item;
struct Layer;
struct SList;
struct Workspace;

constexpr int kVtrExportModule = 215;
constexpr int kVtrRouteModule = 216;
constexpr int32_t kVtrNotWritten = -10;
constexpr int32_t kVtrWidthLimit = 3175000;
constexpr int32_t kVtrThinTolerance = 25400;

struct VtrExport {
    Workspace* w = nullptr;
    int flavour = 0;
    FILE* f = nullptr; // the stream written now
    bool failed = false;
    int32_t pieceLimit = 99;
    int32_t itemLimit = 11000;
    int copperCount = 0;
    int32_t boardLayer = kVtrNotWritten;
    std::vector<int32_t> drawNumber, padNumber; // by design layer number
    // Warning flags of the run, shown at its end.
    bool widthClamped = false, overLimit = false, emptyFill = false, textWidth = false, drillOverPad = false;
    VtrPadOut pads; // its flag is the pad-size warning
    CadxExportModel model;
    int viaCounter = 0; // the via definitions' numbers
    struct FlashDecal {
        int32_t aperture;
        const Layer* layer;
    };
    std::vector<FlashDecal> flashDecals; // in order of first use
};

// Where a decal pad of outline mode (a shape the format has no pad for) puts its outline: as
// copper pieces of the decal on the pad's layer, at the pin's place (the origin is the decal's
// anchor less the pin's place), counted for the decal's header.
struct VtrPadArgs {
    VtrExport* e = nullptr;
    FILE* pieces = nullptr;
    int* count = nullptr;
    int32_t ox = 0, oy = 0;
    int32_t layer = 0; // the pad line's layer number
    int pin = -1;      // the pin's place in the decal, from 0: the pieces name it, so a reader makes them its pad
};

// A section written aside, in memory, to be copied into the file once the records before it are
// out: a stream over a growing buffer, freed whatever ends the run. (An unnamed file on the disk
// was an open, a new inode and a close for each one, and a decal takes two.) A null `f` when
// memory ran short.
struct VtrScratch {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = ::open_memstream(&text, &size);
    VtrScratch() = default;
    VtrScratch(const VtrScratch&) = delete;
    VtrScratch& operator=(const VtrScratch&) = delete;
    ~VtrScratch()
    {
        if (f)
            std::fclose(f);
        std::free(text);
    }
};
// Copies what was written to the scratch stream to the stream written now; 0, or 1 after a report.
int Vtr_CopyScratch(VtrExport* e, VtrScratch* from);

// Fields (vtr_out.cpp).
int32_t Vtr_ToBasic(int32_t value);
int Vtr_PutText(VtrExport* e, const char* text);
int Vtr_PutTwo(VtrExport* e, const char* a, const char* b);
int Vtr_PutNewline(VtrExport* e);
int Vtr_PutLine(VtrExport* e, const char* text);
int Vtr_PutInt(VtrExport* e, int n);
int Vtr_PutLong(VtrExport* e, int32_t n);
int Vtr_PutCoord(VtrExport* e, int32_t value);
int Vtr_PutPoint(VtrExport* e, int32_t x, int32_t y);
int Vtr_PutPointLine(VtrExport* e, int32_t x, int32_t y);
int Vtr_AngleTenths(double radians);
int32_t Vtr_ItemWidth(const VtrExport* e, const Item* item);
int32_t Vtr_SegmentWidth(const VtrExport* e, const Item* item);
int32_t Vtr_LayerDrawNumber(const VtrExport* e, const Layer* layer); // kVtrNotWritten for none
int32_t Vtr_PadLayerNumber(const VtrExport* e, const Layer* layer);  // 30 for none

// Pieces.
int32_t Vtr_PiecePointLimit(const VtrExport* e, int32_t n);
int32_t Vtr_PieceCount(const VtrExport* e, int32_t n);
// kind 0 "COPOPN", 2 "CLOSED", any other "OPEN"; the width clamped (and flagged) at 3,175,000.
int Vtr_PutPieceHeader(VtrExport* e, int kind, int32_t n, int32_t limit, int32_t width, int32_t layer, int style);
int Vtr_PutPiece(VtrExport* e, const char* keyword, int32_t count, int32_t width, int32_t layer, int style);
// The vertices relative to the origin, a continuation "OPEN" header after every limit points.
int Vtr_PutPiecePoints(VtrExport* e, const SList* vertices, int32_t width, int32_t ox, int32_t oy, int32_t layer,
                       int style);

// Item records.
int Vtr_PutItemHeader(VtrExport* e, const char* keyword, const char* prefix, int number, int pieces, const char* text);
// How a polygon's outline goes out: an area's thinned by kVtrThinTolerance; a pad's as it is
// (repeated points dropped) while it fits in one piece, thinned past that.
enum class VtrOutlineMode { kThinnedArea, kExactPad };
// The piece count of an item as its record header gives it; -1 for an item that writes nothing.
int Vtr_ItemPieceCount(VtrExport* e, const Item* item, VtrOutlineMode mode = VtrOutlineMode::kThinnedArea);
// copper: the pieces' keywords are the copper ones (COPOPN, COPCLS, COPCIR) rather than OPEN,
// CLOSED, CIRCLE. 0, or 1 on a failed write or an item of a kind that cannot be written.
int Vtr_WriteItem(VtrExport* e, const Item* item, const char* keyword, const char* prefix, int number, int32_t layer,
                  int style, bool copper, const char* text);
// The pieces alone, relative to the origin (a decal's items).
int Vtr_WriteItemPieces(VtrExport* e, const Item* item, int32_t layer, int style, bool copper, int32_t ox, int32_t oy,
                        VtrOutlineMode mode = VtrOutlineMode::kThinnedArea);
int Vtr_WriteArcPiece(VtrExport* e, const Item* arc, int32_t layer, int style, bool copper, int32_t ox, int32_t oy);
int Vtr_WritePolygon(VtrExport* e, const Item* polygon, int32_t layer, int style, bool closed, int32_t ox, int32_t oy,
                     VtrOutlineMode mode = VtrOutlineMode::kThinnedArea);
// " <layer << 26> ": the signal flags of a net that owns a plane area on that file layer.
std::string Vtr_PlaneFlagsText(int32_t fileLayer);

// A name as one word of the file: blanks and control characters made underscores, "_" for none,
// so that a name never splits into two fields or runs into the next line.
std::string Vtr_Word(const char* name);

// Texts (vtr_export.cpp): two lines relative to the origin; 13 for a blank text (nothing
// written), 0 written, 1 a failed write.
int Vtr_WriteText(VtrExport* e, const Item* text, int32_t ox, int32_t oy);

// Component side (vtr_export_parts.cpp), each 0 or 1.
int Vtr_WriteViaTypes(VtrExport* e);
// A part line of a one-terminal decal: the name, the decal, the place and "0.0 U N 0 0 0.0 0 -1 0".
int Vtr_WritePartLine(VtrExport* e, const std::string& name, const std::string& decal, int32_t x, int32_t y);
int Vtr_WriteViaPart(VtrExport* e, const std::string& name, const CadxViaDef* def, int32_t x, int32_t y);
// The header of a one-terminal decal up to the stack's pin number: "PAD 1".
int Vtr_WriteOneTerminalHeader(VtrExport* e, const std::string& name);
// The design's free flashes (the editor's and the nets', each once) as parts of one-terminal
// decals, one decal per aperture and layer ("PD<n> "), with their part types.
int Vtr_WriteFlashParts(VtrExport* e);
int Vtr_WriteFlashDecals(VtrExport* e);
int Vtr_WriteFlashPartTypes(VtrExport* e);
int Vtr_WriteLooseViaParts(VtrExport* e);
int Vtr_WritePartDecals(VtrExport* e);
int Vtr_WriteStackDecals(VtrExport* e);
int Vtr_WritePartTypes(VtrExport* e);
int Vtr_WriteParts(VtrExport* e);
int Vtr_NetPinCount(const struct Net* net);
std::string Vtr_DecalNameOfVia(const CadxViaDef* def); // "VIPS" in place of its first four characters

// The route section (vtr_export_routes.cpp): the nets of two or more pins into the route file,
// the copper of the others as LINES items into the lines file (counted on from *items), their vias
// as parts into the part file. 0, or 1 after a failed write.
int Vtr_WriteRoutes(VtrExport* e, int* items, FILE* routeFile, FILE* linesFile, FILE* partFile);

// The whole file to an open stream: 0, or 1 after a reported failure.
int Vtr_WriteFile(Workspace* w, int flavour, FILE* file);
