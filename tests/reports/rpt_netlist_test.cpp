// The netlist report: nets with their pins as "Refdes:Pin" four to a row, the component block,
// the points of pins, pads and vias in the coordinate form, and the form asked in the preview.
#include <gtest/gtest.h>

#include <fstream>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/prt_module.h"
#include "reports/rpt_netlist.h"
#include "rpt_design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

// Builds small designs in a workspace and compares the netlist report they give with exact text or
// cells. The fixture makes one part with three pins; place puts components of that part on the
// board and connect ties their pins to nets, so a component has to be placed before it is
// connected. The outcome is read from a file written by the save operation, from a NetlistReport
// filled directly, or from a file saved through scripted dialogs. Coordinates count 12700000 units
// to the inch.
constexpr int32_t kNetInch = 12700000;

class RptNetlist : public RptDesignTest {
protected:
    void SetUp() override
    {
        RptDesignTest::SetUp();
        part_ = Part_Add(library(), "SOIC");
        for (int i = 0; i < 3; ++i) {
            const char* names[] = {"1", "2", "3"};
            // The pins lie a tenth of an inch apart on the x axis: i = 1 gives 1270000, which the
            // coordinate test sees as 0.1000 inch added to the component's position. Names run one
            // above the index, so index 2 is printed as pin 3.
            Pin_Create(w_, Part_Pins(part_), nullptr, i * kNetInch / 10, 0, kPinSinglePad, 5, 0, names[i]);
        }
    }
    PlacedComp* place(const char* refdes, const char* device, int32_t x)
    {
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), part_, x, 0, 0.0, 0, Part_Pins(part_), nullptr);
        Comp_SetRefdes(c, refdes);
        Comp_SetDevname(c, device);
        return c;
    }
    // The pin argument is a zero-based position and must stay below the part's three pins, because
    // the walk follows next without testing for the end. The link is made on both sides: the net's
    // list gets the component with its pin, and the pin gets its net.
    void connect(Net* n, PlacedComp* c, int pin)
    {
        Pin* p = c->pins->first;
        for (int i = 0; i < pin; ++i)
            p = p->next;
        List_Append(w_, n->pins, c, p);
        Pin_SetNet(p, n);
    }
    // Mode 1 asks for the Refdes:Pin form and mode 2 for coordinates. The file is read back before
    // dir goes out of scope, since the path belongs to that directory.
    std::string saved(int mode)
    {
        TempDir dir;
        const std::string path = dir.file("net.rpt");
        Cmd_RunOp(w_, 10592, mode, 0, 0, 0, 0, path.c_str());
        return Test_ReadFile(path);
    }
    PartDef* part_ = nullptr;
};

TEST_F(RptNetlist, PinsFourToARowAfterTheComponentBlock)
{
    PlacedComp* u1 = place("U1", "LM358", 0);
    PlacedComp* u2 = place("U2", "lm358", kNetInch);
    PlacedComp* q1 = place("Q1", "BC547", 2 * kNetInch);
    Net* a = Net_Create(w_, Net_DesignList(w_), "A");
    connect(a, u1, 0);
    connect(a, u2, 0);
    Net* b = Net_Create(w_, Net_DesignList(w_), "VERY_LONG_NET_NAME_42");
    // With the Q1 pin added below, this net holds five pins, one more than a row takes, so the
    // fifth must move to a second row whose name column is blank.
    for (PlacedComp* c : {u1, u2})
        for (int pin : {1, 2})
            connect(b, c, pin);
    connect(b, q1, 2);
    Net_Create(w_, Net_DesignList(w_), "EMPTY");
    Comp_Mark(u2); // a mark left by someone else: the block clears marks first
    // LM358 and lm358 share one component line, so device names are grouped without regard to case
    // and the first spelling is printed. The long net name is cut to 15 characters, which leaves
    // one blank before the first pin column. A net without pins still gets its row.
    EXPECT_EQ(saved(1), "Netlist for board.cam\n" + dateLine() +
                            "Components:\n"
                            "  LM358   U1,U2\n"
                            "  BC547   Q1\n"
                            "Net             Refdes:Pin      Refdes:Pin      Refdes:Pin      Refdes:Pin\n"
                            "===             ==========      ==========      ==========      ==========\n"
                            "A               U1:1            U2:1                            \n"
                            "VERY_LONG_NET_N U1:2            U1:3            U2:2            U2:3\n"
                            "                Q1:3                                            \n"
                            "EMPTY                                                           \n");
}

// Components without a device name or a designator are listed with empty texts, the ones without
// a device name grouped together.
TEST_F(RptNetlist, ComponentsWithoutNamesListEmptyTexts)
{
    // This component gets neither a designator nor a device name, while R1 below has its device
    // name set to an empty text. Both must land in the same group, which prints as an empty
    // designator, a comma and R1.
    PlacedComp* bare = Comp_Create(w_, Comp_DesignList(w_), part_, 0, 0, 0.0, 0, Part_Pins(part_), nullptr);
    place("R1", "", kNetInch);
    place("", "LM358", 2 * kNetInch);
    Net* a = Net_Create(w_, Net_DesignList(w_), "A");
    connect(a, bare, 0);
    EXPECT_EQ(saved(1), "Netlist for board.cam\n" + dateLine() +
                            "Components:\n"
                            "          ,R1\n"
                            "  LM358   \n"
                            "Net             Refdes:Pin      Refdes:Pin      Refdes:Pin      Refdes:Pin\n"
                            "===             ==========      ==========      ==========      ==========\n"
                            "A               :1                                              \n");
}

