#pragma once
// The board of the analysis tests with the fabrication checks registered and only the chosen
// layers shown; the checks' handlers, repairs and template services put back afterwards.
#include <initializer_list>

#include "analysis/ana_board.h"
#include "apertures/ap_services.h"
#include "dfm/dfm_module.h"
#include "dispatch/cmd_registry.h"
#include "drc/err_panel.h"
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
    void showOnly(std::initializer_list<Layer*> shown)
    {
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, 1);
        for (Layer* l : shown)
            if (l)
                Layer_SetState(l, 0);
    }
};
