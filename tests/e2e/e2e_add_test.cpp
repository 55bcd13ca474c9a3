// A session of the Add commands recorded as a macro while a user's events travel the road, then
// played headless on a fresh copy of the fixture design: the replay records the same statements
// and leaves the design of every step's golden dump (tests/data/edit/add_session_<n>.txt;
// TRAZEL_UPDATE_GOLDENS=1 writes them anew).
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "e2e/e2e_edit_fixture.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"

namespace e2e_add {

class AddMacroSession : public e2e_edit::EditMacroSession {
protected:
    void TearDown() override
    {
        e2e_edit::EditMacroSession::TearDown();
        Gdi_Shutdown(); // the fonts that the dialogs' texts loaded
    }
    // A part of two single pads and a padstack pin, and two flashes of net gnd and a via of net sig
    // under its pins at (30 mil, 30 mil).
    void prepareDesign(FixtureDesign& f) override
    {
        Workspace* w = f.w;
        w->drawAttr->layer = f.top;
        w->drawAttr->width = 200; // a round stroke, which circles and arcs need
        w->drawAttr->fill = kFillRoundEnds;
        PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "TRI");
        Pin_Create(w, part->pins, nullptr, -1000, 0, 1, 5, 0, "1");
        Pin_Create(w, part->pins, nullptr, 1000, 0, 1, 5, 0, "2");
        Pin_Create(w, part->pins, f.viaPad, 0, 2000, 2, -1, 0, "3");
        Node_Create(w, f.gnd->nodes, 30 * 12700 - 1000, 30 * 12700, f.top, 7, f.gnd, 1);
        Node_Create(w, f.gnd->nodes, 30 * 12700 + 1000, 30 * 12700, f.top, 7, f.gnd, 1);
        Pstk_AddVia(w, f.sig->vias, 30 * 12700, 30 * 12700 + 2000, f.viaPad, f.sig);
        // A part of two pads placed by the interactive Add Part, carried at its pin 1.
        PartDef* pair = Part_Add(Dsn_Of(w)->partLibs[0], "PAIR");
        Pin_Create(w, pair->pins, nullptr, 1000, 500, 1, 5, 0, "1");
        Pin_Create(w, pair->pins, nullptr, 3000, 500, 1, 5, 0, "2");
    }

};


void pt(Workspace* w, int32_t x, int32_t y) { Cmd_SendEvent(w, x, y, kCmdEventPoint); }
void back(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventBack); }
void end(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventEnd); }

void picks(Workspace* w, int32_t id, std::initializer_list<GeomPoint> points, bool backFirst = false)
{
    Cmd_Start(w, id);
    for (GeomPoint p : points)
        pt(w, p.x, p.y);
    if (backFirst)
        back(w);
    end(w);
}

// Picks in whole mils, so that the macro's coordinates in the user's unit come back exactly.
constexpr int32_t M(int32_t mils) { return mils * 12700; }

// The user's answers to Add Part's library and names dialogs.
void answerAddPart(const char* part, const char* dev, const char* ref)
{
    const int lib = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_SetText(lib, 1002, part);
    UiResponder_Press(lib, 1998);
    const int names = UiResponder_AnswerDialog("ADD_COMP_DLG");
    UiResponder_SetText(names, 1001, dev);
    UiResponder_SetText(names, 1002, ref);
    UiResponder_Press(names, 1998);
}

// The editor each step runs in (the replay switches to it too: switching is not a macro line).
const std::vector<int>& stepEditors()
{
    static const std::vector<int> editors{kEditorCam, kEditorCam, kEditorCam, kEditorCam, kEditorCam,
                                          kEditorCam, kEditorCam, kEditorCam, kEditorCam, kEditorCam,
                                          kEditorCam, kEditorPart, kEditorPart, kEditorSymbol};
    return editors;
}

