// Markers and tooling origins (numbering per side, the tester's alignment pairs, the macro marker
// list, a second origin refused, undo), and pad snap of a layer offset by 3 mil onto its master.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "picking/sel_current.h"
#include "dispatch/cmd_command.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "picking/snap_obj.h"
#include "model/comp.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "edit/edit_services.h"
#include "model/via.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "core/msg_catalog.h"
#include "ncdata/nc_drill_spec.h"
#include "ncdata/nc_state.h"
#include "paneldata/pnl_data.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "edit/add/snap_pad.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/marker_point.h"
#include "model/net_node.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "dialogs/dlg_template.h"
#include "dispatch/mac_journal.h"
#include "model/units.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "edit_road_fixture.h"

namespace add_tools_test {

// Base of the fixtures below. Tests start a command with Cmd_Start or an operation with Cmd_RunOp,
// feed it picks through pt() and end(), and then compare the workspace w_ with expected values.
// Derived fixtures add their data in prepare() and further services in registerCommands().
// Coordinates are in database units, 12700 to the mil, so 12700000 is one inch.
class AddToolsTest : public EditRoadTest {
protected:
    void registerCommands() override { AddTools_RegisterCommands(); }
    // The design file module frees the design's markers with the design; it is not linked here.
    void TearDown() override
    {
        // The lists are emptied through w_, so this has to come before EditRoadTest::TearDown.
        for (WsMarkerList& list : w_->markers)
            Mark_FreeList(&list);
        // Set when roundPads() had to make the D-code table itself; a table that was already there
        // is not this fixture's to free.
        if (ownTable_) {
            // The table leaves its slot before it is freed, so the workspace does not go into the
            // base teardown holding a pointer to freed memory.
            Core_TakeRecord(w_, kWsSlotDcodeTable);
            Dcode_FreeTable(ownTable_);
        }
        EditRoadTest::TearDown();
    }
    // Round pads of 50,000 units at D-codes 10-13 (the via padstack's pads).
    void roundPads()
    {
        // An existing table is reused, which lets roundPads() be called twice in one test, as the
        // loop over a free flash and a free via does.
        if (!Dcode_TableOf(w_)) {
            ownTable_ = Dcode_NewTable();
            ASSERT_TRUE(ownTable_->SetCapacity(64));
            Core_SetRecord(w_, kWsSlotDcodeTable, ownTable_, nullptr);
        }
        // Setup edits stand between Undo_PushTag and Undo_PopTag, here and in the tests below. The
        // two have to pair on every path, and they may nest: several tests call makeNet() or
        // roundPads() inside a pair of their own.
        Undo_PushTag(w_, 0);
        for (int32_t index : {10, 11, 12, 13}) {
            Aperture* ap = Ap_NewOfType(kApTypeRound);
            ASSERT_TRUE(ap->SetSizeX(50000));
            Dcode_PutAt(Dcode_TableOf(w_), index, &ap);
        }
        Undo_PopTag(w_);
    }
    DcodeTable* ownTable_ = nullptr;
    // One pick at a world position, sent to the running command as a mouse click would be. Two
    // calls in a row give a segment, a box or two separate objects, depending on the command.
    void pt(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    // Finishes the running command; the position is passed as 0, 0 because no place is picked.
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    // Reads the CAM editor's list whatever w_->editorMode is, so a test that switches the mode
    // still checks that markers land in this list.
    WsMarkerList* design() { return &w_->markers[kEditorCam]; }
    // "type:side:number" of every marker of a list.
    std::string dump(const WsMarkerList* list)
    {
        // A first alignment point on side 3 gives "1:3:1 ", a mill origin "2:3:0 " and a drill
        // origin "3:3:0 ". Entries keep list order and end in a space, which the expected strings
        // have to repeat.
        std::string s;
        for (const MarkerPoint* m = Mark_First(*list); m; m = m->next)
            s += std::to_string(m->kind) + ":" + std::to_string(m->group) + ":" + std::to_string(m->sequence) + " ";
        return s;
    }
    // Numbers of the macro markers in list order. Since nothing is sorted here, the result shows
    // whether the list itself is kept sorted.
    std::string macroNumbers()
    {
        std::string s;
        for (const MarkerPoint* m = Mark_First(*Marker_MacroList(w_)); m; m = m->next)
            s += std::to_string(m->sequence) + " ";
        return s;
    }
    // Returns what Marker_WriteAlignPoints writes for one side, by way of a temporary file that
    // goes away when closed. The writer has to return 1 even if no marker matches, as the call for
    // side 3 shows. Up to 255 bytes are read back, so longer output would be cut.
    std::string written(int32_t side, int32_t count, int negate)
    {
        std::FILE* f = std::tmpfile();
        EXPECT_EQ(Marker_WriteAlignPoints(f, design(), side, count, negate), 1);
        // A stream that was written to has to be repositioned before it is read; this also goes
        // back to the first byte.
        std::rewind(f);
        char buffer[256] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
        std::fclose(f);
        return std::string(buffer, n);
    }
};

// Numbers run separately for each side: three picks on side 1 get 1 to 3, and the first pick on
// side 2 starts again at 1.
TEST_F(AddToolsTest, AlignmentPointsAreNumberedPerSide)
{
    w_->editorMode = kEditorFlyingProbe;
    Cmd_Start(w_, 1168);
    // The side before any choice is 3, which is why tests that never run operation 10515 expect
    // group 3 in their dumps.
    EXPECT_EQ(Marker_AlignSide(w_), 3);
    // Operation 10515 changes the side of the picks that follow while the command goes on; points
    // already placed keep their side.
    Cmd_RunOp(w_, 10515, 1, 0, 0, 0, 0, nullptr);
    pt(0, 0);
    pt(1000, 0);
    pt(2000, 0);
    Cmd_RunOp(w_, 10515, 2, 0, 0, 0, 0, nullptr);
    pt(0, 5000);
    pt(1000, 5000);
    end();
    EXPECT_EQ(dump(design()), "1:1:1 1:1:2 1:1:3 1:2:1 1:2:2 ");
    // A commandId of 0 means that no command is running; later tests use the same check for a
    // command that was refused or has ended.
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(AddToolsTest, AnAlignmentPointSnapsToAFlashNearThePickAndTheToolBarShowsItsSide)
{
    // The service hook takes a plain function pointer, so its lambda cannot capture. It reaches
    // the local vector through this static pointer, which is set before the hook is installed.
    static std::vector<int32_t>* checked;
    std::vector<int32_t> boxes;
    checked = &boxes;
    Edit_Services().checkToolBarBox = [](Workspace*, int32_t id, int on) {
        if (on)
            checked->push_back(id);
    };
    // The flash below uses D-code 10, which needs an aperture in the table.
    roundPads();
    Undo_PushTag(w_, 0);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 7000000, 7000000, d_.top, 10, nullptr, 1);
    Undo_PopTag(w_);
    Cmd_Start(w_, 1168);
    const int32_t range = Snap_RangeWorld(w_);
    // With a range of at least 5, both range / 2 and range / 3 are above zero, so the first pick
    // is truly beside the flash and an exact hit cannot pass for a snap.
    ASSERT_GT(range, 4);
    // The offsets of a half and a third of the range put the pick about 0.6 of the range away,
    // inside it whether measured along the axes or in a straight line.
    pt(7000000 + range / 2, 7000000 - range / 3);
    pt(9000000, 9000000); // nothing near
    end();
    std::string at;
    for (const MarkerPoint* m = Mark_First(*design()); m; m = m->next)
        at += "(" + std::to_string(m->x) + "," + std::to_string(m->y) + ")";
    // The first marker takes the centre of the flash, not the pick. The second, 2000000 units away
    // on both axes, stays exactly where it was picked.
    EXPECT_EQ(at, "(7000000,7000000)(9000000,9000000)");
    EXPECT_EQ(boxes, (std::vector<int32_t>{1162})) << "Thru";
}

// One undo takes back the last point and leaves the one before it, though both were placed by one
// run of the command. Redo brings the point back with its number 2.
TEST_F(AddToolsTest, EachAlignmentPointIsOneUndoStep)
{
    Cmd_Start(w_, 1168);
    pt(0, 0);
    pt(1000, 0);
    end();
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(design()), "1:3:1 ");
    Undo_RedoStep(w_);
    EXPECT_EQ(dump(design()), "1:3:1 1:3:2 ");
}

// Positions are written as whole numbers of 0.01 mil, which is 127 units: 12700000 / 127 = 100000
// and -6350000 / 127 = -50000. The 51 units on side 2 are less than half a step and come out as 0.
TEST_F(AddToolsTest, AlignmentPointsAreWrittenAsTheTestersPairs)
{
    Marker_Add(w_, design(), kMarkerAlign, 1, -1, 12700000, -6350000); // 1 inch, -0.5 inch
    Marker_Add(w_, design(), kMarkerAlign, 2, -1, 51, 51);             // 0.004 mil
    // Stands between two alignment points of the same side to show that the writer skips other
    // kinds without ending the list.
    Marker_Add(w_, design(), kMarkerMillOrigin, 1, -1, 7, 7);
    Marker_Add(w_, design(), kMarkerAlign, 1, -1, -127, 254);
    EXPECT_EQ(written(1, 5, 0), "100000 -50000 -1 2 ");
    // The negate flag turns the sign of y and leaves x: -50000 becomes 50000 and 2 becomes -2.
    EXPECT_EQ(written(1, 5, 1), "100000 50000 -1 -2 ");
    // The count limits the points written: side 1 has two, and the first is taken.
    EXPECT_EQ(written(1, 1, 0), "100000 -50000 ");
    EXPECT_EQ(written(2, 5, 0), "0 0 ");
    EXPECT_EQ(written(3, 5, 0), "");
    // A null file is accepted and also reported as 1.
    EXPECT_EQ(Marker_WriteAlignPoints(nullptr, design(), 1, 5, 0), 1);
}

// Operation 10527 drops alignment points of both sides and leaves the other kinds. The undo after
// it neither brings the points back nor takes the drill origin away.
TEST_F(AddToolsTest, ClearingAlignmentPointsKeepsTheOriginsAndIsNotUndoable)
{
    Marker_Add(w_, design(), kMarkerAlign, 1, -1, 0, 0);
    Marker_Add(w_, design(), kMarkerDrillOrigin, 3, -1, 0, 0);
    Marker_Add(w_, design(), kMarkerAlign, 2, -1, 0, 0);
    EXPECT_EQ(Cmd_RunOp(w_, 10527, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(dump(design()), "3:3:0 ");
    Undo_UndoStep(w_);
    EXPECT_EQ(dump(design()), "3:3:0 ");
}

TEST_F(AddToolsTest, ASecondMillOriginIsRefused)
{
    // The answer queued on the next line belongs to a question about NC data, so the design has to
    // have an NC layer.
    ASSERT_NE(Layer_FindByType(w_->layers, kLayerTypeNc), nullptr);
    UiResponder_AnswerBox("*", kIdNo); // do not apply the origin to the NC data
    // Command 255 adds the mill origin. Origins carry sequence 0, since a design holds at most one
    // of each and there is nothing to number.
    Cmd_Start(w_, 255);
    pt(5000, 6000);
    EXPECT_EQ(w_->command->commandId, 0); // one pick adds the origin and ends
    EXPECT_EQ(dump(design()), "2:3:0 ");
    Cmd_Start(w_, 255);
    EXPECT_EQ(w_->command->commandId, 0); // refused at the start
    EXPECT_EQ(dump(design()), "2:3:0 ");
    // The drill origin is a kind of its own.
    UiResponder_AnswerBox("*", kIdNo);
    // The existing mill origin does not block this one: the check for a second origin goes by
    // kind.
    Cmd_Start(w_, 256);
    pt(1, 2);
    EXPECT_EQ(dump(design()), "2:3:0 3:3:0 ");
}

// Both rows pick the same point, 200 by 400 mil, so the answer alone decides the result. The mill
// row answers No and its two park positions stay at 0; the drill row answers Yes and both of its
// positions take the pick.
TEST_F(AddToolsTest, YesParksTheMachineAtItsNewOrigin)
{
    struct Row {
        int32_t command;
        int answer;
        int start; // the machine's start park index
        GeomPoint park;
    } rows[] = {{255, kIdNo, 2, {0, 0}}, {256, kIdYes, 0, {2540000, 5080000}}};
    for (const Row& r : rows) {
        UiResponder_AnswerBox("*", r.answer);
        Cmd_Start(w_, r.command);
        pt(2540000, 5080000);
        // Each machine has two neighbouring park positions, 0 and 1 for the drill and 2 and 3 for
        // the mill, and an origin has to treat both alike.
        for (int i : {r.start, r.start + 1}) {
            EXPECT_EQ(NcEd_GetParkPosition(w_, 0, i).x, r.park.x) << r.command << " " << i;
            EXPECT_EQ(NcEd_GetParkPosition(w_, 0, i).y, r.park.y) << r.command << " " << i;
        }
    }
    EXPECT_EQ(NcEd_GetParkPosition(w_, 0, 2).x, 0) << "the drill origin leaves the mill parked";
}

// Operation 10517 takes number, x, y and size. A new number is inserted in its sorted place; a
// known one is moved and resized without a second entry. The marker it touched becomes the current
// one.
TEST_F(AddToolsTest, MacroMarkersStaySortedAndMoveInPlace)
{
    Cmd_RunOp(w_, 10517, 5, 100, 100, 10, 0, nullptr);
    Cmd_RunOp(w_, 10517, 2, 200, 200, 10, 0, nullptr);
    Cmd_RunOp(w_, 10517, 9, 300, 300, 10, 0, nullptr);
    EXPECT_EQ(macroNumbers(), "2 5 9 ");
    Cmd_RunOp(w_, 10517, 5, 111, 222, 20, 0, nullptr);
    EXPECT_EQ(macroNumbers(), "2 5 9 ");
    // Marker 5 is current although 9 was added after it, because 5 was the last one set.
    const MarkerPoint* five = Marker_CurrentMacro(w_);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->x, 111);
    EXPECT_EQ(Marker_MacroSize(five), 20);
    // Makes 9 current first, so the delete on the next line hits the current marker and the end of
    // the list at once.
    EXPECT_EQ(Cmd_RunOp(w_, 10520, 9, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10518, 9, 0, 0, 0, 0, nullptr), 1); // the current one, and last
    // With 9 gone the list is 2, 5. The current marker becomes 2, the first in the list, and not
    // 5, the one before the deleted marker.
    EXPECT_EQ(Marker_CurrentMacro(w_)->sequence, 2);
    // Neither delete nor select finds number 7: both return 0 and leave the current marker as it
    // was.
    EXPECT_EQ(Cmd_RunOp(w_, 10518, 7, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Cmd_RunOp(w_, 10520, 7, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Marker_CurrentMacro(w_)->sequence, 2);
    Cmd_RunOp(w_, 10517, 12, 0, 0, 1, 0, nullptr);
    EXPECT_EQ(macroNumbers(), "2 5 12 ");
    EXPECT_EQ(Marker_HasMacroMarkers(w_), 1);
    // Clears the whole macro list, and the current marker has to go with it, or
    // Marker_CurrentMacro would return a freed one.
    Cmd_RunOp(w_, 10519, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Marker_HasMacroMarkers(w_), 0);
    EXPECT_EQ(Marker_CurrentMacro(w_), nullptr);
    EXPECT_TRUE(Mark_First(*design()) == nullptr); // design markers are a list of their own
}

// Pad snap: slave flashes 3 mil off the master's pads.
class PadSnapTest : public AddToolsTest {
protected:
    // Database units in one mil; tolerances and offsets below are written as multiples of it.
    static constexpr int32_t kMil = 12700;
    // Master layer 30 has pads at x = 0, 1000000 and 2000000. Of the flashes on slave layer 31,
    // the first is 3 mil off in x, the second 3 mil off in y and the third exactly on its pad, so
    // a correct snap moves two and leaves one.
    void prepare() override
    {
        master_ = Layer_GetOrCreate(w_->layers, 30);
        slave_ = Layer_GetOrCreate(w_->layers, 31);
        Undo_PushTag(w_, 0);
        for (int32_t x : {0, 1000000, 2000000})
            Node_Create(w_, Dsn_Of(w_)->freeNodes, x, 0, master_, 7, nullptr, 1);
        slaves_.push_back(Node_Create(w_, Dsn_Of(w_)->freeNodes, 3 * kMil, 0, slave_, 7, nullptr, 1));
        slaves_.push_back(Node_Create(w_, Dsn_Of(w_)->freeNodes, 1000000, 3 * kMil, slave_, 7, nullptr, 1));
        slaves_.push_back(Node_Create(w_, Dsn_Of(w_)->freeNodes, 2000000, 0, slave_, 7, nullptr, 1)); // exactly on
        Undo_PopTag(w_);
        // Closes the setup's step, so that the snap under test starts a step of its own.
        Undo_EndStep(w_);
    }
    // The slave flashes in the order they were created, read through pointers kept from setup.
    // They remain usable because a snap moves the nodes in place, and so do its undo and redo.
    std::string positions()
    {
        std::string s;
        for (const NetNode* n : slaves_)
            s += "(" + std::to_string(n->x) + "," + std::to_string(n->y) + ")";
        return s;
    }
    Layer* master_ = nullptr;
    Layer* slave_ = nullptr;
    std::vector<NetNode*> slaves_;
};

// The offset is 38100 units. A tolerance of 2 mil, 25400 units, moves nothing and gives 0; one of
// 4 mil, 50800 units, reaches both flashes. A single undo puts both back, so the moves share one
// step.
TEST_F(PadSnapTest, FlashesWithinTheToleranceMoveOntoTheMasterAsOneUndoStep)
{
    const std::string before = positions();
    EXPECT_EQ(SnapPad_Run(w_, 30, 31, 2 * kMil), 0); // 3 mil is beyond 2
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(Cmd_RunOp(w_, 10635, 30, 31, 4 * kMil, 0, 0, nullptr), 1);
    EXPECT_EQ(positions(), "(0,0)(1000000,0)(2000000,0)");
    Undo_UndoStep(w_);
    EXPECT_EQ(positions(), before);
    Undo_RedoStep(w_);
    EXPECT_EQ(positions(), "(0,0)(1000000,0)(2000000,0)");
}

TEST_F(PadSnapTest, MissingLayersOrAMasterWithoutPadsDoNothing)
{
    // Layer 99 does not exist; it is tried as the slave and then as the master.
    EXPECT_EQ(SnapPad_Run(w_, 30, 99, 4 * kMil), 0);
    EXPECT_EQ(SnapPad_Run(w_, 99, 31, 4 * kMil), 0);
    // Layer 32 exists but is empty, so there is no pad to snap to even though slave and tolerance
    // are fine.
    Layer_GetOrCreate(w_->layers, 32);
    EXPECT_EQ(SnapPad_Run(w_, 32, 31, 4 * kMil), 0);
}

// The Pad Snap dialog over the same layers: layer 30 is the sixth master entry (the non-NC layers
// in list order) and layer 31 the eighth row.
class PadSnapDialogTest : public PadSnapTest {
protected:
    // Control numbers of the dialog. The rows of slave layers count from 4001 and include NC layer
    // 5, which the master list leaves out. That is why layer 31 is in the eighth row, 4008, while
    // layer 30 is the sixth master entry.
    static constexpr int kMasterList = 1001;
    static constexpr int kToleranceField = 1002;
    static constexpr int kAll = 1005;
    static constexpr int kOkButton = 1006;
    static constexpr int kCancelButton = 1007;
    static constexpr int kRow31 = 4008;
    // Preferences go to a temporary directory, so a tolerance saved by one test, or by the user,
    // cannot reach another. The journal hook keeps each operation with its first three arguments,
    // which for 10635 are master layer, slave layer and tolerance.
    void SetUp() override
    {
        PadSnapTest::SetUp();
        base_ = std::make_unique<ScopedSettingsBase>(dir_.path());
        Pref_InitStartup(dir_.file("trazel32").c_str());
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t, int32_t,
                              const char*) { recorded().push_back({op, a1, a2, a3}); };
        Cmd_MacSetJournal(&journal);
        // The vector is static and outlives the fixture, so entries of an earlier test have to be
        // dropped here.
        recorded().clear();
    }
    // Undoes SetUp from the end backwards: first the journal hook, then the preferences, then
    // their directory setting, and last the workspace.
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Pref_ResetStartup();
        base_.reset();
        PadSnapTest::TearDown();
    }
    // Process-wide: the macro journal takes plain function pointers.
    static std::vector<std::vector<int32_t>>& recorded()
    {
        static std::vector<std::vector<int32_t>> ops;
        return ops;
    }
    // Queues the answers for the next Pad Snap dialog and returns their handle, so a test can add
    // further steps. The whole script has to be queued before the dialog opens. Entry 5, counted
    // from 0, is layer 30.
    int answerWithMaster30()
    {
        const int a = UiResponder_AnswerDialog("PAD_SNAP_DLG");
        UiResponder_Send(a, kMasterList, kCbSetCurSel, 5, 0);
        return a;
    }
    // Reads the tolerance as text straight from the preferences, so a test can tell exactly what
    // the dialog stored.
    std::string saved()
    {
        char text[32] = {};
        Pref_ReadString("Preferences", "SnapPadTolerance", "", text, int(sizeof text));
        return text;
    }
    TempDir dir_;
    std::unique_ptr<ScopedSettingsBase> base_;
};

TEST_F(PadSnapDialogTest, TheSavedToleranceIsUsedWholeAndSavedAgain)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "SnapPadTolerance", "12.5"), 1);
    // 12.3 mil off a pad: moved by 12.5 mil, left by a tolerance cut to 12.
    Undo_PushTag(w_, 0);
    // 156210 units lie between 12 mil, 152400, and 12.5 mil, 158750. This flash therefore tells a
    // tolerance read whole from one that lost its fraction.
    NetNode* far = Node_Create(w_, Dsn_Of(w_)->freeNodes, 1000000 + 156210, 0, slave_, 7, nullptr, 1);
    Undo_PopTag(w_);
    const int a = answerWithMaster30();
    UiResponder_SetCheck(a, kRow31, 1);
    UiResponder_Press(a, kOkButton);
    Cmd_Start(w_, 345);
    // Nothing pending means that the scripted dialog really opened and used its answers.
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(recorded(), (std::vector<std::vector<int32_t>>{{10635, 30, 31, 158750}}));
    EXPECT_EQ(far->x, 1000000);
    EXPECT_EQ(positions(), "(0,0)(1000000,0)(2000000,0)");
    EXPECT_EQ(saved(), "12.5");
}

