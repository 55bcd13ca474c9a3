// Start-up registration of the lower modules' services (they declare, the program provides).
#include "aoi/aoi_draw.h"
#include "shell/app_aoi.h"
#include "shell/app_color_dlg.h"
#include "dfm/dfm_module.h"
#include "drc/bridge_fix.h"
#include "drc/drc_bar.h"
#include "shell/app_modules.h"

#include <algorithm>
#include <climits>
#include <string>

#include "analysis/ana_module.h"
#include "analysis/power_islands.h"
#include "drc/drc_ops.h"
#include "dialogs/dlg_services.h"
#include "drc/lyr_compare.h"
#include "drc/silk_check.h"
#include "drc/drc_shorts.h"
#include "drc/err_panel.h"
#include "drc/err_panel_services.h"
#include "fixture/tp_commands.h"
#include "shell/app_test_points.h"
#include "apertures/ap_module.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_film_box.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/autoimp_services.h"
#include "gerber/gbr_machine_setup.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_zedezivi.h"
#include "odb/odb_commands.h"
#include "odb/odb_ops.h"
#include "odb/odb_services.h"
#include "display/disp_entries.h"
#include "edit/add/add_frame.h"
#include "shell/app_coord_entry.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "fixture/bn_add_probe.h"
#include "fixture/bn_ops.h"
#include "fixture/bn_config_dialogs.h"
#include "fixture/bn_drill.h"
#include "fixture/fp_dialogs.h"
#include "fixture/fp_export.h"
#include "fixture/fp_net_table.h"
#include "fixture/fp_rule_ops.h"
#include "fixture/bn_editor.h"
#include "fixture/bn_services.h"
#include "fixture/bn_toolbar.h"
#include "platform/os/svc_table.h"
#include "edit/arcs/arcs.h"
#include "edit/add/add_text.h"
#include "core/str_text.h"
#include "edit/change/chg_apply.h"
#include "edit/change/chg_frame.h"
#include "edit/change/chg_line_style.h"
#include "edit/change/chg_pick.h"
#include "edit/change/chg_pin_name.h"
#include "edit/change/txt_change.h"
#include "edit/change/chg_rename.h"
#include "layers/lyr_dialogs.h"
#include "layers/lyr_commands.h"
#include "layers/cmp_convert.h"
#include "layers/lyr_scale.h"
#include "edit/change/chg_sector.h"
#include "edit/xform/org_commands.h"
#include "edit/command/edit_cmd.h"
#include "edit/command/edit_spin.h"
#include "edit/command/edit_undo.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "edit/change/chg_attributes.h"
#include "edit/explode/explode_cmd.h"
#include "edit/explode/steprpt_flatten.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "journal/undo_services.h"
#include "library/font_load.h"
#include "library/library.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_flatten.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_ops.h"
#include "panel/pnl_vents.h"
#include "platform/kyvexpe/kyvexpe_services.h"
#include "shell/app_area_select.h"
#include "shell/app_capbuild.h"
#include "shell/app_dcode_dialog.h"
#include "shell/app_dsn_shell.h"
#include "shell/app_find.h"
#include "shell/app_layer_bar.h"
#include "shell/app_library.h"
#include "shell/app_pads_to_padstack.h"
#include "shell/app_part_build.h"
#include "reports/p2p_module.h"
#include "reports/qry_command.h"
#include "reports/prt_module.h"
#include "reports/prt_services.h"
#include "reports/prt_settings.h"
#include "shell/app_macro.h"
#include "shell/app_main.h"
#include "shell/app_measure_box.h"
#include "shell/app_menus.h"
#include "shell/app_panner.h"
#include "shell/app_road.h"
#include "shell/app_services.h"
#include "shell/app_file_menu.h"
#include "shell/app_status.h"
#include "shell/app_version.h"
#include "shell/app_toolbar_edit.h"
#include "shell/app_toolbar_nc.h"
#include "shell/app_ui_tools.h"
#include "shell/app_toolbar.h"
#include "shell/app_toolbar_edit.h"
#include "shell/app_view.h"
#include "shell/app_view_opts.h"
#include "shell/app_window.h"
#include "designdlg/design_dialogs.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_services.h"
#include "dialogs/dlg_meter.h"
#include "designfile/dsn_file.h"
#include "display/disp_cursor.h"
#include "display/disp_flash.h"
#include "edit/shape/vtx_move.h"
#include "edit/shape/xf_place.h"
#include "edit/trim/trim.h"
#include "edit/xform/xf_move_all.h"
#include "edit/xform/xf_transform.h"
#include "walk/walk_services.h"
#include "display/disp_pass.h"
#include "display/disp_services.h"
#include "display/disp_sel.h"
#include "display/disp_view.h"
#include "dialogs/dlg_modeless.h"
#include "model/steprpt.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/meas_cmd.h"
#include "picking/snap_obj.h"
#include "gerber/gbr_drill_export.h"
#include "gerber/gbr_export_dialog.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_plotter_setup.h"
#include "gerber/gbr_write_services.h"
#include "model/layer.h"
#include "model/model_ops.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "translators/cadcore/cad_data.h"
#include "translators/dxf/dxf_export.h"
#include "translators/dxf/dxf_import.h"
#include "translators/ipc350/ipc350_export.h"
#include "translators/ostrel/ostrel_import.h"
#include "translators/ostrel/ostrel_library.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_commands.h"
#include "model/spat_index.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "nc/files/drl_txt.h"
#include "nc/files/nc_import_dialog.h"
#include "nc/files/drl_txt.h"
#include "nc/files/nc_import_ops.h"
#include "nc/nc_sym_drill.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "shell/app_nc_table_menu.h"
#include "paneldata/pnl_data.h"
#include "polyengine/poly_items.h"
#include "optimize/d2f.h"
#include "optimize/raster_vector.h"
#include "optimize/draw_border.h"
#include "optimize/draw_raster.h"
#include "optimize/draw_symbol.h"
#include "optimize/opt_services.h"
#include "shell/app_symbol_dialogs.h"
#include "optimize/pad_isolated.h"
#include "polygons/log_files.h"
#include "raster/ras_bmp.h"
#include "designfile/dsn_poly_pattern.h"
#include "layers/lyr_chooser.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_fill.h"
#include "polygons/covered_data.h"
#include "polygons/over_under.h"
#include "polygons/pad_remove.h"
#include "model/net.h"
#include "model/test_point.h"
#include "translators/trx_services.h"
#include "shell/app_filetypes.h"
#include "shell/app_paths.h"

