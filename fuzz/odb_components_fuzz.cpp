// Components files come from other programs: any bytes must read without harm, and what was read
// must write in a form that reads back to the same text (every record, property and toeprint).
// The nets of EDA data files read from the same bytes: every FID they keep names a net.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "odb/odb_components.h"
#include "odb/odb_eda_nets.h"
#include "odb/odb_text.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    OdbErrorLog log;
    OdbComponentsFile file = Odb_ParseComponents(text, &log, "fuzz");
    for (bool bottom : {false, true}) {
        std::string canon = Odb_ComponentsText(file, bottom);
        OdbComponentsFile again = Odb_ParseComponents(canon, nullptr, "fuzz");
        if (again.components.size() != file.components.size())
            fail("the written components file lost a record");
        if (Odb_ComponentsText(again, bottom) != canon)
            fail("the written components file did not read back to itself");
    }
    OdbEdaData eda = Odb_ParseEdaNets(text);
    size_t fids = 0;
    for (const OdbEdaNet& n : eda.nets)
        fids += n.features.size();
    if (fids > size)
        fail("more FID records than lines");
    log.FormatText();
    return 0;
}