TEST_F(PadSnapDialogTest, ATypedToleranceIsTakenAndSaved)
{
    const int a = answerWithMaster30();
    UiResponder_SetCheck(a, kRow31, 1);
    // The text is built in the workspace's current units, since that is how the field is read, and
    // the test does not depend on which unit is set.
    UiResponder_SetText(a, kToleranceField, Units_FormatCurrent(w_, 2 * kMil).text);
    UiResponder_Press(a, kOkButton);
    // Returns 1 because the snap was run, even though its tolerance was too small to move a flash.
    EXPECT_EQ(SnapPad_Dialog(w_, 0), 1);
    EXPECT_EQ(recorded(), (std::vector<std::vector<int32_t>>{{10635, 30, 31, 2 * kMil}}));
    EXPECT_EQ(positions(), "(38100,0)(1000000,38100)(2000000,0)") << "3 mil is beyond 2";
    // The preference holds mils, so 25400 units are stored as 2.
    EXPECT_EQ(saved(), "2");
}

// The first four cases give a text that is no number, a negative value, one too large for the
// coordinates, and a number with text behind it; all get message 4. The last has a good tolerance
// but no slave row checked and gets message 6.
TEST_F(PadSnapDialogTest, ABadToleranceOrNoSlaveKeepsTheDialogWithItsMessage)
{
    struct {
        const char* tolerance;
        int check;
        int message;
    } cases[] = {{"abc", 1, 4}, {"-1", 1, 4}, {"1e30", 1, 4}, {"2 mils", 1, 4}, {"2", 0, 6}};
    for (const auto& c : cases) {
        // Drops the boxes and leftover answers of the previous case, so that the count of exactly
        // one box below holds for each case.
        UiResponder_Clear();
        const int a = answerWithMaster30();
        UiResponder_SetCheck(a, kRow31, c.check);
        UiResponder_SetText(a, kToleranceField, c.tolerance);
        UiResponder_Press(a, kOkButton);
        // A refused OK leaves the dialog open. Without this Cancel the script would have no way to
        // close it.
        UiResponder_Press(a, kCancelButton);
        UiResponder_AnswerBox("*", kIdOk);
        EXPECT_EQ(SnapPad_Dialog(w_, 0), 0) << c.tolerance;
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << c.tolerance;
        EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Pad Snap] ") + Msg_GetText(713, c.message)) << c.tolerance;
    }
    // A refusal happens before any effect: no operation was run and no tolerance was saved.
    EXPECT_TRUE(recorded().empty());
    EXPECT_EQ(saved(), "");
}

