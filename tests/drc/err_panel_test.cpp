// The Error Control Panel's logic, headless: walking a layer's results round, deleting and
// undeleting until the purge, Fix dispatching the repair of each kind and Delete Fix taking it back
// with the undo journal cleared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "drc/drc_ops.h"
#include "drc/err_panel.h"
#include "drc/err_panel_services.h"
#include "layers/lyr_services.h"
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
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// Process-wide for the captureless repair: the kind whose repair ran last.
int g_repaired = -1;

// Stands in for a check's repair: it lays a rectangle over the result's box on the active layer
// and writes into the record what Delete Fix needs to find it again. It leaves fixState alone; the
// tests expect ErrPanel_Fix to set that to done once the repair has returned 1.
int itemRepair(Workspace* w, AnalysisResult* r)
{
    DrawAttr attr{};
    attr.layer = w->drawAttr->layer;
    Item* patch = Item_NewRect(w->design->items, r->box.xmin, r->box.ymin, r->box.xmax, r->box.ymax, &attr);
    // The id, not the pointer, links the record to the new item, and fixKind says what sort of
    // object the id belongs to. Both must be set, or Delete Fix has nothing to look up.
    r->fixObject = Item_AssignId(w, patch);
    r->fixKind = kErrFixObjItem;
    // The repair's signature carries no kind, so the panel's current kind is read here. This lets
    // the test see that Fix ran with the open kind and not with one left from an earlier round.
    g_repaired = Err_PanelKind(w);
    return 1;
}

