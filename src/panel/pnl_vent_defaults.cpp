// The "Vent_Defaults" settings of a vent pattern.
#include "panel/pnl_vent_defaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apertures/ap_names.h"
#include "core/pref_settings.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr const char* kSection = "Vent_Defaults";
// The numeric defaults stand in for single fields that are missing or unusable. The fallback texts
// in loadRows spell the same numbers out for a missing key, so the two must be changed together.
constexpr int32_t kDotSize = 762000;
constexpr int32_t kDotStep = 1524000;
constexpr int32_t kHatchWidth = 127000;
constexpr int32_t kHatchStep = 6350000;
constexpr double kHatchAngles[kVentHatchLines] = {0.0, 45.0, 90.0};

std::string read(const char* key, const char* fallback)
{
    char value[256] = {};
    Pref_ReadString(kSection, key, fallback, value, sizeof value);
    return value;
}

void write(const std::string& key, const std::string& value) { Pref_WriteString(kSection, key.c_str(), value.c_str()); }

// Keys count from 1 while the arrays count from 0, so callers pass the index plus 1: row 0 is kept
// under "VENTDOTPATLINE_1".
std::string rowKey(const char* keyword, int row) { return std::string(keyword) + "_" + std::to_string(row); }

// The value's fields, commas read as blanks.
std::vector<std::string> fields(std::string value)
{
    for (char& c : value)
        if (c == ',')
            c = ' ';
    std::vector<std::string> out;
    size_t at = 0;
    // A run of separators counts as one, so an empty field is not kept: "1,,5" gives the two
    // fields "1" and "5".
    while ((at = value.find_first_not_of(" \t", at)) != std::string::npos) {
        size_t end = value.find_first_of(" \t", at);
        // For the last field end is npos: substr then takes the rest, and the next search from
        // npos finds nothing and ends the loop.
        out.push_back(value.substr(at, end == std::string::npos ? end : end - at));
        at = end;
    }
    return out;
}

// A whole number of 32 bits, else the fallback.
int32_t number(const std::vector<std::string>& f, size_t i, int32_t fallback)
{
    if (i >= f.size())
        return fallback;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(f[i].c_str(), &end, 10);
    // The whole field must be a number: "12x" stops at the x and gives the fallback, as does a
    // value beyond 32 bits.
    return errno || *end || v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<int32_t>(v);
}

double real(const std::vector<std::string>& f, size_t i, double fallback)
{
    if (i >= f.size())
        return fallback;
    char* end = nullptr;
    double v = std::strtod(f[i].c_str(), &end);
    // The v != v test catches "nan", which strtod accepts. An infinity passes here and is left to
    // the caller's range check.
    return *end || v != v ? fallback : v;
}

std::string typeToken(int type)
{
    // Blanks in a type name become underscores, because fields() would split the name at them;
    // typeOf turns them back before the lookup.
    std::string name = Ap_TypeFullName(type);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name.empty() ? "Round" : name;
}

int typeOf(std::string token)
{
    for (char& c : token)
        if (c == '_')
            c = ' ';
    return Ap_TypeByName(token.c_str());
}

void loadRows(VentPattern* v)
{
    for (int r = 0; r < kVentDotRows; ++r) {
        // The second row starts half a default step along (762000 of 1524000), so its dots fall
        // between those of the first.
        const int32_t offset = r == 0 ? 0 : kDotSize;
        auto f = fields(read(rowKey("VENTDOTPATLINE", r + 1).c_str(),
                             ("1," + typeToken(1) + ",762000,1524000," + std::to_string(offset)).c_str()));
        VentDotRow& d = v->dots[r];
        // A missing or unreadable flag counts as on, and any number other than 0 does too.
        d.enabled = number(f, 0, 1) != 0;
        d.apertureType = f.size() > 1 ? typeOf(f[1]) : 1;
        d.size = number(f, 2, kDotSize);
        // Reading and repairing are two steps: number() turns unreadable text into the default,
        // and this line does the same for a readable 0 or negative size.
        d.size = d.size > 0 ? d.size : kDotSize;
        d.step = number(f, 3, kDotStep);
        d.step = d.step > 0 ? d.step : kDotStep;
        d.offset = number(f, 4, offset);
        d.offset = d.offset >= 0 ? d.offset : offset;
    }
    v->rowStep = number(fields(read("VENTDOTPATYSTEP", "1524000")), 0, kDotStep);
    for (int l = 0; l < kVentHatchLines; ++l) {
        char fallback[64];
        std::snprintf(fallback, sizeof fallback, "1,127000,6350000,%.1f", kHatchAngles[l]);
        auto f = fields(read(rowKey("VENTHATCHPATLINE", l + 1).c_str(), fallback));
        VentHatchLine& h = v->hatch[l];
        h.enabled = number(f, 0, 1) != 0;
        h.width = number(f, 1, kHatchWidth);
        h.width = h.width >= 1 ? h.width : kHatchWidth;
        h.step = number(f, 2, kHatchStep);
        h.step = h.step >= 1 ? h.step : kHatchStep;
        h.angle = real(f, 3, kHatchAngles[l]);
        // Anything outside 0 to 90, infinity included, falls back to this line's own angle, so a
        // bad third line gets 90 and not 0.
        h.angle = h.angle >= 0.0 && h.angle <= 90.0 ? h.angle : kHatchAngles[l];
    }
}

} // namespace

