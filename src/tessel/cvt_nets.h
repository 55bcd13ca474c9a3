#pragma once
// The nets stage: every Corrin net becomes a Trazel net holding its vias, test points, routed
// tracks, pad tapers and the placed component pins it connects.
//
// Glossary
//   drill span   the layers a via's drill passes through: -1 for a through drill (first top to
//                first bottom copper layer), else the number of a blind-and-buried layer set
//   route end    the object a route's JOINS names at its start or end; only component pins are
//                connected, every other end (vias, junctions, NOTERM) is left to the tracks
#include <cstdint>
#include <string>
#include <unordered_map>

#include "tessel/addr_query.h"
#include "translators/cadcore/cadx_names.h"

struct CvtState;
struct Layer;
struct Net;
struct PlacedComp;
struct SList;

// What the stage looks up over one conversion: the legal Trazel names given to Corrin net names,
// and the design's nets and placed components by name, so that a board of 10,000 nets or
// components costs no more per lookup than a small one. The indexes follow the design's lists
// from where they last stopped (nets and components are only appended while the stages run).
struct CvtNetIndex {
    CadxNameMaps names;
    std::unordered_map<std::string, Net*> nets;  // by name in capitals, as the design compares them
    const Net* netsUpTo = nullptr;               // the last net indexed
    std::unordered_map<std::string, PlacedComp*> comps;  // by the first 31 characters of the refdes
    const PlacedComp* compsUpTo = nullptr;

    CvtNetIndex() = default;
    CvtNetIndex(const CvtNetIndex&) = delete;
    CvtNetIndex& operator=(const CvtNetIndex&) = delete;
    ~CvtNetIndex() { Cadx_NameMapsFree(&names); }
};

// Characters of a reference designator that tell components apart.
constexpr int CVT_REFDES_CHARS = 31;

// The stage: every NET through Cvt_AddNet; 0, else the first nonzero result after its message.
int Cvt_GetNets(CvtState& c);
// One net: its name normalised and the Trazel net found or made, then its vias, test points,
// routes, pad tapers and pin references. A net without a name gives 0 and nothing else.
int Cvt_AddNet(CvtState& c, const ObjectRef& net);
// The Trazel net of a Corrin net or signal name, legal (cut to 15 characters, made unique against
// other Corrin names of the same start) and found or made; null for an empty name or when no net
// can be made.
Net* Cvt_FindOrMakeNet(CvtState& c, const char* corrinName);
// The net that Cvt_FindOrMakeNet made or found for the Corrin name; null when it never met the
// name. Nothing is made or remembered: for the stages that put data on existing nets only.
Net* Cvt_FindNet(CvtState& c, const char* corrinName);

// A via or test point as a Trazel via with the net (a padstack) or as a flash on the outer copper
// layer of its one pad, added to the net's via or node list; 0, else 1 after its message.
int Cvt_AddVia(CvtState& c, const ObjectRef& via, Net* net, SList* vias, SList* nodes);
int Cvt_AddTestpoint(CvtState& c, const ObjectRef& testpt, Net* net, SList* vias, SList* nodes);
// The drill span from top to bottom (either order): -1 for a through drill, else the number of
// the design's equal blind-and-buried layer set (found or added) whose members are the copper and
// plane layers (types 0, 1, 2, 3, 14) from the upper to the lower of the two; 0 when either layer
// is missing or no set can be made.
int32_t Cvt_DrillLayerSet(CvtState& c, Layer* top, Layer* bottom);

// A route: its pin ends on the net, then its path as tracks in the net's item list; 0, or the
// result of the failing step after its message. The pins stay on the net when the path fails.
int Cvt_AddRoute(CvtState& c, const ObjectRef& route, Net* net, SList* items);
// A route end that is a component pin: the placed pin gets the net and joins the net's pin list;
// any other end gives 0. 1 after the general failure when the component is not placed or has no
// such pin.
int Cvt_ConnectRouteEnd(CvtState& c, const ObjectRef& terminal, Net* net);
// The same for the pin a pin reference names (a reference to a pin that does not exist fails).
int Cvt_ConnectPin(CvtState& c, const ObjectRef& pinRef, Net* net);
// Every figure of a pad taper on its layer in the net's item list; 1 after the general failure
// when the taper has figures on a layer the stack does not describe.
int Cvt_AddPadTaper(CvtState& c, const ObjectRef& taper, Net* net, SList* items);

// The placed component whose reference designator agrees with the name in their first 31
// characters (exactly; the first such component); null when none.
PlacedComp* Cvt_FindPlacedComp(CvtState& c, const char* refdes);
