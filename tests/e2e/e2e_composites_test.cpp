// Tables > Composites as a recorded session: the dialog's OK is recorded as the very statements a
// user would write by hand, and that hand-written macro played headless on a fresh fixture design
// makes the same composites.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "dialogs/dlg_template.h"
#include "e2e/e2e_macro_session.h"
#include "model/cmpst.h"
#include "core/ws_settings.h"
#include "model/layer.h"
#include "platform/os/os_path.h"
#include "support/design_dump.h"

namespace {

constexpr int kName = 2001;
constexpr int kBackground = 2003;
constexpr int kAdd = 2004;
constexpr int kRow1 = 2010;
constexpr int kPolarity1 = 2050;
constexpr int kRedraw = 2006;

const char* const kHandWritten = "edit_compo@ 0,-2,-2,-2,\"Top_film\"\n"
                                 "edit_compo_bkg@ 0,1\n"
                                 "edit_compo@ 0,0,0,-1\n"
                                 "edit_compo@ 0,1,3,1\n";

// The composites, one a line: "number bkg name plot flags: index=layer/polarity ...".
std::string composites(Workspace* w)
{
    std::string out;
    for (const Composite* c = Cmpst_DesignList(w)->first; c; c = c->next) {
        out += std::to_string(c->number) + " " + std::to_string(c->background) + " " + c->name + " " + c->plotFile +
               " " + std::to_string(c->flags) + ":";
        for (const CompositeEntry* e = c->first; e; e = e->next)
            out += " " + std::to_string(e->index) + "=" + std::to_string(Layer_GetNumber(e->layer)) + "/" +
                   std::to_string(e->polarity);
        out += "\n";
    }
    return out;
}

// The statements of a macro, one a line without its line end; comments left out.
std::string statements(const std::string& text)
{
    std::istringstream lines(text);
    std::string line, out;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('@') != std::string::npos && line.rfind("//", 0) != 0 && line.rfind("'", 0) != 0)
            out += line + "\n";
    }
    return out;
}

class CompositeSession : public E2eMacroSession {};

TEST_F(CompositeSession, TheDialogRecordsWhatAHandWrittenMacroSaysAndItReplays)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    first.w->interactive = 1;
    const std::string recorded = dir_.file("dialog.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, recorded.c_str()), 1);
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_SetText(a, kName, "Top film");
    UiResponder_Send(a, kName, kWmKillFocus, 0, 0);
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kRow1 + 1);
    UiResponder_Press(a, kPolarity1 + 1);
    UiResponder_Press(a, kBackground); // DARK, the entries CLEAR and DARK
    UiResponder_Press(a, kIdOk);
    for (int line : {1, 4}) { // top, bottom
        const int c = UiResponder_AnswerDialog("LAYERSELECT_DLG");
        UiResponder_Send(c, 1997, kLbSetCurSel, static_cast<UiWParam>(line), 0);
        UiResponder_Press(c, 1998);
    }
    EXPECT_EQ(Cmd_Start(first.w, 704), 1);
    Mac_CloseRecording(first.w);
    EXPECT_EQ(UiResponder_Pending(), 0);
    std::string text;
    Os_ReadFile(recorded.c_str(), text);
    EXPECT_EQ(statements(text), kHandWritten) << text;
    const std::string made = composites(first.w);
    EXPECT_EQ(made, "0 1 Top_film Top_film.gbr 0: 0=0/-1 1=3/1\n");

    FixtureDesign& second = newDesign();
    second.w->interactive = 0;
    const std::string hand = dir_.file("hand.mac");
    ASSERT_TRUE(Os_WriteFileAtomic(hand.c_str(), kHandWritten, std::strlen(kHandWritten)));
    Bas_RunMacro(second.w, hand.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(composites(second.w), made);
}

// Redraw turns the composite view on over the working composites (View > Composite's own
// handler): the new composite's layer alone is shown. Cancel then puts back the design's
// composites and current number; the view stays as Redraw left it.
TEST_F(CompositeSession, RedrawPreviewsTheWorkingCompositesAndCancelPutsTheDesignsBack)
{
    FixtureDesign& d = newDesign();
    d.w->interactive = 1;
    Cmd_RunOp(d.w, 10037, 0, -2, -2, -2, 0, "Films");
    Cmd_RunOp(d.w, 10037, 0, 0, 0, 1, 0, nullptr);
    const std::string before = composites(d.w);
    CompositeList* design = Cmpst_DesignList(d.w);
    const int a = UiResponder_AnswerDialog("COMPOSITE_DLG");
    UiResponder_Press(a, kAdd);
    UiResponder_Press(a, kRow1);
    UiResponder_Press(a, kRedraw);
    UiResponder_Press(a, kIdCancel);
    const int c = UiResponder_AnswerDialog("LAYERSELECT_DLG");
    UiResponder_Send(c, 1997, kLbSetCurSel, 5, 0); // the silk
    UiResponder_Press(c, 1998);
    EXPECT_EQ(Cmd_Start(d.w, 704), 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Cmpst_DesignList(d.w), design);
    EXPECT_EQ(composites(d.w), before);
    EXPECT_EQ(d.w->settings->compositeId, 0);
    EXPECT_EQ(d.w->settings->compositeView, 1);
    EXPECT_EQ(Layer_GetState(d.silk), kLayerShown);
    EXPECT_EQ(Layer_GetState(d.top), kLayerHidden);
}

} // namespace
