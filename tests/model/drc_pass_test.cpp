// The DRC pass model: which differences make two passes unequal, the default pass, and fitting
// the outline check to the design's layers.
#include <algorithm>
#include <vector>

#include "design_test_fixture.h"
#include "model/drc_pass.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/units.h"

namespace {

using DrcPassTest = DesignTest;

// Expanding [group 33, the top layer] over a design with one type-0 and one type-3 layer gives the
// two layers once each as concrete references, by ascending number.
TEST_F(DrcPassTest, ExpandingGivesConcreteReferences)
{
    const std::vector<DrcLayerRef> got = DrcData_ExpandLayerRefs(w_, {DrcRef_Type(33, 0), DrcRef_Layer(f_.top->number)});
    // The test does not assume which of the two layers has the lower number; the expected order is
    // worked out from the fixture.
    const int32_t a = std::min(f_.top->number, f_.bottom->number), b = std::max(f_.top->number, f_.bottom->number);
    EXPECT_EQ(got, (std::vector<DrcLayerRef>{DrcRef_Layer(a), DrcRef_Layer(b)}));
    EXPECT_EQ(DrcData_ExpandLayerSlot(w_, DrcRef_Layer(f_.inner->number)),
              (std::vector<DrcLayerRef>{DrcRef_Layer(f_.inner->number)}));
}

TEST_F(DrcPassTest, EveryFieldTakesPartInEquality)
{
    DrcPass base = DrcPass_New();
    base.name = "a";
    // The base gets a name and one layer reference so that the rows have something to change: "b"
    // differs from "a", and clearing the layers removes an entry.
    DrcPass_AddLayerRef(&base, DrcRef_Type(32, 0));
    // Arrays are changed at their first and last element, which catches a comparison that starts
    // late or stops early. The lambdas capture nothing and so convert to plain function pointers.
    const struct {
        const char* name;
        void (*change)(DrcPass*);
    } rows[] = {
        {"id", [](DrcPass* p) { p->id = 1; }},
        {"name", [](DrcPass* p) { p->name = "b"; }},
        {"first check word", [](DrcPass* p) { DrcData_SwitchCheck(p, kDrcPadToPad, 1); }},
        {"second check word", [](DrcPass* p) { DrcData_SwitchCheck(p, kDrcDrillPad, 1); }},
        {"third check word", [](DrcPass* p) { DrcData_SwitchCheck(p, kDrcUnplatedToCopper, 1); }},
        {"first value", [](DrcPass* p) { p->values[0] = 1; }},
        {"last value", [](DrcPass* p) { p->values[kDrcCheckBits - 1] = 1; }},
        {"first filter", [](DrcPass* p) { p->filters[0] = "D1"; }},
        {"last filter", [](DrcPass* p) { p->filters[kDrcFilterCount - 1] = "T1"; }},
        {"first slot", [](DrcPass* p) { p->entries[0] = DrcRef_Layer(0); }},
        {"last slot", [](DrcPass* p) { p->entries[kDrcEntryCount - 1] = DrcRef_Type(33, 0); }},
        {"a layer reference more", [](DrcPass* p) { DrcPass_AddLayerRef(p, DrcRef_Layer(3)); }},
        {"a layer reference less", [](DrcPass* p) { p->layers.clear(); }},
    };
    // Without this a comparison that always says unequal would pass all the rows.
    EXPECT_TRUE(DrcPass_Equal(base, base));
    for (const auto& r : rows) {
        // Each row starts from a new copy of the base, so the two passes differ in that one
        // change.
        DrcPass other = base;
        r.change(&other);
        EXPECT_FALSE(DrcPass_Equal(base, other)) << r.name;
        // Both directions are needed: a loop over the shorter layer list alone would find no
        // difference when the other pass has one reference more.
        EXPECT_FALSE(DrcPass_Equal(other, base)) << r.name;
    }
}

TEST_F(DrcPassTest, DefaultPassLeavesTheFlagOnlyChecksWithoutValue)
{
    DrcPass* p = DrcData_CreateDefaultPass(w_);
    ASSERT_NE(p, nullptr);
    // The braces turn the enumerators into int, so that the list has one element type together
    // with the plain 13.
    for (int bit : {int {kDrcRedundantPad}, int {kDrcDrillsWithoutPads}, int {kDrcPadsWithoutDrills}, 13})
        EXPECT_EQ(p->values[bit], 0) << bit;
    EXPECT_EQ(p->values[kDrcDrillPad], p->values[kDrcPadToPad]);
    EXPECT_EQ(DrcData_CreateDefaultPass(w_), nullptr) << "only for an empty list";
    EXPECT_FALSE(p->layers.empty());
    for (const DrcLayerRef& r : p->layers)
        EXPECT_NE(r.layer, f_.silk->number) << "silkscreen is no copper";
}

// The default pass checks the layers of the "All Copper" types that hold data: a document layer
// (type 4, where AutoImport puts a KiCad courtyard or drawing) was taken for copper, and its
// outlines came out as violations against the tracks; a mixed plane was left out.
TEST_F(DrcPassTest, DefaultPassTakesTheCopperTypesOnly)
{
    const struct {
        int32_t type;
        bool checked;
    } rows[] = {{0, true},   {1, true},   {2, true},   {3, true},  {14, true}, {18, true},
                {4, false},  {6, false},  {7, false},  {11, false}, {16, false}, {21, false}};
    // The counter is raised before use, so the twelve rows get layers 41 to 52 and the empty layer
    // 53. These numbers must be unused in the fixture, or Layer_GetOrCreate would return a layer
    // that already holds data.
    int32_t number = 40;
    for (const auto& r : rows) {
        Layer* l = Layer_GetOrCreate(Layer_CurrentList(w_), ++number);
        Layer_SetType(l, r.type);
        // One node makes the layer count as holding data. Without it a copper type would be left
        // out for being empty, and the row would say nothing about its type.
        Node_Create(w_, Node_DesignList(w_), 1000 * number, 0, l, 8, nullptr, 1);
    }
    Layer* empty = Layer_GetOrCreate(Layer_CurrentList(w_), ++number);
    DrcPass* p = DrcData_CreateDefaultPass(w_);
    ASSERT_NE(p, nullptr);
    // Back to the start, so that the second loop visits the same numbers in the same order as the
    // rows.
    number = 40;
    for (const auto& r : rows)
        EXPECT_EQ(DrcPass_FindLayerRef(p, DrcRef_Layer(++number)) != nullptr, r.checked) << "type " << r.type;
    EXPECT_EQ(DrcPass_FindLayerRef(p, DrcRef_Layer(empty->number)), nullptr) << "a layer without data";
}

TEST_F(DrcPassTest, OutlineNeedsABorderLayer)
{
    DrcPass p = DrcPass_New();
    DrcPass_AddLayerRef(&p, DrcRef_Layer(f_.top->number));
    DrcData_SwitchCheck(&p, kDrcOutline, 1);
    EXPECT_TRUE(DrcData_ValidatePass(w_, &p)) << "switching the outline off is no loss of a layer";
    // The design has no layer of type 6 yet, so validation itself has cleared the check, while
    // still returning true.
    EXPECT_FALSE(DrcData_CheckOn(&p, kDrcOutline));
    ASSERT_NE(Layer_GetOrCreateTyped(Layer_CurrentList(w_), 6, 0), nullptr);
    // The first validation switched the check off in the pass, so it must be switched on again
    // before the border layer can make a difference.
    DrcData_SwitchCheck(&p, kDrcOutline, 1);
    EXPECT_TRUE(DrcData_ValidatePass(w_, &p));
    EXPECT_TRUE(DrcData_CheckOn(&p, kDrcOutline));
}

TEST_F(DrcPassTest, ReferencesAndIds)
{
    EXPECT_TRUE(DrcRef_IsType(DrcRef_Type(0, 0))) << "layer type 0 is a type like any other";
    EXPECT_FALSE(DrcRef_IsType(DrcRef_Layer(0)));
    EXPECT_TRUE(DrcRef_IsEmpty(DrcLayerRef{}));
    EXPECT_FALSE(DrcRef_IsEmpty(DrcRef_Type(5, 0)));
    EXPECT_FALSE(DrcRef_IsEmpty(DrcRef_Layer(3)));
    DrcPass p = DrcPass_New();
    DrcPass_AddLayerRef(&p, DrcRef_Type(32, 0));
    // Added second but expected at the front: concrete layers are placed before type references.
    // Number 0 is the edge case, as a test for non-zero would take it for no layer.
    DrcPass_AddLayerRef(&p, DrcRef_Layer(0));
    EXPECT_EQ(p.layers.front(), DrcRef_Layer(0)) << "layer 0 is a concrete layer and goes first";
    DrcSettings* s = DrcData_Settings(w_);
    DrcData_InitSettings(w_);
    // Ids are given on appending and count up from 0, so the three passes get 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DrcData_AppendPass(s, DrcPass_New())->id, i);
    // The four ranges are 5 mil wide and start just above the end of the one before: for i = 1
    // from 5.0001 to 10 mil, with colour 3. The small offset keeps a value of exactly 5 mil in the
    // first range.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->histo[i].minimum, Units_FromUser(5.0 * i + 0.0001, kUnitsMil)) << i;
        EXPECT_EQ(s->histo[i].maximum, Units_FromUser(5.0 * (i + 1), kUnitsMil)) << i;
        EXPECT_EQ(s->histo[i].colour, i + 2);
    }
}

} // namespace
