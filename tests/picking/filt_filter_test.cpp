/*
 * Checks the pick filter: the switches for D-codes, tools, tabs and kinds, the two layer lists for
 * draws and flashes, and the order in which picking walks those lists. Range texts are turned into
 * switch arrays that the accept functions read. FiltTest works on a filter without a workspace and
 * looks straight into its arrays. The tests after it build a workspace, because the NC layers and
 * the pick order are taken from the view, the layer list and the current composite.
 */
#include "picking/filt_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/workspace.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"

namespace {

// Holds one filter made without a workspace, and layers made by hand that belong to no layer list.
// Both are counted by the memory total that TearDown compares.
class FiltTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        f_ = Filt_New(nullptr);
        ASSERT_NE(f_, nullptr);
    }
    void TearDown() override
    {
        // The filter goes before the layers, since its lists refer to them.
        Filt_Free(nullptr, f_);
        for (Layer* l : layers_)
            Mem_Free(l, sizeof(Layer));
        EXPECT_EQ(Mem_DataTotal(), before_) << "filter memory left allocated";
    }
    // The D-code numbers switched on, as "lo-hi" runs.
    std::string dcodesOn() const
    {
        std::string out;
        int32_t runStart = -1, previous = -1;
        // Writes the run collected so far, as "12" for a single number or "12-15" for several. It
        // does nothing before the first run, when runStart is still -1.
        auto flush = [&] {
            if (runStart < 0)
                return;
            out += out.empty() ? "" : ",";
            out += std::to_string(runStart);
            if (previous != runStart)
                out += "-" + std::to_string(previous);
        };
        for (int32_t n = 10; n <= 9999; ++n) {
            // The switches are stored by table index, not by D-code number, and a negative index
            // means that the number has no switch.
            int32_t i = ApBase_DcodeNumberToIndex(n);
            if (i < 0 || !f_->dcodes[i])
                continue;
            // A gap ends the run: with 12, 13 and 15 on, reaching 15 writes "12-13" and starts
            // anew at 15.
            if (runStart < 0 || n != previous + 1) {
                flush();
                runStart = n;
            }
            previous = n;
        }
        // The loop writes a run when the next one starts, so the last run is still open here.
        flush();
        return out;
    }
    std::string toolsOn() const
    {
        std::string out;
        for (int i = 0; i < kFiltToolCount; ++i)
            if (f_->toolRefs[i]) {
                out += out.empty() ? "" : ",";
                out += std::to_string(i);
            }
        return out;
    }
    Layer* layer(int32_t number)
    {
        // The memory comes back raw, so the next line gives the fields their defaults before the
        // number is set. TearDown must free it with the same size.
        auto* l = static_cast<Layer*>(Mem_TryAlloc(sizeof(Layer)));
        *l = Layer{};
        l->number = number;
        layers_.push_back(l);
        return l;
    }

    PickFilter* f_ = nullptr;
    std::vector<Layer*> layers_;
    int before_ = 0;
};

// A range text, the result of parsing it, and the numbers left on, in the form that dcodesOn
// gives.
struct RangeRow {
    const char* text;
    int result;
    const char* on;
};

// Items apply from left to right, and the first one decides the start: a plain number starts from
// all off, a minus from all on. So "70, 11:20, -15, 22" adds 70 and 11 to 20, takes out 15 and
// adds 22, while "-20:30, 25" starts full, takes out 20 to 30 and puts 25 back.
TEST_F(FiltTest, DcodeRangeTextsSwitchWhatTheyList)
{
    const RangeRow rows[] = {
        {"", 0, "10-9999"},
        {"   ", 0, "10-9999"},
        {"0", 0, "10-9999"},
        {"-0", 0, ""},
        {"12", 0, "12"},
        {"-12", 0, "10-11,13-9999"},
        {"12:15", 0, "12-15"},
        {"15:12", 0, "12,15"},         // a reversed range is its two ends only
        {"10:,", 0, "10-9989"},        // open range up to D9989
        {"10:", 0, "10"},              // a colon at the end commits the start alone
        {"12x", 1, "10-9999"},         // bad text: everything on
        {"1+2", 1, "10-9999"},
        {"5", 0, ""},                  // below D10 maps to no switch
        {"12-15", 0, "12"},            // 12 included, then 15 excluded
        {"70, 11:20, -15, 22", 0, "11-14,16-20,22,70"},
        {"-20:30, 25", 0, "10-19,25,31-9999"},
    };
    // The filter is not reset between rows, so a text must replace the switches of the one before
    // it.
    for (const RangeRow& r : rows) {
        EXPECT_EQ(Filt_SetDcodesFromText(nullptr, f_, r.text), r.result) << '"' << r.text << '"';
        EXPECT_EQ(dcodesOn(), r.on) << '"' << r.text << '"';
    }
    EXPECT_EQ(Filt_SetDcodesFromText(nullptr, f_, nullptr), 0);
}