// The dialog runs one operation per checked slave. NC layer 5 and master layer 30 are missing from
// the result, which leaves 0 to 4 and 31.
TEST_F(PadSnapDialogTest, SelectAllChecksEverySelectableLayerButTheMasterAndClearAllNone)
{
    int a = answerWithMaster30();
    UiResponder_Press(a, kAll);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(SnapPad_Dialog(w_, 0), 1);
    std::vector<int32_t> slaves;
    for (const auto& op : recorded())
        slaves.push_back(op[2]);
    EXPECT_EQ(slaves, (std::vector<int32_t>{0, 1, 2, 3, 4, 31})) << "no NC layer, not the master";
    recorded().clear();
    a = answerWithMaster30();
    // The same button works both ways: the first press checks all rows and the second clears them,
    // so OK is refused for want of a slave and Cancel has to end the dialog.
    UiResponder_Press(a, kAll);
    UiResponder_Press(a, kAll);
    UiResponder_Press(a, kOkButton);
    UiResponder_Press(a, kCancelButton);
    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(SnapPad_Dialog(w_, 0), 0);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(PadSnapDialogTest, PadToDrillNeedsAnNcLayerWithDrillHits)
{
    UiResponder_AnswerDialog("PAD_SNAP_DLG");
    Cmd_Start(w_, 346);
    // The queued answer is still waiting, which is how the test knows that the command gave up
    // before it opened the dialog.
    EXPECT_EQ(UiResponder_Pending(), 1) << "the dialog did not open";
    EXPECT_TRUE(recorded().empty());
}

// In mode 2 the same button reaches NC layer 5 alone. No tolerance was saved before, so the run
// uses 25400 units, the 2 mil that SnapPad_ParseTolerance falls back to.
TEST_F(PadSnapDialogTest, DrillToPadOffersOnlyNcLayersAsSlaves)
{
    const int a = answerWithMaster30();
    UiResponder_Press(a, kAll);
    UiResponder_Press(a, kOkButton);
    EXPECT_EQ(SnapPad_Dialog(w_, 2), 1);
    EXPECT_EQ(recorded(), (std::vector<std::vector<int32_t>>{{10635, 30, 5, 25400}}));
}

// The meter lives on the program's workspace: this one, for the test.
TEST_F(PadSnapDialogTest, ACancelledRunAsksBeforeTheNextSlave)
{
    // The hook below is a captureless function, so the workspace has to be reached through a
    // static.
    static Workspace* program;
    program = w_;
    ASSERT_NE(w_->window, nullptr);
    Ui_DialogShell().programWorkspace = [] { return program; };
    // Two slaves are checked and the meter is cancelled during the run. Yes to the question stops
    // after the first slave, so one operation is recorded; No goes on to the second and gives two.
    const struct {
        int answer;
        size_t runs;
    } cases[] = {{kIdYes, 1}, {kIdNo, 2}};
    for (const auto& c : cases) {
        UiResponder_Clear();
        recorded().clear();
        const int a = answerWithMaster30();
        // Rows count from 4001 for layer 0, so 4005 is layer 4.
        UiResponder_SetCheck(a, 4005, 1); // layer 4
        UiResponder_SetCheck(a, kRow31, 1);
        UiResponder_Press(a, kOkButton);
        const int meter = UiResponder_AnswerDialog("MeterDlgBox");
        UiResponder_Press(meter, kIdCancel);
        UiResponder_AnswerBox("*", c.answer);
        EXPECT_EQ(SnapPad_Dialog(w_, 0), 1);
        EXPECT_EQ(recorded().size(), c.runs) << c.answer;
    }
    // The meter and the shell's hook are shared by the process and refer to this test's workspace,
    // so they have to be reset before the fixture destroys it.
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

// The text is in mils and the result in units: 2.5 * 12700 = 31750. Text that is no number, a
// negative or huge value and a null pointer all give 2 mil, 25400 units.
TEST(PadSnapTolerance, TheSavedTextIsReadBackWhole)
{
    EXPECT_EQ(SnapPad_ParseTolerance("12.5"), 158750); // not cut to "12."
    EXPECT_EQ(SnapPad_ParseTolerance("2.5"), 31750);
    EXPECT_EQ(SnapPad_ParseTolerance("2"), 25400);
    EXPECT_EQ(SnapPad_ParseTolerance("mils"), 25400);
    EXPECT_EQ(SnapPad_ParseTolerance("-3"), 25400);
    EXPECT_EQ(SnapPad_ParseTolerance("1e30"), 25400);
    EXPECT_EQ(SnapPad_ParseTolerance(nullptr), 25400);
}

} // namespace

namespace add_tools_test {

// Add Via over tracks of nets: pads of 50,000 units (the via padstack's pads at D-codes 10-12).
class AddViaTest : public AddToolsTest {
protected:
    // Three separate vertical tracks on the top layer: NETA at x = 0, NETB at x = -1000000 and
    // NETC at x = 1000000. None touches another, so a test that wants a meeting point adds a track
    // of its own. The current padstack is what Add Via places.
    void prepare() override
    {
        roundPads();
        w_->view->currentPadstack = d_.viaPad;
        a_ = makeNet("NETA", {{0, 500000}, {0, 1000000}});
        b_ = makeNet("NETB", {{-1000000, 1000000}, {-1000000, 2000000}});
        c_ = makeNet("NETC", {{1000000, 1000000}, {1000000, 2000000}});
        Undo_EndStep(w_);
    }
    // Adds one track to the named net and makes the net if needed. A second call with the same
    // name extends that net, which the merge tests use to lead one net to another.
    Net* makeNet(const char* name, std::vector<GeomPoint> points)
    {
        Undo_PushTag(w_, 0);
        Net* n = Net_FindOrCreate(w_, name);
        SList* v = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr{d_.top, 13, 0, 20000};
        Item_CreateLine(w_, n->objects, v, &attr, n, 1);
        Undo_PopTag(w_);
        return n;
    }
    int vias(const Net* n) { return n->vias->count; }
    Net* a_ = nullptr;
    Net* b_ = nullptr;
    Net* c_ = nullptr;
};

// The first pick is inside NETA's track, which runs from y = 500000 to 1000000, and the via joins
// that net. The second meets nothing and goes to the design's free vias, counted as a difference
// because the fixture may have some already.
TEST_F(AddViaTest, AViaOnOneNetJoinsItAndOneOnNoneIsFree)
{
    const int freeBefore = Dsn_Of(w_)->freeVias->count;
    Cmd_Start(w_, 202);
    pt(0, 700000);       // on NETA's track
    pt(5000000, 5000000); // on nothing
    end();
    EXPECT_EQ(vias(a_), 1);
    EXPECT_EQ(Dsn_Of(w_)->freeVias->count, freeBefore + 1);
}

TEST_F(AddViaTest, AViaJoiningTwoNetsMergesThemIntoTheLastFoundAsOneUndoStep)
{
    Undo_PushTag(w_, 0);
    // Runs from the upper end of NETA's first track to the lower end of NETB's, so one pick at
    // (-1000000, 1000000) touches both nets.
    makeNet("NETA", {{0, 1000000}, {-1000000, 1000000}}); // NETA reaches (-500,000, 1,000,000)
    Undo_PopTag(w_);
    UiResponder_AnswerDialog("ADDVIA_DLG"); // OK
    Cmd_Start(w_, 202);
    pt(-1000000, 1000000); // the end of NETB's track on NETA's new track
    end();
    // Found in reference-list order, NETB's track before NETA's new one: NETA survives.
    EXPECT_EQ(Net_FindByName(w_, "NETB"), nullptr);
    Net* merged = Net_FindByName(w_, "NETA");
    ASSERT_NE(merged, nullptr);
    // Two tracks of NETA and one of NETB, all now in the surviving net.
    EXPECT_EQ(merged->objects->count, 3);
    EXPECT_EQ(vias(merged), 1);
    // One undo has to bring back NETB, hand its track back and remove the via together; a step
    // that covered just part of this would leave the tracks in the wrong nets.
    Undo_UndoStep(w_);
    ASSERT_NE(Net_FindByName(w_, "NETB"), nullptr);
    EXPECT_EQ(Net_FindByName(w_, "NETB")->objects->count, 1);
    EXPECT_EQ(Net_FindByName(w_, "NETA")->objects->count, 2);
    EXPECT_EQ(Net_FindByName(w_, "NETA")->vias->count, 0);
    Undo_RedoStep(w_);
    EXPECT_EQ(Net_FindByName(w_, "NETB"), nullptr);
    EXPECT_EQ(Net_FindByName(w_, "NETA")->vias->count, 1);
}

TEST_F(AddViaTest, TheMergeDialogRefusesTheNameOfANetNotInItsList)
{
    Undo_PushTag(w_, 0);
    makeNet("NETA", {{0, 1000000}, {-1000000, 1000000}});
    Undo_PopTag(w_);
    const int a = UiResponder_AnswerDialog("ADDVIA_DLG");
    UiResponder_SetText(a, 10169, "NETC");
    // NETC exists in the design but has nothing under the via, so its name is refused with a
    // message and the dialog stays open for the second try.
    UiResponder_Press(a, kIdOk); // refused: NETC is not merged here
    UiResponder_SetText(a, 10169, "NETA");
    UiResponder_Press(a, kIdOk);
    UiResponder_AnswerBox("*", kIdOk);
    Cmd_Start(w_, 202);
    pt(-1000000, 1000000);
    end();
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Add Via] ") + Msg_GetText(312, 1));
    EXPECT_EQ(Net_FindByName(w_, "NETB"), nullptr) << "merged after the second OK";
    EXPECT_EQ(vias(Net_FindByName(w_, "NETA")), 1);
}

TEST_F(AddViaTest, CancelInTheMergeDialogAddsNothing)
{
    Undo_PushTag(w_, 0);
    // Crosses from NETC to the middle of NETB's track at y = 1500000, so the pick on it finds two
    // nets and the merge dialog has to open.
    makeNet("NETC", {{-1000000, 1500000}, {1000000, 1500000}});
    Undo_PopTag(w_);
    UiResponder_Press(UiResponder_AnswerDialog("ADDVIA_DLG"), kIdCancel);
    Cmd_Start(w_, 202);
    pt(-1000000, 1500000);
    end();
    EXPECT_EQ(vias(b_), 0);
    EXPECT_EQ(vias(c_), 0);
    EXPECT_NE(Net_FindByName(w_, "NETB"), nullptr);
    // Cancel must leave no trace of the search either: the current selection is empty again.
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
}

// A via on a negative plane joins the plane area it stands in when its padstack has no pad there
// (a thermal or a custom one); a plain pad there is a clearance and joins nothing.
TEST_F(AddViaTest, AViaOnANegativePlaneJoinsThePlaneAreaOnlyWithoutAPlainPad)
{
    Undo_PushTag(w_, 0);
    Net* plane = Net_FindOrCreate(w_, "PL");
    DrawAttr attr{d_.plane, 10, 0, 0};
    // The box is given as left, top, right, bottom, so the area spans 5000000 to 6000000 on both
    // axes and holds both picks below.
    Item_CreatePolygon(w_, plane->objects, Vtx_ListFromBox(Box{5000000, 6000000, 6000000, 5000000}), &attr, 0,
                       kPolyType2, plane, 1);
    Undo_PopTag(w_);
    // The two vias stand at different places, so the second cannot meet the first, and joins are
    // counted per case as a difference. With no pad on the plane the count rises by 1; with D-code
    // 12 there it stays.
    const struct {
        int32_t planePad; // -1: none
        int32_t at;
        int joined;
    } cases[] = {{-1, 5500000, 1}, {12, 5700000, 0}};
    for (const auto& c : cases) {
        Pstk_SetPad(d_.viaPad, d_.plane, c.planePad);
        const int before = vias(plane);
        Cmd_Start(w_, 202);
        pt(c.at, c.at);
        end();
        EXPECT_EQ(vias(plane) - before, c.joined) << c.planePad;
    }
}

TEST_F(AddViaTest, AViaTouchingAPinsPadstackJoinsThePinsNet)
{
    Undo_PushTag(w_, 0);
    Net* pins = Net_FindOrCreate(w_, "PN");
    Pin* a1 = d_.block->pins->first;
    // A net lists its pins as pairs of component and pin, because the pin itself belongs to the
    // part's block.
    List_Append(w_, pins->pins, d_.u2, a1);
    Undo_PopTag(w_);
    GeomPoint at{a1->x, a1->y};
    // Pin positions are relative to their component, so they have to be turned into world
    // positions before they can be picked.
    XfPoint_ComponentPointToWorld(d_.u2, &at);
    Cmd_Start(w_, 202);
    // This pick shows that the via has to touch the pin: the net ends up with one via, not two.
    pt(at.x, at.y + 5000000); // nowhere near
    pt(at.x, at.y);
    end();
    EXPECT_EQ(vias(pins), 1);
}

TEST_F(AddViaTest, TheToolBarShowsThePadstackList)
{
    std::vector<int32_t> shown;
    static std::vector<int32_t>* out;
    out = &shown;
    Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* e, int n) {
        // Entries of kind 0 are noted by their id and others by the negated id, while a refreshed
        // field is noted as ten times its id. The expected -10, 1134, 11340 therefore also proves
        // the order: the bar is built first and its field 1134 filled afterwards.
        for (int i = 0; i < n; ++i)
            out->push_back(e[i].kind == 0 ? e[i].id : -e[i].id);
    };
    Edit_Services().refreshToolBarField = [](Workspace*, int32_t id) { out->push_back(id * 10); };
    Cmd_Start(w_, 219);
    end();
    EXPECT_EQ(shown, (std::vector<int32_t>{-10, 1134, 11340}));
}

} // namespace

