// Fuzz target of the [Camtek] settings: any bytes are the settings file; every reader gives a value
// within its range (repairing the file where it must), and a second reading gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aoi/aoi_pref.h"
#include "core/pref_settings.h"
#include "fuzz_result.h"
#include "fuzz_temp.h"

namespace {

std::string readAll()
{
    const int32_t machine = AoiPref_DefMachineType(), layup = AoiPref_DefLayup(), polarity = AoiPref_DefPolarity();
    const int32_t rotation = AoiPref_DefRotation(), art = AoiPref_DefResolution(0), panel = AoiPref_DefResolution(1);
    const int32_t align = AoiPref_DefAlignMethod();
    if (machine < 0 || machine > 1 || layup < 0 || layup > 1 || polarity < 0 || polarity > 1 || rotation < 0 ||
        rotation > 2 || art < 1 || art > 12 || panel < 1 || panel > 12 || align < 0 || align > 10)
        std::abort();
    std::string share;
    AoiPref_ShareName(&share);
    AoiList<AoiText> sets;
    AoiPref_AoiSets(&sets);
    std::string note = std::to_string(machine) + std::to_string(layup) + std::to_string(polarity) +
                       std::to_string(rotation) + " " + std::to_string(art) + " " + std::to_string(panel) + " " +
                       std::to_string(align) + " " + AoiText_FromDouble(AoiPref_DefEtch()) + " " +
                       std::to_string(AoiPref_DefThick()) + " " + AoiPref_DefCalib() + " " + AoiPref_DefLayerView() +
                       " " + AoiPref_OutputDir() + " " + share + " " + AoiPref_FirstByte() + " " +
                       std::to_string(sets.count);
    AoiList_Clear(&sets);
    return note;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        const std::string f = Fuzz_TempFolder("aoi_settings_");
        ::setenv(kPrefEnvironment, f.c_str(), 1);
        Pref_InitStartup((f + "/trazel32").c_str());
        return f;
    }();
    const char* path = Pref_GetPath();
    if (!path)
        return 0;
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::string first = readAll();
    if (readAll() != first)
        std::abort(); // the repairs must settle in one reading
    Fuzz_NoteResult(first);
    return 0;
}
