/*
 * Reads a features file into an OdbFeaturesFile and keeps its text to tell later whether the
 * records have changed. Odb_ReadFeatures fetches the bytes and Odb_ParseFeaturesText runs a reader
 * over them; ReadRecords takes the tables first, then one feature per record. The small read
 * functions share the reader's position, so the order of their calls is the order of the fields in
 * the file. Bad content is reported and reading goes on, except when the file ends inside a
 * surface.
 */
#include "odb/odb_features.h"

#include <cmath>

#include "odb/odb_files.h"
#include "odb/odb_string.h"
#include "platform/os/os_replace.h"

namespace {

bool isWord(const std::string& type, const char* word)
{
    return Str_CompareNoCase(type.c_str(), word) == 0;
}

// A word field; the two double quotes of an empty one give an empty text.
std::string readWord(OdbMappedFile& file)
{
    std::string text;
    file.ReadFieldText(&text);
    return text == "\"\"" ? std::string() : text;
}

// A number that is not finite is no coordinate or size: reported, and 0.
void readNumber(OdbMappedFile& file, double* value)
{
    file.ReadFieldDouble(value);
    if (!std::isfinite(*value)) {
        file.Report(Odb_Message(kOdbMsgRead, 1));
        *value = 0;
    }
}

void readPoint(OdbMappedFile& file, double* x, double* y)
{
    readNumber(file, x);
    readNumber(file, y);
}

// 'N' stands for negative. The flag starts as positive, which remains if the field sets nothing.
bool readPolarity(OdbMappedFile& file)
{
    bool negative = false;
    file.ReadFieldFlag(&negative, 'N', 'P');
    return negative;
}

int32_t readInt(OdbMappedFile& file)
{
    long value = 0;
    file.ReadFieldLong(&value);
    return static_cast<int32_t>(value);
}

// 0-7; 8 and 9 are followed by their angle; anything else is reported and taken as 0.
void readOrientation(OdbMappedFile& file, OdbFeature* f)
{
    long value = 0;
    file.ReadFieldLong(&value);
    // Only these two orientations have a further field, so the angle must be taken here or the
    // next reader would get it. "8 45" gives orientation 8 with angle 45; "3" leaves the angle at
    // 0.
    if (value == kOdbOrientAngle || value == kOdbOrientMirrorAngle) {
        f->orient = static_cast<int>(value);
        readNumber(file, &f->angle);
        return;
    }
    if (value < 0 || value > 7) {
        file.Report(Odb_Message(kOdbMsgFont, 12));
        value = 0;
    }
    f->orient = static_cast<int>(value);
}

// The attribute part: ";" then numbers or names, each with "=" and a value when it has one.
// Its reader's own errors are not reported; words before the ";" are, since they would be lost.
void readAttributes(OdbMappedFile& file, OdbFeature* f)
{
    // A null character from PeekChar marks the end of the record. A feature without attributes
    // leaves here with its list empty.
    const char* seps = file.separators();
    if (file.PeekChar(seps) == '\0')
        return;
    if (file.PeekChar(seps) != ';') {
        file.Report(Odb_Message(kOdbMsgFont, 15));
        // Skips character by character to the ";" so that the attributes after the stray words are
        // still read.
        while (file.PeekChar(seps) != '\0' && file.PeekChar(seps) != ';')
            file.TakeChar();
        if (file.PeekChar(seps) == '\0')
            return;
    }
    // From here ";0,1=10" gives two entries: "0" without a value and "1" with the value "10".
    file.TakeChar();
    file.SetReporting(false);
    OdbToken token;
    while (file.ReadField(&token)) {
        OdbAttrAssign assign;
        assign.name = std::string(file.Text(token));
        if (file.PeekChar(seps) == '=') {
            file.TakeChar();
            assign.hasValue = true;
            // A "=" with nothing after it leaves an empty value with hasValue set, which stays
            // distinct from a name without "=".
            if (file.PeekChar(seps) != '\0' && file.ReadField(&token))
                assign.value = std::string(file.Text(token));
        }
        f->attrs.push_back(std::move(assign));
    }
    // The switch belongs to the reader and would silence the records that follow, so the loop
    // above must not return early.
    file.SetReporting(true);
}

// The symbol, polarity and D-code that line, pad and arc records share after their points.
void readSymbolFields(OdbMappedFile& file, OdbFeature* f)
{
    f->symbol = readInt(file);
    f->negative = readPolarity(file);
    f->dcode = readInt(file);
}

// An arc has its centre between the end point and the symbol, and its direction after the D-code.
// "A 0 0 1 0 0.5 0 3 P 0 Y" runs from (0, 0) to (1, 0) around (0.5, 0) with symbol 3, positive,
// D-code 0, clockwise.
void readLineRecord(OdbMappedFile& file, OdbFeature* f)
{
    readPoint(file, &f->x, &f->y);
    readPoint(file, &f->xe, &f->ye);
    if (f->kind == OdbFeatureKind::Arc)
        readPoint(file, &f->xc, &f->yc);
    readSymbolFields(file, f);
    if (f->kind == OdbFeatureKind::Arc)
        file.ReadFieldFlag(&f->clockwise, 'Y', 'N');
}

// "P 1 2 0 P 0 8 45" is a pad at (1, 2) with symbol 0, positive, D-code 0, turned by 45 degrees.
void readPad(OdbMappedFile& file, OdbFeature* f)
{
    readPoint(file, &f->x, &f->y);
    readSymbolFields(file, f);
    readOrientation(file, f);
}

// Text has a font in place of a symbol and no D-code, so it can't use readSymbolFields.
void readText(OdbMappedFile& file, OdbFeature* f)
{
    readPoint(file, &f->x, &f->y);
    f->font = readWord(file);
    f->negative = readPolarity(file);
    readOrientation(file, f);
    readNumber(file, &f->xsize);
    readNumber(file, &f->ysize);
    readNumber(file, &f->widthFactor);
    file.ReadFieldQuoted(&f->text);
    f->version = readInt(file);
}

void readBarcode(OdbMappedFile& file, OdbFeature* f)
{
    readPoint(file, &f->x, &f->y);
    f->barcode = readWord(file);
    f->font = readWord(file);
    f->negative = readPolarity(file);
    readOrientation(file, f);
    file.ReadFieldChar(&f->reserved);
    readNumber(file, &f->width);
    readNumber(file, &f->height);
    // The list gives the order in which the four Y/N flags stand in the record; moving an entry
    // would assign the wrong field.
    for (bool* flag : {&f->fullAscii, &f->checksum, &f->background, &f->humanReadable})
        file.ReadFieldFlag(flag, 'Y', 'N');
    file.ReadFieldFlag(&f->textTop, 'T', 'B');
}

} // namespace

