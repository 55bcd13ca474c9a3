// The placement transform: the set operations that fill one cache per kind of placing object from
// the design, and the apply operations that map stored values through the current transform.
#include "tessel/rd_xfm.h"

#include <cmath>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_layer.h"
#include "tessel/sem_attr.h"

namespace {

constexpr double kDegreesToRadians = 0.0174532925;  // the truncated factor the angles are stored for
constexpr int32_t kSideBottom = 12001;

// The point of a POSITION form; (0, 0) when the form or its point is absent.
RdPoint positionOf(PiReader& r, FdsValue position) {
    return RdForm_Point(Addr_Member(r.query, ADDR_T_POSITION, position, "POSNVAL"));
}

// Reads an ORIENTATION form into the transform; sine and cosine only for other than quarter turns.
void readRotation(PiReader& r, RdTransform& t, FdsValue orientation) {
    t.rotation = 0;
    t.sine = 0;
    t.cosine = 1.0;
    const FdsValue v = Addr_Member(r.query, ADDR_T_ORIENTATION, orientation, "ORVAL");
    if (v) Util_IntValue(v, &t.rotation);
    if (t.rotation % 90 != 0) {
        t.sine = std::sin(t.rotation * kDegreesToRadians);
        t.cosine = std::cos(t.rotation * kDegreesToRadians);
    }
}

// The position, turn and mirror flag a form of the type holds (a symbol instance, a location).
void readPlacement(PiReader& r, RdTransform& t, AddrType type, FdsValue form) {
    const RdPoint p = positionOf(r, Addr_Member(r.query, type, form, "POSITION"));
    t.x = p.x;
    t.y = p.y;
    readRotation(r, t, Addr_Member(r.query, type, form, "ORIENTATION"));
    t.mirrored = Addr_Member(r.query, type, form, "MIRRORED") ? 1 : 0;
}

// The cache of a kind when it holds another object: refilled to identity and stored as that object.
// Answers whether the caller must read the design.
bool startFill(PiReader& r, RdXfmKind kind, FdsValue object) {
    RdTransform& cache = r.xfm.caches[kind];
    if (cache.object == object) return false;
    cache = RdTransform{};
    cache.object = object;
    ++r.xfm.fills;
    return true;
}

void makeCurrent(PiReader& r, RdXfmKind kind) { r.xfm.current = r.xfm.caches[kind]; }

// A placed object with only a required POSITION at the given attribute (via, test point).
void setPositioned(PiReader& r, RdXfmKind kind, AddrType type, FdsValue object) {
    if (startFill(r, kind, object)) {
        const RdPoint p = positionOf(r, Addr_Member(r.query, type, object, "POSITION"));
        r.xfm.caches[kind].x = p.x;
        r.xfm.caches[kind].y = p.y;
    }
    makeCurrent(r, kind);
}

} // namespace

void RdXfm_SetForObject(PiReader& r, FdsValue object) {
    RdTransform& current = r.xfm.current;
    if (!object) {
        current.object = 0;
        return;
    }
    if (object == current.object) return;
    switch (Addr_TypeOf(r.query, object)) {
    case ADDR_T_ANNOSYMBOL:
    case ADDR_T_CONSTRPOINT: RdXfm_SetSymbol(r, object); return;
    case ADDR_T_BONDPAD: RdXfm_SetBondPad(r, object); return;
    case ADDR_T_COMPONENT: RdXfm_SetComp(r, object); return;
    case ADDR_T_COMPPIN: RdXfm_SetPin(r, object); return;
    case ADDR_T_PACKALTTERM: RdXfm_SetTerm(r, object); return;
    case ADDR_T_PADLISTREF: RdXfm_SetPadListRef(r, object); return;
    case ADDR_T_TESTPT: RdXfm_SetTestpoint(r, object); return;
    case ADDR_T_VIA: RdXfm_SetVia(r, object); return;
    default: current.object = 0; return;
    }
}

void RdXfm_SetSymbol(PiReader& r, FdsValue object) {
    if (startFill(r, RD_XFM_SYMBOL, object)) {
        RdTransform& t = r.xfm.caches[RD_XFM_SYMBOL];
        const AddrType type = Addr_Is(r.query, ADDR_T_CONSTRPOINT, object) ? ADDR_T_CONSTRPOINT : ADDR_T_ANNOSYMBOL;
        readPlacement(r, t, type, object);
        const FdsValue scale = Addr_Member(r.query, type, object, "SCALE");
        if (scale) t.scale = Util_ScaledNumber(r.session, Addr_Member(r.query, ADDR_T_SCALE, scale, "E"));
        const FdsValue layerRef = Addr_Member(r.query, type, object, "LAYERREF");
        const FdsValue name = Addr_Member(r.query, ADDR_T_LAYERREF, layerRef, "LYNMRF");
        if (name) t.layer = Addr_FindLayer(r.query, name).object;
    }
    makeCurrent(r, RD_XFM_SYMBOL);
}

void RdXfm_SetComp(PiReader& r, FdsValue object) {
    if (startFill(r, RD_XFM_COMP, object)) {
        RdTransform& t = r.xfm.caches[RD_XFM_COMP];
        const FdsValue location = Addr_Member(r.query, ADDR_T_COMPONENT, object, "LOCATION");
        readPlacement(r, t, ADDR_T_LOCATION, location);
        const FdsValue side = Addr_Member(r.query, ADDR_T_LOCATION, location, "SIDE");
        t.bottom = side && Util_SideCode(Addr_Member(r.query, ADDR_T_SIDE, side, "SIDEVAL")) == kSideBottom ? 1 : 0;
    }
    makeCurrent(r, RD_XFM_COMP);
}

