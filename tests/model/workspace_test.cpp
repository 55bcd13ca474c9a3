// The workspace: construction defaults, the registry of the modules above, and the new-design
// reset.
#include <string>
#include <vector>

#include "apertures/dcode_table.h"
#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/marker_point.h"
#include "model/note.h"
#include "core/ws_settings.h"
#include "model/steprpt.h"
#include "journal/undo_journal.h"
#include "model/via.h"
#include "model/padstack.h"
#include "model/model_undo.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"

namespace {

std::vector<std::string> g_calls;

void record(const char* what) { g_calls.emplace_back(what); }

class WorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        g_calls.clear();
    }
    void TearDown() override
    {
        Ws_ClearRegistry();
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    int before_ = 0;
};

TEST_F(WorkspaceTest, ConstructionSetsTheDocumentedDefaults)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->settings->unit, 0);
    EXPECT_EQ(w->settings->precision, 10);
    EXPECT_EQ(w->settings->gridPreset[kEditorCustomAperture], 3);
    EXPECT_EQ(w->settings->gridPresets[kEditorCustomAperture][3].xEnglish, 4 * 12700);
    EXPECT_EQ(w->view->worldSize[kEditorCustomAperture].x, 200 * 12700);
    EXPECT_EQ(w->view->worldSize[kEditorPart].x, 600 * 12700);
    EXPECT_EQ(w->command->done, 1);
    EXPECT_EQ(w->window->foreground, 0xffffffu);
    EXPECT_EQ(w->drawAsYouGo, 1);
    EXPECT_EQ(w->layers, w->mainLayers);
    EXPECT_EQ(Layer_GetNumber(w->drawAttr->layer), 0) << "layer 0 is made and active";
    EXPECT_EQ(w->drawAttr->width, -1);
    EXPECT_EQ(w->symbolDrawAttr->type, 31);
    EXPECT_EQ(Pstk_GetByIndex(w->padstacksA, 9999)->index, 9999);
    EXPECT_EQ(Pstk_GetByIndex(w->padstacksB, 9999)->index, 9999);
    EXPECT_EQ(w->view->currentPadstack, Pstk_GetByIndex(w->padstacksA, 0));
    EXPECT_EQ(Core_RecordOf(w, kWsSlotDcodeTable), nullptr) << "no module has registered the D-code table";
    EXPECT_EQ(Core_RecordOf(w, kWsSlotPanel), nullptr);
    Ws_CreateDesignData(w);
    DesignData* d = w->design;
    Ws_CreateDesignData(w);
    EXPECT_EQ(w->design, d) << "made once";
    EXPECT_STREQ(d->editPart->name, "FpEd");
    EXPECT_STREQ(d->editSymbol->name, "SymbEd");
    Ws_Destroy(w);
}

TEST_F(WorkspaceTest, RegisteredServicesRunInConstructionOrder)
{
    WsService panel = {[](Workspace*) { record("panel"); }, [](Workspace*) { record("panel reset"); },
                       [](Workspace*) { record("panel freed"); }};
    WsService dcodes = {[](Workspace*) { record("dcodes"); }, [](Workspace*) { record("dcodes reset"); },
                        [](Workspace*) { record("dcodes freed"); }};
    WsService selections = {[](Workspace*) { record("selections"); }, [](Workspace*) { record("selections reset"); },
                            [](Workspace*) { record("selections freed"); }};
    Ws_RegisterService(kWsServiceDcodeTable, dcodes);
    Ws_RegisterService(kWsServicePanel, panel);
    Ws_RegisterService(kWsServiceSelections, selections);
    EXPECT_EQ(Ws_RegisterService(kWsServiceCount, panel), 0);
    Ws_AddNewDesignHook([](Workspace*) { record("hook"); });
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    Ws_CreateDesignData(w);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"panel", "selections", "dcodes"}));
    g_calls.clear();
    w->editorMode = kEditorNc;
    EXPECT_EQ(Ws_NewDesign(w), 0) << "only in the CAM editor";
    EXPECT_TRUE(g_calls.empty());
    w->editorMode = kEditorCam;
    EXPECT_EQ(Ws_NewDesign(w), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"dcodes reset", "selections reset", "panel reset", "hook"}));
    g_calls.clear();
    Ws_Destroy(w);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"dcodes freed", "selections freed", "panel freed"}))
        << "freed in the reverse order of the slots, down to the first";
}

