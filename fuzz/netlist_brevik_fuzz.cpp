// Brevik netlist conversion: any bytes converted into the native text and read back.
#include "fuzz_boxes.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"
#include "netlist_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    std::string native = NlConv_Brevik(NetlistFuzz_Text(data, size));
    NlRec_DumpPins(NlRec_ParsePins(NlLex_Lines(native.data(), native.size())));
    return 0;
}
