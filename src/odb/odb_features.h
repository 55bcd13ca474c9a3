#pragma once
// The features file of a layer or of a user symbol: three name tables ("$" symbol names, "@"
// attribute names, "&" attribute text strings), then one line record per feature: L line,
// P pad, A arc, T text, B barcode, S surface (polygons "OB" .. "OE" of "OS" segments and "OC"
// arcs, closed by "SE").
//
// Two dialects are read. The inch one: no UNITS line, orientations 0-7. Today's one, written by
// current CAD tools: "UNITS=MM" (or INCH), a feature count line "F <n>", orientation 8 (and 9,
// mirrored) followed by an angle in degrees, table serials in any order. Numbers stay as
// written, in the file's unit; Odb_FeatureToUnits converts them to the design's.
//
// A file that was read writes back byte for byte while it holds the records it read. Otherwise
// it is written canonically: every number at four decimals when that reads back as the same
// value, else in the shortest form that does, so a rewrite keeps every vertex and arc exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_names.h"
#include "odb/odb_object.h"
#include "odb/odb_text.h"

enum class OdbUnits : uint8_t { Inch, Mm };

// One assignment of a feature's attribute part (";0,1=10"): an attribute number (or a name)
// and, for a valued one, its value as written.
struct OdbAttrAssign {
    std::string name;
    std::string value;
    bool hasValue = false;
    bool operator==(const OdbAttrAssign&) const = default;
};

struct OdbContourElem {
    bool arc = false;
    double x = 0, y = 0;   // end point
    double cx = 0, cy = 0; // arc centre
    bool clockwise = false;
    bool operator==(const OdbContourElem&) const = default;
};

struct OdbPolygon {
    double x = 0, y = 0; // the contour's first point
    bool isHole = false;
    std::vector<OdbContourElem> elements;
    bool operator==(const OdbPolygon&) const = default;
};

enum class OdbFeatureKind : char { Line = 'L', Pad = 'P', Arc = 'A', Text = 'T', Barcode = 'B', Surface = 'S' };

// Orientations 0-3 turn by quarters clockwise, 4-7 the same after a mirror in X; 8 turns by
// `angle` degrees clockwise and 9 mirrors first (today's dialect).
constexpr int kOdbOrientAngle = 8;
constexpr int kOdbOrientMirrorAngle = 9;

struct OdbFeature {
    OdbFeatureKind kind = OdbFeatureKind::Line;
    double x = 0, y = 0;   // start (line, arc), position (pad, text, barcode)
    double xe = 0, ye = 0; // end (line, arc)
    double xc = 0, yc = 0; // centre (arc)
    int32_t symbol = 0;    // serial of a "$" entry; -1 on a pad: no symbol, never written
    bool negative = false;
    int32_t dcode = 0;
    int orient = 0;
    double angle = 0; // orientations 8 and 9
    bool clockwise = false;
    // Text and barcode.
    std::string font, text, barcode;
    double xsize = 0, ysize = 0, widthFactor = 1;
    int32_t version = 1;
    char reserved = 'e';
    double width = 0, height = 0;
    bool fullAscii = false, checksum = false, background = false, humanReadable = false, textTop = false;
    std::vector<OdbPolygon> polygons; // surface
    std::vector<OdbAttrAssign> attrs;
    bool operator==(const OdbFeature&) const = default;
};

class OdbFeaturesFile : public OdbObject, public OdbRecordSource {
public:
    OdbFeaturesFile() = default;
    OdbFeaturesFile(const OdbFeaturesFile& other);
    OdbFeaturesFile* Clone() const override { return new OdbFeaturesFile(*this); }
    void Clear() override;
    bool IsStructured() const override { return false; }
    int LineCount() const override;
    bool ReadRecords(OdbMappedFile& file, const std::string& recordType) override;
    const char* TokenCharacters() const override { return "$@&;="; }
    const char* Separators() const override { return " ,"; }
    void Write(OdbTextFile& writer) const;

    bool IsEmpty() const;
    // The "$" entry whose serial is that number (serials may come in any order), else null.
    const OdbNameEntry* SymbolBySerial(int32_t serial) const;
    // Remembers the text just read, to write it back while the records are unchanged.
    void KeepText(std::string text);
    bool Unchanged() const;

    OdbNameTable symbolNames{'$'};
    OdbNameTable attributeNames{'@'};
    OdbNameTable textStrings{'&'};
    std::vector<OdbFeature> features;
    OdbUnits units = OdbUnits::Inch;
    bool hasUnits = false; // a UNITS line was read (written back)
    bool hasCount = false; // an "F <count>" line was read (written back with the real count)

private:
    bool readTables(OdbMappedFile& file, std::string* type);
    // The text as read and what it held.
    std::string read_;
    std::vector<OdbFeature> readFeatures_;
    std::vector<OdbNameEntry> readNames_[3];
    int readFlags_ = -1; // -1: nothing read
    int flags() const;
};

// A number of the file in the design's units (12,700,000 per inch, 500,000 per mm), to the
// nearest with halves away from zero, clamped to the coordinate limit; NaN gives 0.
int32_t Odb_FeatureToUnits(double value, OdbUnits units);

// The surface's islands, each followed by its holes (a hole joins the island before it; a hole
// before every island has none and is dropped): every island, not only a single one.
struct OdbIsland {
    const OdbPolygon* outline = nullptr;
    std::vector<const OdbPolygon*> holes;
};
std::vector<OdbIsland> Odb_SurfaceIslands(const OdbFeature& surface);

// Reads or writes a features file whole; false when it cannot be read or replaced.
bool Odb_ReadFeatures(OdbFeaturesFile& file, const std::string& path, OdbErrorLog* log, const std::string& shown = "");
bool Odb_WriteFeatures(const OdbFeaturesFile& file, const std::string& path);
int Odb_ParseFeaturesText(OdbFeaturesFile& file, const std::string& name, std::string text, OdbErrorLog* log);
std::string Odb_FeaturesText(const OdbFeaturesFile& file);
