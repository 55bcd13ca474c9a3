/*
 * Reads a job's stroke font into characters and strokes and writes it back. Odb_ParseFontText
 * clears the font, lets a mapped file feed it records through ReadRecords, and then has KeepText
 * store the text with a copy of the parsed values. Write compares the current values with that
 * copy: while they match, the stored text goes out byte for byte, otherwise the records are
 * formatted anew. Any change to the public fields is therefore noticed without a dirty flag.
 * Odb_FontText and Odb_WriteFont both go through Write.
 */
#include "odb/odb_font.h"

#include <cstring>

#include "odb/odb_string.h"
#include "platform/os/os_replace.h"

namespace {

void readLine(OdbMappedFile& file, OdbFontLine* line)
{
    // The reads follow the order of the fields in the record, which is the order Write puts them
    // in: start, end, polarity, shape, width.
    file.ReadFieldPoint(&line->x1, &line->y1);
    file.ReadFieldPoint(&line->x2, &line->y2);
    bool flag = false;
    file.ReadFieldFlag(&flag, 'N', 'P');
    line->negative = flag;
    file.ReadFieldFlag(&flag, 'R', 'S');
    line->round = flag;
    file.ReadFieldDouble(&line->width);
}

} // namespace

void OdbFontHeader::KeepText(std::string text)
{
    // This has to run after the records are read, because the characters and sizes held now become
    // the state that unchanged() compares with.
    read_ = std::move(text);
    readChars_ = chars;
    readSizes_[0] = xSize, readSizes_[1] = ySize, readSizes_[2] = offset;
    wasRead_ = true;
}

// Compared bit for bit: a NaN read stays the same NaN.
bool OdbFontHeader::unchanged() const
{
    // A font that was not read has no text to give back, so Write must format it.
    if (!wasRead_ || chars.size() != readChars_.size())
        return false;
    const double sizes[3] = {xSize, ySize, offset};
    if (std::memcmp(sizes, readSizes_, sizeof sizes) != 0)
        return false;
    for (size_t i = 0; i < chars.size(); ++i) {
        const OdbFontChar& a = chars[i];
        const OdbFontChar& b = readChars_[i];
        if (a.code != b.code || a.lines.size() != b.lines.size())
            return false;
        for (size_t j = 0; j < a.lines.size(); ++j) {
            const OdbFontLine& p = a.lines[j];
            const OdbFontLine& q = b.lines[j];
            // The numbers are gathered in arrays so that memcmp sees doubles alone, without the
            // padding bytes a struct may hold. A change from 0.0 to -0.0 counts as a change.
            const double pv[5] = {p.x1, p.y1, p.x2, p.y2, p.width};
            const double qv[5] = {q.x1, q.y1, q.x2, q.y2, q.width};
            if (std::memcmp(pv, qv, sizeof pv) != 0 || p.negative != q.negative || p.round != q.round)
                return false;
        }
    }
    return true;
}

void OdbFontHeader::Clear()
{
    chars.clear();
    read_.clear();
    readChars_.clear();
    // Until KeepText runs again, Write formats the font from its fields.
    wasRead_ = false;
}

int OdbFontHeader::LineCount() const
{
    // Three size lines, then for each character a blank line, CHAR, ECHAR and its strokes, as
    // Write lays them out. Two characters with 4 and 0 strokes give 3 + 7 + 3 = 13.
    int count = 3;
    for (const OdbFontChar& c : chars)
        count += static_cast<int>(c.lines.size()) + 3;
    return count;
}

