#pragma once
// Design objects as ODB++ features: net nodes as pads, LINE items as lines between consecutive
// vertices, a RECT as its four sides, a CIRC as two half arcs, an ARC, a solid POLYGON as one
// surface (its outline an island, its voids holes) and a filled one as its fill, flashes and
// voids. Coordinates are inches at four decimals (the grain of 1,270 units).
//
// Each features file numbers the apertures it uses in its own "$" table, in order of first use
// from 0 (OdbSymbolIndex). What the export needs of the D-code table comes through
// OdbApertureSource, which the aperture model answers.
// TEXT items become strokes through the export's textStrokes service (the design export lays them
// out with the design's fonts); without one they give no features and are counted in skippedTexts.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "odb/odb_features.h"

struct Item;
struct Layer;
struct NetNode;
struct SList;

class OdbApertureSource {
public:
    virtual ~OdbApertureSource() = default;
    // The aperture's ODB++ symbol name ("r10", thousandths of an inch); empty when the index
    // holds no aperture.
    virtual std::string SymbolName(int32_t index) const = 0;
    // Degrees counter-clockwise.
    virtual double Rotation(int32_t index) const = 0;
    // The index of the same aperture unrotated, found or added; -1 when it cannot be had.
    virtual int32_t Unrotated(int32_t index) = 0;
};

struct Workspace;

// The design's D-code table through the model's aperture services: an aperture's short name in
// thousandths of an inch, trailing zeros of its numbers dropped ("r10", "rect20x7.87").
class OdbDesignApertures : public OdbApertureSource {
public:
    explicit OdbDesignApertures(Workspace* w) : w_(w) {}
    std::string SymbolName(int32_t index) const override;
    double Rotation(int32_t index) const override;
    int32_t Unrotated(int32_t index) override;

private:
    Workspace* w_;
};

class OdbSymbolIndex {
public:
    explicit OdbSymbolIndex(const OdbApertureSource* apertures) : apertures_(apertures) {}
    // The serial of the aperture's "$" entry, made on first use; -1 for an index without one.
    int32_t SymbolNumber(int32_t apertureIndex);
    // The entries made, in serial order, into the table (replacing what it held).
    void MoveToTable(OdbNameTable& table);

private:
    const OdbApertureSource* apertures_;
    std::map<int32_t, int32_t> serials_;
    std::vector<std::string> names_;
};

struct OdbFeatureExport {
    OdbFeaturesFile* file = nullptr;
    OdbApertureSource* apertures = nullptr;
    OdbSymbolIndex* symbols = nullptr;
    // The stroke items of a TEXT item (the caller frees the list); null: see above.
    std::function<SList*(const Item* text)> textStrokes;
    int skippedTexts = 0;
};

// Internal units as inches at four decimals: the number the file holds.
double Odb_ExportInch(int64_t units);

// The orientation code of a pad and the aperture whose symbol it names: a quarter turn
// (within 0.000001 degree) moves into the orientation with the unrotated aperture; any other
// angle keeps the aperture and takes the orientation from the extra rotation alone.
struct OdbPadOrientation {
    int orient = 0;
    int32_t aperture = -1;
};
OdbPadOrientation Odb_PadOrientation(OdbApertureSource& apertures, int32_t aperture, double extraRotation);

// One pad; false (nothing added) when the node's aperture has no symbol.
bool Odb_ExportNodeAsPad(OdbFeatureExport& out, const NetNode* node, double extraRotation, bool negative);
// The features of one item by its kind; the number made.
int Odb_ExportItem(OdbFeatureExport& out, const Item* item, bool negative);
// Every item, or every live node, of the list that lies on the layer; the number made.
int Odb_ExportItemsOnLayer(OdbFeatureExport& out, const SList* items, const Layer* layer, bool negative);
int Odb_ExportNodesOnLayer(OdbFeatureExport& out, const SList* nodes, const Layer* layer, double extraRotation,
                           bool negative);
