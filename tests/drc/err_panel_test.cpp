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
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "nc/data/nc_data.h"
#include "nc/data/nc_points.h"
#include "nc/data/nc_tool_table.h"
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

// The objects the repairs of the next test change, process-wide for the captureless repairs.
Via* g_via = nullptr;
Pin* g_pin = nullptr;
NcElement* g_path = nullptr;

// Each gives the via, the pin or the hit what a check's repair would: the via and the pin another
// padstack or aperture and an id to be found by, the hit removed; the record learns how to take
// it back.
int viaRepair(Workspace* w, AnalysisResult* r)
{
    r->extra = 1;
    g_via->padstack = Pstk_GetByIndex(Pstk_Table(w), 2);
    g_via->id = 7001;
    r->fixObject = 7001;
    r->fixKind = kErrFixObjVia;
    return 1;
}

int pinRepair(Workspace* w, AnalysisResult* r)
{
    if (Pin_GetKind(g_pin) == kPinPadstack) {
        r->extra = 2;
        Pin_SetPadstack(g_pin, Pstk_GetByIndex(Pstk_Table(w), 1));
        r->fixKind = kErrFixObjPinPadstack;
    } else {
        r->extra = Pin_GetAperture(g_pin);
        Pin_SetSingleAperture(g_pin, 9);
        r->fixKind = kErrFixObjPinAperture;
    }
    g_pin->id = 7002;
    r->fixObject = 7002;
    return 1;
}

int hitRepair(Workspace* w, AnalysisResult* r)
{
    NcPoint* last = static_cast<NcPoint*>(g_path->points->tail);
    Nc_DeletePoint(w, nullptr, g_path->points, &last);
    r->extra = g_path->tool;
    r->fixObject = g_path->tool;
    r->fixKind = g_path->type == kNcPlatedDrill ? kErrFixObjPlatedHit : kErrFixObjUnplatedHit;
    return 1;
}

// Delete Fix of a via, a pin of either kind and a plated or unplated hit puts the design back as
// it was before Fix, and the record can be fixed again.
TEST_F(ErrPanelTest, DeleteFixTakesBackViasPinsAndHits)
{
    DrcOps_Register();
    NcData_RegisterUndoKinds();
    Layer* nc = f_.nc;
    nc->ncTable = Nc_NewToolTable(w_, nc->number);
    Nc_AddTool(nc->ncTable, 3, 254000);
    NcElement* plated = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0));
    NcElement* unplated = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 3, 0));
    for (NcElement* e : {plated, unplated}) {
        Nc_AddPoint(e, kNcHit, 10, 20);
        Nc_AddPoint(e, kNcHit, 5000, 6000);
    }
    // Delete Fix looks pins up among the placed parts' pins.
    Pin* single = Pin_GetByIndex(Comp_GetPins(f_.r1), 0);
    Pin* own = Pin_Create(w_, Comp_GetPins(f_.u1), f_.pinPad, -3000, 0, kPinPadstack, -1, 0, "A1");
    auto hits = [](const NcElement* e) {
        std::string out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            out += std::to_string(p->kind) + "@" + std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return out;
    };
    const struct {
        const char* what;
        ErrRepairFn repair;
        ErrPlace place;
        Via* via;
        Pin* pin;
        NcElement* path;
    } rows[] = {
        {"via", viaRepair, top_, f_.gndVia, nullptr, nullptr},
        {"pin with its own padstack", pinRepair, top_, nullptr, own, nullptr},
        {"pin with a single pad", pinRepair, top_, nullptr, single, nullptr},
        {"plated hit", hitRepair, Err_OnLayer(nc), nullptr, nullptr, plated},
        {"unplated hit", hitRepair, Err_OnLayer(nc), nullptr, nullptr, unplated},
    };
    for (const auto& r : rows) {
        g_via = r.via;
        g_pin = r.pin;
        g_path = r.path;
        if (r.via)
            r.via->id = 0;
        if (r.pin)
            r.pin->id = 0;
        ErrPanel_RegisterRepair(kErrKindDrillErrors, r.repair);
        Err_SetPanelKind(w_, kErrKindDrillErrors);
        Err_AddResult(w_, r.place, 0, kErrFixPossible, 0, 4990, 6010, 5010, 5990, 0, 0, -1);
        const std::string before = Dump_Design(w_) + hits(plated) + hits(unplated);
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindDrillErrors)) << r.what;
        ErrPanel_ShowPlace(w_, r.place);
        ErrPanel_First(w_);
        AnalysisResult* rec = ErrPanel_Current(w_);
        ASSERT_NE(rec, nullptr) << r.what;
        ASSERT_TRUE(ErrPanel_Fix(w_)) << r.what;
        Err_RefreshFixState(w_, rec);
        EXPECT_EQ(rec->fixState, kErrFixDone) << r.what << ": the repair is found where it was made";
        EXPECT_NE(Dump_Design(w_) + hits(plated) + hits(unplated), before) << r.what;
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_TRUE(ErrPanel_DeleteFix(w_)) << r.what;
        EXPECT_EQ(rec->fixState, kErrFixPossible) << r.what;
        EXPECT_EQ(rec->fixObject, 0) << r.what;
        const std::string after = Dump_Design(w_) + hits(plated) + hits(unplated);
        EXPECT_TRUE(after == before) << r.what << Dump_Diff(before, after);
        Err_RefreshFixState(w_, rec);
        EXPECT_EQ(rec->fixState, kErrFixPossible) << r.what << ": nothing to find once taken back";
        ErrPanel_DeleteAll(w_);
        ErrPanel_Close(w_);
        Undo_ResetJournals(w_);
    }
    EXPECT_EQ(boxes_, 0);
    Nc_FreeElementList(w_, nc, &nc->ncElements);
    NcTool_DeleteAllTables(w_);
}

