// The NC export writes whatever an import made of any bytes: an Excellon or SM file (the SM reader
// for a text with a "%%" version line) read into a fresh design's NC layer, then written as
// Excellon, SM1000 and SM3000 with drill and mill output. Every write must end (arcs of any
// radius, tools of any number), close its program, and an Excellon drill write must read back to
// as many hits as it was given. The first byte chooses a drill (even) or a mill (odd) import.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_boxes.h"
#include "nc/files/exc_read.h"
#include "nc/files/nc_writer.h"
#include "nc/files/sm_read.h"
#include "nc_fuzz_common.h"

namespace {

// The hits of drill paths whose tool the table holds (hits without a tool are the writer's own
// question, not a round trip's).
int64_t drillHits(const FuzzNcDesign& d)
{
    int64_t n = 0;
    for (NcElement* e = Nc_FirstElement(d.layer->ncElements); e; e = e->next)
        if ((e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill) && NcTool_FindTool(d.table, e->tool))
            n += Nc_CountPoints(e);
    return n;
}

void read(FuzzNcDesign& d, int kind, const char* text, size_t size, bool sm)
{
    NcTextSource source(text, size);
    NcImportReport report;
    if (sm) {
        Sm_ImportSource(d.w, d.layer, kind, d.table, d.layer->ncElements, 1, source, &report);
    } else {
        int32_t code = kExcFormat2;
        Exc_ImportSource(d.w, d.layer, kind, d.table, d.layer->ncElements, 1, source, &code, &report);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const char* text = reinterpret_cast<const char*>(data);
    const int kind = size > 0 && (data[0] & 1) ? kNcTypeMill : kNcTypeDrill;
    FuzzNcDesign d = FuzzNc_Open();
    read(d, kind, text, size, memmem(text, size, "%%", 2) != nullptr);
    for (int32_t format : {5, 6, 7}) {
        for (int32_t output : {kNcOutputDrill, kNcOutputMill}) {
            NcExportOptions o;
            o.format = format;
            o.output = output;
            if (format != 5) {
                o.units = 1;
                o.zeros = 0;
                o.intDigits = o.decDigits = 3;
            }
            const std::string file = NcWriter_Write(d.w, d.layer, o, nullptr);
            if (format == 5 && file.size() >= 4 && file.compare(file.size() - 4, 4, "M30\n") != 0) {
                std::fprintf(stderr, "nc_export: an Excellon program without M30 at its end\n");
                std::abort();
            }
            if (format != 5 || output != kNcOutputDrill)
                continue;
            FuzzNcDesign back = FuzzNc_Open();
            read(back, kNcTypeDrill, file.data(), file.size(), false);
            if (!file.empty() && drillHits(back) != drillHits(d)) {
                std::fprintf(stderr, "nc_export: %lld hits written, %lld read back:\n%s\n",
                             static_cast<long long>(drillHits(d)), static_cast<long long>(drillHits(back)),
                             file.substr(0, 2000).c_str());
                std::abort();
            }
            FuzzNc_CheckAndClose(back);
        }
    }
    FuzzNc_CheckAndClose(d);
    return 0;
}
