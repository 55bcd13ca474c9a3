// The annular-ring checks (a pad or drill hit within the pad or mask opening over it) and the
// drill checks (plated drills without pads, pads without drills), with their macro operations.
#include <cstdio>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "drc/drc_check.h"
#include "drc/drc_frame.h"
#include "drc/drc_index.h"
#include "model/drc_pass.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"

namespace {

using namespace drc_frame;

// Measures how much pad or mask opening remains around an inner pad or drill hit, and finds plated
// drills and pads that have no partner on another layer. Each check opens a CheckFrame, collects
// candidates from two layers, puts one list in a DrcIndex and walks the other, handing faults to
// Drc_RecordViolation. The macro operations keep their layers and filters in the first pass, so
// the data operations have to come before the ring operations that read them. A full run goes by
// pass id instead and expands each layer slot into concrete layers. Ring checks return false when
// stopped, while the two partner checks return true when cancelled.
constexpr int32_t kPadLayerTop = 0;
constexpr int32_t kPadLayerBottom = 3;
constexpr int32_t kMaskLayerTop = 11;
constexpr int32_t kMaskLayerBottom = 12;

// A shape that carries its own hole aperture uses that one; otherwise its aperture number is
// looked up in the D-code table.
const Aperture* apertureOf(Workspace* w, const DrcShape& s)
{
    return s.hole ? s.hole : Dcode_GetAperture(Dcode_TableOf(w), s.aperture);
}

// The format text must match the call: three strings when `what` is given, two when it is null. If
// formatting fails, the raw format text serves as the title.
std::string twoLayerTitle(Workspace* w, int format, const char* what, int32_t l1, int32_t l2)
{
    char buffer[512];
    const char* n1 = Layer_GetName(layerOf(w, l1));
    const char* n2 = Layer_GetName(layerOf(w, l2));
    const int done = what ? Str_FormatChecked(buffer, sizeof buffer, text(format), what, n1, n2)
                          : Str_FormatChecked(buffer, sizeof buffer, text(format), n1, n2);
    return done < 0 ? std::string(text(format)) : std::string(buffer);
}

// The ring of the inner flash within the outer one; false when the pair is not judged.
bool ringWidth(Workspace* w, const DrcShape& inner, const DrcShape& outer, int32_t* ring, GeomPoint* p1,
               GeomPoint* p2)
{
    // Shapes whose boxes do not overlap are dismissed before the aperture calculation. The ring is
    // left untouched here, so the caller has to initialise it.
    if (!Geom_BoxesOverlap(inner.box, outer.box))
        return false;
    int32_t spacing = 0;
    // The outer shape goes first in this call, so the two result points are handed over in reverse
    // as well, p2 before p1.
    const bool within = Ap_RingWidth(apertureOf(w, outer), apertureOf(w, inner), outer.at.x, outer.at.y, inner.at.x,
                                   inner.at.y, p2, p1, &spacing);
    // A negative spacing is raised to 0, so -3 is still judged, as a ring of no width, and falls
    // under any positive minimum.
    if (within) {
        *ring = spacing < 0 ? 0 : spacing;
        return true;
    }
    *ring = 0;
    // An inner flash that is not within the outer one is still judged, with ring 0, when the
    // spacing came back as 0. With any other spacing the pair does not count.
    return spacing == 0;
}

// The ring of an inner object is that of the outer object that leaves it the widest ring. The
// copper or opening around a hole is at least that flash, so a narrower ring of another flash
// over it (the dot of a track's end on a via, as large as the drill) is no fault of the hole.
template <typename Judge>
void judgeRing(Workspace* w, DrcIndex& index, const DrcShape& in, Judge judge)
{
    // Starting at -1 lets a ring of 0 count as a result, distinct from no judged pair at all. The
    // comparison is strict, so with rings 0, 4 and 4 the first 4 is kept.
    int32_t best = -1;
    size_t bestIndex = 0;
    GeomPoint bestP1{}, bestP2{};
    // The callback returns true for each candidate because the widest ring is known only after all
    // of them were seen.
    index.search(in.box, -1, [&](size_t j) {
        int32_t ring = 0;
        GeomPoint p1{}, p2{};
        if (ringWidth(w, in, index.shape(j), &ring, &p1, &p2) && ring > best) {
            best = ring;
            bestIndex = j;
            bestP1 = p1;
            bestP2 = p2;
        }
        return true;
    });
    // An inner object with no judged partner is not passed to the judge, so a missing pad or
    // opening gives no violation here. For drills and pads that is the task of the partner checks
    // below.
    if (best >= 0)
        judge(index.shape(bestIndex), best, bestP1, bestP2);
}

// Layer l1 with filter f1 supplies the inner objects, l2 with f2 the outer ones. The result tells
// whether the walk ran to its end; a list that could not be collected also gives true, since
// nothing was interrupted.
bool annularRing(Workspace* w, int32_t kind, int32_t minimum, int32_t l1, int32_t l2, const char* f1,
                 const char* f2)
{
    CheckFrame frame(w, DrcRun_Window(w), kind, 0, l1, l2, minimum, f1, l2, f2);
    SelList* inner = Drc_CollectCandidates(w, frame.window(), l1, kind, 0, f1);
    SelList* outer = inner ? Drc_CollectCandidates(w, frame.window(), l2, kind, 0, f2) : nullptr;
    bool finished = true;
    if (inner && outer) {
        const Layer* layer1 = layerOf(w, l1);
        const Layer* layer2 = layerOf(w, l2);
        // Kinds 512 and 1024 have drill hits as inner objects; the pad-to-mask kinds 128 and 256
        // have pads, which are read by a different geometry call.
        const bool innerHits = kind == 512 || kind == 1024;
        DrcIndex index;
        // The outer list is indexed once, so each inner object is compared with nearby shapes
        // instead of the whole list. The last argument is 2 for a layer with drill data, as it is
        // for the hits in the pads-without-drills check.
        buildIndex(w, &index, outer, layer2, 0, Nc_LayerHasDrillData(layer2) ? 2 : 0);
        frame.openMeter(twoLayerTitle(w, 15, text(11), l1, l2), SelList_Count(inner));
        for (SelItem* s = inner->first; s && finished; s = s->next) {
            DrcShape in;
            const bool read = innerHits ? Drc_DrillHitGeometry(w, s, &in) : Drc_PadGeometry(w, s, layer1, &in);
            if (read)
                judgeRing(w, index, in, [&](const DrcShape& out, int32_t ring, GeomPoint p1, GeomPoint p2) {
                    // A ring equal to the minimum passes: with a minimum of 5, a ring of 5 is
                    // accepted and 4 is recorded. As rings are never negative here, a minimum of 0
                    // records nothing.
                    if (ring < minimum)
                        Drc_RecordViolation(w, kind, 0, l1, l2, minimum, ring, p1, p2, &in, &out);
                });
            // The meter advances even for an item whose geometry could not be read, because its
            // total is the count of the whole inner list.
            finished = frame.stepOwn();
        }
    }
    // Both lists belong to this function and are released on the cancelled path too; either may be
    // null at this point.
    SelList_FreeList(inner);
    SelList_FreeList(outer);
    return finished;
}

// The order of the layer list decides: further layers of the same type are not looked at.
const Layer* firstOfType(Workspace* w, int32_t type)
{
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (Layer_GetType(l) == type)
            return l;
    return nullptr;
}

// Compares the first layer of each type, with one filter for both. False means cancelled, stopped
// midway, or no layer of one of the types.
bool padMask(Workspace* w, int32_t kind, int32_t padType, int32_t maskType, int32_t minimum, const char* filter)
{
    if (Drc_IsCancelled(w))
        return false;
    const Layer* pad = firstOfType(w, padType);
    const Layer* mask = firstOfType(w, maskType);
    if (!pad || !mask)
        return false;
    return annularRing(w, kind, minimum, pad->number, mask->number, filter, filter);
}

bool drillRing(Workspace* w, int32_t kind, int32_t minimum, int32_t drill, int32_t outer, const char* dcodes,
               const char* tools)
{
    if (Drc_IsCancelled(w) || !layerOf(w, drill) || !layerOf(w, outer))
        return false;
    // The drill is the inner layer, so the tool filter goes first, the reverse of this function's
    // own parameter order.
    return annularRing(w, kind, minimum, drill, outer, tools, dcodes);
}

// A pad and a hit belong together when their centres are within the hit's reach.
bool belong(const DrcShape& pad, const DrcShape& hit)
{
    // Adding 1 before halving rounds the radius up: a hole of 25 reaches 13, a hole of 24 reaches
    // 12. A distance exactly at that limit still belongs.
    return Geom_Distance(pad.at.x, pad.at.y, hit.at.x, hit.at.y) <= (hit.holeSize + 1) / 2;
}

// Vias need a drill whatever their aperture. A node needs one when its aperture is known and not
// rectangular, which leaves out surface pads of that shape; other selections need none.
bool needsDrill(Workspace* w, const DrcShape& pad)
{
    if (pad.selKind == kSelVia)
        return true;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), pad.aperture);
    return pad.selKind == kSelNode && ap && !Ap_IsRectLike(ap);
}

