#pragma once
// A workspace with a design, an NC layer with a tool table, the module's commands and operations
// registered and every recorded operation listed; boxes and dialogs answered by the responder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/sel_item.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_state.h"
#include "nctools/nc_tools.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"

inline std::vector<std::string>& RecordedOps()
{
    static std::vector<std::string> ops;
    return ops;
}

inline void RecordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                     const char* text)
{
    RecordedOps().push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                            std::to_string(a3) + " " + std::to_string(a4) + " " + std::to_string(a5) +
                            (text ? std::string(" \"") + text + "\"" : std::string()));
}

// The shell links a table to a layer by this operation; the tests link it the same way.
inline uint8_t AssignTableOp(Workspace* w, const CmdOpCall& call)
{
    Layer* layer = Layer_Find(w->layers, call.a[0]);
    if (!layer)
        return 0;
    Layer_SetNcToolTable(w, layer, NcTool_FindTable(NcTool_GetTableList(w), call.a[1]));
    return 1;
}

class NcToolsTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        UiResponder_Clear();
        Cmd_ResetHandlers();
        NcTools_Register();
        // The tool-table operations the dialogs commit through, as the program registers them.
        Nc_RegisterStateOps();
        Cmd_RegisterOp(10748, AssignTableOp);
        RecordedOps().clear();
        MacJournal journal {};
        journal.recordOp = RecordOp;
        Cmd_MacSetJournal(&journal);
        Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1006 ? ".rpt" : ".drl"; };
        layer_ = Layer_GetOrCreate(w_->layers, 3);
        layer_->type = kLayerTypeNc;
        if (!layer_->ncElements)
            layer_->ncElements = Node_NewList();
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Tools");
        layer_->ncTable = table_;
        w_->drawAttr->layer = layer_;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        UiResponder_Clear();
        Gdi_Shutdown();
        NcDesignTest::TearDown();
    }

    // The view's selection lists a test's commands made, and the selection pool, freed before
    // the design goes.
    void freeSelections()
    {
        for (SelList*& list : w_->view->selections) {
            SelList_FreeList(list);
            list = nullptr;
        }
        SelList_ReleasePool();
    }

    NcTool* addTool(NcToolTable* table, int32_t number, int32_t type, int32_t size)
    {
        NcTool* t = NcTool_GetOrAddToolByNumber(table, number);
        t->type = type;
        t->id = number;
        t->size = size;
        return t;
    }

    NcElement* addElement(int32_t type, int32_t tool, int hits = 1)
    {
        NcElement* e = Nc_NewElement(type, tool, 0);
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, 1000 * i, 0);
        Nc_AppendElement(layer_, e);
        return e;
    }

    std::vector<std::string> opsNumbered(int32_t op) const
    {
        std::vector<std::string> out;
        for (const std::string& s : RecordedOps())
            if (s.rfind(std::to_string(op) + " ", 0) == 0)
                out.push_back(s);
        return out;
    }

    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
};

// Acts inside a modal dialog's own loop once it is up, and sees where the focus is after the Enter
// the action typed (the key-up comes only while the dialog still runs).
struct InDialog {
    const char* name = nullptr;
    std::function<void(UiWindow*)> act;
    int stage = 0;
    int focusAfter = 0;
    uintptr_t hook = 0;
};

inline InDialog& inDialog()
{
    static InDialog d;
    return d;
}

inline UiResult actInDialog(int code, UiWParam wParam, UiMsg* msg)
{
    InDialog& d = inDialog();
    UiWindow* dialog = Ui_NextDialogWindow(nullptr);
    if (d.stage == 0 && dialog && std::string(Ui_DialogName(dialog)) == d.name) {
        d.stage = 1;
        d.act(dialog);
    } else if (d.stage == 1 && msg->message == kWmKeyUp && msg->wParam == kVkReturn) {
        d.stage = 2;
        UiWindow* focus = Ui_GetFocus();
        d.focusAfter = focus && Ui_IsWindow(focus) ? Ui_GetWindowId(focus) : 0;
    }
    return Ui_CallNextMsgFilter(d.hook, code, wParam, msg);
}

template <class Run>
void runActing(const char* name, std::function<void(UiWindow*)> act, Run run)
{
    InDialog& d = inDialog();
    d = InDialog {name, std::move(act)};
    d.hook = Ui_InstallMsgFilter(actInDialog);
    Ui_PostMessage(nullptr, kWmApp, 0, 0); // wakes the filter in the dialog's loop
    run();
    Ui_RemoveMsgFilter(d.hook);
}

inline void typeEnterAt(UiWindow* dialog, int id, const char* text)
{
    UiWindow* control = Ui_GetDlgItem(dialog, id);
    if (text)
        Ui_SetWindowText(control, text);
    Ui_SetFocus(control);
    Ui_InputKeyPress(control, kVkReturn);
}
