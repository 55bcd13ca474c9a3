#pragma once
// What the panel dialogs share: the display unit, lengths typed and shown in it, and the catalogue.
#include <cstdint>
#include <string>

#include "dialogs/dlg_class.h"

struct Workspace;

namespace pnldlg {

// 1 millimetres when the workspace works in millimetres, else 2 inches.
int StartUnit(const Workspace* w);
// The workspace's precision in its own unit; else 10 for mils, 100 for millimetres, 1000 for inches.
int PrecisionFor(const Workspace* w, int unit);
// A typed length in the unit, without the coordinate clamp (the panel may be twice the range);
// false when the text holds no number or the value leaves 32 bits.
bool ParseLength(const char* text, int unit, int64_t* out);
std::string Trimmed(int32_t length, int unit, int precision);
std::string Fixed(int32_t length, int unit, int precision);
std::string Text(int module, int number);

// The length field protocol: the whole text is selected when the field takes the focus; true when
// it loses it (the caller then takes the value and shows it again).
bool FieldLeft(UiDialog& d, int id, uint32_t code);
// The file dialog in the folder ("" the working one) for the file type; false when cancelled.
bool ChooseFile(UiWindow* owner, const std::string& folder, const std::string& caption,
                const std::string& filter, const char* extension, int mode, char* out, int size);

// An edit field's text (at most 80 characters).
std::string FieldText(const UiDialog& d, int id);

} // namespace pnldlg
