// Net check: antennas, the run over every net, plane preparation, the thermal conflicts of
// negative planes, and the check's switches.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/internal/fab_shapes.h"
#include "analysis/internal/plated_holes.h"
#include "analysis/ana_services.h"
#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_records.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/os_path.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"

// Runs the net check over the whole design or one picked net, and lists padstacks that join
// several planes. NetCheck_Run and NetCheck_PickNet both open the report, split the negative
// planes they need, call checkNet and hand the closed file to finishReport. The split has to come
// before the nets are read, because it replaces their plane areas. Switches, report folder and
// last conflict count live in one record per workspace, which the commands and the macro query
// share.
constexpr int kMsgNetCheck = 760;

// The check's record of the workspace: the switches and the report folder are settings of the
// program's run, kept across designs; the conflict count is what the last conflicts run found,
// for the macro query. The Netlist Extract dialog keeps its planes switch here too, for the run.
struct NetCheckWsState {
    // The defaults are true shape, all nets, no search for shorts, and antennas on.
    NetCheckParams params{0, 1, 0, 1};
    char folder[kPathMax] = "";
    int32_t conflicts = 0;
    int extractPlanesAsOne = 0;
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotNetCheck{"net check"};

namespace {

NetCheckWsState* stateOf(Workspace* w)
{
    return WsRecord<NetCheckWsState>(w, kWsSlotNetCheck);
}

// Without a folder the bare file name is returned, so opening it resolves against the current
// folder.
std::string reportPath(Workspace* w, const char* name)
{
    char path[kPathMax];
    const NetCheckWsState* s = stateOf(w);
    if (s && s->folder[0])
        Path_Join(s->folder, name, path, sizeof path);
    else
        Str_CopyN(path, name, sizeof path);
    return path;
}

// The geometry belongs to whoever called piecesOf. The record serves only as an identity to
// compare and is not read through.
struct Piece {
    Layer* layer;
    PEGeom g;
    const void* record;
};

// Every copper piece of the net with its layer: objects, flashes, and the pads of vias and pins.
std::vector<Piece> piecesOf(Workspace* w, Net* net)
{
    // Shapes that could not be made are left out, so no entry holds a null geometry. The caller
    // must delete each one, as NetCheck_Antennas does.
    std::vector<Piece> pieces;
    for (Item* item = Item_First(net->objects); item; item = item->next)
        if (PEGeom g = ApFab_ItemShape(w, item))
            pieces.push_back({item->layer, g, item});
    for (NetNode* node = Node_First(net->nodes); node; node = Node_Next(node))
        if (PEGeom g = ApFab_FlashShape(w, node->aperture, node->x, node->y, 0))
            pieces.push_back({node->layer, g, node});
    // Vias and pins are visited once per layer because their pad may differ or be absent there. A
    // via with pads on four layers yields four pieces with the same record.
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        for (Via* via = Via_First(net->vias); via; via = via->next)
            if (int32_t ap = Pstk_PadAperture(via->padstack, layer); ap >= 0)
                if (PEGeom g = ApFab_FlashShape(w, ap, via->x, via->y, 0))
                    pieces.push_back({layer, g, via});
        for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e)) {
            auto* pin = static_cast<Pin*>(List_GetData(e));
            auto* comp = static_cast<PlacedComp*>(List_GetAux(e));
            int32_t ap = comp ? Pin_PadApertureOnLayerMapped(w, comp, pin, layer) : -1;
            if (ap < 0)
                continue;
            GeomPoint at = Comp_PinLocation(comp, pin);
            if (PEGeom g = ApFab_FlashShape(w, ap, at.x, at.y, comp->rotation))
                pieces.push_back({layer, g, pin});
        }
    }
    return pieces;
}

// The object's own piece is skipped, since its end lies in its own copper and would otherwise
// count as connected. The test takes the end as a point, so copper that merely touches the rounded
// tip beyond it does not count.
bool endConnected(const std::vector<Piece>& pieces, const Item* line, GeomPoint end)
{
    for (const Piece& p : pieces)
        if (p.record != line && p.layer == line->layer && KyvexPE_PtInPolys(p.g, end.x, end.y))
            return true;
    return false;
}

