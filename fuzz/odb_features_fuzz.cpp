// Features files come from other programs: any bytes must read without harm, write back as the
// bytes they were read from, and give a canonical form that reads back to itself (every number,
// vertex and arc kept). Wheel files read from the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "odb/odb_features.h"
#include "odb/odb_symbols.h"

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
    OdbFeaturesFile file;
    Odb_ParseFeaturesText(file, "fuzz", text, &log);
    if (Odb_FeaturesText(file) != text)
        fail("a features file did not write back as read");
    std::string canon = Odb_FeaturesText(OdbFeaturesFile(file));
    OdbFeaturesFile again;
    Odb_ParseFeaturesText(again, "fuzz", canon, nullptr);
    if (Odb_FeaturesText(OdbFeaturesFile(again)) != canon)
        fail("the canonical form of a features file did not read back to itself");
    if (again.features.size() != file.features.size() - static_cast<size_t>(std::count_if(
            file.features.begin(), file.features.end(),
            [](const OdbFeature& f) { return f.kind == OdbFeatureKind::Pad && f.symbol == -1; })))
        fail("the canonical form lost a feature");
    for (const OdbFeature& f : file.features) {
        Odb_SurfaceIslands(f);
        Odb_FeatureToUnits(f.x, file.units);
    }
    for (const OdbNameEntry& entry : file.symbolNames.Entries()) {
        double numbers[6];
        OdbSymbol_ParseStandard(Odb_SplitSymbolName(entry.name, file.units).name, numbers);
    }
    OdbWheelFile wheel;
    Odb_ParseWheelText(wheel, "fuzz", text, nullptr);
    Odb_WheelText(wheel);
    log.FormatText();
    return 0;
}
