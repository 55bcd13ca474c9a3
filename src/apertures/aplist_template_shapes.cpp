// The shapes of template formats beyond the eight standard ones, made through their definition
// text in internal units so that each shape class reads its parameters as it always does.
#include <cstdio>
#include <string>

#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/internal/aplist_template.h"
#include "model/aperture_base.h"

namespace {

// What each value slot of a format feeds.
enum Slot : int { kLen = 0, kWhole, kHundredths };

struct Param {
    const char* label;
    int value; // the value slot 0-5
    int kind;
};

struct ShapeRow {
    int shape;      // the S_/FMT_ index
    const char* words; // base shape and modifier
    Param params[6];
    const char* fixed; // parameters the format itself gives; "" none
};

// Index 8 (custom) is no row: such lines are recognised and refused.
const ShapeRow kRows[] = {
    {9, "Bullet", {{"w", 0, kLen}, {"h", 1, kLen}}, ""},
    {10, "Butterfly Rnd", {{"d", 0, kLen}}, ""},
    {11, "Butterfly Sq", {{"s", 0, kLen}}, ""},
    {12, "Diamond", {{"w", 0, kLen}, {"h", 1, kLen}}, ""},
    {13, "Donut Sq", {{"os", 0, kLen}, {"is", 1, kLen}}, ""},
    {14, "Ellipse", {{"w", 0, kLen}, {"h", 1, kLen}}, ""},
    {15, "Hexagon Reg", {{"w", 0, kLen}}, ""},
    {16, "Hexagon Horiz", {{"w", 0, kLen}, {"h", 1, kLen}, {"c", 2, kLen}}, ""},
    {17, "Hexagon Vert", {{"w", 0, kLen}, {"h", 1, kLen}, {"c", 2, kLen}}, ""},
    {18, "Moire", {{"rw", 0, kLen}, {"n", 2, kWhole}, {"lw", 3, kLen}, {"rg", 4, kLen}, {"le", 5, kLen}}, ""},
    {19, "Octagon Irr", {{"w", 0, kLen}, {"h", 1, kLen}, {"c", 2, kLen}}, ""},
    {20, "Rectangle Rnd", {{"w", 0, kLen}, {"h", 1, kLen}, {"r", 2, kLen}}, ""},
    {21, "Rectangle Cham", {{"w", 0, kLen}, {"h", 1, kLen}, {"c", 2, kLen}}, ""},
    {22, "Thermal Rnd", {{"od", 0, kLen}, {"id", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}}, " se:1"},
    {23, "Thermal Rnd", {{"od", 0, kLen}, {"id", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}}, " se:0"},
    {24, "Thermal Sq", {{"os", 0, kLen}, {"is", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}}, " oc:1"},
    {25, "Thermal Sq", {{"os", 0, kLen}, {"is", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}}, " oc:0"},
    {26, "Thermal SqRnd", {{"os", 0, kLen}, {"id", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}}, ""},
    {27, "Thermal Rect", {{"w", 0, kLen}, {"h", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}, {"ag", 5, kLen}}, " oc:1"},
    {28, "Thermal Rect", {{"w", 0, kLen}, {"h", 1, kLen}, {"sa", 2, kHundredths}, {"n", 3, kWhole}, {"g", 4, kLen}, {"ag", 5, kLen}}, " oc:0"},
    {29, "Triangle", {{"b", 0, kLen}, {"h", 1, kLen}}, ""},
};

const ShapeRow* rowOf(int shape)
{
    for (const ShapeRow& r : kRows)
        if (r.shape == shape)
            return &r;
    return nullptr;
}

// Whole numbers cut toward zero and kept inside what the definition text reads.
long wholeOf(double value)
{
    if (!(value > -2.0e9 && value < 2.0e9))
        return 0;
    return static_cast<long>(value);
}

void appendParam(std::string* text, const ApTemplate* t, int unit, const Param& p, const TmplValues& v)
{
    if (!v.given[p.value])
        return;
    char part[64];
    const double value = v.values[p.value];
    if (p.kind == kLen)
        std::snprintf(part, sizeof part, " %s:%d", p.label, static_cast<int>(ApTmpl_Length(t, unit, value)));
    else if (p.kind == kWhole)
        std::snprintf(part, sizeof part, " %s:%ld", p.label, wholeOf(value));
    else // hundredths of a degree, the value cut to a whole number first
        std::snprintf(part, sizeof part, " %s:%.2f", p.label, static_cast<double>(wholeOf(value)) * 0.01);
    text->append(part);
}

// Rounded and chamfered rectangles: the corners from the digits of value 3.
void appendCorners(std::string* text, const TmplValues& v)
{
    int ll = 0, lr = 0, ul = 0, ur = 0;
    Ap_CornerDigits(v.given[3] ? static_cast<int32_t>(wholeOf(v.values[3])) : 0, &ll, &lr, &ul, &ur);
    char part[64];
    std::snprintf(part, sizeof part, " ul:%d ur:%d ll:%d lr:%d", ul, ur, ll, lr);
    text->append(part);
}

} // namespace

bool ApTmpl_ExtendedText(const ApTemplate* t, int shape, const TmplValues& v, int unit, std::string* text)
{
    const ShapeRow* row = rowOf(shape);
    if (!row)
        return false;
    *text = row->words;
    for (const Param& p : row->params)
        if (p.label)
            appendParam(text, t, unit, p, v);
    if (shape == 20 || shape == 21)
        appendCorners(text, v);
    text->append(row->fixed);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%.6f", v.angle);
    text->append(angle);
    return true;
}

Aperture* ApTmpl_NewExtended(Workspace* w, const ApTemplate* t, int shape, const TmplValues& v, int unit, char* error,
                             int size)
{
    std::string text;
    if (!ApTmpl_ExtendedText(t, shape, v, unit, &text))
        return nullptr;
    ApParamSet set;
    if (!ApText_ParseInUnit(&set, text.c_str(), 3))
        return nullptr;
    Aperture* ap = nullptr;
    if (!Ap_FromDefinition(w, &set, &ap, error, size))
        return nullptr;
    return ap;
}
