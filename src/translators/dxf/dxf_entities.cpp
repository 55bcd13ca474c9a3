/*
 * Turns the group stream of a DXF entity list into drawing objects on the reader's current list,
 * and decodes the markup that texts carry. Dxf_ReadEntityList passes each entity to the function
 * for its kind, then either stamps what was appended with its line or takes it off again. An
 * entity function reads groups up to the next group 0 and leaves that one in the input, where the
 * loop finds the next entity. Text attributes and hatch paths are collected by pointing the
 * reader's current list elsewhere for a while, so it has to be put back before the function
 * returns.
 */
#include "translators/dxf/dxf_entities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"

namespace {

constexpr int kMsgDxfImport = 373;

constexpr double kDegToRad = 0.017453292519943295;

// False when no further group came. The loops then end without a group 0 at hand, and
// Dxf_ReadEntityList recognises a cut entity by the negative group code.
bool readMore(DxfInput* in) { return Dxf_ReadGroup(in) != 0; }

// The head groups every entity carries.
struct Head {
    std::string handle;
    // Stays null when the entity gives no group 8; the same holds for the line type and group 6.
    DxfLayer* layer = nullptr;
    DxfLtype* linetype = nullptr;
    int paper = 0;
    // Only the z part of the extrusion direction is kept, and only its sign is used. When it is
    // negative, the entity's own x axis points the other way, so functions whose points are in
    // entity coordinates negate x.
    double extrusionZ = 1.0;
    bool mirrored() const { return extrusionZ < 0.0; }
};

// A new drawing object of the kind with the entity's head.
std::unique_ptr<DxfObject> newObject(int kind, double width, const Head& h)
{
    // The object belongs to no list yet: the caller fills it in and pushes it onto the current
    // list, or drops it by returning early.
    auto o = std::make_unique<DxfObject>();
    Dxf_ObjectInit(o.get(), kind, width, h.paper, h.linetype, h.layer, h.handle.c_str());
    return o;
}

// Takes a head group; true when the group was one.
bool takeHead(const DxfGroup& g, Head* h)
{
    // A group taken here never reaches the entity's own switch, because the callers continue with
    // the next group. A code added here is therefore lost to each entity that gives it another
    // meaning.
    switch (g.code) {
    case 5: h->handle = g.text; return true;
    case 6: h->linetype = g.linetype; return true;
    case 8: h->layer = g.layer; return true;
    case 67: h->paper = g.ival != 0; return true;
    case 230: h->extrusionZ = g.rval; return true;
    default: return false;
    }
}

// Reads at least one group before it tests, so it leaves an entity whose group 0 is the current
// one and stops at the group 0 after it.
void skipEntity(DxfInput* in)
{
    while (readMore(in) && in->group.code != 0) {
    }
}

// An entity that gives no geometry is left out; while a macro plays that is said (the reader).
void noGeometry(DxfInput* in)
{
    DxfReader::Skipped& n = in->reader->noGeometry;
    // Only the first such entity's line is kept; later ones just raise the count.
    if (n.count++ == 0)
        n.firstLine = in->entityLine;
}

// LINE, POINT, SOLID, TRACE.
void readCorners(DxfInput* in, const std::string& type)
{
    // A reference, not a copy: each readMore changes what g shows, and after the loop it holds the
    // group that ended the entity.
    DxfGroup& g = in->group;
    Head h;
    DxfPoint c[4];
    int count = 0;
    // LINE and POINT give world coordinates whatever their extrusion, while SOLID and TRACE give
    // entity coordinates and are mirrored further down. The flag must be set before the first
    // group is read and cleared before the next entity.
    in->worldPoints = type == "LINE" || type == "POINT";
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        if (g.code >= 10 && g.code <= 13) {
            c[g.code - 10].x = g.rval;
            // The count follows the x group read last: codes 10, 11 and 12 leave it at 3. A y
            // group alone does not raise it.
            count = g.code - 9;
        } else if (g.code >= 20 && g.code <= 23) {
            c[g.code - 20].y = g.rval;
        }
    }
    in->worldPoints = false;
    // A POINT makes no object. Its groups are read only to reach the next entity, and it is not
    // counted among the entities without geometry.
    if (type == "POINT")
        return;
    if (count >= 2 && Dxf_PointsEqual(c[0], c[1])) {
        noGeometry(in);
        return;
    }
    DxfReader* r = in->reader;
    if (count < 1)
        return; // no corner given: nothing to draw
    if (type == "LINE") {
        // A LINE with a start but no end becomes a line of length zero. It gets past the
        // equal-corner test above because that test needs two given corners.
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
    // Room for four corners and the first one again, which closes the outline: three corners make
    // four points, four make five.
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
    // A CIRCLE gives no angles, so both stay 0 and the equal-angle test below makes it a full
    // circle. This is how one function serves both kinds.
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
    if (radius == 0.0) {
        noGeometry(in);
        return;
    }
    if (h.mirrored()) {
        // Mirrored in x: the arc keeps its points and turns the other way round.
        centre.x = -centre.x;
        // An angle a becomes 180 degrees minus a, and start and end change places so that the arc
        // still runs counter-clockwise. An arc from 0 to 90 degrees becomes one from 90 to 180.
        // The new start is held in s because a1 is still needed for the new end.
        const double s = M_PI - a2;
        a2 = M_PI - a1;
        a1 = s;
    }
    DxfReader* r = in->reader;
    // Equal angles, or angles a whole turn apart (0 to 360): the full circle.
    const double turns = (a2 - a1) / (2 * M_PI);
    // From 0 to 360 degrees is 1 turn, so a circle; from 350 to 10 is about -0.94 turns, so it
    // stays an arc. The tolerance absorbs the rounding of the conversion to radians.
    if (a1 == a2 || (turns != 0.0 && std::fabs(turns - std::round(turns)) < 1e-12)) {
        Dxf_NewCircle(r, centre, radius, h.paper, h.linetype, h.layer, h.handle.c_str());
        return;
    }
    // The arc is handed on by its end points as well as its radius, so the angles must be final,
    // mirroring included, before this step.
    const DxfPoint start {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
    const DxfPoint end {centre.x + radius * std::cos(a2), centre.y + radius * std::sin(a2)};
    Dxf_NewArc(r, centre, start, end, radius, h.paper, h.linetype, h.layer, h.handle.c_str());
}

// The fields of TEXT, MTEXT and ATTDEF while their groups come.
struct TextFields {
    std::string text, tag;
    // Null when the entity names no style; governingStyle then falls back on the reader's current
    // text style.
    DxfStyle* style = nullptr;
    DxfPoint insertion, alignment;
    int alignmentGiven = 0;
    // Angles are in degrees here, unlike in readCircleArc, which converts them as they are read.
    double height = 0.0, widthFactor = 1.0, rotation = 0.0, oblique = 0.0, boxWidth = 0.0;
    int backward = 0, upsideDown = 0, vertical = 0;
    int hjust = 0, vjust = 0;
    // One bit for each property the entity gave itself. governingStyle uses the bits to tell a
    // given value from a default, and attributes keep them on their object.
    int mask = 0;
    int visible = 1, constant = 0;
    // An MTEXT may give its angle by group 50 or by a direction vector in group 11; whichever is
    // read last decides.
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
    // These hold the masked bit, 2 or 4, and not 1, so test them for zero or not zero and do not
    // compare them with 1.
    case 71: t->backward = g.ival & 2; t->upsideDown = g.ival & 4; t->mask |= 512; break;
    case 72: t->hjust = g.ival; t->mask |= 1024; break;
    case 70:
        if (attribute) {
            // Bit 1 of an attribute's flags means invisible, hence the inverted test. In a plain
            // TEXT the group is ignored.
            t->visible = (g.ival & 1) == 0;
            t->constant = g.ival & 2;
            t->mask |= 4096;
        }
        break;
    // The vertical justification is group 73 in a TEXT but 74 in an attribute, where 73 is the
    // field length. Reading either code for both kinds would take a length for a justification.
    case 73: if (!attribute) t->vjust = g.ival; break;
    case 74: if (attribute) { t->vjust = g.ival; t->mask |= 2048; } break;
    default: break;
    }
}

// An MTEXT's pieces (groups 3, then 1) make one text of at most kDxfLineLimit characters, as a
// TEXT's one line is; the rest is left out, and that is said once per import.
void appendMtext(DxfInput* in, TextFields* t)
{
    const std::string& piece = in->group.text;
    // The inner minimum keeps the unsigned subtraction from wrapping round. With 10 characters of
    // room and a piece of 25, the first 10 are appended and the loss is reported. The limit counts
    // the raw text, before format codes are stripped.
    const size_t room = kDxfLineLimit - std::min(kDxfLineLimit, t->text.size());
    t->text.append(piece, 0, std::min(room, piece.size()));
    if (piece.size() > room && !in->warnings->longLineSaid) {
        in->warnings->longLineSaid = 1;
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 41), Dxf_FileName(in->reader).c_str(), in->group.line,
                          static_cast<int>(kDxfLineLimit));
        Dxf_ReportLoss(in->reader->workspace, text);
    }
}