int checkNet(NetCheckRun* run, Net* net, int antennas, int centreLine, int index, int count)
{
    (void)index;
    (void)count;
    // Antennas are looked for only when the island report succeeded; a result of 1 means that the
    // NetCheck layer could not be had.
    int stop = NetCheck_Net(run, net, centreLine);
    if (stop == 0 && antennas)
        stop = NetCheck_Antennas(run, net);
    return stop;
}

bool macroPlays(const Workspace* w) { return w->command && w->command->busy; }

// The end of a run: errors open the report in the text editor, else the report goes and, unless a
// macro plays, a box says the nets are whole.
void finishReport(Workspace* w, const NetCheckRun& run, const std::string& path)
{
    // The file must be closed before this call, since it is either opened in the editor or deleted
    // here.
    if (run.errors > 0) {
        Model_Services().editTextFile(w, path.c_str());
        return;
    }
    std::remove(path.c_str());
    if (!macroPlays(w))
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 11), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconInformation);
}

// The negative planes that hold the net's plane areas, each split once while the command runs
// (the layer's work mark tells); false when a split failed (its message shown).
bool splitPlanesOf(Workspace* w, Net* net)
{
    // Each pass splits at most one plane and then starts over, because the items just walked may
    // be gone. Every successful split marks another plane, so the loop ends after the pass that
    // finds no unmarked one.
    for (bool again = true; again;) {
        again = false;
        for (Item* item = Item_First(net->objects); item && !again; item = item->next) {
            Layer* plane = item->layer;
            // Only negative planes without a work mark are split. The command clears the marks at
            // its start; a mark still set from elsewhere would make the plane be taken as already
            // split.
            if (!Net_IsPlaneArea(item) || Layer_GetType(plane) != kLayerTypePlane || !Layer_GetNegative(plane) ||
                plane->workMark)
                continue;
            FabDb* db = Fab_OpenRegionDb(w);
            const bool split = db && Plane_SplitLayer(w, db, plane) == 1;
            Fab_CloseRegionDb(db);
            if (!split)
                return false;
            // Set only after a successful split, so a plane that failed is tried again at the next
            // pick.
            plane->workMark = 1;
            again = true; // the split replaced the net's areas: their list starts again
        }
    }
    return true;
}

} // namespace

// The reference leads into the workspace's record, so a change made through it holds for later
// runs as well.
NetCheckParams& NetCheck_Params(Workspace* w) { return stateOf(w)->params; }

void NetCheck_SetReportFolder(Workspace* w, const char* folder)
{
    // A null folder is stored as an empty one, which sends the reports to the current folder.
    if (NetCheckWsState* s = stateOf(w))
        Str_CopyN(s->folder, folder ? folder : "", sizeof s->folder);
}

int& NetEx_PlanesAsOneChoice(Workspace* w) { return stateOf(w)->extractPlanesAsOne; }

int32_t NetCheck_LastConflictCount(Workspace* w)
{
    const NetCheckWsState* s = stateOf(w);
    return s ? s->conflicts : 0;
}

