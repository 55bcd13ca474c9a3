// The layer output files: names, the folder, the DRILL, SKIP, MASK, STEP and size files.
#include "aoi/aoi_out.h"

#include <unistd.h>

#include <cstdio>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_img.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_path.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_setup.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/steprpt.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_replace.h"

namespace {

// Builds the station's files for one scan shape and puts them in the layer folder.
// AoiOut_WriteShape leads: it checks the numbers, marks frames covered by zones, has the images
// written, then makes the drill, skip, mask and step contents and writes those that are not empty.
// The content builders return strings and touch no disk, while AoiOut_FileName decides the names
// used here under convention 1 or 2. The frames' skip flags are shared state: marking sets them
// and AoiOut_SkipBytes clears them, so the order of those calls matters.
constexpr int kModule = 632;

// Zero-padded number for a file name: digits(7, 3, 999) gives "007". Zero, negatives and values
// above high give an empty string, so a name part cannot grow past its width.
std::string digits(int32_t value, int width, int32_t high)
{
    if (value < 1 || value > high)
        return "";
    char text[16];
    snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

double mils(int32_t units) { return static_cast<double>(units) / kAoiUnitsPerMil; }

// Callers pass four values even when the format prints two; snprintf ignores surplus arguments.
std::string line(const char* format, double a, double b, double c, double d)
{
    char text[160];
    snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

bool writeFile(const AoiOutRun& run, const std::string& name, const std::string& bytes)
{
    const std::string path = AoiPath_Join(run.folder, name);
    // An empty name would make the folder itself the target, so it counts as a failure like a
    // write that did not succeed.
    if (!name.empty() && Os_ReplaceFile(path.c_str(), bytes.data(), bytes.size(), nullptr, nullptr))
        return true;
    Msg_ReportMessage(kSevError, kModule, 6, path.c_str());
    return false;
}

// The drill layer the set-up names: an NC layer of that name.
const Layer* drillLayer(const AoiOutRun& run)
{
    const Layer* l = run.w && run.w->layers ? Layer_FindByName(run.w->layers, run.layer->drill) : nullptr;
    return l && l->type == kLayerTypeNc ? l : nullptr;
}

// Runs before the shape's files are written: a shape numbered 100 or a grid of 1000 columns is
// reported and refused, since its files could not be named within the fixed widths.
bool numbersFit(const AoiShape& shape)
{
    if (shape.number < 1 || shape.number > 99) {
        Msg_ReportMessage(kSevError, kModule, 2, shape.number);
        return false;
    }
    if (shape.xFrames > 999 || shape.yFrames > 999) {
        Msg_ReportMessage(kSevError, kModule, 3, shape.number, shape.xFrames, shape.yFrames);
        return false;
    }
    return true;
}

} // namespace

bool AoiOut_Convention(const AoiCtx& ctx, int* out)
{
    std::string value;
    if (!AoiIni_FileConvention(ctx.machine, &value)) {
        *out = 2;
        return true;
    }
    *out = AoiText_ToInt(value.c_str());
    // An unsupported value is still stored in out, so the caller must go by the return value.
    return *out == 1 || *out == 2;
}

std::string AoiOut_FileName(const AoiOutRun& run, AoiOutKind kind, const AoiShape* shape, const AoiFrame* frame)
{
    const bool c2 = run.convention == 2;
    if (run.convention != 1 && !c2)
        return "";
    const std::string nn = shape ? digits(shape->number, 2, 99) : "";
    if (kind != kAoiOutInfo && (!shape || nn.empty()))
        return "";
    switch (kind) {
    case kAoiOutImage: {
        if (!frame)
            return "";
        if (!c2)
            return "R" + std::to_string(run.number) + "." + std::to_string(frame->sequence);
        // Shape 3, column 12, row 7 gives "03012007.BMR"; the fixed widths keep different frames
        // from sharing a name.
        const std::string column = digits(frame->column, 3, 999), row = digits(frame->row, 3, 999);
        return column.empty() || row.empty() ? "" : nn + column + row + ".BMR";
    }
    case kAoiOutDrill:
        return "DRILL" + nn + ".DAT";
    case kAoiOutSkip:
        return c2 ? "SKIP" + nn + ".DAT" : "SKIP.DAT";
    case kAoiOutMask:
        return "MASK" + nn + ".DAT";
    case kAoiOutStep:
        return "STEP" + nn + ".DAT";
    case kAoiOutInfo:
        return c2 ? "INF.DAT" : "INF." + std::to_string(run.number);
    }
    return "";
}

void AoiOut_StationPoint(const AoiLayerSetup* layer, const AoiShape& shape, int32_t x, int32_t y, double* sx,
                         double* sy)
{
    const GeomPoint p = AoiLayer_RelPoint(layer, x, y, shape.origin.x, shape.origin.y);
    *sx = mils(p.x);
    *sy = mils(p.y);
}

std::string AoiOut_DrillText(const AoiOutRun& run, const AoiShape& shape)
{
    const Layer* l = drillLayer(run);
    std::string hits;
    int32_t count = 0;
    for (const NcElement* e = l ? Nc_FirstElement(l->ncElements) : nullptr; e; e = e->next) {
        if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
            continue;
        const NcTool* tool = NcTool_FindTool(l->ncTable, e->tool);
        // A hit whose tool is not in the layer's table is still listed, with size 0.00.
        const double size = tool ? mils(tool->size) : 0.0;
        for (const NcPoint* p = e->points ? static_cast<const NcPoint*>(e->points->head) : nullptr; p; p = p->next) {
            // A shape lists the hits inside its own box, so a hit in two overlapping boxes appears
            // in both files.
            if (!Geom_PointInBox(p->x, p->y, shape.box))
                continue;
            double sx = 0, sy = 0;
            AoiOut_StationPoint(run.layer, shape, p->x, p->y, &sx, &sy);
            char text[128];
            snprintf(text, sizeof text, "H %8.2f %8.2f %8.2f %s\n", sx, sy, size, e->type == kNcPlatedDrill ? "P" : "N");
            hits += text;
            count++;
        }
    }
    // A missing drill layer ends up here too, as the loop over a null element does not run; the
    // empty text means no file.
    if (count == 0)
        return "";
    char head[32];
    snprintf(head, sizeof head, "%-10d\n", count); // the count over ten blanks, as the station's files have it
    return head + hits;
}

std::string AoiOut_SkipBytes(AoiShape* shape)
{
    std::string entries;
    uint32_t count = 0;
    for (AoiNode<AoiFrame>* n = shape->frames.head; n; n = n->next) {
        AoiFrame* f = n->data;
        if (!f->skipped)
            continue;
        // The flag is cleared as it is read, so a second call without new marking returns an empty
        // string.
        f->skipped = 0;
        // Two bytes per value, low byte first: column 3, row 260 gives 03 00 04 01.
        for (int32_t v : {f->column, f->row}) {
            entries += static_cast<char>(v & 0xFF);
            entries += static_cast<char>((v >> 8) & 0xFF);
        }
        count++;
    }
    if (count == 0)
        return "";
    return std::string {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF)} + entries;
}

std::string AoiOut_MaskText(const AoiOutRun& run, const AoiShape& shape)
{
    if (shape.zones.count == 0)
        return "";
    std::string text = std::to_string(shape.zones.count) + "\n";
    for (const AoiNode<AoiExclZone>* n = shape.zones.head; n; n = n->next) {
        const Box& b = n->data->box;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        AoiOut_StationPoint(run.layer, shape, b.xmin, b.ymin, &x1, &y1);
        AoiOut_StationPoint(run.layer, shape, b.xmax, b.ymax, &x2, &y2);
        text += line("%8.2f %8.2f %8.2f %8.2f\n", x1, y1, x2, y2);
    }
    return text;
}

std::string AoiOut_StepText(const AoiOutRun& run)
{
    if (!run.w || StepRpt_CountUsed(run.w) == 0)
        return "";
    const int free = StepRpt_FindFree(run.w);
    // The index in front of the free one, or the last index when the table is full: a free index
    // of 3 gives 2.
    const int index = free == kStepRptFull ? kStepRptIndexes - 1 : free - 1;
    std::string text;
    int32_t dx = 0, dy = 0;
    // A null offset starts the walk and the one returned last continues it; dx and dy are passed
    // along to receive the distances written below.
    for (const StepRptOffset* o = StepRpt_NextOffset(run.w, index, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(run.w, index, &dx, &dy, o))
        text += line("%10.2f %10.2f   0\n", mils(dx), mils(dy), 0, 0);
    return text;
}

// Flags are set here but not reset, so frames marked earlier stay marked. A frame that a zone
// covers in part keeps its flag as it was.
void AoiOut_MarkZoneFrames(AoiShape* shape)
{
    for (AoiNode<AoiFrame>* f = shape->frames.head; f; f = f->next)
        for (const AoiNode<AoiExclZone>* z = shape->zones.head; z; z = z->next)
            if (Geom_BoxInBox(f->data->box, z->data->box) == 1)
                f->data->skipped = 1;
}

// Stops at the first failure that counts and leaves the files already written; AoiOut_WriteLayer
// clears the folder then.
bool AoiOut_WriteShape(AoiOutRun* run, AoiShape* shape)
{
    if (!shape->frames.count || !numbersFit(*shape))
        return false;
    AoiOut_MarkZoneFrames(shape);
    if (!AoiImg_WriteImages(run, shape))
        return false;
    const std::string drill = AoiOut_DrillText(*run, *shape);
    if (!drill.empty() && !writeFile(*run, AoiOut_FileName(*run, kAoiOutDrill, shape), drill))
        return false;
    const std::string skip = AoiOut_SkipBytes(shape);
    if (!skip.empty() && !writeFile(*run, AoiOut_FileName(*run, kAoiOutSkip, shape), skip))
        return false;
    const std::string mask = AoiOut_MaskText(*run, *shape);
    if (!mask.empty())
        writeFile(*run, AoiOut_FileName(*run, kAoiOutMask, shape), mask); // a mask not written is left out
    const std::string step = AoiOut_StepText(*run);
    return step.empty() || writeFile(*run, AoiOut_FileName(*run, kAoiOutStep, shape), step);
}