void mtextGroup(DxfInput* in, TextFields* t)
{
    const DxfGroup& g = in->group;
    // Attachment points 1 to 9 run row by row from top left to bottom right. Each maps to the
    // justification pair a TEXT would give: 0, 1, 2 for left, centre, right and 3, 2, 1 for top,
    // middle, bottom. Point 6 picks entry 5, {2, 2}: right and middle.
    static constexpr int kAttach[9][2] = {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {2, 1}};
    switch (g.code) {
    case 1:
    case 3: appendMtext(in, t); t->mask |= 1; break;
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
        // A value outside 1 to 9 would index past the table; it leaves the justification as it
        // was, though the mask still records the group as given.
        if (g.ival >= 1 && g.ival <= 9) {
            t->hjust = kAttach[g.ival - 1][0];
            t->vjust = kAttach[g.ival - 1][1];
        }
        t->mask |= 1024 | 2048;
        break;
    case 72:
        // 3 and 4 mean vertical, 1 and 2 horizontal. Other values, such as 5 for "by style",
        // change nothing.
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
    // A copy, so that the entity's own values do not leak into the shared style that other texts
    // refer to.
    DxfStyle s;
    // The entity's style comes first, then the reader's current text style by name, and if neither
    // exists a freshly initialised STANDARD.
    const DxfStyle* found = t.style ? t.style : Dxf_FindStyle(r, r->textStyle);
    if (found)
        s = *found;
    else
        Dxf_StyleInit(&s, "STANDARD");
    // The entity's height travels in the style: Dxf_NewText is given no height of its own.
    if (t.mask & 32)
        s.fixedHeight = t.height;
    if (t.mask & 128)
        s.widthFactor = t.widthFactor;
    if (t.mask & 256)
        s.oblique = t.oblique;
    // One bit covers both flags, so an entity that gives the group replaces both, even with zeros.
    if (t.mask & 512) {
        s.backward = t.backward;
        s.upsideDown = t.upsideDown;
    }
    if (t.vertical)
        s.vertical = 1;
    return s;
}

// TEXT, MTEXT and ATTDEF; ATTDEF inside a block stays in the block as a definition, ATTRIB goes
// to the given list.
void readText(DxfInput* in, const std::string& type, int topLevel,
              std::vector<std::unique_ptr<DxfObject>>* attribs = nullptr)
{
    DxfGroup& g = in->group;
    const bool mtext = type == "MTEXT";
    const bool attdef = type == "ATTDEF";
    const bool attrib = type == "ATTRIB";
    Head h;
    TextFields t;
    // An MTEXT has no backward or upside-down flags. With the bit set and both fields 0,
    // governingStyle clears whatever the named style says about them.
    if (mtext)
        t.mask |= 512;
    in->worldPoints = mtext;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h)) {
            // takeHead has already consumed the layer group, so its mask bit has to be set here.
            if (g.code == 8)
                t.mask |= 4;
            continue;
        }
        if (mtext)
            mtextGroup(in, &t);
        else
            textGroup(g, attdef || attrib, &t);
    }
    in->worldPoints = false;
    DxfReader* r = in->reader;
    if (mtext) {
        // The direction vector becomes an angle in degrees: (0, 1) gives 90. Only the ratio of the
        // two parts matters, so the vector need not have unit length.
        if (t.directionLast)
            t.rotation = std::atan2(t.direction.y, t.direction.x) * 57.29577951308232;
        // Format codes are stripped before control codes are decoded. The other way round, a
        // backslash produced by %%092 would be taken for the start of a format code.
        t.text = Dxf_DecodeControlCodes(Dxf_StripMtextFormat(r, t.text));
    } else if (h.mirrored()) {
        // Mirroring in x turns a text at 30 degrees into one at -30 degrees that reads backwards.
        // The negated rotation is only half of it; the style's backward flag is flipped further
        // down, and the two must stay together.
        t.insertion.x = -t.insertion.x;
        t.alignment.x = -t.alignment.x;
        t.rotation = -t.rotation;
    }
    // A top-level ATTDEF is drawn as a text: its default value, or its tag when that is blank.
    const bool definition = attdef && !topLevel;
    if (attdef && topLevel && t.text.find_first_not_of(' ') == std::string::npos)
        t.text = t.tag;
    DxfStyle s = governingStyle(r, t);
    if (!mtext && h.mirrored())
        s.backward = !s.backward; // mirrored in x, the text reads backwards
    if (mtext) {
        t.alignment = {};
        t.alignmentGiven = 0;
    }
    std::vector<std::unique_ptr<DxfObject>> own;
    // Dxf_NewText appends to the reader's current list. For an ATTRIB that list is exchanged for
    // the insert's, or for a local one that is discarded on return, so the attribute does not
    // become a drawing object. The old list is restored before the null test, which may return.
    auto* saved = r->current;
    if (attrib)
        r->current = attribs ? attribs : &own;
    DxfObject* o = Dxf_NewText(r, t.text, s, t.insertion, t.alignment, t.rotation, t.boxWidth, t.hjust, t.vjust,
                               t.alignmentGiven, h.paper, h.layer);
    r->current = saved;
    if (!o)
        return;
    // Dxf_NewText takes no line type, so it is set afterwards.
    o->linetype = h.linetype;
    if (definition || attrib) {
        o->kind = definition ? kDxfAttdef : kDxfAttrib;
        o->tag = t.tag;
        o->visible = t.visible;
        o->constant = t.constant;
        o->mask = t.mask;
        if (t.style)
            o->mask |= kDxfHasStyle;
    }
}

