#include "translators/dxf/dxf_entities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegToRad = 0.017453292519943295;

bool readMore(DxfInput* in) { return Dxf_ReadGroup(in) != 0; }

// The head groups every entity carries.
struct Head {
    std::string handle;
    DxfLayer* layer = nullptr;
    DxfLtype* linetype = nullptr;
    int paper = 0;
    double extrusionZ = 1.0;
    bool mirrored() const { return extrusionZ < 0.0; }
};

// Takes a head group; true when the group was one.
bool takeHead(const DxfGroup& g, Head* h)
{
    switch (g.code) {
    case 5: h->handle = g.text; return true;
    case 6: h->linetype = g.linetype; return true;
    case 8: h->layer = g.layer; return true;
    case 67: h->paper = g.ival != 0; return true;
    case 230: h->extrusionZ = g.rval; return true;
    default: return false;
    }
}

void skipEntity(DxfInput* in)
{
    while (readMore(in) && in->group.code != 0) {
    }
}

// LINE, POINT, SOLID, TRACE.
void readCorners(DxfInput* in, const std::string& type)
{
    DxfGroup& g = in->group;
    Head h;
    DxfPoint c[4];
    int count = 0;
    in->worldPoints = type == "LINE" || type == "POINT";
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        if (g.code >= 10 && g.code <= 13) {
            c[g.code - 10].x = g.rval;
            count = g.code - 9;
        } else if (g.code >= 20 && g.code <= 23) {
            c[g.code - 20].y = g.rval;
        }
    }
    in->worldPoints = false;
    if (type == "POINT" || (count >= 2 && Dxf_PointsEqual(c[0], c[1])))
        return;
    DxfReader* r = in->reader;
    if (count < 1)
        return; // no corner given: nothing to draw
    if (type == "LINE") {
        if (count < 2)
            c[1] = c[0];
        Dxf_NewPointList(r, c, 2, 0.0, kDxfOpenLine, h.paper, h.linetype, h.layer, h.handle.c_str());
        return;
    }
    if (h.mirrored())
        for (DxfPoint& p : c)
            p.x = -p.x;
    if (count == 4)
        std::swap(c[2], c[3]); // DXF order 1-2-4-3 into outline order
    DxfPoint pts[5];
    std::copy(c, c + count, pts);
    pts[count] = c[0];
    Dxf_NewPointList(r, pts, count + 1, -1.0, kDxfClosedOutline, h.paper, h.linetype, h.layer, h.handle.c_str());
}

void readCircleArc(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    DxfPoint centre;
    double radius = 0.0, a1 = 0.0, a2 = 0.0;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 10: centre.x = g.rval; break;
        case 20: centre.y = g.rval; break;
        case 40: radius = g.rval; break;
        case 50: a1 = g.rval * kDegToRad; break;
        case 51: a2 = g.rval * kDegToRad; break;
        default: break;
        }
    }
    if (radius == 0.0)
        return;
    if (h.mirrored()) {
        // Mirrored in x: the arc keeps its points and turns the other way round.
        centre.x = -centre.x;
        const double s = M_PI - a2;
        a2 = M_PI - a1;
        a1 = s;
    }
    DxfReader* r = in->reader;
    if (a1 == a2) {
        Dxf_NewCircle(r, centre, radius, h.paper, h.linetype, h.layer, h.handle.c_str());
        return;
    }
    const DxfPoint start {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
    const DxfPoint end {centre.x + radius * std::cos(a2), centre.y + radius * std::sin(a2)};
    Dxf_NewArc(r, centre, start, end, radius, h.paper, h.linetype, h.layer, h.handle.c_str());
}

// The fields of TEXT, MTEXT and ATTDEF while their groups come.
struct TextFields {
    std::string text, tag;
    DxfStyle* style = nullptr;
    DxfPoint insertion, alignment;
    int alignmentGiven = 0;
    double height = 0.0, widthFactor = 1.0, rotation = 0.0, oblique = 0.0, boxWidth = 0.0;
    int backward = 0, upsideDown = 0, vertical = 0;
    int hjust = 0, vjust = 0;
    int mask = 0;
    bool directionLast = false;
    DxfPoint direction;
};