// Gives each test a fresh fixture design, an open message catalog and a message box backend that
// answers by itself and counts. Whatever is registered process-wide must be taken back in TearDown
// or by the test itself, because it would outlive the design.
class ErrPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalog has to be open before the panel builds its texts: the walking test compares
        // an entry with Msg_GetText(708, 8), the text of a deleted result.
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        // The backend is a captureless lambda, so its counter is a static member. Each box is
        // answered with the default for its type, which lets the panel's questions and warnings
        // run without a user.
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            ++boxes_;
            return Ui_MessageBoxDefaultAnswer(type);
        });
        Fixture_Build(&f_);
        w_ = f_.w;
        top_ = Err_OnLayer(f_.top);
        // Reset after the fixture is built, so that a test counts just the boxes of its own
        // actions.
        boxes_ = 0;
    }
    // Order matters here: the journals are reset while the workspace still exists, and only then
    // is the fixture destroyed. Repairs are registered per kind without a workspace, so they would
    // carry over into the next test; KindsWithoutARepairWarn relies on finding none of them.
    void TearDown() override
    {
        ErrPanel_ResetRepairs();
        Undo_ResetJournals(w_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Ui_SetMessageBoxBackend(nullptr);
        Msg_CloseCatalog();
    }
    // Adds one fixable result with a 10 by 10 box whose lower left corner is (x, x). It also
    // leaves the panel kind set to the given kind.
    void add(int kind, ErrPlace p, int32_t x)
    {
        // Err_AddResult takes no kind and files the record under the panel's current one, so the
        // kind must be set first.
        Err_SetPanelKind(w_, kind);
        // The four box values go left, top, right, bottom, the same order as in ErrBox: for x =
        // 100 they are 100, 110, 110, 100. The last two arguments are the fix object's kind and
        // the extra value a repair leaves for Delete Fix.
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
    // Marks the record directly instead of going through the panel, since the panel cannot be open
    // yet. The record stays in the list, so a plain count of stored records would still give 1.
    Err_List(w_, kErrKindSlivers)->records.front().deleted = 1;
    EXPECT_FALSE(ErrPanel_Open(w_, kErrKindSlivers)) << "deleted but not purged counts as none";
    EXPECT_EQ(boxes_, 1);
    // A kind of -1 is the closed state, so the refused opening must not have left the kind behind.
    EXPECT_EQ(ErrPanel_Of(w_)->kind, -1);
}

TEST_F(ErrPanelTest, WalkingDeletingAndUndeleting)
{
    // Three results on the top layer and one on the bottom give two places. The single one on the
    // bottom later shows that deleting all works on the shown place alone.
    for (int32_t x : {0, 100, 200})
        add(kErrKindAcidTraps, top_, x);
    add(kErrKindAcidTraps, Err_OnLayer(f_.bottom), 0);
    ASSERT_TRUE(ErrPanel_Open(w_, kErrKindAcidTraps));
    EXPECT_FALSE(ErrPanel_Open(w_, kErrKindAcidTraps)) << "the open kind's command does nothing";
    ErrPanel* p = ErrPanel_Of(w_);
    ASSERT_EQ(p->places.size(), 2u);
    ErrPanel_ShowPlace(w_, top_);
    // Three results make four entries, because one entry stands ahead of them. Entry n therefore
    // belongs to result number n, which is what the indexes below rely on.
    EXPECT_EQ(p->entries.size(), 4u);
    ErrPanel_Last(w_);
    EXPECT_EQ(p->currentNumber, 3);
    ErrPanel_Next(w_);
    EXPECT_EQ(p->currentNumber, 1) << "round past the end";
    // Deleting only marks the result: it keeps its number and its entry, whose text becomes the
    // placeholder. That is why undeleting can bring the text back in the same position.
    ErrPanel_DeleteCurrent(w_);
    EXPECT_EQ(p->entries[1], Msg_GetText(708, 8));
    ErrPanel_ChooseEntry(w_, 1);
    EXPECT_EQ(p->currentNumber, 1) << "the placeholder changes nothing";
    ErrPanel_UndeleteCurrent(w_);
    EXPECT_NE(p->entries[1], Msg_GetText(708, 8));
    ErrPanel_ChooseEntry(w_, 3);
    EXPECT_EQ(p->currentNumber, 3);
    ErrPanel_DeleteAll(w_);
    // No live result is left on the top layer, yet the records are still stored, so undeleting all
    // brings the three back.
    EXPECT_EQ(Err_CountLiveOn(w_, kErrKindAcidTraps, top_), 0);
    ErrPanel_UndeleteAll(w_);
    EXPECT_EQ(Err_CountLiveOn(w_, kErrKindAcidTraps, top_), 3);
    ErrPanel_DeleteAll(w_);
    ErrPanel_Close(w_);
    // Of the four stored records the three marked on the top layer are dropped at closing, leaving
    // the one on the bottom. After this they can no longer be undeleted.
    EXPECT_EQ(Err_CountStored(w_, kErrKindAcidTraps), 1) << "closing purges";
    EXPECT_EQ(Err_PanelKind(w_), -1);
}

TEST_F(ErrPanelTest, FixOfEachKindRunsItsRepairAndDeleteFixRestoresTheDesign)
{
    // The kinds share one workspace, so each round also checks that the round before left neither
    // a panel open nor a journal entry behind that would disturb it.
    for (int kind : {kErrKindAcidTraps, kErrKindSlivers, kErrKindBridges, kErrKindStarvedThermals,
                     kErrKindDrillErrors, kErrKindPinHoles}) {
        ErrPanel_RegisterRepair(kind, itemRepair);
        // The coordinate depends on the kind, so each round's box, and the rectangle laid over it,
        // lies at a place of its own.
        add(kind, top_, 1000 * kind);
        ASSERT_TRUE(ErrPanel_Open(w_, kind)) << kind;
        ErrPanel_First(w_);
        // Taken after opening, because opening changes which layers show and which one is active.
        // A dump from before would differ for reasons that have nothing to do with the repair.
        const std::string before = Dump_Design(w_); // as the panel shows it
        AnalysisResult* r = ErrPanel_Current(w_);
        ASSERT_NE(r, nullptr);
        // Ends the current undo step before Fix, so that what Fix journals does not join earlier
        // changes.
        Undo_EndStep(w_);
        // No kind is -1, so a Fix that runs no repair cannot pass on a value left from the last
        // round.
        g_repaired = -1;
        EXPECT_TRUE(ErrPanel_Fix(w_)) << kind;
        EXPECT_EQ(g_repaired, kind);
        EXPECT_EQ(r->fixState, kErrFixDone) << kind;
        EXPECT_NE(Item_FindByIdInDesign(w_, r->fixObject), nullptr);
        EXPECT_GE(Undo_JournalInfo(w_, kEditorCam).undoEntries, 1) << "the fix can be undone";
        // Lets Delete Fix go ahead without a question. A question would go through the message box
        // backend and spoil the count of 0 expected at the end.
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_TRUE(ErrPanel_DeleteFix(w_)) << kind;
        EXPECT_EQ(r->fixState, kErrFixPossible);
        EXPECT_EQ(r->fixObject, 0);
        // The journal is emptied rather than given one more entry: an undo of the repair after
        // Delete Fix would refer to an item that has already been taken away.
        EXPECT_EQ(Undo_JournalInfo(w_, kEditorCam).undoEntries, 0) << "Delete Fix clears the journal";
        // The design as it was, but for the id counter, which never gives an id twice.
        auto withoutIds = [](std::string d) { return d.substr(d.find('\n')); };
        // Both dumps are compared from their first newline on, since the id counter is in the
        // first line and has moved on. EXPECT_TRUE is used so that a failure prints the difference
        // instead of two whole dumps.
        EXPECT_TRUE(withoutIds(Dump_Design(w_)) == withoutIds(before)) << kind << Dump_Diff(before, Dump_Design(w_));
        // The record's fixObject is 0 and its state is fixable again, so a second call has nothing
        // to act on and must report that with false.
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
    // Here extra is the table index of the padstack the via had before, 1, while the line below
    // gives it number 2. Delete Fix restores the via from this index, so the two must differ for
    // the test to show anything.
    r->extra = 1;
    g_via->padstack = Pstk_GetByIndex(Pstk_Table(w), 2);
    g_via->id = 7001;
    r->fixObject = 7001;
    r->fixKind = kErrFixObjVia;
    return 1;
}

// The way back depends on the pin's kind: a padstack pin is restored from a padstack index and a
// single pad from an aperture, so fixKind has to tell what extra means.
int pinRepair(Workspace* w, AnalysisResult* r)
{
    if (Pin_GetKind(g_pin) == kPinPadstack) {
        r->extra = 2;
        Pin_SetPadstack(g_pin, Pstk_GetByIndex(Pstk_Table(w), 1));
        r->fixKind = kErrFixObjPinPadstack;
    } else {
        // The old aperture must be read before the next line overwrites it, as nothing else keeps
        // it.
        r->extra = Pin_GetAperture(g_pin);
        Pin_SetSingleAperture(g_pin, 9);
        r->fixKind = kErrFixObjPinAperture;
    }
    g_pin->id = 7002;
    r->fixObject = 7002;
    return 1;
}

// Removes the last hit of the path, which the test has put at the centre of the result's box. A
// removed hit leaves no object with an id, so the record keeps the tool number and the kind of
// path instead, and Delete Fix takes the position from the box.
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
    // Must come before the rows register their own repairs: it installs the drill errors' repair,
    // which each row then replaces with its own.
    DrcOps_Register();
    NcData_RegisterUndoKinds();
    Layer* nc = f_.nc;
    nc->ncTable = Nc_NewToolTable(w_, nc->number);
    Nc_AddTool(nc->ncTable, 3, 254000);
    // The two paths use the same tool and get the same hits, so a hit put back on the path of the
    // wrong kind shows up in the comparison.
    NcElement* plated = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0));
    NcElement* unplated = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 3, 0));
    for (NcElement* e : {plated, unplated}) {
        // This hit stays throughout. The second one is the path's tail, which hitRepair removes,
        // so a hit appended by Delete Fix also restores the order that the text of the hits
        // compares.
        Nc_AddPoint(e, kNcHit, 10, 20);
        Nc_AddPoint(e, kNcHit, 5000, 6000);
    }
    // Delete Fix looks pins up among the placed parts' pins.
    Pin* single = Pin_GetByIndex(Comp_GetPins(f_.r1), 0);
    Pin* own = Pin_Create(w_, Comp_GetPins(f_.u1), f_.pinPad, -3000, 0, kPinPadstack, -1, 0, "A1");
    // Writes the hits of a path as text in list order, for example "kind@10,20 " for each point.
    // It is added to the design dump so that a hit removed or put back in the wrong order counts
    // as a difference.
    auto hits = [](const NcElement* e) {
        std::string out;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            out += std::to_string(p->kind) + "@" + std::to_string(p->x) + "," + std::to_string(p->y) + " ";
        return out;
    };
    // Each row sets just one of via, pin and path, the one its repair changes; the other two are
    // null.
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
        // The via starts without an id, as does the pin below, so the record can find it only
        // through the id that the repair gives.
        if (r.via)
            r.via->id = 0;
        if (r.pin)
            r.pin->id = 0;
        ErrPanel_RegisterRepair(kErrKindDrillErrors, r.repair);
        Err_SetPanelKind(w_, kErrKindDrillErrors);
        // The box runs from 4990 to 5010 and from 5990 to 6010, so its centre is (5000, 6000),
        // exactly where the second hit of both paths lies.
        Err_AddResult(w_, r.place, 0, kErrFixPossible, 0, 4990, 6010, 5010, 5990, 0, 0, -1);
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindDrillErrors)) << r.what;
        ErrPanel_ShowPlace(w_, r.place);
        ErrPanel_First(w_);
        const std::string before = Dump_Design(w_) + hits(plated) + hits(unplated);
        AnalysisResult* rec = ErrPanel_Current(w_);
        ASSERT_NE(rec, nullptr) << r.what;
        ASSERT_TRUE(ErrPanel_Fix(w_)) << r.what;
        // Works the state out again from the design instead of trusting what Fix wrote, so it
        // proves that fixObject, fixKind and extra really lead to the repair.
        Err_RefreshFixState(w_, rec);
        EXPECT_EQ(rec->fixState, kErrFixDone) << r.what << ": the repair is found where it was made";
        // Guards the comparison further down: if the repair changed nothing, the design would
        // equal its old dump without Delete Fix doing any work.
        EXPECT_NE(Dump_Design(w_) + hits(plated) + hits(unplated), before) << r.what;
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_TRUE(ErrPanel_DeleteFix(w_)) << r.what;
        EXPECT_EQ(rec->fixState, kErrFixPossible) << r.what;
        EXPECT_EQ(rec->fixObject, 0) << r.what;
        const std::string after = Dump_Design(w_) + hits(plated) + hits(unplated);
        // The whole dumps can be compared here, first line included, because these repairs give
        // the fixed ids 7001 and 7002 and draw none from the counter.
        EXPECT_TRUE(after == before) << r.what << Dump_Diff(before, after);
        Err_RefreshFixState(w_, rec);
        EXPECT_EQ(rec->fixState, kErrFixPossible) << r.what << ": nothing to find once taken back";
        // The record is marked and then purged by the closing, so the next row finds its own
        // record as the first and only one.
        ErrPanel_DeleteAll(w_);
        ErrPanel_Close(w_);
        Undo_ResetJournals(w_);
    }
    EXPECT_EQ(boxes_, 0);
    // The test built these paths and the tool table itself, so it frees them while the workspace
    // and the layer still exist; TearDown destroys the fixture afterwards.
    Nc_FreeElementList(w_, nc, &nc->ncElements);
    NcTool_DeleteAllTables(w_);
}