TEST_F(FiltTest, ToolRangeTextsClampToTheirHundredSwitches)
{
    EXPECT_EQ(Filt_SetToolRefsFromText(nullptr, f_, "150"), 0);
    // Ten numbers of one digit with nine commas make 19 characters, and 90 numbers of two digits
    // with a comma make 270, so the length alone tells that 0 to 99 are on.
    EXPECT_EQ(toolsOn().size(), std::string("0,1,2,3,4,5,6,7,8,9").size() + 90 * 3) << "index beyond 99: all on";
    // A range that starts inside the table is cut at 99, unlike the single number 150 above, which
    // switches everything on.
    EXPECT_EQ(Filt_SetToolRefsFromText(nullptr, f_, "5:150"), 0);
    std::string expected;
    for (int i = 5; i <= 99; ++i) {
        expected += expected.empty() ? "" : ",";
        expected += std::to_string(i);
    }
    EXPECT_EQ(toolsOn(), expected);
    EXPECT_EQ(Filt_SetTabIdsFromText(nullptr, f_, "3, 7"), 0);
    EXPECT_EQ(f_->tabIds[3] + f_->tabIds[7] + f_->tabIds[4], 2);
}

TEST_F(FiltTest, LayerListsStayOrderedWithoutDuplicates)
{
    Layer* l3 = layer(3);
    Layer* l1 = layer(1);
    Layer* l2 = layer(2);
    // Added as 3, 1, 2, 2 and read back as 1, 2, 3. Adding a layer that is already there returns 1
    // as well.
    for (Layer* l : {l3, l1, l2, l2})
        EXPECT_EQ(Filt_SetLayer(f_, l, 1), 1);
    std::vector<int32_t> order;
    for (Layer* l = Filt_FirstDrawLayer(f_); l; l = Filt_NextDrawLayer(f_, l))
        order.push_back(l->number);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
    // Filt_SetLayer changes both lists; the flash and draw variants change one and leave the
    // other.
    Filt_SetFlashLayer(f_, l3, 0);
    EXPECT_EQ(Filt_HasFlashLayer(f_, l3), 0);
    EXPECT_EQ(Filt_HasDrawLayer(f_, l3), 1);
    // Layer 3 is the tail of the draw list. Taking it out must move the tail to layer 2, or layer
    // 4, added next, would hang on a removed node and be lost to the walk.
    Filt_SetDrawLayer(f_, l3, 0);
    EXPECT_EQ(Filt_NextDrawLayer(f_, l2), nullptr) << "the tail moved back";
    Filt_SetDrawLayer(f_, layer(4), 1);
    EXPECT_EQ(Filt_NextDrawLayer(f_, l2)->number, 4);
    EXPECT_EQ(Filt_NextDrawLayer(f_, l3), nullptr) << "a layer not in the list has no next";
}

TEST_F(FiltTest, GroupKindsSwitchTheirMembersOnlyOn)
{
    Filt_SetAllKinds(nullptr, f_, 0);
    // Kind 45 stands for 46 to 55 and switches them on with it. Switching 45 off again does not
    // reach them, so a caller must clear the members one by one.
    Filt_SetKind(nullptr, f_, 45, 1);
    for (int k = 46; k <= 55; ++k)
        EXPECT_EQ(Filt_GetKind(nullptr, f_, k), 1) << k;
    Filt_SetKind(nullptr, f_, 45, 0);
    EXPECT_EQ(Filt_GetKind(nullptr, f_, 50), 1) << "members stay on";
    Filt_SetKind(nullptr, f_, 11, 1);
    EXPECT_EQ(Filt_GetKind(nullptr, f_, 28), 1);
    Filt_SetKind(nullptr, f_, 71, 1);
    EXPECT_EQ(Filt_GetKind(nullptr, f_, 71), 0);
    Filt_SetKind(nullptr, f_, 3, 2);
    EXPECT_EQ(Filt_GetKind(nullptr, f_, 3), 1) << "only 0 and 1 are switch values";
}