namespace {

// How a polygon stopped: Open at the end of the file, Closed by its "OE", Ended by an "SE" that
// closes the surface with it.
enum class Body { Open, Closed, Ended };

// The elements of one polygon up to its "OE"; `type` receives the line after it. An "SE" before
// the "OE" closes the surface too (reported).
Body readPolygon(OdbMappedFile& file, OdbPolygon* polygon, std::string* type)
{
    // These fields stand on the "OB" line itself and must be read before ReadRecordType moves to
    // the next line.
    readPoint(file, &polygon->x, &polygon->y);
    file.ReadFieldFlag(&polygon->isHole, 'H', 'I');
    while (file.ReadRecordType(type)) {
        if (isWord(*type, "OE"))
            return Body::Closed;
        if (isWord(*type, "SE")) {
            file.Report(Odb_Message(kOdbMsgFont, 16));
            return Body::Ended;
        }
        OdbContourElem elem;
        if (isWord(*type, "OS")) {
            readPoint(file, &elem.x, &elem.y);
        } else if (isWord(*type, "OC")) {
            elem.arc = true;
            readPoint(file, &elem.x, &elem.y);
            readPoint(file, &elem.cx, &elem.cy);
            file.ReadFieldFlag(&elem.clockwise, 'Y', 'N');
        } else {
            // An unknown line costs only itself: the polygon keeps the elements it has and goes on
            // with the next line.
            file.Report(Odb_Message(kOdbMsgFont, 14));
            continue;
        }
        polygon->elements.push_back(elem);
    }
    file.Report(Odb_Message(kOdbMsgFont, 5));
    return Body::Open;
}

// The polygons of a surface up to its "SE"; false at the end of the file.
bool readSurfaceBody(OdbMappedFile& file, OdbFeature* f)
{
    std::string type;
    while (file.ReadRecordType(&type)) {
        if (isWord(type, "SE"))
            return true;
        if (!isWord(type, "OB")) {
            file.Report(Odb_Message(kOdbMsgFont, 14));
            continue;
        }
        // The polygon is filled in place. The pointer stays valid because nothing is added to the
        // list while readPolygon runs.
        f->polygons.emplace_back();
        Body body = readPolygon(file, &f->polygons.back(), &type);
        // The "SE" has already been consumed. Looking for another would take the features that
        // follow as lines of this surface.
        if (body == Body::Ended)
            return true;
        if (body == Body::Open)
            return false;
    }
    file.Report(Odb_Message(kOdbMsgFont, 5));
    return false;
}

bool readFeature(OdbMappedFile& file, OdbFeature* f)
{
    switch (f->kind) {
    case OdbFeatureKind::Line:
    case OdbFeatureKind::Arc: readLineRecord(file, f); break;
    case OdbFeatureKind::Pad: readPad(file, f); break;
    case OdbFeatureKind::Text: readText(file, f); break;
    case OdbFeatureKind::Barcode: readBarcode(file, f); break;
    case OdbFeatureKind::Surface:
        f->negative = readPolarity(file);
        f->dcode = readInt(file);
        break;
    }
    // The attributes end the feature's own line, so they have to be read before readSurfaceBody
    // moves on to the polygon lines. The result is false only for a surface cut off by the end of
    // the file.
    readAttributes(file, f);
    return f->kind != OdbFeatureKind::Surface || readSurfaceBody(file, f);
}

// The enum values are the record letters, so the cast gives the letter to compare; lower case
// matches too. The length test keeps two-letter types such as "OB" from passing as features.
bool featureKind(const std::string& type, OdbFeatureKind* kind)
{
    static const OdbFeatureKind kinds[] = {OdbFeatureKind::Line, OdbFeatureKind::Pad, OdbFeatureKind::Arc,
                                           OdbFeatureKind::Text, OdbFeatureKind::Barcode, OdbFeatureKind::Surface};
    for (OdbFeatureKind k : kinds) {
        if (type.size() == 1 && std::toupper(static_cast<unsigned char>(type[0])) == static_cast<char>(k)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

} // namespace

// The lines before the features: UNITS and the feature count, then the tables, which must come
// in the order "$", "@", "&". False at the end of the file.
bool OdbFeaturesFile::readTables(OdbMappedFile& file, std::string* type)
{
    // UNITS and F may come in either order and more than once, the last UNITS deciding. The loop
    // stops at the first other type, which stays in `type` for the tables.
    for (;;) {
        if (isWord(*type, "UNITS")) {
            std::string word;
            // The "=" is optional: "UNITS=MM" and "UNITS MM" read alike.
            if (file.PeekChar(file.separators()) == '=')
                file.TakeChar();
            file.ReadFieldText(&word);
            hasUnits = true;
            if (isWord(word, "MM"))
                units = OdbUnits::Mm;
            else if (isWord(word, "INCH"))
                units = OdbUnits::Inch;
            else
                file.Report(Odb_Message(kOdbMsgFont, 17));
        } else if (isWord(*type, "F")) {
            // The number is read past and dropped; only the fact that the line was there is kept.
            long count = 0;
            file.ReadFieldLong(&count);
            hasCount = true;
        } else {
            break;
        }
        if (!file.ReadRecordType(type))
            return false;
    }
    // Each table is tried once and leaves the type of the next line in `type`, or an empty one at
    // the end. A table out of order is therefore not read here, and its lines reach ReadRecords as
    // unknown records.
    for (OdbNameTable* table : {&symbolNames, &attributeNames, &textStrings}) {
        if (!type->empty() && (*type)[0] == table->Key())
            table->Read(file, type);
    }
    return !type->empty();
}

bool OdbFeaturesFile::ReadRecords(OdbMappedFile& file, const std::string& firstType)
{
    std::string type = firstType;
    bool more = readTables(file, &type);
    while (more) {
        OdbFeatureKind kind;
        if (!featureKind(type, &kind)) {
            file.Report(Odb_Message(kOdbMsgFont, 14));
        } else {
            OdbFeature f;
            f.kind = kind;
            bool whole = readFeature(file, &f);
            // The feature is stored before the test, so a surface cut off by the end of the file
            // keeps the polygons read so far.
            features.push_back(std::move(f));
            if (!whole)
                break;
        }
        more = file.ReadRecordType(&type);
    }
    return true;
}

// The remembered text and its snapshot are left out on purpose of the comparison: readFlags_ stays
// -1 in the copy, so Unchanged is false for it.
OdbFeaturesFile::OdbFeaturesFile(const OdbFeaturesFile& other)
    : OdbObject(other), OdbRecordSource(other), symbolNames(other.symbolNames),
      attributeNames(other.attributeNames), textStrings(other.textStrings), features(other.features),
      units(other.units), hasUnits(other.hasUnits), hasCount(other.hasCount)
{
}

// Setting readFlags_ to -1 makes Unchanged false until KeepText is called again, even if the file
// stays empty.
void OdbFeaturesFile::Clear()
{
    symbolNames.Clear();
    attributeNames.Clear();
    textStrings.Clear();
    features.clear();
    units = OdbUnits::Inch;
    hasUnits = hasCount = false;
    read_.clear();
    readFeatures_.clear();
    for (auto& names : readNames_)
        names.clear();
    readFlags_ = -1;
}

// Units and the count flag don't matter here: a file with only a UNITS line is empty.
bool OdbFeaturesFile::IsEmpty() const
{
    return symbolNames.Size() == 0 && attributeNames.Size() == 0 && textStrings.Size() == 0 && features.empty();
}

// Compares the stored serial and not the position in the table. With a serial used twice, the
// first entry wins.
const OdbNameEntry* OdbFeaturesFile::SymbolBySerial(int32_t serial) const
{
    for (const OdbNameEntry& entry : symbolNames.Entries()) {
        if (entry.number == serial)
            return &entry;
    }
    return nullptr;
}

// Packs the three settings into bits: MM with a UNITS line and a count gives 1 + 2 + 4 = 7. The
// result is never negative, so it can't equal the -1 of a file not read.
int OdbFeaturesFile::flags() const
{
    return (units == OdbUnits::Mm ? 1 : 0) | (hasUnits ? 2 : 0) | (hasCount ? 4 : 0);
}

// Copies the records as they are now, so it must run after reading and before any change to them.
void OdbFeaturesFile::KeepText(std::string text)
{
    read_ = std::move(text);
    readFeatures_ = features;
    readNames_[0] = symbolNames.Entries();
    readNames_[1] = attributeNames.Entries();
    readNames_[2] = textStrings.Entries();
    readFlags_ = flags();
}

// Compares values, so a change that was undone counts as none. The cheap flags come first and the
// features last. This relies on readNumber storing no NaN, since a NaN never equals itself.
bool OdbFeaturesFile::Unchanged() const
{
    return readFlags_ == flags() && readNames_[0] == symbolNames.Entries() &&
           readNames_[1] == attributeNames.Entries() && readNames_[2] == textStrings.Entries() &&
           readFeatures_ == features;
}

int Odb_ParseFeaturesText(OdbFeaturesFile& file, const std::string& name, std::string text, OdbErrorLog* log)
{
    file.Clear();
    OdbMappedFile reader(&file, &file);
    // The reader takes over the text, so the copy for KeepText has to be made before the move.
    std::string copy = text;
    reader.OpenText(name, std::move(text));
    reader.SetErrorLog(log);
    reader.ReadAll();
    file.KeepText(std::move(copy));
    return reader.ErrorCount();
}

// The first reader only fetches the bytes; the parse runs on a second one. If the file can't be
// opened, the parse with its Clear is not reached. True says only that the file was opened: errors
// in its content go to the log, under `shown` when that is given.
bool Odb_ReadFeatures(OdbFeaturesFile& file, const std::string& path, OdbErrorLog* log, const std::string& shown)
{
    OdbMappedFile probe(&file, &file);
    if (!probe.OpenRead(path))
        return false;
    Odb_ParseFeaturesText(file, shown.empty() ? path : shown, probe.Data(), log);
    return true;
}
