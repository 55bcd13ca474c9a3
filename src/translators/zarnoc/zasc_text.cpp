// The Zarnoc ASCII import of texts: TEXT items, FIELD items that show a header field, the date or
// the time, and the RefDes and Type attributes that become a part's or a component's texts.
#include "translators/zarnoc/zasc_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>
#include <string>

#include "core/str_text.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/text_style.h"
#include "model/xf_point.h"
#include "translators/zarnoc/zasc_import.h"

namespace {

// Turns text, field and attribute objects of the file into text items. The three entry points read
// their fixed leading part themselves and share readTextFields for the optional fields, whose
// message number for a bad field they pass in. They then settle style and wording, an attribute
// also its place relative to the component, and hand the result to makeText, which needs a style.
// Text styles and header fields are looked up in the import, so they must have been read before
// the items that use them.
struct JustWord {
    int word;
    uint16_t code;
};
constexpr JustWord kJustifications[] = {
    {kZvCenter, 4},       {kZvLeft, 5},        {kZvLowercenter, 20}, {kZvLowerleft, 17}, {kZvLowerright, 18},
    {kZvRight, 6},        {kZvUppercenter, 12}, {kZvUpperleft, 9},   {kZvUpperright, 10},
};

// The code of a justification word; 0 for a word that is none.
uint16_t justification(int word)
{
    for (const JustWord& j : kJustifications)
        if (j.word == word)
            return j.code;
    return 0;
}

// Without fields of its own a text is visible, unflipped, unturned and justified LOWERLEFT, code
// 17. The style points into the import's data and is not owned.
struct TextRead {
    bool hasPt = false;
    int32_t x = 0, y = 0;
    std::string text;
    const ZascTextStyle* style = nullptr;
    int flipped = 0;
    int visible = 1;
    uint16_t justify = 17;
    bool badJustify = false;
    double rotation = 0;
};

// The number in other is the message reported for a field that is unknown or cannot be read, so
// that each caller's errors carry its own text.
int readTextField(ZascImport* z, TextRead* t, int n, int other)
{
    ZascReader* r = z->r;
    char name[kZascNameSize];
    switch (n) {
    case kZoPt:
        if (Zasc_ReadPoint(r, &t->x, &t->y))
            return Zasc_FailNamed(z, other, Zasc_ObjectWord(n));
        t->hasPt = true;
        return 0;
    case kZoTextstyleref:
        if (Zasc_ReadString(r, name, sizeof name))
            return Zasc_Fail(z, 212);
        if (!(t->style = Zasc_FindTextStyle(z, name)))
            return Zasc_FailNamed(z, 210, name);
        return 0;
    case kZoIsflipped: return Zasc_ReadBool(r, &t->flipped) ? Zasc_FailNamed(z, other, Zasc_ObjectWord(n)) : 0;
    case kZoIsvisible: return Zasc_ReadBool(r, &t->visible) ? Zasc_FailNamed(z, other, Zasc_ObjectWord(n)) : 0;
    case kZoRotation:
        // Refuses angles beyond a million degrees either way, before they reach the trigonometry.
        if (Zasc_ReadReal(r, &t->rotation) || std::fabs(t->rotation) > 1e6)
            return Zasc_FailNamed(z, other, Zasc_ObjectWord(n));
        return 0;
    case kZoJustify: {
        int word = 0;
        // The result can be ignored: on failure the word is the end marker, which has no
        // justification code and is reported below.
        Zasc_ReadValueKeyword(r, &word);
        const uint16_t code = justification(word);
        if (!code) {
            Zasc_Fail(z, 167);
            t->badJustify = true;
            // A bad justification is reported but reading goes on with UPPERLEFT, code 9. Texts
            // and fields are still made; Zasc_ReadAttr tests badJustify and gives up.
            t->justify = 9;
        } else {
            t->justify = code;
        }
        return 0;
    }
    // Accepted without use; the caller skips its contents.
    case kZoExtent: return 0;
    default: return Zasc_FailNamed(z, other, Zasc_ObjectWord(n));
    }
}

int readTextFields(ZascImport* z, TextRead* t, int other)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readTextField(z, t, n, other) || Zasc_FinishObject(z->r))
            return 1;
    return k == kZrNotExpected ? 0 : 1;
}