void textGroup(const DxfGroup& g, bool attribute, TextFields* t)
{
    switch (g.code) {
    case 1: t->text = Dxf_DecodeControlCodes(g.text); t->mask |= 1; break;
    case 2: if (attribute) t->tag = g.text; break;
    case 7: t->style = g.style; t->mask |= 2; break;
    case 8: t->mask |= 4; break;
    case 10: t->insertion.x = g.rval; t->mask |= 8; break;
    case 20: t->insertion.y = g.rval; break;
    case 11: t->alignment.x = g.rval; t->alignmentGiven = 1; t->mask |= 16; break;
    case 21: t->alignment.y = g.rval; break;
    case 40: t->height = g.rval; t->mask |= 32; break;
    case 41: t->widthFactor = g.rval; t->mask |= 128; break;
    case 50: t->rotation = g.rval; t->mask |= 64; break;
    case 51: t->oblique = g.rval; t->mask |= 256; break;
    case 71: t->backward = g.ival & 2; t->upsideDown = g.ival & 4; t->mask |= 512; break;
    case 72: t->hjust = g.ival; t->mask |= 1024; break;
    case 73: if (!attribute) t->vjust = g.ival; break;
    case 74: if (attribute) { t->vjust = g.ival; t->mask |= 2048; } break;
    default: break;
    }
}

void mtextGroup(const DxfGroup& g, TextFields* t)
{
    static constexpr int kAttach[9][2] = {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}};
    switch (g.code) {
    case 1:
    case 3: t->text += g.text; t->mask |= 1; break;
    case 7: t->style = g.style; t->mask |= 2; break;
    case 8: t->mask |= 4; break;
    case 10: t->insertion.x = g.rval; t->mask |= 8; break;
    case 20: t->insertion.y = g.rval; break;
    case 40: t->height = g.rval; t->mask |= 32; break;
    case 41: t->boxWidth = g.rval; break;
    case 50: t->rotation = g.rval; t->directionLast = false; t->mask |= 64; break;
    case 11: t->direction.x = g.rval; t->directionLast = true; t->mask |= 64; break;
    case 21: t->direction.y = g.rval; break;
    case 71:
        if (g.ival >= 1 && g.ival <= 9) {
            t->hjust = kAttach[g.ival - 1][0];
            t->vjust = kAttach[g.ival - 1][1];
        }
        t->mask |= 1024 | 2048;
        break;
    case 72:
        if (g.ival == 3 || g.ival == 4)
            t->vertical = 1;
        else if (g.ival == 1 || g.ival == 2)
            t->vertical = 0;
        break;
    default: break;
    }
}

// The governing style with the entity's own values over it.
DxfStyle governingStyle(DxfReader* r, const TextFields& t)
{
    DxfStyle s;
    const DxfStyle* found = t.style ? t.style : Dxf_FindStyle(r, r->textStyle);
    if (found)
        s = *found;
    else
        Dxf_StyleInit(&s, "STANDARD");
    if (t.mask & 32)
        s.fixedHeight = t.height;
    if (t.mask & 128)
        s.widthFactor = t.widthFactor;
    if (t.mask & 256)
        s.oblique = t.oblique;
    if (t.mask & 512) {
        s.backward = t.backward;
        s.upsideDown = t.upsideDown;
    }
    if (t.vertical)
        s.vertical = 1;
    return s;
}

void readText(DxfInput* in, const std::string& type)
{
    DxfGroup& g = in->group;
    const bool mtext = type == "MTEXT";
    const bool attdef = type == "ATTDEF";
    Head h;
    TextFields t;
    if (mtext)
        t.mask |= 512;
    in->worldPoints = mtext;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        if (mtext)
            mtextGroup(g, &t);
        else
            textGroup(g, attdef, &t);
    }
    in->worldPoints = false;
    DxfReader* r = in->reader;
    if (mtext) {
        if (t.directionLast)
            t.rotation = std::atan2(t.direction.y, t.direction.x) * 57.29577951308232;
        t.text = Dxf_DecodeControlCodes(Dxf_StripMtextFormat(r, t.text));
    } else if (h.mirrored()) {
        t.insertion.x = -t.insertion.x;
        t.alignment.x = -t.alignment.x;
        t.rotation = -t.rotation;
    }
    // A top-level ATTDEF is drawn as a text: its default value, or its tag when that is blank.
    if (attdef && t.text.find_first_not_of(' ') == std::string::npos)
        t.text = t.tag;
    DxfStyle s = governingStyle(r, t);
    if (!mtext && h.mirrored())
        s.backward = !s.backward; // mirrored in x, the text reads backwards
    if (mtext) {
        t.alignment = {};
        t.alignmentGiven = 0;
    }
    Dxf_NewText(r, t.text, s, t.insertion, t.alignment, t.rotation, t.boxWidth, t.hjust, t.vjust, t.alignmentGiven,
                h.paper, h.layer);
}

