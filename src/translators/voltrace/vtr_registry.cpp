// The pad-stack registries, the pad lookups and the teardrop helpers.
#include "translators/voltrace/vtr_registry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "model/comp.h"
#include "model/layer.h"

namespace {

// Keeps what the import has read of decals, vias, jumpers and parts in four vectors and answers
// lookups by name from the newest end, so a later definition of a name hides an earlier one.
// Vtr_FindPinPadEntry chains the lookups: refdes to part, part to decal, decal to pad chain, then
// the pin's entry and from there the entry of the layer. The add functions return pointers into
// the vectors, which a later add to the same registry can invalidate. The remaining functions keep
// no state: they turn keywords into codes and do point and angle arithmetic.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Tolerance in radians for Tdrop_NormalizeAngle: an angle this little below zero or a full turn
// counts as zero instead of flipping to the other end of the range.
constexpr double kAngleSlack = 1e-6;

// The member pointer names the field used as key, so one search serves all four registries. The
// match is exact, case included; a null name finds nothing, while an empty one finds an entry that
// was added with a null name.
template <class Entry>
Entry* findNewest(std::vector<Entry>& list, const char* name, std::string Entry::*key)
{
    if (!name)
        return nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it).*key == name)
            return &*it;
    return nullptr;
}

template <class Entry>
const Entry* findNewest(const std::vector<Entry>& list, const char* name, std::string Entry::*key)
{
    // The cast selects the overload above, which only reads the list; without it this function
    // would call itself.
    return findNewest(const_cast<std::vector<Entry>&>(list), name, key);
}

// 9 and 10 are the codes Vtr_ShapeKeywordCode gives to "RT" and "ST"; they move if its table is
// reordered.
bool isThermal(const VtrPadEntry& e) { return e.shape == 9 || e.shape == 10; }

} // namespace

void Vtr_RegistriesFree(VtrRegistries* regs)
{
    // Ends the life of every entry pointer, pad chain pointer and decal text the lookups have
    // handed out. The chains that jumper entries point to are not owned here and are not freed.
    regs->decals.clear();
    regs->vias.clear();
    regs->jumpers.clear();
    regs->parts.clear();
}

VtrDecalEntry* Vtr_DecalRegAdd(VtrRegistries* regs, const char* name, VtrPadChain pads)
{
    // A repeated name is appended, not merged, and the chain is moved in.
    regs->decals.push_back(VtrDecalEntry {name ? name : "", std::move(pads)});
    return &regs->decals.back();
}

const VtrPadChain* Vtr_DecalRegFind(const VtrRegistries* regs, const char* name)
{
    const VtrDecalEntry* e = findNewest(regs->decals, name, &VtrDecalEntry::name);
    return e ? &e->pads : nullptr;
}

VtrViaEntry* Vtr_ViaRegAdd(VtrRegistries* regs, const char* name, int32_t drill, int32_t start, int32_t end,
                           VtrPadChain pads)
{
    regs->vias.push_back(VtrViaEntry {name ? name : "", drill, start, end, std::move(pads)});
    return &regs->vias.back();
}

const VtrViaEntry* Vtr_ViaRegFind(const VtrRegistries* regs, const char* name)
{
    return findNewest(regs->vias, name, &VtrViaEntry::name);
}

VtrJumperEntry* Vtr_JumperRegAdd(VtrRegistries* regs, const VtrJumperEntry& jumper)
{
    // The copy shares the pad chain by pointer, so that chain has to outlive the entry.
    regs->jumpers.push_back(jumper);
    return &regs->jumpers.back();
}

const VtrJumperEntry* Vtr_JumperRegFind(const VtrRegistries* regs, const char* name)
{
    return findNewest(regs->jumpers, name, &VtrJumperEntry::name);
}

VtrPartEntry* Vtr_PartRegAdd(VtrRegistries* regs, const char* refdes, const char* decal, double rotation)
{
    // fmod keeps the sign of its argument, hence the correction: 450 becomes 90, and -90 stays -90
    // until 360 is added to give 270.
    double r = std::fmod(rotation, 360.0);
    if (r < 0.0)
        r += 360.0;
    regs->parts.push_back(VtrPartEntry {refdes ? refdes : "", decal ? decal : "", r});
    return &regs->parts.back();
}

