#pragma once
// D-code numbers and the current D-code of the editors. The numbering itself (indexes 0 to 9,989
// and D10 to D9999) is ApBase_DcodeIndexToNumber and ApBase_DcodeNumberToIndex (model/aperture_base.h).
//
// The current D-code is the aperture index of the workspace's current drawing attribute; the
// Symbol editor keeps its own in the symbol attribute. The labels below come back as values.
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

int32_t Dcode_Current(const Workspace* w); // -1 without a workspace
// Writes the index into both attributes and sets both widths to -1 (from the aperture).
void Dcode_SetCurrent(Workspace* w, int32_t index);
// The number's index, passed through the load remapping (Dcode_MapIndex), made current.
void Dcode_SetCurrentNumber(Workspace* w, int32_t number);
// Operation 10000 "setdcode@": the number made current, the flash preview redrawn and, unless a
// macro runs, the tool bar's D-code list refilled.
void Dcode_Choose(Workspace* w, int32_t number);

// The long name of the aperture at the index in the workspace's unit and precision.
std::string Dcode_LongNameText(Workspace* w, int32_t index);
// Two letters of the type name (of the definition's name for a custom aperture), a blank and the
// size ("x:y" when the sizes differ); empty for -1 or an undefined entry.
std::string Dcode_ShortLabel(Workspace* w, int32_t index, int unit, int precision);
// The short label in the workspace's unit, its precision lowered until it fits and then cut to
// maxLength - 1 characters.
std::string Dcode_ShortLabelFit(Workspace* w, int32_t index, int maxLength);
// The same into the caller's buffer of `width` bytes (the model's short-name service).
void Dcode_ShortName(Workspace* w, int32_t index, int width, char* out);

// Selects the current D-code in the tool bar's D-code box: its position among the entries that
// are used or defined (0 for an invalid current index).
void Dcode_SyncToolbar(Workspace* w);
int Dcode_ToolbarPosition(Workspace* w);

// The D-code chooser "DCODE_DLG": the chosen number, 0 for "[None]", -1 when cancelled.
int32_t Dcode_ChooseDialog(Workspace* w, UiWindow* owner, int allowNone);
int32_t Dcode_ChooseDialogFrom(Workspace* w, UiWindow* owner);
int32_t Dcode_ChooseDialogWith(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex);
// Command 850: the user picks the current D-code from the list.
void Dcode_CmdChoose(Workspace* w);
