// Via definitions and pad stacks: pads placed by their layer class (the first top pad wins, an
// explicit layer first), finger pads turned or offset, a via of no pads and no drill makes no
// padstack, start and end layers give a layer set, and the raw pad records keep every field.
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Each test writes the lines of a via, has the section reader turn them into a padstack and asks
// which aperture each layer got. The design has four layers unless a test sets up others.
class VtrVias : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        if (!HasFatalFailure())
            setUpLayers(kVtrV30, 4);
    }
    // The padstack of a via section of one via.
    Padstack* via(const std::string& lines, std::string* log = nullptr)
    {
        VtrReader* r = reader("*VIA*\n" + lines + "*END*\n");
        // The section reader expects to be called with the reader standing on the section's header
        // line.
        Vtr_NextLine(r);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Vtr_ReadViaSection(r), 0);
        const std::string text = testing::internal::GetCapturedStderr();
        if (log)
            *log = text;
        // The section must stop at the line that follows it and leave that line unread for the
        // caller.
        EXPECT_EQ(Vtr_ClassifyCurrent(r), kVtrEnd) << text;
        // The newest via is at the tail of the list. A null result can mean an empty list or an
        // entry without a padstack, so a test that cares looks at the tail itself.
        const CadxNamedEntry* e = imp_.vias.tail;
        return e ? static_cast<Padstack*>(e->data) : nullptr;
    }
    const Aperture* pad(Padstack* p, int32_t n)
    {
        // Layers count from 0 here. A missing padstack and a layer without a pad both end as a
        // null aperture.
        const int32_t a = p ? Pstk_PadAperture(p, layer(n)) : -1;
        return a < 0 ? nullptr : Dcode_GetAperture(Dcode_TableOf(f_.w), a);
    }
    int32_t width(Padstack* p, int32_t n) { return Ap_GetWidth(pad(p, n)); }
};

TEST_F(VtrVias, RoundPadsOnEveryClassAndTheDrillTool)
{
    // The first line gives the name, the drill and the number of pad lines. Code -2 is the top
    // layer, -1 the inner layers and 0 the bottom one, so three lines fill all four layers.
    Padstack* p = via("V1 35 3\n-2 60 R\n-1 60 R\n0 60 R\n");
    ASSERT_NE(p, nullptr);
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(width(p, n), 60 * kMilUnits) << n;
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, p), 35 * kMilUnits);
    EXPECT_STREQ(p->name, "V1");
}

TEST_F(VtrVias, ExplicitTopLayerWinsOverALaterTopClass)
{
    // File layer 1 is the top layer, the same place that code -2 stands for. The pad of 60 is
    // already there when the 50 arrives, so it stays.
    Padstack* p = via("V 10 2\n1 60 R\n-2 50 R\n");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(width(p, 0), 60 * kMilUnits);
}

TEST_F(VtrVias, InnerClassLeavesAnExplicitInnerPad)
{
    // Code -1 covers layers 1 and 2 of this board, counted from 0. Layer 1 already has the square
    // from file layer 2, so only layer 2 gets the round pad.
    Padstack* p = via("V 10 2\n2 40 S\n-1 30 R\n");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pad(p, 1)->GetType(), 2) << "file layer 2 keeps its square";
    EXPECT_EQ(pad(p, 2)->GetType(), 1);
    EXPECT_EQ(pad(p, 0), nullptr) << "inner only: not on top";
    EXPECT_EQ(pad(p, 3), nullptr);
}

TEST_F(VtrVias, ThermalAndUnknownShapesAddNoPad)
{
    std::string log;
    Padstack* p = via("V 10 3\n-2 60 RT 10 5 5 4\n-1 60 SA\n0 60 X\n", &log);
    ASSERT_NE(p, nullptr) << "the drill still makes it";
    EXPECT_TRUE(Pstk_IsEmpty(p));
    EXPECT_NE(log.find("\"X\" is no Voltrace pad shape"), std::string::npos) << log;
}

