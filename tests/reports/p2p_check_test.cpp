// The part-to-part spacing check on a small board: two one-pad parts a chosen distance apart,
// with outlines drawn on "TopPartOutLine" or left to the parts' extents.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/p2p_check.h"
#include "reports/p2p_module.h"
#include "reports/p2p_rules.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kPad = 250000;     // round pad diameter (0.5 mm)
constexpr int32_t kOutline = 500000; // outline square side, centred on the part's origin
// At the pad's scale of 500,000 units to the millimetre this is 0.254 mm; it is also the clearance
// a new check starts with.
constexpr int32_t kRule = 127000;

// SetUp builds a board with a top and a bottom surface layer paired with each other, an outline
// layer, and two part definitions that differ only in the square drawn around BOXED. Tests place
// copies with place(), add rules with rule(), and call check() or dispatch the operation;
// violations then appear both in the returned count and in the error store.
class P2pCheck : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Ap_RegisterModule();
        Dcode_RegisterUndoKinds();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        Undo_StoreEnabledSetting(w_, 0);
        top_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(top_, 0);
        bottom_ = Layer_GetOrCreate(w_->layers, 1);
        Layer_SetType(bottom_, 3);
        // Each call sets one direction only, so the pair needs both.
        Layer_SetPairedLayer(top_, bottom_);
        Layer_SetPairedLayer(bottom_, top_);
        outline_ = Layer_GetOrCreate(w_->layers, 2);
        Layer_SetName(outline_, "TopPartOutLine");
        Aperture* ap = Dcode_NewAperture(kApTypeRound, kPad, 0, 0.0, nullptr, nullptr);
        Dcode_PutAt(Dcode_TableOf(w_), 0, &ap);
        pad_ = Part_Add(P2p_DesignParts(w_), "PAD");
        Pin_Create(w_, Part_Pins(pad_), nullptr, 0, 0, kPinSinglePad, 0, 0, "1");
        boxed_ = Part_Add(P2p_DesignParts(w_), "BOXED");
        Pin_Create(w_, Part_Pins(boxed_), nullptr, 0, 0, kPinSinglePad, 0, 0, "1");
        DrawAttr attr{outline_, 0, 0, 0};
        const int32_t h = kOutline / 2;
        // The square runs from -250000 to 250000 on both axes, so an outline reaches 125000
        // further from the part's origin than the pad does.
        SList* square = Vtx_ListFromBox(Box{-h, h, h, -h});
        Item_CreateLine(w_, Part_Graphic(boxed_), square, &attr, nullptr, 0);
        UiResponder_Clear();
        // The handlers are cleared before the module registers its own; the other order would drop
        // the operations that the last tests dispatch.
        Cmd_ResetHandlers();
        P2p_RegisterModule();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        UiResponder_Clear();
        // The journals and the workspace go before the model services are reset, and the catalog
        // closes last.
        Undo_ResetJournals(w_);
        Ws_Destroy(w_);
        Model_Services().resetAll();
        Msg_CloseCatalog();
    }
    PlacedComp* place(PartDef* part, int32_t x, double rotation = 0.0, int32_t mirror = 0, int32_t y = 0)
    {
        return Comp_Create(w_, Comp_DesignList(w_), part, x, y, rotation, mirror, Part_Pins(part), Part_Graphic(part));
    }
    // A null part stands for all parts. The angles keep the value P2p_New gives them, which
    // accepts any rotation.
    DrcP2PCheck* rule(int32_t kind, PartDef* a, PartDef* b, int32_t clearance = kRule)
    {
        DrcP2PCheck* c = P2p_New(P2p_DesignList(w_));
        c->kind = kind;
        c->part1 = a;
        c->part2 = b;
        c->clearance = clearance;
        return c;
    }
    int check() { return P2p_Check(w_, 1, top_, bottom_); }
    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
    Layer* outline_ = nullptr;
    PartDef* pad_ = nullptr;
    PartDef* boxed_ = nullptr;
};

// The centre distances follow from the shapes. Pad to pad is 250000 + 127000 = 377000, and 377001
// already passes. Two outlines need 627002, because each line reaches 1 unit past its square;
// outline to pad needs 250000 + 125000 + 127000 + 1 = 502001.
TEST_F(P2pCheck, AGapExactlyAtTheRuleIsAViolationAndOneUnitMoreIsNot)
{
    const struct {
        const char* what;
        int32_t kind;
        bool boxed; // the second part is the one with an outline
        int32_t centres; // distance of the centres that gives a gap equal to the rule
    } rows[] = {
        {"pad to pad", 1, false, kPad + kRule},
        {"outline to outline", 0, true, kOutline + kRule + 2},       // outlines are drawn 2 units wide
        {"outline of the first to pads of the second", 2, true, kOutline / 2 + kPad / 2 + kRule + 1},
    };
    for (const auto& r : rows) {
        for (int32_t extra : {0, 1}) {
            // Parts and rules of the previous pass would add violations of their own, so every
            // pass starts from an empty board and an empty list.
            Comp_DeleteAll(w_, Comp_DesignList(w_));
            P2p_DeleteAll(P2p_DesignList(w_));
            PartDef* first = r.kind == 0 || r.kind == 2 ? boxed_ : pad_;
            place(first, 0);
            // Only kind 0 has an outlined part on both sides; kind 2 pairs an outlined first part
            // with a plain pad.
            place(r.boxed && r.kind == 0 ? boxed_ : pad_, r.centres + extra);
            rule(r.kind, first, nullptr);
            EXPECT_EQ(check(), extra == 0 ? 1 : 0) << r.what << ", gap " << (extra ? "one more" : "at the rule");
        }
    }
}

