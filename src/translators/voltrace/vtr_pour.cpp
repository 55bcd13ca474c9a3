// The Voltrace POUR section: pour outlines, their hatch outlines and voids, and thermal spokes,
// kept by net until the section ends and the pours are built.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/list.h"
#include "model/vertex.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Returns 0, not 1: a record whose owner is missing is reported and passed over, and the section
// goes on. With an owner, its name goes between the path and the line number.
int ownerError(const VtrReader* r, int message, const char* owner = nullptr)
{
    if (owner)
        Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), owner, static_cast<int>(r->line));
    else
        Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line));
    return 0;
}

// On false the reader stays on the line that stopped it, which Vtr_ReadPourSection tests.
bool pointLine(VtrReader* r) { return Vtr_NextLine(r) && Vtr_ClassifyCurrent(r) == kVtrRecord; }

void appendPoint(SList* list, int32_t x, int32_t y)
{
    const Vertex* last = Vtx_Last(list);
    if (!last || last->x != x || last->y != y)
        Vtx_Append(list, x, y, 0);
}

// The point lines of a POLY pour piece; false after a reported fault.
bool polyPoints(VtrReader* r, int32_t lines, int32_t ox, int32_t oy, SList* list)
{
    // Counts lines, not corners: an arc uses two, its centre with the angles and then its end
    // point. A piece of 4 corners and 1 arc has 5 lines.
    for (int32_t i = 0; i < lines; ++i) {
        int32_t x = 0, y = 0;
        if (!pointLine(r) || Vtr_TokPointAt(r, 0, &x, &y, ox, oy)) {
            Vtr_LineError(r, 14);
            return false;
        }
        if (r->count < 3) {
            appendPoint(list, x, y);
            continue;
        }
        int32_t start = 0, sweep = 0, ex = 0, ey = 0;
        // The start angle is just checked for being a number; the arc starts at the last point of
        // the list.
        if (Vtr_TokLong(r, 2, &start) || Vtr_TokLong(r, 3, &sweep)) {
            Vtr_LineError(r, 15);
            return false;
        }
        ++i; // the end point's line is one of the lines
        if (!pointLine(r) || Vtr_TokPointAt(r, 0, &ex, &ey, ox, oy)) {
            Vtr_LineError(r, 14);
            return false;
        }
        const Vertex* last = Vtx_Last(list);
        // An arc that comes first has no point to start from, so it starts at its own end.
        const int32_t sx = last ? last->x : ex, sy = last ? last->y : ey;
        if (!last)
            Vtx_Append(list, sx, sy, 0);
        // Ends less than 6350 units apart on both axes get a straight segment, unless the sweep is
        // 1800 or more. The sweep tells a short arc from a nearly full circle, whose ends also lie
        // close: 200 gives one point, 3500 gives chords.
        const bool far = std::llabs(int64_t {sx} - ex) >= 6350 || std::llabs(int64_t {sy} - ey) >= 6350;
        if (far || std::abs(sweep) >= 1800)
            Vtr_ArcChords(sx, sy, ex, ey, x, y, sweep < 0, r->imp->tolerance, std::abs(sweep) / 2, list);
        else
            appendPoint(list, ex, ey);
    }
    return true;
}

struct Record {
    const char* name = nullptr;
    const char* type = nullptr;
    int32_t ox = 0, oy = 0, pieces = 0, flags = 0;
};

// The owner named by token 6; null (reported, the pieces passed over) when it is missing.
const char* ownerOf(VtrReader* r, const Record& rec, int message)
{
    const char* owner = nullptr;
    if (r->count >= 7 && Vtr_TokWord(r, 6, &owner) == 0)
        return owner;
    // The pieces are passed over here, so a caller with a null owner must not do it again; for an
    // owner that is named but not found the caller does.
    ownerError(r, message);
    Vtr_SkipPourPieces(r, rec.pieces);
    return nullptr;
}

// POUROUT: the pour of its net, with its outline from V3.0 on. 1 when its net cannot be made.
int pourOut(VtrReader* r, const Record& rec)
{
    VtrImport* imp = r->imp;
    const bool v3 = imp->version >= kVtrV30;
    Net* net = nullptr;
    const char* netName = nullptr;
    // Before V3.0 the net is taken from a record of exactly 8 tokens. Without a net name the pour
    // is kept with no net, but a name that cannot be made a net fails the section.
    if ((v3 ? r->count >= 8 : r->count == 8) && Vtr_TokWord(r, 7, &netName) == 0)
        if (!(net = Vtr_FindOrMakeNet(imp, netName)))
            return 1;
    VtrPour* pour = Vtr_AddPour(&imp->build, rec.name, net);
    if (!pour)
        return 1;
    pour->grid = imp->general.hatchGrid;
    if (!v3) {
        Vtr_SkipPourPieces(r, rec.pieces);
        return 0;
    }
    if (r->count == 10) {
        pour->tenTokens = true;
        int32_t grid = 0;
        // An unreadable grid leaves the general one set above.
        if (Vtr_TokCoord(r, 8, &grid) == 0)
            pour->grid = grid;
        Vtr_TokReal(r, 9, &pour->value);
    }
    // Flags of 48 set both bits, 16 and 32; hatchOut reads bit4 for the hatch angle.
    pour->bit4 = rec.flags & (1 << 4);
    pour->bit5 = rec.flags & (1 << 5);
    if (rec.pieces > 0)
        pour->outline = Vtr_ReadPourPiece(r, rec.ox, rec.oy, &pour->width, &pour->layer, false);
    Vtr_SkipPourPieces(r, rec.pieces - 1);
    return 0;
}

