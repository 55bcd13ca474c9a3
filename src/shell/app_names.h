#pragma once
// The short names of small fixed lists (format types, zero suppression, coordinate modes, units,
// digit counts, layer display states, file types), taken from catalogue module 645 so that they
// follow the catalogue's language. Each table holds pointers into the catalogue's text cache,
// valid until the catalogue is closed, and ends with a null slot; readers index a table or walk
// it to the null slot.

struct AppNameTables {
    const char* zeroSuppression[3 + 1]; // 645/50-52, by a machine zero-suppression value
    const char* coordinateModes[2 + 1]; // 645/60-61, by a machine mode
    const char* layerStates[3 + 1];     // 645/70-72, by a layer's display state
    const char* units[2 + 1];           // 645/80-81, by a machine unit
    const char* photoplotFormats[4 + 1]; // 645/90-93, format types 0 to 3
    const char* plotFormats[3 + 1];     // 645/100-102, format types 8 to 10
    const char* ncFormats[3 + 1];       // 645/110-112, format types 5 to 7
    const char* millFormats[3 + 1];     // 645/120-122, the NC formats as the mill lists name them
    const char* integerDigits[5 + 1];   // 645/221-225: 1 to 5 digits
    const char* decimalDigits[7 + 1];   // 645/320-326: 0 to 6 digits
    const char* fileTypes[18 + 1];      // 645/170-187: file types 1000 to 1017
};

// Fills every table (a missing text gives the catalogue's "not available" text); returns 0.
// Called once at start-up, after the catalogue is open.
int App_InitNameTables(AppNameTables* tables);

// The tables of the program App_Main is running, filled at start-up; null outside it (the
// catalogue they point into is open only while the program runs).
const AppNameTables* App_NameTables();
