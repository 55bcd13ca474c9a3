/*
 * Turns the key and value pairs of a tools file into typed fields, and builds such records from
 * typed fields for writing. Each ReadKey picks the field by keyword id and lets the Odb_Value
 * helpers convert the text, while NewChild makes a tool record for every tool block. AddTool goes
 * the other way, giving a record both its fields and the key texts.
 */
#include "odb/odb_tools.h"

#include <cstdio>

#include "odb/odb_string.h"

namespace {

// The position of each word is its OdbToolKind value, so the two must keep the same order.
const char* const kKindWords[] = {"PLATED", "NON_PLATED", "VIA"};

std::string tolerance(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

const char* Odb_ToolKindWord(int kind)
{
    // A kind outside the enum is written as NON_PLATED, which also keeps the index within the
    // table.
    return kKindWords[kind == kOdbToolPlated || kind == kOdbToolVia ? kind : kOdbToolNonPlated];
}

bool OdbToolRecord::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    if (Odb_IsKeyword(key, 73)) {
        int n = num;
        bool ok = Odb_ValueInt(reader, value, &n);
        num = n;
        return ok;
    }
    if (Odb_IsKeyword(key, 132)) {
        for (int k = 0; k < 3; ++k) {
            // The matching index becomes the kind: "via" in any case gives 2.
            if (Odb_EqualsNoCase(value, kKindWords[k]))
                return kind = k, true;
        }
        return false; // the kind stays as it was
    }
    if (Odb_IsKeyword(key, 61))
        return Odb_ValueFinite(reader, value, &minTol);
    if (Odb_IsKeyword(key, 57))
        return Odb_ValueFinite(reader, value, &maxTol);
    if (Odb_IsKeyword(key, 39))
        return Odb_ValueFinite(reader, value, &finishSize);
    if (Odb_IsKeyword(key, 28))
        return Odb_ValueFinite(reader, value, &drillSize);
    if (Odb_IsKeyword(key, 7))
        return Odb_ValueText(reader, value, &bit);
    // Newer writers add the tool's use (STANDARD, PRESS_FIT...): kept, not converted.
    if (Odb_EqualsNoCase(key, "TYPE2"))
        return true;
    Odb_ReportUnknownKey(reader, key);
    return false;
}

bool OdbToolsFile::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    if (Odb_IsKeyword(key, 127))
        return Odb_ValueFinite(reader, value, &thickness);
    if (Odb_IsKeyword(key, 134))
        return Odb_ValueText(reader, value, &userParams);
    if (Odb_IsKeyword(key, 133)) {
        // Any value other than MM, in either case, means inches.
        units = Odb_EqualsNoCase(value, "MM") ? OdbUnits::Mm : OdbUnits::Inch;
        return true;
    }
    Odb_ReportUnknownKey(reader, key);
    return false;
}

OdbKeyRecord* OdbToolsFile::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    if (!Odb_IsKeyword(keyword, 128))
        return OdbKeyFile::NewChild(reader, keyword);
    return AdoptChild(new OdbToolRecord(), keyword);
}

void OdbToolsFile::Clear()
{
    // The typed fields belong to this class, so they are reset here beside the base's own state.
    OdbKeyFile::Clear();
    thickness = 0;
    userParams.clear();
    units = OdbUnits::Inch;
}

void OdbToolsFile::AddTool(const OdbToolRecord& tool, const std::string& finish, const std::string& drill)
{
    auto* record = new OdbToolRecord(tool);
    // The copy brings along the keys its source had kept; the base is cleared so that they don't
    // stand beside the pairs added below.
    record->OdbKeyRecord::Clear();
    // The two sizes come from the texts passed in, not from tool's numbers, so the caller has to
    // keep them in agreement. The array order is the order in which the keys are kept.
    const std::pair<const char*, std::string> pairs[] = {
        {"NUM", std::to_string(tool.num)}, {"TYPE", Odb_ToolKindWord(tool.kind)},
        {"MIN_TOL", tolerance(tool.minTol)}, {"MAX_TOL", tolerance(tool.maxTol)},
        {"BIT", tool.bit},                 {"FINISH_SIZE", finish},
        {"DRILL_SIZE", drill}};
    for (const auto& [key, value] : pairs)
        record->Keep(key, value);
    AppendChild(record);
    ForgetLayout();
}
