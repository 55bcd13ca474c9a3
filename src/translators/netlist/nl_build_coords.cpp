// The board-coordinate builder: locating each point on a design net (by its vias, pins and nodes,
// else by its objects), the claim check of pass 1 and the naming of pass 2.
#include <algorithm>
#include <map>
#include <tuple>
#include <string>

#include "analysis/net_extract.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_names.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"

namespace {

// Matches the points of a netlist in board coordinates to design nets and gives those nets the
// imported names. NlBuild_CoordFile runs the records twice: pass 1 locates every point, records
// which name claims which net and reports conflicts, and pass 2 renames, but only if pass 1 and
// the copper comparison found no errors. Both passes and the comparison share one NlLocated cache,
// which stays valid through the renaming because it maps places to nets and not to names.
struct Probe {
    GeomPoint at;
    int side;
    int32_t tolerance;
};

// The point's distance from the aperture's own shape placed at the flash.
int32_t distanceToFlash(Workspace* w, int32_t aperture, GeomPoint p, GeomPoint at)
{
    if (aperture < 0)
        return kGeomFar;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    return ap ? Ap_DistanceTo(p.x, p.y, ap, at.x, at.y, nullptr) : kGeomFar;
}

// Two tests in turn. A point within the tolerance of the flash centre on both axes hits whatever
// the aperture, even a missing one; otherwise it must lie on the aperture's shape, with no
// tolerance added. With tolerance 100, offsets of -80 and 60 hit at once, while -120 and 0 need
// the shape.
bool flashHolds(Workspace* w, const Probe& probe, GeomPoint at, int32_t aperture)
{
    // Widened to 64 bits so that coordinates far apart cannot overflow the subtraction.
    int64_t dx = int64_t{at.x} - probe.at.x;
    int64_t dy = int64_t{at.y} - probe.at.y;
    if (dx <= probe.tolerance && -dx <= probe.tolerance && dy <= probe.tolerance && -dy <= probe.tolerance)
        return true;
    return distanceToFlash(w, aperture, probe.at, at) <= 0;
}

bool viaMatches(Workspace* w, const Via* v, const Probe& probe)
{
    if (!Nl_SidePasses(Nl_PadstackAccessCode(w, v->padstack), probe.side, false))
        return false;
    return flashHolds(w, probe, GeomPoint{v->x, v->y}, Nl_PadstackSideAperture(v->padstack, probe.side));
}

bool pinMatches(Workspace* w, const PlacedComp* c, const Pin* pin, const Probe& probe)
{
    if (!pin || !Nl_SidePasses(Nl_PinAccessCode(w, c, pin), probe.side, true))
        return false;
    int32_t aperture = pin->aperture;
    if (pin->kind == kPinPadstack) {
        int side = probe.side;
        // Nl_PinAccessCode has already allowed for the mirroring, but the padstack's pads are
        // stored unmirrored. For a mirrored component a probe from side 1 must therefore look up
        // the pad of side 2.
        if (!Comp_IsUnmirroredCode(Comp_GetMirror(c)) && side != 0)
            side = 3 - side;
        aperture = Nl_PadstackSideAperture(pin->padstack, side);
    }
    return flashHolds(w, probe, Nl_PinLocation(c, pin), aperture);
}

bool nodeMatches(Workspace* w, const NetNode* n, const Probe& probe)
{
    // A flash of a polarity run lies on the copper layer its composite's copper is.
    if (n->deleted || (probe.side != 0 && !Nl_LayerOnSide(NetEx_CopperLayerFor(w, n->layer), probe.side)))
        return false;
    return flashHolds(w, probe, GeomPoint{n->x, n->y}, n->aperture);
}

bool elementsHold(Workspace* w, Net* net, const Probe& probe)
{
    for (const Via* v = Via_First(net->vias); v; v = v->next)
        if (viaMatches(w, v, probe))
            return true;
    for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e))
        if (pinMatches(w, static_cast<const PlacedComp*>(e->aux), static_cast<const Pin*>(e->data), probe))
            return true;
    for (const NetNode* n = Node_First(net->nodes); n; n = n->next)
        if (nodeMatches(w, n, probe))
            return true;
    return false;
}