// Delete Fix that finds nothing fitting changes nothing and leaves the record fixed.
TEST_F(ErrPanelTest, DeleteFixOfWhatIsGoneOrDoesNotFitDoesNothing)
{
    DrcOps_Register();
    f_.nc->ncTable = Nc_NewToolTable(w_, f_.nc->number);
    Nc_AddTool(f_.nc->ncTable, 3, 254000);
    Pin* single = Pin_GetByIndex(Comp_GetPins(f_.r1), 0);
    Pin* own = Pin_Create(w_, Comp_GetPins(f_.u1), f_.pinPad, -3000, 0, kPinPadstack, -1, 0, "A1");
    single->id = 7101;
    own->id = 7102;
    const struct {
        const char* what;
        ErrPlace place;
        int32_t fixObject, fixKind, extra;
    } rows[] = {
        {"a pin of the other kind (single)", top_, 7101, kErrFixObjPinPadstack, 2},
        {"a pin of the other kind (padstack)", top_, 7102, kErrFixObjPinAperture, 5},
        {"a tool the table lacks", Err_OnLayer(f_.nc), 9, kErrFixObjPlatedHit, 9},
        {"a hit on a composite", ErrPlace{1, 1}, 3, kErrFixObjUnplatedHit, 3},
        {"a fix object kind without a reversal", top_, 5, kErrFixObjNone, 1},
    };
    for (const auto& r : rows) {
        ErrPanel_Close(w_);
        Err_ResetAll(w_);
        Err_SetPanelKind(w_, kErrKindDrillErrors);
        Cmpst_GetOrCreate(Cmpst_DesignList(w_), 1);
        Err_AddResult(w_, r.place, 0, kErrFixDone, r.fixObject, 0, 10, 10, 0, 0, r.fixKind, r.extra);
        const std::string before = Dump_Design(w_);
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindDrillErrors)) << r.what;
        ErrPanel_ShowPlace(w_, r.place);
        ErrPanel_First(w_);
        AnalysisResult* rec = ErrPanel_Current(w_);
        ASSERT_NE(rec, nullptr) << r.what;
        rec->fixState = kErrFixDone;
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_FALSE(ErrPanel_DeleteFix(w_)) << r.what;
        EXPECT_EQ(rec->fixState, kErrFixDone) << r.what;
        EXPECT_EQ(rec->fixObject, r.fixObject) << r.what;
        EXPECT_EQ(Dump_Design(w_), before) << r.what;
    }
    ErrPanel_Close(w_);
    NcTool_DeleteAllTables(w_);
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