int runSession(Workspace* w, const std::function<void()>& done)
{
    int n = 0;
    auto step = [&] {
        ++n;
        done();
        if (n < int(stepEditors().size()))
            w->editorMode = stepEditors()[size_t(n)];
    };
    picks(w, kAddCmdLine, {{M(200), M(200)}, {M(210), M(200)}, {M(210), M(205)}}, true);
    step();
    picks(w, kAddCmdRectangle, {{M(220), M(200)}, {M(230), M(206)}});
    step();
    picks(w, kAddCmdCircle, {{M(240), M(200)}, {M(243), M(200)}});
    step();
    picks(w, kAddCmdArc3, {{M(250), M(200)}, {M(256), M(200)}, {M(253), M(203)}});
    step();
    picks(w, kAddCmdPolygon, {{M(200), M(220)}, {M(220), M(220)}, {M(220), M(240)}, {M(200), M(240)}});
    step();
    Cmd_Start(w, kAddCmdVoidLine);
    pt(w, M(210), M(220));
    for (GeomPoint p : {GeomPoint{M(205), M(225)}, {M(215), M(225)}, {M(215), M(235)}, {M(205), M(235)}})
        pt(w, p.x, p.y);
    back(w);
    end(w);
    step();
    Cmd_RunOp(w, kOpSetEllipseSize, M(4), M(2), 30, 0, 0, nullptr);
    picks(w, kAddCmdEllipse, {{M(260), M(230)}});
    step();
    picks(w, kAddCmdBorder, {{M(190), M(190)}, {M(320), M(190)}, {M(320), M(320)}, {M(190), M(320)}}, true);
    step();
    picks(w, kAddCmdFlash, {{M(280), M(200)}, {M(282), M(200)}});
    step();
    Cmd_RunOp(w, kOpOpenLibItem, 2, 0, 0, 0, 0, "TRI");
    Cmd_Start(w, kAddCmdComp);
    Cmd_RunOp(w, kOpAddCompDevname, 0, 0, 0, 0, 0, "TRI");
    Cmd_RunOp(w, kOpAddCompRefdes, 0, 0, 0, 0, 0, "U9");
    pt(w, M(30), M(30));
    Cmd_RunOp(w, kOpAddCompOk, 0, 0, 0, 0, 0, nullptr);
    end(w);
    step();
    // Add Part as the user runs it: the dialogs answered, two parts dropped and committed, the
    // second turned; the replay plays the operations the dialogs recorded.
    w->interactive = 1;
    answerAddPart("PAIR", "PAIR", "R7");
    Cmd_Start(w, kAddCmdPart);
    w->interactive = 0;
    pt(w, M(100), M(100));
    back(w);
    back(w);
    Cmd_RunOp(w, kOpAddPartTurn, 0, 0, 0, 0, 0, nullptr);
    pt(w, M(120), M(100));
    back(w);
    back(w);
    end(w);
    step();
    picks(w, kAddCmdRefdes, {{M(2), M(3)}});
    step();
    picks(w, kAddCmdDevname, {{M(2), M(-3)}});
    step();
    picks(w, kAddCmdDrillSeq, {{M(0), M(0)}, {M(10), M(0)}, {M(0), M(5)}, {M(10), M(5)}}, true);
    step();
    return n;
}

std::string golden(int step, const std::string& actual)
{
    const std::string path = Test_DataPath("/edit/add_session_" + std::to_string(step) + ".txt");
    if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
        std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each step is recorded into a macro of its own, so that the replay is compared step by step.
TEST_F(AddMacroSession, RecordedAddSessionReplaysHeadlessToTheSameDumps)
{
    designs_.reserve(2);
    Workspace* first = newDesign();
    first->interactive = 0; // as a recorded session plays: no dialogs of the shell
    std::vector<std::string> macros{dir_.file("step1.mac")};
    std::vector<std::string> dumps;
    ASSERT_EQ(Mac_OpenRecording(first, macros.back().c_str()), 1);
    const int steps = runSession(first, [&] {
        Mac_CloseRecording(first);
        dumps.push_back(Dump_Design(first));
        const std::string expected = golden(int(dumps.size()), dumps.back());
        EXPECT_TRUE(dumps.back() == expected) << "recording, step " << dumps.size() << "\n"
                                              << Dump_Diff(expected, dumps.back());
        macros.push_back(dir_.file("step" + std::to_string(macros.size() + 1) + ".mac"));
        Mac_OpenRecording(first, macros.back().c_str());
    });
    Mac_CloseRecording(first);
    ASSERT_EQ(int(dumps.size()), steps);

    first->editorMode = kEditorCam;
    Workspace* second = newDesign();
    for (int i = 0; i < steps; ++i) {
        second->editorMode = stepEditors()[size_t(i)];
        const std::string again = dir_.file("replay" + std::to_string(i + 1) + ".mac");
        ASSERT_EQ(Mac_OpenRecording(second, again.c_str()), 1);
        Bas_RunMacro(second, macros[i].c_str(), 0, 0, 0, 0);
        Mac_CloseRecording(second);
        second->editorMode = kEditorCam;
        EXPECT_EQ(Bas_LastError(second), -1) << "step " << i + 1;
        EXPECT_EQ(MacroText_Statements(e2e_edit::fileText(again)), MacroText_Statements(e2e_edit::fileText(macros[i]))) << "step " << i + 1;
        EXPECT_TRUE(Dump_Design(second) == dumps[i]) << "replay, step " << i + 1 << "\n"
                                                     << Dump_Diff(dumps[i], Dump_Design(second));
    }
}

} // namespace e2e_add
