#pragma once
// The palette: the 16 colours every drawing takes by index (layers, NC tools, test points, check
// results), their settings keys, the palette stack and the palette files.
//
// Colours are 0x00BBGGRR values (red in the low byte), the layout GdiColor takes.
//
// Palette file: 100 bytes, little-endian: "Color_Table" padded with zeros to 16 bytes, major
// version (2 bytes, at most 1), minor version (2 bytes, at most 0), the checksum offset (4 bytes,
// written as 96), flags (4 bytes, bit 0 set: written on this platform), 4 zero bytes, the 16
// colours, then the checksum: the sum of the bytes at offsets 0 to 95. The reader always sums
// offsets 0 to 95, whatever offset the file names, so a damaged offset cannot make it read past
// the file or accept a file whose colours the sum does not cover.
#include <cstddef>
#include <cstdint>

struct Workspace;

constexpr int kPalColors = 16;
constexpr int kPalFileSize = 100;
constexpr int kPalChecksumOffset = 96;

// The palette belongs to the workspace: a new workspace starts from the built-in defaults.

// Entry 0-15; any other index gives entry 0. Without a workspace: the built-in defaults.
uint32_t Disp_PaletteColor(Workspace* w, int index);
// Sets entry 0-15; other indexes are ignored. Disp_SetPaletteColor is the display's name for it.
void Pal_SetColor(Workspace* w, int index, uint32_t value);
void Disp_SetPaletteColor(Workspace* w, int index, uint32_t value);

// The workspace's stack of saved palettes, used in pairs. Push answers 0 when no memory is left for
// the copy (nothing is saved then); Pop with an empty stack changes nothing. The copies still saved
// go with the workspace.
int Pal_PushPalette(Workspace* w);
void Pal_PopPalette(Workspace* w);

// Settings section "Colors", keys "Color_01" to "Color_16" for entries 0 to 15, six upper-case
// hexadecimal digits each. A missing, empty or unreadable key leaves its entry as it is.
void Pal_LoadSettings(Workspace* w);
void Pal_SaveSettings(Workspace* w);

// Outcome of reading palette file bytes.
enum PalFileStatus : int {
    kPalFileOk = 0,
    kPalFileForeign = 1,  // too short, wrong name, newer version or wrong checksum: ignored silently
    kPalFileUnix = 2,     // written for another platform (flags bit 0 clear)
};
// Checks the bytes of a palette file and, when they are sound, copies the 16 colours out.
// `colors` is written only for kPalFileOk.
int Pal_ParseFileBytes(const uint8_t* bytes, size_t size, uint32_t colors[kPalColors]);
// The 100 bytes of a palette file of the given colours.
void Pal_FormatFileBytes(const uint32_t colors[kPalColors], uint8_t out[kPalFileSize]);

// Writes the palette to a file; 1 written, 0 when the file cannot be created or written.
int Pal_SaveFile(Workspace* w, const char* path);
// Reads a palette file into the palette and saves it to the settings; nonzero on success. A file
// that cannot be opened, or a foreign or damaged one, changes nothing silently; a file written for
// another platform shows the message box "This Color palette file is for UNIX not Windows" with
// the caption "Palette Load Error" and changes nothing.
int Pal_LoadFile(Workspace* w, const char* path);

// The index of the entry that ranks (|n| mod 16) + 1 in the visibility order: pure red, green or
// blue entries score their strong component ten times, every other entry the sum of its
// components; higher scores first, the lower index first on ties.
int Pal_RankedIndex(Workspace* w, int n);
