#pragma once
// The fixture design extended with every record the design file carries besides the model's
// items and layers: composites, layer sets, notes, a font, text styles, settings and view options,
// layer file names and flags. Every byte of design memory must come back when it is destroyed.
#include <gtest/gtest.h>

#include <string>

#include "apertures/ap_module.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/gdi/gdi_dc.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

void DsnTest_AddFileRecords(FixtureDesign* f);
std::string DsnTest_Save(Workspace* w);
DsnReadResult DsnTest_Read(Workspace* w, const std::string& text);
// A read as File > Open makes it (quiet 0: meter and messages) or with another quiet flag.
DsnReadResult DsnTest_ReadNamed(Workspace* w, const std::string& text, const char* name, int quiet);
std::string DsnTest_ReadData(const char* name);
// Gives the model the NC data's services (freeing and queries of NC elements).
inline void DsnTest_AddNcServices()
{
    NcData_AddModelServices();
}
// Gives the fixture's NC layer a table of its own (number 1, type Either) with the drill tools 1
// and 2 of the sizes and ids given.
struct DsnTestTool {
    int32_t size;
    int32_t id;
};
inline NcToolTable* DsnTest_GiveNcLayerTools(FixtureDesign* f, DsnTestTool one, DsnTestTool two)
{
    NcToolTable* table = Nc_NewToolTable(f->w, 1);
    table->type = kNcTypeEither;
    f->nc->ncTable = table;
    int32_t number = 1;
    for (const DsnTestTool& t : {one, two}) {
        NcTool* tool = Nc_AddTool(table, number++, t.size);
        tool->id = t.id;
        tool->type = kNcTypeDrill;
    }
    return table;
}

class DsnTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Ap_RegisterModule();
        Dsn_RegisterServices();
        NcData_RegisterServices();
        dataBefore_ = Mem_DataTotal();
        Fixture_Build(&f_);
        w_ = f_.w;
        DsnTest_AddFileRecords(&f_);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Msg_CloseCatalog();
        Gdi_Shutdown(); // a read may show a notice box, whose text takes the font engine up
        EXPECT_EQ(Mem_DataTotal(), dataBefore_) << "design memory left allocated or freed twice";
    }

    std::string save() { return DsnTest_Save(w_); }
    DsnReadResult read(const std::string& text) { return DsnTest_Read(w_, text); }

    FixtureDesign f_;
    Workspace* w_ = nullptr;
    int64_t dataBefore_ = 0;
};
