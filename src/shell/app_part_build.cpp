// Build Part and Quick Part: naming picked pads and vias and making the definition of them.
#include "shell/app_part_build.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "core/ws_blocks.h"
#include "picking/snap_obj.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/via.h"
#include "shell/app_pads_to_padstack.h"
#include "shell/app_pin_labels.h"
#include "walk/ext_design.h"

namespace {

constexpr int32_t kMinPickRange = 25400; // 2 mils: a pick never looks closer than this

// A pad or via that can become a pin. The pointers are borrowed from the design, so a list of
// these holds good only until pads or vias are added or removed. `node` repeats `object` for a pad
// and is null for a via.
struct Candidate {
    GeomPoint at;
    int32_t kind; // kPinLblNode or kPinLblVia
    void* object;
    NetNode* node;
};

// Deleted nodes, nodes without a layer and nodes of other layers are passed over. A design that
// lacks one of the two layers needs no special case: the node's own layer is tested for null
// first, so a null `top` or `bottom` matches nothing.
void addNodes(const SList* nodes, const Layer* top, const Layer* bottom, std::vector<Candidate>* out)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        if (!n->deleted && n->layer && (n->layer == top || n->layer == bottom))
            out->push_back({{n->x, n->y}, kPinLblNode, n, n});
}

void addVias(const SList* vias, std::vector<Candidate>* out)
{
    for (Via* v = Via_First(vias); v; v = v->next)
        out->push_back({{v->x, v->y}, kPinLblVia, v, nullptr});
}

// Rebuilt from the design at each call; empty without a design. The order is free pads, free vias,
// then the nets in turn, and it settles ties, because the searches below keep the first of equally
// distant candidates.
std::vector<Candidate> candidates(Workspace* w)
{
    std::vector<Candidate> out;
    const DesignData* d = Dsn_Of(w);
    if (!d)
        return out;
    const Layer* top = Layer_FindByType(w->layers, 0);
    const Layer* bottom = Layer_FindByType(w->layers, 3);
    addNodes(d->freeNodes, top, bottom, &out);
    addVias(d->freeVias, &out);
    for (const Net* net = d->nets.head; net; net = net->next) {
        addNodes(net->nodes, top, bottom, &out);
        addVias(net->vias, &out);
    }
    return out;
}

// Works in doubles because a square soon leaves 32 bits: a distance of 50000 gives 2500000000.
// Callers compare squares with squares and need no root.
double distanceSquared(GeomPoint a, GeomPoint b)
{
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Distance of p from the segment a-b, squared; exact enough in doubles for 32-bit coordinates.
double segmentDistanceSquared(GeomPoint p, GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = dx * dx + dy * dy;
    // t is where the foot of the perpendicular falls, 0 at a and 1 at b. Clamping makes a point
    // beyond an end measure to that end, and a segment of no length measures to a. For a (0,0), b
    // (100,0) and p (30,4), t is 3000 / 10000 = 0.3 and the result is 0 + 16 = 16.
    double t = length > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = a.x + t * dx - p.x;
    const double cy = a.y + t * dy - p.y;
    return cx * cx + cy * cy;
}

bool sameAt(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }

// Raises the digit run [begin, end) of the name by one and keeps what follows when `keepRest`.
void raise(char* name, int size, size_t begin, size_t end, bool keepRest)
{
    std::string text(name);
    std::string digits = text.substr(begin, end - begin);
    // Counts in text, not in an integer, so a long run cannot overflow and leading zeros keep
    // their width: 009 becomes 010. Nines turn to 0 from the right until a digit can take the
    // carry.
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i)
        digits[i] = '0';
    // The whole run was nines: 99 has become 00 and gets a 1 in front, so the name grows by one
    // character.
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i];
    std::string result = text.substr(0, begin) + digits + (keepRest ? text.substr(end) : std::string());
    // A name that would not fit stays as it is: cut, it could repeat an earlier one.
    if (result.size() < static_cast<size_t>(size))
        Str_CopyN(name, result.c_str(), size);
}

bool firstDigitRun(const char* name, size_t* begin, size_t* end)
{
    // The cast to unsigned char below is needed because isdigit is undefined for most negative
    // values, which a plain char may hold. Without a digit the function returns before it writes
    // *begin and *end.
    const size_t length = std::strlen(name);
    size_t b = 0;
    while (b < length && !std::isdigit(static_cast<unsigned char>(name[b])))
        ++b;
    if (b == length)
        return false;
    size_t e = b;
    while (e < length && std::isdigit(static_cast<unsigned char>(name[e])))
        ++e;
    *begin = b;
    *end = e;
    return true;
}

} // namespace

