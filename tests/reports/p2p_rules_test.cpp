// The part-to-part rule list, its record lines, the ".p2p" files and the macro operations that
// edit the list.
#include <gtest/gtest.h>

#include <string>

#include "core/msg_catalog.h"
#include "designfile/dsn_services.h"
#include "dispatch/cmd_registry.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/p2p_module.h"
#include "reports/p2p_rules.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// Each test gets an empty rule list in a design that knows two parts, R0805 and SOIC8. Records
// find their parts by name in that library, and the registered module supplies both the macro
// operations and the design file services that the tests call.
class P2pRules : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        parts_ = P2p_DesignParts(w_);
        r0805_ = Part_Add(parts_, "R0805");
        Part_Add(parts_, "SOIC8");
        list_ = P2p_DesignList(w_);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        P2p_RegisterModule();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        // Registering the module filled in the design file services, so they are reset here and do
        // not carry over into later tests.
        Dsn_Services().resetAll();
        UiResponder_Clear();
        Ws_Destroy(w_);
        Msg_CloseCatalog();
    }
    std::string path(const char* name) const { return dir_.file(name); }
    void write(const char* name, const std::string& text) const
    {
        // A failed assertion returns from this helper only; the calling test goes on and would
        // then fail on its load.
        ASSERT_TRUE(Os_WriteFileAtomic(path(name).c_str(), text.data(), text.size()));
    }
    Workspace* w_ = nullptr;
    PartLib* parts_ = nullptr;
    PartDef* r0805_ = nullptr;
    P2pList* list_ = nullptr;
    TempDir dir_;
};

TEST_F(P2pRules, ANewCheckInAnEmptyListHasTheDefaults)
{
    DrcP2PCheck* c = P2p_New(list_);
    ASSERT_NE(c, nullptr);
    // A new check has two null parts, written as All, angle masks of 0, written as ANY, kind 0 and
    // a clearance of 127000. Ids start at 1.
    EXPECT_EQ(P2p_RecordLine(c), "1:  All ( ANY ) <-> All ( ANY )  O2O - 127000");
    EXPECT_EQ(P2p_New(list_)->id, 2);
}

// Each angle has one bit, 1, 2, 4 and 8 for 0, 90, 180 and 270, so 9 = 1 + 8 reads "0|270". Since
// 0 already means ANY, a text that cannot be parsed gives -1; that covers an angle outside the
// four and a bar with nothing after it.
TEST_F(P2pRules, AngleTextsReadBackToTheirBits)
{
    const struct {
        int32_t bits;
        const char* text;
    } rows[] = {{0, "ANY"}, {1, "0"}, {9, "0|270"}, {6, "90|180"}, {15, "0|90|180|270"}};
    for (const auto& r : rows) {
        EXPECT_EQ(P2p_AngleText(r.bits), r.text);
        EXPECT_EQ(P2p_ParseAngles(r.text), r.bits) << r.text;
    }
    EXPECT_EQ(P2p_ParseAngles("45"), -1);
    EXPECT_EQ(P2p_ParseAngles("0|"), -1);
}

// Unlike the angles, an unknown kind is not reported: it reads as 0, the same value as "O2O", and
// the match is case-sensitive, so "p2p" gives 0 and not 1.
TEST_F(P2pRules, KindTextsAndUnknownWords)
{
    const struct {
        const char* text;
        int32_t kind;
    } rows[] = {{"O2O", 0}, {"P2P", 1}, {"O2P", 2}, {"P2O", 3}, {"p2p", 0}, {"X", 0}};
    for (const auto& r : rows)
        EXPECT_EQ(P2p_ParseKind(r.text), r.kind) << r.text;
    DrcP2PCheck odd;
    odd.kind = 7;
    EXPECT_STREQ(P2p_KindText(&odd), "O2O") << "a kind out of range writes as outline to outline";
    odd.kind = 3;
    EXPECT_STREQ(P2p_KindText(&odd), "P2O");
}