TEST_F(P2pCheck, PartsNoRuleNamesAreNotCompared)
{
    place(pad_, 0);
    place(pad_, kPad); // touching
    // The pads have no gap at all, so any rule that applied to them would report; this one names
    // only BOXED.
    rule(1, boxed_, boxed_);
    EXPECT_EQ(check(), 0);
}

TEST_F(P2pCheck, ARuleForAllPartsComparesEachPairOnce)
{
    // Three pads at the corners of a right triangle, every gap within the rule; apart enough that
    // no pair's result box lies inside another's (the store merges those).
    const int32_t d = 10 * kPad;
    place(pad_, 0);
    place(pad_, d);
    place(pad_, 0, 0.0, 0, d);
    // The clearance is 5000000. The widest gap, along the hypotenuse, is about 3535534 - 250000 =
    // 3285534, so all three pairs violate, and a pair compared from both sides would push the
    // count above 3.
    rule(1, nullptr, nullptr, 2 * d);
    EXPECT_EQ(check(), 3);
    EXPECT_EQ(Err_CountResults(w_, kErrKindPartToPart), 3);
    EXPECT_EQ(check(), 3) << "a second run clears the first run's results";
    EXPECT_EQ(Err_CountResults(w_, kErrKindPartToPart), 3);
}

// The mask bits are 1, 2, 4 and 8 for 0, 90, 180 and 270 degrees, and a mask of 0 accepts every
// rotation, even 45. Rotations are not normalised first: 360 does not match the bit for 0, nor -90
// the bit for 270.
TEST_F(P2pCheck, RotationClassesHoldOnlyWithinAThousandthOfADegree)
{
    const struct {
        double rotation;
        int32_t angles;
        bool matches;
    } rows[] = {{0.0, 1, true},    {90.0005, 2, true}, {90.002, 2, false}, {45.0, 0, true},  {45.0, 15, false},
                {360.0, 1, false}, {-90.0, 8, false},  {270.0, 8, true},   {180.0, 1, false}};
    for (const auto& r : rows)
        EXPECT_EQ(P2p_RotationMatches(r.angles, r.rotation), r.matches) << r.rotation << " in " << r.angles;
}

// Kind 2 measures the outline of the rule's first part against the pads of its second. Asked about
// pad_, the rule matches on its second side, so the kind comes back as 3 and the other part is
// boxed_; seen from the part asked about, the meaning stays the same. The rule itself is not
// changed.
TEST_F(P2pCheck, AMatchFromTheSecondSideSwapsTheOneSidedKinds)
{
    DrcP2PCheck* r = rule(2, boxed_, pad_);
    int32_t type = -1, angles = -1;
    const PartDef* other = nullptr;
    EXPECT_EQ(P2p_FirstRule(P2p_DesignList(w_), pad_, 0.0, &type, &other, &angles), r);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(other, boxed_);
    EXPECT_EQ(P2p_FirstRule(P2p_DesignList(w_), boxed_, 0.0, &type, &other, &angles), r);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(other, pad_);
}

TEST_F(P2pCheck, MirroredAndUnmirroredSurfacePartsAreNotCompared)
{
    place(pad_, 0, 0.0, 0);
    // The same placement without the mirror value is a violation, as the operation's test below
    // shows, so only the mirroring can make the count 0.
    place(pad_, kPad, 0.0, 2);
    rule(1, nullptr, nullptr);
    EXPECT_EQ(check(), 0);
}

TEST_F(P2pCheck, APartWithoutOutlineLinesIsCheckedByItsExtents)
{
    SList* outline = P2p_PartOutline(w_, place(pad_, 1000000), outline_);
    ASSERT_NE(outline, nullptr);
    Box box{};
    Vtx_ListExtents(&box, outline, nullptr);
    // A rectangle takes five vertices because the closing one repeats the first.
    EXPECT_EQ(Vtx_ListCount(outline), 5);
    EXPECT_LT(box.xmin, 1000000);
    EXPECT_GT(box.xmax, 1000000);
    // The outline is a list of its own that the caller has to free.
    Vtx_FreeList(outline, 1);
}

TEST_F(P2pCheck, TheOperationReportsTheCountAndKeepsTheResults)
{
    place(pad_, 0);
    place(pad_, kPad);
    // These two operations add check 7 and make it pad to pad. Its parts stay at the default of
    // all parts and its clearance at 127000, so the touching pads give one violation.
    Cmd_DispatchOp(w_, 10987, 7, 0, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10988, 7, 1, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, kOpCheckPartToPart, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Err_CountResults(w_, kErrKindPartToPart), 1);
    EXPECT_EQ(UiResponder_Boxes(),
              (std::vector<std::string>{"[Part To Part Check] The part-to-part check found 1 violations."}));
}

TEST_F(P2pCheck, AClearBoardSaysSoAndLeavesThePanelClosed)
{
    place(pad_, 0);
    place(pad_, 10 * kPad);
    rule(1, nullptr, nullptr);
    Cmd_DispatchOp(w_, kOpCheckPartToPart, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(UiResponder_Boxes(),
              (std::vector<std::string>{"[Part To Part Check] The part-to-part check found no violations."}));
    EXPECT_EQ(Err_PanelKind(w_), kErrKindPartToPart) << "the check made its kind current";
    // The kind becomes current even without results, but the panel's window is not created.
    EXPECT_EQ(ErrPanel_Of(w_)->window, nullptr) << "no panel for no results";
}

} // namespace