void BPart_NextPinName(char* name, int size)
{
    size_t begin = 0;
    size_t end = 0;
    if (name && size > 0 && firstDigitRun(name, &begin, &end))
        raise(name, size, begin, end, begin == 0);
}

void QPart_NextPinName(char* name, int size)
{
    size_t begin = 0;
    size_t end = 0;
    if (name && size > 0 && firstDigitRun(name, &begin, &end))
        raise(name, size, begin, end, false);
}

int BPart_PickPin(Workspace* w, int32_t x, int32_t y, int32_t range, const char* name, GeomPoint* at)
{
    const GeomPoint p{x, y};
    const Candidate* best = nullptr;
    double bestDistance = 0;
    // Held in a local for the whole function, because `best` points into it.
    const std::vector<Candidate> all = candidates(w);
    for (const Candidate& c : all) {
        const double d = distanceSquared(c.at, p);
        if (d <= double(range) * range && (!best || d < bestDistance)) {
            best = &c;
            bestDistance = d;
        }
    }
    // With a null name the search itself is the result. A label that PinLbl_Set refuses makes the
    // pick count as a miss, and *at is left as it was.
    if (!best || (name && !PinLbl_Set(w, best->kind, best->object, best->node, name)))
        return 0;
    if (at)
        *at = best->at;
    return 1;
}

int BPart_PickAndName(Workspace* w, GeomPoint p, int32_t range, const GeomPoint* previous, char* name, int size,
                      void (*next)(char*, int), GeomPoint* at)
{
    GeomPoint picked{};
    // Finds the pick without naming it, since the row before it must take its names first. With
    // the previous pick named 1, two pads between and `name` at 2, the row gets 2 and 3, this pick
    // 4, and `name` comes back as 5.
    if (!BPart_PickPin(w, p.x, p.y, range, nullptr, &picked))
        return 0;
    if (previous)
        BPart_NameRow(w, *previous, picked, range, name, size, next);
    // A range of 0 at the exact position found above still matches, because the range test
    // includes its bound.
    BPart_PickPin(w, picked.x, picked.y, 0, name, nullptr);
    next(name, size);
    if (at)
        *at = picked;
    return 1;
}

int BPart_DesignHasVias(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    if (!d)
        return 0;
    if (Via_First(d->freeVias))
        return 1;
    for (const Net* n = d->nets.head; n; n = n->next)
        if (Via_First(n->vias))
            return 1;
    return 0;
}

int32_t BPart_ObjectSnap(const Workspace* w)
{
    // An editor mode outside the settings array reads as snap off; the setter below ignores it.
    return w->settings && w->editorMode >= 0 && w->editorMode < kWsEditors ? w->settings->objectSnap[w->editorMode] : 0;
}

void BPart_SetObjectSnap(Workspace* w, int32_t on)
{
    if (w->settings && w->editorMode >= 0 && w->editorMode < kWsEditors)
        w->settings->objectSnap[w->editorMode] = on;
}

int BPart_CanStart(Workspace* w, int module, int noPadLayer, int noVias, int caption)
{
    if (!Dsn_Of(w) || !Layer_FindByType(w->layers, 0)) {
        Ui_Warn(w, Msg_GetText(module, noPadLayer), Msg_GetText(module, caption));
        return 0;
    }
    // Only the missing layer above stops the command. Whatever the answer here, and even if there
    // are still no vias afterwards, the start goes on.
    if (w->interactive && !BPart_DesignHasVias(w) &&
        Ui_AskYesNo(w, Msg_GetText(module, noVias), Msg_GetText(module, caption)) == kUiYes)
        PadsToPstk_Run(w);
    return 1;
}

int32_t BPart_PickRange(Workspace* w) { return std::max(Snap_RangeWorld(w), kMinPickRange); }

int QPart_FindTarget(Workspace* w, int32_t x, int32_t y, int32_t range, int via, int32_t layerType, GeomPoint* at)
{
    // In via mode the layer type plays no part. In pad mode a design without such a layer leaves
    // `layer` null, and then no candidate passes the test in the loop.
    const Layer* layer = via ? nullptr : Layer_FindByType(w->layers, layerType);
    const Candidate* best = nullptr;
    double bestDistance = 0;
    const std::vector<Candidate> all = candidates(w);
    for (const Candidate& c : all) {
        if (via ? c.kind != kPinLblVia : (c.kind != kPinLblNode || !layer || c.node->layer != layer))
            continue;
        const double d = distanceSquared(c.at, GeomPoint{x, y});
        if (d <= double(range) * range && (!best || d < bestDistance)) {
            best = &c;
            bestDistance = d;
        }
    }
    if (best && at)
        *at = best->at;
    return best ? 1 : 0;
}

