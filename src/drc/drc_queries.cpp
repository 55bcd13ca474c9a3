// The macro queries the checks answer: the last histogram's four counts, the current rule pass,
// and the D-code an NC tool's hits are drawn with.
#include "drc/drc_queries.h"

#include "apertures/ap_nc_tool.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "drc/drc_check.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

// Each handler takes the workspace and answers with a Long. The histogram band and the way a tool
// is looked up are template arguments, so one body serves several query names; DrcQry_Register
// ties the names to the handlers. Both legend queries end in DrcQry_ToolLegend and differ only in
// where the tool comes from: the current table and tool of the NC state, or the table and tool the
// macro query points at.
template <int Band>
void qHisto(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, DrcHisto_GetCount(w, Band));
}

void qCurrentPass(Workspace* w, BasValue* r)
{
    const DrcSettings* s = DrcData_Settings(w);
    Bas_SetLong(r, s ? s->currentPassId : -1);
}

const NcTool* editorTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? NcTool_FindTool(s->currentTable, s->currentTool) : nullptr;
}

const NcTool* queryTool(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return NcTool_FindTool(NcTool_FindTable(d ? d->ncToolTables : nullptr, Mac_QueryTable(w)), Mac_QueryTool(w));
}

template <const NcTool* (*Tool)(Workspace*)>
void qLegend(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, DrcQry_ToolLegend(w, Tool(w)));
}

} // namespace

int32_t DrcQry_ToolLegend(Workspace* w, const NcTool* tool)
{
    DcodeTable* table = tool ? Dcode_TableOf(w) : nullptr;
    Aperture* ap = table ? Ap_NewOfNcTool(tool) : nullptr;
    if (!ap)
        return 0;
    // This can add an entry, so merely asking for a legend may change the D-code table. The
    // temporary aperture is deleted on both outcomes, and a negative index is answered as 0.
    const int32_t index = Dcode_FindOrAdd(table, ap, -1);
    Ap_Delete(ap);
    return index >= 0 ? ApBase_DcodeIndexToNumber(index) : 0;
}

void DrcQry_Register()
{
    Mac_SetQueryHandler("histo1!", qHisto<0>);
    Mac_SetQueryHandler("histo2!", qHisto<1>);
    Mac_SetQueryHandler("histo3!", qHisto<2>);
    Mac_SetQueryHandler("histo4!", qHisto<3>);
    Mac_SetQueryHandler("drc_CurrentPassId!", qCurrentPass);
    Mac_SetQueryHandler("drilllegend!", qLegend<editorTool>);
    Mac_SetQueryHandler("dbq_drilllegend!", qLegend<queryTool>);
}
