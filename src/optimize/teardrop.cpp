// Teardrops at the selected pads: the contacts of the traces with the pads' outlines, the
// tangent and V teardrop lines, the teardrop pads, and the deletion of earlier ones.
#include "optimize/teardrop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_violates.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "model/vertex.h"
#include "optimize/d2f.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "polygons/pad_index.h"
#include "platform/os/svc_table.h"

namespace {

constexpr int kMsg = 252;
constexpr const char* kLogName = "teardrop.err";

struct Pad {
    const NetNode* node; // the selected flash; null for a pin's or a via's pad
    const Layer* layer;
    int type;        // aperture type: 1 round, 2 square, 3 rectangle
    double x, y;     // position
    double hw, hh;   // half width and height
    Box box;
};

// Geometry stays in doubles; only snap turns a result into design units, so rounding happens once,
// at the end.
struct P {
    double x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
double dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double len(P a) { return std::sqrt(dot(a, a)); }

// Rounds to the nearest unit with halves going away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t snap(double v) { return static_cast<int32_t>(std::llround(v)); }

// The parameters t in [0, 1] where the segment a-b meets the circle of radius r about c.
std::vector<double> circleCrossings(P a, P b, P c, double r)
{
    // Puts a + t·d into the circle's equation and solves the quadratic in t. From (0,0) to (100,0)
    // with radius 26 about the origin, A is 10000, B is 0 and C is -676; the roots are -0.26 and
    // 0.26, and only 0.26 lies on the segment.
    const P d = b - a, f = a - c;
    const double A = dot(d, d), B = 2 * dot(f, d), C = dot(f, f) - r * r;
    std::vector<double> out;
    // A segment of no length has no direction, and the division by 2A below would fail.
    if (A <= 0)
        return out;
    const double disc = B * B - 4 * A * C;
    if (disc < 0)
        return out;
    const double s = std::sqrt(disc);
    // The smaller root comes first because A is positive, so callers may take front() as the
    // crossing nearer a. A tangent line gives the same root twice and is kept as one.
    for (double t : {(-B - s) / (2 * A), (-B + s) / (2 * A)})
        if (t >= 0 && t <= 1 && (out.empty() || std::fabs(out.back() - t) > 1e-12))
            out.push_back(t);
    return out;
}

// The parameters where the segment crosses the edges of the box.
std::vector<double> boxCrossings(P a, P b, const Pad& pad)
{
    std::vector<double> out;
    const P d = b - a;
    const double x0 = pad.x - pad.hw, x1 = pad.x + pad.hw, y0 = pad.y - pad.hh, y1 = pad.y + pad.hh;
    // Each t comes from an edge's endless line, so the point must also lie within the box, with a
    // tiny tolerance for rounding. A corner is on two edges and would be found twice; the second
    // find is dropped.
    auto add = [&](double t) {
        if (t < 0 || t > 1)
            return;
        const P q = a + d * t;
        if (q.x < x0 - 1e-6 || q.x > x1 + 1e-6 || q.y < y0 - 1e-6 || q.y > y1 + 1e-6)
            return;
        for (double u : out)
            if (std::fabs(u - t) < 1e-9)
                return;
        out.push_back(t);
    };
    // A segment parallel to an axis never changes that coordinate; leaving out those edges avoids
    // a division by zero.
    if (d.x != 0) {
        add((x0 - a.x) / d.x);
        add((x1 - a.x) / d.x);
    }
    if (d.y != 0) {
        add((y0 - a.y) / d.y);
        add((y1 - a.y) / d.y);
    }
    // The edges were tried in a fixed order, not along the segment, while contacts() relies on
    // front() being nearest a and back() nearest b.
    std::sort(out.begin(), out.end());
    return out;
}

// Strict comparisons: a point exactly on the outline counts as outside.
bool insidePad(const Pad& pad, P q)
{
    if (pad.type == kApTypeRound)
        return len(q - P{pad.x, pad.y}) < pad.hw;
    return q.x > pad.x - pad.hw && q.x < pad.x + pad.hw && q.y > pad.y - pad.hh && q.y < pad.y + pad.hh;
}

// One place where a trace leaves a pad: the point on the outline and the segment's end on the
// outer side, so outer - crossing is the direction away from the pad. The pad pointer refers into
// Run's pads_, which must not grow while contacts exist.
struct Contact {
    const Pad* pad;
    P crossing;
    P outer;
};

// Works layer by layer: layer() gathers the selected pads, deletes the old teardrops at them, then
// walks the remaining traces and makes new ones at each contact. select() must come before the
// first layer(), and dropRejected() after the last one. The log file is borrowed; the caller opens
// and closes it.
class Run {
public:
    // A multiple of zero or less is raised to 1, so the tip and V heights never come from a
    // negative factor.
    Run(Workspace* w, int mode, int32_t multiple, int drc, std::FILE* log)
        : w_(w), mode_(mode), multiple_(std::max(multiple, 1)), drc_(drc), log_(log)
    {
    }

