// The Fire 9XXX parameter and aperture blocks and the file of one layer.
#include "gerber/gbr_fire_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "apertures/ap_write_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_format_dialog.h"
#include "model/aperture_base.h"
#include "model/geom_types.h"
#include "core/str_text.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "walk/ext_design.h"

namespace {

// Apertures are described in 1/100,000 of the photoplotter unit: this many in one inch.
constexpr const char* kContourUnitsInch = "100000";
// The inch figure times 25.4, so both constants describe a contour in the same fine steps; 100000
// * 25.4 = 2540000.
constexpr const char* kContourUnitsMm = "2540000";

// The percent sign closes the parameter before the end-of-block character, so the line still reads
// as a G04 comment to anything that ignores parameters.
int line(GbrWriter* g, const std::string& text)
{
    const std::string full = "G04%" + text + "%" + g->eob + "\n";
    return Gbr_WriteWord(g, full.c_str());
}

std::string fileNameOnly(const std::string& path)
{
    // Only '/' separates directories: "out/top.gbr" gives "top.gbr", and a path without a slash
    // comes back whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The film box's width and height in whole inches, rounded: "FSZE=w,h;" (h,w with the axes swapped).
std::string filmSizeLine(const Workspace* w, bool swap)
{
    // Without settings both sizes are 0 and the line reads "FSZE=0,0;". Elements 0 and 2 give the
    // width, 1 and 3 the height, and fabs accepts the corners in either order.
    const int32_t* box = w && w->settings ? w->settings->filmBox : nullptr;
    const double inch = 12700000.0;
    // Converting to double before subtracting keeps opposite corners far apart from overflowing 32
    // bits. A span of 158750000 is 12.5 inches and is written as 13, since lround takes halves
    // away from zero.
    const long width = box ? std::lround(std::fabs(double(box[2]) - box[0]) / inch) : 0;
    const long height = box ? std::lround(std::fabs(double(box[1]) - box[3]) / inch) : 0;
    char text[64];
    std::snprintf(text, sizeof text, "FSZE=%ld,%ld;", swap ? height : width, swap ? width : height);
    return text;
}

// y min + y max of the layer's extents in the file's unit: with the axes swapped and mirrored the
// image lands back on the film shifted by this.
double swappedOffset(GbrWriter* g, Layer* layer)
{
    Box box{};
    if (!layer || !Ext_OfLayer(g->w, layer, &box, nullptr))
        return 0.0;
    // 12700000 units make an inch and 500000 a millimetre. Extents from 12700000 to 38100000 give
    // 4.0 in an inch file and 101.6 in a millimetre file.
    return (double(box.ymin) + box.ymax) / (g->unit == 1 ? 500000.0 : 12700000.0);
}

bool takenByStep(const std::vector<GbrFireStep>& steps, int32_t number)
{
    return std::any_of(steps.begin(), steps.end(), [&](const GbrFireStep& s) { return s.dcode == number; });
}

} // namespace

void Gbr_FirePickPolygonDcodes(const Workspace* w, int32_t numbers[4], const std::vector<GbrFireStep>& steps)
{
    const DcodeTable* table = Dcode_TableOf(w);
    // Starts at the higher of the two marks, or at -1 without a table so that index 0 comes first.
    // With highestDefined 12 and highestUsed 9 the picks are indexes 13 to 16; if a step file
    // holds 14, they are 13, 15, 16 and 17.
    int32_t index = table ? std::max(table->highestDefined, table->highestUsed) : -1;
    for (int k = 0; k < 4; ++k) {
        do
            ++index;
        while (takenByStep(steps, ApBase_DcodeIndexToNumber(index)));
        numbers[k] = ApBase_DcodeIndexToNumber(index);
    }
}

int Gbr_FireQuarterTurn(double angle)
{
    if (!std::isfinite(angle))
        return -1;
    // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270, quarter 3, on
    // the next line.
    const double turned = std::fmod(angle, 360.0);
    const double a = turned < 0 ? turned + 360.0 : turned;
    // Quarter 4 is tried as well, because an angle just under a full turn, such as 359.9995, lies
    // near 360 and not near 0; the remainder by 4 turns it into 0.
    for (int quarter = 0; quarter <= 4; ++quarter)
        if (std::fabs(a - quarter * 90.0) <= 0.001)
            return quarter % 4;
    return -1;
}

bool Gbr_FirePlanSteps(const Workspace* w, const std::string& path, std::vector<GbrFireStep>* steps)
{
    steps->clear();
    const PanelContext* panel = Pnl_Of(w);
    const DcodeTable* table = Dcode_TableOf(w);
    if (!panel || !table || !Pnl_GetFirstImage(panel))
        return false;
    // Runs on across the images and is never reset. The table is not marked when a step takes an
    // index, so this alone keeps two steps from getting the same D-code.
    int32_t next = 0;
    for (const PanelImage* image = Pnl_GetFirstImage(panel); image; image = image->next) {
        const int quarter = Gbr_FireQuarterTurn(image->angle);
        if (quarter < 0)
            return false;
        // A turn already planned needs no second step: images at 90, 0 and 90 degrees give two
        // steps, with rotations 1 and 0.
        if (std::any_of(steps->begin(), steps->end(), [&](const GbrFireStep& s) { return s.rotation == quarter; }))
            continue;
        while (next < table->capacity && !(table->IsUndefinedAt(next) && !table->IsUsed(next)))
            ++next;
        if (next >= table->capacity)
            return false;
        // Every step gets the same path, so one board file serves all turns and the steps differ
        // only in D-code and rotation.
        steps->push_back(GbrFireStep{path, ApBase_DcodeIndexToNumber(next++), quarter});
    }
    return true;
}

std::string Gbr_FireStepFileName(const char* path, int counter)
{
    char base[kPathMax];
    // The extension is stripped in place, hence the local copy; a null path counts as empty.
    // "out/top.gbr" with counter 3 becomes "out/top.s03".
    Str_CopyN(base, path ? path : "", sizeof base);
    Path_StripExtension(base);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".s%02d", counter);
    return std::string(base) + suffix;
}