TEST_F(FiltTest, PadKindsAdmitTheirBaseKinds)
{
    Filt_SetAllKinds(nullptr, f_, 0);
    EXPECT_EQ(Filt_AcceptsKind(f_, 23), 0);
    // Switching on 25 lets kind 23 through although 23's own switch is still off, and 14 does the
    // same for 13. Kind 33 stays refused until the defaults are set.
    Filt_SetKind(nullptr, f_, 25, 1);
    EXPECT_EQ(Filt_AcceptsKind(f_, 23), 1);
    Filt_SetKind(nullptr, f_, 14, 1);
    EXPECT_EQ(Filt_AcceptsKind(f_, 13), 1);
    EXPECT_EQ(Filt_AcceptsKind(f_, 33), 0);
    Filt_SetDefaultKinds(nullptr, f_);
    EXPECT_EQ(Filt_AcceptsKind(f_, 33), 1);
    EXPECT_EQ(Filt_GetKind(nullptr, f_, 1), 0);
}

TEST_F(FiltTest, DcodeAndNcAcceptance)
{
    Filt_SetDcodesFromText(nullptr, f_, "12");
    EXPECT_EQ(Filt_AcceptsDcode(f_, 12), 1);
    EXPECT_EQ(Filt_AcceptsDcode(f_, 13), 0);
    // A number without a switch is accepted here, although the text "5" in the range test switches
    // nothing on.
    EXPECT_EQ(Filt_AcceptsDcode(f_, 5), 1) << "numbers without a table index pass";
    Filt_SetToolRefsFromText(nullptr, f_, "4");
    // The tool has to be switched on and the element type has to be known; failing either one
    // refuses the element.
    EXPECT_EQ(Filt_AcceptsNcElement(f_, 4, 2), 1);
    EXPECT_EQ(Filt_AcceptsNcElement(f_, 5, 2), 0);
    EXPECT_EQ(Filt_AcceptsNcElement(f_, 4, 11), 0) << "unknown element types are refused";
    // The last argument is a bit mask. 0x08 is enough for element type 2, while type 3 is refused
    // with the same mask.
    EXPECT_EQ(Filt_AcceptsNcPoint(f_, 4, 2, 1, 0, 0x08), 1);
    EXPECT_EQ(Filt_AcceptsNcPoint(f_, 4, 3, 1, 0, 0x08), 0) << "unplated drills need bit 0x10";
}

TEST_F(FiltTest, CopyRebuildsTheLayerListsAndCallbackNeedsAFunction)
{
    Filt_SetLayer(f_, layer(7), 1);
    // No callback function is set, so the request to enable it has no effect.
    Filt_SetCallbackEnabled(f_, 1);
    EXPECT_EQ(Filt_GetCallbackEnabled(f_), 0);
    PickFilter* copy = Filt_New(nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Filt_Copy(nullptr, copy, f_), 1);
    // The copy points to the same layers but has list nodes of its own, so freeing it leaves the
    // original's lists whole.
    EXPECT_EQ(Filt_FirstDrawLayer(copy), Filt_FirstDrawLayer(f_));
    EXPECT_NE(copy->drawLayers.head, f_->drawLayers.head);
    Filt_Free(nullptr, copy);
    // The failure hits the first allocation in Filt_New, which must return null and leave nothing
    // allocated, as TearDown checks.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Filt_New(nullptr), nullptr);
    Mem_FailAllocationAfter(0);
}