namespace {

// A rubber band of the view commands (Zoom Window's rectangle, the macro origin's line) anchored
// at the point, or none for shape 0. The cursor is taken off and put back around the change, so
// that the band shown always matches the one stored; while a caller has it hidden, nothing draws.
void setViewRubberBand(Workspace* w, int shape, int32_t x, int32_t y)
{
    GeomPoint at {x, y};
    Cur_Hide(w);
    Cur_SetRubberBand(w, shape ? &at : nullptr, shape ? &at : nullptr, shape);
    Cur_Show(w);
}

// The display engine paints the main window's view and keeps the zoom history; the cursor and
// rubber band ride on the command road's hooks.
void registerDisplay()
{
    App_ShellServices().setRubberBand = setViewRubberBand;
    Cur_RegisterRoadServices();
    Snap_RegisterServices();
    Disp_RegisterWorkspaceServices();
    Disp_RegisterCursorEngine();
    Disp_RegisterFlashCache();
    Disp_Services().highlightCurrent = Find_HiliteDcodeIsOn;
    Disp_Services().runningLine = Edit_DrawnOutline;
    Disp_Services().placedComponent = AddPart_PutDown;
    Disp_Services().viewOverlays = [](Workspace* w) {
        Coord_RedrawReferenceMark(w);
        AoiPick_DrawOverlay(w);
    };
    Ws_AddNewDesignHook(Cur_Reset);
    Inp_Services().measShowStatusText = App_ShowStatusText;
    Inp_Services().measShowInfoBox = App_ShowMeasureReadout;
    Inp_Services().measRebuildToolBar = [](Workspace* w, int measuring) {
        const EditToolBarEntry entries[] = {{kEditTbSpace, 10, 0.0}, {kEditTbControl, 1106, 0.0}};
        if (measuring)
            Tb_ApplyEditLayout(w, entries, 2);
        else
            Tb_BuildForEditor(w);
    };
    Meas_RegisterCommands();

    Inp_Services().showPosition = Sb_ShowPosition;
    Inp_Services().objectSnapChanged = [](Workspace* w) { Sb_InvalidateItem(w, kSbObjectSnap); };
    App_ShellServices().showCursorPosition = Cur_ShowPosition;
    Pan_RegisterWindow();
    // The close-up: 1,270,000 units square (508,000 in the custom aperture editor), fitted to the
    // screen's aspect.
    App_ShellServices().setCloseSize = [](Workspace* w) {
        const double size = w->editorMode == kEditorCustomAperture ? 508000.0 : 1270000.0;
        View_SetWorldSize(w, size, size, w->editorMode);
    };
    App_ShellServices().showGraphicsOffIndicator = [](Workspace* w, int shown) {
        (shown ? Ui_ShowGraphicsOff : Ui_HideGraphicsOff)(w);
    };
}

// The model's requests of the shell and the display: layer bar, menus, title, redraws, editor.
void registerModelShell()
{
    ModelServices& model = Model_Services();
    model.updateLayerBar = [](Workspace* w) { LyrBar_PostRepaint(w ? w : App_CurrentWorkspace()); };
    model.layerDeleted = ViewCmd_ForgetLayer;
    model.drawVertexList = [](Workspace* w, const SList* vertices, const DrawAttr* attr, int mode) {
        Disp_DrawVertexListWithAttr(w, vertices, attr, mode);
    };
    model.menuItemState = [](Workspace* w, int commandId, int state) {
        if (state == kModelMenuEnabled)
            App_EnableMenuItem(w, commandId);
        else if (state == kModelMenuGreyed)
            App_DisableMenuItem(w, commandId);
        else
            App_UncheckMenuItem(w, commandId);
    };
    model.updateTitle = App_UpdateTitle;
    model.redrawAll = ViewCmd_Redraw;
    // Reports and logs open in the external text editor of the preferences.
    model.editTextFile = [](Workspace*, const char* path) { App_EditTextFile(path); };
}

// The error control panel and the DRC results window, closed together.
void closeCheckPanels(Workspace* w)
{
    ErrPanel_Close(w);
    DrcBar_Close(w);
}

// The journal's requests around an undo or redo: the editors' Undo and Redo items, the cursor and
// the repaint.
void registerJournalShell()
{
    UndoServices& undo = Undo_Services();
    undo.setMenuItem = [](Workspace* w, int editor, int command, int enabled) {
        if (enabled)
            App_EnableEditorMenuItem(w, editor, command);
        else
            App_DisableEditorMenuItem(w, editor, command);
    };
    undo.beginReplay = Cur_Hide;
    undo.endReplay = [](Workspace* w, int repaint) {
        if (repaint)
            ViewCmd_Redraw(w);
        Cur_Show(w);
    };
}

} // namespace

