// The queries of the design model: the current layer and its neighbours in the layer list, and
// the answers without a layer list or design.
#include "model/draw_attr.h"
#include "model/layer.h"
#include "script/mac_query.h"
#include "script_fixture.h"

namespace {

class ModelQueryTest : public ScriptTest {
protected:
    void TearDown() override
    {
        if (list_) {
            Layer_FreeAll(&ws_.w, list_);
            Layer_FreeListHeader(list_);
        }
        ScriptTest::TearDown();
    }

    // Layers 1, 5 and 3 in list order (numbers 0, 4 and 2), the middle one current.
    void threeLayers()
    {
        list_ = Layer_NewList();
        Layer* a = Layer_Append(list_);
        Layer* b = Layer_Append(list_);
        Layer* c = Layer_Append(list_);
        Layer_SetNumberQuiet(a, 0);
        Layer_SetNumberQuiet(b, 4);
        Layer_SetNumberQuiet(c, 2);
        Layer_SetName(b, "Inner");
        Layer_SetType(b, kLayerTypePlane);
        Layer_SetMirrored(b, 1);
        Layer_SetNegative(b, 1);
        ws_.w.layers = list_;
        attr_.layer = b;
        ws_.w.drawAttr = &attr_;
    }

    TestWorkspace ws_;
    LayerList* list_ = nullptr;
    DrawAttr attr_ {};
};

TEST_F(ModelQueryTest, CurrentLayerAndItsNeighboursByNumber)
{
    threeLayers();
    ScriptRun r = run("PRINT activelayer!; \"/\"; layername!; \"/\"; layertype!; \"/\"; layermirrorstate!; "
                      "layerimagepolarity!; \"/\"; numlayers!; \"/\"; highestlayer!; \"/\"; firstlayer!; \"/\"; "
                      "nextlayer!; \"/\"; previouslayer!\n",
                      &ws_.w);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "4/Inner/2/11/3/4/0/2/0|");
}

TEST_F(ModelQueryTest, SymbolEditorHidesMirrorAndPolarity)
{
    threeLayers();
    ws_.w.editorMode = kEditorSymbol;
    EXPECT_EQ(run("PRINT layermirrorstate!; layerimagepolarity!\n", &ws_.w).out, "00|");
}

// Without a layer list, design or padstack table the queries answer "none", never fail.
TEST_F(ModelQueryTest, EmptyProgramStateAnswersNone)
{
    ScriptRun r = run("PRINT activelayer!; \"/\"; layername!; \"/\"; layertype!; \"/\"; numlayers!; \"/\"; "
                      "highestlayer!; \"/\"; firstlayer!; \"/\"; nextlayer!; \"/\"; nets!; numnets!; padstacks!; "
                      "highestpstk!\n",
                      &ws_.w);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "-1//31/0/-1/-1/-1/0000|");
}

// The view's window is its world size around its centre, in the user unit; extents without a
// design are the empty box.
TEST_F(ModelQueryTest, ViewWindowAndEmptyExtentsInTheUserUnit)
{
    ws_.settings.unit = 2;
    ws_.view.centre[kEditorCam] = WsXY {12700000, -6350000};
    ws_.view.worldSize[kEditorCam] = WsXY {25400000, 12700001};
    ScriptRun r = run("PRINT viewcenterx!; \"/\"; viewcentery!; \"/\"; viewminx!; \"/\"; viewmaxx!; \"/\"; viewminy!; "
                      "\"/\"; viewmaxy!\nPRINT dbminx!; \"/\"; dbmaxy!; \"/\"; visminx!; \"/\"; vismaxx_tshape!\n",
                      &ws_.w);
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "1.000000/-0.500000/0.000000/2.000000/-1.000000/0.000000|"
                     "56.299213/-56.299213/56.299213/-56.299213|");
}

} // namespace
