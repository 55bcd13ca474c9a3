#pragma once
// The tool bar: one strip across the top of the main window holding every control any editor or
// command shows ("TOOLBAR_DLG"); only the controls of an ordered control list are visible, laid
// out left to right after the grid chooser 1103, which always shows. The list holds control ids
// 1100 to 1230 and two pseudo entries: 1600 a spacer (its width in pixels), 1601 an indent (an
// absolute x in pixels). Refresh requests (message 9999) are counted so that a burst refills the
// layer chooser once.
#include <cstdint>

struct UiDrawItem;
struct UiWindow;
struct Workspace;

constexpr int kTbControlId = 21002;
constexpr int kTbListSize = 50;
constexpr int kTbSpacer = 1600;
constexpr int kTbIndent = 1601;
constexpr int kTbGridChooser = 1103;
constexpr int kTbFirstControl = 1100;
constexpr int kTbLastControl = 1230;
constexpr uint32_t kTbRefreshMessage = 9999;
constexpr int kTbCloseCommand = 1999;
constexpr int kCmdViewToolBar = 409;

void Tb_Toggle(Workspace* w, int interactive);
void Tb_Destroy(Workspace* w);
void Tb_SyncMenuCheck(Workspace* w);
void Tb_Place(Workspace* w, UiWindow* bar);
int Tb_Height(Workspace* w);
void Tb_Invalidate(Workspace* w);
// The bar's window with its controls; in a run nobody watches (Ui_IsUnseen) the bar is made
// without them and the first call here builds them and fills and lays them out as they stand.
UiWindow* Tb_Window(Workspace* w);
// The bar's window whether its controls are built or not: for placing it, its size and whether
// it is open.
UiWindow* Tb_Frame(Workspace* w);

// The control list. Tb_AddControl: the entry index, 0 for an id outside 1100..1230, 50 when full.
int Tb_AddControl(Workspace* w, int id);
int Tb_AddSpace(Workspace* w, int width);
int Tb_AddIndent(Workspace* w, int mode, int width, double fraction);
void Tb_Layout(Workspace* w);
void Tb_ShowControl(Workspace* w, int id, int show);
void Tb_HideAll(Workspace* w);
void Tb_ResetLists(Workspace* w);
void Tb_Clear(Workspace* w);
// The list as it stands (tests): entry i's id and width; 0 past the end.
int Tb_ListId(Workspace* w, int index);
int Tb_ListWidth(Workspace* w, int index);

// Control sets.
void Tb_BuildForEditor(Workspace* w);
void Tb_SetupPartPlacement(Workspace* w);
void Tb_EndPartPlacement(Workspace* w);
void Tb_SetupSymbolPlacement(Workspace* w);
void Tb_EndSymbolPlacement(Workspace* w);
void Tb_SetupTextPlacement(Workspace* w);
void Tb_SetupLayerSpec(Workspace* w);
void Tb_SetupLayerSpecOrtho(Workspace* w, int ortho);
void Tb_SetupDrillSpec(Workspace* w);
void Tb_SetupSequenceSpec(Workspace* w);
void Tb_SetupNcDrilledText(Workspace* w);
void Tb_SetupNcOperatorMessage(Workspace* w);
void Tb_SetupNcOptionalStop(Workspace* w);
void Tb_SetupNcFirstLast(Workspace* w);
void Tb_SetupNcDrillHit(Workspace* w);
void Tb_SetupNcMilledCircle(Workspace* w);
void Tb_SetupNcMillTab(Workspace* w);

// Refresh requests.
void Tb_PostRefresh(Workspace* w);
int Tb_PendingRefreshes(Workspace* w);
// Layer chooser refills done by refresh requests (tests).
int Tb_LayerRefillCount(Workspace* w);

// Tool-bar help (hover help of the controls; settings "ViewSettings", key 553/20).
void Tb_ToggleHelp(Workspace* w);
void Tb_HelpOn(Workspace* w);
void Tb_HelpOff(Workspace* w);
void Tb_LoadHelpSetting(Workspace* w);

// The status bar's indicator buttons (pressed when on, raised when off, a centred label).
void Tb_DrawIndicatorButton(Workspace* w, UiWindow* window, const UiDrawItem* item);

