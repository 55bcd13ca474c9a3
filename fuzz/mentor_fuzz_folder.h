#pragma once
// The Board Station import fuzz targets' design folder: a small design folder with one of its files
// (chosen by the first byte) replaced by the rest of the bytes, imported into the run's design
// workspace.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile_fuzz_workspace.h"
#include "fuzz_temp.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace fuzz_mentor {

struct DesignFile {
    const char* name;
    const char* text;
};

// The folder's files as a seed: every reader has something to read.
constexpr DesignFile kFiles[] = {
    {"layers", "# LAYER FILE FORMAT\nSIGNAL 1 x 2\nPOWER 2 x 3\nSIGNAL_1 3 x 5\nSIGNAL_2 4 x 6\nPOWER_1 5 x 7\n"
               "PAD 6 x 8\nPAD_1 7 x 9\nPAD_2 8 x 10\nSILKSCREEN_1 9 x 11\nBOARD_OUTLINE 10 x 12\n"},
    {"tech", "// TECHNOLOGY FILE FORMAT\n$$define_physical_layer(1, \"TOP\", \"SIGNAL_1\", \"PAD_1\");\n"
             "$$define_physical_layer(2, \"PLANE\", \"POWER_1\");\n"
             "$$define_physical_layer(3, \"BOT\", \"SIGNAL_2\", \"PAD_2\");\n"
             "$$define_rule_via(\"V\", \"TOP\", \"PLANE\");\n$$define_net_rules(\"FAST\", 1);\n"},
    {"geoms_ascii", "$$create_pin(\"P\");\n$$page(0, 0, 5, @mils);\n$$circle(\"PAD\", 0, 0, 60);\n"
                    "$$circle(\"POWER\", 0, 0, 70);\n$$attribute(\"TERMINAL_DRILL_SIZE\", \"\", , , , (35, 0));\n"
                    "$$create_via(\"V\");\n$$circle(\"SIGNAL\", 0, 0, 20);\n"
                    "$$create_component(\"C\");\n$$path(\"SILKSCREEN_1\", 5, , (0, 0, 10, 0));\n"
                    "$$text(\"SILKSCREEN_1\", \"^$ref\", 0, 6, 4, CC);\n"
                    "$$attribute(\"COMPONENT_PIN_DEFINITION\", \"1\", , , , (0, 0));\n"
                    "$$attribute(\"COMPONENT_DEFAULT_PADSTACK\", \"P\");\n$$add(\"C\", 1, 0, \"\", 6);\n"
                    "$$create_board(\"B\");\n$$attribute(\"POWER_NET_NAMES\", \"GND\");\n"
                    "$$attribute(\"BOARD_OUTLINE\", \"\", , , , (0, 0, 100, 0, 100, 100));\n"},
    {"comps", "# COMPONENTS FILE FORMAT\nUNITS TN\nU1 x D C 100 100 1 0\nU2 x D C 500 100 0 90 "
              "(REFLOC \"TN,1,2,0,CC,200,x,5,std,1,,\")\n"},
    {"nets", "# NETS FILE FORMAT\nNET 'GND' U1-1 (NET_TYPE, \"FAST\")\nNET 'S' U2-1\n"},
    {"traces", "# TRACES FILE FORMAT\nST 1 2 3 4\nXRF 1 SIGNAL_1\nXRF 2 SIGNAL_2\n# NET 'S'\nWIR 1 2 3 4 5\n"
               "SEG 0 0 1 10\nSEG 100 0 1 10\nSEG 100 0 1 V\nSEG 100 0 2 10\nSEG 100 100 2 0\n"
               "ARE \"GND\" \"POWER_1\" SOLID 4 0 0\nVER 0 0\nVER 1000 0\nVER 1000 1000\nVER 0 1000\n"},
    {"std.efn", "H 100\nB 10\nC 65\nI 0 0\nT 10 10\n"},
};

} // namespace fuzz_mentor

// The import of the folder with the input's file in it, into the run's design workspace, which is
// the caller's until Fuzz_DoneDesignWorkspace; false when the import failed or there was no input.
inline bool Fuzz_MentorImport(const uint8_t* data, size_t size, Workspace** w)
{
    using namespace fuzz_mentor;
    // Process-wide: the registration of the run, once.
    static const bool quiet = [] {
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        return true;
    }();
    (void)quiet;
    *w = nullptr;
    if (size < 1)
        return false;
    const std::string folder = Fuzz_TempFolder("mentor_import") + "/";
    const size_t replaced = data[0] % (sizeof kFiles / sizeof kFiles[0]);
    // The folder keeps the seed files from one input to the next: only the file the last input
    // replaced gets its seed back (writing all seven for every input was a tenth of the run).
    // Process-wide: what the folder holds, known to this harness only.
    static size_t holdsInput = sizeof kFiles / sizeof kFiles[0];
    for (size_t i = 0; i < sizeof kFiles / sizeof kFiles[0]; ++i) {
        if (i != replaced && i != holdsInput && holdsInput < sizeof kFiles / sizeof kFiles[0])
            continue;
        // A stream of the C library: a file stream's locale and buffers cost more than the write.
        FILE* out = std::fopen((folder + kFiles[i].name).c_str(), "wb");
        if (!out)
            std::abort(); // the harness's own folder: nothing to import without it
        if (i == replaced)
            std::fwrite(data + 1, 1, size - 1, out);
        else
            std::fputs(kFiles[i].text, out);
        std::fclose(out);
    }
    holdsInput = replaced;
    std::remove((folder + "kyvexwasis.net").c_str());
    *w = Fuzz_DesignWorkspace();
    return Mentor_Import(*w, data[0] & 0x80 ? 1 : 0, folder.c_str()) != 0;
}
