// IPC-D-356 netlist reader: any bytes as a tester netlist; what it writes must be a coordinate
// netlist the native reader takes, and it is matched against a small design.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_boxes.h"
#include "translators/ipc356_read.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/nl_names.h"
#include "netlist_common.h"

namespace {

std::string drain(FILE* f)
{
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Workspace* w = NetlistFuzz_Workspace();
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    if (!in || !out)
        std::abort();
    std::fwrite(data, 1, size, in);
    std::rewind(in);
    int result = Ipc356_ReadNetlist(w, in, nullptr, out);
    std::string text = drain(out);
    std::fclose(in);
    std::fclose(out);
    if (result == kIpc356NoData && !text.empty())
        std::abort();
    if (result == kIpc356Written) {
        if (text.rfind("% COORDINATES\n", 0) != 0 || text.size() < 6 || text.compare(text.size() - 6, 6, "% END\n") != 0)
            std::abort();
        NlCoordFile file = NlRec_ParseCoords(NlLex_Lines(text.data(), text.size()));
        NlImport im;
        NlBuild_CoordFile(w, im, file, 5080);
        NlNames_Clear(&im.names);
        NetlistFuzz_RenewWorkspace();
    }
    return 0;
}
