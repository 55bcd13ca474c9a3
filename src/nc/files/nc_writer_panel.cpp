// The NC export of a panel: the board's elements once per step-and-repeat image, or once as a
// pattern that the Excellon (M25 ... M01, M02, M08) or SM (M31 ... M50/M60/M90, M30) reader
// copies to every image; the images in the order of the step-and-repeat setting; and the tool
// report beside an export with included tool descriptions.
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/xf_point.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_sr_order.h"
#include "nc/files/internal/nc_writer_state.h"

namespace {

constexpr int kFileTypeErrorLog = 1007; // the tool report takes its extension

} // namespace

namespace ncw {

bool isMarker(const NcElement* e) { return e->type == kNcOptionalStop || e->type == kNcOperatorMessage; }

// The owner of every stop and message: the nearest element before it of its own kind (board or
// panel) that is not a stop or message, else the nearest one after it; none when there is none.
void findOwners(Writer& wr)
{
    const NcElement* last[2] = {nullptr, nullptr};
    std::vector<const NcElement*> waiting[2];
    for (const NcElement* e = Nc_FirstElement(wr.layer->ncElements); e; e = e->next) {
        const int k = e->panel ? 1 : 0;
        if (!isMarker(e)) {
            for (const NcElement* m : waiting[k])
                wr.owners[m] = e;
            waiting[k].clear();
            last[k] = e;
        } else if (last[k]) {
            wr.owners[e] = last[k];
        } else {
            waiting[k].push_back(e);
        }
    }
}

const NcElement* ownerOf(const Writer& wr, const NcElement* e)
{
    if (!isMarker(e))
        return e;
    auto it = wr.owners.find(e);
    return it == wr.owners.end() ? nullptr : it->second;
}

// A turn as a count of quarter turns (0 to 3); -1 for an angle that is no quarter turn (within
// 0.001 degree).
int quarterTurns(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    for (int q = 0; q <= 4; ++q)
        if (std::fabs(a - 90.0 * q) <= 0.001)
            return q % 4;
    return -1;
}

// The step-and-repeat codes of a quarter-turn count, as the readers turn the copies: with axes
// swapped the copy is mirrored first, so M70M90 (Excellon) and M60 (SM) turn a quarter turn
// counter-clockwise.
const char* excellonTurn(int q) { return q == 1 ? "M70M90" : q == 2 ? "M80M90" : q == 3 ? "M70M80" : ""; }
const char* smTurn(int q) { return q == 1 ? "M60" : q == 2 ? "M90" : q == 3 ? "M60M90" : "M50"; }

// The copies of a pattern. The reader copies what was written (Excellon: the board as the first
// image places it; SM: the board as it is) turned by a quarter count and moved by an offset; each
// copy must land where its image places the board. Excellon offsets are written as steps from the
// previous copy (the first image is the pattern itself), SM offsets as they are.
bool patternSteps(Writer& wr)
{
    const std::vector<const PanelImage*>& images = wr.images;
    if (images.empty())
        return false;
    // Any board point serves: the design origin, which every image places at its location.
    const DesignData* d = Dsn_Of(wr.w);
    const GeomPoint origin = d ? GeomPoint {d->originX, d->originY} : GeomPoint {0, 0};
    const PanelImage* keep = wr.image;
    wr.image = wr.sm ? nullptr : images.front();
    const GeomPoint pattern = wr.placed(origin);
    wr.image = keep;
    const double firstAngle = wr.sm ? 0.0 : Pnl_ImageGetAngle(images.front());
    std::vector<PatternStep> steps;
    int64_t runX = 0, runY = 0; // the reader's running offset (Excellon)
    for (size_t k = wr.sm ? 0 : 1; k < images.size(); ++k) {
        const int q = quarterTurns(Pnl_ImageGetAngle(images[k]) - firstAngle);
        if (q < 0)
            return false; // no code turns the copy this way: the images are written one by one
        GeomPoint turned = pattern;
        XfPoint_TransformPoint(0, 0, 0, 0, 90.0 * q, 0, &turned);
        GeomPoint placedOrigin = origin;
        Pnl_ImageMapPoint(wr.w, images[k], &placedOrigin);
        const int32_t px = NcWriter_Snap(wr.o, NcFile_Add(placedOrigin.x, -int64_t {wr.o.toolingX} - turned.x));
        const int32_t py = NcWriter_Snap(wr.o, NcFile_Add(placedOrigin.y, -int64_t {wr.o.toolingY} - turned.y));
        PatternStep step {px, py, q};
        if (!wr.sm) {
            step.x = NcWriter_Snap(wr.o, NcFile_Clamp(px - runX));
            step.y = NcWriter_Snap(wr.o, NcFile_Clamp(py - runY));
            // The reader repeats only on a step that moves.
            if (step.x == 0 && step.y == 0)
                return false;
            runX += step.x;
            runY += step.y;
        }
        steps.push_back(step);
    }
    wr.steps = steps;
    return true;
}

void openPattern(Writer& wr)
{
    if (wr.sm) {
        wr.line("XYM50M30");
        wr.pointSuffix = "M31"; // the pattern starts with its first point
        wr.image = nullptr;
    } else {
        wr.image = wr.images.front();
        wr.patternWanted = true; // M25 goes before the first element, after its tool line
    }
}

void closePattern(Writer& wr)
{
    if (wr.sm) {
        for (size_t k = 0; k < wr.steps.size(); ++k) {
            const PatternStep& s = wr.steps[k];
            wr.line("X" + NcWriter_FormatCoord(wr.o, s.x) + "Y" + NcWriter_FormatCoord(wr.o, s.y) + smTurn(s.quarter) +
                    (k + 1 == wr.steps.size() ? "M30" : ""));
        }
        wr.pointSuffix.clear();
        return;
    }
    if (!wr.patternOpen)
        return;
    wr.line("M01");
    for (const PatternStep& s : wr.steps)
        wr.line("M02X" + NcWriter_FormatCoord(wr.o, s.x) + "Y" + NcWriter_FormatCoord(wr.o, s.y) + excellonTurn(s.quarter));
    wr.line("M02");
    wr.line("M08");
    wr.patternOpen = false;
}

// The elements of one tool in one pass in writing order: without panel images its board
// elements; with them its panel elements before its first board element, its board elements
// (once per image, or once as a pattern) and then its other panel elements.
struct ToolRun {
    std::vector<const NcElement*> before, board, after;
};

ToolRun toolRun(const Writer& wr, const NcTool* tool, int pass)
{
    ToolRun run;
    for (const NcElement* e = Nc_FirstElement(wr.layer->ncElements); e; e = e->next) {
        const NcElement* owner = ownerOf(wr, e);
        if (!owner || owner->tool != tool->number || !belongsToPass(wr, owner, pass))
            continue;
        if (!e->panel)
            run.board.push_back(e);
        else if (!wr.images.empty())
            (run.board.empty() ? run.before : run.after).push_back(e);
    }
    return run;
}

void writePass(Writer& wr, const std::vector<const NcTool*>& used, int pass)
{
    wr.previous = nullptr;
    for (const NcTool* tool : used) {
        if (wr.stopping())
            break;
        const ToolRun run = toolRun(wr, tool, pass);
        auto emit = [&](const NcElement* e) {
            if (wr.stopping())
                return;
            if (wr.sm)
                smElement(wr, e, tool);
            else
                excellonEmit(wr, e, tool, pass);
        };
        wr.image = nullptr;
        for (const NcElement* e : run.before)
            emit(e);
        if (!run.board.empty()) {
            if (wr.images.empty()) {
                for (const NcElement* e : run.board)
                    emit(e);
            } else if (wr.usePattern) {
                openPattern(wr);
                for (const NcElement* e : run.board)
                    emit(e);
                closePattern(wr);
                wr.patternWanted = false;
            } else {
                for (const PanelImage* image : wr.images) {
                    wr.image = image;
                    for (const NcElement* e : run.board)
                        emit(e);
                }
            }
        }
        wr.image = nullptr;
        for (const NcElement* e : run.after)
            emit(e);
    }
}

} // namespace ncw