int NetCheck_Antennas(NetCheckRun* run, Net* net)
{
    // The pieces are gathered once for the net and serve every end tested below.
    std::vector<Piece> pieces = piecesOf(run->w, net);
    int stop = 0;
    for (Item* item = Item_First(net->objects); item && !stop; item = item->next) {
        GeomPoint ends[2];
        int kind = Item_GetKind(item);
        if (kind == kItemLine) {
            const Vertex* first = Vtx_First(item->line.vertices);
            const Vertex* last = first;
            // Walks the vertices to find the last one, as the second end of the path.
            for (const Vertex* v = first; v; v = Vtx_Next(v))
                last = v;
            // A line with a single vertex also has equal ends and is passed over here.
            if (first->x == last->x && first->y == last->y)
                continue; // a path closed on itself
            ends[0] = GeomPoint{first->x, first->y};
            ends[1] = GeomPoint{last->x, last->y};
        } else if (kind == kItemArc) {
            ends[0] = GeomPoint{item->arc.sx, item->arc.sy};
            ends[1] = GeomPoint{item->arc.ex, item->arc.ey};
        } else {
            continue;
        }
        // After a failed report no further end is tested, but control still reaches the loop that
        // deletes the geometries. The -1 passes no aperture, so the X gets the default size, and
        // the 1 marks it as an antenna.
        for (const GeomPoint& end : ends)
            if (!stop && !endConnected(pieces, item, end))
                stop = NetCheck_ReportPoint(run, net, end.x, end.y, -1, 1);
    }
    for (Piece& p : pieces)
        KyvexPE_DeleteGeom(p.g);
    return stop;
}

int Plane_SplitLayer(Workspace* w, FabDb* db, Layer* plane)
{
    // The split frees the plane's old areas; an entry of an earlier command that names one would
    // meet freed memory on undo, so the journals go first.
    Undo_StopAndClearShared(w);
    // The status is looked at only after Undo_PopTag, so success and failure both pass through
    // that call.
    int status = Plane_ResplitLayer(w, db, plane);
    Undo_PopTag(w);
    if (status != kExtractDone) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 26), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        return 0;
    }
    return 1;
}

int NetEx_RefreshPlaneImage(Workspace* w, Layer* layer)
{
    // Anything but a negative plane is turned away without a message, so 0 alone does not tell a
    // caller that a split failed.
    if (!w || !layer || Layer_GetType(layer) != kLayerTypePlane || !Layer_GetNegative(layer))
        return 0;
    FabDb* db = Fab_OpenRegionDb(w);
    if (!db) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 26), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        return 0;
    }
    // A failed split has already shown its message in Plane_SplitLayer; the box above covers only
    // the database that could not be opened.
    const int done = Plane_SplitLayer(w, db, layer);
    Fab_CloseRegionDb(db);
    return done;
}

int NetCheck_Run(Workspace* w, int shorts, int antennas, int centreLine)
{
    if (!w)
        return -1;
    std::string path = reportPath(w, "netcheck.err");
    // Opened before any plane is split, so a report that cannot be written leaves the planes and
    // the journals alone.
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 21), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        return -1;
    }
    NetCheckRun run{w, f, nullptr, 0};
    FabDb* db = Fab_OpenRegionDb(w);
    bool prepared = db != nullptr;
    // All negative planes are split before the first net is checked, and the first failure ends
    // the loop.
    for (Layer* layer = Layer_CurrentList(w)->head; layer && prepared; layer = layer->next)
        if (Layer_GetType(layer) == kLayerTypePlane && Layer_GetNegative(layer))
            prepared = Plane_SplitLayer(w, db, layer) == 1;
    Fab_CloseRegionDb(db);
    if (!prepared) {
        std::fclose(f);
        return -1;
    }
    // Found once and lent to the run, which spares NetCheck_Net from building the set for each
    // net. It has to outlive every use of run.holes.
    const PlatedHoles holes(w);
    run.holes = &holes;
    int count = 0;
    for (Net* net = Net_DesignList(w)->head; net; net = net->next)
        ++count;
    int index = 0;
    for (Net* net = Net_DesignList(w)->head; net; net = net->next)
        checkNet(&run, net, antennas, centreLine, ++index, count);
    // A null net stands for the whole design; NetCheck_PickNet passes the picked net instead.
    if (shorts)
        Ana_Services().checkNetShorts(&run, nullptr, centreLine);
    std::fclose(f);
    finishReport(w, run, path);
    return run.errors;
}

