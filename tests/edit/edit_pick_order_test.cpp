// Which of the pads stacked at one point the edit commands' pick takes: the one the user sees. The
// view draws the layer list in order with the active layer last, so the pick walks the active
// layer, then the layers from the one drawn on top down, then the hidden ones; before, it walked
// the layers by number and took a pad hidden under the top copper (Mirror then moved the hidden
// pad and nothing seen moved).
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "edit/edit_select_fixture.h"
#include "model/layer.h"
#include "model/net_node.h"

namespace {

constexpr int32_t kAt = 400000;

enum class Top { None, Bottom }; // None: the fixture's list order; Bottom: bottom moved to the end

struct StackCase {
    const char* what;
    Layer* FixtureDesign::*active;
    std::vector<Layer* FixtureDesign::*> hidden;
    Top reorder;
    int byShape;
    Names expected; // three picks at the point
};

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.what; }

class EditPickOrderTest : public EditSelectTest, public testing::WithParamInterface<StackCase> {};

// Pads at one point on the top, inner, bottom and silk layers (fixture numbers 0, 1, 3, 4; the
// list in that order, the NC layer 5 after them); the filter holds those four layers, shown or not.
TEST_P(EditPickOrderTest, ThePickTakesThePadSeenOnTopOfTheStack)
{
    const StackCase& c = GetParam();
    extra_ = {};
    for (auto [layer, name] : {std::pair{d_.top, "top"}, {d_.inner, "inner"}, {d_.bottom, "bottom"}, {d_.silk, "silk"}})
        extra_.push_back({Node_Create(w_, Node_DesignList(w_), kAt, kAt, layer, 8, nullptr, 1), name});
    only({kPickPad});
    f_->byShape = c.byShape;
    w_->drawAttr->layer = d_.*c.active;
    for (auto hidden : c.hidden)
        (d_.*hidden)->state = kLayerHidden;
    if (c.reorder == Top::Bottom) {
        Layer_Unlink(w_->layers, d_.bottom);
        Layer_InsertAfter(w_->layers, d_.nc, d_.bottom);
    }
    command(kEditCmdMirrorY);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(Edit_PickAtPoint(w_, kAt, kAt, f_, 1), 1) << c.what;
    EXPECT_EQ(names(current()), c.expected) << c.what;
    Layer* number = Filt_FirstFlashLayer(f_);
    for (Layer* next = Filt_NextFlashLayer(f_, number); next; number = next, next = Filt_NextFlashLayer(f_, next))
        EXPECT_LT(number->number, next->number) << "the filter is left in layer-number order";
}

const StackCase kStackCases[] = {
    {"the active layer's pad, though drawn over by none", &FixtureDesign::inner, {}, Top::None, 0,
     {"6:inner", "6:silk", "6:bottom"}},
    {"the active top copper: its pad, not the silk's over it", &FixtureDesign::top, {}, Top::None, 1,
     {"6:top", "6:silk", "6:bottom"}},
    {"no pad on the active layer: the last drawn, silk", &FixtureDesign::nc, {}, Top::None, 1,
     {"6:silk", "6:bottom", "6:inner"}},
    {"silk hidden: the bottom's, drawn over inner and top", &FixtureDesign::nc, {&FixtureDesign::silk}, Top::None,
     0, {"6:bottom", "6:inner", "6:top"}},
    {"the active layer hidden is not seen: it goes last", &FixtureDesign::silk, {&FixtureDesign::silk}, Top::None, 0,
     {"6:bottom", "6:inner", "6:top"}},
    {"hidden layers after every shown one, by number", &FixtureDesign::nc,
     {&FixtureDesign::silk, &FixtureDesign::inner}, Top::None, 0, {"6:bottom", "6:top", "6:inner"}},
    {"bottom moved to the end of the list is drawn on top", &FixtureDesign::nc, {}, Top::Bottom, 1,
     {"6:bottom", "6:silk", "6:inner"}},
    {"the active layer before a layer drawn later", &FixtureDesign::top, {}, Top::Bottom, 0,
     {"6:top", "6:bottom", "6:silk"}},
};

INSTANTIATE_TEST_SUITE_P(Stacks, EditPickOrderTest, testing::ValuesIn(kStackCases));

} // namespace