// A removed hit counts as repaired while no hit of its tool stands at the result's centre on a
// board drill path of its kind; before a save, a tool its layer's table lacks is dropped.
TEST_F(ErrPanelTest, RemovedHitsAreFoundByToolKindAndPlace)
{
    DrcOps_Register();
    Layer* nc = f_.nc;
    nc->ncTable = Nc_NewToolTable(w_, nc->number);
    Nc_AddTool(nc->ncTable, 3, 254000);
    Nc_AddTool(nc->ncTable, 4, 508000);
    NcElement* plated = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0));
    Nc_AddPoint(plated, kNcHit, 100, 100);
    Nc_AddPoint(plated, kNcPoint, 300, 300);
    Nc_AddPoint(Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 4, 0)), kNcHit, 200, 200);
    // The last argument is what sets this path apart: 1 makes it the panel's data, 0 the board's.
    // It uses tool 3 like the first path, so only that mark can keep its hit from being found.
    NcElement* panel = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 1));
    Nc_AddPoint(panel, kNcHit, 400, 400);
    NcElement* unplated = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 3, 0));
    Nc_AddPoint(unplated, kNcHit, 500, 500);
    // Every row starts as fixed. A state of kErrFixPossible afterwards means that a fitting hit
    // was found, so the result no longer counts as repaired.
    const struct {
        const char* what;
        int32_t at, fixKind, tool;
        int32_t want; // the fix state after the refresh of a fixed record
    } rows[] = {
        {"the hit is there again", 100, kErrFixObjPlatedHit, 3, kErrFixPossible},
        {"the hit 1 unit off", 101, kErrFixObjPlatedHit, 3, kErrFixPossible},
        {"the hit 2 units off", 102, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"a hit of another tool", 200, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"the tool's hit elsewhere", 150, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"a point that is no hit", 300, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"a hit of the panel's data", 400, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"an unplated hit for a plated repair", 500, kErrFixObjPlatedHit, 3, kErrFixDone},
        {"the unplated hit", 500, kErrFixObjUnplatedHit, 3, kErrFixPossible},
    };
    for (const auto& r : rows) {
        AnalysisResult rec;
        rec.place = Err_OnLayer(nc);
        // The box reaches 10 units to each side, so its centre is (at, at). With at = 101 the hit
        // at 100 is 1 unit off and still counts as there; with at = 102 it is 2 units off and the
        // record stays fixed.
        rec.box = ErrBox{r.at - 10, r.at + 10, r.at + 10, r.at - 10};
        rec.fixState = kErrFixDone;
        rec.fixObject = r.tool;
        rec.fixKind = r.fixKind;
        rec.extra = r.tool;
        Err_RefreshFixState(w_, &rec);
        EXPECT_EQ(rec.fixState, r.want) << r.what;
    }
    // The two records differ in their tool alone: the layer's table holds 3 and 4 but not 9.
    Err_SetPanelKind(w_, kErrKindDrillErrors);
    Err_AddResult(w_, Err_OnLayer(nc), 0, kErrFixDone, 3, 0, 10, 10, 0, 0, kErrFixObjPlatedHit, 3);
    Err_AddResult(w_, Err_OnLayer(nc), 0, kErrFixDone, 9, 0, 10, 10, 0, 0, kErrFixObjPlatedHit, 9);
    Err_ValidateFixObjects(w_);
    const auto& records = Err_List(w_, kErrKindDrillErrors)->records;
    // Both records must survive the validation, which clears only the tool of the second. The
    // assertion also keeps front() and back() from being called on an empty list.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().extra, 3) << "a tool the table has stays";
    EXPECT_EQ(records.back().extra, 0) << "a tool the table lacks goes";
    Nc_FreeElementList(w_, nc, &nc->ncElements);
    NcTool_DeleteAllTables(w_);
}

