// The Error Control Panel's logic, headless: walking a layer's results round, deleting and
// undeleting until the purge, Fix dispatching the repair of each kind and Delete Fix taking it back
// with the undo journal cleared.
#include <gtest/gtest.h>

#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_ops.h"
#include "drc/err_panel.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Process-wide for the captureless repair: the kind whose repair ran last.
int g_repaired = -1;

int itemRepair(Workspace* w, AnalysisResult* r)
{
    DrawAttr attr{};
    attr.layer = w->drawAttr->layer;
    Item* patch = Item_NewRect(w->design->items, r->box.xmin, r->box.ymin, r->box.xmax, r->box.ymax, &attr);
    r->fixObject = Item_AssignId(w, patch);
    r->fixKind = kErrFixObjItem;
    g_repaired = Err_PanelKind(w);
    return 1;
}

class ErrPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            ++boxes_;
            return Ui_MessageBoxDefaultAnswer(type);
        });
        Fixture_Build(&f_);
        w_ = f_.w;
        top_ = Err_OnLayer(f_.top);
        boxes_ = 0;
    }
    void TearDown() override
    {
        ErrPanel_ResetRepairs();
        Undo_ResetJournals(w_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Ui_SetMessageBoxBackend(nullptr);
        Msg_CloseCatalog();
    }
    void add(int kind, ErrPlace p, int32_t x)
    {
        Err_SetPanelKind(w_, kind);
        Err_AddResult(w_, p, 0, kErrFixPossible, 0, x, x + 10, x + 10, x, 0, 0, -1);
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
    ErrPlace top_;
    static int boxes_;
};

int ErrPanelTest::boxes_ = 0;

TEST_F(ErrPanelTest, NoResultsSaysSoAndStaysClosed)
{
    add(kErrKindSlivers, top_, 0);
    Err_List(w_, kErrKindSlivers)->records.front().deleted = 1;
    EXPECT_FALSE(ErrPanel_Open(w_, kErrKindSlivers)) << "deleted but not purged counts as none";
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(ErrPanel_Of(w_)->kind, -1);
}

TEST_F(ErrPanelTest, WalkingDeletingAndUndeleting)
{
    for (int32_t x : {0, 100, 200})
        add(kErrKindAcidTraps, top_, x);
    add(kErrKindAcidTraps, Err_OnLayer(f_.bottom), 0);
    ASSERT_TRUE(ErrPanel_Open(w_, kErrKindAcidTraps));
    EXPECT_FALSE(ErrPanel_Open(w_, kErrKindAcidTraps)) << "the open kind's command does nothing";
    ErrPanel* p = ErrPanel_Of(w_);
    ASSERT_EQ(p->places.size(), 2u);
    ErrPanel_ShowPlace(w_, top_);
    EXPECT_EQ(p->entries.size(), 4u);
    ErrPanel_Last(w_);
    EXPECT_EQ(p->currentNumber, 3);
    ErrPanel_Next(w_);
    EXPECT_EQ(p->currentNumber, 1) << "round past the end";
    ErrPanel_DeleteCurrent(w_);
    EXPECT_EQ(p->entries[1], Msg_GetText(708, 8));
    ErrPanel_ChooseEntry(w_, 1);
    EXPECT_EQ(p->currentNumber, 1) << "the placeholder changes nothing";
    ErrPanel_UndeleteCurrent(w_);
    EXPECT_NE(p->entries[1], Msg_GetText(708, 8));
    ErrPanel_ChooseEntry(w_, 3);
    EXPECT_EQ(p->currentNumber, 3);
    ErrPanel_DeleteAll(w_);
    EXPECT_EQ(Err_CountLiveOn(w_, kErrKindAcidTraps, top_), 0);
    ErrPanel_UndeleteAll(w_);
    EXPECT_EQ(Err_CountLiveOn(w_, kErrKindAcidTraps, top_), 3);
    ErrPanel_DeleteAll(w_);
    ErrPanel_Close(w_);
    EXPECT_EQ(Err_CountStored(w_, kErrKindAcidTraps), 1) << "closing purges";
    EXPECT_EQ(Err_PanelKind(w_), -1);
}

TEST_F(ErrPanelTest, FixOfEachKindRunsItsRepairAndDeleteFixRestoresTheDesign)
{
    for (int kind : {kErrKindAcidTraps, kErrKindSlivers, kErrKindBridges, kErrKindStarvedThermals,
                     kErrKindDrillErrors, kErrKindPinHoles}) {
        ErrPanel_RegisterRepair(kind, itemRepair);
        add(kind, top_, 1000 * kind);
        const std::string before = Dump_Design(w_);
        ASSERT_TRUE(ErrPanel_Open(w_, kind)) << kind;
        ErrPanel_First(w_);
        AnalysisResult* r = ErrPanel_Current(w_);
        ASSERT_NE(r, nullptr);
        Undo_EndStep(w_);
        g_repaired = -1;
        EXPECT_TRUE(ErrPanel_Fix(w_)) << kind;
        EXPECT_EQ(g_repaired, kind);
        EXPECT_EQ(r->fixState, kErrFixDone) << kind;
        EXPECT_NE(Item_FindByIdInDesign(w_, r->fixObject), nullptr);
        EXPECT_GE(Undo_JournalInfo(kEditorCam).undoEntries, 1) << "the fix can be undone";
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_TRUE(ErrPanel_DeleteFix(w_)) << kind;
        EXPECT_EQ(r->fixState, kErrFixPossible);
        EXPECT_EQ(r->fixObject, 0);
        EXPECT_EQ(Undo_JournalInfo(kEditorCam).undoEntries, 0) << "Delete Fix clears the journal";
        // The design as it was, but for the id counter, which never gives an id twice.
        auto withoutIds = [](std::string d) { return d.substr(d.find('\n')); };
        EXPECT_TRUE(withoutIds(Dump_Design(w_)) == withoutIds(before)) << kind << Dump_Diff(before, Dump_Design(w_));
        EXPECT_FALSE(ErrPanel_DeleteFix(w_)) << "nothing left to take back";
        ErrPanel_Close(w_);
    }
    EXPECT_EQ(boxes_, 0) << "no repair failed";
}

TEST_F(ErrPanelTest, KindsWithoutARepairWarn)
{
    for (int kind : {kErrKindLayerCompare, kErrKindSilkToSolder, kErrKindSolderToTrace, kErrKindPartToPart}) {
        add(kind, top_, 0);
        ASSERT_TRUE(ErrPanel_Open(w_, kind));
        ErrPanel_First(w_);
        boxes_ = 0;
        ErrPanel_Fix(w_);
        EXPECT_EQ(ErrPanel_Current(w_)->fixState, kErrFixNone) << kind;
        EXPECT_EQ(boxes_, 1) << kind;
        ErrPanel_Close(w_);
    }
    // A check that is not built says so and leaves its result unfixable.
    Svc_ForgetReports();
    add(kErrKindAcidTraps, top_, 0);
    ASSERT_TRUE(ErrPanel_Open(w_, kErrKindAcidTraps));
    ErrPanel_First(w_);
    ErrPanel_Fix(w_);
    EXPECT_EQ(ErrPanel_Current(w_)->fixState, kErrFixNone);
}

TEST_F(ErrPanelTest, EachKindsFindCommandOpensItsKind)
{
    DrcOps_Register();
    const struct {
        int32_t id;
        int kind;
    } rows[] = {{516, 0}, {517, 1}, {518, 2}, {519, 3}, {520, 4}, {521, 9}, {522, 7}, {523, 8}, {524, 10},
                {1259, 5}, {1277, 6}};
    for (const auto& r : rows) {
        const CmdRoute* route = Cmd_CommandRoute(r.id);
        ASSERT_NE(route, nullptr) << r.id;
        EXPECT_EQ(route->arg1, r.kind) << r.id;
        EXPECT_EQ(Cmd_CommandImplemented(r.id), 1) << r.id;
    }
    Cmd_ResetHandlers();
}

} // namespace
