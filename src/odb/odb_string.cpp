/*
 * Checks and repairs names, compares them without case, splits lists at semicolons and fills in
 * the "$$" macros of texts. Letters are handled as plain ASCII, so results do not depend on the
 * locale. Odb_ExpandDynamicText looks for the next "$$" and lets expandAt return the replacement
 * and the length it stands for. The values come from the caller's context, whose date and time
 * Odb_SetNow can fill beforehand. The functions share no changing state.
 */
#include "odb/odb_string.h"

#include <cstdio>
#include <ctime>

namespace {

// Works byte by byte, so a letter that takes two bytes in UTF-8 counts as two illegal characters.
bool legalChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '+';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool takenBy(const std::string& name, const std::vector<std::string>& taken)
{
    for (const std::string& other : taken) {
        if (Odb_EqualsNoCase(name, other))
            return true;
    }
    return false;
}

// dd/mm/yyyy and its kin: the numbers printed with blanks, then the separators put in and
// the blanks made zeros.
std::string dateText(int first, int second, int year, bool fullYear)
{
    char text[32];
    // The widths put the separators at positions 2 and 5: 7, 3 and 2024 print as " 7  3 2024" and
    // become "07/03/2024". With the short year 2005 leaves 5, which ends as "05".
    std::snprintf(text, sizeof text, fullYear ? "%2d %2d %4d" : "%2d %2d %2d", first, second,
                  fullYear ? year : year % 100);
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        // The position is tested before the blank, since the separators are blanks too and would
        // become zeros.
        if (i == 2 || i == 5)
            out[i] = '/';
        else if (out[i] == ' ')
            out[i] = '0';
    }
    return out;
}

std::string numberText(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The expansion of the macro at `at` (which starts "$$"); `length` receives how much of the
// text the macro took.
std::string expandAt(std::string_view text, size_t at, const OdbDynamicContext& c, size_t* length)
{
    struct Macro {
        const char* name;
        int kind;
    };
    // The first entry that is a prefix of the text wins, so a longer name must stand before a
    // shorter one it begins with. With "$$date" first, "$$date-ddmmyyyy" would leave "-ddmmyyyy"
    // in the text.
    static const Macro kMacros[] = {{"$$date-ddmmyyyy", 0}, {"$$date-ddmmyy", 1}, {"$$date-mmddyyyy", 2},
                                    {"$$date", 3},          {"$$time", 4},        {"$$job", 5},
                                    {"$$step", 6},          {"$$layer", 7},       {"$$x_mm", 8},
                                    {"$$x", 9},             {"$$y_mm", 10},       {"$$y", 11}};
    std::string_view rest = text.substr(at);
    // No word end is required after the name: "$$xray" expands as "$$x" followed by "ray", and an
    // attribute called xray is not asked for.
    for (const Macro& m : kMacros) {
        std::string_view name(m.name);
        if (rest.size() < name.size() || !Odb_EqualsNoCase(rest.substr(0, name.size()), name))
            continue;
        *length = name.size();
        char time[16];
        switch (m.kind) {
        case 0: return dateText(c.day, c.month, c.year, true);
        case 1: return dateText(c.day, c.month, c.year, false);
        case 2: return dateText(c.month, c.day, c.year, true);
        case 3: return dateText(c.month, c.day, c.year, false);
        case 4: std::snprintf(time, sizeof time, "%2d:%2d", c.hour, c.minute); return time;
        case 5: return c.job;
        case 6: return c.step;
        case 7: return c.layer;
        case 8: return numberText(c.xInch * 25.4, c.decimals);
        case 9: return numberText(c.xInch, c.decimals);
        case 10: return numberText(c.yInch * 25.4, c.decimals);
        default: return numberText(c.yInch, c.decimals);
        }
    }
    // An attribute name runs to the next blank or the end of the text: "$$rev A" asks for "rev"
    // and takes 5 characters.
    size_t end = rest.find(' ', 2);
    std::string_view name = rest.substr(2, end == std::string_view::npos ? std::string_view::npos : end - 2);
    std::string value;
    // When there is no callback or it does not know the name, only the two signs are consumed and
    // put back, and the name follows as ordinary text.
    if (!name.empty() && c.attribute && c.attribute(name, &value)) {
        *length = 2 + name.size();
        return value;
    }
    *length = 2;
    return "$$";
}

} // namespace

bool Odb_IsLegalName(std::string_view text)
{
    if (text.empty() || text.size() > kOdbNameMax)
        return false;
    for (char c : text) {
        if (!legalChar(c))
            return false;
    }
    return true;
}

// Replaces characters one for one and leaves the length alone, so an empty or overlong text still
// fails Odb_IsLegalName afterwards.
void Odb_MakeLegalName(std::string& text)
{
    for (char& c : text) {
        if (!legalChar(c))
            c = '_';
    }
}

bool Odb_EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

void Odb_MakeLegalUnique(std::string& name, const std::vector<std::string>& taken)
{
    if (name.size() > kOdbNameMax)
        name.resize(60);
    // This comes before the comparison because the replacement can itself cause a clash: "a b"
    // becomes "a_b".
    Odb_MakeLegalName(name);
    size_t base = name.size();
    // With "top" and "top_1" taken, the first pass makes "top_1", and the second cuts back to
    // "top" and makes "top_2".
    for (long j = 1; takenBy(name, taken); ++j) {
        if (name.size() > 61)
            name.resize(60);
        // The length test matters after the cut to 60 above: resizing to a larger `base` would pad
        // the name with null characters.
        if (j >= 2 && name.size() > base)
            name.resize(base);
        name += "_" + std::to_string(j);
    }
}

// Empty items count: "a;;b" gives three and "a;" two, but an empty text gives none. The items are
// views into `text` and are valid only as long as its characters are.
std::vector<std::string_view> Odb_SplitItems(std::string_view text)
{
    std::vector<std::string_view> items;
    if (text.empty())
        return items;
    size_t start = 0;
    for (;;) {
        size_t semi = text.find(';', start);
        if (semi == std::string_view::npos) {
            items.push_back(text.substr(start));
            return items;
        }
        items.push_back(text.substr(start, semi - start));
        start = semi + 1;
    }
}

int Odb_CountItems(std::string_view text)
{
    return static_cast<int>(Odb_SplitItems(text).size());
}

void Odb_SetNow(OdbDynamicContext& context)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r writes to the local struct and not to a buffer shared between threads. Its years
    // count from 1900 and its months from 0, hence the additions below.
    localtime_r(&now, &local);
    context.year = local.tm_year + 1900;
    context.month = local.tm_mon + 1;
    context.day = local.tm_mday;
    context.hour = local.tm_hour;
    context.minute = local.tm_min;
}

std::string Odb_ExpandDynamicText(std::string_view text, const OdbDynamicContext& context)
{
    std::string out;
    size_t cursor = 0;
    for (;;) {
        size_t at = text.find("$$", cursor);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(cursor, at - cursor));
        size_t length = 2;
        out += expandAt(text, at, context, &length);
        // Going on behind the macro means inserted text is not expanded again, even if an
        // attribute's value contains "$$". The length is at least 2, so the loop moves forward on
        // each pass.
        cursor = at + length;
    }
    out.append(text.substr(cursor));
    return out;
}
