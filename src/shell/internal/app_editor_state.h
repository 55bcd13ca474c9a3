#pragma once
// Shared parts of the editor switch files: the memories of the switches
// (in the workspace's shell record) and small steps more than one switch takes.
#include "shell/app_editors.h"

struct Layer;

namespace app_editors {

// The CAM editor's display switches, kept while another editor is current.
struct CamSwitches {
    int32_t transparent;
    int32_t composite;
    int32_t backSide;
};

struct Memories {
    CamSwitches cam;
    Layer* camLayer;               // the CAM editor's drawing layer
    int layerBarShownAtCap;        // the layer bar was shown when the custom aperture editor came
    int symbolNegatedLayer;        // the negate switch, kept while the Symbol editor is current
    int ncCompensationWhenLeft = 1; // the NC editor's compensated view when it was last left
};

Memories& Mem(Workspace* w);
// Opens or closes the layer bar so that it is shown or not.
void ShowLayerBar(Workspace* w, int shown);
bool Usable(const Workspace* w);
// The new editor's menu on the main window and the bare group selection of its start.
void SetMenu(Workspace* w, int editor);
// The mode switch: the previous editor remembered, the undo journal switched.
void SwitchMode(Workspace* w, int editor);
void CopyFileName(Workspace* w, int toEditor, int fromEditor);
// Back from the custom aperture editor: the tool bar shown again, and the layer bar when it was
// shown before.
void ReturnFromCap(Workspace* w);

} // namespace app_editors