// Only shown NC layers follow the view's NC bits; other layers keep their place in the lists.
TEST(FiltNcLayers, ShownNcLayersFollowTheViewsNcBits)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    ASSERT_NE(w, nullptr);
    Layer* copper = Layer_GetOrCreate(w->layers, 1);
    Layer* drill = Layer_GetOrCreate(w->layers, 2);
    Layer* hiddenDrill = Layer_GetOrCreate(w->layers, 3);
    drill->type = hiddenDrill->type = kLayerTypeNc;
    hiddenDrill->state = kLayerHidden;
    PickFilter* f = Filt_New(w);
    ASSERT_NE(f, nullptr);
    // The lists start with copper alone, so a drill layer found in them later was put there by the
    // view's bits.
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, copper, 1);
    // Either bit is enough by itself to bring the NC layers in.
    for (int32_t bits : {0x200, 0x400}) {
        w->view->optionMasks[0] = bits;
        EXPECT_EQ(Filt_SetNcLayersFromView(w, f), 1);
        EXPECT_TRUE(Filt_HasDrawLayer(f, drill) && Filt_HasFlashLayer(f, drill)) << bits;
        EXPECT_FALSE(Filt_HasDrawLayer(f, hiddenDrill)) << "a hidden NC layer is left alone";
    }
    // Neither of the two bits is set now, so the shown NC layer has to leave both lists.
    w->view->optionMasks[0] = 0x1;
    Filt_SetNcLayersFromView(w, f);
    EXPECT_FALSE(Filt_HasDrawLayer(f, drill) || Filt_HasFlashLayer(f, drill)) << "NC data not shown";
    EXPECT_TRUE(Filt_HasDrawLayer(f, copper)) << "other layers keep their place";
    Filt_Free(w, f);
    Ws_Destroy(w);
}

// The pick order of the layer lists: the active layer, then the shown and dimmed layers from the
// end of the list (drawn last, so on top) back, then the hidden ones by number; and back to
// number order; in the composite view, the current composite's members from the last stacked.
// Layers 0 to 4 in the list in the order given; both lists hold every layer, the draw list less
// layer 0.
struct PickOrderRow {
    const char* what;
    std::vector<int32_t> list; // the layer list's order of numbers
    int32_t active;            // -1 none
    std::vector<int32_t> hidden, dim;
    std::vector<int32_t> flashes; // the flash list after the pick order
    bool compositeView = false;
    std::vector<int32_t> composite; // the current composite's members in stacking order
};