void readEllipse(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    DxfPoint centre, major;
    // Without parameters the ellipse is whole: 0 to one full turn, in radians.
    double ratio = 0.0, t0 = 0.0, t1 = 2 * M_PI;
    in->worldPoints = true;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 10: centre.x = g.rval; break;
        case 20: centre.y = g.rval; break;
        case 11: major.x = g.rval; break;
        case 21: major.y = g.rval; break;
        case 40: ratio = g.rval; break;
        case 41: t0 = g.rval; break;
        case 42: t1 = g.rval; break;
        default: break;
        }
    }
    in->worldPoints = false;
    // A zero ratio, which is also what a missing group 40 leaves, or a major axis of no length
    // describes no ellipse, so nothing is made.
    if (ratio == 0.0 || (major.x == 0.0 && major.y == 0.0) || !std::isfinite(ratio))
        return;
    if (h.mirrored()) {
        // World points, but the parameters run round the extrusion: seen from +z they turn back.
        const double s = -t1;
        // The range is negated and its ends are swapped, so that it still runs upwards: 0 to a
        // quarter turn becomes minus a quarter turn to 0.
        t1 = -t0;
        t0 = s;
    }
    Dxf_NewEllipse(in->reader, centre, major, ratio, t0, t1, h.paper, h.linetype, h.layer, h.handle.c_str());
}

// A one-vertex chain is reported once per import.
void makePolyline(DxfInput* in, const Head& h, std::vector<DxfVertex> chain, double w0, double w1, int flags,
                  int splineFrame)
{
    DxfReader* r = in->reader;
    // POLYLINE, LWPOLYLINE and hatch paths all end here, so a hatch path with a single vertex can
    // raise the same warning. An empty chain is dropped without a word.
    if (chain.size() < 2) {
        if (chain.size() == 1 && !r->onePointWarned) {
            r->onePointWarned = 1;
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 9), in->group.line);
            std::fprintf(stderr, "[DXF] %s\n", text);
            Ui_WarningBox(r->workspace, text, Msg_GetText(kMsgDxfImport, 1));
        }
        return;
    }
    if (h.mirrored())
        for (DxfVertex& v : chain) {
            v.x = -v.x;
            // Mirroring reverses the sense in which an arc turns, and the sign of a bulge is that
            // sense: positive is counter-clockwise. Negating x alone would bend each arc to the
            // wrong side.
            v.bulge = -v.bulge;
        }
    Dxf_NewPolyline(r, std::move(chain), w0, w1, flags, splineFrame, h.paper, h.linetype, h.layer, h.handle.c_str());
}

// A bulge counts only when it is not zero.
void setBulge(DxfVertex* v, double bulge)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. A value this
    // close to zero leaves the vertex untouched: it does not clear a bulge set before.
    if (std::fabs(bulge) > 1e-14) {
        v->bulge = bulge;
        v->hasBulge = 1;
    }
}

void refuseBulge(DxfInput* in)
{
    // Reading goes on after a refusal, so the input still reaches the next entity; dropping the
    // entity is left to Dxf_ReadEntityList.
    if (std::fabs(in->group.rval) > kDxfBulgeLimit)
        Dxf_RefuseEntity(in, 35);
}

void readLwPolyline(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    std::vector<DxfVertex> chain;
    DxfVertex cur;
    bool open = false;
    double w0 = 0.0, w1 = 0.0;
    int flags = 0;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 10:
            cur = DxfVertex {};
            cur.x = g.rval;
            // A new vertex starts with the widths given last, and groups 40 and 41 that follow it
            // change it in the chain.
            cur.startWidth = w0;
            cur.endWidth = w1;
            open = true;
            break;
        case 20:
            if (!open)
                break;
            cur.y = g.rval;
            // A vertex at the place of the one before is merged with it: the earlier one is taken
            // off and pushed again with its widths and bulge, until later groups change them. This
            // avoids a segment of length zero.
            if (!chain.empty() && Dxf_PointsEqual({chain.back().x, chain.back().y}, {cur.x, cur.y})) {
                open = true; // the previous vertex is the current one again
                cur = chain.back();
                chain.pop_back();
            }
            chain.push_back(cur);
            break;
        case 40:
            w0 = g.rval;
            if (!chain.empty())
                chain.back().startWidth = g.rval;
            break;
        case 41:
            w1 = g.rval;
            if (!chain.empty())
                chain.back().endWidth = g.rval;
            break;
        case 43: w0 = w1 = g.rval; break;
        case 42:
            refuseBulge(in);
            // The bulge follows its vertex's coordinates, so it belongs to the vertex pushed last.
            // One that comes before the first vertex has no owner and is ignored.
            if (!chain.empty())
                setBulge(&chain.back(), g.rval);
            break;
        case 70: flags = g.ival; break;
        default: break;
        }
    }
    // A 43 after the vertices still gives every vertex its width.
    for (DxfVertex& v : chain) {
        // Only a vertex with both widths at zero is filled in; one that has a width of its own
        // keeps both values.
        if (v.startWidth == 0.0 && v.endWidth == 0.0 && (w0 != 0.0 || w1 != 0.0)) {
            v.startWidth = w0;
            v.endWidth = w1;
        }
    }
    makePolyline(in, h, std::move(chain), w0, w1, flags, 0);
}

