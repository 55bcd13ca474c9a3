// Pad evaluation over the evaluated pad lists of a Corrin design.
#include "tessel/evalpad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "tessel/cvt_convert.h"
#include "tessel/rd_component.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_design_info.h"
#include "tessel/rd_evalpad.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_padcode.h"
#include "tessel/rd_padshape.h"
#include "tessel/rd_query.h"
#include "tessel/rd_taper.h"
#include "tessel/rd_tech.h"
#include "tessel/rd_via.h"
#include "tessel/rd_xfm.h"

namespace {

// Works out, layer by layer, how far the pad shape of one object lies from the object's position.
// EvalPad_Init must run first: it looks for an off-centre standard pad in the design, and without
// one EvalPad_Evaluate does nothing. EvalPad_Evaluate then finds the object's placement and fills
// a table of layer ids and offsets, which the remaining functions read. The table and the
// reference to the last object live in the converter state, so results hold for that object until
// another is evaluated or EvalPad_Free clears them.
constexpr int32_t kBondPadKind = 1015, kPinKind = 1021, kTestPointKind = 1129, kViaKind = 1135;

// A failed query is told and the evaluation goes on; an absent value or one outside the data set
// is an ordinary answer.
void report(int32_t status, int line) {
    if (status == PI_OK || status == PI_ABSENT || status == PI_NOT_IN_DATASET) return;
    fprintf(stderr, "evalpad, line #%d: Error E_%02d detected\n", line, status);
    Pi_ReportStatus(status);
}

// Left and right extents are considered just for these three pad kinds. Equal extents put the
// centre on the position, so no offset arises.
bool offCentre(const StdPadRecord& pad) {
    return (pad.kind == RD_STDPAD_BULLET || pad.kind == RD_STDPAD_FINGER || pad.kind == RD_STDPAD_OBLONG) &&
           pad.left != pad.right;
}

// The defaults stand for objects without a rotation or side of their own: test points and vias
// keep angle 0, unmirrored, on the top side.
struct Placement {
    RdPoint position;
    int32_t angle = 0;
    bool mirrored = false;
    int32_t side = RD_SIDE_TOP;
    ObjectRef padCode, padList;
};

// Gives false for object kinds that have no pad to evaluate. The comma in the position lines makes
// the status be reported right after the query that set it.
bool placementOf(PiReader& r, const ObjectRef& o, Placement* p) {
    int32_t s = PI_OK;
    switch (Pi_GetObjectKind(r, &o, &s)) {
    case kBondPadKind:
        p->position = RdBondPad_GetPosition(r, &o, &s), report(s, __LINE__);
        p->angle = RdBondPad_GetOrientation(r, &o, &s);
        p->padCode = *RdBondPad_GetPadCode(r, &o, &s);
        p->padList = *RdBondPad_GetPadList(r, &o, &s);
        return true;
    case kPinKind: {
        p->position = RdPin_GetPosition(r, &o, &s), report(s, __LINE__);
        // A pin takes its angle, mirroring and side from its component, whereas its pad code and
        // pad list are its own.
        const ObjectRef comp = *RdPin_GetComponent(r, &o, &s);
        p->angle = RdComp_GetOrientation(r, &comp, &s);
        p->mirrored = RdComp_IsMirrored(r, &comp, &s) != 0;
        p->side = RdComp_GetSide(r, &comp, &s);
        p->padCode = *RdPin_GetPadCode(r, &o, &s);
        p->padList = *RdPin_GetPadList(r, &o, &s);
        return true;
    }
    case kTestPointKind:
        p->position = RdTestpoint_GetPosition(r, &o, &s), report(s, __LINE__);
        p->padCode = *RdTestpoint_GetPadCode(r, &o, &s);
        p->padList = *RdTestpoint_GetPadList(r, &o, &s);
        return true;
    case kViaKind:
        p->position = RdVia_GetPosition(r, &o, &s), report(s, __LINE__);
        p->padCode = *RdVia_GetPadCode(r, &o, &s);
        p->padList = *RdVia_GetPadList(r, &o, &s);
        return true;
    default: return false;
    }
}

// The first assignment of the pad code that passes the test, its shape; the empty reference when none.
template <class Test>
ObjectRef shapeWhere(PiReader& r, const ObjectRef& padCode, Test test) {
    int32_t s = PI_OK;
    IterNode* it = RdPadCode_GetAssignSet(r, &padCode, &s);
    ObjectRef shape;
    // The walk ends at a null result, a failed status or an empty reference, whichever comes
    // first.
    for (ObjectRef* a = it ? Iter_NextPadAssign(r, it, &s) : nullptr; a && s == PI_OK && a->object;
         a = Iter_NextPadAssign(r, it, &s)) {
        const ObjectRef assign = *a;
        if (!test(assign)) continue;
        shape = *RdPadAssign_GetShape(r, &assign, &s);
        break;
    }
    // Reached after a match as well as after a full walk, so the iterator is released on both
    // paths.
    if (it) Iter_Free(r, it, &s);
    return shape;
}

void evaluateLayer(CvtState& c, const ObjectRef& layer, int32_t layerId, const Placement& p) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    if (RdPadCode_CountAssigns(r, &p.padCode, &s) < 1) return;
    const auto typeIs = [&](const ObjectRef& a, int32_t type) {
        int32_t t = PI_OK;
        return RdPadAssign_GetLayerType(r, &a, &t) == type;
    };
    // The assignments are tried from the most specific to the most general: one for this very
    // layer, then one for electrical layers, then one for all layers. The order matters, as a
    // general assignment would otherwise hide a particular one.
    ObjectRef shape = shapeWhere(r, p.padCode, [&](const ObjectRef& a) {
        if (!typeIs(a, RD_LAYERTYPE_LAYER)) return false;
        int32_t t = PI_OK;
        ObjectRef on = *RdPadAssign_GetLayer(r, &a, &t);
        // Pad codes are read as seen from the top. For an object on the bottom the assigned layer
        // is exchanged for its swap layer before the comparison.
        if (p.side == RD_SIDE_BOTTOM) on = *RdLayer_GetSwapLayer(r, &on, &t);
        return on.object == layer.object;
    });
    const int32_t usage = RdLayer_GetUsage(r, &layer, &s);
    // The electrical assignment is considered only for electrical, power plane and split plane
    // layers; others go straight to the general one.
    if (!shape.object && (usage == RD_USAGE_ELECTRICAL || usage == RD_USAGE_POWER_PLANE || usage == RD_USAGE_SPLIT_PLANE))
        shape = shapeWhere(r, p.padCode, [&](const ObjectRef& a) { return typeIs(a, RD_LAYERTYPE_ELEC); });
    if (!shape.object) shape = shapeWhere(r, p.padCode, [&](const ObjectRef& a) { return typeIs(a, RD_LAYERTYPE_ALL); });
    if (!shape.object) return;
    RdPoint offset;
    int32_t t = PI_OK;
    if (RdPadShape_GetCategory(r, &shape, &t) == RD_PAD_STANDARD) {
        const StdPadRecord pad = RdStdPad_Get(r, &shape, &t);
        if (offCentre(pad)) offset = EvalPad_ShapeOffset(p.angle, p.mirrored, pad.left, pad.right, pad.angle);
    }
    // A layer gets an entry as soon as it has a shape, even with a zero offset, so the size of the
    // table is the number of layers with a pad.
    c.padEval.table.push_back({layerId, offset});
}

} // namespace