int BPart_NameRow(Workspace* w, GeomPoint from, GeomPoint to, int32_t tolerance, char* name, int size,
                  void (*next)(char*, int))
{
    const double limit = double(tolerance) * tolerance;
    // 64-bit bounds, because a coordinate near the 32-bit limit plus the tolerance would overflow.
    const int64_t xmin = int64_t(std::min(from.x, to.x)) - tolerance;
    const int64_t xmax = int64_t(std::max(from.x, to.x)) + tolerance;
    const int64_t ymin = int64_t(std::min(from.y, to.y)) - tolerance;
    const int64_t ymax = int64_t(std::max(from.y, to.y)) + tolerance;
    std::vector<Candidate> row;
    for (const Candidate& c : candidates(w)) {
        // Both ends are left out: `from` got its name with the previous pick, and
        // BPart_PickAndName names `to` after the row. The box test is a cheap rejection ahead of
        // the distance.
        if (sameAt(c.at, from) || sameAt(c.at, to) || c.at.x < xmin || c.at.x > xmax || c.at.y < ymin || c.at.y > ymax)
            continue;
        if (segmentDistanceSquared(c.at, from, to) < limit)
            row.push_back(c);
    }
    // Pins are numbered in walking order from the previous pick; candidates at equal distance keep
    // the order of candidates().
    std::stable_sort(row.begin(), row.end(), [&](const Candidate& a, const Candidate& b) {
        return distanceSquared(a.at, from) < distanceSquared(b.at, from);
    });
    int named = 0;
    for (const Candidate& c : row) {
        // A refused label ends the row. The name advances after a success only, so it still holds
        // the one that was not used.
        if (!PinLbl_Set(w, c.kind, c.object, c.node, name))
            break;
        ++named;
        next(name, size);
    }
    return named;
}

PartDef* BPart_Build(Workspace* w, const char* name, GeomPoint anchor, const SList* outline)
{
    DesignData* d = Dsn_Of(w);
    std::string trimmed = name ? name : "";
    // A name of blanks alone ends up empty: find_first_not_of gives npos and everything goes, then
    // npos + 1 wraps to 0 in the next line, which erases nothing more.
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    if (!d || trimmed.empty() || Part_Find(d->partLibs[0], trimmed.c_str()))
        return nullptr;
    Undo_PushTag(w, 0);
    PartDef* part = Part_Add(d->partLibs[0], trimmed.c_str());
    PinLbl_MakePins(w, part, &anchor, 1);
    if (outline) {
        // A new definition's graphic list is empty: the moved copies become it.
        Node_FreeListHeader(part->graphics);
        part->graphics = Item_CopyListMoved(w, outline, Geom_Narrow(-int64_t{anchor.x}), Geom_Narrow(-int64_t{anchor.y}));
    }
    // Measured last, so that the box covers the pins and the outline copies together. The
    // definition keeps its earlier box when there are no extents.
    Box box{};
    if (Ext_OfPart(w, part, -1, &box))
        Part_SetBox(part, box);
    Undo_PopTag(w);
    return part;
}

void QPart_DefaultPatternName(Workspace* w, int thru, char* out, int size)
{
    const PartLib* lib = Dsn_Of(w) ? Dsn_Of(w)->partLibs[0] : nullptr;
    char base[32];
    std::snprintf(base, sizeof base, "%d%s", PinLbl_Count(w), thru ? "thru" : "smt");
    for (int n = 1;; ++n) {
        char candidate[64];
        std::snprintf(candidate, sizeof candidate, "%s.%d", base, n);
        // The stored name holds 15 characters: the free name is the one stored.
        candidate[kPartNameSize - 1] = '\0';
        // The cut can take the counter off a long name, so that further numbers change nothing;
        // the limit on n ends the loop then, with a name that may be taken.
        if (!Part_Find(lib, candidate) || n > 100000) {
            Str_CopyN(out, candidate, size);
            return;
        }
    }
}

PartDef* QPart_NewPattern(Workspace* w, const char* name, GeomPoint anchor)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !name || !name[0])
        return nullptr;
    Undo_PushTag(w, 0);
    PartDef* part = Part_Add(d->partLibs[0], name);
    PinLbl_MakePins(w, part, &anchor, 1);
    Box box{};
    if (Ext_OfPart(w, part, -1, &box))
        Part_SetBox(part, box);
    Undo_PopTag(w);
    // The pins are made from the labels, so these may go only after PinLbl_MakePins. An early
    // return above leaves them in place.
    PinLbl_FreeAll(w);
    return part;
}
