// Aperture macros: the first line of the input is the AD statement's modifier text, the rest the
// macro body. The body is stored, instantiated in inch and in mm, and the items freed; warnings
// are collected instead of shown.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_boxes.h"
#include "gerber/gbr_macro.h"
#include "model/item.h"

namespace {

void ignore(void*, int, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    const std::string modifiers = input.substr(0, eol);
    const std::string body = eol == std::string::npos ? std::string() : input.substr(eol + 1);
    GbrMacroStore* store = Gbr_NewMacroStore();
    Gbr_StoreMacro(store, "FUZZ", body.data(), body.size());
    GbrModifiers mods;
    Gbr_ReadModifiers(modifiers.c_str(), '*', &mods);
    for (int metric = 0; metric < 2; ++metric) {
        GbrMacroOptions options{nullptr, metric, nullptr, ignore, nullptr};
        SList* items = Gbr_InstantiateMacro(Gbr_FindMacro(store, "FUZZ"), &mods, &options);
        Item_FreeList(items);
    }
    double value = 0.0;
    GbrMacroOptions options{nullptr, 0, nullptr, ignore, nullptr};
    Gbr_EvalMacroExpression(body.data(), body.size(), &mods, "FUZZ", &options, &value);
    Gbr_FreeMacroStore(store);
    return 0;
}