void EvalPad_Init(CvtState& c) {
    // Clearing first releases what an earlier design left behind, so the function can be called
    // again.
    EvalPad_Free(c);
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    // Without the pad evaluation data the needed flag stays false and later evaluations return at
    // once.
    if (!RdDesign_HasDataset(r, PI_DS_PAD_EVAL, &status)) return;
    const ObjectRef tech = *RdDesign_GetTechnology(r, &status);
    IterNode* shapes = RdTech_GetPadShapeSet(r, &tech, &status);
    // One off-centre shape is enough to settle the question, so the walk stops at the first.
    for (ObjectRef* s = shapes ? Iter_NextPadShape(r, shapes, &status) : nullptr;
         s && status == PI_OK && s->object && !c.padEval.needed; s = Iter_NextPadShape(r, shapes, &status)) {
        const ObjectRef shape = *s;
        int32_t t = PI_OK;
        c.padEval.needed = RdPadShape_GetCategory(r, &shape, &t) == RD_PAD_STANDARD && offCentre(RdStdPad_Get(r, &shape, &t));
    }
    if (shapes) Iter_Free(r, shapes, &status);
}

void EvalPad_Free(CvtState& c) {
    int32_t status = PI_OK;
    // The kept reference must be released before the state is overwritten, since the state holds
    // the pointer to it. The reset also clears the needed flag, so EvalPad_Init has to run again
    // before further evaluations.
    if (c.padEval.kept) Pi_ReleaseObject(c.frame.reader, c.padEval.kept, &status);
    c.padEval = EvalPadState{};
}

