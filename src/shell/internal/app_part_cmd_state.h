#pragma once
// What the Build Part and Quick Part commands keep from one event to the next. Each lives in the
// shell's record of the workspace: reset when its command starts and when it ends.
#include <cstdint>

#include "core/text_style_rec.h"
#include "model/geom_types.h"

struct PlacedComp;
struct SelList;

namespace app_shell {

// Build Part. Steps: 0 device name, 1 reference designator, 2 outline, 3 pin sequence, 4 anchor.
struct BuildPartName {
    int defined = 0;
    GeomPoint at {};
    TextStyle style {}; // the style current when the text was placed (a plain value)
};

struct BuildPart {
    BuildPart() = default;
    BuildPart(const BuildPart&) = delete;
    BuildPart& operator=(const BuildPart&) = delete;
    BuildPart(BuildPart&&) = default;
    BuildPart& operator=(BuildPart&&) = default; // the caller frees the selections first
    ~BuildPart();
    int running = 0;
    int inEvent = 0;        // an event of the command is being handled (its dialogs run inside)
    int step = 0;
    int singleStep = 0;     // a step chosen in the dialog returns to the dialog when done
    BuildPartName devname;
    BuildPartName refdes;
    SelList* outline = nullptr; // owned selection lists; null when empty
    SelList* devnameSel = nullptr;
    SelList* refdesSel = nullptr;
    int anchorDefined = 0;
    GeomPoint anchor {};
    int bottom = 0;
    int autoIncrement = 1;
    int pinCounter = 1;
    int corners = 0;        // outline window corners picked
    GeomPoint corner {};
    GeomPoint lastPick {};
    int askedNoSilk = 0;    // the missing-silkscreen question was asked in this command
    int32_t savedSnap = 0;
    TextStyle savedStyle {};
    char partName[32] = {};
};

// Quick Part. States: 100 new pattern, 101 picking pins, 102 placing the pattern.
constexpr int kQPartNew = 100;
constexpr int kQPartPicking = 101;
constexpr int kQPartPlacing = 102;

struct QuickPart {
    int running = 0;
    int state = kQPartNew;
    char pattern[16] = {};
    int thru = 1;
    int mirror = 0;
    int pinInLine = 1;
    int32_t rotation = 0;   // whole degrees, 0 to 359
    GeomPoint anchor {};
    GeomPoint previous {};
    char refdes[32] = {};
    int32_t savedSnap = 0;
};

} // namespace app_shell
