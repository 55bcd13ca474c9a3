/*
 * Composes the text of a features file from its fields, and turns feature values and contours into
 * units and islands. Write puts the sections in a fixed order (units, count, name tables, feature
 * records), and putFeature gives each record by its kind. featureLines says how many lines
 * putFeature makes of a feature; LineCount and the written count both rest on it, so the two
 * functions have to change together. Odb_WriteFeatures builds the whole text in memory before it
 * replaces the file.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "odb/odb_features.h"
#include "odb/odb_files.h"
#include "platform/os/os_replace.h"

namespace {

// " %.4f" when that reads back as the value, else the shortest text that does.
void putNumber(OdbTextFile& w, double value)
{
    // The largest double takes 309 digits, and with sign, point and four decimals still fits. Byte
    // 0 is kept for the separating space, so one PutText gives both.
    char text[400];
    int n = std::snprintf(text + 1, sizeof text - 1, "%.4f", value);
    text[0] = ' ';
    // 0.5 prints as 0.5000 and reads back equal; 0.12345 loses a digit and takes the path below.
    // NaN equals nothing, itself included, and goes there too.
    if (n > 0 && n < static_cast<int>(sizeof text) - 1 && std::strtod(text + 1, nullptr) == value) {
        w.PutText(std::string_view(text, static_cast<size_t>(n) + 1));
        return;
    }
    // to_chars adds no terminator, so the length comes from its end pointer.
    auto result = std::to_chars(text + 1, text + sizeof text, value);
    w.PutText(std::string_view(text, static_cast<size_t>(result.ptr - text)));
}

void putPoint(OdbTextFile& w, double x, double y)
{
    putNumber(w, x);
    putNumber(w, y);
}

void putTitle(OdbTextFile& w, const char* title)
{
    w.PutText("#\n#");
    w.PutText(title);
    w.PutText("\n#\n");
}

void putOrientation(OdbTextFile& w, const OdbFeature& f)
{
    w.PutFieldLong(f.orient);
    // Only these two codes carry an angle; after any other code the number would shift the fields
    // that follow.
    if (f.orient == kOdbOrientAngle || f.orient == kOdbOrientMirrorAngle)
        putNumber(w, f.angle);
}

// " ;" and the assignments, or nothing when the feature has none.
std::string attributesText(const OdbFeature& f)
{
    std::string out;
    if (f.attrs.empty())
        return out;
    out += " ;";
    for (size_t i = 0; i < f.attrs.size(); ++i) {
        if (i > 0)
            out += ',';
        out += f.attrs[i].name;
        // hasValue decides on the '=', not the value's text. Names 0 and 3, the second with the
        // value 1, give " ;0,3=1".
        if (f.attrs[i].hasValue) {
            out += '=';
            out += f.attrs[i].value;
        }
    }
    return out;
}

// The quote of a text field: the reader takes the field's first character as its quote and ends
// the text at the last one on the line, so the quote must not stand in what follows the text (the
// version and the attributes). An apostrophe where it can (a double quote for an empty text), then
// the other of the two, then a printable character; never a separator, nor the typographic
// opening quote (whose closing one is another character).
char textQuote(const std::string& text, const std::string& after)
{
    const auto fits = [&](unsigned char c) {
        return c != ' ' && c != ',' && c != '\r' && c != '\n' && c != 0 && c != 0x91 &&
               after.find(static_cast<char>(c)) == std::string::npos;
    };
    // With " 1" after the text the quote is an apostrophe; with " 1 ;0=it's" the apostrophe is
    // taken and the double quote serves.
    const char first = text.empty() ? '"' : '\'';
    const char second = text.empty() ? '\'' : '"';
    if (fits(static_cast<unsigned char>(first)))
        return first;
    if (fits(static_cast<unsigned char>(second)))
        return second;
    for (int c = 0x21; c < 0x100; ++c) {
        if (fits(static_cast<unsigned char>(c)))
            return static_cast<char>(c);
    }
    for (int c = 1; c < 0x21; ++c) {
        if (fits(static_cast<unsigned char>(c)))
            return static_cast<char>(c);
    }
    return first; // every byte stands after the text: no quote can end it there
}

// An element holds only its end point: it starts where the one before ended, the first at the OB
// point.
void putPolygon(OdbTextFile& w, const OdbPolygon& polygon)
{
    w.PutText("OB");
    putPoint(w, polygon.x, polygon.y);
    w.PutText(polygon.isHole ? " H\n" : " I\n");
    for (const OdbContourElem& elem : polygon.elements) {
        w.PutText(elem.arc ? "OC" : "OS");
        putPoint(w, elem.x, elem.y);
        if (elem.arc) {
            putPoint(w, elem.cx, elem.cy);
            w.PutFieldFlag(elem.clockwise, 'Y', 'N', false);
        }
        w.NewLine();
    }
    w.PutText("OE\n");
}

// Leaves the attributes and the line end to putFeature, which appends them.
void putTextRecord(OdbTextFile& w, const OdbFeature& f)
{
    w.PutText("T");
    putPoint(w, f.x, f.y);
    w.PutFieldText(f.font);
    w.PutFieldFlag(f.negative, 'N', 'P', false);
    putOrientation(w, f);
    putNumber(w, f.xsize);
    putNumber(w, f.ysize);
    putNumber(w, f.widthFactor);
    // Has to match what follows the closing quote: the version below and the attributes putFeature
    // adds. A field written there but missing here could contain the chosen quote and move the end
    // of the text.
    const std::string after = " " + std::to_string(f.version) + attributesText(f);
    const char quote = textQuote(f.text, after);
    w.PutText(std::string(" ") + quote + f.text + quote);
    w.PutFieldLong(f.version);
}

void putBarcode(OdbTextFile& w, const OdbFeature& f)
{
    w.PutText("B");
    putPoint(w, f.x, f.y);
    w.PutFieldText(f.barcode);
    w.PutFieldText(f.font);
    w.PutFieldFlag(f.negative, 'N', 'P', false);
    putOrientation(w, f);
    // An unset field is a zero character, which must not get into the text; 'e' stands in for it.
    w.PutFieldChar(f.reserved ? f.reserved : 'e');
    putNumber(w, f.width);
    putNumber(w, f.height);
    for (bool flag : {f.fullAscii, f.checksum, f.background, f.humanReadable})
        w.PutFieldFlag(flag, 'Y', 'N', false);
    w.PutFieldFlag(f.textTop, 'T', 'B', false);
}

void putFeature(OdbTextFile& w, const OdbFeature& f)
{
    switch (f.kind) {
    case OdbFeatureKind::Line:
    case OdbFeatureKind::Arc:
        // For these two kinds the enumerator's value is the record letter itself.
        w.PutChar(static_cast<char>(f.kind));
        putPoint(w, f.x, f.y);
        putPoint(w, f.xe, f.ye);
        if (f.kind == OdbFeatureKind::Arc)
            putPoint(w, f.xc, f.yc);
        w.PutFieldLong(f.symbol);
        w.PutFieldFlag(f.negative, 'N', 'P', false);
        w.PutFieldLong(f.dcode);
        if (f.kind == OdbFeatureKind::Arc)
            w.PutFieldFlag(f.clockwise, 'Y', 'N', false);
        break;
    case OdbFeatureKind::Pad:
        // Returns before anything is written, so no empty line is left; featureLines gives 0 on
        // the same test.
        if (f.symbol == -1)
            return;
        w.PutText("P");
        putPoint(w, f.x, f.y);
        w.PutFieldLong(f.symbol);
        w.PutFieldFlag(f.negative, 'N', 'P', false);
        w.PutFieldLong(f.dcode);
        putOrientation(w, f);
        break;
    case OdbFeatureKind::Text: putTextRecord(w, f); break;
    case OdbFeatureKind::Barcode: putBarcode(w, f); break;
    case OdbFeatureKind::Surface:
        w.PutText("S");
        w.PutFieldFlag(f.negative, 'N', 'P', false);
        w.PutFieldLong(f.dcode);
        break;
    }
    // Attributes end the record's first line; for a surface that is the S line, ahead of its
    // contours.
    w.PutText(attributesText(f));
    w.NewLine();
    if (f.kind != OdbFeatureKind::Surface)
        return;
    for (const OdbPolygon& polygon : f.polygons)
        putPolygon(w, polygon);
    w.PutText("SE\n");
}

int featureLines(const OdbFeature& f)
{
    if (f.kind == OdbFeatureKind::Pad && f.symbol == -1)
        return 0;
    if (f.kind != OdbFeatureKind::Surface)
        return 1;
    // The S and SE lines, then OB and OE around each polygon's elements: one outline of four
    // segments gives 2 + 4 + 2 = 8.
    int lines = 2;
    for (const OdbPolygon& polygon : f.polygons)
        lines += static_cast<int>(polygon.elements.size()) + 2;
    return lines;
}

} // namespace

int OdbFeaturesFile::LineCount() const
{
    // A title takes three lines, and the count section adds the F line. Units, count, two symbols
    // and one line feature give 1 + 4 + 5 + 4 = 14.
    int lines = (hasUnits ? 1 : 0) + (hasCount ? 4 : 0);
    for (const OdbNameTable* table : {&symbolNames, &attributeNames, &textStrings})
        lines += table->Size() > 0 ? table->Size() + 3 : 0;
    int featureRecords = 0;
    for (const OdbFeature& f : features)
        featureRecords += featureLines(f);
    return lines + (featureRecords > 0 ? featureRecords + 3 : 0);
}

void OdbFeaturesFile::Write(OdbTextFile& w) const
{
    // The text goes back as it was read, so details of layout that the fields do not hold are
    // kept.
    if (Unchanged()) {
        w.PutText(read_);
        return;
    }
    if (hasUnits)
        w.PutText(units == OdbUnits::Mm ? "UNITS=MM\n" : "UNITS=INCH\n");
    // The count of the features written: a pad without a symbol is not.
    long written = 0;
    for (const OdbFeature& f : features)
        written += featureLines(f) > 0 ? 1 : 0;
    if (hasCount) {
        putTitle(w, "Num Features");
        w.PutText("F");
        w.PutFieldLong(written);
        w.NewLine();
    }
    const std::pair<const OdbNameTable*, const char*> tables[] = {{&symbolNames, "Feature symbol names"},
                                                                  {&attributeNames, "Feature attribute names"},
                                                                  {&textStrings, "Feature attribute text strings"}};
    for (const auto& [table, title] : tables) {
        if (table->Size() == 0)
            continue;
        putTitle(w, title);
        table->Write(w);
    }
    if (written == 0)
        return; // no title over no features: the read back would not give it
    putTitle(w, "Layer features");
    for (const OdbFeature& f : features)
        putFeature(w, f);
}

int32_t Odb_FeatureToUnits(double value, OdbUnits units)
{
    // NaN would fail both limit tests below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // A millimetre is 12,700,000 / 25.4 = 500,000 units. The limits are tested on the double,
    // before the cast: 2,000 mm is 1,000,000,000 units and comes back as 715,000,000.
    double scaled = value * (units == OdbUnits::Mm ? 500'000.0 : static_cast<double>(kOdbUnitsPerInch));
    if (scaled >= kOdbCoordLimit)
        return kOdbCoordLimit;
    if (scaled <= -kOdbCoordLimit)
        return -kOdbCoordLimit;
    return static_cast<int32_t>(std::round(scaled));
}

// The islands point into surface.polygons, so the surface has to outlive them with its polygon
// list unchanged. Order carries the meaning: a hole belongs to the last island before it, and one
// ahead of the first island is dropped.
std::vector<OdbIsland> Odb_SurfaceIslands(const OdbFeature& surface)
{
    std::vector<OdbIsland> islands;
    for (const OdbPolygon& polygon : surface.polygons) {
        if (!polygon.isHole)
            islands.push_back(OdbIsland{&polygon, {}});
        else if (!islands.empty())
            islands.back().holes.push_back(&polygon);
    }
    return islands;
}

std::string Odb_FeaturesText(const OdbFeaturesFile& file)
{
    OdbMappedFile writer(nullptr, nullptr);
    writer.OpenWrite("");
    file.Write(writer);
    return writer.Written();
}

bool Odb_WriteFeatures(const OdbFeaturesFile& file, const std::string& path)
{
    std::string text = Odb_FeaturesText(file);
    return Os_ReplaceFile(path.c_str(), text.data(), text.size(), nullptr, nullptr);
}