    void layer(Layer* l)
    {
        // madeAt_ is keyed by addresses of elements of pads_, which the next layer reuses, so both
        // are emptied together.
        pads_.clear();
        madeAt_.clear();
        // The selected pins, flashes and vias with a pad on the layer.
        PadIndexGroup* groups = nullptr;
        PadIndex_FromSelection(w_, Sel_CurrentList(w_), l, &groups);
        for (const PadIndexGroup* g = groups; g; g = g->next)
            for (const PadIndexColumn* c = g->first; c; c = c->next)
                for (const PadIndexRow* r = c->first; r; r = r->next)
                    addPad(l, g->aperture, r->x, r->y);
        PadIndex_Free(&groups);
        // A layer without selected pads is left as it is, its old teardrops included.
        if (pads_.empty())
            return;
        // Needs pads_ filled, and runs before the traces are read so that new teardrops are not
        // made beside old ones.
        deleteOld(l);
        if (mode_ == kTdDelete)
            return;
        // The references are copied before anything is made, so lines added during the run are not
        // taken for traces. Old teardrops that belong to other pads carry the flag and are passed
        // over as well.
        std::vector<ItemRef> traces;
        for (ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next)
            if (Item_GetKind(r->item) == kItemLine && !isTeardrop(r->item))
                traces.push_back(*r);
        for (const ItemRef& r : traces)
            trace(r.item, r.owner);
    }

    void select(const std::vector<const NetNode*>& nodes) { selected_ = nodes; }
    TdResult result;

private:
    // The first vertex is enough, since addLine puts the flag on every vertex.
    static bool isTeardrop(const Item* line)
    {
        const Vertex* v = Vtx_First(line->line.vertices);
        return v && (v->flag & kVtxTeardrop);
    }

    // The selected flash of the aperture at the point on the layer, if the pad is one.
    const NetNode* flashAt(const Layer* l, const Aperture* ap, int32_t x, int32_t y) const
    {
        // Position must match to the unit and the aperture must be the same object. A pin's or
        // via's pad normally finds nothing here and gets a null node.
        for (const NetNode* n : selected_)
            if (n->layer == l && n->x == x && n->y == y && Dcode_GetAperture(Dcode_TableOf(w_), n->aperture) == ap)
                return n;
        return nullptr;
    }

    void addPad(const Layer* l, const Aperture* ap, int32_t x, int32_t y)
    {
        const int type = ApBase_GetType(ap);
        if (type != kApTypeRound && type != kApTypeSquare && type != kApTypeRectangle)
            return;
        Pad p{flashAt(l, ap, x, y), l, type, double(x), double(y), 0, 0, {}};
        p.hw = ApBase_GetSizeX(ap) / 2;
        p.hh = type == kApTypeRectangle ? ApBase_GetSizeY(ap) / 2 : p.hw;
        // Pads are handled as boxes parallel to the axes, so a rotation is reduced to turned or
        // not turned: 270 degrees leaves 90 after the remainder and swaps the halves, 180 leaves 0
        // and does not.
        if (type == kApTypeRectangle && std::fmod(std::fabs(ap->GetRotation()), 180.0) > 45.0 &&
            std::fmod(std::fabs(ap->GetRotation()), 180.0) < 135.0)
            std::swap(p.hw, p.hh);
        p.box = Box{snap(p.x - p.hw), snap(p.y + p.hh), snap(p.x + p.hw), snap(p.y - p.hh)};
        pads_.push_back(p);
    }