// The line breaks a file writes as the four characters \r\n.
std::string withBreaks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The scanner keeps a backslash before r and n, so the break arrives as four characters:
        // the six of A\r\nB become A, a carriage return and B. The step of 3 and the loop's own
        // increment pass over them.
        if (text.compare(i, 4, "\\r\\n") == 0) {
            out += '\r';
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The way from the given point to the upper left corner, as fractions of the text's size, with y
// pointing up. For CENTER, code 4, a text 200 wide and 100 high has its corner 100 to the left and
// 50 up. Code 9 needs no entry, as its offset is 0.
struct JustOffset {
    uint16_t code;
    double dx, dy; // in widths and heights
};
constexpr JustOffset kOffsets[] = {
    {4, -0.5, 0.5}, {5, 0, 0.5}, {20, -0.5, 1}, {17, 0, 1}, {18, -1, 1}, {6, -1, 0.5}, {12, -0.5, 0}, {10, -1, 0},
};

// A text of several lines stands at its upper left corner: where that lies for the justification
// the file gives at the point, turned and mirrored as the text is.
void upperLeft(const TextRead& t, TextStyle style, const std::string& text, int32_t* x, int32_t* y)
{
    // The text is measured unturned and unmirrored, so that the box gives its plain width and
    // height. The style is a copy; the caller's keeps its rotation and flags.
    style.justification = 9;
    style.rotation = 0;
    style.flags = static_cast<uint8_t>(style.flags & ~kTextMirrored);
    const Box b = Text_Extents(t.x, t.y, t.x, t.y, &style, text.c_str());
    const double w = static_cast<double>(b.xmax) - b.xmin, h = static_cast<double>(b.ymax) - b.ymin;
    double dx = 0, dy = 0;
    for (const JustOffset& o : kOffsets)
        if (o.code == t.justify) {
            dx = o.dx * w;
            dy = o.dy * h;
        }
    // Flipping reverses the angle and the x offset, and must match what makeText does to the
    // style. Unflipped LOWERRIGHT at 90 degrees, 200 by 100: the offset (-200, 100) turns into
    // (-100, -200).
    const double rotation = t.flipped ? -t.rotation : t.rotation;
    if (t.flipped)
        dx = -dx;
    if (std::fabs(rotation) > 1e-6) {
        const double a = rotation * std::numbers::pi / 180;
        const double rx = dx * std::cos(a) - dy * std::sin(a), ry = dx * std::sin(a) + dy * std::cos(a);
        dx = rx;
        dy = ry;
    }
    *x = static_cast<int32_t>(std::clamp(std::lround(t.x + dx), -2000000000L, 2000000000L));
    *y = static_cast<int32_t>(std::clamp(std::lround(t.y + dy), -2000000000L, 2000000000L));
}

// The style in t must be set. The import's text style supplies the settings that are not
// overwritten here, the font among them when the file's style names none.
int makeText(ZascImport* z, Layer* layer, const TextRead& t, SList* list, bool enter)
{
    TextStyle style = z->textStyle;
    style.height = t.style->height;
    if (t.style->font)
        style.font = t.style->font;
    style.charSpacing = 0;
    style.lineSpacing = t.style->height / 4;
    style.justification = t.justify;
    style.rotation = XfPoint_NormalizeAngle(t.flipped ? -t.rotation : t.rotation);
    style.flags = static_cast<uint8_t>(t.flipped ? (style.flags | kTextMirrored) : (style.flags & ~kTextMirrored));
    const DrawAttr attr {layer, t.style->aperture, kFillFilled, -1};
    const std::string text = withBreaks(t.text);
    int32_t x = t.x, y = t.y;
    // A text of one line keeps the file's point and justification; one with breaks is moved to its
    // upper left corner, unless it is already justified there.
    if (text.find('\r') != std::string::npos && t.justify != 9) {
        upperLeft(t, style, text, &x, &y);
        style.justification = 9;
    }
    if (!Item_CreateText(z->w, list, text.c_str(), x, y, x, y, &style, &attr, nullptr, enter ? 1 : 0))
        return Zasc_Fail(z, 150);
    return 0;
}

// Without a "(Default)" style the last one read is taken; null when the import has no text styles.
const ZascTextStyle* defaultStyle(const ZascImport* z)
{
    if (const ZascTextStyle* s = Zasc_FindTextStyle(z, "(Default)"))
        return s;
    return z->textStyles.empty() ? nullptr : &z->textStyles.back();
}

std::string fieldText(const ZascImport* z, const std::string& name)
{
    // Header fields come first, so a field of the file named like a date or time word shows its
    // own value.
    for (const ZascField& f : z->fields)
        if (f.name == name)
            return f.value;
    // The length test makes the four letters from index 8 on readable, as in "Current Date", where
    // "Date" starts there. The comparison ignores case and leaves the characters at 6 and 7
    // untested.
    const bool current = Str_CompareNNoCase(name.c_str(), "Curren", 6) == 0 && name.size() >= 12;
    const bool date = (current && Str_CompareNNoCase(name.c_str() + 8, "Date", 4) == 0) ||
                      Str_CompareNNoCase(name.c_str(), "CurDat", 6) == 0;
    const bool time = (current && Str_CompareNNoCase(name.c_str() + 8, "Time", 4) == 0) ||
                      Str_CompareNNoCase(name.c_str(), "CurTim", 6) == 0;
    // A name that is neither a header field nor a date or time is shown as it stands.
    if (!date && !time)
        return name;
    const std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    std::tm parts {};
    if (localtime_r(&now, &parts))
        std::strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y", &parts);
    char words[5][16] = {};
    // The stamp splits into weekday, month, day, time and year. The time is the fourth word, and
    // the date joins the others with a comma before the year. If the clock cannot be converted the
    // stamp stays empty, and the name is shown instead.
    if (std::sscanf(stamp, "%15s %15s %15s %15s %15s", words[0], words[1], words[2], words[3], words[4]) != 5)
        return name;
    if (time)
        return words[3];
    return std::string(words[0]) + " " + words[1] + " " + words[2] + ", " + words[4];
}

} // namespace

