// Fuzz target of the template reader: the bytes before the first "\n%%\n" are an ".arl" template,
// the rest an aperture list read with it into a fresh table (and scored). Any input ends with a
// template refused or a list read, never a crash, overflow or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_workspace.h"
#include "apertures/aplist_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find("\n%%\n");
    const std::string_view tmpl = all.substr(0, cut);
    const std::string_view list = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 4);
    Workspace* w = Fuzz_ApertureWorkspace();
    std::vector<std::string> log;
    if (ApTemplate* t = ApTmpl_Parse(tmpl, size > 0 ? data[0] & 1 : 0, &log)) {
        ApTmpl_ReadListText(w, t, list, false, &log);
        ApTmpl_ReadListText(w, t, list, true, &log);
        ApTmpl_Free(t);
    }
    Fuzz_DoneWorkspace(w);
    return 0;
}
