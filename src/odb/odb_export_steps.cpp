/*
 * Builds the texts that go with an exported step beside its layers. Odb_AddStepFiles makes the
 * profile, the EDA header and, for a board, the netlist header, and appends them to the step's
 * kept files. The profile may be measured from the step's features, so the layers must be filled
 * before that call. The step header takes a separate way: Odb_PanelRepeats turns the panel images
 * into records, and Odb_FillStepHeader writes them into a text and parses that text into the
 * header.
 */
#include "odb/odb_export_steps.h"
#include "odb/odb_netlist.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "model/design_data.h"
#include "model/vertex.h"
#include "odb/odb_fexport.h"
#include "odb/odb_files.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_steprepeat.h"
#include "odb/odb_structured.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"

namespace {

// A box in inches; empty until a point is added.
struct InchBox {
    // The limits start reversed, so the first point added sets all four. The other members copy
    // xmin and xmax, which therefore have to be declared first.
    double xmin = std::numeric_limits<double>::max(), ymin = xmin;
    double xmax = -std::numeric_limits<double>::max(), ymax = xmax;
    // Testing x is enough, because Add changes both axes together.
    bool Empty() const { return xmin > xmax; }
    void Add(double x, double y)
    {
        xmin = std::min(xmin, x), ymin = std::min(ymin, y);
        xmax = std::max(xmax, x), ymax = std::max(ymax, y);
    }
};

// The box grows by stored coordinates: start and end of a line or arc, the first point and every
// element end of a surface's polygons, and the position alone for the other kinds.
void addFeature(InchBox& box, const OdbFeature& f)
{
    if (f.kind == OdbFeatureKind::Surface) {
        for (const OdbPolygon& p : f.polygons) {
            box.Add(p.x, p.y);
            for (const OdbContourElem& e : p.elements)
                box.Add(e.x, e.y);
        }
        return;
    }
    box.Add(f.x, f.y);
    if (f.kind == OdbFeatureKind::Line || f.kind == OdbFeatureKind::Arc)
        box.Add(f.xe, f.ye);
}

InchBox featureBox(const OdbStepDir& step)
{
    InchBox box;
    for (const auto& layer : step.layers) {
        for (const OdbFeature& f : layer->features.features)
            addFeature(box, f);
    }
    return box;
}

// Starts at the lower left corner, runs up, right, down and back to the start, so the fourth
// element closes the contour. A box of one point gives a contour of zero size.
OdbPolygon boxContour(const InchBox& b)
{
    OdbPolygon p;
    p.x = b.xmin, p.y = b.ymin;
    const double corners[4][2] = {{b.xmin, b.ymax}, {b.xmax, b.ymax}, {b.xmax, b.ymin}, {b.xmin, b.ymin}};
    for (const auto& c : corners)
        p.elements.push_back(OdbContourElem{false, c[0], c[1], 0, 0, false});
    return p;
}

// The border outline, closed; false when it has fewer than three points.
bool borderContour(const SList* border, OdbPolygon* out)
{
    const Vertex* v = Vtx_First(border);
    if (!v)
        return false;
    out->x = Odb_ExportInch(v->x), out->y = Odb_ExportInch(v->y);
    for (v = Vtx_Next(v); v; v = Vtx_Next(v))
        out->elements.push_back(OdbContourElem{false, Odb_ExportInch(v->x), Odb_ExportInch(v->y), 0, 0, false});
    // The first vertex is the start and not an element, so two elements mean three points. On
    // false, `out` may already be partly filled; profileText then replaces it whole.
    if (out->elements.size() < 2)
        return false;
    const OdbContourElem& last = out->elements.back();
    // Start and end went through the same conversion, so an exact comparison tells whether the
    // border already closes. A border A, B, C gets A as its third element.
    if (last.x != out->x || last.y != out->y)
        out->elements.push_back(OdbContourElem{false, out->x, out->y, 0, 0, false});
    return true;
}

void addBox(InchBox& box, const Box& b)
{
    box.Add(Odb_ExportInch(b.xmin), Odb_ExportInch(b.ymin));
    box.Add(Odb_ExportInch(b.xmax), Odb_ExportInch(b.ymax));
}

// The panel's own outline when it has a size, else every placed board.
void addPanel(InchBox& box, const PanelContext* panel)
{
    if (!panel)
        return;
    const PanelSettings* s = panel->settings;
    // Both sizes must be positive; with one of them zero the boxes of the placed images are used
    // instead.
    if (s && s->width > 0 && s->height > 0) {
        addBox(box, s->Outline());
        return;
    }
    for (const PanelImage* i = panel->images.first; i; i = i->next)
        addBox(box, i->box);
}

std::string profileText(Workspace* w, const OdbStepDir& step, bool panelStep)
{
    OdbPolygon outline;
    DesignData* d = Dsn_Of(w);
    // The order of the tests matters: a panel step never tries the design's border, and the border
    // is read only after the null test of the design.
    if (panelStep || !d || !borderContour(d->border, &outline)) {
        InchBox box = featureBox(step);
        if (panelStep)
            addPanel(box, Pnl_Of(w));
        // Without any point the box still holds its reversed limits, which must not reach the
        // file; the origin turns it into a contour of zero size.
        if (box.Empty())
            box.Add(0, 0);
        outline = boxContour(box);
    }
    OdbFeaturesFile profile;
    OdbFeature surface;
    surface.kind = OdbFeatureKind::Surface;
    surface.polygons.push_back(std::move(outline));
    profile.features.push_back(std::move(surface));
    return Odb_FeaturesText(profile);
}

// Appends without looking for the same name, so running Odb_AddStepFiles twice on a step would
// keep its files twice.
void keep(OdbStepDir& step, const std::string& name, const std::string& text)
{
    step.kept.push_back(OdbKeptFile{name, text, text, false});
}

} // namespace

