// Panel settings files and vent pattern files come from users: any bytes must read without harm,
// and what a read accepts must write a file that reads back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_panel_files.h"
#include "designfile_fuzz_workspace.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// A refused input is a normal outcome and ends the check quietly; only an accepted one has to
// survive the second read.
void settingsFile(Workspace* w, const char* bytes, size_t size)
{
    PanelSettings settings;
    PanelSymbolList placements;
    if (!Dsn_ReadPanelSettingsText(w, bytes, size, &settings, &placements).ok)
        return;
    // The comparison is between two written texts, not with the input, so an accepted file may be
    // laid out differently from what the writer produces. Both writes pass the same "t", so that
    // argument cannot make them differ.
    std::string saved = Dsn_PanelSettingsText(&settings, &placements, "t");
    PanelSettings again;
    PanelSymbolList back;
    if (!Dsn_ReadPanelSettingsText(w, saved.data(), saved.size(), &again, &back).ok ||
        Dsn_PanelSettingsText(&again, &back, "t") != saved) {
        std::fprintf(stderr, "a saved panel settings file does not read back the same\n");
        std::abort();
    }
}

void ventFile(Workspace* w, const char* bytes, size_t size)
{
    VentPattern pattern{nullptr, nullptr, nullptr, nullptr};
    if (!Dsn_ReadVentText(w, bytes, size, &pattern).ok)
        return;
    std::string saved = Dsn_VentFileText(&pattern, "t");
    VentPattern again{nullptr, nullptr, nullptr, nullptr};
    // The second text is made only if the read succeeded, so a refused reread aborts without
    // formatting a half-read pattern.
    if (!Dsn_ReadVentText(w, saved.data(), saved.size(), &again).ok || Dsn_VentFileText(&again, "t") != saved) {
        std::fprintf(stderr, "a saved vent pattern file does not read back the same\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzzer's bytes have no terminating zero, so the size must travel with the pointer.
    const char* bytes = reinterpret_cast<const char*>(data);
    Workspace* w = Fuzz_DesignWorkspace();
    settingsFile(w, bytes, size);
    ventFile(w, bytes, size);
    // Everything read was local to the two calls, so it is destroyed before the workspace is given
    // up.
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