// Refresh operations of the controls this module fills.
void Tb_FillGridList(Workspace* w);
void Tb_RefreshGridList(Workspace* w);
void Tb_ShowWidth(Workspace* w);
void Tb_ShowRotAngle(Workspace* w);
void Tb_ShowTurnAngle(Workspace* w);
void Tb_ShowCopies(Workspace* w);
void Tb_ShowOrtho(Workspace* w, int mode);
void Tb_ShowMirrorAxis(Workspace* w);
void Tb_ShowPolarity(Workspace* w);
void Tb_ShowEndCap(Workspace* w);
void Tb_ShowSelectionChecks(Workspace* w);
void Tb_SelectMinAngle(Workspace* w, int angle);
void Tb_SelectMaxAngle(Workspace* w, int angle);

// The selection filter dialog ("SELECTION_FILTER_DLG", the "Filter" button 1128).
int Tb_SelectionFilterDialog(Workspace* w);

// Gives the aperture module the D-code list's refill and selection.
void Tb_RegisterApertureServices();

// The lists.
void Tb_FillDcodeList(Workspace* w);
void Tb_RefreshDcodeList(Workspace* w);
void Tb_FillLayerList(Workspace* w);
void Tb_RefreshLayerList(Workspace* w); // the composites while the composite display is on
void Tb_FillCompositeList(Workspace* w);
void Tb_RefreshCompositeList(Workspace* w);
void Tb_FillPadstackList(Workspace* w);
void Tb_RefreshPadstackList(Workspace* w);
void Tb_SelectPadstack(Workspace* w, int32_t index);
struct NcTool;
using TbNcToolFilter = int (*)(Workspace* w, const NcTool* tool);
void Tb_SetNcToolFilter(Workspace* w, TbNcToolFilter filter); // null: every tool
// The current table's tools 1 to 99; returns the tool that is current afterwards.
int32_t Tb_FillNcTools(Workspace* w, int32_t wanted);
int32_t Tb_RefreshNcTools(Workspace* w, int32_t wanted);
void Tb_FillTabList(Workspace* w, int32_t tab);
// Selects the symbol layer choice (1 to 4; anything else 4) and returns it.
int Tb_SyncLayerSpec(Workspace* w, int wanted);
void Tb_FillStepImages(Workspace* w);
void Tb_FillSymbols(Workspace* w, const char* current);
void Tb_FillStiffeners(Workspace* w);
// withChoices 1: the no-net and new-net entries first; 2: the new-net entry first; 0: the nets only.
void Tb_FillNetList(Workspace* w, int withChoices);
void Tb_ShowNetName(Workspace* w, const char* name);
void Tb_FillParts(Workspace* w, int id, const char* current); // 1138 or 1154
void Tb_SelectPart(Workspace* w, int id, const char* name);    // null clears the selection

// What the buttons and fields show; the shown states are what their next use steps from.
void Tb_ShowArcType(Workspace* w, int type);
void Tb_ShowPinType(Workspace* w, int type);
void Tb_ShowPinNumber(Workspace* w, const char* text);
void Tb_SetPinNumber(Workspace* w, const char* text); // operation 10294's handler
void Tb_SetInlineCheck(Workspace* w, int on);
void Tb_SetSmtOnlyCheck(Workspace* w, int on);
void Tb_ShowTextHeight(Workspace* w);
void Tb_ShowRefdes(Workspace* w, const char* text);
void Tb_ShowTextOrientation(Workspace* w, int flag);
void Tb_ShowCircleSide(Workspace* w, int inside);
void Tb_ShowCircleDir(Workspace* w, int direction);
void Tb_ShowSegType(Workspace* w, int arc);
void Tb_ShowTangential(Workspace* w, int on);
void Tb_ShowMsgPos(Workspace* w, int before);
void Tb_ShowPlated(Workspace* w, int plated);
void Tb_ShowFirstLast(Workspace* w, int first);
void Tb_ShowBackoff(Workspace* w, int32_t length);
void Tb_ShowRadius(Workspace* w, int32_t length);