// There is no second object to measure to, so both points are the object's own position, value and
// ring are 0 and the other shape is null.
void recordAlone(Workspace* w, int32_t kind, int32_t l1, int32_t l2, const DrcShape& s)
{
    Drc_RecordViolation(w, kind, 0, l1, l2, 0, 0, s.at, s.at, &s, nullptr);
}

// The macro operations share this pass as their state. Null when there are no settings or no
// passes, which each caller has to handle.
DrcPass* firstPass(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    return s && !s->passes.empty() ? &s->passes.front() : nullptr;
}

} // namespace

bool Drc_CheckPadMaskTop(Workspace* w, int32_t minimum, const char* filter)
{
    // Kind 128 makes annularRing read the inner list as pads.
    return padMask(w, 128, kPadLayerTop, kMaskLayerTop, minimum, filter);
}

bool Drc_CheckPadMaskBottom(Workspace* w, int32_t minimum, const char* filter)
{
    return padMask(w, 256, kPadLayerBottom, kMaskLayerBottom, minimum, filter);
}

bool Drc_CheckDrillMask(Workspace* w, int32_t minimum, int32_t drill, int32_t mask, const char* dcodes,
                        const char* tools)
{
    return drillRing(w, 512, minimum, drill, mask, dcodes, tools);
}