    // A segment meets a pad: the box of a square or rectangle pad, within the half width of the
    // centre of any other.
    bool segmentMeets(const Pad& pad, P a, P b) const
    {
        // Crossings alone would miss a segment lying wholly inside the pad, hence the test of both
        // ends first.
        if (pad.type != kApTypeRound)
            return insidePad(pad, a) || insidePad(pad, b) || !boxCrossings(a, b, pad).empty();
        const P d = b - a;
        const double L = dot(d, d);
        // The place on the segment nearest the pad's centre, held between its ends; a segment of
        // no length uses its start point.
        const double t = L > 0 ? std::clamp(dot(P{pad.x, pad.y} - a, d) / L, 0.0, 1.0) : 0.0;
        return len(a + d * t - P{pad.x, pad.y}) <= pad.hw;
    }

    void deleteOld(Layer* l)
    {
        DesignData* d = Dsn_Of(w_);
        // Collected first and deleted afterwards, because deleting changes the list being walked.
        std::vector<ItemRef> lines;
        for (ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next)
            if (Item_GetKind(r->item) == kItemLine && isTeardrop(r->item))
                lines.push_back(*r);
        for (const ItemRef& r : lines) {
            // The legs made by roundTeardrop end inside the pad and the feet made by edgeTeardrop
            // stand on its edge, so a teardrop made at this pad is found by the meeting test.
            const std::vector<P> v = points(r.item);
            bool meets = false;
            for (size_t i = 0; i + 1 < v.size() && !meets; ++i)
                for (const Pad& pad : pads_)
                    meets = meets || segmentMeets(pad, v[i], v[i + 1]);
            if (meets) {
                // A line of a net lives in the net's object list, one of no net in the design's;
                // it has to be deleted from the list that holds it.
                Item_Delete(w_, r.owner ? r.owner->objects : d->items, r.item, 1);
                ++result.deleted;
            }
        }
        std::vector<NetNode*> nodes;
        for (NodeRef* r = l->nodeRefs ? l->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node && !Node_IsDeleted(r->node) && (r->node->flags & kNodeTeardrop))
                nodes.push_back(r->node);
        for (NetNode* n : nodes) {
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w_), n->aperture);
            const double r = ApBase_GetSizeX(ap) / 2.0;
            bool touches = false;
            // Compares boxes, not true outlines: a flash of radius 15.5 sitting 26 from the centre
            // of a pad with half width 26 touches, because 26 is at most 41.5.
            for (const Pad& pad : pads_)
                touches = touches || (std::fabs(n->x - pad.x) <= r + pad.hw && std::fabs(n->y - pad.y) <= r + pad.hh);
            if (touches) {
                int isDesign = 0;
                Node_Delete(w_, n->net ? n->net->nodes : Node_EditorList(w_, &isDesign), n, 1);
                ++result.deleted;
            }
        }
    }

    static std::vector<P> points(const Item* line)
    {
        std::vector<P> out;
        const SList* list = line->line.vertices;
        const Vertex* v = Vtx_First(list);
        for (int32_t i = 0; v && i < list->count; ++i, v = v->next)
            out.push_back(P{double(v->x), double(v->y)});
        return out;
    }

