#pragma once
// The board of the analysis tests with the fabrication checks registered and only the chosen
// layers shown; the checks' handlers, repairs and template services put back afterwards.
#include <initializer_list>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/ap_services.h"
#include "dfm/dfm_module.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"

class DfmBoardTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        Cmd_ResetHandlers();
        Dfm_RegisterModule();
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, 1);
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        ErrPanel_ResetRepairs();
        Ap_Services().newThermalTemplate = nullptr;
        Ap_Services().releaseThermalTemplate = nullptr;
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown(); // the boxes' and dialogs' fonts
        AnaBoardTest::TearDown();
    }
    uint8_t op(int32_t number, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, int32_t a5 = 0)
    {
        return Cmd_DispatchOp(w, number, a1, a2, a3, a4, a5, nullptr);
    }
    // The records of the kind that are not deleted, in list order.
    std::vector<AnalysisResult> liveRecords(int kind)
    {
        std::vector<AnalysisResult> out;
        for (const AnalysisResult& r : Err_List(w, kind)->records)
            if (!r.deleted)
                out.push_back(r);
        return out;
    }
    void showOnly(std::initializer_list<Layer*> shown)
    {
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, 1);
        for (Layer* l : shown)
            if (l)
                Layer_SetState(l, 0);
    }
};