namespace add_tools_test {

// The Symbol editor's border and drills, and the panel's step images and symbols.
class AddPanelTest : public AddToolsTest {
protected:
    // The NC state's slot before the design is built, so the workspace has its drill rules.
    void registerCommands() override
    {
        // The base call stays first: it registers the Add commands that the panel tests start, and
        // the rest comes on top of it.
        AddToolsTest::registerCommands();
        AddPart_RegisterOps(); // "openlibitem@", which the symbol chooser runs
        NcData_RegisterServices();
    }
    // The NC and panel data: their journal kinds (after the fixture registered the model's), the
    // panel's slot and the freeing of symbol drills.
    void prepare() override
    {
        NcData_RegisterServices();
        NcData_AddModelServices();
        PnlData_RegisterServices();
        PnlData_AddModelServices();
        symbol_ = Dsn_Of(w_)->editSymbol;
        ASSERT_NE(symbol_, nullptr);
    }
    // Counts the symbol's drill hits by walking the list; the symbol holds its head untyped, hence
    // the cast.
    int drills()
    {
        int n = 0;
        for (auto* d = static_cast<NcSymbolDrill*>(symbol_->drillFirst); d; d = d->next)
            ++n;
        return n;
    }
    // The panel data may not exist yet, and a missing one counts as no images.
    int images() { return Pnl_Of(w_) ? Pnl_Of(w_)->images.count : 0; }
    // Placed symbols take their layers from the stackup: top and bottom.
    void giveStackup()
    {
        // Fills places 1 and 2 of layer set 1 with layers 0 and 3 and then marks the set as the
        // stackup.
        LSet_SetLayerOp(w_, 1, 1, 0);
        LSet_SetLayerOp(w_, 1, 2, 3);
        LSet_SetTypeOp(w_, 1, kLSetStackup);
    }
    SymbolDef* symbol_ = nullptr;
};

TEST_F(AddPanelTest, BorderCornersInEitherOrderGiveTheSameBox)
{
    Cmd_Start(w_, 231);
    // Upper right corner first and lower left second; the outline still has its minimum and
    // maximum in the right members.
    pt(5000, 7000);
    pt(1000, 2000);
    EXPECT_EQ(symbol_->outline.xmin, 1000);
    EXPECT_EQ(symbol_->outline.ymin, 2000);
    EXPECT_EQ(symbol_->outline.xmax, 5000);
    EXPECT_EQ(symbol_->outline.ymax, 7000);
    // After a finished box the command waits for a new first corner. This pick gives one, the
    // first Back takes it away again, and the second Back, with nothing left to take back, ends
    // the command.
    pt(0, 0);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack); // back to the first corner
    EXPECT_EQ(w_->command->commandId, 231);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0);
}

