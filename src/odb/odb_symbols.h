#pragma once
// Standard symbol names (a round of 10 is "r10", a rectangle of 20 by 10 "rect20x10") and the
// wheel file ("dcodes" of a wheel folder) that pairs D-code numbers with symbol names.
//
// The numbers of a name are taken as they stand: thousandths of an inch in the inch dialect,
// micrometres where the file or the name says MM (today's dialect writes "$0 r304.80" under
// UNITS=MM, or a unit word after the name: "$0 r10 I", "$1 r254 M").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "odb/odb_features.h"
#include "odb/odb_object.h"
#include "odb/odb_text.h"

// The identifiers of the standard symbol table; 0 is no standard symbol.
enum OdbStdSymbol : int {
    kOdbSymNone = 0,
    kOdbSymBfr, kOdbSymBfs, kOdbSymDi, kOdbSymDonutR, kOdbSymDonutS, kOdbSymEl, kOdbSymHexL,
    kOdbSymHexS, kOdbSymHole, kOdbSymMoire, kOdbSymNull, kOdbSymOct, kOdbSymOval, kOdbSymOvalH,
    kOdbSymRect, kOdbSymRectChamfer, kOdbSymRectRound, kOdbSymRound, kOdbSymSquare, kOdbSymSrThs,
    kOdbSymSThs, kOdbSymSTho, kOdbSymRcThs, kOdbSymRcTho, kOdbSymThr, kOdbSymThs, kOdbSymTri,
};

// The identifier of a standard symbol name and its numbers in order (the others 0); 0, and
// the numbers all 0, when the name is not standard. A rotation suffix "_0" is allowed, any
// other ("_45") makes the name not standard; a name longer than 79 characters is not standard.
int OdbSymbol_ParseStandard(std::string_view name, double numbers[6]);

// A "$" entry's name split from a trailing unit word: "r10 I" gives "r10" in inches, "r254 M"
// "r254" in millimetres; without a word the file's units hold.
struct OdbSymbolName {
    std::string name;
    OdbUnits units = OdbUnits::Inch;
};
OdbSymbolName Odb_SplitSymbolName(const std::string& entry, OdbUnits fileUnits);

// A number of a symbol name in the design's units (a thousandth of an inch is 12,700; a
// micrometre 500), rounded to the nearest and clamped as coordinates are.
int32_t Odb_SymbolSizeToUnits(double number, OdbUnits units);

struct OdbWheelDcode {
    int32_t dcode = 0;
    std::string symbol;
    bool operator==(const OdbWheelDcode&) const = default;
};

// The lines "DCODE<n> <symbol> 0 NO_MIRROR" of a wheel; the angle and mirror are not read.
class OdbWheelFile : public OdbObject, public OdbRecordSource {
public:
    OdbWheelFile* Clone() const override { return new OdbWheelFile(*this); }
    void Clear() override { dcodes.clear(); }
    bool IsStructured() const override { return false; }
    int LineCount() const override { return static_cast<int>(dcodes.size()); }
    bool ReadRecords(OdbMappedFile& file, const std::string& recordType) override;
    void Write(OdbTextFile& writer) const;

    std::vector<OdbWheelDcode> dcodes;
};

int Odb_ParseWheelText(OdbWheelFile& wheel, const std::string& name, std::string text, OdbErrorLog* log);
std::string Odb_WheelText(const OdbWheelFile& wheel);
