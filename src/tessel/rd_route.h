#pragma once
// The route accessors: a ROUTE's layer, its path figure and the two ends of its geometry, the
// terminals its JOINS names at its start (first entry) and end (last entry), the fixed marker, the
// tapers at its ends, its crossover dielectric references and plane isolations, and its net. Each
// first checks the reference is a ROUTE (status 15, 10, 9) and gives its empty result when not.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

constexpr int32_t RD_TAPER_CHEVRON = 40001, RD_TAPER_NONE = 40002, RD_TAPER_SNOWMAN = 40003;

// A chevron's distance delta, or a snowman's offset and radius; {none, 0, 0} without a taper.
struct RdTaperInfo {
    int32_t code = RD_TAPER_NONE;
    int32_t distance = 0;
    int32_t radius = 0;
};

// The LAYER its LAYERREF names, {0, LAYERSTACK, layer, position}; object 0 when none has the name.
ObjectRef* RdRoute_GetLayer(PiReader& r, const ObjectRef* route, int32_t* status);
// {the route, the route, its PATHFIGURE, 0}: the route is both container and owner.
ObjectRef* RdRoute_GetPathFigure(PiReader& r, const ObjectRef* route, int32_t* status);
// The object an end's JOINS entry names. An empty JOINS is status 3 with the cleared slot; a
// NOTERM, or a name no object bears, is object 0 with status 2.
ObjectRef* RdRoute_GetStartTerminal(PiReader& r, const ObjectRef* route, int32_t* status);
ObjectRef* RdRoute_GetEndTerminal(PiReader& r, const ObjectRef* route, int32_t* status);
// 0 when the end's entry is NOTERM; an empty JOINS is status 3 and 0.
uint16_t RdRoute_StartIsTerminated(PiReader& r, const ObjectRef* route, int32_t* status);
uint16_t RdRoute_EndIsTerminated(PiReader& r, const ObjectRef* route, int32_t* status);
// The first and last point of a PATH or OPENSHAPE (an arc's end point where an arc ends it), as
// stored; another geometry, or a path without points, is status 2 and (0, 0).
RdPoint RdRoute_GetStartPoint(PiReader& r, const ObjectRef* route, int32_t* status);
RdPoint RdRoute_GetEndPoint(PiReader& r, const ObjectRef* route, int32_t* status);
uint16_t RdRoute_IsFixed(PiReader& r, const ObjectRef* route, int32_t* status);
RdTaperInfo RdRoute_GetStartTaper(PiReader& r, const ObjectRef* route, int32_t* status);
RdTaperInfo RdRoute_GetEndTaper(PiReader& r, const ObjectRef* route, int32_t* status);
uint16_t RdRoute_CountXoverDielRefs(PiReader& r, const ObjectRef* route, int32_t* status);
IterNode* RdRoute_GetXoverDielRefs(PiReader& r, const ObjectRef* route, int32_t* status);
// Only in a design whose data set lists ROUTE_ISO (else status 2); the iterator's container is
// the route reference's owner, its net.
uint16_t RdRoute_CountPPIsolates(PiReader& r, const ObjectRef* route, int32_t* status);
IterNode* RdRoute_GetPPIsolates(PiReader& r, const ObjectRef* route, int32_t* status);
// The route's NET.
ObjectRef* RdRoute_GetOwner(PiReader& r, const ObjectRef* route, int32_t* status);

// The object a terminal reference at a position of a JOINS names: a pin {0, component, pin,
// position} or an object of the route's net {0, net, object, position}; {0, 0, 0, -1} for NOTERM.
ObjectRef* RdRoute_ResolveTerminal(PiReader& r, ObjectRef* out, FdsValue joins, FdsValue terminal, uint16_t position);
// The record of a taper definition; a form neither CHEVRON nor SNOWMAN is status 9 and {none, 0, 0}.
RdTaperInfo* RdRoute_TaperOf(RdTaperInfo* out, FdsValue definition, int32_t* status);