// One character from its CHAR line to ECHAR; `type` receives the record type of the line after it.
bool OdbFontHeader::readChar(OdbMappedFile& file, std::string* type)
{
    OdbFontChar c;
    char code = '\0';
    file.ReadFieldChar(&code);
    // The cast keeps codes above 127 positive where char is signed: the byte 0xE9 becomes 233, not
    // -23.
    c.code = static_cast<unsigned char>(code);
    bool closed = false;
    while (file.ReadRecordType(type)) {
        if (Odb_IsKeyword(*type, 52)) {
            OdbFontLine line;
            readLine(file, &line);
            c.lines.push_back(line);
        } else if (Odb_IsKeyword(*type, 32)) {
            closed = true;
            break;
        } else {
            file.Report(Odb_Message(kOdbMsgFont, 14));
        }
    }
    // The character is kept even when its end record is missing. The loop then ran out of records,
    // so the false result also ends ReadRecords.
    chars.push_back(std::move(c));
    if (!closed)
        file.Report(Odb_Message(kOdbMsgFont, 2));
    return closed && file.ReadRecordType(type);
}

bool OdbFontHeader::ReadRecords(OdbMappedFile& file, const std::string& firstType)
{
    std::string type = firstType;
    bool more = true;
    while (more) {
        if (Odb_IsKeyword(type, 14)) {
            // readChar has already fetched the type of the next record, so the read at the end of
            // the loop must be skipped or one record would be lost.
            more = readChar(file, &type);
            continue;
        }
        if (Odb_IsKeyword(type, 141))
            file.ReadFieldDouble(&xSize);
        else if (Odb_IsKeyword(type, 147))
            file.ReadFieldDouble(&ySize);
        else if (Odb_IsKeyword(type, 79))
            file.ReadFieldDouble(&offset);
        else
            file.Report(Odb_Message(kOdbMsgFont, 14));
        more = file.ReadRecordType(&type);
    }
    // Unknown records do not make the read fail. They are reported, and Odb_ParseFontText returns
    // the error count.
    return true;
}

void OdbFontHeader::Write(OdbTextFile& w) const
{
    if (unchanged()) {
        w.PutText(read_);
        return;
    }
    const std::pair<const char*, double> sizes[] = {{"XSIZE", xSize}, {"YSIZE", ySize}, {"OFFSET", offset}};
    for (const auto& size : sizes) {
        w.PutText(size.first);
        w.PutFieldDouble(size.second);
        w.NewLine();
    }
    for (const OdbFontChar& c : chars) {
        w.NewLine();
        w.PutText("CHAR");
        w.PutFieldChar(static_cast<char>(c.code));
        w.NewLine();
        for (const OdbFontLine& line : c.lines) {
            w.PutText("LINE");
            w.PutFieldPoint(line.x1, line.y1);
            w.PutFieldPoint(line.x2, line.y2);
            w.PutFieldChar(line.negative ? 'N' : 'P');
            w.PutFieldChar(line.round ? 'R' : 'S');
            w.PutFieldDouble(line.width);
            w.NewLine();
        }
        w.PutText("ECHAR\n");
    }
}

int Odb_ParseFontText(OdbFontHeader& font, const std::string& name, std::string text, OdbErrorLog* log)
{
    font.Clear();
    OdbMappedFile file(&font, &font);
    // The copy is taken before the text is moved into the file, since KeepText needs it after
    // reading.
    std::string copy = text;
    file.OpenText(name, std::move(text));
    file.SetErrorLog(log);
    file.ReadAll();
    font.KeepText(std::move(copy));
    return file.ErrorCount();
}

bool Odb_ReadFont(OdbFontHeader& font, const std::string& path, OdbErrorLog* log, const std::string& shown)
{
    OdbMappedFile probe(&font, &font);
    // The result tells whether the file could be opened. Errors in its content go to the log and
    // still give true.
    if (!probe.OpenRead(path))
        return false;
    Odb_ParseFontText(font, shown.empty() ? path : shown, probe.Data(), log);
    return true;
}

std::string Odb_FontText(const OdbFontHeader& font)
{
    OdbMappedFile writer(nullptr, nullptr);
    writer.OpenWrite("");
    font.Write(writer);
    return writer.Written();
}

bool Odb_WriteFont(const OdbFontHeader& font, const std::string& path)
{
    // The whole text is built before the file on disk is touched.
    std::string text = Odb_FontText(font);
    return Os_ReplaceFile(path.c_str(), text.data(), text.size(), nullptr, nullptr);
}
