// Aperture-macro library texts read into a macro store, and the version 1 GAP custom apertures
// defined from them.
#include "gerber/gbr_macro_library.h"

#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "gerber/gbr_macro.h"
#include "model/aperture_base.h"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string withoutLineEnds(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != '\r' && c != '\n')
            s += c;
    return s;
}

// Stores the macro of a block's text (between its '%' delimiters) when it is an AM block.
void storeBlock(GbrMacroStore* store, std::string_view block, int* stored)
{
    size_t i = 0;
    while (i < block.size() && isSpace(block[i]))
        ++i;
    if (block.substr(i, 2) != "AM")
        return;
    const size_t star = block.find('*', i + 2);
    if (star == std::string_view::npos)
        return;
    const std::string name = withoutLineEnds(block.substr(i + 2, star - i - 2));
    const std::string body = withoutLineEnds(block.substr(star + 1));
    *stored += Gbr_StoreMacro(store, name.c_str(), body.data(), body.size());
}

} // namespace

int Gbr_StoreMacroLibrary(GbrMacroStore* store, std::string_view text)
{
    int stored = 0;
    for (size_t open = text.find('%'); store && open != std::string_view::npos;) {
        const size_t close = text.find('%', open + 1);
        // An unclosed block runs to the end of the text, as the reader takes an AM body.
        const size_t end = close == std::string_view::npos ? text.size() : close;
        storeBlock(store, text.substr(open + 1, end - open - 1), &stored);
        open = close == std::string_view::npos ? close : text.find('%', close + 1);
    }
    return stored;
}

int Gbr_DefineFromMacroLibrary(Workspace* w, std::string_view library, const char* name, int32_t index)
{
    GbrMacroStore* store = Gbr_NewMacroStore();
    Gbr_StoreMacroLibrary(store, library);
    const int defined =
        Gbr_DefineFromMacro(w, store, ApBase_DcodeIndexToNumber(index), name, "", '*', nullptr, nullptr, 0) == 1;
    Gbr_FreeMacroStore(store);
    return defined ? 1 : 0;
}

void Gbr_RegisterApListHooks()
{
    Ap_Services().defineFromMacroLibrary = Gbr_DefineFromMacroLibrary;
}