// The pour has to come earlier in the section, as it is looked up by name when its hatch is read.
void hatchOut(VtrReader* r, const Record& rec)
{
    VtrImport* imp = r->imp;
    const char* owner = ownerOf(r, rec, 54);
    VtrPour* pour = owner ? Vtr_FindPourByName(&imp->build, owner, nullptr) : nullptr;
    if (owner && !pour) {
        ownerError(r, 55, owner);
        Vtr_SkipPourPieces(r, rec.pieces);
    }
    if (!pour)
        return;
    VtrHatch h;
    h.name = rec.name;
    // Pours of ten tokens bring their own hatch: their grid, and 45 or 0 degrees by bit4. Others
    // take both from the general settings.
    h.grid = pour->tenTokens ? pour->grid : imp->general.hatchGrid;
    h.angle = pour->tenTokens ? (pour->bit4 ? 45 : 0) : imp->general.hatchAngle;
    h.vertices = rec.pieces > 0 ? Vtr_ReadPourPiece(r, rec.ox, rec.oy, &h.width, &h.layer, true) : nullptr;
    // The further pieces are passed over, so that their lines are not taken for records.
    Vtr_SkipPourPieces(r, rec.pieces - 1);
    if (h.vertices)
        pour->hatches.push_back(std::move(h));
}

void voidOut(VtrReader* r, const Record& rec)
{
    VtrImport* imp = r->imp;
    const char* owner = ownerOf(r, rec, 56);
    VtrHatch* hatch = owner ? Vtr_FindHatchByName(&imp->build, owner) : nullptr;
    if (owner && !hatch) {
        ownerError(r, 57, owner);
        Vtr_SkipPourPieces(r, rec.pieces);
    }
    if (!hatch)
        return;
    VtrVoid v;
    Layer* layer = nullptr;
    // The layer is read into a local and dropped: a void goes with its hatch, so a layer the
    // design lacks is no fault here.
    v.vertices = rec.pieces > 0 ? Vtr_ReadPourPiece(r, rec.ox, rec.oy, &v.width, &layer, false) : nullptr;
    Vtr_SkipPourPieces(r, rec.pieces - 1);
    if (v.vertices)
        hatch->voids.push_back(v);
}

// One record line (the current line); 1 fails the section.
int readRecord(VtrReader* r)
{
    VtrImport* imp = r->imp;
    const int most = imp->version >= kVtrV30 ? 10 : 9;
    Record rec;
    if (r->count < 6 || r->count > most || Vtr_TokWord(r, 0, &rec.name) || Vtr_TokWord(r, 1, &rec.type) ||
        Vtr_TokPoint(r, 2, &rec.ox, &rec.oy) || Vtr_TokInt(r, 4, &rec.pieces) || rec.pieces < 0)
        return Vtr_LineError(r, 53);
    if (imp->version >= kVtrV30)
        Vtr_TokInt(r, 5, &rec.flags);
    // Name and type are copied because the record's pointers lead into the reader's line, which
    // changes when the pieces are read.
    const std::string type = rec.type;
    const std::string name = rec.name;
    rec.name = name.c_str();
    if (type == "POUROUT")
        return pourOut(r, rec);
    if (type == "HATOUT") {
        hatchOut(r, rec);
        return 0;
    }
    if (type == "VOIDOUT") {
        voidOut(r, rec);
        return 0;
    }
    if (type == "PADTHERM" || type == "VIATHERM") {
        const char* owner = ownerOf(r, rec, 203);
        if (!owner)
            return 0;
        // The net stays null unless the lookup sets it; the spokes then go to the design's own
        // items.
        Net* net = nullptr;
        Vtr_FindPourByName(&imp->build, owner, &net);
        return Vtr_ReadThermalSpokes(r, net, rec.pieces, rec.ox, rec.oy);
    }
    return Vtr_LineError(r, 53);
}

} // namespace