// The drill errors' own repair: Fix removes the hit of the record's tool and path kind within 1
// unit of the result's centre, journaled; Delete Fix puts a hit back at the centre. A record
// whose hit is not there cannot be fixed and says so.
TEST_F(ErrPanelTest, DrillErrorFixRemovesTheHitAtItsCentre)
{
    DrcOps_Register();
    // The removal of a hit is journaled with undo kinds of the drill data, so these must be
    // registered before Fix runs.
    NcData_RegisterUndoKinds();
    Layer* nc = f_.nc;
    nc->ncTable = Nc_NewToolTable(w_, nc->number);
    Nc_AddTool(nc->ncTable, 3, 254000);
    // Tool 4 is in the table but has no hit. The row for another tool therefore fails because no
    // hit fits, not because the tool is unknown.
    Nc_AddTool(nc->ncTable, 4, 254000);
    // Lists the hits of the whole layer in path order as type, tool and position. Plated paths
    // print as 2 and unplated ones as 3, so "2/T3@10,20 " is a plated hit of tool 3.
    auto hits = [nc] {
        std::string out;
        for (const NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next)
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                out += std::to_string(e->type) + "/T" + std::to_string(e->tool) + "@" + std::to_string(p->x) + "," +
                       std::to_string(p->y) + " ";
        return out;
    };
    const struct {
        const char* what;
        int32_t hitX;
        int32_t fixKind, tool;
        const char* afterFix; // the hits left; null: the record cannot be fixed
    } rows[] = {
        {"the plated hit at the centre", 5000, kErrFixObjPlatedHit, 3, "2/T3@10,20 3/T3@5000,6000 "},
        {"the plated hit 1 unit off", 5001, kErrFixObjPlatedHit, 3, "2/T3@10,20 3/T3@5001,6000 "},
        {"the unplated hit", 5000, kErrFixObjUnplatedHit, 3, "2/T3@10,20 2/T3@5000,6000 "},
        {"2 units off", 5002, kErrFixObjPlatedHit, 3, nullptr},
        {"another tool", 5000, kErrFixObjPlatedHit, 4, nullptr},
    };
    for (const auto& r : rows) {
        // The paths are rebuilt for each row, because Delete Fix may have put a hit back at the
        // centre instead of where it was.
        Nc_FreeElementList(w_, nc, &nc->ncElements);
        NcElement* plated = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 3, 0));
        NcElement* unplated = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 3, 0));
        Nc_AddPoint(plated, kNcHit, 10, 20);
        Nc_AddPoint(plated, kNcHit, r.hitX, 6000);
        // The same position as on the plated path, so position and tool alone cannot decide: the
        // repair has to go by the kind of path in the record.
        Nc_AddPoint(unplated, kNcHit, r.hitX, 6000);
        Err_SetPanelKind(w_, kErrKindDrillErrors);
        // Unlike the results made by add(), this one already names the kind of path and the tool,
        // which the repair needs to find the hit. The centre is (5000, 6000), so hitX 5001 is
        // within reach and 5002 is not.
        Err_AddResult(w_, Err_OnLayer(nc), 0, kErrFixPossible, 0, 4990, 6010, 5010, 5990, 0, r.fixKind, r.tool);
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindDrillErrors)) << r.what;
        ErrPanel_First(w_);
        AnalysisResult* rec = ErrPanel_Current(w_);
        ASSERT_NE(rec, nullptr) << r.what;
        // Clears the journal after opening, so that the entries counted below come from Fix alone.
        Undo_ResetJournals(w_);
        boxes_ = 0;
        ErrPanel_Fix(w_);
        if (!r.afterFix) {
            EXPECT_EQ(rec->fixState, kErrFixNone) << r.what;
            EXPECT_EQ(boxes_, 1) << r.what << ": the warning that it cannot be fixed";
            // Nothing may have been removed: both hits at hitX are still there, next to the one at
            // (10, 20).
            EXPECT_EQ(hits(), "2/T3@10,20 2/T3@" + std::to_string(r.hitX) + ",6000 3/T3@" + std::to_string(r.hitX) +
                                  ",6000 ")
                << r.what;
        } else {
            EXPECT_EQ(rec->fixState, kErrFixDone) << r.what;
            EXPECT_EQ(rec->fixObject, r.tool) << r.what;
            EXPECT_EQ(boxes_, 0) << r.what;
            EXPECT_EQ(hits(), r.afterFix) << r.what;
            // Two entries are needed because an undo has to bring back the hit and the record's
            // state together; with only one of them the record would contradict the design.
            EXPECT_GE(Undo_JournalInfo(w_, kEditorCam).undoEntries, 2) << r.what << ": the hit's removal and the record";
            Err_RefreshFixState(w_, rec);
            EXPECT_EQ(rec->fixState, kErrFixDone) << r.what << ": the hit stays removed";
            ErrPanel_Of(w_)->deleteWithoutAsking = true;
            EXPECT_TRUE(ErrPanel_DeleteFix(w_)) << r.what;
            EXPECT_EQ(Undo_JournalInfo(w_, kEditorCam).undoEntries, 0) << r.what << ": Delete Fix clears the journal";
            EXPECT_EQ(rec->fixState, kErrFixPossible) << r.what;
            // The hit comes back at the box's centre, not where it was. In the row with hitX 5001
            // the plated hit returns at 5000, while the unplated one, which was not touched, stays
            // at 5001.
            const std::string back = r.fixKind == kErrFixObjPlatedHit
                                         ? "2/T3@10,20 2/T3@5000,6000 3/T3@" + std::to_string(r.hitX) + ",6000 "
                                         : "2/T3@10,20 2/T3@" + std::to_string(r.hitX) + ",6000 3/T3@5000,6000 ";
            EXPECT_EQ(hits(), back) << r.what << ": a hit at the centre again";
        }
        ErrPanel_DeleteAll(w_);
        ErrPanel_Close(w_);
        Undo_ResetJournals(w_);
    }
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
    // The ids are set by hand because the rows name them as fix objects. The first belongs to a
    // pin with a single pad, the second to a pin with a padstack, and the rows ask for the
    // opposite kind each time.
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
        // Delete Fix is meant to leave each record fixed, so the old panel and its records are
        // cleared here before the next row adds its own.
        ErrPanel_Close(w_);
        Err_ResetAll(w_);
        Err_SetPanelKind(w_, kErrKindDrillErrors);
        // The row with a hit on a composite needs composite 1 to exist, so that it can be shown as
        // a place.
        Cmpst_GetOrCreate(Cmpst_DesignList(w_), 1);
        // The record is stored as fixed without a Fix having run, which allows combinations of
        // fixObject, fixKind and extra that no repair would leave.
        Err_AddResult(w_, r.place, 0, kErrFixDone, r.fixObject, 0, 10, 10, 0, 0, r.fixKind, r.extra);
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindDrillErrors)) << r.what;
        ErrPanel_ShowPlace(w_, r.place);
        ErrPanel_First(w_);
        const std::string before = Dump_Design(w_);
        AnalysisResult* rec = ErrPanel_Current(w_);
        ASSERT_NE(rec, nullptr) << r.what;
        // Sets the state once more, so that Delete Fix meets a fixed record whatever opening and
        // walking to it made of the state.
        rec->fixState = kErrFixDone;
        ErrPanel_Of(w_)->deleteWithoutAsking = true;
        EXPECT_FALSE(ErrPanel_DeleteFix(w_)) << r.what;
        EXPECT_EQ(rec->fixState, kErrFixDone) << r.what;
        // The link to the repaired object must survive a refusal, or the record would say it is
        // fixed without knowing what was changed.
        EXPECT_EQ(rec->fixObject, r.fixObject) << r.what;
        EXPECT_EQ(Dump_Design(w_), before) << r.what;
    }
    ErrPanel_Close(w_);
    NcTool_DeleteAllTables(w_);
}