int Zasc_ReadText(ZascImport* z, Layer* layer, ZascContentsTarget* target)
{
    TextRead t;
    char text[kZascNameSize];
    // The point and the string come first and in this order; the other fields may follow in any
    // order. The point must be finished before the string is scanned.
    if (Zasc_ExpectObject(z->r, kZoPt) || Zasc_ReadPoint(z->r, &t.x, &t.y) || Zasc_FinishObject(z->r) ||
        Zasc_ReadString(z->r, text, sizeof text))
        return Zasc_FailNamed(z, 166, "point or string");
    t.text = text;
    if (readTextFields(z, &t, 166))
        return 1;
    if (!t.style)
        return Zasc_Fail(z, 213);
    return makeText(z, layer, t, target->items, target->design);
}

int Zasc_ReadField(ZascImport* z, Layer* layer, ZascContentsTarget* target)
{
    TextRead t;
    char name[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name))
        return Zasc_FailNamed(z, 276, "name");
    if (readTextFields(z, &t, 276))
        return 1;
    if (!t.style)
        t.style = defaultStyle(z);
    // With no text style in the import at all the field is left out without an error, whereas
    // Zasc_ReadText insists on a style.
    if (!t.style)
        return 0;
    t.text = fieldText(z, name);
    return makeText(z, layer, t, target->items, target->design);
}

int Zasc_ReadAttr(ZascImport* z, const ZascAttrTarget& target)
{
    char name[kZascNameSize], value[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name) || Zasc_ReadString(z->r, value, sizeof value))
        return Zasc_FailNamed(z, 277, "name or value");
    TextRead t;
    // The fields are read before the name is looked at, so that an attribute without a use here is
    // still consumed up to its end.
    if (readTextFields(z, &t, 277))
        return 1;
    if (t.badJustify)
        return 1;
    const bool refdes = std::strcmp(name, "RefDes") == 0, type = std::strcmp(name, "Type") == 0;
    SList* list = refdes ? target.refdesTexts : type ? target.devnameTexts : nullptr;
    // Attributes other than RefDes and Type, invisible ones and those without a style end here,
    // leaving the existing texts untouched.
    if (!t.visible || !t.style || !list)
        return 0;
    // The attribute replaces the texts already in the list, so this must come after the tests
    // above.
    Item_DeleteAll(z->w, list, 0);
    const bool blank = value[0] == '\0' || value[0] == ' ';
    // An empty value, or one that starts with a space, shows the target's own reference or device
    // name.
    t.text = blank ? (refdes ? target.refdes : target.devname) : value;
    if (target.placed) {
        // Into component space: turned back by the component's rotation, then mirrored.
        const double a = -target.rotation * std::numbers::pi / 180;
        // For a component at 90 degrees, the point (0, 100) turns back to (100, 0), and on a
        // mirrored one becomes (-100, 0).
        const double x = t.x * std::cos(a) - t.y * std::sin(a), y = t.x * std::sin(a) + t.y * std::cos(a);
        t.x = static_cast<int32_t>(std::lround(target.mirror ? -x : x));
        t.y = static_cast<int32_t>(std::lround(y));
        // Mirroring reverses the sense of turning, so the component's rotation is added there: a
        // text at 30 degrees on a component at 90 gets -60, or 120 when mirrored.
        t.rotation = target.mirror ? t.rotation + target.rotation : t.rotation - target.rotation;
        // On a mirrored component the file's flip is the board's: the text's own is the other.
        if (target.mirror)
            t.flipped = !t.flipped;
    }
    return makeText(z, target.layer ? target.layer : nullptr, t, list, false);
}