// A row lists pins first, then pads, then vias, whatever their positions. Component and pin
// offsets add up: 1 inch plus 0.1 inch gives 1.1000.
TEST_F(RptNetlist, CoordinatesOfPinsPadsAndVias)
{
    PlacedComp* u1 = place("U1", "LM358", kNetInch);
    Net* a = Net_Create(w_, Net_DesignList(w_), "A");
    connect(a, u1, 1);
    Node_Create(w_, a->nodes, 2 * kNetInch, -kNetInch / 2, nullptr, 0, a, 1);
    Pstk_AddVia(w_, a->vias, 0, kNetInch, nullptr, a);
    NetlistReport r;
    ASSERT_EQ(Rpt_BuildNetlist(w_, 2, &r), 1);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].cells[0], "1.1000:0.0000") << "the pin placed by its component";
    EXPECT_EQ(r.rows[0].cells[1], "2.0000:-0.5000");
    EXPECT_EQ(r.rows[0].cells[2], "0.0000:1.0000");
    w_->settings->unit = 1;
    // The same report object is filled again, so a build must replace the earlier rows rather than
    // add to them; otherwise the first cell would still show inches. 1.1 inches times 25.4 gives
    // 27.94.
    ASSERT_EQ(Rpt_BuildNetlist(w_, 2, &r), 1);
    EXPECT_EQ(r.rows[0].cells[0], "27.94:0.00") << "millimetres with 2 decimals";
}

TEST_F(RptNetlist, WithoutComponentsTheCoordinateFormIsUsed)
{
    Net* a = Net_Create(w_, Net_DesignList(w_), "A");
    Pstk_AddVia(w_, a->vias, kNetInch, kNetInch, nullptr, a);
    NetlistReport r;
    // Mode 1 is asked for, but there is no designator to print without components, so the build
    // switches to mode 2 and records that in the report. A caller must read r.mode to know which
    // form it got.
    ASSERT_EQ(Rpt_BuildNetlist(w_, 1, &r), 1);
    EXPECT_EQ(r.mode, 2);
    EXPECT_EQ(r.rows[0].cells[0], "1.0000:1.0000");
}

TEST_F(RptNetlist, RowWindowAndNoNets)
{
    TempDir dir;
    const std::string path = dir.file("none.rpt");
    EXPECT_EQ(Rpt_SaveNetlist(w_, 2, path.c_str()), 0);
    EXPECT_FALSE(std::ifstream(path).good()) << "without nets nothing is written";
    for (int i = 0; i < 16; ++i)
        Net_Create(w_, Net_DesignList(w_), ("N" + std::to_string(i)).c_str());
    NetlistReport r;
    ASSERT_EQ(Rpt_BuildNetlist(w_, 2, &r), 1);
    // Nets without pins take one row each, so 16 nets fill rows 0 to 15 and last is the index of
    // the final row, not a count.
    EXPECT_EQ(r.window.last, 15);
    EXPECT_EQ(r.window.maxTop, 2);
}

TEST_F(RptNetlist, NoNetsWarnsAndPreviewAsksTheForm)
{
    w_->command->commandId = 535;
    // With no nets yet, the command stops at the warning before any dialog opens, so no answers
    // are queued for it. The command id stays set for the second dispatch below.
    Cmd_DispatchImmediate(w_, 0, 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("no nets"), std::string::npos);
    PlacedComp* u1 = place("U1", "LM358", 0);
    connect(Net_Create(w_, Net_DesignList(w_), "A"), u1, 0);
    // Answers are queued before the dispatch because the dialogs open inside that call. Check 1002
    // selects the coordinate form. The design has a component, so without the check the Refdes:Pin
    // form would also be possible, and the coordinates in the saved file prove that the choice
    // reached the report.
    const int form = UiResponder_AnswerDialog("SELECT_REPORT_DLG");
    UiResponder_SetCheck(form, 1002, 1);
    UiResponder_Press(form, 1003);
    const int preview = UiResponder_AnswerDialog("REPORT_NETLIST_DLG");
    // Button 1292 saves, which brings up the file chooser while the preview is still open; 1991
    // then closes the preview.
    UiResponder_Press(preview, 1292);
    UiResponder_Press(preview, 1991);
    TempDir dir;
    const std::string path = dir.file("n.rpt");
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, 1152, path.c_str());
    UiResponder_Press(chooser, 1);
    Cmd_DispatchImmediate(w_, 0, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_NE(Test_ReadFile(path).find("A               0.0000:0.0000"), std::string::npos) << Test_ReadFile(path);
    // Cancel in the form question: no preview.
    UiResponder_Press(UiResponder_AnswerDialog("SELECT_REPORT_DLG"), 1004);
    EXPECT_EQ(Rpt_NetlistDialog(w_), 0);
}

} // namespace