void App_RegisterProgram()
{
    App_RegisterModuleServices();
    App_InstallRoad();
    App_RegisterMacroPlayer();
}

void App_RegisterModuleServices()
{
    Spat_RegisterService();
    PnlData_RegisterServices();
    Model_RegisterOps();
    DesignDlg_RegisterCommands();
    Model_RegisterUndoKinds();
    Nl_RegisterOps();
    Nl_RegisterNetlistCommands();
    Trx_Services().chooseFile = Ui_FileDialog;
    Trx_Services().versionText = App_VersionText;
    Trx_Services().showPrompt = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Trx_Services().askSaveChanges = [](Workspace* w, const char* caption) { return File_AskSave(w, caption, kFileAskOpen); };
    Trx_Services().refreshAfterImport = [](Workspace* w) {
        Tb_RefreshLayerList(w);
        Tb_RefreshDcodeList(w);
        ViewCmd_ZoomExtents(w);
    };
    Cad_RegisterOps();
    Odb_RegisterOps();
    Odb_RegisterCommands();
    App_RegisterAoi();
    Odb_Services().chooseFile = Ui_FileDialog;
    Odb_Services().showPrompt = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Odb_Services().askSaveChanges = [](Workspace* w, const char* caption) { return File_AskSave(w, caption, kFileAskOpen); };
    Odb_Services().rememberedFolder = [](Workspace* w, int kind) { return std::string(AppPath_TypeDirectory(w, kind)); };
    Odb_Services().rememberFolder = [](Workspace* w, int kind, const std::string& folder) {
        AppPath_SetTypeDirectory(w, kind, folder.c_str());
        AppPath_SetDefaultDirectory(kind, folder.c_str());
        AppPath_SaveFolderKeys();
    };
    Cad_RegisterCommands();
    Ipc350_RegisterCommands();
    Ostrel_RegisterCommands();
    Ostrel_RegisterLibraryCommands();
    Trx_Services().openLibraryItem = Lib_OpenItemBrowser;
    Trx_Services().rebuildPowerIslands = NetEx_RebuildPowerIslands;
    Dxf_RegisterOps();
    Dxf_RegisterCommands();
    DxfExport_RegisterOps();
    DxfExport_RegisterCommands();
    // After a DXF import the design is named after the drawing, as if opened from it.
    Trx_Services().importDone = [](Workspace* w, const char* path) {
        std::string name = path;
        const size_t dot = name.find_last_of('.'), slash = name.find_last_of("/\\");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            name.erase(dot);
        name += std::string(".") + Fext_DesignExtension(kFileTypeDesign);
        Str_CopyN(w->fileNames[kEditorCam], name.c_str(), kWsPathSize);
        App_UpdateTitle(w);
        Tb_RefreshDcodeList(w);
        ViewCmd_ZoomExtents(w);
    };
    Trx_Services().nameDesign = [](Workspace* w, const char* name) {
        Str_CopyN(w->fileNames[kEditorCam], name, kWsPathSize);
        App_UpdateTitle(w);
    };
    Ap_RegisterModule();
    Ana_RegisterModule();
    DrcOps_Register();
    LyrCmp_Register();
    Silk_Register();
    Bridge_Register();
    Dfm_RegisterModule();
    Drc_RegisterNetShorts();
    Tp_RegisterCommands();
    App_RegisterTestPointServices(); // Add Test Points' information box, the Filter button
    ErrPanel_Services().zoomToRect = ViewCmd_ZoomToRect;
    ErrPanel_Services().fileDialog = Ui_FileDialogDisabling;
    Ui_DialogShell().closeResultPanels = closeCheckPanels;
    App_ShellServices().closeErrorPanels = closeCheckPanels;
    ErrPanel_Services().chooseColor = [](Workspace* w, UiWindow* owner, const char* caption) {
        return ColorDlg_PickSimple(w, owner, nullptr, caption);
    };
    Disp_Services().checkResults = [](Workspace* w) {
        ErrPanel_RedrawMarkers(w);
        DrcBar_DrawMarkers(w);
    };
    PadRem_RegisterServices();
    PadRem_RegisterCommands();
    D2f_RegisterCommands();
    R2V_RegisterCommands();
    D2b_RegisterCommands();
    D2r_RegisterCommands();
    D2s_RegisterCommands();
    Opt_Services().drawToSymbolDialog = [](Workspace* w, char* name, int nameSize, int32_t* type, int32_t* spacing,
                                           int32_t* treatment) {
        DrawToSymbolChoice choice{};
        const int answer = Lib_DrawToSymbolDialog(w, &choice);
        if (answer == 0) {
            Str_CopyN(name, choice.name, nameSize);
            *type = choice.type;
            *spacing = choice.spacing;
            *treatment = choice.treatment;
        }
        return answer;
    };
    Opt_Services().openStatusCancel = Sb_OpenStatusCancel;
    Opt_Services().pollStatusCancel = Sb_PollStatusCancel;
    Opt_Services().closeStatusCancel = Sb_CloseStatusCancel;
    PadIso_RegisterCommands();
    OvUn_Register();
    Cvd_Register();
    CmpConv_Register();
    Org_RegisterChangeOriginOp();
    // The transform replays of items, nodes, vias, pins and components, after the model's kinds.
    Edit_RegisterUndoKinds();
    Edit_RegisterVertexUndo();
    Edit_RegisterModelServices();
    Edit_Services().zoomExtents = ViewCmd_ZoomExtents;
    Edit_Services().showPrompt = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    // The edit selection modes and options, and the tool bar they show.
    Edit_RegisterSelectionModes();
    Edit_RegisterOptionOps();
    Edit_RegisterGenericCommand();
    Edit_RegisterUndoCommands();
    Explode_RegisterOps();
    PnlOps_Register();
    PnlOps_RegisterVentServices();
    PnlOps_RegisterDialogCommands();
    PnlOps_RegisterFlattenCommand();
    App_ShellServices().refreshPanel = PnlOps_Prepare;
    // Report Symbol needs a symbol instance on the panel; the panelize items follow step and repeat.
    App_ShellServices().panelSymbolCount = [](Workspace* w) {
        int count = 0;
        const PanelContext* panel = Pnl_Of(w);
        for (const SymbolInst* i = panel ? panel->firstSymbol : nullptr; i; i = i->next)
            ++count;
        return count;
    };
    App_ShellServices().stepRepeatInUse = [](Workspace* w) { return StepRpt_CountUsed(w); };
    App_ShellServices().freePanelContext = Pnl_Destroy;
    Explode_RegisterPartCommands();
    Chg_RegisterAttributeCommands();
    Explode_RegisterFlattenCommand();
    Chg_RegisterApplyOps();
    Chg_RegisterRenameOps();
    // The layer operations (removal, scaled copies, align) and their dialogs; Sectorize and Break at
    // Vertex; the origin and anchor commands.
    Lyr_RegisterAll();
    Chg_RegisterSectorize();
    Org_RegisterCommands();
    Chg_RegisterSelectionCommands();
    Chg_RegisterLineStyle();
    Chg_RegisterPickCommands();
    Chg_RegisterPinNameCommand();
    Txt_RegisterChangeCommands();
    Trim_RegisterCommands();
    // The Add commands: drawn shapes, voids, border, flashes, pins, part texts, Add Part.
    Add_RegisterCommands();
    App_ShellServices().refdesInUse = AddPart_RefdesTaken;
    // Markers, tooling origins, vias, panel placement, pad snap; Join and Segments To Arcs.
    AddTools_RegisterCommands();
    Bn_RegisterAddCommands(); // Bed of Nails: Add > Fixture Probes, Add > Stiffener
    Bn_RegisterFixtureOps();
    Fp_RegisterRuleOps(); // the flying probe rules and the Probot job
    Fp_RegisterExportOps();
    Fp_RegisterExportCommand(); // File > Export > Probot
    Bn_ConfigServices().editDrillTable = [](Workspace* w) {
        const NcToolTable* t = NcTool_FindTableByName(NcTool_GetTableList(w), kBnDrillTable);
        if (const int32_t number = t ? t->number : NcTblDlg_CreateTable(w, kBnDrillTable, kNcTypeEither))
            NcTblDlg_Run(w, nullptr, number);
    };
    Bn_Services().fileDialog = Ui_FileDialog;
    Bn_Services().exportPlateDrills = [](Workspace* w) { return DrlExp_Command(w, kGbrCmdExportPlateDrills); };
    App_ShellServices().prepareFixture = [](Workspace* w, int editor) { return Bn_EnterEditor(w, editor) == 1 ? 1 : 0; };
    Trx_Services().adjacentNets = FpNet_AdjacentLists;
    Trx_Services().adjacencyDialog = [](Workspace* w) {
        FpAdj_ShowDialog(w, w && w->window ? w->window->mainWindow : nullptr);
    };
    App_ShellServices().hasTestPoints = [](Workspace* w) {
        for (const Net* n = w ? Net_DesignList(w)->head : nullptr; n; n = n->next)
            if (Tp_First(n->testPoints))
                return 1;
        return 0;
    };
    App_ShellServices().finishFixture = Bn_LeaveEditor;
    Bn_Services().zoomToRect = ViewCmd_ZoomToRect;
    Bn_Services().chooseColor = [](Workspace* w, UiWindow* owner, const char* caption) {
        return ColorDlg_PickSimple(w, owner, nullptr, caption);
    };
    App_ShellServices().fixtureButton = [](Workspace* w, int id) { Bn_ToolbarButton(w, id); };
    Arcs_RegisterCommands();
    App_ShellServices().textEntryChar = TextCmd_Char;
    Edit_RegisterSpinAndConvert();
    Tb_RegisterEditServices();
    // NC data: the workspace's NC state, and the model's hooks that free and query NC records.
    NcData_RegisterServices();
    NcData_AddModelServices();
    App_ShellServices().setNcEnteredFromPanel = Nc_SetEnteredFromPanel;
    App_ShellServices().ncEnteredFromPanel = [](Workspace* w) { return Nc_EnteredFromPanel(w); };
    Tb_RegisterNcServices();
    PnlData_AddModelServices();
    registerModelShell();
    registerJournalShell();
    Gbr_RegisterImportOps();
    // NC files: the drill and mill import and export operations.
    NcImport_RegisterOps();
    DrlTxt_AddDataServices();
    NcImport_RegisterCommands();
    NcSym_AddModelServices();
    NcTools_Register();
    NcTools_Services().padsToVias = [](Workspace* w) { return PadsToPstk_ViasMade(w, 0); };
    Model_Services().buildPadstacksFromPads = PadsToPstk_ViasMade;
    NcTools_Services().rebuildTableMenu = NcTblMenu_Rebuild;
    // Whether the NC editor works on the panel's elements, set as it is entered.
    App_ShellServices().ncEnteredFromPanel = [](Workspace* w) {
        const NcState* state = Nc_State(w);
        return state && state->enteredFromPanel ? 1 : 0;
    };
    App_ShellServices().setNcEnteredFromPanel = [](Workspace* w, int fromPanel) {
        if (NcState* state = Nc_State(w))
            state->enteredFromPanel = fromPanel ? 1 : 0;
    };
    NcTools_Services().activateLayer = LyrCmd_ActivateLayer;
    NcTools_Services().openErrorPanel = [](Workspace* w, int kind) { ErrPanel_OpenWindow(w, kind); };
    NcTools_Services().fitView = [](Workspace* w, const Box& box) {
        ViewRect view {};
        ViewCmd_GetView(w, &view);
        const int64_t width = int64_t {box.xmax} - box.xmin, height = int64_t {box.ymax} - box.ymin;
        view.width = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(view.width, width), INT32_MAX));
        view.height = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(view.height, height), INT32_MAX));
        view.centreX = static_cast<int32_t>((int64_t {box.xmin} + box.xmax) / 2);
        view.centreY = static_cast<int32_t>((int64_t {box.ymin} + box.ymax) / 2);
        ViewCmd_SetView(w, view);
        return 1;
    };
    ErrPanel_RegisterRepair(kErrKindMillErrors, NcAna_RepairMillErrorResult);
    // Tables > NC Tool Tables and Delete NC Tool Table grey while the design has no tool table.
    App_ShellServices().ncToolTableCount = [](Workspace* w) {
        int count = 0;
        const SList* list = NcTool_GetTableList(w);
        for (auto* t = static_cast<const NcToolTable*>(list ? list->head : nullptr); t; t = t->next)
            ++count;
        return count;
    };
    AutoImp_RegisterOps();
    // AutoImport's netlists are IPC-D-356; the netlist import reports a file it cannot read.
    // AutoImport's DXF files join the design onto free layers, with the settings' defaults.
    AutoImp_Services().importDxf = [](Workspace* w, const char* path) {
        DxfOp_Import(w, path, 0, 1);
        return 0;
    };
    AutoImp_Services().importNetlist = [](Workspace* w, const char* path) {
        Nl_ImportNetlist(w, path, kNlIpc356);
        return 0;
    };
    Gbr_RegisterExportOps();
    Gbr_RegisterExportCommands();
    DrlExp_Register();
    Gbr_RegisterPlotterSetup();
    Gbr_RegisterMachineSetup();
    Film_RegisterCommands();
    ZedeZivi_RegisterOps();
    ZedeZivi_RegisterCommand();
    Gbr_Services().zoomExtents = ViewCmd_ZoomExtents;
    // ZedeZivi places its film images with the editing commands' layer copy.
    Gbr_Services().copyLayer = [](Workspace* w, Layer* source, Layer* target, int32_t dx, int32_t dy) {
        return Lyr_CopyLayer(w, Layer_GetNumber(source), Layer_GetNumber(target), dx, dy);
    };
    Walk_Services().componentExtents = Xf_ComponentExtents;
    Gbr_Services().showStatusText = App_ShowStatusText;
    Gbr_Services().showFilmPreview = App_ShowFilmPreview;
    Gbr_RegisterApertureWriters();
    Trx_RegisterApertureWriters();
    PolyEng_RegisterApertureServices();
    PolyFill_RegisterServices();
    PolyCfg_RegisterOps();
    Log_RegisterOps();
    Log_Services().versionStamp = [](Workspace* w) { return App_VersionStamp(w); };
    Ras_RegisterBitmapOps();
    Log_Services().readPattern = PolyPat_Read;
    Log_Services().writePattern = PolyPat_Write;
    Log_Services().showStatus = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
    Log_Services().joinLines = [](Workspace* w, SelList* seeds, int32_t tolerance) { Join_Segments(w, seeds, tolerance); };
    Log_Services().chooseLayer = [](Workspace* w, UiWindow* owner) { return LyrCmd_LayerListDialog(w, owner, 0, 1); };
    Tb_RegisterPolygonServices();
    Dsn_RegisterServices();
    // Fonts and text layout for the model; start-up loads the default font.
    Library_RegisterServices();
    App_ShellServices().loadDefaultFont = Efn_LoadDefault;
    Dsn_Services().meter = Meter_Update;
    KyvexPE_Services().meter = Meter_Report;
    App_RegisterDesignFileShell();
    Dsn_Services().showPrompt = App_ShowStatusText;
    // The File menu (registered with the shell) opens and saves designs: opening keeps the
    // sections no reader claims as text for the next save, and a save refuses while the design
    // holds contents no writer covers yet.
    registerDisplay();
    App_RegisterAreaSelect();
    App_RegisterDcodeChooser();
    App_RegisterApertureFiles();
    App_RegisterFindAndEntry();
    Lib_RegisterOps();
    PadsToPstk_Register();
    BPart_Register();
    QPart_Register();
    // Printing: the plot operations and File > Print; the plot device is set up at start-up.
    Prt_RegisterModule();
    // Info > Query and the rule check's query box.
    Qry_RegisterModule();
    // The part-to-part spacing rules and their check.
    P2p_RegisterModule();
    App_ShellServices().setupPrinter = Prt_Startup;
    App_ShellServices().freePrinter = Prt_FreePrinterFile;
    Prt_Services().editorTitle = [](Workspace* w) { return std::string(App_EditorTitle(w)); };
    Prt_Services().versionText = [] { return std::string(App_VersionText()); };
    Prt_Services().showPrompt = [](Workspace* w, const char* text) { Sb_SetPrompt(w, text); };
}
