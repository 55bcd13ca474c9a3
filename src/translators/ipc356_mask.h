#pragma once
// What the IPC-D-356 export asks of the solder mask and of a pad's copper: whether a pad has a
// mask opening on its side(s), by the flashes of the top and bottom mask layers (types 11 and 12),
// and the point at which a pad's aperture has copper (a ring's copper lies off its centre).
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

class Aperture;
struct Workspace;

constexpr int32_t kIpc356TopMaskType = 11;
constexpr int32_t kIpc356BottomMaskType = 12;

// Object side codes: 1 top, 2 bottom, 3 both, 4 none.
enum Ipc356Side : int { kIpc356SideTop = 1, kIpc356SideBottom = 2, kIpc356SideBoth = 3, kIpc356SideNone = 4 };

class Ipc356MaskIndex {
public:
    // Indexes the flashes of the first top and the first bottom mask layer of the current list.
    explicit Ipc356MaskIndex(Workspace* w);
    // Whether the pad at (x, y) has a mask opening on the side(s) of *side, which narrows a
    // both-sides code to the one open side when only one is open. A side without a mask layer
    // counts as open; an opening is a mask flash whose extent holds the pad's centre.
    bool padOpen(int32_t x, int32_t y, int* side) const;
    bool hasMask(int which) const { return sides_[which].present; }
    // The largest width or height of a mask flash on the side (0 top, 1 bottom).
    int32_t maxExtent(int which) const { return sides_[which].maxExtent; }

private:
    struct Opening {
        Box box;
    };
    struct Side {
        bool present = false;
        int32_t maxExtent = 0;
        std::vector<Opening> byLeft; // sorted by box.xmin
    };
    bool openOn(const Side& s, int32_t x, int32_t y) const;
    Side sides_[2];
};

// The point at which the aperture placed at `at` has copper: `at` itself for solid shapes; for a
// round or square donut the point on its ring (outer + inner) / 4 to the right of the centre,
// turned by the aperture's rotation.
GeomPoint Ipc356_CopperPoint(const Aperture* ap, GeomPoint at);
// True for the round, donut, thermal, round thermal, butterfly, ellipse and custom classes.
bool Ipc356_HasRoundBody(const Aperture* ap);