std::string Odb_StepHeaderText(const std::vector<OdbStepRepeat>& repeats)
{
    std::string text = "X_DATUM=0\nY_DATUM=0\nX_ORIGIN=0\nY_ORIGIN=0\n";
    OdbStepHeader records;
    for (const OdbStepRepeat& r : repeats)
        Odb_AddStepRepeat(records, r);
    // Each block brings its own blank line in front. Without repeats this one is left out whole,
    // and a single blank line separates origin and margins.
    if (!repeats.empty())
        text += "\n" + Odb_StructuredText(records);
    text += "\nTOP_ACTIVE=0\nBOTTOM_ACTIVE=0\nRIGHT_ACTIVE=0\nLEFT_ACTIVE=0\nONLINE_DRC_NAME=\n";
    // Two prefixes times five settings give ten lines, from ONLINE_DRC_MODE=DISABLED to
    // ONLINE_NET_BEEP_TONE=0.
    for (const char* kind : {"ONLINE_DRC_", "ONLINE_NET_"}) {
        for (const char* pair : {"MODE=DISABLED", "STAT=GREEN", "TIME=0", "BEEP_VOL=0", "BEEP_TONE=0"})
            text += std::string(kind) + pair + "\n";
    }
    return text;
}

void Odb_FillStepHeader(OdbKeyFile& header, const std::vector<OdbStepRepeat>& repeats)
{
    header.Clear();
    // Read from its own text, the header writes back in this order.
    Odb_ParseStructuredText(header, "stephdr", Odb_StepHeaderText(repeats), nullptr);
}

// Every record names the same step; no panel gives an empty list. An image angle of 450.7 is cut
// to 450, reduced to 90 and negated to -90, so the result stays between -360 and 360, both
// excluded.
std::vector<OdbStepRepeat> Odb_PanelRepeats(Workspace* w, const std::string& step)
{
    std::vector<OdbStepRepeat> repeats;
    const PanelContext* panel = Pnl_Of(w);
    for (const PanelImage* i = panel ? panel->images.first : nullptr; i; i = i->next) {
        OdbStepRepeat r;
        r.name = step;
        r.x = Odb_ExportInch(i->x), r.y = Odb_ExportInch(i->y);
        r.nx = r.ny = 1;
        // The design turns counter-clockwise, ODB++ clockwise; whole degrees.
        r.angle = -std::fmod(std::trunc(i->angle), 360.0);
        r.mirror = i->mirror != 0;
        repeats.push_back(r);
    }
    return repeats;
}

// A default-constructed netlist has nothing added to it, so its text is the header alone.
std::string Odb_NetlistHeaderText()
{
    return Odb_NetlistText(OdbNetlistFile{});
}

std::string Odb_EdaHeaderText(const std::vector<std::string>& layerNames, std::time_t now)
{
    char date[32] = "";
    std::tm local{};
    // When the time can't be converted, the date stays empty and the first line is just "# ".
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    std::string text = std::string("# ") + date + "\n#\nHDR Trazel\n";
    // Without layer names the text ends after the HDR line. Names "top" and "bot" add "LYR top
    // bot" and a closing "#" line.
    if (layerNames.empty())
        return text;
    text += "LYR";
    for (const std::string& name : layerNames)
        text += " " + name;
    return text + "\n#\n";
}

void Odb_AddStepFiles(Workspace* w, OdbStepDir& step, const std::vector<std::string>& layerNames, bool panelStep)
{
    keep(step, "profile", profileText(w, step, panelStep));
    keep(step, "eda/data", Odb_EdaHeaderText(layerNames, std::time(nullptr)));
    if (!panelStep)
        keep(step, "netlists/cadnet/netlist", Odb_NetlistHeaderText());
}