// The text belongs to the entry. A part added with a null decal gives an empty string, so null
// means that the refdes itself is unknown.
const char* Vtr_PartRegDecal(const VtrRegistries* regs, const char* refdes)
{
    const VtrPartEntry* e = findNewest(regs->parts, refdes, &VtrPartEntry::refdes);
    return e ? e->decal.c_str() : nullptr;
}

double Vtr_PartRegRotation(const VtrRegistries* regs, const char* refdes)
{
    const VtrPartEntry* e = findNewest(regs->parts, refdes, &VtrPartEntry::refdes);
    return e ? e->rotation : 0.0;
}

int Vtr_ShapeKeywordCode(const char* word)
{
    // The code is the position plus one: "R" is 1, "A" is 3, "ST" is 10. The bound of the loop has
    // to follow the size of the table.
    static constexpr const char* kShapes[] = {"R", "S", "A", "O", "OF", "RF", "RA", "SA", "RT", "ST"};
    for (int i = 0; word && i < 10; ++i)
        if (std::strcmp(word, kShapes[i]) == 0)
            return i + 1;
    return 0;
}

int Vtr_PadEntryForPin(const VtrPadChain& chain, int32_t pin)
{
    // Two passes, so that a pin's own entry wins even behind a default one. With entries for pins
    // 0 and 3, pin 3 gives index 1 and pin 7 falls back to index 0.
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].pin == pin)
            return static_cast<int>(i);
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i].pin == 0)
            return static_cast<int>(i);
    return -1;
}

int Vtr_PadEntryWithLayerCode(const VtrPadChain& chain, int from, int32_t code, int thermalOnly)
{
    // A negative start skips the loop, so the -1 of a failed lookup can be passed straight in.
    for (size_t i = from < 0 ? chain.size() : static_cast<size_t>(from); i < chain.size(); ++i)
        if (chain[i].layerCode == code && (!thermalOnly || isThermal(chain[i])))
            return static_cast<int>(i);
    return -1;
}

int Vtr_FindPadEntryOnLayer(Workspace* w, const VtrPadChain& chain, int from, int32_t layer, int thermalOnly)
{
    const LayerList* list = Layer_CurrentList(w);
    const Layer* top = list ? Layer_FindType0(list) : nullptr;
    const Layer* bottom = list ? Layer_FindType3(list) : nullptr;
    if (top && top->number == layer)
        return Vtr_PadEntryWithLayerCode(chain, from, -2, thermalOnly);
    if (bottom && bottom->number == layer)
        return Vtr_PadEntryWithLayerCode(chain, from, 0, thermalOnly);
    // File layer codes are one above the design layer number here: layer 2 is looked up as code 3.
    // Only this branch falls back to the inner entry; a top or bottom layer without its own entry
    // gives -1.
    const int own = Vtr_PadEntryWithLayerCode(chain, from, layer + 1, thermalOnly);
    return own >= 0 ? own : Vtr_PadEntryWithLayerCode(chain, from, -1, thermalOnly);
}

const VtrPadEntry* Vtr_FindPinPadEntry(Workspace* w, const VtrRegistries* regs, const PlacedComp* c,
                                       const char* pinName, int32_t layer, int thermalOnly)
{
    const char* decal = c ? Vtr_PartRegDecal(regs, Comp_GetRefdes(w, c)) : nullptr;
    if (!decal)
        return nullptr;
    // The registry is searched with what follows the first '@', so "X@Y" is looked up as "Y". The
    // pointer still lies inside the part entry's string.
    if (const char* at = std::strchr(decal, '@'))
        decal = at + 1;
    // strtol stops at the first character that is no digit, so "12A" is pin 12. A name that starts
    // otherwise, or is empty or null, becomes pin 0 and takes the default stack.
    const int32_t pin = pinName && std::isdigit(static_cast<unsigned char>(pinName[0]))
                            ? static_cast<int32_t>(std::strtol(pinName, nullptr, 10))
                            : 0;
    const VtrPadChain* chain = Vtr_DecalRegFind(regs, decal);
    const int entry = chain ? Vtr_PadEntryForPin(*chain, pin) : -1;
    if (entry < 0)
        return nullptr;
    // A mirrored component shows its top pads on the bottom. With top layer 1 and bottom layer 16,
    // a query for 16 is answered with the entry for 1. Inner layers keep their number.
    if (Comp_GetMirror(c)) {
        const LayerList* list = Layer_CurrentList(w);
        const Layer* top = list ? Layer_FindType0(list) : nullptr;
        const Layer* bottom = list ? Layer_FindType3(list) : nullptr;
        if (bottom && layer == bottom->number) {
            if (!top)
                return nullptr;
            layer = top->number;
        } else if (top && layer == top->number) {
            if (!bottom)
                return nullptr;
            layer = bottom->number;
        }
    }
    // The search starts at the pin's entry, so the pads listed for earlier pins are not
    // considered.
    const int found = Vtr_FindPadEntryOnLayer(w, *chain, entry, layer, thermalOnly);
    return found < 0 ? nullptr : &(*chain)[static_cast<size_t>(found)];
}

