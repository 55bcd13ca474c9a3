// The solder-bridge fix through the program: a design holding a solder-bridge result and its run
// is saved and opened again by macros, the Error Control Panel fixes the result, and the design
// saved after the fix reads back with the custom flash in place of the opening and the result
// marked fixed by that flash.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/err_panel.h"
#include "e2e/e2e_macro_session.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t M = 12700;

class BridgeFixSession : public E2eMacroSession {
protected:
    int play(Workspace* w, const std::string& lines)
    {
        const std::string macro = dir_.file("bridge.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return -2;
        std::fputs(lines.c_str(), f);
        std::fclose(f);
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
        return Bas_LastError(w);
    }
    static std::string text(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Copper layer 70 with a 60 mil pad at the origin and a 10 mil track at x = 40 mil; mask layer 71
    // with a 100 mil opening at each x given; a bridge run on the copper at 10 mil and its result
    // between the pad and the track. Answers the opening's D-code.
    int32_t makeBridge(Workspace* w, const std::vector<int32_t>& openingsAt)
    {
        Layer* copper = Layer_GetOrCreate(w->layers, 70);
        Layer_SetType(copper, 0);
        Layer* mask = Layer_GetOrCreate(w->layers, 71);
        Layer_SetType(mask, 11);
        DcodeTable* t = Dcode_TableOf(w);
        const int32_t pad = Dcode_Define(t, 1, 60 * M, 0, 0, nullptr, nullptr);
        const int32_t opening = Dcode_Define(t, 1, 100 * M, 0, 0, nullptr, nullptr);
        const int32_t pen = Dcode_Define(t, 1, 10 * M, 0, 0, nullptr, nullptr);
        Node_Create(w, Node_DesignList(w), 0, 0, copper, pad, nullptr, 1);
        for (int32_t x : openingsAt)
            Node_Create(w, Node_DesignList(w), x, 0, mask, opening, nullptr, 1);
        SList* path = Node_NewList();
        Vtx_Append(path, 40 * M, -80 * M, 0);
        Vtx_Append(path, 40 * M, 80 * M, 0);
        const DrawAttr attr{copper, pen, kFillRoundEnds, 10 * M};
        Item_CreateLine(w, Dsn_Items(w), path, &attr, nullptr, 1);
        Err_Store(w)->runLists[kErrKindBridges] = "*BRIDGE_ERROR\nBRIDGE_ERROR 1 70 127000\n*BRIDGE_ERROR_END\n";
        Err_SetPanelKind(w, kErrKindBridges);
        EXPECT_EQ(Err_AddResult(w, Err_OnLayer(mask), 1, kErrFixPossible, 0, 30 * M, 5 * M, 35 * M, -5 * M, 0, 0, -1), 1);
        return opening;
    }
    static std::vector<const NetNode*> flashesOn(Workspace* w, int32_t layer)
    {
        std::vector<const NetNode*> out;
        const Layer* l = Layer_Find(w->layers, layer);
        for (const NetNode* n = Node_FirstOnLayer(Node_DesignList(w), l); l && n; n = Node_NextOnLayer(n, l))
            out.push_back(n);
        return out;
    }
};

TEST_F(BridgeFixSession, AFixedBridgeIsSavedWithItsFlashAndReadsBack)
{
    Workspace* w = newDesign().w;
    const int32_t opening = makeBridge(w, {0});
    const std::string in = dir_.file("in.cam"), fixed = dir_.file("fixed.cam");
    ASSERT_EQ(play(w, "setsaveasfile@ \"" + in + "\"\n"), -1);

    Workspace* second = newDesign().w;
    ASSERT_EQ(play(second, "setopenfile@ \"" + in + "\"\n"), -1);
    ASSERT_EQ(Err_CountResults(second, kErrKindBridges), 1) << text(in);
    ASSERT_TRUE(ErrPanel_Open(second, kErrKindBridges));
    ErrPanel_First(second);
    EXPECT_TRUE(ErrPanel_Fix(second));
    // Delete Fix puts the opening back where the flash was; the result can be fixed again.
    UiResponder_Press(UiResponder_AnswerDialog("OwnMessageBox"), kBoxButton1);
    EXPECT_TRUE(ErrPanel_DeleteFix(second));
    ASSERT_EQ(flashesOn(second, 71).size(), 1u);
    EXPECT_EQ(flashesOn(second, 71)[0]->aperture, opening);
    EXPECT_TRUE(ErrPanel_Fix(second));
    ErrPanel_Close(second);
    ASSERT_EQ(play(second, "setsaveasfile@ \"" + fixed + "\"\n"), -1);

    Workspace* third = newDesign().w;
    ASSERT_EQ(play(third, "setopenfile@ \"" + fixed + "\"\n"), -1);
    const std::vector<const NetNode*> flashes = flashesOn(third, 71);
    ASSERT_EQ(flashes.size(), 1u);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(third), flashes[0]->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeCustom);
    EXPECT_EQ(flashesOn(third, 70).size(), 1u) << "the copper is as it was";
    const ResultList* results = Err_List(third, kErrKindBridges);
    ASSERT_EQ(results->records.size(), 1u);
    const AnalysisResult& r = results->records.front();
    EXPECT_EQ(r.fixState, kErrFixDone);
    EXPECT_EQ(r.fixObject, flashes[0]->id);
    EXPECT_EQ(r.fixKind, kErrFixObjFlash);
}

// Two overlapping openings over the bridge become one flash. Delete Fix cannot bring both back:
// it says so and changes nothing (before, it went looking for an item by the new flash's id).
TEST_F(BridgeFixSession, DeleteFixOfSeveralReplacedOpeningsSaysItCannotAndChangesNothing)
{
    Workspace* w = newDesign().w;
    makeBridge(w, {0, 30 * M});
    ASSERT_TRUE(ErrPanel_Open(w, kErrKindBridges));
    ErrPanel_First(w);
    UiResponder_Press(UiResponder_AnswerDialog("OwnMessageBox"), kBoxButton1);
    ASSERT_TRUE(ErrPanel_Fix(w));
    ASSERT_EQ(flashesOn(w, 71).size(), 1u) << "the two openings are one flash";
    const int32_t made = flashesOn(w, 71)[0]->aperture;
    const AnalysisResult& r = Err_List(w, kErrKindBridges)->records.front();
    EXPECT_EQ(r.fixKind, kErrFixObjNone);
    UiResponder_Press(UiResponder_AnswerDialog("OwnMessageBox"), kBoxButton1);
    // The session answers boxes unseen; this one is kept to read what Delete Fix says.
    static std::vector<std::string> said;
    said.clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t type) {
        said.push_back(text ? text : "");
        return Ui_MessageBoxDefaultAnswer(type);
    });
    EXPECT_FALSE(ErrPanel_DeleteFix(w));
    Ui_SetMessageBoxBackend(
        [](UiWindow*, const char*, const char*, uint32_t type) { return Ui_MessageBoxDefaultAnswer(type); });
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot be taken back"), std::string::npos) << said[0];
    ASSERT_EQ(flashesOn(w, 71).size(), 1u);
    EXPECT_EQ(flashesOn(w, 71)[0]->aperture, made);
    EXPECT_EQ(Err_List(w, kErrKindBridges)->records.front().fixState, kErrFixDone);
    ErrPanel_Close(w);
}

} // namespace