TEST(FiltPickOrder, TheListsWalkTheLayersAsTheViewStacksThem)
{
    // In the third row the list runs 3, 0, 4, 1, 2 with 0 active: 0 comes first, then the rest
    // from the end back, 2, 1, 4, 3. With the composite 3, 0, 2 the members come as 2, 0, 3, even
    // though 3 is hidden, and the outsiders 1 and 4 follow by number.
    const PickOrderRow rows[] = {
        {"no active layer: the last drawn first", {0, 1, 2, 3, 4}, -1, {}, {}, {4, 3, 2, 1, 0}, false, {}},
        {"the active layer first", {0, 1, 2, 3, 4}, 1, {}, {}, {1, 4, 3, 2, 0}, false, {}},
        {"the last in the list, not the highest number", {3, 0, 4, 1, 2}, 0, {}, {}, {0, 2, 1, 4, 3}, false, {}},
        {"hidden layers last, by number", {0, 1, 2, 3, 4}, -1, {3, 1}, {}, {4, 2, 0, 1, 3}, false, {}},
        {"a hidden active layer is not seen", {0, 1, 2, 3, 4}, 2, {2}, {}, {4, 3, 1, 0, 2}, false, {}},
        {"a dimmed layer is drawn", {0, 1, 2, 3, 4}, -1, {}, {4}, {4, 3, 2, 1, 0}, false, {}},
        // The composite view draws the composite's members in its order, over any shown state
        // and without the active layer on top; layers outside it are not drawn.
        {"the composite's last member first", {0, 1, 2, 3, 4}, 1, {3}, {}, {2, 0, 3, 1, 4}, true, {3, 0, 2}},
        {"a member stacked twice by its last place", {0, 1, 2, 3, 4}, -1, {}, {}, {3, 4, 0, 1, 2}, true, {3, 4, 3}},
        {"no current composite: nothing drawn, by number", {4, 3, 2, 1, 0}, 2, {}, {}, {0, 1, 2, 3, 4}, true, {}},
    };
    for (const PickOrderRow& r : rows) {
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        ASSERT_NE(w, nullptr);
        // Layer_Find expects the list by number: the layers are held by number here.
        std::vector<Layer*> byNumber;
        for (int32_t n = 0; n < 5; ++n)
            byNumber.push_back(Layer_GetOrCreate(w->layers, n));
        for (int32_t n : r.list) {
            // Each layer is taken out and put behind the current tail, so after the loop the list
            // has the row's order. The tail is read after the unlink, because the layer itself may
            // have been the tail.
            Layer_Unlink(w->layers, byNumber[size_t(n)]);
            Layer_InsertAfter(w->layers, w->layers->tail, byNumber[size_t(n)]);
        }
        for (int32_t n : r.hidden)
            byNumber[size_t(n)]->state = kLayerHidden;
        for (int32_t n : r.dim)
            byNumber[size_t(n)]->state = kLayerDim;
        w->drawAttr->layer = r.active < 0 ? nullptr : byNumber[size_t(r.active)];
        w->settings->compositeView = r.compositeView;
        w->settings->compositeId = 0;
        // Composites live in the design data, which is created just for these rows and destroyed
        // under the same condition at the end.
        if (r.compositeView) {
            ASSERT_NE(Dsn_CreateDesignData(w), nullptr);
        }
        // Without members no composite is made, so id 0 refers to nothing; that is the case of the
        // last row.
        if (!r.composite.empty()) {
            Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
            ASSERT_NE(c, nullptr);
            for (int32_t n : r.composite)
                Cmpst_AppendEntry(c, byNumber[size_t(n)], kCmpstDark, 0);
        }
        PickFilter* f = Filt_New(w);
        ASSERT_NE(f, nullptr);
        Filt_SetAllLayers(w, f, 1);
        // Makes the two lists differ, so ordering one by the contents of the other would show.
        Filt_SetDrawLayer(f, byNumber[0], 0);
        // Walks either list; the step to the next layer is passed in because the draw and flash
        // lists have separate functions for it.
        auto numbers = [](Layer* first, auto next) {
            std::vector<int32_t> out;
            for (Layer* l = first; l; l = next(l))
                out.push_back(l->number);
            return out;
        };
        auto flashes = [&] { return numbers(Filt_FirstFlashLayer(f), [&](Layer* l) { return Filt_NextFlashLayer(f, l); }); };
        auto draws = [&] { return numbers(Filt_FirstDrawLayer(f), [&](Layer* l) { return Filt_NextDrawLayer(f, l); }); };
        // The lists are still in number order here, so 0 stays in front if the call does nothing.
        // The two calls with a null filter just have to return.
        Filt_OrderForPick(nullptr, f);
        EXPECT_EQ(flashes().front(), 0) << "without a workspace the order is left as it is";
        Filt_OrderForPick(w, nullptr);
        Filt_OrderByNumber(nullptr);
        Filt_OrderForPick(w, f);
        EXPECT_EQ(flashes(), r.flashes) << r.what;
        std::vector<int32_t> drawn = r.flashes;
        // The draw list was given no layer 0, so its expected order is that of the flashes with 0
        // taken out.
        std::erase(drawn, 0);
        EXPECT_EQ(draws(), drawn) << r.what;
        // The tail is the last node: a layer added goes after it.
        Filt_SetFlashLayer(f, Layer_GetOrCreate(w->layers, 9), 1);
        EXPECT_EQ(flashes().back(), 9) << r.what;
        // Number order must come back whatever order the pick left, with the added layer 9 sorted
        // in at the end.
        Filt_OrderByNumber(f);
        EXPECT_EQ(flashes(), (std::vector<int32_t>{0, 1, 2, 3, 4, 9})) << r.what;
        EXPECT_EQ(draws(), (std::vector<int32_t>{1, 2, 3, 4})) << r.what;
        Filt_Free(w, f);
        if (r.compositeView)
            Dsn_DestroyDesignData(w);
        Ws_Destroy(w);
    }
}

} // namespace