TEST_F(ErrPanelTest, KindsWithoutARepairWarn)
{
    // For these kinds Fix gives a final answer: the result goes from fixable to kErrFixNone after
    // a single warning. The second loop below expects the state to stay as it was.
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
    // A check that is not built says so, to the user and on standard error, and changes nothing:
    // its result stays fixable for when the check is built.
    for (int kind : {kErrKindAcidTraps, kErrKindSlivers, kErrKindBridges, kErrKindStarvedThermals,
                     kErrKindMillErrors, kErrKindPinHoles}) {
        // The reports and the count are both cleared in each round, so that the message and the
        // count of 1 belong to this kind's Fix.
        Svc_ForgetReports();
        Cmd_ResetNotImplementedCount();
        add(kind, top_, 0);
        ASSERT_TRUE(ErrPanel_Open(w_, kind)) << kind;
        ErrPanel_First(w_);
        const std::string before = Dump_Design(w_);
        boxes_ = 0;
        // Capturing starts right before Fix, so that output from opening the panel is not taken
        // for its message. It must be ended in the same round, because GoogleTest allows one
        // capture of standard error at a time.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ErrPanel_Fix(w_)) << kind;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("[stand-in]"), std::string::npos) << kind << said;
        EXPECT_EQ(Cmd_NotImplementedCount(), 1) << kind;
        EXPECT_EQ(boxes_, 1) << kind << ": the user reads that it is not available";
        EXPECT_EQ(ErrPanel_Current(w_)->fixState, kErrFixPossible) << kind;
        EXPECT_EQ(Dump_Design(w_), before) << kind;
        ErrPanel_Close(w_);
    }
}

