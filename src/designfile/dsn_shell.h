#pragma once
// What the settings block of a design file takes from and gives to the shell above this module:
// the shown state of the status bar, tool bar, layer bar and panner, the File Extensions settings,
// the default folders, the current editor's view and the indicators. The program registers the
// hooks at start-up. A hook left null (tests, batch tools) leaves the value with the design: a
// save writes what the last read or the defaults gave, and nothing is shown or set.
//
// A read applies what it found to the shell only once it has succeeded, so a refused or broken
// file leaves bars, extensions and folders as they were.
#include <cstdint>

struct Workspace;

enum DsnBar : int { kDsnBarStatus = 0, kDsnBarTool = 1, kDsnBarLayer = 2, kDsnBarPanner = 3, kDsnBarCount = 4 };

struct DsnShellHooks {
    int (*barShown)(Workspace* w, int bar);  // 1 shown (open), 0 hidden
    void (*toggleBar)(Workspace* w, int bar); // shows a hidden bar, hides a shown one
    // The File Extensions setting of a file type (1000 to 1045) and its setter; "" for none.
    const char* (*extension)(int fileType);
    void (*setExtension)(int fileType, const char* extension);
    int (*prefsDefinePaths)(); // nonzero when the preferences hold any default folder
    void (*setDefaultPath)(int kind, const char* folder); // path kinds 1001 to 1009
    void (*setViewCentre)(Workspace* w, int32_t x, int32_t y);                     // the current editor's
    int (*setWorldSize)(Workspace* w, double width, double height, int editor); // 1 set, 0 refused
    void (*syncIndicators)(Workspace* w); // tool bar and status-bar indicators after grid changes
};
void Dsn_SetShellHooks(const DsnShellHooks& hooks);
const DsnShellHooks& Dsn_ShellHooks();

// The film box entries of the design's settings: at most five, each found by its two keys. Storing
// with keys already held changes that entry's value; new keys make a new entry while there are
// fewer than five, and after that overwrite the entries in turn, oldest first.
constexpr int kDsnFilmEntries = 5;
struct DsnFilmEntry {
    int32_t key1;
    int32_t key2;
    int32_t value;
};
void Film_StoreSetting(Workspace* w, int32_t key1, int32_t key2, int32_t value);
int Film_SettingCount(Workspace* w);
// Entry i (0 to count - 1); null outside.
const DsnFilmEntry* Film_Setting(Workspace* w, int index);