// Both hits come from one run of the command, yet undo takes back just the last one.
TEST_F(AddPanelTest, EachDrillHitIsOneUndoStep)
{
    Cmd_Start(w_, 230);
    pt(100, 100);
    pt(200, 100);
    end();
    EXPECT_EQ(drills(), 2);
    Undo_UndoStep(w_);
    EXPECT_EQ(drills(), 1);
    Undo_RedoStep(w_);
    EXPECT_EQ(drills(), 2);
}

// The hit takes the rules the drill rule operations set (as the rules dialog runs them);
// values out of their range are refused and change nothing.
TEST_F(AddPanelTest, DrillHitsCarryTheRulesTheRuleOperationsSet)
{
    EXPECT_EQ(Cmd_RunOp(w_, 11010, 2, 1, 500000, 0, 0, nullptr), 1); // largest, 3rd, below 500000
    EXPECT_EQ(Cmd_RunOp(w_, 11069, 0, 0, 0, 0, 0, nullptr), 1);      // unplated
    // Tool numbers 0 and 100 are both refused, and word 2 of the hit below still holds 1.
    EXPECT_EQ(Cmd_RunOp(w_, 11011, 100, 0, 0, 0, 0, nullptr), 0) << "tool number 100";
    EXPECT_EQ(Cmd_RunOp(w_, 11011, 0, 0, 0, 0, 0, nullptr), 0) << "tool number 0";
    Cmd_Start(w_, 230);
    pt(100, 100);
    end();
    const auto* d = static_cast<NcSymbolDrill*>(symbol_->drillFirst);
    ASSERT_NE(d, nullptr);
    // Word 0 is the choice, 2 for the largest. Word 3 is the rank counted from 0, so 2 is the
    // third. Word 4 is the limit and word 6 the drill type, 3 for unplated.
    const int32_t expected[8] = {2, 0, 1, 2, 500000, 1, 3, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d->words[i], expected[i]) << "word " << i;
    EXPECT_EQ(Cmd_RunOp(w_, 11010, 0, 0, 500000, 0, 0, nullptr), 1); // the limit flag off
    // With the flag off, the 500000 passed along is ignored and the limit becomes 715000000, the
    // value that DrillSpec_LimitIsSet takes for no limit.
    EXPECT_EQ(DrillSpec_Of(w_)->drill[4], 715000000);
    EXPECT_EQ(Cmd_RunOp(w_, 11068, 3, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(symbol_->type, 3);
}

// Two rules are the same when their words agree, so a different choice or limit tells them apart.
// A rule by size, choice 3, also needs a size above 0: with 0 it does not even match itself.
TEST(DrillSpecRules, FirstAndLastHitDescribeTheSameRule)
{
    const int32_t smallest[6] = {1, 0, 1, 0, 0, 1};
    const int32_t largest[6] = {2, 0, 1, 0, 0, 1};
    const int32_t sized[6] = {3, 1000, 1, 0, 0, 1};
    const int32_t sized0[6] = {3, 0, 1, 0, 0, 1};
    const int32_t limited[6] = {1, 0, 1, 0, 5000, 1};
    EXPECT_TRUE(DrillSpec_SameRule(smallest, smallest));
    EXPECT_FALSE(DrillSpec_SameRule(smallest, largest));
    EXPECT_FALSE(DrillSpec_SameRule(smallest, limited));
    EXPECT_TRUE(DrillSpec_SameRule(sized, sized));
    EXPECT_FALSE(DrillSpec_SameRule(sized0, sized0)) << "a size of 0 is no valid size";
    EXPECT_TRUE(DrillSpec_LimitIsSet(714999999));
    EXPECT_FALSE(DrillSpec_LimitIsSet(715000000));
    int32_t words[15];
    SymDrillSpec rules;
    rules.numHits = 4;
    // Packs the sequence into one array: the last hit's words begin at index 6 and the number of
    // hits is at index 13.
    DrillSpec_SequenceWords(&rules, words);
    EXPECT_EQ(words[6], 2) << "the last hit is the largest at start";
    EXPECT_EQ(words[12], 2);
    EXPECT_EQ(words[13], 4);
}

// A tool number out of range keeps the dialog open with the warning; the corrected one is applied.
TEST_F(AddPanelTest, DrillRulesDialogRefusesAToolNumberOutOfRangeAndAppliesTheNextOne)
{
    UiResponder_Clear();
    const int answer = UiResponder_AnswerDialog("SYM_DRILL_SIZE_DLG");
    UiResponder_SetCheck(answer, 1000, 0);
    UiResponder_SetCheck(answer, 1002, 1); // Tool Number
    UiResponder_Press(answer, 1002);
    UiResponder_SetText(answer, 1012, "100");
    // The first OK meets tool number 100 and is refused, so the steps after it are played in the
    // same open dialog. The second OK, with 7, closes it.
    UiResponder_Press(answer, 1998);
    UiResponder_SetText(answer, 1012, "7");
    UiResponder_SetCheck(answer, 1060, 0);
    UiResponder_SetCheck(answer, 1061, 1); // Unplated
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(AddTools_DrillSpecDialog(w_, 0), 1);
    bool warned = false;
    for (const std::string& box : UiResponder_Boxes())
        warned = warned || box.find(Msg_GetText(307, 6)) != std::string::npos;
    EXPECT_TRUE(warned);
    const SymDrillSpec* rules = DrillSpec_Of(w_);
    // Choice 4 is a rule by tool number, and word 2 then holds that number.
    EXPECT_EQ(rules->drill[0], 4);
    EXPECT_EQ(rules->drill[2], 7);
    EXPECT_EQ(rules->drillType, 3);
}

// First hit smallest and last hit largest are no one rule: the number of hits is stored as 0.
TEST_F(AddPanelTest, SequenceDialogWithTwoRulesStoresNoHits)
{
    UiResponder_Clear();
    const int answer = UiResponder_AnswerDialog("DRILL_SEQ_SIZE_DLG");
    UiResponder_SetText(answer, 1055, "5");
    UiResponder_Press(answer, 1998);
    // The dialog accepts the input and returns 1, but the typed 5 is not kept, since the first
    // hit's choice is 1 and the last hit's is 2.
    EXPECT_EQ(AddTools_DrillSpecDialog(w_, 1), 1);
    EXPECT_EQ(DrillSpec_Of(w_)->numHits, 0);
    EXPECT_EQ(DrillSpec_Of(w_)->first[0], 1);
    EXPECT_EQ(DrillSpec_Of(w_)->last[0], 2);
}

// The chooser matches names exactly; a symbol of the external library is copied into the project
// library, which placed symbols refer to.
TEST_F(AddPanelTest, SymbolChooserTakesExactNamesAndBringsExternalSymbolsIntoTheProject)
{
    SymbolLib* project = Dsn_Of(w_)->symbolLibs[0];
    SymbolLib* external = Dsn_Of(w_)->symbolLibs[1];
    Sym_Add(external, "COUPON_A");
    // Selects the external library as the one the chooser lists; index 0 is the project's.
    w_->symbolLibraryIndex = 1;
    UiResponder_Clear();
    const int answer = UiResponder_AnswerDialog("SYMBOL_DLG");
    // Differs from the stored name in case alone and has to be refused, after which the exact name
    // is accepted in the same dialog.
    UiResponder_SetText(answer, 1002, "coupon_a");
    UiResponder_Press(answer, 1998);
    UiResponder_SetText(answer, 1002, "COUPON_A");
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(AddSym_ChooseSymbol(w_), 1);
    bool refused = false;
    for (const std::string& box : UiResponder_Boxes())
        refused = refused || box.find(Msg_GetText(447, 5)) != std::string::npos;
    EXPECT_TRUE(refused) << "a name differing in case is not in the list";
    ASSERT_NE(Sym_Find(project, "COUPON_A"), nullptr);
    giveStackup();
    Cmd_Start(w_, 265);
    pt(1000, 2000);
    end();
    ASSERT_NE(Pnl_Of(w_), nullptr);
    ASSERT_NE(Pnl_Of(w_)->lastSymbol, nullptr);
    // The placed symbol points to the project's copy, so emptying the external library next does
    // not leave it with a freed definition.
    EXPECT_EQ(Pnl_Of(w_)->lastSymbol->symbol, Sym_Find(project, "COUPON_A"));
    Sym_DeleteAll(w_, external);
    // Set again so that the chooser looks at the library just emptied and not at the project's,
    // which now holds the copy.
    w_->symbolLibraryIndex = 1;
    EXPECT_EQ(AddSym_ChooseSymbol(w_), 0) << "an empty library opens no chooser";
    w_->symbolLibraryIndex = 0;
}

// The function takes an index from 0: index 0 gives the bare word, and index n stands for place n
// + 1. Places 11 to 13 take "th" although they end in 1, 2 and 3, while 21 to 23 follow their last
// digit.
TEST(DrillRankEntries, OrdinalSuffixes)
{
    const struct {
        int place;
        const char* text;
    } cases[] = {{2, "2nd L"}, {3, "3rd L"}, {4, "4th L"}, {11, "11th L"}, {12, "12th L"}, {13, "13th L"},
                 {21, "21st L"}, {22, "22nd L"}, {23, "23rd L"}, {50, "50th L"}};
    char out[32];
    AddTools_RankEntry(0, "L", out, sizeof out);
    EXPECT_STREQ(out, "L");
    for (const auto& c : cases) {
        AddTools_RankEntry(c.place - 1, "L", out, sizeof out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST_F(AddPanelTest, TheFirstStepImageSetsTheDatumToTheBordersLowerLeft)
{
    DesignData* d = Dsn_Of(w_);
    d->anchorPresent = 0;
    d->originX = d->originY = 0;
    // The design's own border is set aside and put back at the end; the temporary one is freed by
    // the test just before that.
    SList* border = d->border;
    d->border = Vtx_ListFromBox(Box{100000, 900000, 800000, 200000});
    Cmd_Start(w_, 266);
    // The datum is set as the command starts, before any pick. The lower left corner of the box is
    // (100000, 200000).
    EXPECT_EQ(d->anchorPresent, 1);
    EXPECT_EQ(d->originX, 100000);
    EXPECT_EQ(d->originY, 200000);
    const int before = images();
    pt(5000000, 0);
    pt(6000000, 0);
    end();
    EXPECT_EQ(images(), before + 2);
    Undo_UndoStep(w_);
    EXPECT_EQ(images(), before + 1);
    Undo_RedoStep(w_);
    EXPECT_EQ(images(), before + 2);
    Vtx_FreeList(d->border, 1);
    d->border = border;
}

// Without a layer stackup Add Symbol asks to define one: No (or a dialog that defines none) ends
// the command; Yes with a stackup defined goes on to place the symbol.
TEST_F(AddPanelTest, AddSymbolWithoutAStackupAsksForOne)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    (lib->last ? lib->last->next : lib->first) = fid;
    // The symbol is linked in by hand: the old tail has to point to it before last moves on, and
    // an empty library takes it as its first entry as well.
    lib->last = fid;
    // The first case has a dialog that would define a stackup, but after No it is not used. The
    // second answers Yes to a dialog that defines nothing, which must end the command too. The
    // third alone gets as far as placing.
    const struct {
        int answer;
        bool defines;
        bool placed;
    } cases[] = {{kIdNo, true, false}, {kIdYes, false, false}, {kIdYes, true, true}};
    for (const auto& c : cases) {
        // The case before may have defined a stackup, and the question is asked just when there is
        // none.
        LSet_DeleteAll(w_);
        UiResponder_Clear();
        Model_Services().layerSetDialog = c.defines ? [](Workspace* w, int32_t type, int) {
            LSet_SetLayerOp(w, 1, 1, 0);
            LSet_SetTypeOp(w, 1, type);
            return 0;
        } : [](Workspace*, int32_t, int) { return 0; };
        AddSym_SetSymbolName(w_, "FID");
        UiResponder_AnswerBox(Msg_GetText(676, 132), c.answer);
        Cmd_Start(w_, 265);
        EXPECT_EQ(UiResponder_Pending(), 0) << "the question was asked";
        EXPECT_EQ(w_->command->done != 0, !c.placed) << c.answer;
        const SymbolInst* before = Pnl_Of(w_) ? Pnl_Of(w_)->lastSymbol : nullptr;
        if (c.placed) {
            pt(100000, 100000);
            end();
        }
        const SymbolInst* after = Pnl_Of(w_) ? Pnl_Of(w_)->lastSymbol : nullptr;
        EXPECT_EQ(after != before, c.placed) << c.answer;
        if (c.placed) {
            Cmd_Start(w_, 265);
            // The one box is still the question from the first start. A second would mean that the
            // stackup defined meanwhile was not seen.
            EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "with a stackup nothing is asked again";
            end();
        }
    }
    // The hook is shared by the process, so it must not stay set for the tests that follow.
    Model_Services().layerSetDialog = nullptr;
}

// While a macro plays, the recorded layer-set statements come after the command's start: a
// missing stackup does not end the command there.
TEST_F(AddPanelTest, APlayedAddSymbolGoesOnWithoutAStackup)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    (lib->last ? lib->last->next : lib->first) = fid;
    lib->last = fid;
    AddSym_SetSymbolName(w_, "FID");
    Model_Services().layerSetDialog = [](Workspace*, int32_t, int) { return 0; };
    // Stands for a macro being played; it is put back to 1 once the command has ended.
    w_->interactive = 0;
    Cmd_Start(w_, 265);
    EXPECT_EQ(w_->command->done, 0);
    // Has to come before the pick, because a placed symbol takes its layers from the stackup.
    giveStackup(); // the statements the recording holds next
    pt(100000, 100000);
    end();
    w_->interactive = 1;
    Model_Services().layerSetDialog = nullptr;
    ASSERT_NE(Pnl_Of(w_), nullptr);
    ASSERT_NE(Pnl_Of(w_)->lastSymbol, nullptr);
    EXPECT_EQ(Pnl_Of(w_)->lastSymbol->symbol, fid);
}

TEST_F(AddPanelTest, ASymbolTurnedTwiceByNinetyIsPlacedAtOneHundredEighty)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    ASSERT_NE(lib, nullptr);
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    (lib->last ? lib->last->next : lib->first) = fid;
    lib->last = fid;
    AddSym_SetSymbolName(w_, "FID");
    // Each run of operation 11081 turns the symbol by this angle on top of what it has: 90 + 90 =
    // 180.
    w_->settings->viewRotation = 90;
    giveStackup();
    Cmd_Start(w_, 265);
    Cmd_RunOp(w_, 11081, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, 11081, 0, 0, 0, 0, 0, nullptr);
    pt(300000, 400000);
    end();
    PanelContext* panel = Pnl_Of(w_);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->lastSymbol, nullptr);
    EXPECT_EQ(panel->lastSymbol->symbol, fid);
    EXPECT_DOUBLE_EQ(panel->lastSymbol->rotation, 180.0);
    EXPECT_EQ(panel->lastSymbol->x, 300000);
    Undo_UndoStep(w_);
    // After the undo there may be no last symbol at all or an earlier one, so both are accepted.
    EXPECT_TRUE(panel->lastSymbol == nullptr || panel->lastSymbol->symbol != fid);
}

} // namespace

