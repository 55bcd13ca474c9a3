// Aperture-macro library texts: the input is the library; it is stored, its macro "FUZZ" (if any)
// instantiated without modifiers and the items freed; warnings are dropped instead of shown.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_boxes.h"
#include "gerber/gbr_macro.h"
#include "gerber/gbr_macro_library.h"
#include "model/item.h"

namespace {

void ignore(void*, int, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    GbrMacroStore* store = Gbr_NewMacroStore();
    Gbr_StoreMacroLibrary(store, std::string_view(reinterpret_cast<const char*>(data), size));
    const GbrMacroOptions options{nullptr, 0, nullptr, ignore, nullptr};
    Item_FreeList(Gbr_InstantiateMacro(Gbr_FindMacro(store, "FUZZ"), nullptr, &options));
    Gbr_FreeMacroStore(store);
    return 0;
}