std::vector<const PanelImage*> NcExport_ImageOrder(const Workspace* w, int32_t pattern)
{
    std::vector<SrImageNode> nodes;
    for (const PanelImage* i = Pnl_GetFirstImage(Pnl_Of(w)); i; i = i->next) {
        const GeomPoint at = Pnl_ImageGetLoc(i);
        nodes.push_back({i, at.x, at.y});
    }
    std::vector<const PanelImage*> out;
    for (const SrImageNode& n : NcEd_OrderSrNodes(nodes, pattern))
        out.push_back(static_cast<const PanelImage*>(n.image));
    return out;
}

std::string NcExport_ToolReportText(const char* exportPath, const char* toolFile, int32_t units,
                                    const std::vector<NcUsedToolEntry>& tools)
{
    char text[kMsgBufferSize];
    std::string out;
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 1), exportPath ? exportPath : "");
    out += std::string(text) + "\n" + Msg_GetText(kMsgNcExport, 2) + "\n";
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 3), toolFile ? toolFile : "");
    out += std::string(text) + "\n\n" + Msg_GetText(kMsgNcExport, 4) + "\n===================\n";
    for (const NcUsedToolEntry& t : tools) {
        std::snprintf(text, sizeof text, " %-3d        %0.3lf\n", t.id,
                      units == 1 ? t.size / 500000.0 : t.size / 12700000.0);
        out += text;
    }
    return out;
}

std::string NcExport_ToolReportPath(Workspace* w, const char* exportPath)
{
    std::string extension = Model_Services().fileTypeExtension(w, kFileTypeErrorLog);
    if (!extension.empty() && extension[0] != '.')
        extension.insert(0, ".");
    if (extension.empty())
        extension = ".err";
    const std::string path = exportPath ? exportPath : "";
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    std::string report = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
    report += extension;
    // An export that already carries that extension keeps its file: the report takes a second one.
    if (strcasecmp(report.c_str(), path.c_str()) == 0)
        report = path + extension;
    return report;
}
