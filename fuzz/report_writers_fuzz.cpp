// Fuzz target of the report writers over a design read from the input: the bytes are read as an
// RS-274-X or RS-274-D file, and the reports of what the read left are built and turned into
// their lines: the D-codes of every layer and of the first under each filter, the netlist in each
// mode, the test points, the bill of materials, the centroids, the symbols and the panel. The
// input's last byte chooses the format and the filters; one input in eight by it also saves the
// D-code and netlist reports in the harness's temporary folder. Nothing may crash, overflow, loop
// or leak.
#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "fuzz_temp.h"
#include "gerber_common.h"
#include "reports/rpt_bom.h"
#include "reports/rpt_centroid.h"
#include "reports/rpt_dcode.h"
#include "reports/rpt_frame.h"
#include "reports/rpt_netlist.h"
#include "reports/rpt_panel.h"
#include "reports/rpt_testpt.h"

namespace {

// Process-wide: the harness's one switch of what the check of this input does (the check is a
// plain function the shared reader calls).
uint8_t g_choice = 0;

template <class Report, class Build, class Lines>
void linesOf(Build build, Lines lines)
{
    Report r;
    RptLines out;
    if (build(&r))
        lines(r, &out);
}

void reports(Workspace* w)
{
    for (int filter = 0; filter < 3; ++filter)
        for (int32_t layer : {-1, 0, 1})
            linesOf<DcodeReport>([&](DcodeReport* r) { return Rpt_BuildDcodes(w, layer, filter, g_choice & 1, r); },
                                 [](const DcodeReport& r, RptLines* l) { Rpt_DcodeLines(r, l); });
    for (int mode = 0; mode < 3; ++mode)
        linesOf<NetlistReport>([&](NetlistReport* r) { return Rpt_BuildNetlist(w, mode, r); },
                               [&](const NetlistReport& r, RptLines* l) { Rpt_NetlistLines(w, r, l); });
    linesOf<TestPointReport>([&](TestPointReport* r) { return Rpt_BuildTestPoints(w, r); },
                             [](const TestPointReport& r, RptLines* l) { Rpt_TestPointLines(r, l); });
    linesOf<BomReport>([&](BomReport* r) { return Rpt_BuildBom(w, r); },
                       [](const BomReport& r, RptLines* l) { Rpt_BomLines(r, l); });
    for (int perImage = 0; perImage < 2; ++perImage)
        linesOf<CentroidReport>([&](CentroidReport* r) { return Rpt_BuildCentroids(w, perImage, r); },
                                [](const CentroidReport& r, RptLines* l) { Rpt_CentroidLines(r, l); });
    linesOf<SymbolReport>([&](SymbolReport* r) { return Rpt_BuildSymbols(w, r); },
                          [](const SymbolReport& r, RptLines* l) { Rpt_SymbolLines(r, l); });
    linesOf<PanelReport>([&](PanelReport* r) { return Rpt_BuildPanel(w, r), 1; },
                         [&](const PanelReport& r, RptLines* l) { Rpt_PanelLines(w, r, l); });
    if ((g_choice & 0x70) != 0)
        return;
    const std::string& folder = Fuzz_TempFolder("report_writers_");
    if (folder.empty())
        return;
    const std::string path = folder + "/report.rpt";
    Rpt_SaveDcodes(w, -1, g_choice >> 7, 0, path.c_str());
    Rpt_SaveNetlist(w, 0, path.c_str());
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Process-wide: the catalogue gives the reports their formats, opened once for the run.
    static const bool opened = Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision,
                                                   kMsgMinorRevision) == 0;
    (void)opened;
    g_choice = size > 0 ? data[size - 1] : 0; // a text file's last byte, its line end, keeps RS-274-X
    FuzzGbr_Read(data, size, g_choice & 1 ? kPlotRs274D : kPlotRs274X, reports);
    return 0;
}
