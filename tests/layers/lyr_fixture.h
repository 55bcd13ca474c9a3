#pragma once
// The fixture of the layer commands' tests: the fixture design (layers 1 to 6 as the user counts:
// top, inner, plane, bottom, silk, NC) with the layer commands and the model's operations
// registered. Every operation a test runs through the road is captured as the macro journal
// receives it, text included, so that a test can replay exactly those records on a fresh design
// as a played macro would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "layers/layers.h"
#include "layers/lyr_services.h"
#include "model/model_ops.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"

struct LyrTestOp {
    int32_t op;
    int32_t a[5];
    std::string text;
    bool hasText;
};

// Process-wide: the macro journal takes plain function pointers, so the records of the running
// test are kept here; each test starts with an empty list.
inline std::vector<LyrTestOp>& LyrTest_Ops()
{
    static std::vector<LyrTestOp> ops;
    return ops;
}

// The top layer as the shell would keep it, for the tests' services.
inline Layer*& LyrTest_Top()
{
    static Layer* top = nullptr;
    return top;
}

class LayerCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        EditSession_Register();
        Model_RegisterOps();
        LyrCmd_RegisterAll();
        LyrTest_Top() = nullptr;
        LyrCmd_Services().topLayer = [](Workspace*) { return LyrTest_Top(); };
        LyrCmd_Services().setTopLayer = [](Workspace*, Layer* l) { LyrTest_Top() = l; };
        build();
        LyrTest_Ops().clear();
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                              const char* text) {
            LyrTest_Ops().push_back({op, {a1, a2, a3, a4, a5}, text ? text : "", text != nullptr});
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
        LyrCmd_Services().resetAll();
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown();
        Msg_CloseCatalog();
    }
    void build()
    {
        Fixture_Build(&d_);
        w_ = d_.w;
        EditSession_Prepare(w_);
        w_->interactive = 1;
    }
    // Replays the operations recorded so far on a fresh design, as a played macro (no questions).
    std::string replayOnFreshDesign()
    {
        const std::vector<LyrTestOp> ops = LyrTest_Ops();
        Fixture_Destroy(&d_);
        LyrTest_Top() = nullptr;
        build();
        w_->interactive = 0;
        for (const LyrTestOp& r : ops)
            Cmd_DispatchOp(w_, r.op, r.a[0], r.a[1], r.a[2], r.a[3], r.a[4], r.hasText ? r.text.c_str() : nullptr);
        return dump();
    }
    std::string dump() { return Dump_Design(w_); }
    // The golden difference; TRAZEL_UPDATE_GOLDENS=1 writes the actual one first.
    static std::string golden(const std::string& name, const std::string& actual)
    {
        const std::string path = Test_DataPath("/layers/" + name + ".diff");
        if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
            std::ofstream(path, std::ios::binary) << actual;
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    uint8_t runOp(int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, int32_t a5 = 0,
                  const char* text = nullptr)
    {
        return Cmd_RunOp(w_, op, a1, a2, a3, a4, a5, text);
    }
    // The layers of the current list as "number:name" in list order.
    std::string layerOrder()
    {
        std::string out;
        for (const Layer* l = w_->layers->head; l; l = l->next)
            out += std::to_string(l->number) + ":" + l->name + " ";
        return out;
    }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
};