bool Drc_CheckDrillPad(Workspace* w, int32_t minimum, int32_t drill, int32_t pad, const char* dcodes,
                       const char* tools)
{
    return drillRing(w, 1024, minimum, drill, pad, dcodes, tools);
}

// Unlike the ring checks, the result is true when the run was cancelled, not when it finished.
bool Drc_CheckDrillsWithoutPads(Workspace* w, int32_t drillLayer, int32_t padLayer)
{
    if (Drc_IsCancelled(w))
        return true;
    CheckFrame frame(w, DrcRun_Window(w), 2048, 0, drillLayer, padLayer, 0, "", padLayer);
    // Unplated hits are dropped from the list, since a hole without plating needs no pad.
    SelList* hits = keepHits(w, Drc_CollectCandidates(w, frame.window(), drillLayer, 2048, 1, ""), [](const DrcShape& h) { return h.ncType == kNcPlatedDrill; });
    SelList* pads = hits ? Drc_CollectCandidates(w, frame.window(), padLayer, 2048, 1, "") : nullptr;
    if (hits) {
        DrcIndex index;
        // Without a pad list the index stays empty, so each search finds nothing and every
        // readable plated hit is recorded as alone.
        if (pads) {
            buildIndex(w, &index, pads, layerOf(w, padLayer), 0, 0);
            frame.openMeter(twoLayerTitle(w, 18, nullptr, drillLayer, padLayer), SelList_Count(hits));
        }
        for (SelItem* s = hits->first; s; s = s->next) {
            // The meter is opened only when there are pads, so without them cancelling is polled
            // directly instead of through the frame's step.
            if (pads ? !frame.step() : Drc_IsCancelled(w))
                break;
            DrcShape hit;
            if (!Drc_DrillHitGeometry(w, s, &hit))
                continue;
            bool found = false;
            // `found` is overwritten for each candidate; returning false at the first match ends
            // the search, so a later pad cannot reset it.
            index.search(hit.box, -1, [&](size_t j) {
                found = belong(index.shape(j), hit);
                return !found && frame.show();
            });
            // A cancelled search may have stopped before reaching the matching pad, so its empty
            // result is no proof and is not recorded.
            if (!found && !Drc_IsCancelled(w))
                recordAlone(w, 2048, drillLayer, padLayer, hit);
        }
    }
    SelList_FreeList(hits);
    SelList_FreeList(pads);
    return Drc_IsCancelled(w);
}

