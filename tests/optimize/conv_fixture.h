#pragma once
// What the tests of the polygon conversion commands share: a design with the selection and snap
// services, one shown layer, the operations and events the macro journal records, and a second
// design for their replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_services.h"
#include "apertures/dcode_plain.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "edit/edit_services.h"
#include "gerber/gbr_test_env.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace conv_test {

constexpr int32_t kMil = 12700;
constexpr double kPi = 3.14159265358979323846;

struct Recorded {
    int32_t op; // 0 for an event: a holds x, y and the event
    int32_t a[3];
    std::string text;
};

// Process-wide: the macro journal and the prompt service take plain function pointers.
inline std::vector<Recorded>& Conv_Recorded()
{
    static std::vector<Recorded> ops;
    return ops;
}
inline std::string& Conv_LastPrompt()
{
    static std::string prompt;
    return prompt;
}

// A headless main window given to the design's workspace, so that the progress meter is shown (and
// its Cancel can be pressed through the responder).
class MeterWindow {
public:
    void attach(Workspace* w)
    {
        UiClass mainClass{"ConvMeterMain", Ui_DefWindowProc, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass);
        main_ = Ui_CreateWindow("ConvMeterMain", "Main", kWsOverlappedWindow | kWsVisible, 0, 0, 800, 600, nullptr, 0,
                                nullptr);
        window_.mainWindow = main_;
        w_ = w;
        saved_ = w->window;
        w->window = &window_;
        program() = w;
        Ui_DialogShell().programWorkspace = [] { return program(); };
    }
    void detach()
    {
        Meter_Close();
        Meter_Reset();
        Ui_DialogShell().resetAll();
        if (w_)
            w_->window = saved_;
        if (main_)
            Ui_DestroyWindow(main_);
        Ui_ModelessClear();
        w_ = nullptr;
        main_ = nullptr;
    }

private:
    static Workspace*& program()
    {
        static Workspace* p = nullptr;
        return p;
    }
    UiWindow* main_ = nullptr;
    WsWindowBlock window_{};
    WsWindowBlock* saved_ = nullptr;
    Workspace* w_ = nullptr;
};

class ConvTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        GbrDesignTest::SetUp();
        Snap_RegisterServices();
        showOnlyLayer();
        UiResponder_Clear();
        Conv_Recorded().clear();
        Conv_LastPrompt().clear();
        Edit_Services().showPrompt = [](Workspace*, const char* text) { Conv_LastPrompt() = text ? text : ""; };
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        GbrDesignTest::TearDown();
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        Edit_Services().showPrompt.reset();
    }
    void showOnlyLayer()
    {
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    }
    void record()
    {
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t, int32_t,
                              const char* text) { Conv_Recorded().push_back({op, {a1, a2, a3}, text ? text : ""}); };
        journal.recordEvent = [](Workspace*, int32_t x, int32_t y, int32_t event) {
            Conv_Recorded().push_back({0, {x, y, event}, ""});
        };
        Cmd_MacSetJournal(&journal);
    }
    // The recording so far, the journal stopped.
    std::vector<Recorded> stopRecording()
    {
        Cmd_MacSetJournal(nullptr);
        return Conv_Recorded();
    }
    // A fresh design in place of the first, its one layer shown.
    void secondDesign()
    {
        Fixture_Destroy(&f);
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        w = f.w;
        table = Dcode_TableOf(w);
        layer = Layer_AppendNew(w->layers);
        w->drawAttr->layer = layer;
        showOnlyLayer();
        UiResponder_Clear();
    }
    // Plays the recording as a macro does: the command started, its events and operations.
    void replay(int32_t command, const std::vector<Recorded>& ops)
    {
        w->interactive = 0;
        Cmd_Start(w, command);
        for (const Recorded& r : ops) {
            if (r.op == 0)
                Cmd_SendEvent(w, r.a[0], r.a[1], r.a[2]);
            else
                Cmd_RunOp(w, r.op, r.a[0], r.a[1], r.a[2], 0, 0, r.text.empty() ? nullptr : r.text.c_str());
        }
    }
    bool boxShown(int module, int number) const
    {
        for (const std::string& b : UiResponder_Boxes())
            if (b.find(Msg_GetText(module, number)) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace conv_test