int NetCheck_PickNet(Workspace* w, int32_t x, int32_t y, int shorts, int antennas, int centreLine)
{
    if (!w)
        return 0;
    Net* net = Model_Services().pickNetAt(w, x, y);
    if (!net) {
        if (!macroPlays(w))
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 2), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        return 0;
    }
    std::string path = reportPath(w, "netcheck.err");
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 21), Msg_GetText(kMsgNetCheck, 8), kMbOk | kMbIconExclamation);
        return 0;
    }
    // The net's objects are read only after this, since a split replaces its plane areas.
    if (!splitPlanesOf(w, net)) {
        std::fclose(f);
        return 0;
    }
    // No holes are set here, so NetCheck_Net finds them itself for this one net.
    NetCheckRun run{w, f, nullptr, 0};
    checkNet(&run, net, antennas, centreLine, 1, 1);
    if (shorts)
        Ana_Services().checkNetShorts(&run, net, centreLine);
    std::fclose(f);
    finishReport(w, run, path);
    // Tells that a net was checked, not that it is free of errors; the command stays open for the
    // next point.
    return 1;
}

int NetEx_ThermalConflictsCmd(Workspace* w)
{
    NetCheckWsState* state = stateOf(w);
    if (!state)
        return -1;
    // A reference into the record: the count is reset at once, so a run that ends early leaves 0
    // and not the number of the run before.
    int32_t& conflicts = state->conflicts;
    conflicts = 0;
    std::vector<Layer*> planes;
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next)
        if (Layer_GetType(layer) == kLayerTypePlane)
            planes.push_back(layer);
    // A conflict needs two planes, so with fewer the search ends with a message and no file.
    if (planes.size() < 2) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 14), Msg_GetText(kMsgNetCheck, 13), kMbOk | kMbIconExclamation);
        return 0;
    }
    // Has to come before the Pstk_IsUsed tests below, which depend on these marks.
    Pstk_MarkUsed(w);
    PadstackList* table = w->padstacksA;
    bool anyPads = false, anyUsed = false;
    for (Padstack* p = table->first; p; p = p->next) {
        anyPads = anyPads || !Pstk_IsEmpty(p);
        anyUsed = anyUsed || (!Pstk_IsEmpty(p) && Pstk_IsUsed(p));
    }
    if (!anyUsed) {
        // Two cases end here: text 22 when there are padstacks with pads but none is used, text 15
        // when every padstack is empty.
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, anyPads ? 22 : 15), Msg_GetText(kMsgNetCheck, 13), kMbOk | kMbIconExclamation);
        return 0;
    }
    std::string path = reportPath(w, "negshort.err");
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgNetCheck, 21), Msg_GetText(kMsgNetCheck, 13), kMbOk | kMbIconExclamation);
        return -1;
    }
    std::fprintf(f, "%s\n", Msg_GetText(kMsgNetCheck, 16));
    std::fprintf(f, Msg_GetText(kMsgNetCheck, 17), w->fileNames[0]);
    std::fprintf(f, "\n%s\n", Msg_GetText(kMsgNetCheck, 18));
    for (Padstack* p = table->first; p; p = p->next) {
        if (Pstk_IsEmpty(p) || !Pstk_IsUsed(p))
            continue;
        // Collects the planes in layer order, which is also the order of their labels on the line.
        std::vector<Layer*> joined;
        for (Layer* plane : planes)
            if (Plane_PadConnects(w, p, plane))
                joined.push_back(plane);
        if (joined.size() < 2)
            continue;
        // The index is kept from 0 and printed from 1, so index 0 appears as 1.
        std::fprintf(f, Msg_GetText(kMsgNetCheck, 19), p->index + 1, Pstk_GetName(p));
        for (Layer* plane : joined) {
            char label[kLayerLabelSize];
            std::fprintf(f, ", %s", Layer_FormatLabel(plane, label, sizeof label));
        }
        std::fprintf(f, "\n");
        // Counts padstacks, not pairs of planes: one that joins three planes gives one line and
        // adds 1.
        ++conflicts;
    }
    std::fprintf(f, "%s\n", Msg_GetText(kMsgNetCheck, 20));
    std::fclose(f);
    // The list is opened even when it names no conflict, unlike the net check's report, which is
    // deleted when there are no errors.
    Model_Services().editTextFile(w, path.c_str());
    return conflicts;
}