// Start-up registrations run again in tests and after the registry is cleared: a hook added twice
// ran twice per new design (and the 32 places filled up), and a module that guarded its hook with
// a flag of its own lost it for good once the registry was cleared.
TEST_F(WorkspaceTest, AHookAddedAgainRunsOncePerNewDesign)
{
    void (*hook)(Workspace*) = [](Workspace*) { record("hook"); };
    for (int i = 0; i < 40; ++i)
        Ws_AddNewDesignHook(hook);
    Ws_AddNewDesignHook([](Workspace*) { record("second"); });
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    Ws_CreateDesignData(w);
    w->editorMode = kEditorCam;
    EXPECT_EQ(Ws_NewDesign(w), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hook", "second"}));
    g_calls.clear();
    Ws_ClearRegistry();
    Ws_AddNewDesignHook(hook);
    EXPECT_EQ(Ws_NewDesign(w), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"hook"})) << "added again after the registry was cleared";
    Ws_Destroy(w);
}

// A module's record asked for on a workspace built before the module registered: the slot is
// registered then, so the new design clears the record and the workspace's destruction frees it.
// A record of the display's service slot, made and freed by the service.
constexpr WsSlot kSlotRecord{"test record"};
struct SlotRecord {
    char bytes[16];
};

TEST_F(WorkspaceTest, RecordMadeOnFirstUseIsFreedWithTheWorkspace)
{
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    Ws_CreateDesignData(w);
    EXPECT_EQ(WsRecordIfMade<SlotRecord>(w, kSlotRecord), nullptr) << "nothing registered: nothing made";
    static const WsService kService = {[](Workspace* ws) {
                                           record("made");
                                           Core_SetRecord(ws, kSlotRecord, Mem_Alloc(16), nullptr);
                                       },
                                       [](Workspace*) { record("cleared"); },
                                       [](Workspace* ws) {
                                           record("freed");
                                           Mem_Free(Core_TakeRecord(ws, kSlotRecord), 16);
                                       }};
    auto displayRecord = [&] { return Ws_SlotRecord<SlotRecord>(w, kSlotRecord, kWsServiceDisplay, kService); };
    SlotRecord* made = displayRecord();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(displayRecord(), made) << "made once";
    EXPECT_EQ(Ws_ServiceRegistered(kWsServiceDisplay), 1);
    EXPECT_EQ(Ws_SlotRecord<SlotRecord>(nullptr, kSlotRecord, kWsServiceDisplay, kService), nullptr);
    ASSERT_EQ(Ws_NewDesign(w), 1);
    Ws_Destroy(w);
    EXPECT_EQ(g_calls, (std::vector<std::string> {"made", "cleared", "freed"}));
}

// A module's record may point into the design: the workspace deletes it while the design is
// still there, and before the records of the service slots.
TEST_F(WorkspaceTest, AModulesRecordGoesBeforeTheDesignAndTheServiceRecords)
{
    static Workspace* s_w = nullptr;
    struct PointsIntoTheDesign {
        ~PointsIntoTheDesign() { record(s_w->design && Core_RecordOf(s_w, kSlotRecord) ? "record: design there" : "record: design gone"); }
    };
    static const WsService kService = {[](Workspace* ws) { Core_SetRecord(ws, kSlotRecord, Mem_Alloc(16), nullptr); },
                                       nullptr,
                                       [](Workspace* ws) {
                                           record("service freed");
                                           Mem_Free(Core_TakeRecord(ws, kSlotRecord), 16);
                                       }};
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    s_w = w;
    Ws_CreateDesignData(w);
    ASSERT_NE(Ws_SlotRecord<SlotRecord>(w, kSlotRecord, kWsServiceDisplay, kService), nullptr);
    static constexpr WsSlot kModuleSlot{"module record"};
    ASSERT_NE(WsRecord<PointsIntoTheDesign>(w, kModuleSlot), nullptr);
    Ws_Destroy(w);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"record: design there", "service freed"}));
}

// A second workspace starts with a step-and-repeat table of its own: making it leaves the first
// workspace's offsets where they were (a table shared by the process was emptied by every new
// workspace, and the first design lost its offsets).
// The notes and the markers are freed by their own modules' slots: a new design drops the notes
// and the CAM editor's markers but keeps the other editors' markers, which the workspace's end
// frees (the memory check sees it); the design container makes the pick list.
TEST_F(WorkspaceTest, NotesAndMarkersFollowTheirSlotsAndTheDesignMakesThePickList)
{
    Note_RegisterService();
    Mark_RegisterService();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    Ws_CreateDesignData(w);
    EXPECT_NE(w->pickList, nullptr);
    Note_AddLine(Note_Begin(w, "A"), "line");
    Mark_Add(&w->markers[kEditorCam], 2, 0, 0, 1, 2);
    Mark_Add(&w->markers[kEditorPanel], 2, 0, 0, 3, 4);
    ASSERT_EQ(Ws_NewDesign(w), 1);
    EXPECT_EQ(Note_First(w), nullptr);
    EXPECT_EQ(w->markers[kEditorCam].head, nullptr);
    EXPECT_NE(w->markers[kEditorPanel].head, nullptr);
    EXPECT_NE(w->pickList, nullptr);
    Ws_Destroy(w);
}

