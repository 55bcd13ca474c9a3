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
UiWindow* Tb_Window(Workspace* w);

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
int Tb_ListId(int index);
int Tb_ListWidth(int index);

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
int Tb_PendingRefreshes();
// Layer chooser refills done by refresh requests (tests).
int Tb_LayerRefillCount();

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

// What the controls show of states other modules own (the view's angles, copies and selection
// filters). Null entries are STAND-INs: the controls show 0 or nothing, noted once on standard
// error.
struct TbStateHooks {
    double (*rotationAngle)(Workspace* w);
    double (*turnAngle)(Workspace* w);
    int32_t (*copies)(Workspace* w);
    // The standing selection filter: the text and polygon word, the path word and the three texts
    // (D-codes, tool references, tab ids; 80 bytes each).
    void (*filterWords)(Workspace* w, int32_t* textPoly, int32_t* path);
    void (*filterTexts)(Workspace* w, char* dcodes, char* toolRefs, char* tabIds);
};
void Tb_SetStateHooks(const TbStateHooks& hooks);
const TbStateHooks& Tb_StateHooks();
