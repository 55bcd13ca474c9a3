#pragma once
// The fixture design with the DRC operations registered, the catalogue open and the responder
// cleared; violations between two rectangles on layers made in code.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_ops.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

class DrcDesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        w_ = f_.w;
        s_ = DrcData_Settings(w_);
        if (!s_->items)
            s_->items = Node_NewList();
        Cmd_ResetHandlers();
        DrcOps_Register();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Gdi_Shutdown(); // the dialogs' fonts
        Cmd_ResetHandlers();
        DrcData_ClearViolations(w_);
        Undo_ResetJournals(w_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Msg_CloseCatalog();
    }
    // A rectangle of the size at x on the layer, in the rule set's object list.
    DrcErrObject item(Layer* layer, int32_t x, int32_t size = 100) const
    {
        DrawAttr attr{layer, 3, 0, 0};
        DrcErrObject o;
        o.type = kDrcObjItem;
        o.layer = layer->number;
        o.item = Item_NewRect(s_->items, x, 0, x + size, size, &attr);
        return o;
    }
    // A violation of the type between rectangles at x and x + 200 on the layers (top by default).
    void add(int32_t type, int32_t x, Layer* first = nullptr, Layer* second = nullptr)
    {
        DrcViolation v;
        v.type = type;
        v.objects[0] = item(first ? first : f_.top, x);
        v.objects[1] = item(second ? second : f_.top, x + 200);
        DrcData_AddViolation(w_, v);
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
    DrcSettings* s_ = nullptr;
};