// Null means nothing to keep, either after a report or for a shape that encloses nothing; width
// and layer may be set all the same.
SList* Vtr_ReadPourPiece(VtrReader* r, int32_t ox, int32_t oy, int32_t* width, Layer** layer, bool needsLayer)
{
    *width = 0;
    *layer = nullptr;
    const char* word = nullptr;
    if (!pointLine(r) || Vtr_TokWord(r, 0, &word)) {
        Vtr_LineError(r, 63);
        return nullptr;
    }
    const bool circle = std::strcmp(word, "CIRCLE") == 0;
    if (!circle && std::strcmp(word, "POLY") != 0) {
        Vtr_LineError(r, 63);
        return nullptr;
    }
    int32_t corners = 0, arcs = 0, fileLayer = 0;
    if (Vtr_TokLong(r, 1, &corners) || Vtr_TokLong(r, 2, &arcs) || Vtr_TokCoord(r, 3, width) ||
        Vtr_TokLayer(r, 4, &fileLayer) || corners < 0 || arcs < 0) {
        Vtr_LineError(r, circle ? 219 : 62);
        return nullptr;
    }
    *layer = Vtr_DesignLayer(r->imp, fileLayer);
    // A piece whose copper needs a layer the design lacks is left out, after its point lines are
    // read, so that they are not taken for records (made on no layer, its polygons were saved
    // without one and opened on the first layer).
    const bool noLayer = needsLayer && !*layer;
    if (noLayer)
        Vtr_LineError(r, 255);
    if (circle) {
        int32_t x[2] {}, y[2] {};
        for (int i = 0; i < 2; ++i)
            if (!pointLine(r) || Vtr_TokPointAt(r, 0, &x[i], &y[i], ox, oy)) {
                Vtr_LineError(r, 25);
                return nullptr;
            }
        const int32_t cx = static_cast<int32_t>((int64_t {x[0]} + x[1]) / 2);
        const int32_t cy = static_cast<int32_t>((int64_t {y[0]} + y[1]) / 2);
        const double d = std::hypot(double(x[1]) - x[0], double(y[1]) - y[0]);
        return noLayer ? nullptr : Vtr_CircleChords(cx, cy, static_cast<int32_t>(d / 2), r->imp->tolerance);
    }
    SList* list = Node_NewList();
    // The sum is tested in 64 bits and held at INT32_MAX, since two large counts would overflow an
    // int.
    if (!polyPoints(r, int64_t {corners} + arcs > INT32_MAX ? INT32_MAX : corners + arcs, ox, oy, list)) {
        Vtx_FreeList(list, 1);
        return nullptr;
    }
    if (noLayer || !Item_CloseVertexList(list)) {
        Vtx_FreeList(list, 1);
        return nullptr; // no layer, or fewer than three points, which enclose nothing
    }
    return list;
}

// Uses the counts alone and not the piece type. On a line that is no record it stops and leaves
// the reader there for the section loop. A count of -1, from a record of no pieces, does nothing.
void Vtr_SkipPourPieces(VtrReader* r, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        int32_t corners = 0, arcs = 0;
        if (!pointLine(r))
            return;
        if (Vtr_TokLong(r, 1, &corners) || Vtr_TokLong(r, 2, &arcs) || corners < 0 || arcs < 0) {
            Vtr_LineError(r, 66);
            return;
        }
        for (int64_t k = 0; k < int64_t {corners} + arcs; ++k)
            if (!pointLine(r))
                return;
    }
}

// Spokes are made at once, unlike pours, which wait in the build groups for the end of the
// section. A layer the design lacks fails the section here, while a hatch is just left out.
int Vtr_ReadThermalSpokes(VtrReader* r, Net* net, int32_t count, int32_t ox, int32_t oy)
{
    VtrImport* imp = r->imp;
    for (int32_t i = 0; i < count; ++i) {
        if (!pointLine(r) || r->count < 1 || std::strcmp(r->texts[0], "SEG") != 0)
            return Vtr_LineError(r, 59);
        int32_t corners = 0, arcs = 0, width = 0, fileLayer = 0;
        if (Vtr_TokInt(r, 1, &corners) || Vtr_TokInt(r, 2, &arcs) || Vtr_TokCoord(r, 3, &width) ||
            Vtr_TokLayer(r, 4, &fileLayer) || corners < 0)
            return Vtr_LineError(r, 58);
        Layer* layer = Vtr_DesignLayer(imp, fileLayer);
        if (!layer)
            return Vtr_LineError(r, 60);
        SList* line = Node_NewList();
        if (!polyPoints(r, corners, ox, oy, line)) {
            Vtx_FreeList(line, 1);
            return 1;
        }
        const DrawAttr attr {layer, Vtr_RoundAperture(imp, width), 0, -1};
        Item* spoke = Item_CreateLine(imp->w, net ? Net_GetObjects(net) : Dsn_Items(imp->w), line, &attr, net, 1);
        Vtr_MarkCopper(spoke);
    }
    return 0;
}

// Collects records until the section ends and then builds, because a pour's hatches and voids come
// in records of their own. The groups are freed on the failing path too.
int Vtr_ReadPourSection(VtrReader* r)
{
    VtrImport* imp = r->imp;
    bool more = Vtr_NextLine(r);
    while (more && !r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        if (readRecord(r)) {
            Vtr_FreePourGroups(&imp->build);
            return 1;
        }
        if (r->eof || Vtr_ClassifyCurrent(r) != kVtrRecord)
            break; // a piece ended at the next section's line
        more = Vtr_NextLine(r);
    }
    // These two work from the collected groups, so freeing comes last.
    Vtr_MixedPlanePass(imp);
    const int result = Vtr_BuildPours(imp, imp->general.hatchAngle);
    Vtr_FreePourGroups(&imp->build);
    return result;
}
