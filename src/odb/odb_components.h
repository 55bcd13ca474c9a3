#pragma once
// The components file of a component layer ("comp_+_top", "comp_+_bot"): one CMP record per
// placed component, its PRP properties and one TOP toeprint per pin.
//
// Read: numbers in the file's UNITS (inches without one); a line that begins no record is logged
// with its line number and skipped. Written: inches at four decimals, bottom components with the
// mirror letter M, property values between ASCII apostrophes; the reader takes either quote.
//
// Import: every CMP becomes a placed component per placement of its step, with its reference
// designator, its part name as the device name and its package's part definition with its pins
// (odb_eda_nets.h), or without packages a part definition of the part name (made once).
// Top file: the clockwise rotation becomes counter-clockwise, M mirror code 1, N code 0. Bottom
// file: the rotation as written, mirror code 2.
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_features.h"
#include "odb/odb_place.h"

struct PartDef;
struct PlacedComp;
struct Workspace;
class OdbErrorLog;
class OdbJob;
struct OdbLayerDir;
struct OdbStepDir;

struct OdbToeprint {
    int32_t pin = -1;
    double x = 0, y = 0, rotation = 0;
    bool mirror = false;
    int32_t net = 0, subnet = 0;
    std::string name;
    bool operator==(const OdbToeprint&) const = default;
};

struct OdbProperty {
    std::string name, value;
    std::vector<double> numbers;
    bool operator==(const OdbProperty&) const = default;
};

struct OdbCmpRecord {
    int32_t package = -1;
    double x = 0, y = 0, rotation = 0;
    bool mirror = false;
    std::string name, part;
    std::string attrs; // the attribute part as written, without ";"
    std::vector<OdbProperty> properties;
    std::vector<OdbToeprint> toeprints;
    bool operator==(const OdbCmpRecord&) const = default;
};

struct OdbComponentsFile {
    OdbUnits units = OdbUnits::Inch;
    // The "@" table as read: each name keeps its own serial, which the records' attribute
    // numbers refer to (writers give them in any order).
    std::vector<std::pair<int32_t, std::string>> attributeNames;
    std::vector<OdbCmpRecord> components;
    // The name of that serial; null when the table has none.
    const std::string* AttributeName(int32_t serial) const;
};

// Reads the text; bad lines go to the log (with the shown name and line) and are skipped.
OdbComponentsFile Odb_ParseComponents(const std::string& text, OdbErrorLog* log, const std::string& shown);
// The file's text: inches, bottom components mirrored (M).
std::string Odb_ComponentsText(const OdbComponentsFile& file, bool bottom);

// The design's placed components of one side as a components file (inches): bottom are those of
// mirror codes 1 and 2. The rotation is written clockwise (negated for codes 0 and 3, turned
// half round for codes 1 and 3), the device name made a legal name, one TOP per pin.
OdbComponentsFile Odb_DesignComponents(Workspace* w, bool bottom);

struct OdbComponentImport {
    Workspace* w = nullptr;
    const OdbJob* job = nullptr;
    const OdbStepDir* step = nullptr;
    const std::vector<OdbPlacement>* placements = nullptr;
    OdbErrorLog* log = nullptr;
    // The part definitions of the EDA data's packages, by package position: a CMP record whose
    // package is one of them takes it; others take a definition named by the part name.
    const std::vector<PartDef*>* packages = nullptr;
    // When given: what each CMP record made, by its position in the file.
    std::vector<std::vector<PlacedComp*>>* made = nullptr;
};

// The components of the layer's components file into the design; the number placed.
int Odb_ImportComponents(OdbComponentImport& in, const OdbLayerDir& layer);