TEST_F(WorkspaceTest, SecondWorkspaceKeepsTheFirstsStepAndRepeatOffsets)
{
    Workspace* first = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    ASSERT_NE(StepRpt_AddOffset(first, 3, 100, 200), nullptr);
    ASSERT_NE(StepRpt_AddOffset(first, 3, 300, 400), nullptr);
    Workspace* second = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(StepRpt_CountUsed(second), 0);
    ASSERT_EQ(StepRpt_CountOffsets(first, 3), 2);
    int32_t dx = 0, dy = 0;
    ASSERT_TRUE(StepRpt_GetOffset(first, 3, &dx, &dy, 1));
    EXPECT_EQ(dx, 300);
    EXPECT_EQ(dy, 400);
    Ws_Destroy(second);
    EXPECT_EQ(StepRpt_CountOffsets(first, 3), 2) << "nor does freeing the second";
    Ws_Destroy(first);
}

TEST_F(DesignTest, NewDesignEmptiesTheDesignButKeepsTheCommand)
{
    w_->command->commandId = 321;
    w_->settings->unit = 1;
    Undo_EndStep(w_);
    Item_Delete(w_, Dsn_Items(w_), f_.line, 1);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    DesignData* d = Dsn_Of(w_);
    EXPECT_EQ(d->items->count, 0);
    EXPECT_EQ(d->nets.head, nullptr);
    EXPECT_EQ(d->comps.head, nullptr);
    EXPECT_EQ(d->freeNodes->count, 0);
    EXPECT_EQ(d->freeVias->count, 0);
    EXPECT_EQ(d->partLibs[0]->first, nullptr);
    EXPECT_EQ(d->textVars.head, nullptr);
    EXPECT_EQ(TextStyle_First(w_), nullptr);
    EXPECT_EQ(Layer_Count(w_->layers), 1) << "only layer 0, made for the drawing attribute";
    EXPECT_EQ(w_->command->commandId, 321);
    EXPECT_EQ(w_->settings->unit, 0);
    EXPECT_EQ(Undo_CanUndo(w_), 0) << "the journal was cleared";
    EXPECT_EQ(Pstk_GetByIndex(w_->padstacksA, 1)->firstPad, nullptr);
    f_ = FixtureDesign{f_.w};
}

// A new design frees the padstack records the old one made (kept, cleared, they stayed until the
// workspace's end); the view's current padstack is record 0 made again, any record asked for is
// made fresh with its index, and an undo step that named a record of the old design undoes nothing.
TEST_F(DesignTest, NewDesignFreesThePadstackRecordsAndMakesThemAgainOnUse)
{
    PadstackList* table = w_->padstacksA;
    ASSERT_GE(table->made, 3) << "the fixture's via and pin padstacks";
    Undo_EndStep(w_);
    ModelUndo_RecordPadstackSlot(w_, f_.viaPad);
    Pstk_SetName(f_.viaPad, "RENAMED");
    Undo_EndStep(w_);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(table->made, 1);
    EXPECT_EQ(w_->view->currentPadstack, Pstk_GetByIndex(table, 0));
    EXPECT_EQ(w_->view->currentPadstack->firstPad, nullptr);

    Undo_UndoStep(w_);
    EXPECT_EQ(table->made, 1) << "the journal kept no record of the old design";

    Layer* layer = Layer_GetOrCreate(w_->layers, 3);
    Padstack* p = Pstk_GetByIndex(table, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->index, 5);
    EXPECT_EQ(table->made, 6);
    EXPECT_TRUE(Pstk_IsEmpty(p));
    EXPECT_STREQ(Pstk_GetName(p), "");
    ASSERT_EQ(Pstk_SetPad(p, layer, 10), 1);
    ASSERT_NE(Pstk_AddVia(w_, Via_DesignList(w_), 100, 200, p, nullptr), nullptr);
    EXPECT_EQ(Pstk_FindFreeSlot(table), Pstk_GetByIndex(table, 0));
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(table->made, 1);
    f_ = FixtureDesign{f_.w};
}

// A new design forgets the board origin of the one before, as it forgets its outline: the old
// board's anchor was written into the new design's file.
TEST_F(DesignTest, NewDesignForgetsTheOldBoardsAnchor)
{
    DesignData* d = Dsn_Of(w_);
    d->originX = 500;
    d->originY = -20;
    d->anchorPresent = 1;
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(d->originX, 0);
    EXPECT_EQ(d->originY, 0);
    EXPECT_EQ(d->anchorPresent, 0);
    f_ = FixtureDesign{f_.w};
}

} // namespace
