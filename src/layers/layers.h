#pragma once
// The layer commands module: registration of its operations, commands and workspace record.

// Registers every operation and command of the module (start-up).
void LyrCmd_RegisterAll();
