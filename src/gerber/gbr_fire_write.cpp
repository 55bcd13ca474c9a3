// The Fire 9XXX parameter and aperture blocks and the file of one layer.
#include "gerber/gbr_fire_write.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_format_dialog.h"
#include "model/aperture_base.h"

namespace {

// Apertures are described in 1/100,000 of the photoplotter unit: this many in one inch.
constexpr const char* kContourUnitsInch = "100000";
constexpr const char* kContourUnitsMm = "2540000";

int line(GbrWriter* g, const std::string& text)
{
    const std::string full = "G04%" + text + "%" + g->eob + "\n";
    return Gbr_WriteWord(g, full.c_str());
}

std::string fileNameOnly(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void Gbr_FirePickPolygonDcodes(const Workspace* w, int32_t numbers[4])
{
    const DcodeTable* table = Dcode_TableOf(w);
    const int32_t above = table ? std::max(table->highestDefined, table->highestUsed) : -1;
    for (int k = 0; k < 4; ++k)
        numbers[k] = Dcode_IndexToNumber(above + 1 + k);
}

int Gbr_FireWriteParameters(GbrWriter* g, const GbrFireFile& file)
{
    static const char* const kZeros[] = {"L", "T", "N"};
    char text[320];
    std::snprintf(text, sizeof text, "FILE=\"%s\";", fileNameOnly(file.path).c_str());
    line(g, text);
    line(g, "PAR.");
    line(g, g->incremental ? "MODE=I;" : "MODE=A;");
    line(g, g->unit == 1 ? "UNIT=M;" : "UNIT=I;");
    line(g, std::string("ZERO=") + kZeros[g->zeros] + ";");
    std::snprintf(text, sizeof text, "FORM=%d.%d;", g->intDigits, g->decDigits);
    line(g, text);
    line(g, file.background == 1 ? "IMTP=NEGATIVE;" : "IMTP=POSITIVE;");
    // STAND-IN: the film box and the swap of the axes are not kept by the settings yet
    // (Gbr_GetFilmSizeFlag and Gbr_GetSwapAxes answer 0), so FSZE, CROS=Y and the offsets are never
    // written.
    line(g, "ADRS=Q;");
    line(g, "MIRR=N;");
    line(g, "CROS=X;");
    line(g, file.mirrored ? "EMUL=DOWN;" : "EMUL=UP;");
    std::snprintf(text, sizeof text, "XSCL=%f;", 1.0);
    line(g, text);
    std::snprintf(text, sizeof text, "YSCL=%f;", 1.0);
    line(g, text);
    std::snprintf(text, sizeof text, "POEX=%d,%d;", file.polygonDcodes[0], file.polygonDcodes[1]);
    line(g, text);
    std::snprintf(text, sizeof text, "POIN=%d,%d;", file.polygonDcodes[2], file.polygonDcodes[3]);
    line(g, text);
    const bool paint = (file.background == -1 && file.drawingPolarity == 1) ||
                       (file.background != -1 && file.drawingPolarity == -1);
    line(g, paint ? "MRGE=PAINT;" : "MRGE=SCRATCH;");
    const bool hasNext = !file.next.empty() && file.next != "-";
    const bool equalForm = g->w && g->w->settings && g->w->settings->fireNextEqual == 1;
    std::snprintf(text, sizeof text, "NEXT=%s\"%s\";", equalForm ? "=" : "",
                  hasNext ? fileNameOnly(file.next).c_str() : "-");
    line(g, text);
    line(g, hasNext ? "NFLG=M;" : "NFLG=P;");
    return line(g, "EOP.");
}

int Gbr_FireWriteApertures(GbrWriter* g)
{
    line(g, std::string("APR,") + (g->unit == 1 ? kContourUnitsMm : kContourUnitsInch) + ".");
    // The aperture classes write their descriptions to the file itself.
    if (Gbr_FlushWriter(g))
        return g->error;
    const DcodeTable* table = Dcode_TableOf(g->w);
    for (int32_t i = 0; table && i <= table->highestUsed && !g->error; ++i)
        if (table->IsUsed(i) && table->GetAperture(i))
            g->error = Ap_WriteGerberX(table->GetAperture(i), g->w, g->f, i) ? 1 : 0;
    return line(g, "EOA.");
}

int Gbr_FireWriteLayer(GbrWriter* g, Layer* layer, const GbrFireFile& file, const char* compositeName)
{
    if (compositeName)
        Gbr_WriteHeaderComments(g, compositeName[0] ? nullptr : layer, compositeName[0] ? compositeName : nullptr);
    Gbr_FireWriteParameters(g, file);
    Gbr_FireWriteApertures(g);
    g->currentDcode = -1;
    g->bothCoords = true;
    Gbr_WriteLayerBody(g, layer, file.drawingPolarity);
    return Gbr_WriteBlock(g, "M02");
}