// The model's own touch test: within half the width of a path or arc, inside a filled shape.
bool pointOnItem(const Item* item, GeomPoint p)
{
    // A zero or negative width counts as no width, leaving the bare path or outline.
    int32_t half = item->width > 0 ? item->width / 2 : 0;
    switch (Item_GetKind(item)) {
    case kItemLine:
        return Geom_PointPathDistance(p.x, p.y, item->line.vertices, nullptr) <= half;
    case kItemArc: {
        GeomPoint c{item->arc.cx, item->arc.cy};
        int32_t d = Geom_PointArcDistance(p, c, GeomPoint{item->arc.sx, item->arc.sy}, GeomPoint{item->arc.ex, item->arc.ey},
                                          nullptr);
        // The arc distance is tested in both directions, so a point inside the radius and one
        // outside it are treated alike.
        return d <= half && -d <= half;
    }
    case kItemCircle:
        return Geom_Distance(p.x, p.y, item->circle.cx, item->circle.cy) <= item->circle.radius + half;
    case kItemPolygon:
        return Item_PointInPolygonItem(p.x, p.y, item) != 0;
    default:
        return Geom_PointInBox(p.x, p.y, item->box) != 0;
    }
}

bool objectsHold(Workspace* w, Net* net, const Probe& probe)
{
    // Only objects on outer copper count, even for side 0, since Nl_LayerOnSide turns down the
    // other layers. The extents box comes first as a quick rejection before the exact test.
    for (const Item* i = Item_First(net->objects); i; i = i->next) {
        if (!Nl_LayerOnSide(NetEx_CopperLayerFor(w, i->layer), probe.side))
            continue;
        Box box;
        Item_Extents(&box, w, i);
        if (Geom_PointInBox(probe.at.x, probe.at.y, box) && pointOnItem(i, probe.at))
            return true;
    }
    return false;
}

// Two full sweeps, so that a via, pin or node of any net wins over a track or fill of a net
// earlier in the list. Within a sweep the first net in list order wins, which makes the answer
// depend on the order of the list where nets overlap.
Net* locate(Workspace* w, const Probe& probe)
{
    NetList* nets = Net_DesignList(w);
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        if (elementsHold(w, n, probe))
            return n;
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        if (objectsHold(w, n, probe))
            return n;
    return nullptr;
}

struct Pass {
    Workspace* w;
    NlImport& im;
    int pass;
    int32_t tolerance;
    // The first imported name seen for each net. It is used in pass 1 only and starts empty for
    // each Pass.
    std::map<const Net*, std::string> claims;
    // A place named by many points (50,000 nets on one point) is looked up once.
    NlLocated& located;
};

Net* locateOnce(Pass& p, const Probe& probe)
{
    return NlBuild_LocateOnce(p.w, p.located, probe.at, probe.side, p.tolerance);
}

bool probeOf(const Pass& p, const NlPointRec& point, Probe* probe)
{
    if (!point.valid)
        return false;
    int unit = Units_CurrentUnit(p.w);
    *probe = Probe{GeomPoint{Units_FromUser(point.x, unit), Units_FromUser(point.y, unit)}, point.side, p.tolerance};
    return true;
}

// Pass 1: the net's claim by another imported name (message 22 for a first point, 24 after).
int claim(Pass& p, const Net* net, const char* name, int message)
{
    if (p.pass != 1)
        return kNlClean;
    // The same name may claim a net repeatedly. A different one is an error, and the first claim
    // stays, so later conflicts are reported against it.
    auto found = p.claims.find(net);
    if (found != p.claims.end() && found->second != name) {
        NlReport_Message(&p.im.report, kNlMsgImport, message, found->second.c_str(), name, net->name);
        return kNlErrors;
    }
    p.claims[net] = name;
    return kNlClean;
}

// A finding of pass 1 with its values; pass 2 reports nothing.
template <class... Args>
int report(const Pass& p, int result, int message, Args... args)
{
    if (p.pass != 1)
        return kNlClean;
    NlReport_Message(&p.im.report, kNlMsgImport, message, args...);
    return result;
}

// Handles the points after the first. While the record has no net, a located point supplies it;
// once it has one, a point that lands on nothing is let go, and one that lands elsewhere is an
// error that ends the record.
int followingPoint(Pass& p, const NlPointRec& point, const char* name, Net** candidate, bool* stop)
{
    Probe probe;
    Net* found = probeOf(p, point, &probe) ? locateOnce(p, probe) : nullptr;
    if (!*candidate) {
        if (!found)
            return report(p, kNlWarnings, 25, point.text.c_str(), name);
        *candidate = found;
        return claim(p, found, name, 24);
    }
    // The lookup returns just the first net at a place, so a different answer is not yet a
    // conflict: the candidate may hold the point as well. The probe is filled whenever found is
    // set, so it can be used here.
    if (!found || found == *candidate || NlBuild_NetHolds(p.w, *candidate, probe.at, probe.side, probe.tolerance))
        return kNlClean;
    *stop = true;
    return report(p, kNlErrors, 26, name, (*candidate)->name, found->name);
}