    void trace(Item* line, Net* owner)
    {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w_), line->aperture);
        if (!ap)
            return;
        // Half the trace's pen width; every teardrop size below is built from it.
        const double g = ApBase_GetSizeX(ap) / 2;
        const std::vector<P> v = points(line);
        for (size_t i = 0; i + 1 < v.size(); ++i)
            for (const Pad& pad : pads_) {
                // A trace at least as wide as the pad has nothing to widen. For round and square
                // pads this also keeps the radius R - g in roundTeardrop above zero.
                if (pad.hw <= g)
                    continue;
                for (const Contact& c : contacts(pad, v[i], v[i + 1]))
                    make(c, line, owner, g);
            }
    }

    // A trace that ends in the pad gives one contact, one that passes through gives two. From
    // (-100,0) to (100,0) over a pad of radius 26 at the origin, t is 0.37 and 0.63: the crossing
    // (-26,0) faces a and (26,0) faces b.
    std::vector<Contact> contacts(const Pad& pad, P a, P b) const
    {
        std::vector<Contact> out;
        const std::vector<double> t =
            pad.type == kApTypeRound ? circleCrossings(a, b, P{pad.x, pad.y}, pad.hw) : boxCrossings(a, b, pad);
        const P d = b - a;
        if (t.size() == 1) {
            const bool aIn = insidePad(pad, a), bIn = insidePad(pad, b);
            // With a single crossing one end must be inside and the other outside; a segment that
            // just touches the outline or clips a corner point gives no contact.
            if (aIn != bIn)
                out.push_back(Contact{&pad, a + d * t[0], aIn ? b : a});
        } else if (t.size() >= 2) {
            out.push_back(Contact{&pad, a + d * t.front(), a});
            out.push_back(Contact{&pad, a + d * t.back(), b});
        }
        return out;
    }

    // The catalogue text is used as the print format, so it must take a string (the position) and
    // then an integer (the layer, counted from 1), in that order.
    void logNotMade(const Contact& c, int number)
    {
        if (!log_)
            return;
        const Layer* l = c.pad->layer;
        std::fprintf(log_, Msg_GetText(kMsg, number), Units_FormatPairCurrent(w_, snap(c.crossing.x), snap(c.crossing.y)).text,
                     l ? static_cast<int>(l->number + 1) : 0);
        std::fputc('\n', log_);
        ++result.logged;
    }

    // Dispatches one contact by mode and pad type. For lines it makes the outermost teardrop at
    // the full multiple and, when the multiple is large enough, smaller ones nested inside it; a
    // log line is written only when none of them could be made.
    void make(const Contact& c, Item* line, Net* owner, double g)
    {
        if (mode_ == kTdPads) {
            padTeardrop(c, line, owner, g);
            return;
        }
        bool made = false;
        const Pad& pad = *c.pad;
        if (pad.type == kApTypeRectangle) {
            const P dir = c.outer - c.crossing;
            // The step between nested Vs, in hundredths of the half width: 200 for a trace square
            // to the edge, falling towards 100 at 45 degrees. A direction of (30,60) gives 200 -
            // 50 = 150.
            int o = 200;
            if (std::fabs(dir.x) > 0.5 && std::fabs(dir.y) > 0.5) {
                const double lo = std::min(std::fabs(dir.x), std::fabs(dir.y)), hi = std::max(std::fabs(dir.x), std::fabs(dir.y));
                o = 200 - static_cast<int>(100 * lo / hi);
            }
            // The inner Vs stop a full step short of the outermost. With step 150 and multiple 400
            // the limit is 250, so one is made at 150 and the last at 400; with multiple 100 there
            // are no inner ones.
            if (o > 100 && o < multiple_ && o <= multiple_ - o)
                for (int f = o; f <= multiple_ - o; f += o)
                    made = edgeTeardrop(c, line, owner, g, f) || made;
            const bool last = edgeTeardrop(c, line, owner, g, multiple_);
            // A crossing on a corner can take no V and is passed over without a log line.
            if (!last && !made && !rectCorner(c))
                logNotMade(c, 3);
            return;
        }
        const P dir = c.outer - c.crossing, radial = P{pad.x, pad.y} - c.crossing;
        // The sine of the angle between the trace and the line to the pad's centre: 0 for a trace
        // aimed at the centre, 1 for one at right angles to it. The lower limit on the divisor
        // covers a direction of no length.
        const double cross = std::fabs(dir.x * radial.y - dir.y * radial.x) / std::max(len(dir) * len(radial), 1e-9);
        // The step shrinks as the trace runs more off centre: 200 at sine 0, 150 at sine 0.5, 100
        // at sine 1.
        const int t = 200 - static_cast<int>(100 * cross);
        // Inner teardrops stop half a step below the outermost: with step 200 and multiple 400 the
        // limit is 300, giving one at 200 before the final 400.
        if (t >= 100 && t < multiple_ && t <= multiple_ - t / 2)
            for (int f = t; f <= multiple_ - t / 2; f += t)
                made = roundTeardrop(c, line, owner, g, f) || made;
        // The outermost teardrop is tried first in this condition, so it is made whether or not
        // inner ones exist.
        if (!roundTeardrop(c, line, owner, g, multiple_) && !made)
            logNotMade(c, 3);
    }

    // On a corner the crossing belongs to two edges, so there is no single edge to build a V on.
    // Half a unit of tolerance absorbs the rounding of the crossing.
    bool rectCorner(const Contact& c) const
    {
        const Pad& p = *c.pad;
        const bool onX = std::fabs(c.crossing.x - (p.x - p.hw)) < 0.5 || std::fabs(c.crossing.x - (p.x + p.hw)) < 0.5;
        const bool onY = std::fabs(c.crossing.y - (p.y - p.hh)) < 0.5 || std::fabs(c.crossing.y - (p.y + p.hh)) < 0.5;
        return onX && onY;
    }

    // A teardrop line with the trace's pen; false when it could not be made or breaks the
    // clearances (with the design-rule test): a line of a net is then deleted at the end of the
    // run, one of no net at once.
    bool addLine(const std::vector<P>& pts, const Contact& c, Item* line, Net* owner)
    {
        // Corners are rounded to whole units only here, and each gets the flag by which a later
        // run recognises the line.
        SList* v = Node_NewList();
        for (const P& p : pts)
            Vtx_Append(v, snap(p.x), snap(p.y), kVtxTeardrop);
        const DrawAttr attr{line->layer, line->aperture, line->fill, -1};
        SList* list = owner ? owner->objects : Dsn_Of(w_)->items;
        Item* made = Item_CreateLine(w_, list, v, &attr, owner, 1);
        if (!made)
            return false;
        // The line has to exist before it can be tested. A rejected one is not entered in madeAt_
        // and not counted in result.made.
        if (drc_ && Drc_ItemViolates(w_, made, line->layer, owner, ownOf(c, line))) {
            if (owner)
                rejectedLines_.push_back({made, list});
            else
                Item_Delete(w_, list, made, 1);
            return false;
        }
        ++result.made;
        // Remembered so that the next teardrop at the same pad is tested with this one named as
        // its own.
        madeAt_[c.pad].push_back(made);
        return true;
    }

    // What a new teardrop joins: the pad, the trace and the teardrops made at the pad before.
    std::vector<const void*> ownOf(const Contact& c, const Item* line)
    {
        std::vector<const void*> own{c.pad->node, line};
        const auto at = madeAt_.find(c.pad);
        if (at != madeAt_.end())
            own.insert(own.end(), at->second.begin(), at->second.end());
        return own;
    }

