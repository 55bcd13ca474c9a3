#pragma once
// The features of one imported layer as design objects, once per placement of their step: lines,
// arcs and surfaces become items, pads and zero-length lines net nodes (flashes), texts strokes
// of the job's standard font;
// barcodes make nothing. On a drill layer pads become drill hits of the layer's tools, on a rout
// layer lines, arcs and pads become mill paths.
//
// A symbol use becomes a D-code of the design's table, once per name, rotation and mirror
// (OdbApertureCache); a standard symbol whose D-code number is free in the table takes that
// number, so the job's numbering stays.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "odb/odb_features.h"
#include "odb/odb_place.h"

struct CapDef;
struct Layer;
struct NcToolTable;
struct SList;
struct Workspace;
class OdbFontHeader;
class OdbToolsFile;
class OdbJob;
class OdbLayerLinks;
struct OdbLayerLink;

class OdbApertureCache {
public:
    explicit OdbApertureCache(Workspace* w, const OdbJob* job = nullptr) : w_(w), job_(job) {}
    // The D-code index of the symbol at that rotation (degrees counter-clockwise) and mirror: a
    // standard symbol's aperture, else a custom aperture of the job's user symbol of that name
    // (its surfaces, and its lines and pads of round symbols, made once per name); -1 when
    // neither can be made.
    int32_t Resolve(const std::string& entry, OdbUnits fileUnits, int rotation, bool mirrored, int32_t dcode);
    // The index of the aperture turned by the degrees (0: the index itself).
    int32_t Rotated(int32_t index, int degrees);

private:
    CapDef* UserDefinition(const std::string& name);
    int32_t DefineUser(const std::string& name, int rotation, bool mirrored);

    Workspace* w_;
    const OdbJob* job_;
    std::map<std::tuple<std::string, int, bool>, int32_t> entries_;
    std::map<std::string, CapDef*> defs_; // null: the name is no user symbol
};

// The counter-clockwise angle and mirror of a pad's orientation (and its angle, orientations 8
// and 9).
struct OdbOrientation {
    int angle = 0;
    bool mirrored = false;
};
OdbOrientation Odb_OrientationAngle(int orient, double clockwiseAngle);

struct Item;
struct NetNode;

// What one feature made, over every placement.
struct OdbMadeObjects {
    std::vector<Item*> items;
    std::vector<NetNode*> nodes;
};

// What a layer's features become and where.
struct OdbLayerImport {
    Workspace* w = nullptr;
    OdbApertureCache* apertures = nullptr;
    OdbLayerLinks* links = nullptr;
    OdbLayerLink* link = nullptr;
    const std::vector<OdbPlacement>* placements = nullptr;
    const OdbToolsFile* tools = nullptr; // drill and rout layers
    OdbErrorLog* log = nullptr;
    // Where the features go: null, the design's own lists, each object entered in its layer;
    // given (the panel's own lists), there and entered nowhere. Drill and rout layers always go
    // to the design's NC data.
    SList* intoItems = nullptr;
    SList* intoNodes = nullptr;
    // When given: what each feature made, by the feature's position in its file (the nets of the
    // EDA data name features so).
    std::vector<OdbMadeObjects>* made = nullptr;
    // Texts are strokes of this font (null: texts are left out and counted), their dynamic texts
    // expanded at the text's place (inches) when given.
    const OdbFontHeader* font = nullptr;
    std::function<std::string(const std::string& text, double xInch, double yInch)> expand;
    // Counts for the report.
    int items = 0, nodes = 0, hits = 0, millPaths = 0, dropped = 0;
};

// The strokes of a text in the font, in inches where the text stands: each character scaled from
// the font's size to the text's, advancing by its width and the font's offset, mirrored and turned
// by the text's orientation about its place. `toInch` turns the file's numbers into inches.
struct OdbTextStroke {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::vector<OdbTextStroke> Odb_TextStrokes(const OdbFontHeader& font, const OdbFeature& f, const std::string& text,
                                           double toInch);

// Every feature of the file; the number of design objects made.
int Odb_ImportLayerFeatures(OdbLayerImport& in, const OdbFeaturesFile& file);
