#pragma once
// The attribute commands: the Attributes dialog on the board's (711), the edited part
// definition's (712) and the panel's (385) attribute list, and on the list of a picked placed
// component (380) or net (381). The dialog works on a copy; OK runs every difference as the
// operations 10848-10851, which change the running command's current list, so a recorded macro
// replays the edits without the dialog. While a macro plays no dialog opens.
#include <cstdint>

struct AttrList;
struct Workspace;

constexpr int kChgAttrComponents = 1;
constexpr int kChgAttrNets = 2;

// The immediate frame of 711, 712 and 385: the dialog on the list under the title text; then the
// cursor goes to the view's centre and the command is done.
void Chg_AttrTableCommand(Workspace* w, AttrList* list, const char* title);
// The interactive frame of 380 (kind 1, components) and 381 (kind 2, nets). A point picks a
// placed component, or a net through one of its objects, pads, vias or pins (a pin, pad or via
// without a net picks nothing); the dialog opens on the picked object's attributes. Back and End
// end the command. The prompt is 776/3 or 776/4.
void Chg_AttrPickCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int kind);
// The five commands, and the model's selection services: selectedAttributes (the attribute list
// of the first item of the current selection when it is a placed component or a net), pickNetAt
// (a net picked as command 381 picks it) and releasePick.
void Chg_RegisterAttributeCommands();
