/*
 * Turns the keys of a step header into typed fields. The header's ReadKey tries its own keys first
 * and passes the rest to ReadCheck, which reports what it does not know; the keys of a STEP-REPEAT
 * block go to the record that NewChild makes for it. Keys are matched by keyword number, and the
 * result tells whether the value was taken. Clear brings a header back to its defaults so that it
 * can be read again.
 */
#include "odb/odb_stephdr.h"

#include "odb/odb_string.h"

namespace {

const char* const kModeWords[] = {"DISABLED", "DEFERRED", "IMMEDIATE"};
const char* const kStatWords[] = {"RED", "YELLOW", "GREEN"};

// The field's present value seeds `v`, and the field is written only on success, so a value that
// cannot be read leaves it as it was.
bool countValue(OdbStructuredFile& reader, const std::string& value, int32_t* out)
{
    long v = *out;
    if (!Odb_ValueCount(reader, value, &v))
        return false;
    *out = static_cast<int32_t>(v); // clamped to 32 bits by the reader
    return true;
}

// The position of the word is the value stored, so the order of the word lists above fixes the
// numbers: "yellow" gives 1. An unknown word leaves the field unchanged.
bool wordValue(const std::string& value, const char* const (&words)[3], int* out)
{
    for (int i = 0; i < 3; ++i) {
        if (Odb_EqualsNoCase(value, words[i]))
            return *out = i, true;
    }
    return false;
}

} // namespace

bool OdbStepRepeatRecord::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    OdbStepRepeat& r = repeat;
    if (Odb_IsKeyword(key, 66))
        return Odb_ValueText(reader, value, &r.name);
    // The two arrays run in parallel: the value of keyword doubleIds[i] goes to doubles[i]. A new
    // field needs its place in both, and the loop's count raised.
    double* const doubles[] = {&r.x, &r.y, &r.dx, &r.dy, &r.angle};
    const int doubleIds[] = {138, 142, 29, 30, 5};
    for (int i = 0; i < 5; ++i) {
        if (Odb_IsKeyword(key, doubleIds[i]))
            return Odb_ValueFinite(reader, value, doubles[i]);
    }
    if (Odb_IsKeyword(key, 74))
        return countValue(reader, value, &r.nx);
    if (Odb_IsKeyword(key, 75))
        return countValue(reader, value, &r.ny);
    if (Odb_IsKeyword(key, 62)) {
        // The comma returns true after the assignment, so the word that clears the mirror also
        // counts as read. Any other word is reported and leaves the mirror alone.
        if (Odb_IsKeyword(value, 145) || Odb_IsKeyword(value, 69))
            return r.mirror = Odb_IsKeyword(value, 145), true;
        reader.Report(Odb_Message(kOdbMsgRecord, 3, value.c_str()));
        return false;
    }
    Odb_ReportUnknownKey(reader, key);
    return false;
}

bool OdbStepHeader::ReadCheck(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    // The prefix is 11 characters long, and a key must have more than that to select the DRC
    // settings. All other keys select `net`, even unknown ones, which then match no test below.
    // The tests with two keywords serve both groups, and `c` decides where the value goes.
    OdbOnlineCheck& c = key.size() > 11 && Odb_EqualsNoCase(key.substr(0, 11), "ONLINE_DRC_") ? drc : net;
    if (Odb_IsKeyword(key, 84))
        return Odb_ValueText(reader, value, &c.name);
    if (Odb_IsKeyword(key, 83) || Odb_IsKeyword(key, 89))
        return wordValue(value, kModeWords, &c.mode);
    if (Odb_IsKeyword(key, 85) || Odb_IsKeyword(key, 90))
        return wordValue(value, kStatWords, &c.stat);
    if (Odb_IsKeyword(key, 86) || Odb_IsKeyword(key, 91))
        return countValue(reader, value, &c.time);
    if (Odb_IsKeyword(key, 82) || Odb_IsKeyword(key, 88))
        return countValue(reader, value, &c.beepVol);
    if (Odb_IsKeyword(key, 81) || Odb_IsKeyword(key, 87))
        return countValue(reader, value, &c.beepTone);
    Odb_ReportUnknownKey(reader, key);
    return false;
}

bool OdbStepHeader::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    // As in the record above, fields and keyword numbers are paired by position.
    double* const doubles[] = {&xDatum, &yDatum, &xOrigin, &yOrigin, &topActive, &bottomActive, &rightActive, &leftActive};
    const int doubleIds[] = {139, 143, 140, 146, 130, 10, 108, 51};
    for (int i = 0; i < 8; ++i) {
        if (Odb_IsKeyword(key, doubleIds[i]))
            return Odb_ValueFinite(reader, value, doubles[i]);
    }
    if (Odb_IsKeyword(key, 2))
        return Odb_ValueText(reader, value, &affectingBom);
    if (Odb_IsKeyword(key, 3))
        return countValue(reader, value, &affectingBomChanged);
    if (Odb_IsKeyword(key, 133)) {
        // Anything but MM means inches and is still accepted.
        units = Odb_EqualsNoCase(value, "MM") ? OdbUnits::Mm : OdbUnits::Inch;
        return true;
    }
    return ReadCheck(reader, key, value);
}

OdbKeyRecord* OdbStepHeader::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    // The typed record is what lets Repeats() find the block among the children; other keywords
    // are left to the base class.
    if (!Odb_IsKeyword(keyword, 123))
        return OdbKeyFile::NewChild(reader, keyword);
    return AdoptChild(new OdbStepRepeatRecord(), keyword);
}

// Repeats the initial values of the class by hand. A field added there must be added here too, or
// a header used again would keep the value of the previous read.
void OdbStepHeader::Clear()
{
    OdbKeyFile::Clear();
    xDatum = yDatum = xOrigin = yOrigin = 0;
    topActive = bottomActive = rightActive = leftActive = 0;
    drc = net = OdbOnlineCheck();
    affectingBom.clear();
    affectingBomChanged = 0;
    units = OdbUnits::Inch;
}
