// User-defined netlist formats: the input is a format file, a line "@@", and a netlist; every
// valid description converts the netlist, and the result is read back.
#include "fuzz_boxes.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/internal/nl_userfmt.h"
#include "netlist_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    NetlistFuzz_Workspace();
    std::string text = NetlistFuzz_Text(data, size);
    size_t split = text.find("\n@@\n");
    std::string formats = split == std::string::npos ? text : text.substr(0, split);
    std::string netlist = split == std::string::npos ? std::string() : text.substr(split + 4);
    std::vector<NlLine> formatLines = NlLex_Lines(formats.data(), formats.size());
    std::vector<UfDescription> all;
    if (Uf_ReadDescriptions(formatLines, &all) != 0)
        return 0;
    std::vector<NlLine> lines = NlLex_Lines(netlist.data(), netlist.size());
    for (const UfDescription& d : all) {
        if (Uf_DescriptionFault(d) != 0)
            continue;
        std::string native;
        Uf_Convert(d, lines, &native);
        NlRec_DumpPins(NlRec_ParsePins(NlLex_Lines(native.data(), native.size())));
    }
    return 0;
}