namespace add_tools_test {

// Add Wire on a copper layer of its own with tracks of nets X and Y.
class AddWireTest : public AddToolsTest {
protected:
    // The layer is the test's own, so the wires meet nothing of the base design. X lies along y =
    // 0 and Y along y = 200000, both from x = 0 to 1000000. Aperture -1 means that lines are drawn
    // by their width of 1000.
    void prepare() override
    {
        layer_ = Layer_GetOrCreate(w_->layers, 45);
        layer_->type = 0;
        w_->drawAttr->layer = layer_;
        w_->drawAttr->aperture = -1;
        w_->drawAttr->width = 1000;
        Undo_PushTag(w_, 0);
        x_ = net("X", {{0, 0}, {1000000, 0}});
        y_ = net("Y", {{0, 200000}, {1000000, 200000}});
        Undo_PopTag(w_);
    }
    // Does not push an undo tag itself, so the caller has to hold one.
    Net* net(const char* name, std::vector<GeomPoint> pts)
    {
        Net* n = Net_FindOrCreate(w_, name);
        SList* v = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a{layer_, -1, 0, 1000};
        Item_CreateLine(w_, n->objects, v, &a, n, 1);
        return n;
    }
    // The vertices of an item in order, such as "(0,0)(1000000,0)". A junction shows up as an
    // extra vertex, so comparing the whole string catches missing, doubled and misplaced ones.
    static std::string path(const Item* it)
    {
        std::string s;
        for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v; v = Vtx_Next(v))
            s += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
        return s;
    }
    // Counts the design's nets, so a test can see whether a wire left a net of its own behind.
    int nets()
    {
        int n = 0;
        for (Net* net = Dsn_Of(w_)->nets.head; net; net = net->next)
            ++n;
        return n;
    }
    Layer* layer_ = nullptr;
    Net* x_ = nullptr;
    Net* y_ = nullptr;
};

