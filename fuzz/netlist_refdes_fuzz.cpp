// Native refdes/pin netlist reader: any bytes as a netlist, read into records, dumped, and matched
// against a small design.
#include "fuzz_boxes.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/nl_names.h"
#include "netlist_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Workspace* w = NetlistFuzz_Workspace();
    std::string text = NetlistFuzz_Text(data, size);
    NlPinFile file = NlRec_ParsePins(NlLex_Lines(text.data(), text.size()));
    NlRec_DumpPins(file);
    NlRec_WritePins(file);
    NlImport im;
    NlBuild_PinFile(w, im, file);
    NlNames_Clear(&im.names);
    return 0;
}
