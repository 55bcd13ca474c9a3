// The drawing-layer guards of the Add commands: no drawn data on NC layers in the editors that
// draw on layers, no points on a dimmed layer, and the warnings they show.
#include "edit/add/add_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "model/draw_attr.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Each entry is one box as "caption: text", so a test can search for the caption word and the
// message in the same string.
std::vector<std::string> g_boxes;
// Stands in for the message box: it records the call and answers OK at once, so a guard that warns
// returns without waiting for a user.
int captureBox(UiWindow*, const char* text, const char* caption, uint32_t)
{
    g_boxes.push_back(std::string(caption) + ": " + text);
    return kIdOk;
}

class AddGuardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&d_);
        w_ = d_.w;
        g_boxes.clear();
        Ui_SetMessageBoxBackend(captureBox);
    }
    void TearDown() override
    {
        // The recording backend is taken out before the design and the message catalog go away.
        Ui_SetMessageBoxBackend(nullptr);
        Fixture_Destroy(&d_);
        Msg_CloseCatalog();
    }
    FixtureDesign d_;
    Workspace* w_ = nullptr;
};

TEST_F(AddGuardTest, NcLayersTakeNoDrawnDataInTheLayerEditors)
{
    LayerSpan span{};
    LayerSpan* own = w_->symbolDrawAttr;
    // The workspace points at a local record from here on, so the old pointer must be back before
    // the test returns. The checks in between are EXPECT, not ASSERT, so a failing row can't leave
    // early and skip that.
    w_->symbolDrawAttr = &span;
    const struct {
        int32_t editor;
        // A pointer to member names the fixture's layer; each row resolves it against d_ in the
        // loop.
        Layer* FixtureDesign::*layer;
        bool spanLayer; // the symbol editor's span record holds the layer
        int accepts;
    } rows[] = {
        {kEditorCam,            &FixtureDesign::nc,  false, 0},
        {kEditorCam,            &FixtureDesign::top, false, 1},
        {kEditorPart,           &FixtureDesign::nc,  false, 1}, // the part editor draws no layer data
        {kEditorCustomAperture, &FixtureDesign::nc,  false, 1},
        {kEditorFlyingProbe,    &FixtureDesign::nc,  false, 0},
        {kEditorNc,             &FixtureDesign::nc,  false, 0},
        {kEditorPanel,          &FixtureDesign::nc,  false, 0},
        {kEditorSymbol,         &FixtureDesign::nc,  true,  0},
        {kEditorSymbol,         &FixtureDesign::nc,  false, 1}, // the drawing attribute is not asked there
    };
    for (const auto& row : rows) {
        w_->editorMode = row.editor;
        // The row's layer goes into one record and the top layer into the other, so the answer
        // shows which record the editor reads. In the symbol editor, NC in the span record gives
        // 0, while NC in the drawing attribute with top in the span gives 1.
        w_->drawAttr->layer = row.spanLayer ? d_.top : d_.*row.layer;
        span.layer = row.spanLayer ? d_.*row.layer : d_.top;
        EXPECT_EQ(Add_LayerAcceptsData(w_), row.accepts) << "editor " << row.editor;
    }
    // The last row left the symbol editor set, where the drawing attribute isn't consulted, so a
    // null layer there would prove nothing.
    w_->editorMode = kEditorCam;
    w_->drawAttr->layer = nullptr;
    EXPECT_EQ(Add_LayerAcceptsData(w_), 1) << "no current layer";
    w_->symbolDrawAttr = own;
    EXPECT_TRUE(g_boxes.empty()) << "the test itself shows nothing";
}

TEST_F(AddGuardTest, DimmedLayerRefusesThePointWithAWarning)
{
    w_->drawAttr->layer = d_.top;
    // Here 0 lets the point through and 1 refuses it, the reverse of Add_LayerAcceptsData.
    EXPECT_EQ(Add_CheckLayerState(w_), 0);
    Layer_SetState(d_.top, kLayerDim);
    EXPECT_EQ(Add_CheckLayerState(w_), 1);
    // Exactly one box also proves that the accepted call before it showed none.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("WARNING"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find("dimmed"), std::string::npos) << g_boxes[0];
    Layer_SetState(d_.top, kLayerHidden);
    EXPECT_EQ(Add_CheckLayerState(w_), 0) << "only the dimmed state refuses";
}

TEST_F(AddGuardTest, WarningsByCode)
{
    Add_WarnLayer(kAddWarnNoData);
    Add_WarnLayer(kAddWarnNoPoint);
    // 2 and -1 lie just outside the valid codes on either side.
    Add_WarnLayer(2);
    Add_WarnLayer(-1);
    ASSERT_EQ(g_boxes.size(), 2u) << "codes other than 0 and 1 show nothing";
    EXPECT_NE(g_boxes[0].find("takes no drawn objects"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes[1].find("Nothing was added"), std::string::npos) << g_boxes[1];
}

} // namespace