namespace {

// The flashes that place each step file at the images of its turn: the point where the board's
// origin lands, less the origin turned with the board, so that the plotter's turn of the step file
// about its own zero puts every board point where the image puts it.
int flashSteps(GbrWriter* g, const std::vector<GbrFireStep>& steps)
{
    const PanelContext* panel = Pnl_Of(g->w);
    const DesignData* d = Dsn_Of(g->w);
    const int64_t ox = d ? d->originX : 0, oy = d ? d->originY : 0;
    for (const GbrFireStep& step : steps) {
        Gbr_SelectDcode(g, ApBase_DcodeNumberToIndex(step.dcode));
        Gbr_WriteWord(g, "G01");
        for (const PanelImage* image = Pnl_GetFirstImage(panel); image && !g->error; image = image->next) {
            if (Gbr_FireQuarterTurn(image->angle) != step.rotation)
                continue;
            // Each pass maps (x, y) to (-y, x). With the origin at (100, 20), an image at (1000,
            // 500) and one quarter turn, the turned origin is (-20, 100) and the flash goes to
            // (1020, 400); adding the two gives the image's position again. The sums stay in 64
            // bits until Geom_Narrow.
            int64_t tx = ox, ty = oy; // the origin turned by the step's quarter turns
            for (int k = 0; k < step.rotation; ++k) {
                const int64_t x = tx;
                tx = -ty;
                ty = x;
            }
            Gbr_WriteXY(g, Geom_Narrow(image->x - tx), Geom_Narrow(image->y - ty));
            Gbr_WriteBlock(g, "D03");
        }
    }
    return g->error;
}

} // namespace

