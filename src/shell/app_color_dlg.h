#pragma once
// The colour picker: the 16 palette entries as swatches, for the layer bar, the layer dialogs and
// the other features that let the user pick one colour. Two templates: "COLOR_DLG" (swatches,
// "Hide", "Cancel", "Save", "Load") and "COLOR_DLG2" (swatches and "Cancel") when Save and Load
// are both hidden. A released left button inside a swatch picks it; so does a command of the
// swatch's control id (macros and the responder press 3000 + index).
//
// Palette files go through the operations 10440 "loadcolors@" and 10441 "savecolors@", so that a
// macro replays them; the picker's "Load" and "Save" ask for the file and run them.
#include <cstddef>
#include <cstdint>

#include "platform/ui/ui_window.h"

struct UiDlgTemplate;
struct Workspace;

constexpr int kColorDlgSwatch = 3000; // swatch i is control 3000 + i
constexpr int kColorDlgHide = 1001;
constexpr int kColorDlgSave = 1002;
constexpr int kColorDlgLoad = 1003;
constexpr int kColorDlgCancel = 2; // also Escape; the default button

// Results besides an index 0 to 15.
constexpr int kColorDlgCancelled = -1;
constexpr int kColorDlgHiddenNowOff = -2; // "Hide" pressed while the hide state was 1
constexpr int kColorDlgHiddenNowOn = -3;  // "Hide" pressed while the hide state was 0
// The hide state that shows no "Hide" button.
constexpr int kColorDlgNoHide = 3;

constexpr int32_t kOpLoadColors = 10440;
constexpr int32_t kOpSaveColors = 10441;
constexpr int32_t kCmdColorSetup = 166;

// The picker with Hide, Save and Load. `position` (screen, may be null: centred) is where its
// upper-left corner goes; `hideState` 0 or 1 labels the Hide button (catalogue 345/1, 345/2) and
// 3 hides it. Returns the index picked, -1 for Cancel, -2 - (new hide state) for Hide; -1 as well
// when the dialog cannot be made.
int ColorDlg_Pick(Workspace* w, UiWindow* owner, const UiPoint* position, int hideState, const char* caption);
// Without the Hide button; Save and Load shown.
int ColorDlg_PickNoHide(Workspace* w, UiWindow* owner, const UiPoint* position, const char* caption);
// Swatches and Cancel only ("COLOR_DLG2").
int ColorDlg_PickSimple(Workspace* w, UiWindow* owner, const UiPoint* position, const char* caption);
// The caption for a layer's colour: 345/3 with 345/4 (draw, flag 1) or 345/5 (flash, flag 0) and
// the layer's number as shown.
void ColorDlg_LayerCaption(int32_t shownNumber, int draw, char* out, size_t size);

// Command 166 (File > Setup > Colors): the system colour chooser, owned by the main window, shows
// the palette as its custom colours, the bright entries 0, 2, ... 14 in the first row and the dark
// ones 1, 3, ... 15 in the second. It opens on the palette entry of the active layer's draw colour
// and its caption names that layer (catalogue 345/6: "Draw Color of Layer 1 name"; "Colors"
// without an active layer, entry 0). OK copies the custom colours back, then gives the colour
// picked in the chooser, when it differs from the one it opened with, to that entry; it saves the
// palette to the settings and repaints the layer bar and the view. Cancel, and a playing macro,
// which never sees the chooser, leave the palette alone. The focus goes back to the main window.
// Returns 1 when the palette was replaced.
int32_t ColorDlg_SetupCmd(Workspace* w);

const UiDlgTemplate* ColorDlg_Template();
const UiDlgTemplate* ColorDlg_SimpleTemplate();

// Registers the operations 10440 and 10441 and command 166.
void ColorDlg_Register();