// The zoom rules: one result grown by five times its larger side, at least 10 mil; all results of
// a place by a fifth of their union's smaller side; none leaves the view.
TEST_F(ErrPanelTest, ZoomBoxes)
{
    // Boxes are written left, top, right, bottom. For the first row five times the larger side is
    // 500, below the floor of 127000, so each side moves out by 127000: the top goes from 50 to
    // 127050. In the last row five times 2000000000 does not fit 32 bits, so the sides stop at the
    // limits.
    const struct {
        ErrBox box, want;
    } one[] = {
        {{0, 50, 100, 0}, {-127000, 127050, 127100, -127000}},           // the 10 mil floor
        {{0, 25400, 25400, 0}, {-127000, 152400, 152400, -127000}},      // five times is the floor
        {{0, 25400, 25401, 0}, {-127005, 152405, 152406, -127005}},      // just above it
        {{0, 20000, 100000, 0}, {-500000, 520000, 600000, -500000}},     // the larger side
        {{0, 2000000000, 10, 0}, {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}}, // held to the range
    };
    for (const auto& r : one)
        EXPECT_EQ(ErrPanel_ZoomBoxOne(r.box), r.want) << r.box.xmax << "x" << r.box.ymax;

    Err_SetPanelKind(w_, kErrKindSlivers);
    ErrBox box;
    EXPECT_FALSE(ErrPanel_ZoomBoxAll(w_, kErrKindSlivers, top_, &box)) << "none";
    Err_AddResult(w_, top_, 0, 1, 0, 1000, 2000, 2000, 1000, 0, 0, -1);
    ASSERT_TRUE(ErrPanel_ZoomBoxAll(w_, kErrKindSlivers, top_, &box));
    EXPECT_EQ(box, ErrPanel_ZoomBoxOne(ErrBox{1000, 2000, 2000, 1000})) << "one as one";
    Err_AddResult(w_, top_, 0, 1, 0, 51000, 12000, 52000, 11000, 0, 0, -1);
    // This result, on another layer, and the next one, which is marked deleted, are far larger
    // than the others. If either were counted, the union would stretch to it and the box below
    // would be plainly wrong.
    Err_AddResult(w_, Err_OnLayer(f_.bottom), 0, 1, 0, -900000, 900000, 900000, -900000, 0, 0, -1);
    Err_AddResult(w_, top_, 9, 1, 0, -700000, 700000, 700000, -700000, 0, 0, -1); // not merged: another run
    Err_List(w_, kErrKindSlivers)->records.back().deleted = 1;
    ASSERT_TRUE(ErrPanel_ZoomBoxAll(w_, kErrKindSlivers, top_, &box));
    // Union (1000, 12000, 52000, 1000): 51000 by 11000, grown by 2200; deleted and other layers left out.
    EXPECT_EQ(box, (ErrBox{-1200, 14200, 54200, -1200}));
    // A result of no size at (1000, 12004) lifts just the union's top, so its height becomes
    // 11004. The margin is still 2200 and the top is 12004 + 2200 = 14204.
    Err_AddResult(w_, top_, 0, 1, 0, 1000, 12004, 1000, 12004, 0, 0, -1);
    ASSERT_TRUE(ErrPanel_ZoomBoxAll(w_, kErrKindSlivers, top_, &box));
    EXPECT_EQ(box, (ErrBox{-1200, 14204, 54200, -1200})) << "a fifth, rounded down: 11004 / 5 = 2200";
}

