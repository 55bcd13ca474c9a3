#pragma once
// The standard font of a job (fonts/standard): the stroke font its text features are drawn in.
// Read from the job and written back as read; a font the program makes is written in the
// canonical form (numbers with four decimals).
#include <string>
#include <vector>

#include "odb/odb_object.h"
#include "odb/odb_text.h"

constexpr double kOdbDefaultStrokeWidth = 0.012; // inch

struct OdbFontLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // inch
    bool negative = false;
    bool round = true;
    double width = 0;
};

struct OdbFontChar {
    unsigned char code = 0;
    std::vector<OdbFontLine> lines;
    double StrokeWidth() const { return lines.empty() ? kOdbDefaultStrokeWidth : lines.front().width; }
};

class OdbFontHeader : public OdbObject, public OdbRecordSource {
public:
    OdbFontHeader* Clone() const override { return new OdbFontHeader(*this); }
    void Clear() override;
    bool IsStructured() const override { return false; }
    int LineCount() const override;
    bool ReadRecords(OdbMappedFile& file, const std::string& recordType) override;
    void Write(OdbTextFile& writer) const;

    double StrokeWidth() const { return chars.empty() ? kOdbDefaultStrokeWidth : chars.front().StrokeWidth(); }
    // Remembers the text just read, to write it back while the font is unchanged.
    void KeepText(std::string text);

    double xSize = 0, ySize = 0, offset = 0; // inch
    std::vector<OdbFontChar> chars;

private:
    bool readChar(OdbMappedFile& file, std::string* type);
    bool unchanged() const;
    // The text as read and what it held, written back while the font holds the same.
    std::string read_;
    std::vector<OdbFontChar> readChars_;
    double readSizes_[3] = {0, 0, 0};
    bool wasRead_ = false;
};

struct FontRec;
struct Workspace;

// The stroke font "ODB++ standard" (file name "ODBStandard.efn") made from the header and added
// to the design's fonts: codes from the first character's (32 at most, the blank made empty when
// the font has none) to the last character's, each advancing by the x size, one stroke per line;
// heights 0.3 inch above and 0.15 inch below the baseline. Null, and nothing added, for a font
// without characters or when memory is short.
FontRec* Odb_BuildStrokeFont(Workspace* w, const OdbFontHeader& header);

// Reads or writes the font file; false when it cannot be read or replaced.
bool Odb_ReadFont(OdbFontHeader& font, const std::string& path, OdbErrorLog* log, const std::string& shown = "");
bool Odb_WriteFont(const OdbFontHeader& font, const std::string& path);
int Odb_ParseFontText(OdbFontHeader& font, const std::string& name, std::string text, OdbErrorLog* log);
std::string Odb_FontText(const OdbFontHeader& font);
