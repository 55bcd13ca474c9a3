#pragma once
// The fixture of the editing operations' tests: the fixture design with the editing commands,
// Sectorize, Break at Vertex and the origin commands registered (a derived fixture adds more), object snap
// off and the view of the edit session. The operations a test runs through the road are captured
// as the macro journal receives them (Cmd_RunOp writes every operation there before it acts), so
// that a test can replay exactly those records on a fresh design.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "edit/change/chg_sector.h"
#include "edit/xform/org_commands.h"
#include "edit/xform/xf_move_all.h"
#include "edit_golden.h"
#include "journal/undo_journal.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"

// An operation (op and its arguments) or, with op 0, an event of command `a[3]` (x, y, event).
struct EditRecordedOp {
    int32_t op;
    int32_t a[5];
};

// Process-wide: the macro journal takes plain function pointers, so the records of the running
// test are kept here; each test starts with an empty list.
inline std::vector<EditRecordedOp>& EditOps_RecordedOps()
{
    static std::vector<EditRecordedOp> ops;
    return ops;
}

class EditOpsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        EditSession_Register();
        registerCommands();
        Org_RegisterChangeOriginOp();
        build();
        EditOps_RecordedOps().clear();
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                              const char*) { EditOps_RecordedOps().push_back({op, {a1, a2, a3, a4, a5}}); };
        journal.recordEvent = [](Workspace* w, int32_t x, int32_t y, int32_t event) {
            EditOps_RecordedOps().push_back({0, {x, y, event, w->command->commandId, 0}});
        };
        Cmd_MacSetJournal(&journal);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        Edit_Services().resetAll();
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown();
        Msg_CloseCatalog();
    }
    // The commands under test; a derived fixture adds its module's.
    virtual void registerCommands()
    {
        Chg_RegisterSectorize();
        Org_RegisterCommands();
    }
    void build()
    {
        Fixture_Build(&d_);
        w_ = d_.w;
        EditSession_Prepare(w_);
        w_->interactive = 1;
    }
    // A fresh fixture design, played as a macro plays (no questions asked).
    void rebuild()
    {
        Fixture_Destroy(&d_);
        build();
        w_->interactive = 0;
    }
    // Replays the operations recorded so far on a fresh design; answers the dump afterwards.
    std::string replayOnFreshDesign()
    {
        const std::vector<EditRecordedOp> ops = EditOps_RecordedOps();
        rebuild();
        for (const EditRecordedOp& r : ops) {
            if (r.op != 0)
                Cmd_DispatchOp(w_, r.op, r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], nullptr);
            else if (r.a[2] == kCmdEventStart)
                Cmd_Start(w_, r.a[3]);
            else
                Cmd_SendEvent(w_, r.a[0], r.a[1], r.a[2]);
        }
        return dump();
    }
    std::string dump() { return Golden_Dump(w_); }
    // The golden difference; TRAZEL_UPDATE_GOLDENS=1 writes the actual one first.
    static std::string golden(const std::string& name, const std::string& actual)
    {
        if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
            std::ofstream(Test_DataPath("/edit/" + name + ".diff"), std::ios::binary) << actual;
        return Golden_Read(name);
    }
    uint8_t runOp(int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0)
    {
        return Cmd_RunOp(w_, op, a1, a2, a3, a4, 0, nullptr);
    }
    // Undo of a step the operation did not make: the journal holds nothing to take back.
    bool journalEmpty()
    {
        const std::string before = dump();
        Undo_UndoStep(w_);
        return dump() == before;
    }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
};
