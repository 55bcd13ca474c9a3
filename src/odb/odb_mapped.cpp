/*
 * Reads the fields of a line-based text file into typed values and reports those that are missing
 * or malformed. ReadAll takes the token characters and separators from the source, reads the first
 * record word and hands control to the source's ReadRecords, which can fetch further fields
 * through the ReadField methods. These share the current line and the two character sets, so a
 * line must be read before its fields, and fields are taken from left to right. Number parsing and
 * a walk over record lines also stand alone as free functions.
 */
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

// A number through strtol or strtod: an empty or wholly non-numeric field leaves the target.
bool parseLong(std::string_view text, long* value)
{
    // strtoll needs a terminated string, which a string_view does not promise. Trailing text is
    // ignored, so "12abc" gives 12, and 3000000000 is held at 2147483647.
    std::string copy(text);
    char* end = nullptr;
    long long v = std::strtoll(copy.c_str(), &end, 10);
    if (end == copy.c_str())
        return false;
    // Numbers of the model are 32 bits wide.
    *value = static_cast<long>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    return true;
}

bool parseDouble(std::string_view text, double* value)
{
    std::string copy(text);
    char* end = nullptr;
    double v = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return false;
    *value = v;
    return true;
}

} // namespace

bool Odb_ParseLong(std::string_view text, long* value)
{
    return parseLong(text, value);
}

bool Odb_ParseDouble(std::string_view text, double* value)
{
    return parseDouble(text, value);
}

void Odb_ForEachRecordLine(const std::string& text, const std::function<void(long number, const std::string& line)>& each)
{
    std::istringstream in(text);
    long number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted although they are not passed on, so the number is
        // the line's place in the whole text.
        ++number;
        // Every carriage return before the line feed is line end: one kept in the line would be
        // the line end of a text written from it, which then read back without it.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line[at] != '#')
            each(number, line.substr(at));
    }
}

bool OdbMappedFile::ReadAll()
{
    // Without a source, or where it returns null, the character sets already held stay in force.
    if (source_) {
        if (const char* t = source_->TokenCharacters())
            tokenChars_ = t;
        if (const char* s = source_->Separators())
            separators_ = s;
    }
    std::string type;
    if (ReadRecordType(&type) && source_)
        source_->ReadRecords(*this, type);
    return ErrorCount() == 0;
}

bool OdbMappedFile::ReadRecordType(std::string* type)
{
    type->clear();
    if (!ReadLine())
        return false;
    char first = PeekChar(separators_);
    // The test of first is needed: strchr also finds the terminating null, so an empty line would
    // otherwise count as a token character.
    if (first && tokenChars_ && std::strchr(tokenChars_, first)) {
        *type = std::string(Text(TakeChar()));
        return true;
    }
    OdbToken token;
    // A record word ends at a token character too ("UNITS=MM" is three tokens).
    if (ScanToken(&token, tokenChars_, separators_))
        *type = std::string(Text(token));
    // An illegal word is reported but still returned with true; false means that no further line
    // could be read.
    if (!Odb_IsLegalName(*type))
        Report(Odb_Message(kOdbMsgRead, 4));
    return true;
}

bool OdbMappedFile::ReadField(OdbToken* token)
{
    return ScanToken(token, tokenChars_, separators_);
}

bool OdbMappedFile::ReadFieldText(std::string* text)
{
    OdbToken token;
    // A missing field is reported and replaced by an empty text, and the result is still true, so
    // the caller goes on with the record.
    if (!ReadField(&token)) {
        Report(Odb_Message(kOdbMsgRead, 14));
        text->clear();
        return true;
    }
    *text = std::string(Text(token));
    return true;
}

bool OdbMappedFile::ReadFieldQuoted(std::string* text)
{
    OdbToken token;
    if (!ScanQuoted(&token, separators_)) {
        Report(Odb_Message(kOdbMsgRead, 14));
        text->clear();
        return true;
    }
    *text = std::string(Text(token));
    return true;
}

bool OdbMappedFile::ReadFieldChar(char* c)
{
    OdbToken token;
    if (!ReadField(&token)) {
        Report(Odb_Message(kOdbMsgRead, 10));
        *c = '\0';
        return true;
    }
    std::string_view text = Text(token);
    *c = text[0];
    // A longer token is reported, yet its first character is used: "YES" gives 'Y'.
    if (text.size() > 1)
        Report(Odb_Message(kOdbMsgRead, 10));
    return true;
}

bool OdbMappedFile::ReadFieldFlag(bool* flag, char yes, char no)
{
    char c = '\0';
    ReadFieldChar(&c);
    // The character read is upper-cased, so yes and no must be passed in upper case. The flag is
    // set even on failure: neither character gives false.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    *flag = c == yes;
    if (c == yes || c == no)
        return true;
    Report(Odb_Message(kOdbMsgRead, 16));
    return false;
}

bool OdbMappedFile::ReadFieldLong(long* value)
{
    OdbToken token;
    if (!ReadField(&token)) {
        Report(Odb_Message(kOdbMsgRead, 12));
        *value = 0;
        return true;
    }
    // The result is ignored on purpose of the contract: a missing field sets 0, but a field that
    // is no number leaves *value as the caller had it, so it should be initialised.
    parseLong(Text(token), value);
    return true;
}

bool OdbMappedFile::ReadFieldDouble(double* value)
{
    OdbToken token;
    if (!ReadField(&token)) {
        Report(Odb_Message(kOdbMsgRead, 11));
        *value = 0.0;
        return true;
    }
    // As with whole numbers, text that does not start with a number leaves the caller's value in
    // place.
    parseDouble(Text(token), value);
    return true;
}

std::string OdbMappedFile::ReadRestOfLine()
{
    return std::string(Text(RestOfLine(separators_)));
}
