// The macro assignment readers: any bytes as the older assignment file "assign.mac" and as the
// text of a settings file whose "MacroMenus" keys are listed. Paths are sought relative to the
// working folder; no file is written.
#include <cstdint>
#include <string>

#include "fuzz_boxes.h"
#include "script/mac_assign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    std::string text(reinterpret_cast<const char*>(data), size);
    Mac_ImportAssignText(text);
    Mac_SectionKeys(text, "MacroMenus");
    FKey_Clear();
    Mac_ClearMenuMacros();
    return 0;
}