// The section passes through the services that the design file code uses. Reading into an empty
// list keeps id 2; reading the same text again finds 2 as the highest id and numbers the new check
// 3. The bad section then fails as a whole and leaves both checks in place.
TEST_F(P2pRules, TheDesignFilesSectionIsReadIntoTheListAndWrittenFromIt)
{
    const std::string section = "*DRC_PART2PART_CHECKS\n"
                                "DRC_PART2PART_CHECK 2:  R0805 ( 90 ) <-> All ( ANY )  P2P - 6\n"
                                "*END_PART2PART_CHECKS\n";
    ASSERT_EQ(Dsn_Services().readPartChecks(w_, section), 1);
    ASSERT_EQ(list_->count, 1);
    EXPECT_EQ(list_->first->id, 2) << "a design's own checks keep their ids";
    ASSERT_EQ(Dsn_Services().readPartChecks(w_, section), 1);
    EXPECT_EQ(list_->last->id, 3) << "checks merged into a design with checks follow its highest id";
    std::string written;
    ASSERT_EQ(Dsn_Services().partChecksText(w_, &written), 1);
    EXPECT_EQ(written, P2p_SectionText(list_));
    const std::string bad = "*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 4: R0805\n*END_PART2PART_CHECKS\n";
    EXPECT_EQ(Dsn_Services().readPartChecks(w_, bad), 0);
    EXPECT_EQ(list_->count, 2);
    EXPECT_EQ(UiResponder_Boxes(), (std::vector<std::string>{"[Part To Part Spacing] Line 2 of the design's part-to-part "
                                                             "checks is not a part-to-part check; the checks are left out."}));
    P2p_DeleteAll(list_);
    // The string still holds the earlier section, so an empty result shows that the call
    // overwrites it.
    ASSERT_EQ(Dsn_Services().partChecksText(w_, &written), 1);
    EXPECT_EQ(written, "") << "a design without checks writes no section";
}

TEST_F(P2pRules, AFileRoundTripsAndAnUnknownPartReadsAsAll)
{
    DrcP2PCheck* a = P2p_New(list_);
    a->part1 = r0805_;
    a->angles1 = 9;
    a->kind = 3;
    a->clearance = 254000;
    // The list would have given this check id 2; setting 12 shows that a gap in the ids survives
    // the file.
    P2p_New(list_)->id = 12;
    const std::string text = P2p_SectionText(list_);
    EXPECT_EQ(text, "*DRC_PART2PART_CHECKS\n"
                    "DRC_PART2PART_CHECK 1:  R0805 ( 0|270 ) <-> All ( ANY )  P2O - 254000\n"
                    "DRC_PART2PART_CHECK 12:  All ( ANY ) <-> All ( ANY )  O2O - 127000\n"
                    "*END_PART2PART_CHECKS\n");
    // The file is saved as "rules" and loaded as "rules.p2p", because saving adds the extension.
    ASSERT_EQ(P2p_SaveFile(w_, path("rules").c_str(), list_), 1);
    P2pList back;
    ASSERT_EQ(P2p_LoadFile(w_, path("rules.p2p").c_str(), parts_, &back, false), 1);
    EXPECT_EQ(P2p_SectionText(&back), text);
    // The list header is on the stack but its checks are not, so they have to be deleted
    // explicitly.
    P2p_DeleteAll(&back);
    // NOPART is not in the library, so its side of the rule widens to all parts while the angle,
    // the other part and the clearance are kept.
    write("other.p2p", "*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 3:  NOPART ( 90 ) <-> SOIC8 ( ANY )  P2P - 5\n"
                       "*END_PART2PART_CHECKS\n");
    ASSERT_EQ(P2p_LoadFile(w_, path("other.p2p").c_str(), parts_, &back, false), 1);
    EXPECT_EQ(P2p_RecordLine(back.first), "3:  All ( 90 ) <-> SOIC8 ( ANY )  P2P - 5");
    P2p_DeleteAll(&back);
}

