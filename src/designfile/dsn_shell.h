#pragma once
// What the settings block of a design file takes from and gives to the shell above this module:
// the shown state of the status bar, tool bar, layer bar and panner, the File Extensions settings,
// the default folders, the current editor's view and the indicators, asked through the design
// file's services table (designfile/dsn_services.h).
//
// A read applies what it found to the shell only once it has succeeded, so a refused or broken
// file leaves bars, extensions and folders as they were.
#include <cstdint>

struct Workspace;

// A batch run saves the view it never moved, which need not show any of the data read since (a
// board far from the origin opened blank until View All). A view (centre, world width and
// height) that misses the whole design is centred on it and grown to hold it; one that meets it
// is left as it is. Both the save and the open apply it, so a save, open and save stay alike.
void Dsn_FitViewToDesign(Workspace* w, int32_t centre[2], int32_t size[2]);

enum DsnBar : int { kDsnBarStatus = 0, kDsnBarTool = 1, kDsnBarLayer = 2, kDsnBarPanner = 3, kDsnBarCount = 4 };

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

