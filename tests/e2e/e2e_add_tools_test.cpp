// A session of Add Via (a via joining one net, a free via, a via over two nets merged by the
// recorded answer), pad snap, alignment points and macro markers, recorded as a macro and played
// headless on a fresh copy of the fixture design to the same golden dumps
// (tests/data/edit/add_tools_session_<n>.txt; TRAZEL_UPDATE_GOLDENS=1 writes them anew). The dumps
// end with the design's and the CAM editor's macro markers.
#include <functional>
#include <set>
#include <sstream>

#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "e2e/e2e_edit_fixture.h"
#include "edit/add/add_tools.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/vertex.h"

namespace e2e_add_tools {

constexpr int32_t M(int32_t mils) { return mils * 12700; }

class AddToolsMacroSession : public e2e_edit::EditMacroSession {
protected:
    void TearDown() override
    {
        for (FixtureDesign& d : designs_) {
            for (WsMarkerList& list : d.w->markers)
                Mark_FreeList(&list);
            if (owned_.count(d.w)) {
                Dcode_FreeTable(Dcode_TableOf(d.w));
                Core_TakeRecord(d.w, kWsSlotDcodeTable);
            }
        }
        e2e_edit::EditMacroSession::TearDown();
    }
    // Pads of 4 mil for the via padstack; tracks of nets TRKA and TRKB; a master layer 30 with
    // three flashes and a slave layer 31 with flashes 3 mil off them.
    void prepareDesign(FixtureDesign& f) override
    {
        Workspace* w = f.w;
        Undo_PushTag(w, 0);
        if (!Dcode_TableOf(w)) {
            Core_SetRecord(w, kWsSlotDcodeTable, Dcode_NewTable(), nullptr);
            Dcode_TableOf(w)->SetCapacity(64);
            owned_.insert(w);
        }
        for (int32_t index : {10, 11, 12, 13}) {
            Aperture* ap = Ap_NewOfType(kApTypeRound);
            ap->SetSizeX(M(4));
            Dcode_PutAt(Dcode_TableOf(w), index, &ap);
        }
        w->view->currentPadstack = f.viaPad;
        track(w, f.top, "TRKA", {{M(500), M(500)}, {M(600), M(500)}});
        track(w, f.top, "TRKB", {{M(600), M(400)}, {M(600), M(600)}});
        Layer* master = Layer_GetOrCreate(w->layers, 30);
        Layer* slave = Layer_GetOrCreate(w->layers, 31);
        for (int32_t x : {700, 720, 740}) {
            Node_Create(w, Dsn_Of(w)->freeNodes, M(x), M(700), master, 10, nullptr, 1);
            Node_Create(w, Dsn_Of(w)->freeNodes, M(x) + M(3), M(700), slave, 10, nullptr, 1);
        }
        Undo_PopTag(w);
    }
    static void track(Workspace* w, Layer* layer, const char* name, std::vector<GeomPoint> pts)
    {
        Net* n = Net_FindOrCreate(w, name);
        SList* v = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a{layer, 13, 0, M(1)};
        Item_CreateLine(w, n->objects, v, &a, n, 1);
    }
    std::set<Workspace*> owned_;
};

void pt(Workspace* w, int32_t x, int32_t y) { Cmd_SendEvent(w, x, y, kCmdEventPoint); }
void end(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventEnd); }

std::string markers(Workspace* w)
{
    std::ostringstream out;
    for (const MarkerPoint* m = Mark_First(w->markers[kEditorCam]); m; m = m->next)
        out << "marker type=" << m->kind << " value=" << m->group << " number=" << m->sequence << " at=" << m->x << ","
            << m->y << "\n";
    for (const MarkerPoint* m = Mark_First(*Marker_MacroList(w)); m; m = m->next)
        out << "macro marker " << m->sequence << " size=" << m->group << " at=" << m->x << "," << m->y << "\n";
    return out.str();
}

std::string dump(Workspace* w) { return Dump_Design(w) + markers(w); }

int runSession(Workspace* w, const std::function<void()>& done)
{
    int n = 0;
    auto step = [&] { ++n; done(); };
    Cmd_Start(w, 202);
    pt(w, M(550), M(500)); // on TRKA
    pt(w, M(900), M(900)); // on nothing
    end(w);
    step();
    Cmd_Start(w, 202);
    pt(w, M(600), M(500)); // where TRKA ends on TRKB: the recorded answer merges them
    Cmd_RunOp(w, 10355, M(600), M(500), 0, 0, 0, nullptr);
    end(w);
    step();
    Cmd_RunOp(w, 10635, 30, 31, M(4), 0, 0, nullptr);
    step();
    Cmd_Start(w, 1168);
    Cmd_RunOp(w, 10515, 1, 0, 0, 0, 0, nullptr);
    pt(w, M(100), M(100));
    pt(w, M(200), M(100));
    Cmd_RunOp(w, 10515, 2, 0, 0, 0, 0, nullptr);
    pt(w, M(100), M(300));
    end(w);
    Cmd_RunOp(w, 10517, 5, M(10), M(10), M(2), 0, nullptr);
    Cmd_RunOp(w, 10517, 2, M(20), M(10), M(2), 0, nullptr);
    step();
    return n;
}

TEST_F(AddToolsMacroSession, RecordedViaSnapAndMarkerSessionReplaysHeadlessToTheSameDumps)
{
    recordAndReplay("add_tools_session", runSession, dump);
}

// Add Wire on the top layer: a net name given through the tool bar's operation, a wire over a
// free flash (which joins the wire's net with a junction vertex), then Back and End.
class AddWireMacroSession : public AddToolsMacroSession {
protected:
    void prepareDesign(FixtureDesign& f) override
    {
        AddToolsMacroSession::prepareDesign(f);
        Undo_PushTag(f.w, 0);
        Node_Create(f.w, Dsn_Of(f.w)->freeNodes, M(850), M(1000), f.top, 10, nullptr, 1);
        Undo_PopTag(f.w);
        f.w->drawAttr->layer = f.top;
        f.w->drawAttr->aperture = 13;
        f.w->drawAttr->width = M(1);
    }
};

int wireSession(Workspace* w, const std::function<void()>& done)
{
    int n = 0;
    auto step = [&] { ++n; done(); };
    Cmd_Start(w, 200);
    Cmd_RunOp(w, 10169, 0, 0, 0, 0, 0, "VCC");
    pt(w, M(800), M(1000));
    pt(w, M(900), M(1000)); // over the free flash at 850
    pt(w, M(900), M(1100));
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    end(w);
    step();
    return n;
}

TEST_F(AddWireMacroSession, RecordedWireSessionReplaysHeadlessToTheSameDumps)
{
    recordAndReplay("add_wire_session", wireSession, dump);
}

} // namespace e2e_add_tools
