#include <vector>

#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_offset_path.h"
#include "nctools/nc_path_edit.h"
#include "nctools/nc_seg_arcs.h"
#include "nctools/nc_segregate.h"
#include "nctools/nc_mill_tab_cmd.h"
#include "nctools/nc_slot_text.h"
#include "nctools/internal/nc_order_state.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_vertex_edit.h"

void NcTools_Register()
{
    NcAssign_RegisterCommand();
    DrillCreate_RegisterOps();
    NcCircle_RegisterCommands();
    MillTabDlg_RegisterOps();
    NcTblDlg_RegisterCommands();
    NcTblDlg_RegisterListCommands();
    NcTools_RegisterSortOp();
    NcTools_RegisterSortCommands();
    NcTools_RegisterOrderCommands();
    NcTools_RegisterParkDialog();
    NcTools_RegisterViewWithComp();
    NcTools_RegisterUtilityCommands();
    NcTools_RegisterFindCommands();
    NcTools_RegisterMarkCommands();
    NcTools_RegisterMovesCommands();
    NcTools_RegisterSrOrderCommand();
    NcTools_RegisterMillOps();
    NcAna_RegisterDrillCommand();
    NcAna_RegisterMillCommand();
    NcTools_RegisterSegmentsToArcs();
    NcTools_RegisterOffsetOps();
    NcTools_RegisterOffsetCommand();
    NcTools_RegisterSegregateOp();
    NcTools_RegisterSegregateDialog();
    NcTools_RegisterMillPathCommand();
    NcTools_RegisterVertexCommands();
    NcTools_RegisterPathEditCommands();
    NcTools_RegisterSlotTextCommands();
    NcTools_RegisterMillTabCommands();
    G2Nc_RegisterOps();
    G2Nc_RegisterMillOps();
    G2Nc_RegisterCommands();
    NcTools_RegisterNcToGerberOp();
    // The NC editor's current tool table is the active layer's.
    Model_Services().ncSetCurrentTable = [](Workspace* w, NcToolTable* table) {
        Nc_SetCurrentTable(w, Nc_State(w), table);
    };
}

const UiDlgTemplate* NcTools_DialogTemplate(int index)
{
    std::vector<const UiDlgTemplate*> all;
    NcAssign_Templates(all);
    DrillCreateDlg_Templates(all);
    MillTabDlg_Templates(all);
    NcTblDlg_TableTemplates(all);
    NcCompTblDlg_Templates(all);
    NcTblDlg_Templates(all);
    DrillSortDlg_Templates(all);
    NcTblDlg_CombineTemplates(all);
    NcTools_SrOrderTemplates(all);
    NcTools_ParkTemplates(all);
    NcTools_PathEditTemplates(all);
    G2Nc_Templates(all);
    G2Nc_ReviewTemplates(all);
    NcAna_DrillTemplates(all);
    NcAna_MillTemplates(all);
    NcTools_OffsetTemplates(all);
    NcTools_SegregateTemplates(all);
    return index >= 0 && index < static_cast<int>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}