int coordLine(Pass& p, const NlCoordRec& rec)
{
    const char* name = NlNames_Legal(&p.im.names, rec.name.c_str());
    if (!name || !name[0])
        return report(p, kNlErrors, 21, rec.line);
    int result = kNlClean;
    Net* candidate = nullptr;
    bool stop = false;
    // Example for pass 1: point 0 hits nothing (warning 23), point 1 lands on net A, which becomes
    // the candidate, and point 2 lands on net B where A has no copper (error 26), so the points
    // after it are not looked at.
    for (size_t i = 0; i < rec.points.size() && !stop; ++i) {
        if (i > 0) {
            result = std::max(result, followingPoint(p, rec.points[i], name, &candidate, &stop));
            continue;
        }
        Probe probe;
        candidate = probeOf(p, rec.points[0], &probe) ? locateOnce(p, probe) : nullptr;
        result = candidate ? claim(p, candidate, name, 22) : report(p, kNlWarnings, 23, rec.points[0].text.c_str(), name);
    }
    // Reached when no point was located and also when the record has no points at all.
    if (!candidate)
        return std::max(result, report(p, kNlWarnings, 27, name));
    // A name that differs only in case is left as it is, and a record that renames nothing does
    // not mark the workspace as modified.
    if (p.pass == 2 && Str_CompareNoCase(candidate->name, name) != 0) {
        Net_SetName(candidate, name);
        App_SetModified(p.w);
    }
    return result;
}

int runPass(Workspace* w, NlImport& im, const NlCoordFile& file, int pass, int32_t tolerance, NlLocated& located)
{
    Pass p{w, im, pass, tolerance, {}, located};
    int result = kNlClean;
    for (const NlCoordRec& rec : file.nets) {
        // Leaving early still returns a result for the records done so far, so the caller has to
        // look at im.stopped before using it.
        if (NlBuild_StopAsked(im))
            break;
        result = std::max(result, coordLine(p, rec));
    }
    return result;
}

} // namespace

// The key holds the place and the side but not the tolerance, so one NlLocated must be used with a
// single tolerance. Changing the nets' geometry while it is in use would leave stale answers.
Net* NlBuild_LocateOnce(Workspace* w, NlLocated& located, GeomPoint at, int side, int32_t tolerance)
{
    const auto key = std::make_tuple(at.x, at.y, side);
    auto found = located.find(key);
    if (found != located.end())
        return found->second;
    Net* net = locate(w, Probe{at, side, tolerance});
    // A miss is stored too, as null, so a place off all copper is not searched for again.
    located.emplace(key, net);
    return net;
}

// Asks about one given net, whereas the locating lookup stops at the first net that fits. This is
// how overlapping nets are told from a real conflict.
bool NlBuild_NetHolds(Workspace* w, Net* net, GeomPoint at, int side, int32_t tolerance)
{
    const Probe probe{at, side, tolerance};
    return net && (elementsHold(w, net, probe) || objectsHold(w, net, probe));
}

int NlBuild_CoordFile(Workspace* w, NlImport& im, const NlCoordFile& file, int32_t tolerance)
{
    if (!file.hasSection) {
        NlReport_Message(&im.report, kNlMsgImport, 1);
        return kNlUnreadable;
    }
    NlLocated located;
    int first = runPass(w, im, file, 1, tolerance, located);
    // Tested before the copper comparison, so a stopped import neither compares nor renames
    // anything.
    if (im.stopped)
        return NlBuild_Stopped(w, im, 1);
    first = std::max(first, NlBuild_CompareCopper(w, im, file, located, tolerance));
    if (file.endedInside) {
        NlReport_Message(&im.report, kNlMsgImport, 1);
        first = kNlUnreadable;
    }
    if (first >= kNlErrors && !im.offCopper.empty()) {
        // The box says why, as the report does: the findings alone would list every point.
        const std::string text = im.offCopper + " " + Msg_GetText(kNlMsgImport, 37);
        Nl_ShowBox(w, text.c_str(), Msg_GetText(kNlMsgImport, 4), kSevWarning);
    } else if (first >= kNlErrors) {
        Nl_ShowMessage(w, kNlMsgImport, 37, 4, kSevWarning);
    } else {
        int second = runPass(w, im, file, 2, tolerance, located);
        if (im.stopped)
            return NlBuild_Stopped(w, im, 2);
        // Warnings do not prevent the renaming above; they only withhold message 34, which needs
        // both passes clean.
        if (first == kNlClean && second == kNlClean) {
            NlReport_Message(&im.report, kNlMsgImport, 34);
            Nl_ShowMessage(w, kNlMsgImport, 34, 4, kSevComment);
        }
    }
    NlReport_Message(&im.report, kNlMsgImport, 137);
    // The outcome of the checks is returned; pass 2 only affects whether message 34 appears.
    return first;
}
