#pragma once
// The machine type of the photoplotter (0), the NC drill machine (1) and the NC mill machine (2),
// as operation 10187 ("setup_fmtype@") sets it, and the net-extraction word of operation 10014
// ("setnetextract@").
#include <cstdint>

struct Workspace;

// A changed type is stored and marks the current editor modified; for the NC machines every NC
// layer's elements are then regenerated with its tool table. Whatever the machine, type 0 clears
// the photoplot step-and-repeat flag in effect and types 1 and 2 copy the step-and-repeat option
// into it. 0 (nothing changed) for a machine outside 0 to 2, a negative type or no settings.
int Gbr_SetMachineType(Workspace* w, int machine, int32_t type);
// Stores the word; nothing else happens (net extraction reads it).
void Gbr_SetNetExtract(Workspace* w, int32_t value);