int Gbr_FireWriteParameters(GbrWriter* g, const GbrFireFile& file)
{
    static const char* const kZeros[] = {"L", "T", "N"};
    char text[320];
    std::snprintf(text, sizeof text, "FILE=\"%s\";", fileNameOnly(file.path).c_str());
    line(g, text);
    line(g, "PAR.");
    line(g, g->incremental ? "MODE=I;" : "MODE=A;");
    line(g, g->unit == 1 ? "UNIT=M;" : "UNIT=I;");
    // The value indexes kZeros directly, so it must be 0, 1 or 2.
    line(g, std::string("ZERO=") + kZeros[g->zeros] + ";");
    std::snprintf(text, sizeof text, "FORM=%d.%d;", g->intDigits, g->decDigits);
    line(g, text);
    line(g, file.background == 1 ? "IMTP=NEGATIVE;" : "IMTP=POSITIVE;");
    const bool swap = Gbr_GetSwapAxes(g->w) != 0;
    if (Gbr_GetFilmSizeFlag(g->w))
        line(g, filmSizeLine(g->w, swap));
    line(g, "ADRS=Q;");
    if (swap) {
        line(g, "CROS=Y;");
        line(g, "MIRR=Y;");
        std::snprintf(text, sizeof text, "XOFS=%lf;", 0.0);
        line(g, text);
        std::snprintf(text, sizeof text, "YOFS=%lf;", swappedOffset(g, file.layer));
        line(g, text);
    } else {
        line(g, "MIRR=N;");
        line(g, "CROS=X;");
    }
    line(g, file.mirrored ? "EMUL=DOWN;" : "EMUL=UP;");
    std::snprintf(text, sizeof text, "XSCL=%f;", 1.0);
    line(g, text);
    std::snprintf(text, sizeof text, "YSCL=%f;", 1.0);
    line(g, text);
    std::snprintf(text, sizeof text, "POEX=%d,%d;", file.polygonDcodes[0], file.polygonDcodes[1]);
    line(g, text);
    std::snprintf(text, sizeof text, "POIN=%d,%d;", file.polygonDcodes[2], file.polygonDcodes[3]);
    line(g, text);
    // On a positive background (-1), data of polarity 1 paints and data of polarity -1 scratches;
    // on a negative background it is the other way round.
    const bool paint = (file.background == -1 && file.drawingPolarity == 1) ||
                       (file.background != -1 && file.drawingPolarity == -1);
    line(g, paint ? "MRGE=PAINT;" : "MRGE=SCRATCH;");
    const bool hasNext = !file.next.empty() && file.next != "-";
    const bool equalForm = g->w && g->w->settings && g->w->settings->fireNextEqual == 1;
    // The setting only doubles the equals sign, NEXT=="name" instead of NEXT="name"; the SUBF
    // lines below have it doubled in either case.
    std::snprintf(text, sizeof text, "NEXT=%s\"%s\";", equalForm ? "=" : "",
                  hasNext ? fileNameOnly(file.next).c_str() : "-");
    line(g, text);
    line(g, hasNext ? "NFLG=M;" : "NFLG=P;");
    for (const GbrFireStep& step : file.steps) {
        std::snprintf(text, sizeof text, "SUBF==%d,%d,\"%s\";", step.dcode, step.rotation,
                      fileNameOnly(step.path).c_str());
        line(g, text);
    }
    return line(g, "EOP.");
}

int Gbr_FireWriteApertures(GbrWriter* g)
{
    line(g, std::string("APR,") + (g->unit == 1 ? kContourUnitsMm : kContourUnitsInch) + ".");
    // The aperture classes write their descriptions to the file itself.
    if (Gbr_FlushWriter(g))
        return g->error;
    const DcodeTable* table = Dcode_TableOf(g->w);
    // An index that is used but has no aperture is passed over, and the first failed description
    // ends the loop. Without a table the block holds just its first and last lines.
    for (int32_t i = 0; table && i <= table->highestUsed && !g->error; ++i)
        if (table->IsUsed(i) && table->GetAperture(i))
            g->error = Ap_WriteGerberX(table->GetAperture(i), g->w, g->f, i) ? 1 : 0;
    return line(g, "EOA.");
}

int Gbr_FireWriteLayer(GbrWriter* g, Layer* layer, const GbrFireFile& file, const char* compositeName)
{
    // Null writes no header; an empty name passes the layer, any other name passes the name and no
    // layer.
    if (compositeName)
        Gbr_WriteHeaderComments(g, compositeName[0] ? nullptr : layer, compositeName[0] ? compositeName : nullptr);
    // The caller's file is const and may carry no layer, yet the parameter block needs one for
    // YOFS, so a copy takes it.
    GbrFireFile withLayer = file;
    withLayer.layer = layer;
    Gbr_FireWriteParameters(g, withLayer);
    Gbr_FireWriteApertures(g);
    // Forgets the selected D-code and asks for both coordinates, so that the first object does not
    // lean on state left by a file written earlier.
    g->currentDcode = -1;
    g->bothCoords = true;
    // The parameter block takes D-code numbers, while the writer keeps table indexes, so the same
    // four are converted here.
    for (int k = 0; k < 4; ++k)
        g->fireDcodes[k] = ApBase_DcodeNumberToIndex(file.polygonDcodes[k]);
    g->fireExteriorNext = g->fireInteriorNext = 0;
    if (file.vents) {
        g->firstCoord = true;
        Gbr_FireWriteVents(g, *file.vents);
        // A chain file before the last stops after its vents: no layer body and no M02, only the
        // flush of what is buffered.
        if (!file.layerData)
            return Gbr_FlushWriter(g);
    }
    if (file.steps.empty()) {
        Gbr_WriteLayerBody(g, layer, file.drawingPolarity);
    } else {
        // The board from its step files, then the panel's own objects.
        flashSteps(g, file.steps);
        // The flag holds for this one body call, which then writes the panel's objects, the board
        // having been placed by the flashes. It must be cleared again, or a later body from the
        // same writer would be taken for a panel's.
        g->panelPhase = true;
        Gbr_WriteLayerBody(g, layer, file.drawingPolarity);
        g->panelPhase = false;
    }
    return Gbr_WriteBlock(g, "M02");
}