TEST_F(AddWireTest, AWireCrossingATrackMergedIntoTheOtherNetGetsAJunctionInBoth)
{
    const int before = nets();
    // Checking 1001 keeps the net that was met. The wire starts in a net of its own, which then
    // merges into X; comparing with the pointer x_ shows that X itself survived and was not made
    // anew.
    UiResponder_SetCheck(UiResponder_AnswerDialog("MERGE_NET_DLG"), 1001, 1);
    Cmd_Start(w_, 200);
    pt(500000, -100000);
    pt(500000, 100000); // crosses X at (500000, 0)
    end();
    ASSERT_EQ(Net_FindByName(w_, "X"), x_);
    ASSERT_EQ(x_->objects->count, 2);
    // The track is not split: it stays one item with a new vertex at the crossing, and the wire
    // gets one at the same point.
    EXPECT_EQ(path(Item_First(x_->objects)), "(0,0)(500000,0)(1000000,0)");
    EXPECT_EQ(path(Item_Last(x_->objects)), "(500000,-100000)(500000,0)(500000,100000)");
    EXPECT_EQ(nets(), before); // the wire's own net merged away
}

TEST_F(AddWireTest, KeepingTheWiresNetMovesTheTrackIntoIt)
{
    UiResponder_AnswerDialog("MERGE_NET_DLG"); // the first choice: the wire's net
    Cmd_Start(w_, 200);
    pt(500000, -100000);
    pt(500000, 100000);
    end();
    EXPECT_EQ(Net_FindByName(w_, "X"), nullptr);
}

TEST_F(AddWireTest, ASegmentReachingTwoNetsOrACancelledMergeIsDropped)
{
    const int before = nets();
    Cmd_Start(w_, 200);
    pt(500000, -100000);
    // Runs from y = -100000 to 300000 and so crosses both tracks in one segment. It is dropped
    // without a merge dialog, and the wire's own empty net goes as well.
    pt(500000, 300000); // X and Y
    end();
    EXPECT_EQ(nets(), before);
    EXPECT_EQ(x_->objects->count, 1);
    EXPECT_EQ(y_->objects->count, 1);
    UiResponder_Press(UiResponder_AnswerDialog("MERGE_NET_DLG"), kIdCancel);
    Cmd_Start(w_, 200);
    pt(500000, -100000);
    pt(500000, 100000);
    end();
    EXPECT_EQ(nets(), before);
    // The junction must not stay in X's track when the merge is cancelled.
    EXPECT_EQ(path(Item_First(x_->objects)), "(0,0)(1000000,0)");
}

TEST_F(AddWireTest, AWireStartedOnATrackContinuesItsNetAndAnNcLayerTakesNone)
{
    Cmd_Start(w_, 200);
    // Starting on a track takes over its net, so no merge dialog is needed and none is scripted.
    pt(1000000, 0); // the end of X's track
    pt(1000000, -300000);
    pt(1200000, -300000);
    end();
    ASSERT_EQ(x_->objects->count, 2);
    EXPECT_EQ(path(Item_Last(x_->objects)), "(1000000,0)(1000000,-300000)(1200000,-300000)");
    layer_->type = kLayerTypeNc;
    Cmd_Start(w_, 200);
    EXPECT_EQ(w_->command->commandId, 0);
}

} // namespace

namespace add_tools_test {

TEST_F(AddWireTest, ChangingTheLayerBetweenTwoPointsPlacesAViaAndStartsANewPiece)
{
    w_->view->currentPadstack = d_.viaPad;
    Layer* other = Layer_GetOrCreate(w_->layers, 46);
    other->type = 0;
    Cmd_Start(w_, 200);
    pt(1000000, 0);
    pt(1000000, -300000);
    // Changing the drawing layer while the wire runs takes effect at the next pick: the via goes
    // to the last point, (1000000, -300000), and the new piece starts there on layer 46.
    w_->drawAttr->layer = other;
    pt(1300000, -300000);
    end();
    // X's own track and the two pieces of the wire, one on each layer.
    ASSERT_EQ(x_->objects->count, 3);
    EXPECT_EQ(path(Item_Last(x_->objects)), "(1000000,-300000)(1300000,-300000)");
    EXPECT_EQ(Item_GetLayer(Item_Last(x_->objects)), other);
    ASSERT_EQ(x_->vias->count, 1);
    EXPECT_EQ(Via_First(x_->vias)->x, 1000000);
    EXPECT_EQ(Via_First(x_->vias)->y, -300000);
}

TEST_F(AddWireTest, PointUndoStopsAtTheLastConnection)
{
    UiResponder_SetCheck(UiResponder_AnswerDialog("MERGE_NET_DLG"), 1001, 1); // X survives
    Cmd_Start(w_, 200);
    pt(500000, -100000);
    pt(500000, -50000);
    pt(600000, -50000);
    EXPECT_EQ(w_->command->stepUndoOffered, 1);
    // Takes back the point at (600000, -50000), so the wire goes on from (500000, -50000) and the
    // next segment is vertical again.
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    pt(500000, 100000); // crosses X: the connection
    // A connection has merged nets and added junctions, so taking back single points stops here.
    // The next point can be taken back again, but no further than this one.
    EXPECT_EQ(w_->command->stepUndoOffered, 0);
    pt(700000, 100000);
    EXPECT_EQ(w_->command->stepUndoOffered, 1);
    Cmd_SendEvent(w_, 0, 0, kCmdEventUndo);
    EXPECT_EQ(w_->command->stepUndoOffered, 0);
    end();
    EXPECT_EQ(path(Item_Last(x_->objects)), "(500000,-100000)(500000,-50000)(500000,0)(500000,100000)");
}

} // namespace

