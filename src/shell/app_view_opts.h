#pragma once
// The view options: per-editor switches of what the drawing engine shows besides the design data
// (film box, circuit images, merged databases, part centroids, padstack designators, test points
// by side, part outlines top and bottom, minimised repaint), the two global NC annotation switches,
// and the view mode (fill mode and transparency) with the small stack on which commands save the
// transparency switch. Also the View Mode ("VMODE_DLG", command 856) and View Options
// ("VOPTION_DLG", "VOPTION_PANEL_DLG", command 862) dialogs.
//
// The values live in the settings block, one per editor mode for the per-editor options. Getters
// read the current editor's value (0 for a null workspace). Setters store the value and mark the
// current editor's design modified; with `all` nonzero they set every editor's value. The dialogs
// change nothing themselves: every change runs as a numbered operation, so it is journaled and a
// recorded macro repeats it.
#include <cstdint>

struct UiDlgTemplate;
struct Workspace;

int32_t ViewCmd_GetFilmBox(const Workspace* w);
void ViewCmd_SetFilmBox(Workspace* w, int32_t value); // the current editor only
int32_t ViewCmd_GetCircuitImages(const Workspace* w);
void ViewCmd_SetCircuitImages(Workspace* w, int32_t value, int all);
void ViewCmd_SetCircuitImagesCur(Workspace* w, int32_t value);
int32_t ViewCmd_GetMergedDb(const Workspace* w);
void ViewCmd_SetMergedDb(Workspace* w, int32_t value, int all);
int32_t ViewCmd_GetMinRepaint(const Workspace* w);
void ViewCmd_SetMinRepaint(Workspace* w, int32_t value, int all);
int32_t ViewCmd_GetCentroids(const Workspace* w);
void ViewCmd_SetCentroids(Workspace* w, int32_t value, int all);
int32_t ViewCmd_GetPstkMarkers(const Workspace* w);
void ViewCmd_SetPstkMarkers(Workspace* w, int32_t value, int all);
int32_t ViewCmd_GetTopTestPts(const Workspace* w);
int32_t ViewCmd_GetBotTestPts(const Workspace* w);
int32_t ViewCmd_GetThruTestPts(const Workspace* w);
void ViewCmd_SetTopTestPts(Workspace* w, int32_t value, int all);
void ViewCmd_SetBotTestPts(Workspace* w, int32_t value, int all);
void ViewCmd_SetThruTestPts(Workspace* w, int32_t value, int all);
void ViewCmd_SetTestPts(Workspace* w, int32_t value); // top, bottom and through of the current editor
// Part outlines: 0 not drawn, 1 drawn before the graphical data, 2 after it.
int32_t ViewCmd_GetOutlineTop(const Workspace* w);
int32_t ViewCmd_GetOutlineBot(const Workspace* w);
void ViewCmd_SetOutlineTop(Workspace* w, int32_t value, int all);
void ViewCmd_SetOutlineBot(Workspace* w, int32_t value, int all);
// The NC annotation switches are global.
int32_t ViewCmd_GetMillAnnotation(const Workspace* w);
void ViewCmd_SetMillAnnotation(Workspace* w, int32_t value);
int32_t ViewCmd_GetDrillAnnotation(const Workspace* w);
void ViewCmd_SetDrillAnnotation(Workspace* w, int32_t value);

// The view mode. The fill mode (0 centre lines, 1 filled, 2 outlines) drops the display objects
// the apertures cached, so flashes are rebuilt in the new mode. Transparency cannot be switched on
// while the active layer is shown negated: that is refused with a message box (571/11, caption
// 571/12) and answers 0; otherwise the switch is stored, the status bar's transparency button
// repainted, waiting messages handled, and the answer is 1.
void ViewCmd_SetFillMode(Workspace* w, int32_t value);
// Drops the flashes' cached display pictures (a change of fill mode or board side draws them anew).
void ViewCmd_ReleaseDcodeDisplayObjects(Workspace* w);
int ViewCmd_SetTransparent(Workspace* w, int32_t value);
// Saves the transparency switch in slots 1 to 8 of the workspace's stack; a ninth push starts again
// at slot 1. Pop restores the switch from the latest slot (slot 1 when none is left) without message
// or repaint.
void ViewCmd_PushTransparent(Workspace* w);
void ViewCmd_PopTransparent(Workspace* w);

// Command 856: the View Mode dialog as a set-up command (cursor hidden, prompt 571/13, the command
// done, the cursor back at the view centre); repaints when it changed anything. 0 without a
// workspace or command block, else 1.
int32_t ViewCmd_ModeDialog(Workspace* w);
// The View Options dialog, in its panel form in the panel context, else the plain form (command
// 862 runs it unless a macro plays). OK runs the operations of the changed options, or with
// "Apply settings to all editors" the all-editors operation of every option, and repaints when
// any ran. 1 when the dialog was shown, 0 when it could not be.
int ViewCmd_OptionsDialog(Workspace* w);
const UiDlgTemplate* ViewCmd_ModeTemplate();
const UiDlgTemplate* ViewCmd_OptionsTemplate(int panelForm);

// Registration with the command road (ViewCmd_RegisterCommands calls both): the option operations,
// and the two dialog commands.
void ViewCmd_RegisterOptionOps();
void ViewCmd_RegisterOptionDialogs();
