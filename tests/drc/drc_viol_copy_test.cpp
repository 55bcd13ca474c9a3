// Copying a violation's objects onto a layer: which sides each check type copies, an item keeping
// its shape and width, a flash keeping its aperture, a drill mark taking a round D-code of its
// width when the table has one, and the copies taken back by undo. "find_drcmakelayer@" copies the
// violations that take part in browsing onto a layer of the name given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "drc/drc_nav.h"
#include "drc/drc_viol_copy.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Fixture for the violation copy tests. item(), node() and drill() make source objects in the
// check's own settings on the top or drill layer, while onTarget() reads the design's lists
// filtered by the target layer, so what it reports are copies and not sources.
class DrcViolCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        w_ = f_.w;
        s_ = DrcData_Settings(w_);
        // The lists are made only when the settings have none yet; item() and node() put their
        // objects straight into them.
        if (!s_->items)
            s_->items = Node_NewList();
        if (!s_->nodes)
            s_->nodes = Node_NewList();
        target_ = Layer_GetOrCreate(w_->layers, 9);
    }
    void TearDown() override
    {
        // Clearing the violations and the journals needs the workspace, so both come before the
        // fixture is destroyed.
        DrcData_ClearViolations(w_);
        Undo_ResetJournals(w_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
    }
    DrcErrObject item(int32_t x) const
    {
        // The second value is the aperture, 3, which onTarget() looks for to see that a copied
        // item keeps it.
        DrawAttr attr{f_.top, 3, 0, 254};
        DrcErrObject o;
        o.type = kDrcObjItem;
        o.layer = f_.top->number;
        // The rectangle starts at x, so its box's xmin serves as the item's label: item(300) shows
        // up as "i 300".
        o.item = Item_NewRect(s_->items, x, 0, x + 100, 50, &attr);
        return o;
    }
    DrcErrObject node(int32_t x, int32_t aperture) const
    {
        DrcErrObject o;
        o.type = kDrcObjNode;
        o.layer = f_.top->number;
        o.node = Node_CreateBare(w_, s_->nodes, x, 7, f_.top, aperture);
        return o;
    }
    DrcErrObject drill(int32_t x, int32_t width) const
    {
        DrcErrObject o;
        o.type = kDrcObjDrill;
        o.layer = f_.nc->number;
        // The object holds the mark's index in the settings' drill list, not a pointer, so an
        // index can also lie past the end of that list.
        o.drill = DrcData_AddDrillMark(w_, DrcDrillMark{x, 9, {width, width}});
        return o;
    }
    // The items and flashes on the target layer, as "i xmin" and "f x aperture".
    std::vector<std::string> onTarget() const
    {
        std::vector<std::string> out;
        for (const Item* i = Item_First(w_->design->items); i; i = i->next)
            if (i->layer == target_)
                out.push_back("i " + std::to_string(i->box.xmin) + (i->aperture == 3 ? "" : " other aperture"));
        for (const NetNode* n = Node_First(Node_EditorList(w_, nullptr)); n; n = Node_Next(n))
            if (n->layer == target_ && !Node_IsDeleted(n))
                out.push_back("f " + std::to_string(n->x) + " a" + std::to_string(n->aperture) +
                              (n->net ? " net" : ""));
        return out;
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
    DrcSettings* s_ = nullptr;
    Layer* target_ = nullptr;
};

TEST_F(DrcViolCopyTest, EachTypeCopiesItsSides)
{
    // The one round D-code of size 4000 that the drill rows rely on: the mark 4000 wide takes its
    // number, while the mark 3999 wide finds no equal size and is expected with aperture -1.
    const int32_t round = Dcode_Define(Dcode_TableOf(w_), 1, 4000, 0, 0, nullptr, nullptr);
    ASSERT_GE(round, 0);
    // Types 4, 8 and 0x8000 copy both sides. Types 16 and 4096 copy the first side only, although
    // their rows fill the second too. The last three rows hold values that are no single known
    // check (3 has two bits set, 0 has none, 0x10000 lies above the others) and copy nothing.
    const struct {
        int32_t type;
        DrcErrObject a, b;
        std::vector<std::string> want;
    } rows[] = {
        {4, item(100), item(300), {"i 100", "i 300"}},
        {8, item(100), node(500, 2), {"i 100", "f 500 a2"}},
        {0x8000, drill(700, 4000), item(300), {"i 300", "f 700 a" + std::to_string(round)}},
        {16, item(100), item(300), {"i 100"}},
        {4096, node(500, 2), item(300), {"f 500 a2"}},
        {2048, drill(700, 3999), DrcErrObject{}, {"f 700 a-1"}},
        {3, item(100), item(300), {}},
        {0, item(100), item(300), {}},
        {0x10000, item(100), item(300), {}},
    };
    for (const auto& r : rows) {
        // All rows' objects were made before the loop. Starting from empty journals with recording
        // on (tag 1) leaves this row's copies as what the undo below takes back.
        Undo_ResetJournals(w_);
        Undo_EndStep(w_);
        Undo_SetTag(w_, 1);
        DrcViolation v;
        v.type = r.type;
        v.objects[0] = r.a;
        v.objects[1] = r.b;
        EXPECT_EQ(DrcMake_ViolationToLayer(w_, v, target_), static_cast<int>(r.want.size())) << r.type;
        std::vector<std::string> got = onTarget();
        // onTarget() lists items before flashes, and the order of copying is no part of the check,
        // so both sides are sorted: the 0x8000 row compares as "f 700 ..." and then "i 300".
        std::sort(got.begin(), got.end());
        std::vector<std::string> want = r.want;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << r.type;
        Undo_UndoStep(w_);
        EXPECT_TRUE(onTarget().empty()) << "undo takes the copies back: " << r.type;
        Undo_SetTag(w_, 0);
    }
    DrcViolation past;
    past.type = 16;
    past.objects[0].type = kDrcObjDrill;
    // The size of the list is the first index without a mark, the nearest case past the end.
    past.objects[0].drill = static_cast<int32_t>(s_->drills.size());
    EXPECT_EQ(DrcMake_ViolationToLayer(w_, past, target_), 0) << "a drill mark index past the marks";
    DrcViolation none;
    none.type = 4;
    EXPECT_EQ(DrcMake_ViolationToLayer(w_, none, target_), 0) << "sides without objects";
    EXPECT_EQ(DrcMake_ViolationToLayer(w_, none, nullptr), 0);
}

// A violation takes part while its first layer shows, and for the checks against a second layer
// while that one shows too, and while it has the browsed type.
TEST_F(DrcViolCopyTest, ViolationsTakePartByTypeAndTheirLayersShown)
{
    // A browsed type of 0 lets every type through. Only the last two rows set one, with both
    // layers shown, so that the type alone decides them.
    const struct {
        const char* what;
        int32_t type, browsed;
        bool firstHidden, secondHidden, want;
    } rows[] = {
        {"both shown", 4, 0, false, false, true},
        {"first hidden", 4, 0, true, false, false},
        {"track to track: the second layer does not count", 4, 0, false, true, true},
        {"pad to mask top: the second layer counts", 128, 0, false, true, false},
        {"pad to mask bottom", 256, 0, false, true, false},
        {"drill to mask", 512, 0, false, true, false},
        {"drill to pad", 1024, 0, false, true, false},
        {"drill to pad, both shown", 1024, 0, false, false, true},
        {"the browsed type", 4, 4, false, false, true},
        {"another type than the browsed one", 8, 4, false, false, false},
    };
    for (const auto& r : rows) {
        DrcViolation v;
        v.type = r.type;
        // The sides get layer numbers but no objects: whether a violation takes part is found from
        // its type, the states of these layers and the browsed type.
        v.objects[0].layer = f_.top->number;
        v.objects[1].layer = f_.bottom->number;
        Layer_SetState(f_.top, r.firstHidden ? kLayerHidden : kLayerShown);
        Layer_SetState(f_.bottom, r.secondHidden ? kLayerHidden : kLayerShown);
        s_->browseType = r.browsed;
        EXPECT_EQ(DrcNav_IsShown(w_, v), r.want) << r.what;
    }
    s_->browseType = 0;
    Layer_SetState(f_.top, kLayerShown);
    Layer_SetState(f_.bottom, kLayerShown);
}

// "find_drcmakelayer@" N: a new layer named N of layer type 4, or the layer named N emptied with
// its number kept, gets the copies of the violations that take part, as one undo step.
TEST_F(DrcViolCopyTest, MakeLayerCopiesTheBrowsedViolationsOntoTheNamedLayer)
{
    // Registers the operation that Cmd_RunOp looks up below; the later calls go to
    // DrcNav_MakeLayerOp directly.
    DrcNav_Register();
    auto violation = [&](int32_t type, DrcErrObject a, DrcErrObject b) {
        DrcViolation v;
        v.type = type;
        v.objects[0] = a;
        v.objects[1] = b;
        DrcData_AddViolation(w_, v);
    };
    violation(4, item(100), item(300));
    violation(16, item(500), DrcErrObject{});
    DrcErrObject onBottom = item(700);
    // The item itself stays on the top layer and only the violation's side names the bottom one.
    // Hiding the bottom layer therefore leaves 700 out because of the side's layer, not the
    // item's.
    onBottom.layer = f_.bottom->number;
    violation(16, onBottom, DrcErrObject{});
    Layer_SetState(f_.bottom, kLayerHidden);
    // Gives the sorted left edges of the items on a layer; flashes are not counted, and the
    // violations here have none.
    auto onLayer = [&](const Layer* layer) {
        std::vector<int32_t> out;
        for (const Item* i = Item_First(w_->design->items); i; i = i->next)
            if (i->layer == layer)
                out.push_back(i->box.xmin);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(Layer_FindByName(w_->layers, "VIOLS"), nullptr);
    Undo_SetTag(w_, 0); // the operation records its copies whatever the caller's recording state
    EXPECT_EQ(Cmd_RunOp(w_, kOpDrcMakeLayer, 0, 0, 0, 0, 0, "VIOLS"), 1);
    EXPECT_EQ(Undo_CurrentTag(w_), 0) << "and gives it back";
    Undo_SetTag(w_, 1);
    Layer* made = Layer_FindByName(w_->layers, "VIOLS");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Layer_GetType(made), 4);
    EXPECT_EQ(Layer_GetState(made), kLayerShown);
    EXPECT_EQ(onLayer(made), (std::vector<int32_t>{100, 300, 500})) << "the violation on a hidden layer stays out";
    Undo_UndoStep(w_);
    EXPECT_TRUE(onLayer(made).empty()) << "one undo step takes the copies back";
    Undo_RedoStep(w_);
    EXPECT_EQ(onLayer(made).size(), 3u);

    // Again under the same name: the old copies go, the layer keeps its number.
    const int32_t number = made->number;
    // Browsing type 16 drops the type 4 violation with 100 and 300, and showing the bottom layer
    // lets 700 in, so the emptied layer ends with 500 and 700.
    s_->browseType = 16;
    Layer_SetState(f_.bottom, kLayerShown);
    EXPECT_EQ(DrcNav_MakeLayerOp(w_, "VIOLS"), 1);
    made = Layer_FindByName(w_->layers, "VIOLS");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->number, number);
    EXPECT_EQ(onLayer(made), (std::vector<int32_t>{500, 700})) << "the browsed type only";
    s_->browseType = 0;

    // A blank name returns 1 just as a successful run does, so the layer count is what shows that
    // nothing was made.
    const int layers = Layer_Count(w_->layers);
    EXPECT_EQ(DrcNav_MakeLayerOp(w_, "  "), 1) << "a blank name does nothing";
    EXPECT_EQ(Layer_Count(w_->layers), layers);
}

