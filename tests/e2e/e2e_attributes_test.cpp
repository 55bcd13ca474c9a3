// The attribute commands recorded as a user drives them on the fixture design (the board's table,
// a picked component, a net picked through one of its pins, the panel's table) and played headless
// on a fresh one: the replay opens no dialog and leaves the same design.
#include <gtest/gtest.h>

#include <string>

#include "picking/snap_obj.h"
#include "e2e/e2e_macro_session.h"
#include "edit/change/chg_attributes.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/pin.h"
#include "platform/os/os_path.h"
#include "support/design_dump.h"

namespace {

constexpr int kAdd = 1004, kDelete = 1005, kValue = 1003, kCategory = 1001, kKey = 1002, kOk = 1998, kCancel = 1999;

// Process-wide for the captureless service: the panel's list of the session's design.
AttrList* g_panelList = nullptr;

class AttributesMacroSession : public E2eMacroSession {
protected:
    void registerModules() override
    {
        Model_Services().panelAttributes = [](Workspace*) { return g_panelList; };
    }
    void TearDown() override
    {
        Model_Services().resetAll();
        Attr_FreeList(g_panelList);
        g_panelList = nullptr;
        E2eMacroSession::TearDown();
    }
    static void answerNew(const char* category, const char* key, const char* value)
    {
        const int n = UiResponder_AnswerDialog("AddAttribDlg");
        UiResponder_SetText(n, kCategory, category);
        UiResponder_SetText(n, kKey, key);
        UiResponder_SetText(n, kValue, value);
        UiResponder_Press(n, kOk);
    }
    // The user's session: every command through the road, every dialog answered.
    void userSession(FixtureDesign& d)
    {
        Snap_SetPixelRange(d.w, 4);
        // Board: the first entry gets a new value, a new entry is added.
        int a = UiResponder_AnswerDialog("AttributeDlg");
        UiResponder_SetText(a, kValue, "2.4");
        UiResponder_Press(a, kAdd);
        UiResponder_Press(a, kOk);
        answerNew("Fab", "Finish", "ENIG");
        Cmd_Start(d.w, 711);
        // A component picked on its place: an entry added.
        a = UiResponder_AnswerDialog("AttributeDlg");
        UiResponder_Press(a, kAdd);
        UiResponder_Press(a, kOk);
        answerNew("Assembly", "Side", "top");
        Cmd_Start(d.w, 380);
        const GeomPoint place = Comp_GetPosition(d.r1);
        Cmd_SendEvent(d.w, place.x, place.y, kCmdEventPoint);
        Cmd_SendEvent(d.w, 0, 0, kCmdEventEnd);
        // A net picked through a pin: its first entry deleted; a second pick is cancelled.
        const Pin* pin = d.r1->pins->first; // of the net GND
        GeomPoint at{pin->x, pin->y};
        XfPoint_ComponentPointToWorld(d.r1, &at);
        a = UiResponder_AnswerDialog("AttributeDlg");
        UiResponder_Press(a, kDelete);
        UiResponder_Press(a, kOk);
        a = UiResponder_AnswerDialog("AttributeDlg");
        UiResponder_SetText(a, kValue, "not kept");
        UiResponder_Press(a, kCancel);
        Cmd_Start(d.w, 381);
        Cmd_SendEvent(d.w, at.x, at.y, kCmdEventPoint);
        Cmd_SendEvent(d.w, at.x, at.y, kCmdEventPoint);
        Cmd_SendEvent(d.w, 0, 0, kCmdEventBack);
        // The panel's table.
        answerNew("Panel", "Rails", "2");
        a = UiResponder_AnswerDialog("AttributeDlg");
        UiResponder_Press(a, kAdd);
        UiResponder_Press(a, kOk);
        Cmd_Start(d.w, 385);
    }
    std::string state(Workspace* w) { return Dump_Design(w) + attrs(g_panelList); }
    static std::string attrs(const AttrList* list)
    {
        std::string out;
        for (const AttrEntry* e = list ? list->first : nullptr; e; e = e->next)
            out += std::string(e->category) + "`" + e->key + "=" + e->value + ";";
        return out;
    }
};

TEST_F(AttributesMacroSession, RecordedAttributeEditsReplayHeadless)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    ASSERT_NE(first.r1, nullptr);
    ASSERT_NE(first.r1->pins->first->net, nullptr) << "the fixture's pin has a net";
    g_panelList = Attr_NewList();
    const std::string before = state(first.w);
    const std::string macro = dir_.file("attributes.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    userSession(first);
    Mac_CloseRecording(first.w);
    EXPECT_EQ(UiResponder_Pending(), 0) << "every dialog was shown";
    const std::string after = state(first.w);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("BOARD`thickness=2.4"), std::string::npos) << after;
    EXPECT_NE(after.find("Fab`Finish=ENIG"), std::string::npos) << after;
    EXPECT_NE(after.find("Assembly`Side=top"), std::string::npos) << after;
    EXPECT_EQ(attrs(g_panelList), "Panel`Rails=2;");
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    for (const char* statement : {"Add_Attribute@", "Edit_Attribute@", "Delete_Attribute@", "Change_Attribute_Value@"})
        EXPECT_NE(text.find(statement), std::string::npos) << statement << " in\n" << text;

    Attr_FreeList(g_panelList);
    g_panelList = Attr_NewList();
    FixtureDesign& second = newDesign();
    ASSERT_EQ(state(second.w), before);
    UiResponder_Clear();
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "the replay opened no dialog";
    EXPECT_TRUE(state(second.w) == after) << Dump_Diff(after, state(second.w));
}

// A pin without a net picks no net: no dialog opens and nothing stays selected; the component
// command picks no net either.
TEST_F(AttributesMacroSession, PinWithoutNetPicksNothing)
{
    FixtureDesign& d = newDesign();
    Snap_SetPixelRange(d.w, 4);
    const Pin* pin = d.r2->pins->first->next;
    ASSERT_EQ(pin->net, nullptr);
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(d.r2, &at);
    const std::string before = state(d.w);
    Cmd_Start(d.w, 381);
    Cmd_SendEvent(d.w, at.x, at.y, kCmdEventPoint);
    EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no dialog";
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(d.w)));
    EXPECT_EQ(d.w->command->commandId, 381) << "the command waits for the next pick";
    Cmd_SendEvent(d.w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(d.w->command->commandId, 0);
    EXPECT_EQ(state(d.w), before);
}

} // namespace
