// The highlight-current switch draws at once what the repaint shows while it is on: the current
// NC tool's elements in the NC editor, the current D-code's flashes elsewhere; switched off, both
// are drawn back in their layer colours.
#include "shell/app_find.h"
#include "shell/app_main.h"
#include "display/disp_scene.h"
#include "ncdata/nc_data.h"

namespace {

constexpr GdiColor kRed = 0x0000FF; // the first layer's flash colour

class FindHighlight : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        nc = ncLayer(7, px(10));
        Nc_AddTool(nc->ncTable, 2, px(10));
        for (int32_t tool : {1, 2}) {
            NcElement* e = Nc_NewElement(kNcPlatedDrill, tool, 0);
            Nc_AddPoint(e, kNcHit, tool == 1 ? px(-40) : px(40), 0);
            Nc_AppendElement(nc, e);
        }
        w->drawAttr->aperture = addAperture(kApTypeRound, px(10), px(10));
        flash(w->drawAttr->aperture, 0, px(30));
        if (!Nc_State(w))
            Core_SetRecord(w, kWsSlotNcState, &local, nullptr);
        Nc_State(w)->currentTable = nc->ncTable;
        Nc_State(w)->currentTool = 1;
    }
    void TearDown() override
    {
        App_FreeShellState(w);
        Nc_State(w)->currentTable = nullptr;
        Nc_State(w)->currentTool = 0;
        if (Nc_State(w) == &local)
            Core_TakeRecord(w, kWsSlotNcState);
        Nc_FreeElementList(w, nc, &nc->ncElements);
        Nc_FreeToolTables(w);
        DispScene::TearDown();
    }

    Layer* nc = nullptr;
    NcState local {};
};

struct HighlightCase {
    const char* name;
    int32_t editor;
    bool toolHighlighted;  // the current tool's hit
    bool dcodeHighlighted; // the current D-code's flash
};

class FindHighlightEditors : public FindHighlight, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(FindHighlightEditors, SwitchHighlightsWhatTheEditorCallsCurrent)
{
    const HighlightCase& c = GetParam();
    w->editorMode = c.editor;
    render();
    GdiColor hit = Disp_PaletteColor(w, nc->colour);
    ASSERT_EQ(at(60, 75), hit);
    ASSERT_EQ(at(100, 45), kRed);
    Find_HiliteDcodeOn(w);
    EXPECT_EQ(at(60, 75), c.toolHighlighted ? kSceneHighlight : hit) << "the current tool's hit";
    EXPECT_EQ(at(140, 75), hit) << "another tool is never highlighted";
    EXPECT_EQ(at(100, 45), c.dcodeHighlighted ? kSceneHighlight : kRed) << "the current D-code's flash";
    Find_HiliteDcodeOff(w);
    EXPECT_EQ(at(60, 75), hit) << "switched off: drawn back in the layer colour";
    EXPECT_EQ(at(100, 45), kRed);
}

INSTANTIATE_TEST_SUITE_P(Editors, FindHighlightEditors,
                         ::testing::Values(HighlightCase {"nc_editor_current_tool", kEditorNc, true, false},
                                           HighlightCase {"cam_editor_current_dcode", kEditorCam, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