// The style leaves out the trailing A, which Vtr_TeardropFitFlag reports: "L" is style 2 without
// fit, "LA" style 2 with it, and "A" alone style 1 with it.
int Vtr_TeardropStyleCode(const char* word)
{
    if (!word)
        return 0;
    if (std::strcmp(word, "A") == 0)
        return 1;
    if (std::strcmp(word, "L") == 0 || std::strcmp(word, "LA") == 0)
        return 2;
    if (std::strcmp(word, "C") == 0 || std::strcmp(word, "CA") == 0)
        return 3;
    return 0;
}

int Vtr_TeardropFitFlag(const char* word)
{
    return word && (std::strcmp(word, "A") == 0 || std::strcmp(word, "LA") == 0 || std::strcmp(word, "CA") == 0);
}

VtrTeardropParams* Vtr_TeardropUseSecondGroup(VtrTeardropParams* p)
{
    // Overwrites the first group in place; its old values are gone and the second group stays as
    // it was.
    if (p)
        p->first = p->second;
    return p;
}

int Vtr_PointsDiffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Widened to 64 bits because two int32 values can lie further apart than an int32 holds. Each
    // axis is judged alone: (0,0) and (3,3) count as one point, (0,0) and (4,0) do not.
    return std::llabs(static_cast<int64_t>(x1) - x2) >= 4 || std::llabs(static_cast<int64_t>(y1) - y2) >= 4;
}

int Vtr_PointsDifferHalfMil(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The limit comes to 6350 units on either axis: 6349 apart is still the same point.
    const double dx = std::fabs(static_cast<double>(x1) - x2) / 12700.0;
    const double dy = std::fabs(static_cast<double>(y1) - y2) / 12700.0;
    return dx >= 0.5 || dy >= 0.5;
}

double Tdrop_NormalizeAngle(double a)
{
    // fmod of an infinity gives NaN, which would spread through every later angle.
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi); // the loops below then run at most twice
    while (a < -kAngleSlack)
        a += kTwoPi;
    // The result lies between -kAngleSlack and just under a full turn: -pi/2 becomes 3*pi/2, and a
    // value 1e-7 short of 2*pi becomes -1e-7.
    while (a - kTwoPi >= -kAngleSlack)
        a -= kTwoPi;
    return a;
}

double Tdrop_VectorAngle(double dy, double dx)
{
    // Directions along an axis are answered exactly, without atan2; the zero vector gives 0.
    if (dy == 0.0)
        return dx >= 0.0 ? 0.0 : std::numbers::pi;
    if (dx == 0.0)
        return dy >= 0.0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    // Finds the angle of the absolute values in the first quadrant, then reflects it into the real
    // one. For dy = 1, dx = -1 that is pi/4, then pi - pi/4 = 3*pi/4.
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    double a;
    if (ax == ay)
        a = std::numbers::pi / 4;
    else if (ay > ax)
        a = std::numbers::pi / 2 - std::atan2(ax, ay);
    else
        a = std::atan2(ay, ax);
    if (dx < 0.0 && dy < 0.0)
        return std::numbers::pi + a;
    if (dx < 0.0)
        return std::numbers::pi - a;
    if (dy < 0.0)
        return kTwoPi - a;
    return a;
}

void Tdrop_PolarPoint(int32_t cx, int32_t cy, double radius, double start, double offset, int32_t* x, int32_t* y)
{
    const double a = start + offset;
    // Clamps before the cast, since converting a double outside the int32 range is undefined.
    // Centre (100,100), radius 10, start 0 and offset pi/2 give (100,110).
    const auto held = [](double v) {
        const double r = std::round(v); // halves away from zero
        return static_cast<int32_t>(r > 2147483647.0 ? 2147483647.0 : r < -2147483648.0 ? -2147483648.0 : r);
    };
    *x = held(cx + radius * std::cos(a));
    *y = held(cy + radius * std::sin(a));
}
