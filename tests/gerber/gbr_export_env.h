#pragma once
// What the tests of the export command share: the fixture design with the writers and the
// operations the command runs registered and the responder's queue empty, and the dialog row a
// layer stands in.
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export_dialog.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_write_services.h"
#include "model/model_ops.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"

// The row of the layer in the export dialog of command 130; -1 for none.
inline int GbrTest_ExportRowOf(Workspace* w, const Layer* l)
{
    const std::vector<GbrExportRecord> records = Gbr_ExportRecords(w, kGbrCmdExport);
    for (size_t k = 0; k < records.size(); ++k)
        if (records[k].number == l->number)
            return static_cast<int>(k);
    return -1;
}

class GbrExportCommandTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        saved_ = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Model_RegisterOps();
        Gbr_RegisterExportOps();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }

    SvcTable::Saved saved_;
};
