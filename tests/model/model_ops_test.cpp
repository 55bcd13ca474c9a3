#include "design_test_fixture.h"

#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "model/model_ops.h"

namespace {

class ModelOpsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Cmd_ResetHandlers();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        DesignTest::TearDown();
    }
    uint8_t run(int32_t op, int32_t a1, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, const char* text = nullptr)
    {
        return Cmd_DispatchOp(w_, op, a1, a2, a3, a4, 0, text);
    }
};

// Without the registration the statements reach the dispatcher's stand-in and change nothing;
// registered, they replay what the dialogs do.
TEST_F(ModelOpsTest, CompositeStatementsReachTheirOperationsOnceRegistered)
{
    EXPECT_EQ(run(10037, 2, 0, Layer_GetNumber(f_.top), kCmpstClear, "Outer film"), 0);
    EXPECT_EQ(Cmpst_Find(Cmpst_DesignList(w_), 2), nullptr);
    EXPECT_EQ(Model_RegisterOps(), 17 + 22) << "composites, layer sets, layer switches, the undo setting and the device table";
    EXPECT_EQ(run(10037, 2, 0, Layer_GetNumber(f_.top), kCmpstClear, "Outer film"), 1);
    EXPECT_EQ(run(10039, 2, kCmpstDark), 1);
    EXPECT_EQ(run(10901, 2, 1), 1);
    Composite* c = Cmpst_Find(Cmpst_DesignList(w_), 2);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "Outer_film");
    EXPECT_EQ(c->background, kCmpstDark);
    EXPECT_EQ(Cmpst_IsMirrored(c), 1);
    ASSERT_NE(c->first, nullptr);
    EXPECT_EQ(c->first->layer, f_.top);
    EXPECT_EQ(c->first->polarity, kCmpstClear);
    EXPECT_EQ(run(10177, 2), 1);
    EXPECT_EQ(Cmpst_Find(Cmpst_DesignList(w_), 2), nullptr);
}

TEST_F(ModelOpsTest, LayerSetStatementsReachTheirOperations)
{
    Model_RegisterOps();
    EXPECT_EQ(run(10571, 3, kLSetUser, 0, 0, "Pair"), 1);
    EXPECT_EQ(run(10573, 3, 1, Layer_GetNumber(f_.bottom)), 1);
    EXPECT_EQ(run(10573, 3, 2, Layer_GetNumber(f_.top)), 1);
    EXPECT_EQ(run(10570, 3, kLSetStackup), 1);
    LayerSet* s = LSet_Find(LSet_DesignList(w_), 3);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->name, "Pair");
    EXPECT_EQ(s->type, kLSetStackup);
    EXPECT_EQ(LSet_PositionOfLayer(s, f_.top), 2);
    EXPECT_EQ(run(10575, 3), 1);
    EXPECT_EQ(Layer_GetState(f_.inner), kLayerHidden);
    EXPECT_EQ(Layer_GetState(f_.top), kLayerShown);
    EXPECT_EQ(run(10572, 3), 1);
    EXPECT_EQ(LSet_Find(LSet_DesignList(w_), 3), nullptr);
}

// The export dialog's layer switches replay onto the layer they name; a layer that does not exist
// is refused and nothing changes.
TEST_F(ModelOpsTest, LayerMirrorAndPolarityStatementsSetTheNamedLayer)
{
    Model_RegisterOps();
    const int32_t top = Layer_GetNumber(f_.top);
    EXPECT_EQ(run(10488, top, 1), 1);
    EXPECT_EQ(run(10513, top, 1), 1);
    EXPECT_EQ(Layer_GetMirrored(f_.top), 1);
    EXPECT_EQ(Layer_GetNegative(f_.top), 1);
    EXPECT_EQ(Layer_GetMirrored(f_.bottom), 0);
    EXPECT_EQ(run(10488, top, 0), 1);
    EXPECT_EQ(Layer_GetMirrored(f_.top), 0);
    EXPECT_EQ(run(10488, 999, 1), 0);
    EXPECT_EQ(run(10513, 999, 1), 0);
}

} // namespace