void readPolyline(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    double w0 = 0.0, w1 = 0.0;
    int flags = 0;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        // These are the header's groups; its widths become the defaults of each vertex below.
        if (g.code == 40)
            w0 = g.rval;
        else if (g.code == 41)
            w1 = g.rval;
        else if (g.code == 70)
            flags = g.ival;
    }
    // Bits 16 and 64 mark polygon and polyface meshes, whose vertices form no outline. They are
    // read past, so the next entity is found, and nothing is made.
    const bool mesh = (flags & (16 | 64)) != 0;
    std::vector<DxfVertex> chain;
    int splineFrame = 0;
    // SEQEND normally ends the vertices. The section and block ends stop the loop too, so that a
    // list without SEQEND does not swallow what comes after it; the end of the input stops it by a
    // code other than 0.
    while (g.code == 0 && g.text != "SEQEND" && g.text != "EOF" && g.text != "ENDSEC" && g.text != "ENDBLK") {
        if (g.text != "VERTEX" || mesh) {
            skipEntity(in);
            continue;
        }
        DxfVertex v;
        v.startWidth = w0;
        v.endWidth = w1;
        // The vertex's own head groups are not taken: layer, line type and handle come from the
        // polyline's header.
        while (readMore(in) && g.code != 0) {
            switch (g.code) {
            case 10: v.x = g.rval; break;
            case 20: v.y = g.rval; break;
            case 40: v.startWidth = g.rval; break;
            case 41: v.endWidth = g.rval; break;
            case 42: refuseBulge(in); setBulge(&v, g.rval); break;
            case 70: v.flags = g.ival; break;
            default: break;
            }
        }
        // Flag 16 marks a control point of a spline frame. It does not lie on the drawn line, so
        // it is kept out of the chain and only noted.
        if (v.flags & 16) {
            splineFrame = 1;
        } else if (!chain.empty() && Dxf_PointsEqual({chain.back().x, chain.back().y}, {v.x, v.y})) {
            // For a repeated point the later vertex's widths and bulge win, since they describe
            // the segment that leaves this place.
            chain.back().startWidth = v.startWidth;
            chain.back().endWidth = v.endWidth;
            chain.back().bulge = v.bulge;
            chain.back().hasBulge = v.hasBulge;
        } else {
            chain.push_back(v);
        }
    }
    // SEQEND carries groups of its own. Unless they are skipped here, the main loop would meet
    // SEQEND as an entity of unknown kind.
    if (g.code == 0 && g.text == "SEQEND")
        skipEntity(in);
    if (!mesh)
        makePolyline(in, h, std::move(chain), w0, w1, flags, splineFrame);
}

// A DIMENSION is drawn by the anonymous block its group 2 names, inserted at its group 12/22
// point unscaled and unturned; at top level only when that block exists.
void readDimension(DxfInput* in, int topLevel)
{
    DxfGroup& g = in->group;
    DxfReader* r = in->reader;
    Head h;
    std::string name;
    DxfPoint at;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 2: name = g.text; break;
        case 12: at.x = g.rval; break;
        case 22: at.y = g.rval; break;
        default: break;
        }
    }
    // Inside a block the name is accepted unchecked, because the block it refers to may be defined
    // later in the file. At top level the blocks have been read, so an unknown name cannot be
    // drawn.
    if (name.empty() || (topLevel && !Dxf_FindBlock(r, name)))
        return;
    Dxf_NewInsert(r, name, {}, at, 1.0, 1.0, 0.0, h.paper, h.layer, h.handle.c_str());
}

