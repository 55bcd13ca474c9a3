/*
 * Writes key files back to text and converts single values for the readers. WriteAll either
 * repeats the remembered text with current values put in, or has the records write themselves
 * through the block and key methods, which share depth_ for indentation. The free functions wrap
 * this: reading loads a path and parses it from memory, and writing builds the whole text before
 * the target is replaced.
 */
#include <cmath>
#include <cstdio>

#include "odb/odb_structured.h"
#include "platform/os/os_replace.h"

void OdbStructuredFile::Indent()
{
    for (int i = 0; i < depth_; ++i)
        PutText("    ");
}

void OdbStructuredFile::BeginBlock(int keywordId)
{
    // An id outside 1 to 147 writes nothing and leaves depth_ alone, so an EndBlock after it would
    // close the enclosing block.
    if (keywordId >= 1 && keywordId <= 147)
        BeginBlockText(Odb_Keyword(keywordId));
}

void OdbStructuredFile::BeginBlockText(const std::string& keyword)
{
    Indent();
    PutText(keyword);
    PutText(" {\n");
    // Raised after the keyword line, as EndBlock lowers it before "}", so both stand at the same
    // indentation.
    ++depth_;
}

void OdbStructuredFile::EndBlock()
{
    if (depth_ <= 0)
        return;
    --depth_;
    Indent();
    PutText("}\n\n");
}

void OdbStructuredFile::PutKeyText(const std::string& key, const std::string& value)
{
    Indent();
    PutText(key);
    PutText("=");
    PutText(value);
    NewLine();
}

void OdbStructuredFile::PutKeyLong(const std::string& key, long value)
{
    PutKeyText(key, std::to_string(value));
}

void OdbStructuredFile::PutKeyDouble(const std::string& key, double value)
{
    char text[64];
    // "%g" keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    PutKeyText(key, text);
}

namespace {

const OdbKeyRecord* recordAt(const OdbKeyFile& file, int index)
{
    // Follows the numbering of Piece::record: negative is the file, otherwise the child's
    // position. Null when there are fewer children.
    if (index < 0)
        return &file;
    const OdbListNode* node = file.Children().First();
    for (int i = 0; node && i < index; ++i)
        node = node->next();
    return static_cast<const OdbKeyRecord*>(node);
}

} // namespace

void OdbStructuredFile::WriteAll()
{
    depth_ = 0;
    OdbKeyFile::Layout& layout = file_->layout();
    // The text is empty for a file that was never read or whose layout was forgotten. Equal shapes
    // guarantee that the piece indexes still fit the records.
    if (layout.text.empty() || !layout.usable || layout.shape != file_->Shape()) {
        file_->Write(*this);
        return;
    }
    const std::string& text = layout.text;
    // With "A=5\nB=7\n" and A now 12, this puts out "A=", "12", "\nB=", "7" and then the tail
    // "\n". Whatever stood between values, skipped blocks included, comes along in the raw parts.
    for (const OdbKeyFile::Piece& piece : layout.pieces) {
        PutText(std::string_view(text).substr(piece.rawStart, piece.rawEnd - piece.rawStart));
        const OdbKeyRecord* record = recordAt(*file_, piece.record);
        if (record && piece.pair < record->Pairs().size())
            PutText(record->Pairs()[piece.pair].value);
    }
    PutText(std::string_view(text).substr(layout.tailStart));
}

bool Odb_ReadStructured(OdbKeyFile& file, const std::string& path, OdbErrorLog* log, const std::string& shown)
{
    OdbStructuredFile probe(&file);
    if (!probe.OpenRead(path))
        return false;
    // Parse errors only reach the log; the result stays true once the file could be opened.
    Odb_ParseStructuredText(file, shown.empty() ? path : shown, probe.Data(), log);
    return true;
}

int Odb_ParseStructuredText(OdbKeyFile& file, const std::string& name, std::string text, OdbErrorLog* log)
{
    OdbStructuredFile reader(&file);
    reader.OpenText(name, std::move(text));
    reader.SetErrorLog(log);
    reader.ReadAll();
    return reader.ErrorCount();
}

std::string Odb_StructuredText(const OdbKeyFile& file)
{
    // The writer only reads the file; it shares the reader's class for the layout.
    auto& target = const_cast<OdbKeyFile&>(file);
    OdbStructuredFile writer(&target);
    writer.OpenWrite("");
    writer.WriteAll();
    return writer.Written();
}

bool Odb_WriteStructured(const OdbKeyFile& file, const std::string& path)
{
    std::string text = Odb_StructuredText(file);
    return Os_ReplaceFile(path.c_str(), text.data(), text.size(), nullptr, nullptr);
}

bool Odb_ValueText(OdbTextFile&, const std::string& value, std::string* out)
{
    *out = value;
    return true;
}

namespace {

bool converted(OdbTextFile& reader, const std::string& value, int number)
{
    // Tests for emptiness only; whether the text is a number is left to the caller's parse.
    if (!value.empty())
        return true;
    reader.Report(Odb_Message(kOdbMsgRead, number));
    return false;
}

} // namespace

bool Odb_ValueInt(OdbTextFile& reader, const std::string& value, int* out)
{
    long v = *out;
    if (!converted(reader, value, 6))
        return false;
    if (Odb_ParseLong(value, &v))
        *out = static_cast<int>(v);
    return true;
}

bool Odb_ValueLong(OdbTextFile& reader, const std::string& value, long* out)
{
    if (!converted(reader, value, 2))
        return false;
    Odb_ParseLong(value, out);
    return true;
}

bool Odb_ValueCount(OdbTextFile& reader, const std::string& value, long* out)
{
    if (!converted(reader, value, 3))
        return false;
    Odb_ParseLong(value, out);
    return true;
}

bool Odb_ValueDouble(OdbTextFile& reader, const std::string& value, double* out)
{
    if (!converted(reader, value, 1))
        return false;
    Odb_ParseDouble(value, out);
    return true;
}

bool Odb_ValueFinite(OdbTextFile& reader, const std::string& value, double* out)
{
    // Parsing into a copy keeps inf and nan away from the target. When no number is found the copy
    // still holds the old value, so storing it back changes nothing.
    double v = *out;
    if (!Odb_ValueDouble(reader, value, &v))
        return false;
    if (std::isfinite(v))
        *out = v;
    return true;
}
