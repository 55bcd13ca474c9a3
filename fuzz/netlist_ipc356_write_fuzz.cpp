// IPC-D-356 netlist export: the small design's pins moved, its nets renamed and the export's
// options chosen by the input; every feature, via-span, conductor and outline record is 80 columns,
// and the reader takes the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_boxes.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/workspace.h"
#include "translators/ipc356_read.h"
#include "translators/ipc356_write.h"
#include "netlist_common.h"

namespace {

// Takes up to four bytes, high byte first, and moves data and size past them: the bytes 01 02 at
// the input's end give 258, and an exhausted input gives 0.
int32_t word(const uint8_t*& data, size_t& size)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && size; ++i, --size)
        v = v << 8 | *data++;
    // The remainder keeps its sign, so the result lies between -715000000 and 715000000: 7FFFFFFF
    // becomes 2483644 and FFFFFFFF stays -1.
    return static_cast<int32_t>(v) % 715000001;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    Workspace* w = NetlistFuzz_Workspace();
    if (size < 2)
        return 0;
    uint8_t options = *data++;
    --size;
    PlacedComp* c = Comp_DesignList(w)->head;
    // The kept workspace still has the previous input's positions, so both coordinates of each pin
    // are set again, to 0 once the bytes run out.
    for (Pin* pin = Comp_GetPins(c)->first; pin; pin = pin->next) {
        pin->x = word(data, size);
        pin->y = word(data, size);
    }
    Net* net = Net_DesignList(w)->head;
    size_t n = size < sizeof net->name - 1 ? size : sizeof net->name - 1;
    std::string name(reinterpret_cast<const char*>(data), n);
    // Cuts the name at its first zero byte.
    name = name.substr(0, std::strlen(name.c_str()));
    std::snprintf(net->name, sizeof net->name, "%s", name.c_str());
    std::string text;
    // Options 0x47 passes 1, 1, 17 % 3 = 2 and 9; bit 6 counts in the third value too.
    int refused = Ipc356_ExportNetlist(w, &text, options & 1, (options >> 1) & 1, (options >> 2) % 3,
                                       "", options & 0x40 ? 9 : 2);
    (void)refused;
    size_t at = 0;
    // A last line without its newline aborts; the newline is not part of the 80 columns.
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            std::abort();
        std::string line = text.substr(at, end - at);
        bool feature = false;
        for (const char* code : {"317", "327", "367", "307", "027", "378", "078", "389", "089"})
            feature = feature || line.rfind(code, 0) == 0;
        if (feature && line.size() != 80)
            std::abort();
        at = end + 1;
    }
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    if (!in || !out)
        std::abort();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    // Neither the reader's result nor its output is checked here.
    Ipc356_ReadNetlist(w, in, nullptr, out);
    std::fclose(in);
    std::fclose(out);
    return 0;
}