void skipUnknown(DxfInput* in, const std::string& type)
{
    auto& list = in->reader->unknownEntities;
    if (std::find(list.begin(), list.end(), type) == list.end())
        list.push_back(type);
    skipEntity(in);
}

} // namespace

void Dxf_ReadEntityList(DxfInput* in, const char* endKeyword, int topLevel)
{
    DxfGroup& g = in->group;
    while (g.code == 0 && g.text != endKeyword && g.text != "EOF" && g.text != "ENDSEC") {
        const std::string type = g.text;
        if (type == "LINE" || type == "POINT" || type == "SOLID" || type == "TRACE")
            readCorners(in, type);
        else if (type == "ARC" || type == "CIRCLE")
            readCircleArc(in);
        else if (type == "TEXT" || type == "MTEXT" || (type == "ATTDEF" && topLevel))
            readText(in, type);
        else
            skipUnknown(in, type);
    }
}

std::string Dxf_DecodeControlCodes(const std::string& in)
{
    std::string s = in;
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "%%") == 0)
        s.resize(s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, 2, "%%") != 0 || i + 2 >= s.size()) {
            out += s[i++];
            continue;
        }
        const char c = s[i + 2];
        if (c >= '0' && c <= '9') {
            int code = 0;
            size_t j = i + 2;
            for (; j < s.size() && j < i + 5 && s[j] >= '0' && s[j] <= '9'; ++j)
                code = code * 10 + (s[j] - '0');
            if (code > 0 && code < 256)
                out += static_cast<char>(code);
            i = j;
        } else if (c == '%') {
            out += '%';
            i += 3;
        } else {
            if (std::strchr("cCdDpP", c))
                out += ' ';
            i += 3;
        }
    }
    return out;
}

namespace {

// Position after the next semicolon from i (or the end).
size_t afterSemicolon(const std::string& s, size_t i)
{
    const size_t semi = s.find(';', i);
    return semi == std::string::npos ? s.size() : semi + 1;
}

void registerFont(DxfReader* r, std::string name, bool file)
{
    if (file) {
        const size_t slash = name.rfind('\\');
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
        if (name.find('.') == std::string::npos)
            name += ".shx";
    } else {
        const size_t bar = name.find('|');
        if (bar != std::string::npos)
            name.resize(bar);
    }
    if (!name.empty())
        Dxf_FindOrAddFont(r, name);
}

} // namespace

std::string Dxf_StripMtextFormat(DxfReader* r, const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            ++i;
            continue;
        }
        const char k = s[i + 1];
        if (std::strchr("ACHQTW", k)) {
            i = afterSemicolon(s, i + 2);
        } else if (k == 'F' || k == 'f') {
            const size_t end = afterSemicolon(s, i + 2);
            const size_t len = end - (i + 2) - (end <= s.size() && s[end - 1] == ';' ? 1 : 0);
            registerFont(r, s.substr(i + 2, len), k == 'F');
            i = end;
        } else if (k == 'P') {
            out += '\r';
            i += 2;
        } else if (k == '~') {
            out += ' ';
            i += 2;
        } else if (k == '\\' || k == '{' || k == '}') {
            out += k;
            i += 2;
        } else if (k == 'U') {
            // \U+XXXX: the plus sign and four hex digits; a sixth character would be text.
            i = std::min(s.size(), i + 7);
        } else {
            i += 2;
        }
    }
    return out;
}
