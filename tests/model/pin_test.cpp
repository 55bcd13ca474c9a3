// Pins: naming, pads per layer, sides and ids; the lowest free pin number; matrix mapping.
#include <string>
#include <vector>

#include "design_test_fixture.h"
#include "model/geom_matrix.h"
#include "core/str_text.h"
#include "model/pin.h"

namespace {

// One set of pin names in list order, and the number expected for the next unnamed pin.
struct NumberRow {
    std::vector<const char*> names;
    int32_t expected;
};

class LowestFreeNumber : public testing::TestWithParam<NumberRow> {};

// The expected values fit a walk that starts at 1 and takes the numeric names in rising order,
// moving on by one for each that is not above the candidate. So 1, 2, 4 stops at 3, but 1, 1, 2
// goes 2, 3, 4 because the repeated 1 counts again. Names that do not start with a number have no
// effect.
TEST_P(LowestFreeNumber, NeverANumberAnExistingNameReadsAs)
{
    PinList list = {};
    // Sized once before linking, because the next pointers refer to the vector's own storage,
    // which must not move afterwards.
    std::vector<Pin> pins(GetParam().names.size());
    for (size_t i = 0; i < pins.size(); ++i) {
        pins[i] = Pin{};
        Str_CopyN(pins[i].name, GetParam().names[i], kPinNameSize);
        pins[i].next = i + 1 < pins.size() ? &pins[i + 1] : nullptr;
    }
    list.first = pins.empty() ? nullptr : &pins[0];
    list.count = static_cast<int32_t>(pins.size());
    EXPECT_EQ(Pin_LowestFreeNumber(&list), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pins, LowestFreeNumber,
                         testing::Values(NumberRow{{}, 1},                        // empty list
                                         NumberRow{{"A", "B"}, 1},                // no numbers
                                         NumberRow{{"1", "2", "4"}, 3},           // the gap
                                         NumberRow{{"1", "2", "3", "5"}, 4},      //
                                         NumberRow{{"2", "3"}, 1},                //
                                         NumberRow{{"1", "1", "2"}, 4},           // each name counts once
                                         NumberRow{{"0", "1"}, 3},                //
                                         NumberRow{{"12a", "1"}, 2},              // 12a reads as 12
                                         NumberRow{{" +1", "-3", "2"}, 4}));      // a negative number moves the walk on too

TEST_F(DesignTest, UnnamedPinTakesTheLowestFreeNumber)
{
    // Created without a name, so the pin gets a number; the pins already on R1 push it past 1 and
    // 2.
    Pin* made = Pin_Create(w_, f_.r1->pins, nullptr, 0, 0, kPinSinglePad, 5, 0, nullptr);
    EXPECT_STREQ(made->name, "3");
    Pin_SetName(made, "123456789");
    EXPECT_STREQ(made->name, "12345678") << "names are cut at eight characters";
    Pin_SetName(made, "ABC");
    EXPECT_STREQ(made->name, "ABC");
}

TEST_F(DesignTest, PadsPerLayerFollowKindAndSide)
{
    Pin* pin = f_.r1->pins->first;
    EXPECT_EQ(Pin_PadApertureOnLayer(pin, f_.top), 5);
    EXPECT_EQ(Pin_PadApertureOnLayer(pin, f_.bottom), -1);
    // A pin takes its pad either from a padstack or from a single aperture. Setting the padstack
    // puts the single aperture at -1, and from then on the answer depends on the layer: 11 on the
    // inner one.
    Pin_SetPadstack(pin, f_.viaPad);
    EXPECT_EQ(Pin_PadApertureOnLayer(pin, f_.inner), 11);
    EXPECT_EQ(pin->aperture, -1);
    Pin_SetSingleAperture(pin, 8);
    EXPECT_EQ(pin->side, 0) << "a padstack pin becomes a side-0 pin";
    // Side 0 puts the single pad on the top layer and side 1 on the bottom one; a layer without a
    // pad answers -1, as a null pin does.
    Pin_SetSide(pin, 1);
    Pin_SetSingleAperture(pin, 9);
    EXPECT_EQ(pin->side, 1) << "a single-pad pin keeps its side";
    EXPECT_EQ(Pin_PadApertureOnLayer(pin, f_.bottom), 9);
    EXPECT_EQ(Pin_PadApertureOnLayerMapped(w_, f_.r1, pin, f_.top), 9) << "R1 is mirrored: top maps to bottom";
    EXPECT_EQ(Pin_PadApertureOnLayer(nullptr, f_.top), -1);
}

TEST_F(DesignTest, PinIdsAndLookups)
{
    Pin* a = f_.r1->pins->first;
    EXPECT_EQ(Pin_AssignId(w_, a), 1);
    // Noting an id raises the highest id known to the workspace and never lowers it: after 7 and
    // then 3, the next assigned id is 8.
    Pin_NoteId(w_, 7);
    Pin_NoteId(w_, 3);
    EXPECT_EQ(Pin_AssignId(w_, f_.r2->pins->first), 8);
    EXPECT_EQ(Pin_FindById(w_, 8), f_.r2->pins->first);
    // Id 0 finds no pin, which fits with assignment starting at 1.
    EXPECT_EQ(Pin_FindById(w_, 0), nullptr);
    // Valid indexes run from 0 to count - 1; both neighbours of that range give null.
    EXPECT_EQ(Pin_GetByIndex(f_.r1->pins, -1), nullptr);
    EXPECT_EQ(Pin_GetByIndex(f_.r1->pins, f_.r1->pins->count), nullptr);
    EXPECT_EQ(Pin_GetByIndex(f_.r1->pins, 1), a->next);
}

// The translation is added to each coordinate: (1,2) moved by (10,-5) becomes (11,-3). A null
// matrix leaves the point as it was, so x is still 11 after the second call.
TEST(MatrixPoint, MapsThroughTheMatrix)
{
    XfMatrix m = XfMatrix_Translation(10, -5);
    GeomPoint p = {1, 2};
    XfMatrix_TransformPoint(&m, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, -3);
    XfMatrix_TransformPoint(nullptr, &p);
    EXPECT_EQ(p.x, 11);
}

} // namespace