TEST_F(VtrVias, ViaWithoutPadsAndDrillMakesNoPadstackButKeepsItsName)
{
    // Both pad lines have size 0, which counts as no pad, and the drill is 0 as well.
    EXPECT_EQ(via("NOTHING 0 2\n-2 0 R\n0 0 R\n"), nullptr);
    ASSERT_NE(imp_.vias.tail, nullptr);
    EXPECT_STREQ(imp_.vias.tail->name, "NOTHING");
}

TEST_F(VtrVias, StartBelowEndGivesTheLayerSet)
{
    // A second call replaces the fixture's four layers, which would be too few for a via ending on
    // layer 5.
    setUpLayers(kVtrV30, 6);
    // The last two numbers are the start and end layers, 2 and 5 in the file. Counted from 0 they
    // are 1 to 4, four members, and the inner class fills only 2 and 3 between them.
    Padstack* p = via("B 10 1 2 5\n-1 30 R\n");
    ASSERT_NE(p, nullptr);
    const LayerSet* set = LSet_Find(LSet_DesignList(f_.w), Pstk_GetLayerSpan(p));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(LSet_CountMembers(set), 4);
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_NE(LSet_FindMember(set, n), nullptr) << n;
    EXPECT_EQ(pad(p, 2)->GetType(), 1) << "between the set's top and bottom";
    EXPECT_EQ(pad(p, 1), nullptr) << "the set's top is the via's top layer, not inner";
    Padstack* q = via("C 10 1 5 2\n-1 30 R\n");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Pstk_GetLayerSpan(q), -1) << "start above end: no set";
}

// A pad line and the aperture it must make: its type, its two sizes in mils and its rotation.
struct FingerRow {
    const char* line;
    int type;
    int32_t x, y; // mils
    double rotation;
};

TEST_F(VtrVias, FingerAndRingPadsAreTurnedOffsetOrRound)
{
    // A finger line gives width, shape, rotation, length and offset. At 90 degrees the sides are
    // swapped, 60 by 20 becoming 20 by 60 with rotation 0, while 45 degrees keeps the sides and
    // the angle. Equal sides make a plain round or square pad.
    const FingerRow rows[] = {{"-2 20 OF 90.0 60 0", 9, 20, 60, 0.0},
                              {"-2 20 OF 45.0 60 0", 9, 60, 20, 45.0},
                              {"-2 20 OF 0.0 20 0", 1, 20, 20, 0.0},
                              {"-2 20 RF 0.0 20 0", 2, 20, 20, 0.0},
                              {"-2 20 RF 30.0 50 0", 3, 50, 20, 30.0},
                              {"-2 20 RF 0.0 50 10", 6, 0, 0, 0.0},
                              // No length: as long as it is wide.
                              {"-2 20 OF 0.0 0 0", 1, 20, 20, 0.0},
                              // A donut without its hole is a round pad: the design holds no
                              // ring of hole 0.
                              {"-2 40 A", 1, 40, 40, 0.0},
                              {"-2 40 A 0 12", 1, 40, 40, 0.0},
                              {"-2 40 A 20 12", 7, 40, 40, 0.0}};
    for (const FingerRow& row : rows) {
        Padstack* p = via(std::string("F 10 1\n") + row.line + "\n");
        ASSERT_NE(p, nullptr) << row.line;
        const Aperture* a = pad(p, 0);
        ASSERT_NE(a, nullptr) << row.line;
        EXPECT_EQ(a->GetType(), row.type) << row.line;
        // An offset finger becomes a custom aperture, so the zeros in its row are only fillers and
        // are not compared.
        if (row.type == 6)
            continue;
        EXPECT_EQ(a->GetSizeX(), row.x * kMilUnits) << row.line;
        EXPECT_EQ(Ap_GetRotation(a), row.rotation) << row.line;
    }
    // The same offset finger again is the same custom aperture.
    const int32_t first = Pstk_PadAperture(via("G 10 1\n-2 20 RF 0.0 50 10\n"), layer(0));
    // The second via puts the finger on the bottom layer under another name, yet must get the same
    // aperture index.
    EXPECT_EQ(Pstk_PadAperture(via("H 10 1\n0 20 RF 0.0 50 10\n"), layer(3)), first);
}

