// NCF-described netlists: the input is a companion file, a line "@@", and the netlist; the
// companion is read, the netlist rewritten with it and read back.
#include "fuzz_boxes.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"
#include "netlist_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    NetlistFuzz_Workspace();
    std::string text = NetlistFuzz_Text(data, size);
    size_t split = text.find("\n@@\n");
    std::string companion = split == std::string::npos ? text : text.substr(0, split);
    std::string netlist = split == std::string::npos ? std::string() : text.substr(split + 4);
    NlNcfTables tables;
    if (!NlNcf_Read(companion, &tables))
        return 0;
    std::string native = NlNcf_Rewrite(netlist, tables);
    NlRec_DumpPins(NlRec_ParsePins(NlLex_Lines(native.data(), native.size())));
    return 0;
}