namespace add_tools_test {

TEST_F(AddWireTest, AWireCrossingAnArcGetsAJunctionAtEachCrossingInOrder)
{
    Undo_PushTag(w_, 0);
    DrawAttr a{layer_, -1, 0, 1000};
    // A half circle of Y above (500000, 500000): the wire from left to right crosses it twice.
    Item_CreateArc(w_, y_->objects, 500000, 500000, 100000, 600000, 500000, 400000, 500000, &a, y_, 1);
    Undo_PopTag(w_);
    UiResponder_SetCheck(UiResponder_AnswerDialog("MERGE_NET_DLG"), 1001, 1);
    Cmd_Start(w_, 200);
    pt(300000, 550000);
    pt(700000, 550000);
    end();
    ASSERT_EQ(y_->objects->count, 3);
    const std::string wire = path(Item_Last(y_->objects));
    // The exact crossings depend on rounding, so just the leading digits are compared; their order
    // still proves that junctions are sorted along the wire.
    EXPECT_EQ(wire.rfind("(300000,550000)(4", 0), 0u) << wire;
    EXPECT_NE(wire.find(")(5"), std::string::npos) << wire;
    EXPECT_EQ(Vtx_ListCount(Item_GetVertices(Item_Last(y_->objects))), 4) << wire;
}

TEST_F(AddWireTest, AWireTouchingAPolygonOfAnotherNetMergesIt)
{
    Undo_PushTag(w_, 0);
    Net* pour = Net_FindOrCreate(w_, "POUR");
    DrawAttr a{layer_, -1, 0, 0};
    Item_CreatePolygon(w_, pour->objects, Vtx_ListFromBox(Box{2000000, 2100000, 2100000, 2000000}), &a, 0, kPolyPlain,
                       pour, 1);
    Undo_PopTag(w_);
    UiResponder_SetCheck(UiResponder_AnswerDialog("MERGE_NET_DLG"), 1001, 1);
    Cmd_Start(w_, 200);
    pt(1900000, 2050000);
    pt(2050000, 2050000); // ends inside
    end();
    // The polygon and the wire. The wire ends inside the area, so touching it is enough and it
    // need not cross to the other side.
    EXPECT_EQ(pour->objects->count, 2);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

TEST_F(AddWireTest, FreeFlashesAndViasOnTheWayJoinTheWiresNet)
{
    DesignData* d = Dsn_Of(w_);
    // The two wires run 200000 apart in y, so the second does not meet what the first one left.
    const struct {
        bool via;
        int32_t y;
    } cases[] = {{false, 3000000}, {true, 3200000}};
    for (const auto& c : cases) {
        Undo_PushTag(w_, 0);
        NetNode* node = nullptr;
        Via* via = nullptr;
        if (c.via) {
            roundPads();
            // The via padstack gets a pad on this layer, so that the wire has something to meet
            // there.
            Pstk_SetPad(d_.viaPad, layer_, 10);
            via = Pstk_AddVia(w_, d->freeVias, 3500000, c.y, d_.viaPad, nullptr);
        } else {
            node = Node_Create(w_, d->freeNodes, 3500000, c.y, layer_, 7, nullptr, 1);
        }
        Undo_PopTag(w_);
        Cmd_Start(w_, 200);
        pt(3000000, c.y);
        pt(4000000, c.y);
        // Joining a free flash or via counts as a connection as much as a merge does, although it
        // asks nothing.
        EXPECT_EQ(w_->command->stepUndoOffered, 0) << "a connection";
        end();
        Net* net = c.via ? via->net : node->net;
        ASSERT_NE(net, nullptr) << c.via;
        EXPECT_EQ(c.via ? net->vias->count : net->nodes->count, 1);
        ASSERT_EQ(net->objects->count, 1);
        const std::string y = std::to_string(c.y);
        // The wire is one item with a vertex at the centre of the flash or via, halfway along.
        EXPECT_EQ(path(Item_First(net->objects)), "(3000000," + y + ")(3500000," + y + ")(4000000," + y + ")");
    }
}

TEST_F(AddWireTest, APinOfAnotherNetWithoutAPadHereDropsTheSegment)
{
    // R1's first pin (GND) is a single pad on the top layer, not on this one: ignored; a padstack
    // pin without a pad on the layer drops the segment.
    Undo_PushTag(w_, 0);
    Pin* pin = d_.r2->pins->first->next;
    Pin_SetPadstack(pin, d_.pinPad);
    pin->kind = kPinPadstack;
    Net* other = Net_FindOrCreate(w_, "OTHER");
    List_Append(w_, other->pins, d_.r2, pin);
    // Net and pin are linked from both sides: the net lists the pin with its component, and the
    // pin names its net.
    Pin_SetNet(pin, other);
    Undo_PopTag(w_);
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(d_.r2, &at);
    UiResponder_AnswerBox("*", kIdOk);
    Cmd_Start(w_, 200);
    // The wire passes straight through the pin's centre, 100000 units to either side.
    pt(at.x - 100000, at.y);
    pt(at.x + 100000, at.y);
    end();
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(UiResponder_Boxes()[0], std::string("[Add Wire] ") + Msg_GetText(313, 6));
    // The dropped segment must not reach the pin's net either.
    EXPECT_EQ(other->objects->count, 0);
}

TEST_F(AddWireTest, TheNetTextNamesTheNextWiresNet)
{
    Cmd_Start(w_, 200);
    EXPECT_EQ(Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "VCC"), 1);
    pt(3000000, 0);
    pt(3100000, 0);
    // Back finishes this wire and leaves the command running, so a new name can be given for the
    // next one.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    Net* vcc = Net_FindByName(w_, "VCC");
    ASSERT_NE(vcc, nullptr);
    EXPECT_EQ(vcc->objects->count, 1);
    // An existing name is asked about: Yes draws on it.
    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "VCC"), 1);
    pt(3000000, 100000);
    pt(3100000, 100000);
    end();
    EXPECT_EQ(vcc->objects->count, 2);
    // The single box is the question about the existing name; the first use of VCC made a new net
    // and asked nothing.
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_EQ(Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "TWO WORDS"), 0);
    // Names with a space and names of 16 characters are both refused.
    EXPECT_EQ(Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "SIXTEEN_LETTERS_"), 0);
}

TEST_F(AddWireTest, ANameGivenWhileSuspendedRenamesOrMergesTheWiresNet)
{
    Cmd_Start(w_, 200);
    pt(3000000, 0);
    pt(3100000, 0);
    // While the command is suspended, a name applies to the wire already drawn and not to the next
    // one. A new name renames the wire's net; the name of an existing net asks and, on Yes, merges
    // the wire into it.
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "RENAMED");
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    Net* renamed = Net_FindByName(w_, "RENAMED");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->objects->count, 1);
    UiResponder_AnswerBox("*", kIdYes);
    Cmd_SendEvent(w_, 0, 0, kCmdEventSuspend);
    Cmd_RunOp(w_, 10169, 0, 0, 0, 0, 0, "Y");
    Cmd_SendEvent(w_, 0, 0, kCmdEventResume);
    // The wire goes on after both changes as the same item, which now belongs to Y and holds all
    // three points.
    pt(3200000, 0);
    end();
    EXPECT_EQ(Net_FindByName(w_, "RENAMED"), nullptr);
    EXPECT_EQ(y_->objects->count, 2);
    EXPECT_EQ(path(Item_Last(y_->objects)), "(3000000,0)(3100000,0)(3200000,0)");
}

} // namespace

namespace add_tools_test {

// Runs get ids from 1 upwards. An unknown id gives layer -1 and parameter 0; the layer needs -1
// because 0 is a real layer, as run 2 shows. After BridgeRun_FreeAll the ids start at 1 again, so
// an id kept from before could then name another run. Without a workspace, adding gives -1.
TEST_F(AddToolsTest, BridgeRunsAreNumberedOnAndLookedUpById)
{
    EXPECT_EQ(BridgeRun_Layer(w_, 1), -1);
    EXPECT_EQ(BridgeRun_Parameter(w_, 1), 0);
    EXPECT_EQ(BridgeRun_Add(w_, 3, 254000), 1);
    EXPECT_EQ(BridgeRun_Add(w_, 0, 127000), 2);
    EXPECT_EQ(BridgeRun_Layer(w_, 2), 0);
    EXPECT_EQ(BridgeRun_Parameter(w_, 1), 254000);
    EXPECT_EQ(BridgeRun_Layer(w_, 3), -1);
    BridgeRun_FreeAll(w_);
    EXPECT_EQ(BridgeRun_Layer(w_, 1), -1);
    EXPECT_EQ(BridgeRun_Add(w_, 5, 1), 1);
    EXPECT_EQ(BridgeRun_Add(nullptr, 5, 1), -1);
}

} // namespace
