// Machine number formats: the slot setters and the file-number conversion.
#include "model/machine_format.h"

#include <cstdint>
#include <cstring>

#include "core/app_workspace.h"
#include "model/units.h"

namespace {

constexpr double kPowersOfTen[10] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

bool validSlot(int slot) { return slot >= 0 && slot <= 2; }

WsSettings* settingsOf(Workspace* w, int slot) { return w && validSlot(slot) ? w->settings : nullptr; }

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Internal units per file unit where that is a whole number (inches, then millimetres, by
// decimal digits 0-9); 0 where it is not. A file integer then converts by one integer multiply:
// the exact result is that whole number, and the division and product in doubles land within far
// less than half a unit of it, so both ways round to the same value.
struct WholeScales {
    int64_t perFileUnit[2][10] = {};
    constexpr WholeScales()
    {
        constexpr int64_t kPerUnit[2] = {12700000, 500000};
        for (int u = 0; u < 2; ++u) {
            int64_t power = 1;
            for (int d = 0; d < 10; ++d, power *= 10)
                perFileUnit[u][d] = kPerUnit[u] % power == 0 ? kPerUnit[u] / power : 0;
        }
    }
};
constexpr WholeScales kWholeScales;

// Products up to this size lie far inside the clamp limit in either computation; beyond it the
// conversion in doubles decides, as it decides the clamp.
static_assert(kFmtWholeProductLimit == kUnitsLimit - 1000000);

struct SlotFormat {
    int32_t units;
    int32_t decimals;
};

SlotFormat formatOf(const Workspace* w, int slot)
{
    const WsSettings* s = w && validSlot(slot) ? w->settings : nullptr;
    int32_t units = s ? s->machineUnit[slot] : 0;
    int32_t decimals = s ? s->machineDecDigits[slot] : 4;
    if (!inRange(decimals, 0, 9))
        decimals = 4;
    return {units, decimals};
}

} // namespace

int64_t Fmt_WholeScale(const Workspace* w, int slot)
{
    const SlotFormat f = formatOf(w, slot);
    return kWholeScales.perFileUnit[f.units == 1 ? 1 : 0][f.decimals];
}

int32_t Fmt_FileToInternal(const Workspace* w, int32_t value, int slot, int* clamped)
{
    const SlotFormat f = formatOf(w, slot);
    const int32_t units = f.units, decimals = f.decimals;
    const int64_t perFileUnit = kWholeScales.perFileUnit[units == 1 ? 1 : 0][decimals];
    const int64_t whole = int64_t{value} * perFileUnit;
    if (perFileUnit != 0 && whole <= kFmtWholeProductLimit && whole >= -kFmtWholeProductLimit) {
        if (clamped)
            *clamped = 0;
        return static_cast<int32_t>(whole);
    }
    double x = double(value) / kPowersOfTen[decimals];
    return Units_FromUser(x, units == 1 ? kUnitsMm : kUnitsInch, clamped);
}

int Fmt_SetUnits(Workspace* w, int slot, int32_t units)
{
    WsSettings* s = settingsOf(w, slot);
    if (!s || !inRange(units, 0, 1))
        return 0;
    s->machineUnit[slot] = units;
    return 1;
}

namespace {

int setPolygonText(const char* text, char (&field)[kWsLineTextSize])
{
    const char* t = text ? text : "";
    if (std::strlen(t) >= sizeof field)
        return 0;
    std::memcpy(field, t, std::strlen(t) + 1);
    return 1;
}

} // namespace

int Fmt_SetPolygonExterior(Workspace* w, const char* text)
{
    return w && w->settings ? setPolygonText(text, w->settings->excellonPointEx) : 0;
}

int Fmt_SetPolygonInterior(Workspace* w, const char* text)
{
    return w && w->settings ? setPolygonText(text, w->settings->excellonPointIn) : 0;
}

int Fmt_SetZeros(Workspace* w, int slot, int32_t zeros)
{
    WsSettings* s = settingsOf(w, slot);
    if (!s || !inRange(zeros, 0, 2))
        return 0;
    s->machineZeros[slot] = zeros;
    return 1;
}

int Fmt_SetMode(Workspace* w, int slot, int32_t mode)
{
    WsSettings* s = settingsOf(w, slot);
    if (!s || !inRange(mode, 0, 1))
        return 0;
    s->machineMode[slot] = mode;
    return 1;
}

int Fmt_SetDigits(Workspace* w, int slot, int32_t intDigits, int32_t decDigits)
{
    WsSettings* s = settingsOf(w, slot);
    if (!s || !inRange(intDigits, 0, 9) || !inRange(decDigits, 0, 9))
        return 0;
    s->machineIntDigits[slot] = intDigits;
    s->machineDecDigits[slot] = decDigits;
    return 1;
}

int Fmt_SetType(Workspace* w, int slot, int32_t type)
{
    WsSettings* s = settingsOf(w, slot);
    if (!s || type < 0)
        return 0;
    s->machineType[slot] = type;
    return 1;
}