// The mirror of the check above: hits are indexed and pads are walked. Here too true means
// cancelled.
bool Drc_CheckPadsWithoutDrills(Workspace* w, int32_t padLayer, int32_t drillLayer)
{
    if (Drc_IsCancelled(w))
        return true;
    CheckFrame frame(w, DrcRun_Window(w), 4096, 0, padLayer, drillLayer, 0, "", drillLayer);
    const Layer* layer = layerOf(w, padLayer);
    SelList* pads = Drc_CollectCandidates(w, frame.window(), padLayer, 4096, 1, "");
    SelList* hits = pads ? Drc_CollectCandidates(w, frame.window(), drillLayer, 4096, 1, "") : nullptr;
    if (pads) {
        DrcIndex index;
        if (hits) {
            buildIndex(w, &index, hits, layerOf(w, drillLayer), 0, 2);
            frame.openMeter(twoLayerTitle(w, 19, nullptr, padLayer, drillLayer), SelList_Count(pads));
        }
        for (SelItem* s = pads->first; s; s = s->next) {
            if (hits ? !frame.step() : Drc_IsCancelled(w))
                break;
            DrcShape pad;
            // The test for pads that need a drill applies when there is a hit list; with no list
            // each readable pad is recorded, whatever its shape.
            if (!Drc_PadGeometry(w, s, layer, &pad) || (hits && !needsDrill(w, pad)))
                continue;
            bool found = false;
            // The pad stays the first argument although it is now the walked object, because
            // belong takes its reach from the hit.
            index.search(pad.box, -1, [&](size_t j) {
                found = belong(pad, index.shape(j));
                return !found && frame.show();
            });
            if (!found && !Drc_IsCancelled(w))
                recordAlone(w, 4096, padLayer, drillLayer, pad);
        }
    }
    SelList_FreeList(pads);
    SelList_FreeList(hits);
    return Drc_IsCancelled(w);
}

void Drc_AnRingPadMaskOp(Workspace* w, int32_t minimum)
{
    if (Drc_IsCancelled(w))
        return;
    const DrcPass* p = firstPass(w);
    // Without a pass the checks still run, with a default filter.
    const std::string filter = p ? p->filters[kDrcFilterArDcode] : std::string();
    // The bottom side follows only when the top check returned true, so a cancelled run or an
    // absent top layer ends the operation here.
    if (Drc_CheckPadMaskTop(w, minimum, filter.c_str()))
        Drc_CheckPadMaskBottom(w, minimum, filter.c_str());
}