public:
    // The teardrops the design-rule test rejected go when every layer is done.
    void dropRejected()
    {
        for (const auto& [item, list] : rejectedLines_)
            Item_Delete(w_, list, item, 1);
        for (const auto& [node, list] : rejectedPads_)
            Node_Delete(w_, list, node, 1);
        rejectedLines_.clear();
        rejectedPads_.clear();
    }

private:

    // Two legs from the tip on the trace's centre line, tangent to the circle R - g.
    bool roundTeardrop(const Contact& c, Item* line, Net* owner, double g, int f)
    {
        const Pad& pad = *c.pad;
        const P centre{pad.x, pad.y};
        // The tip's distance from the centre. With R = 26, g = 5 and f = 100 it is 31.
        const double r = pad.hw + g * f / 100.0;
        const std::vector<double> t = circleCrossings(c.crossing, c.outer, centre, r);
        // On a round pad the crossing lies within this radius, so the segment leaves the circle
        // once, or not at all when it ends before the tip; then there is no room for a teardrop.
        if (t.size() != 1)
            return false;
        const P tip = c.crossing + (c.outer - c.crossing) * t[0];
        const double rho = pad.hw - g, d = len(tip - centre);
        // The tip must be outside the inner circle, otherwise no tangent exists and acos would get
        // an argument of 1 or more.
        if (rho <= 0 || d <= rho)
            return false;
        // Radius and tangent meet at a right angle, so cos(alpha) = rho / d. With rho 21 and d 31
        // alpha is about 47 degrees, and for a trace along +x the legs end near (14.2, ±15.4) from
        // the centre.
        const double theta = std::atan2(tip.y - centre.y, tip.x - centre.x), alpha = std::acos(rho / d);
        const P t1 = centre + P{std::cos(theta + alpha), std::sin(theta + alpha)} * rho;
        const P t2 = centre + P{std::cos(theta - alpha), std::sin(theta - alpha)} * rho;
        // One polyline from leg to tip to leg, so both legs are made, tested and deleted as a
        // single item.
        return addLine({t1, tip, t2}, c, line, owner);
    }

    // The V on the edge the crossing lies on, in the edge's frame (edge on the x axis, the pad
    // below, the trace leaving upwards).
    bool edgeTeardrop(const Contact& c, Item* line, Net* owner, double g, int f)
    {
        const Pad& p = *c.pad;
        if (rectCorner(c))
            return false;
        int rotation;
        // The ends of the crossed edge measured from the crossing, in the edge's frame: x1 to the
        // left, not positive, and x2 to the right, not negative.
        double x1, x2;
        const double ex0 = p.x - p.hw, ex1 = p.x + p.hw, ey0 = p.y - p.hh, ey1 = p.y + p.hh;
        if (std::fabs(c.crossing.y - ey1) < 0.5)
            rotation = 0, x1 = ex0 - c.crossing.x, x2 = ex1 - c.crossing.x;
        else if (std::fabs(c.crossing.x - ex1) < 0.5)
            rotation = 90, x1 = -(ey1 - c.crossing.y), x2 = -(ey0 - c.crossing.y);
        else if (std::fabs(c.crossing.y - ey0) < 0.5)
            rotation = 180, x1 = -(ex1 - c.crossing.x), x2 = -(ex0 - c.crossing.x);
        else if (std::fabs(c.crossing.x - ex0) < 0.5)
            rotation = 270, x1 = ey0 - c.crossing.y, x2 = ey1 - c.crossing.y;
        else
            return false;
        // Turns a design point into the edge's frame with the crossing as origin. fromFrame must
        // stay its exact inverse: at 90 degrees (dx, dy) goes to (-dy, dx), and (x, y) comes back
        // as (y, -x).
        auto toFrame = [&](P q) -> P {
            const P d = q - c.crossing;
            switch (rotation) {
            case 90: return {-d.y, d.x};
            case 180: return {-d.x, -d.y};
            case 270: return {d.y, -d.x};
            default: return d;
            }
        };
        auto fromFrame = [&](P q) -> P {
            P d = q;
            switch (rotation) {
            case 90: d = {q.y, -q.x}; break;
            case 180: d = {-q.x, -q.y}; break;
            case 270: d = {-q.y, q.x}; break;
            default: break;
            }
            return c.crossing + d;
        };
        const P o = toFrame(c.outer);
        // The half width and the V's height are cut down to whole units: g = 5.5 with f = 150
        // gives gi = 5 and h = 7.
        const double gi = std::floor(g), h = std::floor(gi * f / 100);
        // The trace must leave at 45 degrees or steeper to the edge and run at least as far out as
        // the V is high; a direction back into the pad fails here too.
        if (std::fabs(o.y) < std::fabs(o.x) || o.y < h)
            return false;
        // How far the trace has moved sideways at height h, so that the tip sits on its centre
        // line: for a direction of (30,60) and h = 8 it is 4.
        const double l = o.x == 0 ? 0 : std::round(o.x / o.y * h);
        std::vector<P> pts;
        // A foot needs room for half the pen as well. With l = 0, h = 5 and gi = 5 the feet stand
        // at -5 and 5 and the strokes reach -10 and 10; if the edge begins at -8, the left leg is
        // left out and only the right one is made.
        if (l - h - gi < x1) {
            if (x2 < gi + h + l)
                return false;
            pts = {{l + h, 0}, {l, h}};
        } else if (x2 >= gi + h + l) {
            pts = {{l - h, 0}, {l, h}, {l + h, 0}};
        } else {
            pts = {{l - h, 0}, {l, h}};
        }
        for (P& q : pts)
            q = fromFrame(q);
        return addLine(pts, c, line, owner);
    }

    void padTeardrop(const Contact& c, Item* line, Net* owner, double g)
    {
        const Pad& p = *c.pad;
        // The flash's diameter, not its radius: half the trace's width plus half the pad's, so 5 +
        // 26 = 31.
        double size = g + p.hw;
        if (p.type == kApTypeRectangle) {
            // On a left or right edge the pad's height limits the flash, on a top or bottom edge
            // its width.
            const bool vertical = std::fabs(c.crossing.x - (p.x - p.hw)) < 0.5 || std::fabs(c.crossing.x - (p.x + p.hw)) < 0.5;
            size = g + (vertical ? p.hh : p.hw);
            // The flash must not reach past either end of the edge. With half width 20, half
            // height 10 and g = 2, a crossing on the right edge gives size 12 and must lie within
            // 4 of the edge's middle; otherwise nothing is made and nothing is logged.
            const bool fits = vertical ? c.crossing.y - size / 2 >= p.y - p.hh && c.crossing.y + size / 2 <= p.y + p.hh
                                       : c.crossing.x - size / 2 >= p.x - p.hw && c.crossing.x + size / 2 <= p.x + p.hw;
            if (!fits)
                return;
        }
        const int32_t index = Dcode_Define(Dcode_TableOf(w_), kApTypeRound, snap(size), 0, 0, nullptr, nullptr);
        if (index < 0)
            return;
        int isDesign = 0;
        SList* list = owner ? owner->nodes : Node_EditorList(w_, &isDesign);
        NetNode* n = Node_Create(w_, list, snap(c.crossing.x), snap(c.crossing.y), line->layer, index, owner, 1);
        if (!n)
            return;
        // A rejected flash is logged at once but stays in its list until dropRejected(); it gets
        // neither the teardrop flag nor a place in madeAt_.
        if (drc_ && Drc_NodeViolates(w_, n, line->layer, owner, ownOf(c, line))) {
            logNotMade(c, 5);
            rejectedPads_.push_back({n, list});
            return;
        }
        n->flags |= kNodeTeardrop;
        madeAt_[c.pad].push_back(n);
        ++result.made;
    }

    Workspace* w_;
    int mode_;
    int multiple_;
    int drc_;
    std::FILE* log_;
    std::vector<const NetNode*> selected_;
    std::vector<Pad> pads_;
    std::vector<std::pair<Item*, SList*>> rejectedLines_;
    std::vector<std::pair<NetNode*, SList*>> rejectedPads_;
    std::map<const Pad*, std::vector<const void*>> madeAt_;
};