void readInsert(DxfInput* in, int topLevel)
{
    DxfGroup& g = in->group;
    DxfReader* r = in->reader;
    Head h;
    std::string name;
    DxfPoint at;
    double sx = 1.0, sy = 1.0, rotation = 0.0, colSpacing = 0.0, rowSpacing = 0.0;
    int follow = 0, cols = 1, rows = 1;
    // Tells a name that was given but is empty, which is reported once, from a missing group 2,
    // which is not.
    bool named = false;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 2: name = g.text; named = true; break;
        case 10: at.x = g.rval; break;
        case 20: at.y = g.rval; break;
        case 41: sx = g.rval; break;
        case 42: sy = g.rval; break;
        case 44: colSpacing = g.rval; break;
        case 45: rowSpacing = g.rval; break;
        case 50: rotation = g.rval; break;
        case 66: follow = g.ival; break;
        case 70: cols = g.ival; break;
        case 71: rows = g.ival; break;
        default: break;
        }
    }
    std::vector<std::unique_ptr<DxfObject>> attribs;
    // The attributes are read before the checks that may return, so the input is past them and
    // their SEQEND whatever becomes of the insert.
    if (follow) {
        while (g.code == 0 && g.text != "SEQEND" && g.text != "EOF" && g.text != "ENDSEC" && g.text != "ENDBLK") {
            if (g.text == "ATTRIB")
                readText(in, "ATTRIB", topLevel, &attribs);
            else
                skipEntity(in);
        }
        if (g.code == 0 && g.text == "SEQEND")
            skipEntity(in);
    }
    if (name.empty()) {
        if (!r->emptyBlockNameWarned && named) {
            r->emptyBlockNameWarned = 1;
            Dxf_ReportLine(in, 21);
        }
        return;
    }
    if (h.mirrored()) {
        // As with texts, mirroring in x is written as a negated position, x scale and rotation:
        // scale 2 at 30 degrees becomes scale -2 at -30.
        at.x = -at.x;
        sx = -sx;
        rotation = -rotation;
    }
    if (topLevel && !Dxf_FindBlock(r, name))
        return;
    // The array turns with the insert. No count given (or none above 0) is one; an array larger
    // than a drawing can sensibly hold is left out, and that is said.
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    // The product is taken in 64 bits, since two counts from the file can overflow an int: 100000
    // by 100000 is 10000000000. A refused line other than 0 makes Dxf_ReadEntityList drop the
    // entity and report it with this reason.
    if (int64_t {cols} * rows > kDxfMaxArray) {
        in->refusedLine = in->entityLine;
        in->refusedReason = 36;
        return;
    }
    // The limit covers the top-level objects already read plus this array as a whole, and applies
    // only when they go onto that list. An insert that would pass it is left out, and the reader
    // is told.
    if (r->current == &r->objects && static_cast<int64_t>(r->objects.size()) + int64_t {cols} * rows > r->maxExpanded) {
        r->beyondExpansion = true;
        return;
    }
    const double a = rotation * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    for (int c = 0; c < cols; ++c)
        for (int k = 0; k < rows; ++k) {
            const double dx = c * colSpacing, dy = k * rowSpacing;
            const DxfPoint p {at.x + dx * ca - dy * sa, at.y + dx * sa + dy * ca};
            std::vector<std::unique_ptr<DxfObject>> copy;
            if (c == 0 && k == 0) {
                // The first member takes the attributes by move, so they must not be used from the
                // local list afterwards. The other members copy them from that object.
                copy = std::move(attribs);
            } else {
                continue;
            }
            Dxf_NewInsert(r, name, std::move(copy), p, sx, sy, rotation, h.paper, h.layer, h.handle.c_str());
        }
    // Further array members share the first member's attributes by copy.
    DxfObject* first = nullptr;
    // The insert just added is the last one on the list, so the search runs from the end.
    for (auto it = r->current->rbegin(); it != r->current->rend(); ++it)
        if ((*it)->kind == kDxfInsert) {
            // This pointer stays valid while more members are pushed: the list may move its
            // pointers, but not the objects they own.
            first = it->get();
            break;
        }
    for (int c = 0; c < cols && first; ++c)
        for (int k = 0; k < rows; ++k) {
            if (c == 0 && k == 0)
                continue;
            const double dx = c * colSpacing, dy = k * rowSpacing;
            // The member's offset is turned by the insert's rotation. With a column spacing of 10
            // and 90 degrees, the second column lies 10 above the first, not to its right.
            const DxfPoint p {at.x + dx * ca - dy * sa, at.y + dx * sa + dy * ca};
            std::vector<std::unique_ptr<DxfObject>> copy;
            for (const auto& t : first->attribs) {
                auto o = Dxf_CopyAttrib(*t);
                // The attribute moves with its array member.
                o->insertion = {o->insertion.x + (p.x - at.x), o->insertion.y + (p.y - at.y)};
                o->alignment = {o->alignment.x + (p.x - at.x), o->alignment.y + (p.y - at.y)};
                copy.push_back(std::move(o));
            }
            Dxf_NewInsert(r, name, std::move(copy), p, sx, sy, rotation, h.paper, h.layer, h.handle.c_str());
        }
    // Each array member counts as one use of the block. Inserts inside blocks do not add to the
    // count here.
    if (topLevel)
        if (DxfObject* b = Dxf_FindBlock(r, name))
            b->useCount += cols * rows;
}

void readViewport(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    DxfPoint centre;
    double w = 0.0, ht = 0.0;
    bool wGiven = false, hGiven = false;
    int status = 0, id = 0;
    // Extended data: the first two 1010 and 1020 values (view target, view direction) and the
    // first fourteen 1040 values (twist, height, centre x and y, ...).
    double x1010[2] = {}, y1020[2] = {}, r1040[14] = {};
    size_t n1010 = 0, n1020 = 0, n1040 = 0;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 10: centre.x = g.rval; break;
        case 20: centre.y = g.rval; break;
        case 40: w = g.rval; wGiven = true; break;
        case 41: ht = g.rval; hGiven = true; break;
        case 68: status = g.ival; break;
        case 69: id = g.ival; break;
        // Extended data is told apart only by its order, so the values are filed as they come and
        // those beyond the arrays are ignored. Missing ones stay 0.
        case 1010: if (n1010 < 2) x1010[n1010++] = g.rval; break;
        case 1020: if (n1020 < 2) y1020[n1020++] = g.rval; break;
        case 1040: if (n1040 < 14) r1040[n1040++] = g.rval; break;
        default: break;
        }
    }
    // Only a viewport in paper space that is switched on and gives both its width and height makes
    // an object; others are read past.
    if (!h.paper || !status || !wGiven || !hGiven)
        return;
    DxfReader* r = in->reader;
    auto o = newObject(kDxfViewport, -1.0, h);
    o->centre = centre;
    o->viewWidth = w;
    o->viewHeight = ht;
    o->status = status;
    o->id = id;
    o->viewTarget = {x1010[0], y1020[0]};
    o->viewTwist = r1040[0];
    o->viewSize = r1040[1];
    o->viewCentre = {r1040[2], r1040[3]};
    // Two opposite corners are enough for the extents: a centre of (5, 5) with width 4 and height
    // 2 gives (3, 4) and (7, 6).
    Dxf_ExtentsAdd(o.get(), {centre.x - w / 2, centre.y - ht / 2});
    Dxf_ExtentsAdd(o.get(), {centre.x + w / 2, centre.y + ht / 2});
    r->current->push_back(std::move(o));
}

// Fills the i-th point of an array while fewer than count were given; the y group moves on.
void arrayGroup(std::vector<DxfPoint>* a, size_t* i, const DxfGroup& g, bool isX)
{
    // Until the group with the count has come the array is empty, so points ahead of it are
    // ignored, as are points beyond the count. An x must come before its y: an x without a y is
    // overwritten by the next x.
    if (*i >= a->size())
        return;
    if (isX) {
        (*a)[*i].x = g.rval;
    } else {
        (*a)[*i].y = g.rval;
        ++*i;
    }
}

// Vertex counts come from the file: bounded so that a wrong count cannot claim unbounded memory.
constexpr int kMaxArrayPoints = 1 << 20;

void readLeader(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    std::vector<DxfPoint> pts;
    size_t i = 0;
    int arrow = 1;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        // A repeated count starts the points afresh. The clamp also turns a negative count into 0
        // before it can become a huge unsigned size.
        case 76: pts.assign(std::clamp(g.ival, 0, kMaxArrayPoints), DxfPoint {}); i = 0; break;
        case 10: arrayGroup(&pts, &i, g, true); break;
        case 20: arrayGroup(&pts, &i, g, false); break;
        case 71: arrow = g.ival; break;
        default: break;
        }
    }
    // Cuts the array down to the points that really came: a count of 5 followed by three points
    // leaves 3, and no stray points at the origin.
    pts.resize(i);
    if (pts.empty())
        return;
    auto o = newObject(kDxfLeader, 0.0, h);
    for (const DxfPoint& p : pts)
        Dxf_ExtentsAdd(o.get(), p);
    o->count = static_cast<int>(pts.size());
    o->points = std::move(pts);
    o->flags = arrow;
    in->reader->current->push_back(std::move(o));
}

