#pragma once
// The registrations of the fabrication check commands, one per group of checks.
void Dfm_RegisterBoxChecks(); // acid traps, slivers, pin holes
void Dfm_RegisterBridges();   // solder bridges
void Dfm_RegisterCopperArea(); // copper area, copperarea!
