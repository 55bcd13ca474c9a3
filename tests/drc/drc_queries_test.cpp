// The macro queries the checks answer, called as a macro calls them: each histogram band's count
// under its own name, the current rule pass, and the D-code an NC tool is drawn with, entered in
// the D-code table once by its display shape and size.
#include <gtest/gtest.h>

#include "apertures/ap_moire.h"
#include "core/app_workspace.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "drc/drc_check.h"
#include "drc/drc_queries.h"
#include "model/aperture_base.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "script/bas_value.h"
#include "script/mac_query.h"
#include "drc_design_fixture.h"

namespace {

class DrcQueryTest : public DrcDesignTest {
protected:
    int32_t query(const char* name)
    {
        BasValue v{};
        EXPECT_EQ(Mac_CallQuery(w_, Mac_FindQuery(name), &v), kBasLong) << name;
        return v.l;
    }
};

TEST_F(DrcQueryTest, EachHistogramQueryReadsItsOwnBand)
{
    DrcHisto_ResetCount(w_);
    const int adds[4] = {3, 0, 1, 2};
    for (int band = 0; band < 4; ++band)
        for (int n = 0; n < adds[band]; ++n)
            DrcHisto_AddCount(w_, band);
    DrcHisto_AddCount(w_, 4); // no band: counted nowhere
    EXPECT_EQ(query("histo1!"), 3);
    EXPECT_EQ(query("histo2!"), 0);
    EXPECT_EQ(query("histo3!"), 1);
    EXPECT_EQ(query("HISTO4!"), 2) << "names are found without regard to case";
}

TEST_F(DrcQueryTest, CurrentPassIdIsTheSettingsOne)
{
    s_->currentPassId = -1;
    EXPECT_EQ(query("drc_CurrentPassId!"), -1);
    s_->currentPassId = 7;
    EXPECT_EQ(query("drc_currentpassid!"), 7);
}

// Two tools: a bare round one at its own size, a target at its display size; a second call finds the entry
// the first made; no tool answers 0 and enters nothing.
TEST_F(DrcQueryTest, ToolLegendEntersTheDisplayApertureOnce)
{
    NcToolTable* table = NcTool_AddTable(w_, NcTool_GetTableList(w_), 3);
    ASSERT_NE(table, nullptr);
    NcTool* round = NcTool_AddToolNextNumber(table);
    round->size = 254000;
    round->displaySize = 0; // a bare tool: drawn at its own size
    NcTool* target = NcTool_AddToolNextNumber(table);
    target->size = 254000;
    target->displaySize = 508000;
    NcTool_SetShape(target, kNcShapeTarget);
    DcodeTable* dcodes = Dcode_TableOf(w_);
    const int32_t before = Dcode_HighestIndex(dcodes);

    const int32_t first = DrcQry_ToolLegend(w_, round);
    ASSERT_GT(first, 0);
    EXPECT_EQ(DrcQry_ToolLegend(w_, round), first);
    const Aperture* ap = Dcode_GetAperture(dcodes, ApBase_DcodeNumberToIndex(first));
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeRound);
    EXPECT_EQ(ap->GetSizeX(), 254000);

    const int32_t second = DrcQry_ToolLegend(w_, target);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    ap = Dcode_GetAperture(dcodes, ApBase_DcodeNumberToIndex(second));
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeTarget);
    EXPECT_EQ(ap->GetSizeX(), 508000) << "drawn at its display size";

    const int32_t highest = Dcode_HighestIndex(dcodes);
    EXPECT_EQ(DrcQry_ToolLegend(w_, nullptr), 0);
    EXPECT_EQ(Dcode_HighestIndex(dcodes), highest);
    EXPECT_GT(highest, before);
    NcTool_DeleteTable(w_, NcTool_GetTableList(w_), &table);
}

// The plain form reads the NC editor's current tool, the "dbq_" form the query context's tool;
// a missing tool, and a missing workspace, answer 0 (and no current pass, -1).
TEST_F(DrcQueryTest, DrillLegendQueriesReadTheirOwnTool)
{
    NcToolTable* table = NcTool_AddTable(w_, NcTool_GetTableList(w_), 3);
    ASSERT_NE(table, nullptr);
    NcTool* small = NcTool_AddToolNextNumber(table);
    small->displaySize = 254000;
    NcTool* large = NcTool_AddToolNextNumber(table);
    large->displaySize = 762000;
    Mac_SetQueryTable(w_, table->number);
    Mac_SetQueryTool(w_, large->number);
    NcState* const own = Nc_State(w_);
    NcState editor{};
    editor.currentTable = table;
    editor.currentTool = small->number;
    Core_SetRecord(w_, kWsSlotNcState, &editor, nullptr); // the NC editor's state, with its current table and tool
    const int32_t queried = query("dbq_drilllegend!");
    const int32_t current = query("drilllegend!");
    EXPECT_EQ(queried, DrcQry_ToolLegend(w_, large));
    EXPECT_EQ(current, DrcQry_ToolLegend(w_, small));
    EXPECT_NE(queried, current);
    Mac_SetQueryTool(w_, 99);
    EXPECT_EQ(query("dbq_drilllegend!"), 0) << "no tool 99";
    editor.currentTable = nullptr;
    EXPECT_EQ(query("drilllegend!"), 0);
    Core_SetRecord(w_, kWsSlotNcState, own, nullptr);
    const struct {
        const char* name;
        int32_t value;
    } withoutWorkspace[] = {{"drilllegend!", 0}, {"dbq_drilllegend!", 0}, {"histo1!", 0}, {"drc_CurrentPassId!", -1}};
    for (const auto& row : withoutWorkspace) {
        BasValue v{};
        ASSERT_EQ(Mac_CallQuery(nullptr, Mac_FindQuery(row.name), &v), kBasLong) << row.name;
        EXPECT_EQ(v.l, row.value) << row.name;
    }
    NcTool_DeleteTable(w_, NcTool_GetTableList(w_), &table);
}

} // namespace
