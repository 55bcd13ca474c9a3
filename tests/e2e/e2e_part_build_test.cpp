// Build Part, Quick Part and Pads To Padstack as a user runs them, recorded as macros and played
// headless on a fresh copy of the fixture design: the replay records the same statements and
// leaves the design of each step's golden dump (tests/data/edit/part_build_<n>.txt and
// pads_to_padstack_<n>.txt; TRAZEL_UPDATE_GOLDENS=1 writes them anew). The parts made carry the
// pins and names the picks gave them; the stacked flashes become vias.
#include <string>

#include "e2e/e2e_edit_fixture.h"
#include "edit/add/add_frame.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "shell/app_main.h"
#include "shell/app_pads_to_padstack.h"
#include "shell/app_part_build.h"

namespace e2e_part_build {

// Picks in whole mils, so that the macro's coordinates in the user's unit come back exactly.
constexpr int32_t M(int32_t mils) { return mils * 12700; }

class PartBuildSession : public e2e_edit::EditMacroSession {
protected:
    void TearDown() override
    {
        for (FixtureDesign& d : designs_)
            App_FreeShellState(d.w);
        e2e_edit::EditMacroSession::TearDown();
        Gdi_Shutdown();
    }
    // A row of six top pads 10 mil apart with an outline line under it, and two rows of four vias
    // for Quick Part, all well away from the fixture's own objects.
    void prepareDesign(FixtureDesign& f) override
    {
        Workspace* w = f.w;
        for (int i = 0; i < 6; ++i)
            Node_Create(w, Dsn_Of(w)->freeNodes, M(300 + 10 * i), M(300), f.top, 8, nullptr, 1);
        DrawAttr attr{f.top, 1, 0, 500};
        SList* v = Node_NewList();
        Vtx_Append(v, M(295), M(295), 0);
        Vtx_Append(v, M(355), M(295), 0);
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 4; ++i)
                Pstk_AddVia(w, Via_DesignList(w), M(400 + 10 * i), M(300 + 50 * row), f.viaPad, nullptr);
    }
};

void pt(Workspace* w, int32_t x, int32_t y) { Cmd_SendEvent(w, x, y, kCmdEventPoint); }
void back(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventBack); }
void end(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventEnd); }

int session(Workspace* w, const std::function<void()>& done)
{
    // Build Part: the reference designator's place, the outline window, pin 1 and the sixth pad
    // (the four between are numbered on the way), then the dialogs: Create, named ROW6.
    Cmd_Start(w, 655);
    pt(w, M(325), M(320));
    pt(w, M(290), M(290));
    pt(w, M(360), M(310));
    pt(w, M(300), M(300));
    pt(w, M(350), M(301));
    w->interactive = 1;
    UiResponder_Press(UiResponder_AnswerDialog("CREATE_PART1"), 1100);
    const int create = UiResponder_AnswerDialog("CREATE_PART_DLG");
    UiResponder_SetText(create, 1000, "ROW6");
    UiResponder_Press(create, 1998);
    back(w);
    w->interactive = 0;
    done();
    // Quick Part: the first and the fourth via of a row, the reference designator Q1, then one
    // more component of the pattern on the second row.
    Cmd_Start(w, 660);
    pt(w, M(400), M(300));
    pt(w, M(430), M(300));
    w->interactive = 1;
    const int refdes = UiResponder_AnswerDialog("QPART_REFDES_DLG");
    UiResponder_SetText(refdes, 2001, "Q1");
    UiResponder_Press(refdes, 1998);
    back(w);
    pt(w, M(401), M(351));
    w->interactive = 0;
    back(w);
    end(w);
    done();
    return 2;
}

std::string pins(const PartDef* part)
{
    std::string s;
    for (const Pin* p = part && part->pins ? part->pins->first : nullptr; p; p = p->next)
        s += std::string(p->name) + "@" + std::to_string(p->x / 12700) + "," + std::to_string(p->y / 12700) + "/" +
             std::to_string(p->kind) + " ";
    return s;
}

std::string placed(Workspace* w)
{
    std::string s;
    for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        if (c->part && std::string(c->part->name) == "4thru.1")
            s += std::string(Comp_GetRefdes(w, c)) + "@" + std::to_string(c->x / 12700) + "," +
                 std::to_string(c->y / 12700) + " ";
    return s;
}

TEST_F(PartBuildSession, PartsBuiltByPicksAndQuickPartReplayHeadless)
{
    recordAndReplay("part_build", session, [](Workspace* w) { return Dump_Design(w); });
    ASSERT_EQ(designs_.size(), 2u);
    for (const FixtureDesign& d : designs_) {
        const PartLib* lib = Dsn_Of(d.w)->partLibs[0];
        struct Row {
            const char* part;
            const char* pins;
        } const table[] = {
            {"ROW6", "1@0,0/1 2@10,0/1 3@20,0/1 4@30,0/1 5@40,0/1 6@50,0/1 "},
            {"4thru.1", "1@0,0/2 2@10,0/2 3@20,0/2 4@30,0/2 "},
        };
        for (const Row& row : table)
            EXPECT_EQ(pins(Part_Find(lib, row.part)), row.pins) << row.part;
        const PartDef* built = Part_Find(lib, "ROW6");
        ASSERT_NE(built, nullptr);
        EXPECT_NE(Item_First(built->graphics), nullptr) << "the windowed outline came along";
        EXPECT_NE(Item_First(built->refdesTexts), nullptr) << "the placed reference designator";
        EXPECT_EQ(Item_First(built->devnameTexts), nullptr) << "no device-name step was run";
        EXPECT_EQ(placed(d.w), "Q1@400,300 Q2@400,350 ");
    }
}

// Pads To Padstack over the fixture design with two more stacks of flashes on the outer layers,
// one of them with a drill hit of the NC layer: the run goes by the hits (the NC layer has them),
// so the drilled stack becomes a via and the undrilled one stays.
class PadsToPadstackSession : public PartBuildSession {
protected:
    void prepareDesign(FixtureDesign& f) override
    {
        Workspace* w = f.w;
        for (int32_t x : {M(500), M(600)}) {
            Node_Create(w, Dsn_Of(w)->freeNodes, x, M(500), f.top, 10, nullptr, 1);
            Node_Create(w, Dsn_Of(w)->freeNodes, x + 127, M(500), f.bottom, 10, nullptr, 1);
        }
        if (!f.nc->ncElements)
            f.nc->ncElements = Node_NewList();
        Nc_AddPoint(Nc_AppendToList(f.nc->ncElements, Nc_NewElement(kNcPlatedDrill, 1, 0)), kNcHit, M(500), M(500));
    }
};

int viasAt(Workspace* w, int32_t x, int32_t y)
{
    int n = 0;
    for (const Via* v = Via_First(Via_DesignList(w)); v; v = v->next)
        n += v->x == x && v->y == y ? 1 : 0;
    return n;
}

TEST_F(PadsToPadstackSession, StackedFlashesBecomeViasInTheReplay)
{
    recordAndReplay(
        "pads_to_padstack",
        [](Workspace* w, const std::function<void()>& done) {
            Cmd_Start(w, 611);
            done();
            return 1;
        },
        [](Workspace* w) { return Dump_Design(w); });
    ASSERT_EQ(designs_.size(), 2u);
    for (const FixtureDesign& d : designs_) {
        EXPECT_EQ(viasAt(d.w, M(500), M(500)), 1) << "the drilled stack, at its hit";
        EXPECT_EQ(viasAt(d.w, M(600), M(500)) + viasAt(d.w, M(600) + 63, M(500)), 0) << "no hit, no via";
    }
}

} // namespace e2e_part_build
