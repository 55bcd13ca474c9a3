#pragma once
// What the layer commands ask of the shell above them: the top layer and the negate switch of the
// view, the tool bar's layer box, a repaint of one layer, and the shell's own records that keep
// layers by number. One services table; every entry's comment says what its default does.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/os/svc_table.h"

struct Layer;
struct UiWindow;
struct Workspace;

// Old number to new number of every layer whose number changed in one renumbering step.
using LyrRenumbering = std::vector<std::pair<int32_t, int32_t>>;

struct LyrServices : SvcTable {
    LyrServices();

    // The view's top layer (drawn after all others); none when unset. Defaults: none, and
    // setting it does nothing.
    Service<Layer*(Workspace* w)> topLayer;
    Service<void(Workspace* w, Layer* layer)> setTopLayer;
    // The view switch that negates the active layer. Defaults: off; clearing does nothing.
    Service<int(Workspace* w)> negateActive;
    Service<void(Workspace* w)> clearNegateActive;
    // The tool bar's layer box (control 1104): refilled from the current list, and its selection
    // put on the active layer (skipped by the caller while a macro runs). Defaults: nothing.
    Service<void(Workspace* w)> refillToolBarLayers;
    Service<void(Workspace* w)> selectActiveInToolBar;
    // The status line's prompt. Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;
    // One layer drawn again over the picture. Default: nothing.
    Service<void(Workspace* w, Layer* layer)> redrawLayer;
    // The count dialog "ADDLAYER_DLG" (a count, default 1): the count, 0 or less for none. The
    // colour chooser for a layer's draw (draws 1) or flash colour: a palette index, -2 hide, -3
    // show, -1 cancelled. Defaults: nothing chosen.
    Service<int(Workspace* w, UiWindow* owner)> askLayerCount;
    Service<int(Workspace* w, UiWindow* owner, int32_t shownNumber, int draws, int hidden)> chooseLayerColour;
    // The layers were renumbered: the shell's records that remember layers by number follow.
    // Default: nothing remembers layers by number.
    Service<void(Workspace* w, const LyrRenumbering& changes)> layersRenumbered;
};

LyrServices& LyrCmd_Services();