void PnlVent_SaveDefaults(const VentPattern* v)
{
    if (!v)
        return;
    // The order of the fields within a row's value is what loadRows reads by position, so a field
    // added to one must be added at the same place in the other.
    write("VENTPANELOFFSET", std::to_string(v->panelOffset));
    write("VENTIMAGEOFFSET", std::to_string(v->imageOffset));
    write("VENTSYMBOLOFFSET", std::to_string(v->symbolOffset));
    write("VENTGALVANICWIDTH", std::to_string(v->galvanicWidth));
    write("VENTPATTERNOFFSET", std::to_string(v->patternOffsetX) + " " + std::to_string(v->patternOffsetY));
    write("VENTPOLARITY", std::to_string(v->polarity));
    // The flags are bytes; to_string takes them as int, so they are written as the digits 0 and 1.
    write("VENTGALVANIC", std::to_string(v->galvanic));
    write("VENTOUTLINE", std::to_string(v->outline));
    write("VENTNOPARTIALS", std::to_string(v->noPartials));
    write("VENTOFFSETSTATE", std::to_string(v->offsetPattern));
    write("VENTPATTERN", std::to_string(v->kind));
    for (int r = 0; r < kVentDotRows; ++r) {
        const VentDotRow& d = v->dots[r];
        write(rowKey("VENTDOTPATLINE", r + 1), std::to_string(d.enabled) + "," + typeToken(d.apertureType) + "," +
                                                   std::to_string(d.size) + "," + std::to_string(d.step) + "," +
                                                   std::to_string(d.offset));
    }
    write("VENTDOTPATYSTEP", std::to_string(v->rowStep));
    for (int l = 0; l < kVentHatchLines; ++l) {
        const VentHatchLine& h = v->hatch[l];
        char value[96];
        // The angle is written with six decimals, 45 degrees as "45.000000".
        std::snprintf(value, sizeof value, "%d,%d,%d,%f", h.enabled, h.width, h.step, h.angle);
        write(rowKey("VENTHATCHPATLINE", l + 1), value);
    }
}

// Sets the settings only. The pattern's name, layers, areas and link to the next one stay as they
// are, so a new pattern may be named before or after this call.
void PnlVent_LoadDefaults(VentPattern* v)
{
    if (!v)
        return;
    v->panelOffset = number(fields(read("VENTPANELOFFSET", "0")), 0, 0);
    v->imageOffset = number(fields(read("VENTIMAGEOFFSET", "0")), 0, 0);
    v->symbolOffset = number(fields(read("VENTSYMBOLOFFSET", "0")), 0, 0);
    v->galvanicWidth = number(fields(read("VENTGALVANICWIDTH", "0")), 0, 0);
    auto offsets = fields(read("VENTPATTERNOFFSET", "0 0"));
    // Negative offsets become 0. A value with a single number sets x, and y takes its fallback of
    // 0.
    v->patternOffsetX = number(offsets, 0, 0) < 0 ? 0 : number(offsets, 0, 0);
    v->patternOffsetY = number(offsets, 1, 0) < 0 ? 0 : number(offsets, 1, 0);
    v->polarity = number(fields(read("VENTPOLARITY", "0")), 0, 0);
    // Comparing with 0 stores any other number in the file as plain 1.
    v->galvanic = number(fields(read("VENTGALVANIC", "0")), 0, 0) != 0;
    v->outline = number(fields(read("VENTOUTLINE", "0")), 0, 0) != 0;
    v->noPartials = number(fields(read("VENTNOPARTIALS", "0")), 0, 0) != 0;
    v->offsetPattern = number(fields(read("VENTOFFSETSTATE", "0")), 0, 0) != 0;
    v->kind = number(fields(read("VENTPATTERN", "0")), 0, 0);
    loadRows(v);
}
