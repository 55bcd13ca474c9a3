// Segregating drill hits: the kinds each selection code moves, the target tool number, a target
// that is not an NC layer, and a mill path whose pilot holes the moved tool drilled.
#include "nc_tools_fixture.h"

#include <string>
#include <vector>

#include "nc/tools/nc_segregate.h"

namespace {

class NcSegregateTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 1, kNcTypeDrill, 200000);
        addTool(table_, 2, kNcTypeDrill, 300000);
        target_ = Layer_GetOrCreate(w_->layers, 6);
        target_->type = kLayerTypeNc;
        target_->ncTable = table_;
    }
    // The "type:tool" of every element of the layer, in list order.
    static std::vector<std::string> kinds(const Layer* l)
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            out.push_back(std::to_string(e->type) + ":" + std::to_string(e->tool));
        return out;
    }
    Layer* target_ = nullptr;
};

struct SelectionCase {
    int32_t selection;
    std::vector<std::string> stays, moved;
};

class NcSegregateSelection : public NcSegregateTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(NcSegregateSelection, TheSelectionCodeChoosesTheKindsThatMove)
{
    addElement(kNcPlatedDrill, 1);
    addElement(kNcUnplatedDrill, 1);
    addElement(kNcDrillSlot, 1);
    addElement(kNcPlatedDrill, 2); // another tool stays
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 5, GetParam().selection, nullptr), 1);
    EXPECT_EQ(kinds(layer_), GetParam().stays);
    EXPECT_EQ(kinds(target_), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Codes, NcSegregateSelection,
                         testing::Values(SelectionCase {0, {"2:2"}, {"2:5", "3:5", "6:5"}},
                                         SelectionCase {1, {"3:1", "6:1", "2:2"}, {"2:5"}},
                                         SelectionCase {2, {"2:1", "2:2"}, {"3:5", "6:5"}}));

TEST_F(NcSegregateTest, ATargetThatIsNoNcLayerChangesNothing)
{
    addElement(kNcPlatedDrill, 1);
    target_->type = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 1, 0, nullptr), 0);
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 99, 1, 0, nullptr), 0) << "no such layer";
    EXPECT_EQ(kinds(layer_), (std::vector<std::string> {"2:1"}));
}

// The unplated hits of a mill path's pilot tool move; the path is rebuilt on the source layer.
TEST_F(NcSegregateTest, APilotToolsHitsMoveAndThePathIsRegenerated)
{
    addTool(table_, 3, kNcTypeMill, 1000000);
    addElement(kNcUnplatedDrill, 1, 2);
    NcElement* path = Nc_NewElement(kNcMillPath, 3, 0);
    Nc_AddPoint(path, kNcPlunge, 0, 5000000);
    Nc_AddPoint(path, kNcExtract, 5000000, 5000000);
    path->values.pilot = 1;
    path->values.pilotTool = 1;
    Nc_AppendElement(layer_, path);
    path->regenerate = 0;
    EXPECT_EQ(Cmd_RunOp(w_, 11092, layer_->number, 1, 6, 1, 2, nullptr), 1);
    ASSERT_EQ(kinds(target_).size(), 1u);
    EXPECT_EQ(kinds(target_)[0], "3:1");
    EXPECT_EQ(Nc_CountPoints(Nc_FirstElement(target_->ncElements)), 2) << "the two hits moved";
    EXPECT_EQ(path->regenerate, 0) << "the stale path was regenerated";
}

} // namespace
