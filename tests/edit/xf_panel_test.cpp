// The transforms of step images and placed symbols over a selection: what each code does to them,
// that a placed symbol's drills in the panel's drill paths go with it, and that undo and redo give
// back the panel as it was.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/workspace.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "nc/nc_sym_drill.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "picking/sel_current.h"
#include "support/panel_fixture.h"
#include "support/undo_round_trip.h"

namespace {

constexpr int32_t kSymbolKind = 50, kImageKind = 58;

// The view redraws seen, and the size of the current selection while each ran.
int redraws = 0;
int selectedDuringRedraw = -1;

class XfPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanelFixture_Build(&f);
        Edit_RegisterUndoKinds();
        // An instance of the fixture's symbol with a second drill off its anchor, its hits made
        // and linked into the NC layer's panel drill paths.
        Nc_AddSymbolDrill(&f.symbol->drillFirst, &f.symbol->drillLast, 1000, 0);
        Undo_SetTag(f.w, 0);
        inst = Pnl_AddSymbolInst(f.panel, f.symbol, 100000, 200000, 0.0);
        NcSym_BuildDrills(f.w, f.d.nc, inst);
        NcSym_LinkInstance(f.w, inst);
        Undo_ResetJournals(f.w);
        Undo_SetTag(f.w, 1);
        sel = SelList_NewList();
        redraws = 0;
        selectedDuringRedraw = -1;
        Cmd_RegisterImmediate(kCmdRedraw, [](Workspace* in, int32_t, int32_t, const CmdRoute&) -> int32_t {
            ++redraws;
            selectedDuringRedraw = SelList_Count(Sel_CurrentList(in));
            return 1;
        });
    }
    void TearDown() override
    {
        Cmd_RegisterImmediate(kCmdRedraw, nullptr);
        SelList_FreeList(sel);
        Undo_ResetJournals(f.w);
        NcSym_ClearAll(f.w);
        PanelFixture_Destroy(&f);
    }

    void edit(int code, XfTransform t) { Xf_EditList(f.w, sel, t, kXfDrawNone, code); }

    // Each placed symbol's place and the placed positions of the linked copies in the NC layer's
    // panel drill paths.
    std::string symbols() const
    {
        std::string out;
        for (const SymbolInst* i = f.panel->firstSymbol; i; i = i->next)
            out += std::to_string(i->x) + "," + std::to_string(i->y) + "@" + std::to_string(int(i->rotation)) + ";";
        out += " copies";
        for (const NcElement* e = Nc_FirstPanelElement(f.d.nc->ncElements); e; e = Nc_NextPanelElement(e))
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                if (p->kind == kNcLinkedCopy) {
                    const GeomPoint at = Nc_GetPointPos(p);
                    out += " " + std::to_string(at.x) + "," + std::to_string(at.y);
                }
        return out;
    }
    std::string images() const
    {
        std::string out;
        for (const PanelImage* i = f.panel->images.first; i; i = i->next)
            out += std::to_string(i->id) + ":" + std::to_string(i->x) + "," + std::to_string(i->y) + "@" +
                   std::to_string(int(i->angle)) + ";";
        return out;
    }

    PanelFixture f;
    SymbolInst* inst = nullptr;
    SelList* sel = nullptr;
};

struct PanelCase {
    const char* name;
    int code;
    XfTransform t;
    const char* symbolsAfter;
    const char* imagesAfter; // image 2 (3000000,0 at 90 degrees) selected
};

// The fixture's own instance stands at 2500000,500000 turned by 90 degrees (its NC data is not
// linked); the new one at 100000,200000 has drills at its anchor and 1000 to its right.
const PanelCase kPanelCases[] = {
    {"move", kXfMove, {1000, -2000, 0, 0, 0.0, 0},
     "2500000,500000@90;101000,198000@0; copies 101000,198000 102000,198000",
     "1:1000000,0@0;2:3001000,-2000@90;3:1000000,2000000@180;"},
    // A turn moves the anchor about the centre and turns the record; a symbol's drills turn with it.
    {"rotate 90 about 0,0", kXfRotate, {0, 0, 0, 0, 90.0, 0},
     "2500000,500000@90;-200000,100000@90; copies -200000,100000 -200000,101000",
     "1:1000000,0@0;2:0,3000000@180;3:1000000,2000000@180;"},
    {"rotate 270 about the anchor", kXfRotate, {0, 0, 100000, 200000, 270.0, 0},
     "2500000,500000@90;100000,200000@270; copies 100000,200000 100000,199000",
     "1:1000000,0@0;2:-100000,-2700000@0;3:1000000,2000000@180;"},
    {"copy", kXfCopy, {0, 1000000, 0, 0, 0.0, 0},
     "2500000,500000@90;100000,200000@0;100000,1200000@0; copies 100000,200000 101000,200000 100000,1200000 "
     "101000,1200000",
     "1:1000000,0@0;2:3000000,0@90;3:1000000,2000000@180;4:3000000,1000000@90;"},
    {"delete", kXfDelete, {0, 0, 0, 0, 0.0, 0}, "2500000,500000@90; copies",
     "1:1000000,0@0;3:1000000,2000000@180;"},
};

