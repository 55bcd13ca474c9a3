// Generated names of custom aperture definitions, and the default display resolution of a unit.
#include <cstdio>
#include <cstring>

#include "apertures/ap_names.h"
#include "edit/shape/xf_item_shape.h"
#include "model/capdef.h"
#include "model/units.h"

namespace {

constexpr int kDigitSlotLimit = 31; // a longer name has its last character replaced by the digit
constexpr long kOverflowTries = 10000;

// The angle rounded as the name shows it, held inside the int range.
int roundedAngle(double angle)
{
    double a = angle + 0.5;
    if (!(a > -2147483648.0))
        return 0;
    return a < 2147483647.0 ? static_cast<int>(a) : 2147483647;
}

bool taken(const CapDefList* list, const char* name) { return Obj_FindCapDef(list, name) != nullptr; }

// Tries the digits 0 to 9 as the last character; false when all ten are taken.
bool tryDigits(const CapDefList* list, char* name)
{
    size_t length = std::strlen(name);
    size_t at = length > kDigitSlotLimit ? length - 1 : length;
    if (at + 1 >= kCapDefNameSize)
        at = kCapDefNameSize - 2;
    for (char d = '0'; d <= '9'; ++d) {
        name[at] = d;
        name[at + 1] = '\0';
        if (!taken(list, name))
            return true;
    }
    return false;
}

} // namespace

CapDef* Edit_AddNamedCap(Workspace* w, int apertureType, int32_t xSize, int32_t ySize, double angle)
{
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    if (!list)
        return nullptr;
    char name[kCapDefNameSize];
    std::snprintf(name, sizeof name, "%.2sX%.0fY%.0fA%d", Ap_TypeNameText(apertureType),
                  Units_ToUserCurrent(w, xSize), Units_ToUserCurrent(w, ySize), roundedAngle(angle));
    if (taken(list, name) && !tryDigits(list, name)) {
        for (long counter = 0; counter < kOverflowTries; ++counter) {
            std::snprintf(name, sizeof name, "OVF%ld", counter);
            if (!taken(list, name))
                break;
        }
    }
    return Obj_AddCapDef(list, name);
}

int Edit_DefaultResolution(int unit) { return unit == 0 ? 10 : 100; }
