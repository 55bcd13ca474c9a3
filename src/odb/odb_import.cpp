// The conversion driver of the ODB++ import.
#include "odb/odb_import.h"

#include <memory>

#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "designfile/dsn_aside.h"
#include "designfile/dsn_defaults.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "odb/odb_contour.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"
#include "odb/odb_components.h"
#include "odb/odb_eda_nets.h"
#include "odb/odb_fimport.h"
#include "odb/odb_job.h"
#include "odb/odb_links.h"
#include "odb/odb_notes.h"
#include "odb/odb_place.h"
#include "odb/odb_string.h"
#include "paneldata/pnl_data.h"

namespace {

// What the steps of one conversion share. An index into rows is the matrix row number under which
// links finds a layer, so the order of rows must not change once makeLayers has filled it.
struct Conversion {
    Workspace* w;
    OdbJob& job;
    OdbImportReport& report;
    OdbLayerLinks links;
    OdbApertureCache apertures;
    std::vector<const OdbMatrixLayer*> rows;
};

// One design layer per row; component rows get none. The first and last copper layers are the
// two sides of one pair.
int makeLayers(Conversion& c)
{
    // The top and bottom assignment works on a copy, so the job's own matrix stays as read. Its
    // result is matched to the rows by index.
    std::unique_ptr<OdbMatrixFile> matrix(c.job.Matrix().Clone());
    const std::vector<OdbRowAssignment> assigned = Odb_AssignTopBottom(*matrix);
    c.rows = c.job.Matrix().Layers();
    for (size_t i = 0; i < c.rows.size() && i < assigned.size(); ++i) {
        if (assigned[i].designType < 0)
            continue;
        OdbLayerLink* link = c.links.NewLayer(c.rows[i]->name, assigned[i].designType, static_cast<int>(i));
        if (!link)
            continue;
        link->drill = c.rows[i]->type == kOdbTypeDrill;
        link->rout = c.rows[i]->type == kOdbTypeRout;
        ++c.report.layers;
    }
    // Pairing needs a second pass because a row's partner may come later and have no layer yet in
    // the first. A pair is set when both rows got one.
    for (size_t i = 0; i < assigned.size(); ++i) {
        OdbLayerLink* a = c.links.ForRow(static_cast<int>(i));
        OdbLayerLink* b = assigned[i].pairedRow >= 0 ? c.links.ForRow(assigned[i].pairedRow) : nullptr;
        if (a && b)
            a->base->paired = b->base;
    }
    return c.report.layers;
}

// Case is ignored and the first match wins; -1 when no row has the name.
int rowOf(const Conversion& c, const std::string& name)
{
    for (size_t i = 0; i < c.rows.size(); ++i) {
        if (Odb_EqualsNoCase(c.rows[i]->name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// A layer without a design layer (a component layer) gives its notes its own name.
void convertNotes(Conversion& c, const OdbStepDir& step, const OdbLayerDir& layer, const OdbLayerLink* link)
{
    for (const OdbKeptFile& k : layer.kept) {
        if (k.name != "notes")
            continue;
        const std::string shown = step.name + "/layers/" + layer.name + "/notes";
        c.report.notes += Odb_ImportNotes(c.w, Odb_ParseNotes(k.text, &c.job.Log(), shown),
                                        link && link->base ? link->base->name : layer.name);
    }
}

// The panel's own lists, which its frame and coupons go to; null for a board step.
struct PanelTargets {
    SList* items;
    SList* nodes;
};

void convertLayer(Conversion& c, const OdbStepDir& step, const OdbLayerDir& layer,
                  const std::vector<OdbPlacement>& placements, std::vector<OdbMadeLayer>* made,
                  const PanelTargets* panel = nullptr)
{
    OdbLayerLink* link = c.links.ForRow(rowOf(c, layer.name));
    // Notes are taken before the checks below, so a layer without features or without a design
    // layer still keeps its notes.
    if (!panel)
        convertNotes(c, step, layer, link);
    if (!link || !layer.hasFeatures || (panel && (link->drill || link->rout)))
        return;
    // A link belongs to a matrix row and serves that layer in every step, so it is reset before
    // each step's features are read into it.
    c.links.Reset(*link);
    c.job.Log().BeginFile(step.name + "/layers/" + layer.name + "/features");
    OdbLayerImport in;
    in.w = c.w, in.apertures = &c.apertures, in.links = &c.links, in.link = link;
    in.placements = &placements, in.log = &c.job.Log();
    if (panel)
        in.intoItems = panel->items, in.intoNodes = panel->nodes;
    in.tools = layer.hasTools ? &layer.tools : nullptr;
    in.font = &c.job.Font();
    // The references captured here stay valid because the import object that holds the function
    // ends with this call.
    in.expand = [&c, &step, &layer](const std::string& text, double x, double y) {
        return Odb_ExpandDynamicText(text, c.job.DynamicContext(&step, &layer, x, y));
    };
    if (made) {
        // The entry carries the layer's name because layers that returned early add none, so
        // positions here do not match those in the step.
        made->push_back(OdbMadeLayer{layer.name, {}});
        in.made = &made->back().made;
    }
    Odb_ImportLayerFeatures(in, layer.features);
    // The counts start at zero for each layer and are summed into the report of the whole
    // conversion.
    c.report.items += in.items, c.report.nodes += in.nodes, c.report.hits += in.hits;
    c.report.millPaths += in.millPaths, c.report.dropped += in.dropped;
}

// The first island of the profile, through the first explicit placement, is the board's border.
void profileToBorder(Conversion& c, const OdbStepDir& step, const std::vector<OdbPlacement>& placements)
{
    const OdbKeptFile* kept = nullptr;
    for (const OdbKeptFile& k : step.kept) {
        if (k.name == "profile")
            kept = &k;
    }
    // A step without an explicit placement in front leaves the design's border alone.
    if (!kept || placements.empty() || placements.front().origin != OdbPlaceOrigin::Explicit)
        return;
    OdbFeaturesFile profile;
    Odb_ParseFeaturesText(profile, step.name + "/profile", kept->text, &c.job.Log());
    for (const OdbFeature& f : profile.features) {
        const std::vector<OdbIsland> islands = f.kind == OdbFeatureKind::Surface ? Odb_SurfaceIslands(f) : std::vector<OdbIsland>();
        // Features that are no surface or have no island are passed over until one has an outline.
        if (islands.empty())
            continue;
        OdbTransform t = placements.front().transform;
        t.originX = placements.front().offset.x, t.originY = placements.front().offset.y;
        // Just the outline of the first island is converted; its holes and any further islands are
        // left out.
        PEGeom g = Odb_PolygonToGeom(*islands.front().outline, profile.units, &t);
        SList* outline = g ? PolyEng_OutlineVertices(g, PolyEng_ApertureArcDeviation()) : nullptr;
        if (outline)
            Dsn_SetBorderOutline(c.w, outline), ++c.report.border;
        // The vertex list and the geometry remain this function's to free, also after the border
        // was set from them.
        Vtx_FreeList(outline, 1);
        if (g)
            Poly_DeleteGeom(g);
        // The search ends at the first feature with an island, even when its geometry could not be
        // made and no border was set.
        return;
    }
}

void convertStep(Conversion& c, const OdbStepDir& step, const std::vector<OdbPlacement>& placements)
{
    profileToBorder(c, step, placements);
    // Copies made by a step-repeat expansion join no net.
    const bool nets = placements.front().origin != OdbPlaceOrigin::Repeat;
    std::vector<OdbMadeLayer> made;
    // With room for each layer reserved, adding entries does not move those already filled.
    made.reserve(step.layers.size());
    for (const auto& layer : step.layers) {
        // A cancelled step stops before its packages, components and nets. The caller sees the
        // same flag and reports failure.
        if (c.job.Cancelled())
            return;
        convertLayer(c, step, *layer, placements, nets ? &made : nullptr);
    }
    OdbEdaFile eda;
    for (const OdbKeptFile& k : step.kept) {
        if (k.name == "eda/data")
            eda = Odb_ParseEdaData(k.text, &c.job.Log(), step.name + "/eda/data");
    }
    // The log is set back to this file, since the layers read before it each began a file of their
    // own.
    c.job.Log().BeginFile(step.name + "/eda/data");
    // Packages come before components because the component import is given this list to refer to.
    const std::vector<PartDef*> packages = Odb_ImportPackages(c.w, eda, &c.job.Log());
    c.report.packages += static_cast<int>(packages.size());
    OdbPlacedRecords placed;
    OdbComponentImport comps{c.w, &c.job, &step, &placements, &c.job.Log(), &packages, nullptr};
    for (const auto& layer : step.layers) {
        int row = rowOf(c, layer->name);
        if (row < 0 || c.rows[static_cast<size_t>(row)]->type != kOdbTypeComponent)
            continue;
        // The side is chosen by the layer's name: "comp_+_bot" goes to the bottom list and any
        // other component layer to the top one.
        comps.made = Odb_EqualsNoCase(layer->name, "comp_+_bot") ? &placed.bottom : &placed.top;
        c.report.components += Odb_ImportComponents(comps, *layer);
    }
    // Nets come last because they refer to features by layer and position, which needs `made`, and
    // to component records, which needs `placed`, both complete.
    if (nets)
        c.report.nets += Odb_AttachEdaNets(c.w, eda, made, &placed, &c.job.Log());
}

// A step placed in the panel (the panel itself, its coupons): its features go to the panel's own
// lists; its drill and rout layers, components and nets are the boards' business.
void convertPanelStep(Conversion& c, const OdbStepDir& step, const std::vector<OdbPlacement>& placements)
{
    Pnl_Create(c.w);
    const PanelTargets targets{Pnl_GetItemList(c.w), Pnl_GetNodeList(c.w)};
    // Without both lists the step is left out and not counted. Passing one alone would send its
    // features to the design instead, as targetsOf needs the pair.
    if (!targets.items || !targets.nodes)
        return;
    for (const auto& layer : step.layers) {
        if (c.job.Cancelled())
            return;
        // No record of made objects is kept, since a panel step attaches no nets.
        convertLayer(c, step, *layer, placements, nullptr, &targets);
    }
    ++c.report.panelSteps;
}

// The panel's objects and images while a panel-mode import runs: the job's go into fresh lists,
// which replace the panel's own only when the import succeeds.
class PanelSwap {
public:
    // The old lists are kept aside and empty ones put in place, so convertPanelStep fills the new
    // ones without knowing of the swap. Nothing is restored on destruction: End has to be called,
    // and once, as it frees one of the two pairs of lists.
    explicit PanelSwap(Workspace* w) : w_(w), panel_(Pnl_Create(w))
    {
        if (!panel_)
            return;
        old_ = {panel_->items, panel_->nodes};
        panel_->items = Node_NewList(), panel_->nodes = Node_NewList();
    }
    // Two copies would each free the same lists.
    PanelSwap(const PanelSwap&) = delete;
    PanelSwap& operator=(const PanelSwap&) = delete;
    // Done: the old objects and images go, the new images come; otherwise the panel as it was.
    void End(bool good, const std::vector<OdbBoardImage>& images)
    {
        if (!panel_)
            return;
        // The pair to drop is the old one on success and the new one on failure. On failure the
        // panel gets its old lists back before the new ones are freed, so it does not point at
        // freed memory.
        PanelTargets gone = good ? old_ : PanelTargets{panel_->items, panel_->nodes};
        if (!good)
            panel_->items = old_.items, panel_->nodes = old_.nodes;
        freeObjects(gone);
        if (!good)
            return;
        Pnl_ClearImages(panel_);
        for (const OdbBoardImage& image : images) {
            // The mirror is set on the finished image, and an image that could not be added is
            // skipped.
            if (PanelImage* made = Pnl_AddImage(panel_, image.at.x, image.at.y, image.angle))
                made->mirror = image.mirror ? 1 : 0;
        }
    }

private:
    void freeObjects(PanelTargets lists)
    {
        Item_FreeAll(lists.items);
        Node_FreeListHeader(lists.items);
        Undo_PushTag(w_, 0);
        // The loop takes the head until the list is empty, so it depends on Node_Delete unlinking
        // the node. The tag pushed before it must be popped after it.
        while (lists.nodes->head)
            Node_Delete(w_, lists.nodes, static_cast<NetNode*>(lists.nodes->head), 0);
        Undo_PopTag(w_);
        Node_FreeListHeader(lists.nodes);
    }
    Workspace* w_;
    PanelContext* panel_;
    PanelTargets old_{};
};

// The layers that received data are shown.
void showLayers(Workspace* w)
{
    for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next) {
        // Layers without data keep the state they had.
        if (!Layer_IsUnused(w, l))
            Layer_SetState(l, kLayerShown);
    }
}

} // namespace

bool Odb_ConvertIntoDesign(Workspace* w, OdbJob& job, const std::string& step, bool panel, OdbImportReport* report)
{
    OdbImportReport local;
    // A caller that wants no report may pass null; the counts then go to a local one, so the code
    // below needs no checks.
    OdbImportReport& r = report ? *report : local;
    r = OdbImportReport{};
    Conversion c{w, job, r, OdbLayerLinks(w, &job.Log()), OdbApertureCache(w, &job), {}};
    job.Log().BeginFile("steps");
    // The placements stand in the order of the job's steps, with at least one for each, as the
    // loop below takes the first without asking.
    const auto placements = Odb_PlaceSteps(job, step, panel, &job.Log());
    // This return comes before the panel swap, so a job that gives no layers leaves the panel's
    // objects alone.
    if (makeLayers(c) == 0)
        return false;
    std::unique_ptr<PanelSwap> swap(panel ? new PanelSwap(w) : nullptr);
    std::vector<OdbBoardImage> images;
    const auto& steps = job.Steps();
    for (size_t i = 0; i < steps.size() && !job.Cancelled(); ++i) {
        // The kind of the first placement decides for the whole step: panel, board or left out.
        const OdbPlaceKind kind = placements[i].front().kind;
        if (kind == OdbPlaceKind::Panel)
            convertPanelStep(c, *steps[i], placements[i]);
        if (kind != OdbPlaceKind::Board)
            continue;
        r.placements += static_cast<int>(placements[i].size());
        convertStep(c, *steps[i], placements[i]);
        if (panel) {
            // Images are gathered rather than added at once, because End clears the panel's old
            // images first and does so on success alone.
            const auto more = Odb_BoardImages(job, steps[i]->name, placements[i].front());
            images.insert(images.end(), more.begin(), more.end());
        }
    }
    r.images = static_cast<int>(images.size());
    // Cancelling gives the panel its old objects back, while what already went into the design's
    // own lists stays there.
    if (swap)
        swap->End(!job.Cancelled(), images);
    // One warning carries the number of dropped texts, rather than one message for each.
    if (r.dropped > 0)
        Msg_ReportMessage(kSevWarning, kOdbMsgJob, 45, r.dropped);
    showLayers(w);
    return !job.Cancelled();
}

bool Odb_ConvertJob(Workspace* w, OdbJob& job, const std::string& step, bool panel, OdbImportReport* report)
{
    // The current design is put aside and defaults are loaded first, so the job is converted into
    // a fresh design. Dsn_EndAside must follow on success and failure alike, and `good` tells it
    // which it was.
    DsnAside* aside = Dsn_SetAside(w);
    Dsn_LoadDefaults(w, nullptr);
    const bool good = Odb_ConvertIntoDesign(w, job, step, panel, report);
    Dsn_EndAside(w, aside, good);
    // A failed import does not mark the workspace as modified.
    if (good)
        App_SetModified(w);
    return good;
}