void readMline(DxfInput* in)
{
    DxfGroup& g = in->group;
    Head h;
    std::string style;
    std::vector<DxfPoint> verts, dirs, miters;
    size_t iv = 0, id = 0, im = 0;
    double scale = 1.0;
    int just = 0, flags = 0;
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        switch (g.code) {
        case 2: style = g.text; break;
        case 40: scale = g.rval; break;
        case 70: just = g.ival; break;
        case 71: flags = g.ival; break;
        case 72: {
            const size_t n = static_cast<size_t>(std::clamp(g.ival, 0, kMaxArrayPoints));
            verts.assign(n, {});
            dirs.assign(n, {});
            miters.assign(n, {});
            // The three arrays fill independently, so each has an index of its own.
            iv = id = im = 0;
            break;
        }
        case 11: arrayGroup(&verts, &iv, g, true); break;
        case 21: arrayGroup(&verts, &iv, g, false); break;
        case 12: arrayGroup(&dirs, &id, g, true); break;
        case 22: arrayGroup(&dirs, &id, g, false); break;
        case 13: arrayGroup(&miters, &im, g, true); break;
        case 23: arrayGroup(&miters, &im, g, false); break;
        default: break;
        }
    }
    // The vertices set the length of all three arrays, so one index fits them all. A vertex whose
    // direction or miter did not come has (0, 0) there.
    verts.resize(iv);
    dirs.resize(iv);
    miters.resize(iv);
    if (verts.empty())
        return;
    auto o = newObject(kDxfMline, 0.0, h);
    for (const DxfPoint& p : verts)
        Dxf_ExtentsAdd(o.get(), p);
    o->name = style;
    o->scale = scale;
    // The justification is kept in the field that texts use for theirs; a converter must look at
    // the object's kind first.
    o->hjust = just;
    o->flags = flags;
    o->count = static_cast<int>(verts.size());
    o->points = std::move(verts);
    o->directions = std::move(dirs);
    o->miters = std::move(miters);
    in->reader->current->push_back(std::move(o));
}

// Points of an elliptic edge from parameter t0 to t1 (counter-clockwise), end points included.
void ellipsePoints(DxfPoint c, DxfPoint major, double ratio, double t0, double t1, std::vector<DxfVertex>* out)
{
    // An end at or before the start means that the range passes zero: 350 to 10 degrees becomes
    // 350 to 370. Equal ends make a whole ellipse.
    while (t1 <= t0)
        t1 += 2 * M_PI;
    // Steps of at most about 5 degrees: a range of 92 degrees gives 18 + 1 = 19 steps and so 20
    // points. The bounds keep a short edge from collapsing and a long one from growing.
    const int n = std::clamp(static_cast<int>((t1 - t0) / (M_PI / 36)) + 1, 2, 720);
    // The major axis turned left by 90 degrees and scaled: (10, 0) with ratio 0.5 gives (0, 5).
    const DxfPoint minor {-major.y * ratio, major.x * ratio};
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        DxfVertex v;
        v.x = c.x + major.x * std::cos(t) + minor.x * std::sin(t);
        v.y = c.y + major.y * std::cos(t) + minor.y * std::sin(t);
        out->push_back(v);
    }
}

// One hatch edge while its groups come.
struct HatchEdge {
    int type = 0;
    // The meaning depends on the type: start and end of a line, the centre in p for arcs and
    // ellipses, and in q the ellipse's major axis.
    DxfPoint p, q;
    // The radius of an arc, or the axis ratio of an ellipse. The angles are in degrees and default
    // to a full turn.
    double r = 0.0, a0 = 0.0, a1 = 360.0;
    int ccw = 1;
    std::vector<DxfPoint> control;
};

// Appends an edge to the path's vertex chain; arcs become bulges.
void addEdge(const HatchEdge& e, std::vector<DxfVertex>* chain)
{
    // Neighbouring edges share an end point; dropping a point near the last one gives the chain a
    // single vertex there.
    auto push = [&](DxfPoint p) {
        if (!chain->empty() && Dxf_PointsNear({chain->back().x, chain->back().y}, p))
            return;
        DxfVertex v;
        v.x = p.x;
        v.y = p.y;
        chain->push_back(v);
    };
    switch (e.type) {
    case 1:
        push(e.p);
        push(e.q);
        break;
    case 2: {
        // A clockwise edge stores the angles mirrored: it runs clockwise from -a0 to -a1.
        const double s = (e.ccw ? e.a0 : -e.a0) * kDegToRad, t = (e.ccw ? e.a1 : -e.a1) * kDegToRad;
        // The sweep is measured along the direction of travel, so it is positive either way.
        // Counter-clockwise from 270 to 90 degrees gives -180, raised to 180; clockwise with
        // angles 0 and 90 runs from 0 down to -90, a sweep of 90.
        double sweep = e.ccw ? t - s : s - t;
        while (sweep <= 1e-12)
            sweep += 2 * M_PI;
        sweep = std::min(sweep, 2 * M_PI);
        // A bulge grows without bound as its arc nears a full turn, so anything over half a turn
        // is split in two. A full circle becomes two halves of bulge 1, and 270 degrees two arcs
        // of 135 with bulge of about 0.67.
        const int pieces = sweep > M_PI ? 2 : 1;
        const double dir = e.ccw ? 1.0 : -1.0;
        for (int i = 0; i < pieces; ++i) {
            const double a = s + dir * sweep * i / pieces;
            push({e.p.x + e.r * std::cos(a), e.p.y + e.r * std::sin(a)});
            // The bulge belongs to the vertex where the piece starts. That is the last one in the
            // chain whether push added it or found it already there.
            chain->back().bulge = dir * std::tan(sweep / pieces / 4);
            chain->back().hasBulge = 1;
        }
        push({e.p.x + e.r * std::cos(s + dir * sweep), e.p.y + e.r * std::sin(s + dir * sweep)});
        break;
    }
    case 3: {
        std::vector<DxfVertex> pts;
        const double s = (e.ccw ? e.a0 : -e.a0) * kDegToRad, t = (e.ccw ? e.a1 : -e.a1) * kDegToRad;
        if (e.ccw) {
            ellipsePoints(e.p, e.q, e.r, s, t, &pts);
        } else {
            // ellipsePoints runs only counter-clockwise, so a clockwise edge is made from its end
            // to its start and then reversed. Angles 0 and 90 give points from -90 to 0 degrees,
            // turned round to run from 0 to -90.
            ellipsePoints(e.p, e.q, e.r, t, s, &pts);
            std::reverse(pts.begin(), pts.end());
        }
        for (const DxfVertex& v : pts)
            push({v.x, v.y});
        break;
    }
    case 4:
        // A spline edge is taken as its control points joined by straight segments; the curve
        // itself is not worked out.
        for (const DxfPoint& p : e.control)
            push(p);
        break;
    default: break;
    }
}