TEST_F(VtrVias, BeforeV30TheFingerRotationIsAnInteger)
{
    imp_.version = kVtrV21;
    Padstack* p = via("F 10 1\n-2 20 OF 45 60 0\n");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Ap_GetRotation(pad(p, 0)), 45.0);
    // The pad itself is still made; only its angle falls back to 0.
    Padstack* q = via("F2 10 1\n-2 20 OF 45.5 60 0\n");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(Ap_GetRotation(pad(q, 0)), 0.0) << "a real token does not read";
}

TEST_F(VtrVias, RawPadRecordsKeepEveryField)
{
    // The reader stands on "x" and the pads start on the line after it. The drill's place depends
    // on the shape: right after R, after the inner diameter of A, after rotation, length and
    // offset of OF, and after the four thermal values of RT.
    VtrReader* r = reader("x\n-2 60 R 35 N\n-1 80 A 40 30\n0 20 OF 45.0 60 5 12\n3 50 RT 10 8 6 4 30\n"
                          "1 10 ZZ\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    VtrPadChain chain;
    testing::internal::CaptureStderr();
    // The 7 and the 5 are the pin number and the number of lines to read, and both are stored in
    // the records. The unknown shape ZZ does not make the call fail.
    EXPECT_EQ(Vtr_ReadRawPads(r, 7, 5, &chain), 0);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain[0].lineCount, 5);
    EXPECT_EQ(chain[0].pin, 7);
    EXPECT_EQ(chain[0].layerCode, -2);
    EXPECT_EQ(chain[0].drill, 35 * kMilUnits);
    EXPECT_EQ(chain[0].nonPlated, 1);
    EXPECT_EQ(chain[1].shape, 3);
    EXPECT_EQ(chain[1].inner, 40 * kMilUnits);
    EXPECT_EQ(chain[1].drill, 30 * kMilUnits);
    EXPECT_EQ(chain[2].shape, 5);
    EXPECT_EQ(chain[2].rotation, 45.0);
    EXPECT_EQ(chain[2].length, 60 * kMilUnits);
    EXPECT_EQ(chain[2].offset, 5 * kMilUnits);
    EXPECT_EQ(chain[2].drill, 12 * kMilUnits);
    EXPECT_EQ(chain[3].shape, 9);
    EXPECT_EQ(chain[3].thermal[0], 10 * kMilUnits);
    // The fourth thermal value is kept as a plain number, while the first is scaled to design
    // units like the lengths.
    EXPECT_EQ(chain[3].thermal[3], 4);
    EXPECT_EQ(chain[3].drill, 30 * kMilUnits);
    EXPECT_EQ(chain[4].shape, 0) << "a shape not in the table";
    // All five lines are used up, so asking for one more meets the end of the file.
    EXPECT_EQ(Vtr_ReadRawPads(r, 0, 1, &chain), 1) << "the end of the file";
}

TEST_F(VtrVias, V30ViaIsRegisteredWithItsRawPads)
{
    // The line holds drill 12, two pads, start layer 1 and end layer 4. Only the registry is
    // looked at here, so the padstack is not used.
    via("RV 12 2 1 4\n-2 30 R 12\n0 30 R 12\n");
    const VtrViaEntry* e = Vtr_ViaRegFind(&imp_.regs, "RV");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->drill, 12 * kMilUnits);
    EXPECT_EQ(e->start, 1);
    EXPECT_EQ(e->end, 4);
    ASSERT_EQ(e->pads.size(), 2u);
    EXPECT_EQ(e->pads[1].layerCode, 0);
    ASSERT_EQ(imp_.viaDefs.size(), 1u);
    // The same import goes on with an older version, so the via needs a new name: RV is still in
    // the registry.
    imp_.version = kVtrV21;
    via("OLD 12 1\n-2 30 R\n");
    EXPECT_EQ(Vtr_ViaRegFind(&imp_.regs, "OLD"), nullptr) << "raw pads only from V3.0 on";
}

TEST_F(VtrVias, BadDefinitionLineEndsTheSection)
{
    VtrReader* r = reader("*VIA*\nV1 35\n-2 60 R\n");
    Vtr_NextLine(r);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_ReadViaSection(r), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: the via definition needs"), std::string::npos);
}

} // namespace
