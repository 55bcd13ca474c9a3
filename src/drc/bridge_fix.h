#pragma once
// The solder-bridge fix: a solder-mask opening that exposes copper of another object too close
// to the pad it is made for is cut back from that copper by half the gap, and the mask objects
// are replaced by one flash of a custom aperture shaped like the cut opening. The Error Control
// Panel runs it on a solder-bridge result (its Fix button); the automatic repair of a bridge
// check runs it quietly.
//
// Answers of Bridge_Fix: 2 fixed, 1 cannot be fixed (the design is as it was), 0 cancelled by
// the user at the progress meter (the design is as it was).
// Replaced kinds: 0 none, 1 node (word: its aperture index), 2 via (its padstack's index),
// 3 padstack pin, 4 single-pad pin (the pin's id), 5 several objects or another kind.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

struct Layer;
struct SelList;
struct Workspace;

constexpr int kBridgeCancelled = 0;
constexpr int kBridgeCannot = 1;
constexpr int kBridgeFixed = 2;

enum BridgeReplaced : int32_t {
    kBridgeReplacedNone = 0,
    kBridgeReplacedNode = 1,
    kBridgeReplacedVia = 2,
    kBridgeReplacedPadstackPin = 3,
    kBridgeReplacedSinglePin = 4,
    kBridgeReplacedSeveral = 5,
};

// A drill hit this near a pad's location makes the drill circle the part that must stay open: 1 mil.
constexpr int32_t kBridgeDrillNear = 12700;

int Bridge_Fix(Workspace* w, Layer* mask, Layer* copper, int32_t distance, Box box, int32_t* flashId,
               int32_t* replacedKind, int32_t* replacedWord, int interactive);
// Adds to the selection every mask object connected to it (measured distance exactly 0), the
// search box growing by `step` a round until the objects found no longer reach its edge.
void Bridge_GrowConnected(Workspace* w, Layer* mask, SelList* selection, int32_t step);
// The opening cut back from the other-copper object at b by the part of it within half the
// distance a-b; null when the pads under the opening would no longer be fully open. The opening
// stays the caller's.
PEGeom Bridge_CutOpening(Workspace* w, PEGeom opening, Layer* copper, const SelList* otherCopper, GeomPoint a,
                         GeomPoint b);
// 1 when every pad of the list lies inside the cut opening with its drill circle, or without a
// drill its own shape shrunk by a tenth of its smaller side.
int Bridge_PadsStayOpen(Workspace* w, Layer* copper, const SelList* pads, PEGeom cut);
// What the new flash replaces and where it goes; 0 when the fix may not go on. With several
// objects the location stays as given and the user is asked (Bridge_AskFix) unless quiet.
int Bridge_FixedObject(Workspace* w, Layer* mask, const SelList* selection, GeomPoint* location, int32_t* kind,
                       int32_t* word, int quiet);
// The warning before several mask objects are replaced; 1 when the fix may go on. Quiet, or the
// "Show Messages" key "Solder_Bridge_Fix_Warning" at "No": 1 without asking.
int Bridge_AskFix(Workspace* w, Layer* mask, int quiet);
// Replaces the selection's objects by one flash of a custom aperture of the cut opening placed
// at the location; the flash becomes the selection's only object. 1 when made.
int Bridge_MakeFlash(Workspace* w, Layer* mask, SelList* selection, PEGeom cut, GeomPoint location,
                     int32_t* flashId);

// The layer number and the bridge distance of a solder-bridge run by its key (the parameter word
// of its results), from the run list the design keeps: -1 and 0 when there is none.
int32_t Bridge_RunLayer(Workspace* w, int32_t key);
int32_t Bridge_RunValue(Workspace* w, int32_t key);

// Enters the fix as the Error Control Panel's repair of solder-bridge results.
void Bridge_Register();
