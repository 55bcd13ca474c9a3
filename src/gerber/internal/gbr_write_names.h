#pragma once
// What the macro writers ask of the macro name list.
struct GbrMacroNames;

// Before writing a macro: *write is set when it is not written yet; the name is then entered
// (with the proposed source name, or generated without one) when missing and marked written.
// 0, 1 for an empty name, 2 when memory is short. Without a list every macro is written.
int GbrNames_BeginMacro(GbrMacroNames* names, const char* proposed, const char* macroName, bool* write);

// The large-macro warning of one export: on until the user switches its show-again box off (then
// off for the rest of that export). Off without a list.
bool GbrNames_SizeWarningOn(const GbrMacroNames* names);
void GbrNames_SwitchSizeWarningOff(GbrMacroNames* names);