void readHatch(DxfInput* in)
{
    DxfGroup& g = in->group;
    DxfReader* r = in->reader;
    Head h;
    std::string pattern;
    int solid = 1, pathsLeft = 0, lines = -1;
    // The same group codes mean different things inside a path and outside it, and in polyline and
    // edge paths, so these flags decide how a group is read.
    bool inPath = false, polyPath = false, afterPaths = false, edgeOpen = false, vertexOpen = false;
    int edgesLeft = 0;
    DxfHatchLine pat[3];
    std::vector<std::vector<DxfVertex>> paths;
    std::vector<int> closedFlags;
    HatchEdge edge;
    DxfVertex vertex;
    // The groups of an edge or vertex come one at a time, so it is added only when the next one
    // starts or the path ends.
    auto closeEdge = [&] {
        if (edgeOpen && !paths.empty())
            addEdge(edge, &paths.back());
        edgeOpen = false;
    };
    auto closeVertex = [&] {
        if (vertexOpen && !paths.empty())
            paths.back().push_back(vertex);
        vertexOpen = false;
    };
    auto endPath = [&] {
        closeEdge();
        closeVertex();
        inPath = false;
    };
    while (readMore(in) && g.code != 0) {
        if (takeHead(g, &h))
            continue;
        // Group 92 opens a path, and its bit 2 says whether the path is a polyline or a list of
        // edges. Paths beyond the announced number are not opened.
        if (!afterPaths && g.code == 92 && pathsLeft > 0) {
            endPath();
            --pathsLeft;
            inPath = true;
            polyPath = (g.ival & 2) != 0;
            paths.emplace_back();
            closedFlags.push_back(1);
            edgesLeft = 0;
            continue;
        }
        // Groups of a path stop here and do not reach the outer switch. A group 10 is a vertex or
        // an edge point here, while outside it is the hatch's elevation point.
        if (inPath && !afterPaths) {
            if (polyPath) {
                switch (g.code) {
                case 73: closedFlags.back() = 1; break;
                case 10: closeVertex(); vertex = {}; vertex.x = g.rval; vertexOpen = true; break;
                case 20: vertex.y = g.rval; break;
                case 42: setBulge(&vertex, g.rval); break;
                // Group 97, the number of source objects, ends the path's geometry; the handles
                // that follow go to the outer switch, which ignores them.
                case 97: endPath(); break;
                default: break;
                }
            } else {
                switch (g.code) {
                case 93: edgesLeft = g.ival; break;
                case 72:
                    closeEdge();
                    // An edge beyond the announced number is not opened, so closeEdge will not add
                    // what its groups leave behind.
                    if (edgesLeft-- > 0) {
                        edge = {};
                        edge.type = g.ival;
                        edgeOpen = true;
                    }
                    break;
                case 10:
                    // A spline's x group starts a new control point and its y group completes the
                    // last one; the other edge types have a single point here.
                    if (edge.type == 4)
                        edge.control.push_back({g.rval, 0.0});
                    else
                        edge.p.x = g.rval;
                    break;
                case 20:
                    if (edge.type == 4 && !edge.control.empty())
                        edge.control.back().y = g.rval;
                    else
                        edge.p.y = g.rval;
                    break;
                // On a spline edge these would be fit points, which are not used. In the same way,
                // 40 and 73 are a knot and the rational flag there, hence the type tests below.
                case 11: if (edge.type != 4) edge.q.x = g.rval; break;
                case 21: if (edge.type != 4) edge.q.y = g.rval; break;
                case 40: if (edge.type == 2 || edge.type == 3) edge.r = g.rval; break;
                case 50: edge.a0 = g.rval; break;
                case 51: edge.a1 = g.rval; break;
                case 73: if (edge.type == 2 || edge.type == 3) edge.ccw = g.ival != 0; break;
                case 97: endPath(); break;
                default: break;
                }
                // Bounds the memory that one spline edge can claim; further control points are
                // dropped as they come.
                if (edge.control.size() > static_cast<size_t>(kMaxArrayPoints))
                    edge.control.pop_back();
            }
            continue;
        }
        switch (g.code) {
        case 2: pattern = g.text; break;
        case 70: solid = g.ival; break;
        case 91: pathsLeft = std::clamp(g.ival, 0, kMaxArrayPoints); break;
        // Group 75 follows the last path. From here on the groups describe the pattern, and a 92
        // no longer opens a path.
        case 75: afterPaths = true; break;
        case 53:
            // At most three pattern lines are kept. The index starts at -1, so an offset that
            // comes before the first angle has no line and is ignored.
            if (lines < 2)
                pat[++lines].angle = g.rval;
            break;
        case 45: if (lines >= 0) pat[lines].dx = g.rval; break;
        case 46: if (lines >= 0) pat[lines].dy = g.rval; break;
        default: break;
        }
    }
    // The entity may end without a group 97, so the last edge or vertex is added here.
    endPath();
    auto o = newObject(kDxfHatch, 0.0, h);
    o->name = pattern;
    o->flags = solid;
    for (int i = 0; i < 3; ++i)
        o->hatchLines[i] = pat[i];
    auto* saved = r->current;
    for (auto& chain : paths) {
        std::vector<std::unique_ptr<DxfObject>> edges;
        // makePolyline appends to the reader's current list, so each path gets a list of its own
        // for the call. Flag 1 makes the path closed, and the head passes on the hatch's layer and
        // its mirroring.
        r->current = &edges;
        makePolyline(in, h, std::move(chain), 0.0, 0.0, 1, 0);
        // A path with fewer than two vertices yields no object and is left out of the hatch.
        if (!edges.empty()) {
            Dxf_UniteExtents(o.get(), edges.front().get());
            o->paths.push_back(std::move(edges));
        }
    }
    // Restored before the early return, and before the hatch itself goes onto the list.
    r->current = saved;
    if (o->paths.empty())
        return;
    o->count = static_cast<int>(o->paths.size());
    r->current->push_back(std::move(o));
}