class XfPanelCodes : public XfPanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(XfPanelCodes, PlacedSymbolAndItsDrillsFollowAndUndo)
{
    const PanelCase& c = GetParam();
    ASSERT_EQ(symbols(), "2500000,500000@90;100000,200000@0; copies 100000,200000 101000,200000");
    SelList_Append(sel, SelList_NewItem(kSymbolKind, &f.panel->firstSymbol, inst, nullptr, nullptr));
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return symbols(); }, [&] {
        edit(c.code, c.t);
        after = symbols();
    });
    EXPECT_EQ(after, c.symbolsAfter);
}

TEST_P(XfPanelCodes, StepImageFollowsAndUndoes)
{
    const PanelCase& c = GetParam();
    SelList_Append(sel, SelList_NewItem(kImageKind, &f.panel->images, f.images[1], nullptr, nullptr));
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return images(); }, [&] {
        edit(c.code, c.t);
        after = images();
    });
    EXPECT_EQ(after, c.imagesAfter);
}

INSTANTIATE_TEST_SUITE_P(Codes, XfPanelCodes, ::testing::ValuesIn(kPanelCases),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// Mirrors leave both kinds where they are; a symbol's turn keeps its rotation in [0, 360).
TEST_F(XfPanelTest, MirrorsLeaveThemAndTurnsStayInRange)
{
    SelList_Append(sel, SelList_NewItem(kSymbolKind, &f.panel->firstSymbol, inst, nullptr, nullptr));
    SelList_Append(sel, SelList_NewItem(kImageKind, &f.panel->images, f.images[1], nullptr, nullptr));
    const std::string symbolsBefore = symbols(), imagesBefore = images();
    edit(kXfMirror1, {0, 0, 0, 100, 0.0, 1});
    edit(kXfMirror2, {0, 0, 100, 0, 0.0, 2});
    EXPECT_EQ(symbols(), symbolsBefore);
    EXPECT_EQ(images(), imagesBefore);
    for (int i = 0; i < 3; ++i)
        edit(kXfRotate, {0, 0, inst->x, inst->y, -150.0, 0});
    EXPECT_NEAR(inst->rotation, 270.0, 1e-9);
    EXPECT_NEAR(f.images[1]->angle, 0.0, 1e-9);
}

// The vents are cut around the panel's records: with a vent pattern, every change of an image or
// symbol redraws the view with the selection set aside, which comes back whole; without one no
// redraw is started.
TEST_F(XfPanelTest, ChangesRedrawTheViewForTheVents)
{
    SelList* saved = f.w->view->selections[kEditorCam];
    f.w->view->selections[kEditorCam] = sel;
    SelList* current = Sel_CurrentList(f.w);
    ASSERT_EQ(current, sel);
    SelList_Append(current, SelList_NewItem(kSymbolKind, &f.panel->firstSymbol, inst, nullptr, nullptr));
    SelList_Append(current, SelList_NewItem(kImageKind, &f.panel->images, f.images[1], nullptr, nullptr));
    Xf_EditList(f.w, current, {1000, 0, 0, 0, 0.0, 0}, kXfDrawNone, kXfMove);
    EXPECT_EQ(redraws, 2) << "one redraw per changed record";
    EXPECT_EQ(selectedDuringRedraw, 0) << "the selection is set aside while the view is drawn";
    EXPECT_EQ(SelList_Count(current), 2) << "and comes back whole";
    EXPECT_EQ(inst->x, 101000);

    redraws = 0;
    Xf_EditList(f.w, current, {0, 0, 0, 100, 0.0, 1}, kXfDrawNone, kXfMirror1);
    EXPECT_EQ(redraws, 0) << "a mirror changes neither record";

    Pnl_ClearVentPatterns(f.panel);
    f.vent = nullptr;
    Xf_EditList(f.w, current, {1000, 0, 0, 0, 0.0, 0}, kXfDrawNone, kXfMove);
    EXPECT_EQ(redraws, 0) << "a panel without vents is not redrawn";
    EXPECT_EQ(inst->x, 102000);
    f.w->view->selections[kEditorCam] = saved;
}

// Step and repeat: each copy's selection item names the new record by its own kind, so that the
// copies can be edited on; a highlighted image's copy is not highlighted.
TEST_F(XfPanelTest, StepAndRepeatSelectsEachCopy)
{
    f.images[1]->highlight = 1;
    SelList_Append(sel, SelList_NewItem(kSymbolKind, &f.panel->firstSymbol, inst, nullptr, nullptr));
    SelList_Append(sel, SelList_NewItem(kImageKind, &f.panel->images, f.images[1], nullptr, nullptr));
    SelList* copies = SelList_NewList();
    SelList* saved = f.w->view->selections[kEditorCam];
    f.w->view->selections[kEditorCam] = sel;
    EXPECT_EQ(Xf_StepRepeatCopy(f.w, copies, 0, 500000, 2), 1);
    f.w->view->selections[kEditorCam] = saved;
    std::string made;
    for (const SelItem* s = copies->first; s; s = s->next) {
        made += std::to_string(s->kind) + ":";
        if (s->kind == kSymbolKind) {
            const auto* i = static_cast<const SymbolInst*>(s->data[1]);
            made += std::to_string(i->x) + "," + std::to_string(i->y) + ";";
        } else {
            const auto* i = static_cast<const PanelImage*>(s->data[1]);
            made += std::to_string(i->x) + "," + std::to_string(i->y) + "h" + std::to_string(i->highlight) + ";";
        }
    }
    EXPECT_EQ(made, "50:100000,700000;50:100000,1200000;58:3000000,500000h0;58:3000000,1000000h0;");
    f.images[1]->highlight = 0;
    SelList_FreeList(copies);
}

} // namespace
