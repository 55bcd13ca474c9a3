// Aperture definition texts come from design files, GAP files and macros: any line must parse
// without harm in every unit, and a text the parser accepts must make an aperture (or refuse it
// with a message) whose own definition text parses back to an equal aperture.
#include <cstdint>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "fuzz_boxes.h"

namespace {

void roundTrip(const ApParamSet* set)
{
    Aperture* ap = nullptr;
    char error[256];
    if (!Ap_FromDefinition(nullptr, set, &ap, error, sizeof error))
        return;
    char text[512];
    Ap_DefinitionText(ap, text, sizeof text, 3, 1);
    ApParamSet again;
    Aperture* back = nullptr;
    if (!ApText_ParseInUnit(&again, text, 3) || !Ap_FromDefinition(nullptr, &again, &back, error, sizeof error) ||
        !Ap_Equals(ap, back))
        __builtin_trap();
    Ap_Delete(back);
    Ap_Delete(ap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    std::string line(reinterpret_cast<const char*>(data), size);
    for (int unit = 0; unit <= 3; ++unit) {
        ApParamSet set;
        if (ApText_ParseInUnit(&set, line.c_str(), unit))
            roundTrip(&set);
    }
    return 0;
}