// Process-wide for the captureless services of the view test.
ErrBox g_zoomed;
int g_zooms = 0;
Layer* g_top = nullptr;
Layer* g_paired = nullptr;
int g_refills = 0;
std::string g_checks;

// Opening picks its first place, shows it alone (with the layer its results were found against)
// or as the current composite, and zooms: to all results of the place, to one, back to all.
TEST_F(ErrPanelTest, OpeningShowsAndZoomsThePlace)
{
    // The rectangle arrives in the order of ErrBox, left, top, right, bottom, so it can be
    // compared directly with what the zoom functions return.
    ErrPanel_Services().zoomToRect = [](Workspace*, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        g_zoomed = ErrBox{x1, y1, x2, y2};
        ++g_zooms;
    };
    LyrCmd_Services().setTopLayer = [](Workspace*, Layer* layer) { g_top = layer; };
    LyrCmd_Services().refillToolBarLayers = [](Workspace*) { ++g_refills; };
    // Collects the calls as text, such as "408:1 ", so that a needless or repeated call shows as
    // well as a missing one.
    Cmd_Services().setMenuCheck = [](Workspace*, int32_t id, int checked) { g_checks += std::to_string(id) + ":" + std::to_string(checked) + " "; };
    g_paired = f_.silk;
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w_), 4);
    // Composite 4 holds the bottom layer alone and composite 6 the inner one, which lets the rows
    // tell from the shown layer which composite was opened.
    Cmpst_SetEntryLayer(c, 0, f_.bottom);
    const ErrPlace comp = Err_OnComposite(c);
    Composite* c6 = Cmpst_GetOrCreate(Cmpst_DesignList(w_), 6);
    Cmpst_SetEntryLayer(c6, 0, f_.inner);
    const ErrPlace comp6 = Err_OnComposite(c6);
    // Brings the workspace back to one starting point: panel closed, no results, each layer shown,
    // composites not shown and the top layer active. The panel is closed before its results are
    // cleared.
    auto reset = [&] {
        ErrPanel_Close(w_);
        Err_ResetAll(w_);
        for (Layer* l = w_->layers->head; l; l = l->next)
            Layer_SetState(l, kLayerShown);
        w_->settings->compositeView = 0;
        w_->settings->compositeId = 0;
        w_->drawAttr->layer = f_.top;
    };
    const struct {
        const char* what;
        // The order counts: results are added in this order, and the rows about the first listed
        // place depend on it.
        std::vector<ErrPlace> places;
        std::function<void()> setUp;
        ErrPlace want;
    } rows[] = {
        {"the active layer", {Err_OnLayer(f_.inner), top_, comp}, [] {}, top_},
        {"the current composite while composites show", {top_, comp},
         [&] { w_->settings->compositeView = 1, w_->settings->compositeId = 4; }, comp},
        {"composites not shown: the active layer", {top_, comp}, [&] { w_->settings->compositeId = 4; }, top_},
        {"the first listed layer that is shown", {Err_OnLayer(f_.inner), Err_OnLayer(f_.bottom)},
         [&] { Layer_SetState(f_.inner, kLayerHidden); }, Err_OnLayer(f_.bottom)},
        {"the first listed layer when none shows", {Err_OnLayer(f_.inner), Err_OnLayer(f_.bottom)},
         [&] { Layer_SetState(f_.inner, kLayerHidden), Layer_SetState(f_.bottom, kLayerHidden); },
         Err_OnLayer(f_.inner)},
        {"a composite alone", {comp}, [] {}, comp},
        {"the current composite before the first", {comp, comp6}, [&] { w_->settings->compositeId = 6; }, comp6},
        {"the first composite", {comp, comp6}, [] {}, comp},
        {"composites shown, the current one without results", {top_, comp6},
         [&] { w_->settings->compositeView = 1, w_->settings->compositeId = 4; }, top_},
    };
    for (const auto& r : rows) {
        // The reset must come before the row's own set-up, which changes the view settings or
        // layer states it would otherwise overwrite.
        reset();
        r.setUp();
        // The layer compare's run 7 was made against the silkscreen layer.
        Err_Store(w_)->runLists[kErrKindLayerCompare] = "*LYR_COMPARE_ERROR\nLYR_COMPARE_ERROR 3 " +
            std::to_string(f_.nc->number) + " 100\nLYR_COMPARE_ERROR 7 " + std::to_string(g_paired->number) +
            " 100\n*LYR_COMPARE_ERROR_END\n";
        // Run 3 in the list names the nc layer as a false lead. The results below carry run 7, so
        // picking the first line instead of the matching one would put the wrong layer on top.
        Err_SetPanelKind(w_, kErrKindLayerCompare);
        for (ErrPlace place : r.places)
            Err_AddResult(w_, place, 7, kErrFixNone, 0, 1000, 2000, 2000, 1000, 0, 0, -1);
        g_zooms = 0;
        g_refills = 0;
        g_checks.clear();
        // Read before opening, which may switch the view; the expected menu check depends on
        // whether there was a switch.
        const int wasShown = w_->settings->compositeView;
        ASSERT_TRUE(ErrPanel_Open(w_, kErrKindLayerCompare)) << r.what;
        EXPECT_EQ(ErrPanel_Of(w_)->place, r.want) << r.what;
        EXPECT_EQ(g_zooms, 1) << r.what;
        // Each place has a single result here, so zooming to all of them gives the box of one.
        EXPECT_EQ(g_zoomed, ErrPanel_ZoomBoxOne(ErrBox{1000, 2000, 2000, 1000})) << r.what;
        if (r.want.composite) {
            EXPECT_EQ(w_->settings->compositeView, 1) << r.what;
            EXPECT_EQ(w_->settings->compositeId, r.want.number) << r.what;
            EXPECT_EQ(Layer_GetState(r.want == comp6 ? f_.inner : f_.bottom), kLayerShown)
                << r.what << ": the composite's layer";
            // g_top is not cleared between rows. After a row that left the silkscreen layer in it,
            // null means that the opening itself took the top layer back.
            EXPECT_EQ(g_top, nullptr) << r.what;
            EXPECT_GE(g_refills, 1) << r.what << ": the tool bar's layer list";
            // The menu check changes only when the view does: with composites already shown there
            // must be no call at all.
            EXPECT_EQ(g_checks, wasShown ? "" : "408:1 ") << r.what;
        } else {
            EXPECT_EQ(w_->settings->compositeView, 0) << r.what;
            EXPECT_EQ(g_checks, wasShown ? "408:0 " : "") << r.what;
            EXPECT_EQ(w_->drawAttr->layer->number, r.want.number) << r.what << ": made active";
            EXPECT_EQ(g_top, f_.silk) << r.what << ": the layer compare's second layer on top";
            // Showing a place alone means hiding the rest: each layer was shown by reset() unless
            // the row hid it, and only the place's layer and the silkscreen may show now.
            for (Layer* l = w_->layers->head; l; l = l->next)
                EXPECT_EQ(Layer_GetState(l), l->number == r.want.number || l == f_.silk ? kLayerShown : kLayerHidden)
                    << r.what << " L" << l->number;
        }
    }
    // Walking zooms to the result, All back to them all.
    reset();
    Err_SetPanelKind(w_, kErrKindSlivers);
    Err_AddResult(w_, top_, 7, 1, 0, 1000, 2000, 2000, 1000, 0, 0, -1);
    Err_AddResult(w_, top_, 7, 1, 0, 61000, 2000, 62000, 1000, 0, 0, -1);
    // Any layer but null will do here: it makes sure that the null expected below was set by this
    // opening.
    g_top = f_.nc;
    ASSERT_TRUE(ErrPanel_Open(w_, kErrKindSlivers));
    EXPECT_EQ(g_top, nullptr) << "no paired layer for slivers";
    EXPECT_EQ(Layer_GetState(f_.silk), kLayerHidden);
    ErrBox all;
    ASSERT_TRUE(ErrPanel_ZoomBoxAll(w_, kErrKindSlivers, top_, &all));
    EXPECT_EQ(g_zoomed, all);
    ErrPanel_Last(w_);
    EXPECT_EQ(g_zoomed, ErrPanel_ZoomBoxOne(ErrBox{61000, 2000, 62000, 1000}));
    ErrPanel_All(w_);
    EXPECT_EQ(g_zoomed, all);
    // While a command is busy (a macro plays) the panel does not open.
    reset();
    Err_SetPanelKind(w_, kErrKindSlivers);
    Err_AddResult(w_, top_, 7, 1, 0, 1000, 2000, 2000, 1000, 0, 0, -1);
    w_->command->busy = 1;
    EXPECT_FALSE(ErrPanel_Open(w_, kErrKindSlivers));
    w_->command->busy = 0;
    // The same result opens once the flag is cleared, which shows that the busy command was the
    // only thing in the way.
    EXPECT_TRUE(ErrPanel_Open(w_, kErrKindSlivers));
    ErrPanel_Close(w_);
    // These services are process-wide and TearDown does not clear them, so the test removes its
    // own; later tests would otherwise keep writing to its globals.
    ErrPanel_Services().zoomToRect = nullptr;
    LyrCmd_Services().setTopLayer = nullptr;
    LyrCmd_Services().refillToolBarLayers = nullptr;
    Cmd_Services().setMenuCheck = nullptr;
}

TEST_F(ErrPanelTest, EachKindsFindCommandOpensItsKind)
{
    DrcOps_Register();
    // The pairs are spelled out because the command numbers do not follow the kinds: 521 opens
    // kind 9 and 522 kind 7. Together the rows cover the kinds 0 to 10 once each.
    const struct {
        int32_t id;
        int kind;
    } rows[] = {{516, 0}, {517, 1}, {518, 2}, {519, 3}, {520, 4}, {521, 9}, {522, 7}, {523, 8}, {524, 10},
                {1259, 5}, {1277, 6}};
    for (const auto& r : rows) {
        const CmdRoute* route = Cmd_CommandRoute(r.id);
        // Stops the test at a missing route, since the next line reads through the pointer.
        ASSERT_NE(route, nullptr) << r.id;
        EXPECT_EQ(route->arg1, r.kind) << r.id;
        EXPECT_EQ(Cmd_CommandImplemented(r.id), 1) << r.id;
    }
    // The handlers are registered process-wide and TearDown leaves them alone, so they are cleared
    // here.
    Cmd_ResetHandlers();
}

} // namespace