// With no free "Layer_" layer and no number left above the highest, the user is told and
// nothing changes.
TEST_F(DrcViolCopyTest, MakeLayerWithoutALayerToBeHadSaysSo)
{
    DrcViolation v;
    v.type = 16;
    v.objects[0] = item(100);
    DrcData_AddViolation(w_, v);
    // Renaming every layer, the target included, leaves no "Layer_" name that could be taken over
    // for the new layer.
    for (Layer* l = w_->layers->head; l; l = l->next)
        Layer_SetName(l, ("Used" + std::to_string(l->number)).c_str());
    // This layer takes the highest int32_t number, so one above it cannot be had. It is added
    // after the loop and needs its own name.
    Layer_GetOrCreate(w_->layers, INT32_MAX);
    Layer_SetName(Layer_Find(w_->layers, INT32_MAX), "Last");
    Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
    // The backend lambda captures nothing and can reach the string only because it is static;
    // being static it also outlives a run, hence the clear.
    static std::string said;
    said.clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char* caption, uint32_t type) {
        // Texts are appended, so a second message box would make the comparison below fail as
        // well.
        said += std::string(caption) + ": " + text;
        return Ui_MessageBoxDefaultAnswer(type);
    });
    // Counted after the setup, so the layer with the highest number is already included and any
    // difference comes from the operation.
    const int layers = Layer_Count(w_->layers);
    auto count = [&] {
        int n = 0;
        for (const Item* i = Item_First(w_->design->items); i; i = i->next)
            ++n;
        return n;
    };
    const int items = count();
    EXPECT_EQ(DrcNav_MakeLayerOp(w_, "NEW"), 0);
    Ui_SetMessageBoxBackend(nullptr);
    EXPECT_EQ(said, std::string(Msg_GetText(358, 12)) + ": " + Msg_GetText(358, 11));
    EXPECT_EQ(Layer_Count(w_->layers), layers);
    EXPECT_EQ(count(), items);
    EXPECT_EQ(Layer_FindByName(w_->layers, "NEW"), nullptr);
    Msg_CloseCatalog();
}

} // namespace