// The pad pick in teardrop_cmd.cpp uses the same test; the two must agree, or pads could be picked
// on layers that the run skips.
bool copperLayer(const Layer* l) { return (l->type >= 0 && l->type <= 4) || l->type == 14; }


} // namespace

TdResult TD_Run(Workspace* w, int mode, int32_t multiple, int drc)
{
    TdResult result;
    // Opened before anything is changed, so a failure leaves the selection and the design as they
    // were. Opening also empties a log kept from an earlier run.
    std::FILE* log = std::fopen(kLogName, "wt");
    if (!log) {
        Msg_ReportMessage(kSevError, kMsg, 1, kLogName);
        result.status = 1;
        return result;
    }
    // Teardrop pads leave the selection; the other flashes are remembered by their records.
    std::vector<const NetNode*> selected;
    SelList* sel = Sel_CurrentList(w);
    for (SelItem* s = sel ? sel->first : nullptr; s; s = s->next)
        if (s->kind == kSelNode) {
            const auto* n = static_cast<const NetNode*>(s->data[0]);
            // Teardrop flashes must leave the selection before the run, because deleteOld may
            // delete the very nodes these entries point to. Entries are marked first and dropped
            // after the loop, so the walk is not disturbed.
            if (!n || Node_IsDeleted(n) || (n->flags & kNodeTeardrop))
                Sel_MarkItem(s);
            else
                selected.push_back(n);
        }
    Sel_DropMarked(sel);
    Undo_EndStep(w);
    Run run(w, mode, multiple, drc, log);
    run.select(selected);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        if (copperLayer(l) && l->itemRefs)
            run.layer(l);
    run.dropRejected();
    result = run.result;
    // The log is closed by every run, whoever started it; kept when it holds lines.
    std::fclose(log);
    if (result.logged > 0)
        Model_Services().editTextFile(w, kLogName);
    else
        std::remove(kLogName);
    if (result.made > 0 || result.deleted > 0)
        App_SetModified(w);
    return result;
}

void TD_RegisterOps()
{
    // Takes only the mode from the caller and fixes the multiple at 1.00 with the clearance test
    // on, whatever settings are stored. It succeeds whenever the log could be opened, even if no
    // teardrop was made.
    Cmd_RegisterOp(10157, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return TD_Run(w, c.a[0], 100, 1).status == 0 ? 1 : 0;
    });
    // Runs with the settings last stored by operation 10331 and ignores its own arguments.
    Cmd_RegisterOp(10330, [](Workspace* w, const CmdOpCall&) -> uint8_t {
        const D2fWsState* s = D2f_State(w);
        return s && TD_Run(w, s->teardropMode, s->teardropMultiple, s->teardropDrc).status == 0 ? 1 : 0;
    });
    // Only stores the values and runs nothing; they are not checked here, and a multiple below 1
    // is raised later by Run.
    Cmd_RegisterOp(10331, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        D2fWsState* s = D2f_State(w);
        if (!s)
            return 0;
        s->teardropMode = c.a[0];
        s->teardropMultiple = c.a[1];
        s->teardropDrc = c.a[2];
        return 1;
    });
}