namespace {

// The macro operations use a slot's layer number directly and do not expand type references, so a
// reference by type is refused.
bool concrete(const DrcLayerRef& ref) { return ref.layer >= 0 && !DrcRef_IsType(ref); }

void drillRingOp(Workspace* w, int32_t minimum, int drillSlot, int outerSlot,
                 bool (*check)(Workspace*, int32_t, int32_t, int32_t, const char*, const char*))
{
    const DrcPass* p = firstPass(w);
    if (!p || !concrete(p->entries[drillSlot]) || !concrete(p->entries[outerSlot]))
        return;
    // Both filters are copied, so the pointers handed to the check stay valid even if the pass
    // changes while it runs.
    const std::string dcodes = p->filters[kDrcFilterArDcode];
    const std::string tools = p->filters[kDrcFilterArDrill];
    check(w, minimum, p->entries[drillSlot].layer, p->entries[outerSlot].layer, dcodes.c_str(), tools.c_str());
}

void setSlots(Workspace* w, int32_t layer, std::initializer_list<int> slots, int filter, const char* text)
{
    // The pass is tested first, so without one no layer is created. If the layer cannot be had,
    // slots and filter keep their values.
    DrcPass* p = firstPass(w);
    if (!p || !Layer_GetOrCreate(Layer_CurrentList(w), layer))
        return;
    for (int slot : slots)
        p->entries[slot] = DrcRef_Layer(layer);
    p->filters[filter] = text ? text : "";
}

} // namespace

void Drc_AnRingDrillMaskOp(Workspace* w, int32_t minimum)
{
    drillRingOp(w, minimum, kDrcDrill2MaskDrill, kDrcDrill2MaskMask, Drc_CheckDrillMask);
}

void Drc_AnRingDrillPadOp(Workspace* w, int32_t minimum)
{
    drillRingOp(w, minimum, kDrcDrill2PadDrill, kDrcDrill2PadPad, Drc_CheckDrillPad);
}

void Drc_AnRingPadDataOp(Workspace* w, int32_t layer, const char* text)
{
    setSlots(w, layer, {kDrcDrill2PadPad}, kDrcFilterArDcode, text);
}

void Drc_AnRingMaskDataOp(Workspace* w, int32_t layer, const char* text)
{
    // The mask and pad data operations write the same D-code filter, so the later call decides the
    // text for both ring checks.
    setSlots(w, layer, {kDrcDrill2MaskMask}, kDrcFilterArDcode, text);
}

void Drc_AnRingDrillDataOp(Workspace* w, int32_t layer, const char* text)
{
    // One call serves both ring operations: it sets the drill slot of each and the tool filter
    // they share.
    setSlots(w, layer, {kDrcDrill2MaskDrill, kDrcDrill2PadDrill}, kDrcFilterArDrill, text);
}