// The rows fail for different reasons: a wrong header, an angle of 45, a clearance beyond the
// 32-bit limit of 2147483647, and a missing colon after the id. In the second row a valid record
// comes before the bad one, so the unchanged list shows that loading is all or nothing.
TEST_F(P2pRules, BadFilesLeaveTheListAsItWasAndNameTheLine)
{
    // With one check already in the list, a failed load that emptied it would be noticed.
    P2p_New(list_);
    const std::string before = P2p_SectionText(list_);
    const struct {
        const char* text;
        const char* box;
    } rows[] = {
        {"*DRC_RULES\n", " is not a part-to-part checks file."},
        {"*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 1:  All ( ANY ) <-> All ( ANY )  O2O - 5\n"
         "DRC_PART2PART_CHECK 2:  All ( 45 ) <-> All ( ANY )  O2O - 5\n",
         ", line 3: this is not a part-to-part check; nothing was loaded."},
        {"*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 1:  All ( ANY ) <-> All ( ANY )  O2O - 99999999999\n",
         ", line 2: this is not a part-to-part check; nothing was loaded."},
        {"*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 1  All ( ANY ) <-> All ( ANY )  O2O - 5\n",
         ", line 2: this is not a part-to-part check; nothing was loaded."},
    };
    for (const auto& r : rows) {
        // Boxes add up until they are cleared, and each row expects exactly one.
        UiResponder_Clear();
        write("bad.p2p", r.text);
        EXPECT_EQ(P2p_LoadFile(w_, path("bad.p2p").c_str(), parts_, list_, false), 0) << r.text;
        EXPECT_EQ(P2p_SectionText(list_), before) << r.text;
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << r.text;
        EXPECT_EQ(UiResponder_Boxes()[0], "[Part To Part Spacing] " + path("bad.p2p") + r.box) << r.text;
    }
}

TEST_F(P2pRules, MergedChecksAreRenumberedAfterTheHighest)
{
    for (int k = 0; k < 3; ++k)
        P2p_New(list_);
    const char* merged = "DRC_PART2PART_CHECK 1:  All ( ANY ) <-> All ( ANY )  O2O - 5\n"
                         "DRC_PART2PART_CHECK 2:  All ( ANY ) <-> All ( ANY )  P2P - 6\n"
                         "*END_PART2PART_CHECKS\n";
    int bad = 0;
    // The text starts at the first record, without the section header. The list holds ids 1 to 3,
    // so the merged checks 1 and 2 become 4 and 5, and the clearances 5 and 6 show that they keep
    // their order.
    ASSERT_EQ(P2p_ReadChecks(w_, merged, parts_, list_, true, 1, &bad, nullptr), 1);
    ASSERT_EQ(list_->count, 5);
    EXPECT_EQ(P2p_Find(list_, 4)->clearance, 5);
    EXPECT_EQ(P2p_Find(list_, 5)->clearance, 6);
}

// The first argument of each operation is the id of the check. Operation 10987 adds it, 10988 sets
// the kind, 10989 and 10990 the parts by name, 10991 and 10992 their angle masks, 10993 the
// clearance, and 10994 deletes it. Mask 3 is 1 + 2, hence "0|90", and 8 is "270".
TEST_F(P2pRules, TheMacroOperationsEditTheCheckOfTheirId)
{
    Cmd_DispatchOp(w_, 10987, 4, 0, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10988, 4, 2, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10989, 4, 0, 0, 0, 0, "R0805");
    Cmd_DispatchOp(w_, 10990, 4, 0, 0, 0, 0, "SOIC8");
    Cmd_DispatchOp(w_, 10991, 4, 3, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10992, 4, 8, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10993, 4, 50800, 0, 0, 0, nullptr);
    Cmd_DispatchOp(w_, 10988, 9, 1, 0, 0, 0, nullptr); // no check 9: nothing
    ASSERT_EQ(list_->count, 1);
    EXPECT_EQ(P2p_RecordLine(list_->first), "4:  R0805 ( 0|90 ) <-> SOIC8 ( 270 )  O2P - 50800");
    Cmd_DispatchOp(w_, 10987, 4, 0, 0, 0, 0, nullptr);
    ASSERT_EQ(list_->count, 1) << "adding an id that exists replaces its check by the defaults";
    EXPECT_EQ(P2p_RecordLine(list_->first), "4:  All ( ANY ) <-> All ( ANY )  O2O - 127000");
    Cmd_DispatchOp(w_, 10994, 4, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(list_->count, 0);
}

} // namespace