void skipUnknown(DxfInput* in, const std::string& type)
{
    auto& list = in->reader->unknownEntities;
    if (std::find(list.begin(), list.end(), type) == list.end()) {
        // The entry starts with a count of 0, because the loop below also counts the entity that
        // created it. Its line is taken before skipEntity moves the input on.
        list.push_back(type);
        in->reader->skipped.push_back({type, in->group.line, 0});
    }
    for (DxfReader::Skipped& k : in->reader->skipped)
        k.count += k.name == type;
    skipEntity(in);
}

void reportRefused(DxfInput* in, const std::string& type, int line)
{
    char text[kMsgBufferSize];
    // Two lines are named: that of the refused value and that of the entity it belongs to. The
    // reason is itself a message number.
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfImport, 33), Dxf_FileName(in->reader).c_str(), in->refusedLine,
                      type.c_str(), line, Msg_GetText(kMsgDxfImport, in->refusedReason));
    Dxf_ReportLoss(in->reader->workspace, text);
}

void readEntity(DxfInput* in, const std::string& type, int topLevel)
{
    // Each branch must read at least one group, or the loop in Dxf_ReadEntityList would meet the
    // same entity again without end.
    if (type == "LINE" || type == "POINT" || type == "SOLID" || type == "TRACE")
        readCorners(in, type);
    else if (type == "ARC" || type == "CIRCLE")
        readCircleArc(in);
    else if (type == "TEXT" || type == "MTEXT" || type == "ATTDEF")
        readText(in, type, topLevel);
    else if (type == "ELLIPSE")
        readEllipse(in);
    else if (type == "LWPOLYLINE")
        readLwPolyline(in);
    else if (type == "POLYLINE")
        readPolyline(in);
    else if (type == "INSERT")
        readInsert(in, topLevel);
    else if (type == "DIMENSION")
        readDimension(in, topLevel);
    else if (type == "VIEWPORT")
        readViewport(in);
    else if (type == "LEADER")
        readLeader(in);
    else if (type == "MLINE")
        readMline(in);
    else if (type == "HATCH")
        readHatch(in);
    else
        skipUnknown(in, type);
}

} // namespace

void Dxf_ReadEntityList(DxfInput* in, const char* endKeyword, int topLevel)
{
    DxfGroup& g = in->group;
    // The current group must already be the first entity's group 0. The end of the section or file
    // stops the list even when the expected keyword is missing.
    while (g.code == 0 && g.text != endKeyword && g.text != "EOF" && g.text != "ENDSEC") {
        // Copied, because the first group read inside the entity overwrites the text.
        const std::string type = g.text;
        const int line = g.line;
        auto* list = in->reader->current;
        // Whatever stands at or after this index when the entity has been read belongs to it, and
        // can be taken off or stamped as a whole. An array insert, for example, may add many
        // objects.
        const size_t before = list->size();
        in->entityLine = line;
        in->refusedLine = 0;
        readEntity(in, type, topLevel);
        // A negative code means that the input ran out inside the entity. After a cancelled import
        // the objects read so far are kept instead.
        const bool cut = g.code < 0 && !g.progressCancelled;
        if (cut || in->refusedLine) {
            // Cut by the end of the input, or holding a value no drawing holds: left out whole.
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(before), list->end());
            if (cut) {
                in->cutEntity = type;
                in->cutEntityLine = line;
            } else {
                reportRefused(in, type, line);
            }
            // After a cut the group code is no longer 0, so the loop ends; after a refusal it goes
            // on with the next entity.
            continue;
        }
        for (size_t i = before; i < list->size(); ++i)
            (*list)[i]->line = line;
    }
}

std::string Dxf_DecodeControlCodes(const std::string& in)
{
    std::string s = in;
    // A lone %% at the very end introduces nothing and is dropped.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "%%") == 0)
        s.resize(s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // An ordinary character, or a %% with nothing after it, is copied as it stands.
        if (s.compare(i, 2, "%%") != 0 || i + 2 >= s.size()) {
            out += s[i++];
            continue;
        }
        const char c = s[i + 2];
        if (c >= '0' && c <= '9') {
            int code = 0;
            size_t j = i + 2;
            // Takes up to three digits: "A%%065B" gives "AAB", and "%%65x" gives "Ax". Code 0 and
            // codes above 255 add nothing.
            for (; j < s.size() && j < i + 5 && s[j] >= '0' && s[j] <= '9'; ++j)
                code = code * 10 + (s[j] - '0');
            // A line feed is the text's line break, which texts hold as a carriage return (as
            // an MTEXT paragraph gives it): a design file's text runs to the end of its line.
            if (code == '\n')
                out += '\r';
            else if (code > 0 && code < 256)
                out += static_cast<char>(code);
            i = j;
        } else if (c == '%') {
            // A third percent sign stands for the character itself: "5%%% off" gives "5% off".
            out += '%';
            i += 3;
        } else {
            // The diameter, degree and plus-minus signs become a blank, so the words around them
            // stay apart. Other letters, such as the underline switch in %%u, vanish.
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
    // A font file loses its path and gains the .shx ending if it has none: "fonts\txt" becomes
    // "txt.shx". A font family loses the options after the bar: "Name|b0|i0" becomes "Name".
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
        // Braces only limit how far a format reaches, and no format is kept, so they need no
        // matching. Escaped braces come through the backslash branch and stay in the text.
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // A backslash that ends the text has no code after it and is kept as a character.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            ++i;
            continue;
        }
        const char k = s[i + 1];
        // These codes carry an argument up to a semicolon, which goes with them: "\H2.5;A" leaves
        // "A". Without a semicolon the rest of the text is dropped.
        if (std::strchr("ACHQTW", k)) {
            i = afterSemicolon(s, i + 2);
        } else if (k == 'F' || k == 'f') {
            const size_t end = afterSemicolon(s, i + 2);
            // The name without its semicolon, if there is one: in "\Ftxt;A" the end is 6, and 6 -
            // 2 - 1 leaves the 3 characters "txt". The font is registered with the reader, but the
            // text keeps no trace of the change.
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
            // An escaped backslash or brace is text. Stepping over both characters keeps it from
            // being read again as a code or a group.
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