void Drc_RunPassRingsAndDrills(Workspace* w, int32_t id)
{
    // The pass is looked up by id at each use, because a pointer held across a check would dangle
    // if the list of passes changed meanwhile.
    auto pass = [&]() { return DrcData_FindPass(DrcData_Settings(w), id); };
    auto on = [&](int bit) { return pass() && DrcData_CheckOn(pass(), bit) && !Drc_IsCancelled(w); };
    auto slot = [&](int entry) { return pass() ? DrcData_ExpandLayerSlot(w, pass()->entries[entry]) : std::vector<DrcLayerRef>{}; };
    auto ringPairs = [&](int bit, int drillSlot, int outerSlot,
                         bool (*check)(Workspace*, int32_t, int32_t, int32_t, const char*, const char*)) {
        if (!on(bit))
            return;
        // Every drill layer is paired with every outer layer, so 2 drill layers and 3 masks give 6
        // checks. After a cancel the remaining calls return at once, as drillRing tests for it
        // first.
        for (const DrcLayerRef& d : slot(drillSlot))
            for (const DrcLayerRef& o : slot(outerSlot))
                if (const DrcPass* p = pass())
                    check(w, p->values[bit], d.layer, o.layer, std::string(p->filters[kDrcFilterArDcode]).c_str(),
                          std::string(p->filters[kDrcFilterArDrill]).c_str());
    };
    // The temporary filter string lives until the call returns, so its pointer is valid for the
    // whole check.
    if (on(kDrcPadMaskTop))
        Drc_CheckPadMaskTop(w, pass()->values[kDrcPadMaskTop], std::string(pass()->filters[kDrcFilterArDcode]).c_str());
    if (on(kDrcPadMaskBottom))
        Drc_CheckPadMaskBottom(w, pass()->values[kDrcPadMaskBottom],
                               std::string(pass()->filters[kDrcFilterArDcode]).c_str());
    ringPairs(kDrcDrillMask, kDrcDrill2MaskDrill, kDrcDrill2MaskMask, Drc_CheckDrillMask);
    ringPairs(kDrcDrillPad, kDrcDrill2PadDrill, kDrcDrill2PadPad, Drc_CheckDrillPad);
    // Both slots are expanded once and shared by the three loops below; an empty slot makes them
    // do nothing.
    const std::vector<DrcLayerRef> drills = slot(kDrcSpacingDrill);
    const std::vector<DrcLayerRef> copper = slot(kDrcSpacingCopper);
    for (const DrcLayerRef& d : drills)
        for (const DrcLayerRef& c : copper)
            if (on(kDrcDrillsWithoutPads))
                Drc_CheckDrillsWithoutPads(w, d.layer, c.layer);
    // Note the reversed arguments: this check takes the pad layer first and the drill layer
    // second.
    for (const DrcLayerRef& d : drills)
        for (const DrcLayerRef& c : copper)
            if (on(kDrcPadsWithoutDrills))
                Drc_CheckPadsWithoutDrills(w, c.layer, d.layer);
    // Testing the switch for each pair also tests for a cancel, and confirms that the pass still
    // exists before its value is read.
    for (int bit : {kDrcDrillsToCopper, kDrcUnplatedToCopper})
        for (const DrcLayerRef& d : drills)
            for (const DrcLayerRef& c : copper)
                if (on(bit)) {
                    const std::string meter = twoLayerTitle(w, 20, nullptr, d.layer, c.layer);
                    (bit == kDrcDrillsToCopper ? Drc_CheckPlatedDrillToCopper : Drc_CheckUnplatedDrillToCopper)(
                        w, d.layer, c.layer, pass()->values[bit], meter.c_str());
                }
}

namespace {

// Turns a null macro text into an empty one, so the data operations clear the filter.
const char* textOf(const CmdOpCall& c) { return c.text ? c.text : ""; }

uint8_t opPadMask(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingPadMaskOp(w, c.a[0]);
    return 1;
}
uint8_t opDrillMask(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingDrillMaskOp(w, c.a[0]);
    return 1;
}
uint8_t opDrillPad(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingDrillPadOp(w, c.a[0]);
    return 1;
}
uint8_t opPadData(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingPadDataOp(w, c.a[0], textOf(c));
    return 1;
}
uint8_t opMaskData(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingMaskDataOp(w, c.a[0], textOf(c));
    return 1;
}
uint8_t opDrillData(Workspace* w, const CmdOpCall& c)
{
    Drc_AnRingDrillDataOp(w, c.a[0], textOf(c));
    return 1;
}
uint8_t opDrillWoPad(Workspace* w, const CmdOpCall& c)
{
    // The macro gives the drill layer first; the opposite check below expects the pad layer first.
    Drc_CheckDrillsWithoutPads(w, c.a[0], c.a[1]);
    return 1;
}
uint8_t opPadWoDrill(Workspace* w, const CmdOpCall& c)
{
    Drc_CheckPadsWithoutDrills(w, c.a[0], c.a[1]);
    return 1;
}

} // namespace

// Ties the macro operation numbers to their handlers, so it has to run before a macro uses one of
// them.
void DrcRun_RegisterRings()
{
    Cmd_RegisterOp(10139, opPadMask);
    Cmd_RegisterOp(10140, opDrillMask);
    Cmd_RegisterOp(10141, opDrillPad);
    Cmd_RegisterOp(10195, opPadData);
    Cmd_RegisterOp(10196, opMaskData);
    Cmd_RegisterOp(10197, opDrillData);
    Cmd_RegisterOp(10142, opDrillWoPad);
    Cmd_RegisterOp(10143, opPadWoDrill);
}