// A pin sits at its package-alternative terminal's position under the component's transform.
void RdXfm_SetPin(PiReader& r, FdsValue object) {
    RdTransform& cache = r.xfm.caches[RD_XFM_PIN];
    if (cache.object != object) {
        RdPoint local;
        const ObjectRef term = Addr_PackAltTermOfPin(r.query, ObjectRef{0, 0, object, ADDR_NO_INDEX});
        if (term.object) local = positionOf(r, Addr_Member(r.query, ADDR_T_PACKALTTERM, term.object, "POSITION"));
        FdsValue component = 0;
        Util_FormOwner(object, &component);
        RdXfm_SetComp(r, component);
        const RdPoint placed = RdXfm_Point(r, local.x, local.y);
        r.xfm.current.x = placed.x;
        r.xfm.current.y = placed.y;
        r.xfm.current.object = object;
        cache = r.xfm.current;
        ++r.xfm.fills;
    }
    makeCurrent(r, RD_XFM_PIN);
}

void RdXfm_SetVia(PiReader& r, FdsValue object) { setPositioned(r, RD_XFM_VIA, ADDR_T_VIA, object); }
void RdXfm_SetTestpoint(PiReader& r, FdsValue object) { setPositioned(r, RD_XFM_TESTPT, ADDR_T_TESTPT, object); }
void RdXfm_SetTerm(PiReader& r, FdsValue object) { setPositioned(r, RD_XFM_TERM, ADDR_T_PACKALTTERM, object); }

void RdXfm_SetBondPad(PiReader& r, FdsValue object) {
    if (startFill(r, RD_XFM_BONDPAD, object)) {
        RdTransform& t = r.xfm.caches[RD_XFM_BONDPAD];
        const RdPoint p = positionOf(r, Addr_Member(r.query, ADDR_T_BONDPAD, object, "POSITION"));
        t.x = p.x;
        t.y = p.y;
        readRotation(r, t, Addr_Member(r.query, ADDR_T_BONDPAD, object, "ORIENTATION"));
    }
    makeCurrent(r, RD_XFM_BONDPAD);
}

// A pad list stands at its owner's position, without the owner's turn, mirror or scale.
void RdXfm_SetPadListRef(PiReader& r, FdsValue object) {
    RdTransform& cache = r.xfm.caches[RD_XFM_PADLISTREF];
    if (cache.object != object) {
        FdsValue owner = 0;
        Util_FormOwner(object, &owner);
        RdXfm_SetForObject(r, owner);
        cache = RdTransform{};
        cache.x = r.xfm.current.x;
        cache.y = r.xfm.current.y;
        cache.object = object;
        ++r.xfm.fills;
    }
    makeCurrent(r, RD_XFM_PADLISTREF);
}

RdPoint RdXfm_Point(const PiReader& r, int32_t x, int32_t y) {
    const RdTransform& t = r.xfm.current;
    if (!t.object) return {x, y};
    const int64_t sx = RdGeom_Round(x * t.scale), sy = RdGeom_Round(y * t.scale);
    int64_t px = sx, py = sy;
    switch (t.rotation) {
    case 0: break;
    case 90: px = -sy, py = sx; break;
    case 180: px = -sx, py = -sy; break;
    case 270: px = sy, py = -sx; break;
    default:
        px = RdGeom_Round(static_cast<double>(sx) * t.cosine - static_cast<double>(sy) * t.sine);
        py = RdGeom_Round(static_cast<double>(sx) * t.sine + static_cast<double>(sy) * t.cosine);
    }
    if (t.mirrored) px = -px;
    return {RdGeom_Round(static_cast<double>(px + t.x)), RdGeom_Round(static_cast<double>(py + t.y))};
}

int32_t RdXfm_Length(const PiReader& r, int32_t d) {
    return r.xfm.current.object ? RdGeom_Round(d * r.xfm.current.scale) : d;
}

int32_t RdXfm_Angle(const PiReader& r, int32_t angle, int16_t reversed) {
    const RdTransform& t = r.xfm.current;
    if (!t.object) return angle;
    const int64_t a = reversed ? static_cast<int64_t>(angle) - t.rotation : static_cast<int64_t>(angle) + t.rotation;
    const int64_t wrapped = a % 360;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + 360 : wrapped);
}

int16_t RdXfm_MirrorFlag(const PiReader& r, int16_t flag) {
    if (!r.xfm.current.object || !r.xfm.current.mirrored) return flag;
    return flag == 0 ? 1 : 0;
}

int16_t RdXfm_MirrorDirection(const PiReader& r, int16_t flag) { return RdXfm_MirrorFlag(r, flag); }

ObjectRef RdXfm_LayerRef(PiReader& r, const ObjectRef& ref) {
    if (!r.xfm.current.object || !r.xfm.current.bottom) return ref;
    return RdLayer_FindSwapLayer(r, ref);
}

ObjectRef RdXfm_GetLayer(PiReader& r) {
    const RdTransform& t = r.xfm.current;
    if (!t.object) return ObjectRef{};
    const FdsValue stack = r.query.state.layerStack;
    uint16_t at = ADDR_NO_INDEX;
    if (t.layer && Util_EntityPosition(stack, t.layer, &at) == 0 && at == 0xFFFF) at = ADDR_NO_INDEX;
    return ObjectRef{0, stack, t.layer, t.layer ? at : ADDR_NO_INDEX};
}
