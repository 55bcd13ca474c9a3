#pragma once
// Font lists, font maps and the font selection: the one list of every font Trazel can find (the
// stroke fonts of the font folders, the installed TrueType faces and, while a drawing's fonts are
// mapped, the shape fonts), sorted by file name or font name; the selection dialog with its
// preview; the map from an imported file's font names to fonts of Trazel and the dialog that
// edits it.
//
// Scanning the folders and the system is done once per design (the state lives in the design):
// a new design, LibFont_ResetScan and `set_refreshfonts@` with a nonzero value make the next list
// scan again. The SHP and SHX switches add shape fonts to the scan while a translator maps fonts.
#include <cstddef>
#include <cstdint>
#include <vector>

struct FontRec;
struct Workspace;

constexpr int kFontSortFile = 0;
constexpr int kFontSortName = 1;

struct FontList {
    std::vector<FontRec*> fonts; // in ascending order of the key name, case ignored
    int current = -1;            // the entry of the current style's font
    int sortKey = kFontSortFile;
};

struct FontMapEntry {
    const char* importedName; // the caller's text
    FontRec* font;            // registered
};

struct FontMap {
    FontMapEntry* entries;
    int32_t count;
};

// The listing state in the design (DesignData::fontListing).
constexpr uint8_t kFontListScanned = 0x01;
constexpr uint8_t kFontListShp = 0x02;
constexpr uint8_t kFontListShx = 0x04;

constexpr int kFontListMsgModule = 394;
constexpr int kFontListMsgNoFile = 1;  // file name, default file name
constexpr int kFontListMsgScanning = 2;
constexpr int kFontMapMsgModule = 725;
constexpr int kFontMapMsgCaption = 1;
constexpr int kFontMapMsgNoMemory = 2;
constexpr int kFontMapMsgNotLoaded = 3; // font name
constexpr int kFontMapMsgTitle = 4;

constexpr int32_t kOpRefreshFonts = 10376;

// Registers the stroke fonts ("*.efn") of the program, start and base folders, each named from its
// file name; the files are not read.
void Efn_ScanFolders(Workspace* w);

// The list of every font by the key (kFontSortFile, kFontSortName). The first list of a design
// scans the folders and the system; a registered font without a file name is reported and removed
// (its texts take the default font).
FontList FontList_Build(Workspace* w, int sortKey);
void FontList_Remove(FontList* list, size_t index);
void LibFont_ScanAll(Workspace* w);
void LibFont_SetShpListing(Workspace* w, int on);
void LibFont_SetShxListing(Workspace* w, int on);
void LibFont_ResetScan(Workspace* w);

// The dialog "SELECTFONT_DLG": the chosen font, or null when cancelled. keepChosen: the chosen
// font stays loaded even when no text uses it.
FontRec* LibFont_SelectDialog(Workspace* w, int sortKey, int keepChosen);

// A map of `count` empty entries; null (message 725/2) when memory is short or count is negative.
FontMap* FontMap_New(Workspace* w, int32_t count);
void FontMap_Free(FontMap* map);
int FontMap_SetName(FontMap* map, int32_t index, const char* name);
int FontMap_SetFont(FontMap* map, int32_t index, FontRec* font);
const char* FontMap_GetName(const FontMap* map, int32_t index);
FontRec* FontMap_GetFont(const FontMap* map, int32_t index);
// The dialog "FONTMAP_DLG" over the map; 1 when the user pressed OK. importKind names the format.
int FontMap_Dialog(Workspace* w, const char* importKind, FontMap* map);

// Registers `set_refreshfonts@`.
void FontList_RegisterOps();

// Control ids of the two dialogs.
constexpr int kSelFontList = 1997;
constexpr int kSelFontSwitch = 1099;
constexpr int kSelFontPreview = 1100;
constexpr int kFontMapRows = 10;
constexpr int kFontMapSelect = 1200;  // + row
constexpr int kFontMapImported = 1300; // + row
constexpr int kFontMapNumber = 1320;  // + row
constexpr int kFontMapFont = 1400;    // + row
constexpr int kFontMapScroll = 2002;
constexpr int kFontMapOk = 1998;
constexpr int kFontMapCancel = 1999;
constexpr int kFontMapSwitch = 1099;
constexpr int kFontMapLabel = 1632;
constexpr int kFontMapHeader = 1098;