void EvalPad_Evaluate(CvtState& c, const ObjectRef& object) {
    EvalPadState& e = c.padEval;
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    // Asking again for the same object reuses the table, which makes repeated calls for one object
    // cheap.
    if (!e.needed || (e.kept && Pi_SameObject(r, e.kept, &object, &status))) return;
    if (e.kept) Pi_ReleaseObject(r, e.kept, &status);
    // The object is kept in place of the previous one, which was released just before, so one
    // reference is held at a time.
    e.kept = Pi_KeepObject(r, &object, 1, &status);
    e.table.clear();
    e.hasTable = true;
    Placement p;
    if (!placementOf(r, object, &p)) return;
    e.position = p.position;
    IterNode* insts = RdPadList_CountInsts(r, &p.padList, &status) > 0 ? RdPadList_GetInstSet(r, &p.padList, &status) : nullptr;
    for (ObjectRef* i = insts ? Iter_NextPadInst(r, insts, &status) : nullptr; i && status == PI_OK && i->object;
         i = Iter_NextPadInst(r, insts, &status)) {
        const ObjectRef inst = *i;
        int32_t s = PI_OK;
        const ObjectRef layer = *RdEvalPad_GetLayer(r, &inst, &s);
        const int32_t id = RdLayer_GetId(r, &layer, &s);
        report(s, __LINE__);
        // Several pad instances may name the same layer; the first makes the entry and later ones
        // are skipped. A failed query leaves no usable id, so that instance is passed over.
        if (s == PI_OK && EvalPad_FindLayer(c, id) < 0) evaluateLayer(c, layer, id, p);
    }
    if (insts) Iter_Free(r, insts, &status);
    // Sorting gives the numbered entries a fixed order by layer id, whatever order the instances
    // came in.
    std::sort(e.table.begin(), e.table.end(), [](const EvalPadEntry& a, const EvalPadEntry& b) { return a.layerId < b.layerId; });
}

int EvalPad_HasOffsets(const CvtState& c) { return c.padEval.hasTable ? static_cast<int>(c.padEval.table.size()) : 0; }

// A linear search is needed here, because EvalPad_Evaluate calls it while the table is still
// unsorted.
int EvalPad_FindLayer(const CvtState& c, int32_t layerId) {
    for (size_t i = 0; i < c.padEval.table.size(); ++i)
        if (c.padEval.table[i].layerId == layerId) return static_cast<int>(i);
    return -1;
}

// A layer without an entry gives a zero offset, the same answer as for a centred pad.
RdPoint EvalPad_LayerOffset(const CvtState& c, int32_t layerId) {
    const int i = EvalPad_FindLayer(c, layerId);
    return i < 0 ? RdPoint{} : c.padEval.table[static_cast<size_t>(i)].offset;
}

RdPoint EvalPad_PadCentre(const CvtState& c, int32_t layerId) {
    if (!c.padEval.hasTable) return {};
    const RdPoint o = EvalPad_LayerOffset(c, layerId), p = c.padEval.position;
    // The sum is formed in double and rounded afterwards, so large coordinates do not overflow on
    // the way.
    return {RdGeom_Round(double(p.x) + o.x), RdGeom_Round(double(p.y) + o.y)};
}

// Entries are numbered from 1, so entry 1 is the table's first element. Numbers outside the table
// give -1 here and a zero offset in the next function.
int32_t EvalPad_EntryLayer(const CvtState& c, int i) {
    return i >= 1 && i <= static_cast<int>(c.padEval.table.size()) ? c.padEval.table[static_cast<size_t>(i - 1)].layerId : -1;
}

RdPoint EvalPad_EntryOffset(const CvtState& c, int i) {
    return i >= 1 && i <= static_cast<int>(c.padEval.table.size()) ? c.padEval.table[static_cast<size_t>(i - 1)].offset
                                                                    : RdPoint{};
}

RdPoint EvalPad_ShapeOffset(int32_t angle, bool mirrored, int32_t left, int32_t right, int32_t shapeAngle) {
    // Half the difference of the extents is the distance of the centre from the position: left 10
    // and right 30 give 10, and swapping them gives -10. The cast comes before the subtraction so
    // that it cannot overflow.
    const double half = (static_cast<double>(right) - left) * 0.5;
    int64_t direction = (static_cast<int64_t>(angle) + shapeAngle) % 360;
    // The remainder keeps the sign of the sum in C++, so -90 has to be turned into 270 to meet its
    // case.
    if (direction < 0) direction += 360;
    double x = 0, y = 0;
    // Right angles are handled without sine and cosine, which would leave tiny residues where the
    // result should be exactly zero.
    switch (direction) {
    case 0: x = half; break;
    case 90: y = half; break;
    case 180: x = -half; break;
    case 270: y = -half; break;
    default: {
        const double a = static_cast<double>(direction) * std::numbers::pi / 180.0;
        x = half * std::cos(a), y = half * std::sin(a);
    }
    }
    // Mirroring is applied after the rotation. With half 10, angle 270 and shape angle 90 the
    // direction is 0 and the offset (10, 0); mirrored it is (-10, 0).
    if (mirrored) x = -x;
    return {RdGeom_Round(x), RdGeom_Round(y)};
}
