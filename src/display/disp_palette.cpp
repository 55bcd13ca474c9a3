/*
 * Keeps a workspace's 16 colours in its display record and moves them between memory, the settings
 * and palette files. Reads go through Disp_PaletteColor, which falls back to the built-in
 * defaults, so ranking, saving and file writing also work without a workspace. Setting, pushing,
 * popping and loading need the display record and do nothing without one. File handling is split
 * in two: the parse and format functions work on plain bytes, and the load and save functions add
 * the file access. A successful file load also writes the settings, while setting a single colour
 * changes memory alone.
 */
#include "display/disp_palette.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "display/internal/disp_state.h"
#include "model/model_services.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/os/os_path.h"

namespace {

constexpr std::array<uint32_t, kPalColors> kDefaults = {0x0000FF, 0x00007F, 0x00FF00, 0x007F00, 0xFF0000, 0x7F0000,
                                            0x00FFFF, 0x007F7F, 0xFFFF00, 0x7F7F00, 0xFF00FF, 0x7F007F,
                                            0xC0C0C0, 0x808080, 0x0080FF, 0xC08080};
constexpr char kFileName[] = "Color_Table";
constexpr int kNameField = 16;
constexpr int kHeaderSize = 32;
constexpr uint16_t kMajorVersion = 1;
constexpr uint16_t kMinorVersion = 0;
constexpr uint32_t kFlagThisPlatform = 1;
constexpr int kMsgModule = 960;
constexpr int kMsgUnixFile = 1;
constexpr int kMsgLoadCaption = 2;

// The last byte is the most significant, so the loop runs downwards: the two bytes 34 12 give 0x12
// first, then 0x1234. At most 4 bytes fit the result.
uint32_t readLe(const uint8_t* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void writeLe(uint8_t* p, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Over the 96 bytes a palette file sums, the total is at most 96 * 255 = 24480, so it cannot
// overflow.
uint32_t byteSum(const uint8_t* bytes, int count)
{
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return sum;
}

// A pure primary scores at least 10 * 241 = 2410, while any other colour reaches at most 3 * 255 =
// 765, so primaries always rank ahead. With the defaults, red 0x0000FF scores 2550, grey 0xC0C0C0
// scores 576 and yellow 0x00FFFF scores 510.
int scoreOf(uint32_t color)
{
    int r = static_cast<int>(color & 0xFF), g = static_cast<int>((color >> 8) & 0xFF);
    int b = static_cast<int>((color >> 16) & 0xFF);
    if (r > 240 && g < 5 && b < 5)
        return 10 * r + g + b;
    if (g > 240 && r < 5 && b < 5)
        return r + 10 * g + b;
    if (b > 240 && r < 5 && g < 5)
        return r + g + 10 * b;
    return r + g + b;
}

void showUnixMessage()
{
    const char* text = Msg_GetText(kMsgModule, kMsgUnixFile);
    const char* caption = Msg_GetText(kMsgModule, kMsgLoadCaption);
    Ui_MessageBoxFlags(nullptr, text, caption, kMbOk | kMbIconExclamation | kMbTaskModal);
}

// The workspace's palette; null without a workspace.
uint32_t* paletteOf(Workspace* w)
{
    DispWsState* s = Disp_WsState(w);
    return s ? s->palette : nullptr;
}

} // namespace

// A copy of the palette saved by Pal_PushPalette.
struct SavedPalette {
    SavedPalette* next;
    uint32_t colors[kPalColors];
};

// Clears the stack pointer without freeing anything, so a record that still holds saved palettes
// must go through Pal_FreeRecord first.
void Pal_InitRecord(DispWsState* s)
{
    std::memcpy(s->palette, kDefaults.data(), sizeof s->palette);
    s->paletteStack = nullptr;
}

void Pal_FreeRecord(DispWsState* s)
{
    while (s->paletteStack) {
        // The link is read before the node is freed, because the node holds it.
        SavedPalette* next = s->paletteStack->next;
        Mem_Free(s->paletteStack, static_cast<int>(sizeof(SavedPalette)));
        s->paletteStack = next;
    }
}

uint32_t Disp_PaletteColor(Workspace* w, int index)
{
    const uint32_t* palette = paletteOf(w);
    size_t i = static_cast<size_t>((index >= 0 && index < kPalColors) ? index : 0);
    return palette ? palette[i] : kDefaults[i];
}

void Pal_SetColor(Workspace* w, int index, uint32_t value)
{
    uint32_t* palette = paletteOf(w);
    if (palette && index >= 0 && index < kPalColors)
        palette[index] = value;
}

void Disp_SetPaletteColor(Workspace* w, int index, uint32_t value) { Pal_SetColor(w, index, value); }

int Pal_PushPalette(Workspace* w)
{
    DispWsState* s = Disp_WsState(w);
    if (!s)
        return 0;
    auto* saved = static_cast<SavedPalette*>(Mem_TryAlloc(static_cast<int>(sizeof(SavedPalette))));
    // A caller that gets 0 must skip its matching pop, or that pop would take an older copy off
    // the stack.
    if (!saved)
        return 0;
    std::memcpy(saved->colors, s->palette, sizeof saved->colors);
    saved->next = s->paletteStack;
    s->paletteStack = saved;
    return 1;
}

void Pal_PopPalette(Workspace* w)
{
    DispWsState* s = Disp_WsState(w);
    SavedPalette* top = s ? s->paletteStack : nullptr;
    if (!top)
        return;
    std::memcpy(s->palette, top->colors, sizeof top->colors);
    s->paletteStack = top->next;
    Mem_Free(top, static_cast<int>(sizeof(SavedPalette)));
}

// Entries are overwritten one by one on top of the current palette; nothing is reset to the
// defaults first.
void Pal_LoadSettings(Workspace* w)
{
    uint32_t* palette = paletteOf(w);
    if (!palette)
        return;
    for (int i = 0; i < kPalColors; ++i) {
        char key[24];
        char value[32];
        std::snprintf(key, sizeof key, "Color_%02d", i + 1);
        if (!Pref_ReadString("Colors", key, "", value, static_cast<int>(sizeof value)) || value[0] == '\0')
            continue;
        char* end = nullptr;
        unsigned long parsed = std::strtoul(value, &end, 16);
        // Equal pointers mean no hexadecimal digit was found. Trailing text does not matter:
        // "12ZZ" stores 0x12.
        if (end != value)
            palette[i] = static_cast<uint32_t>(parsed);
    }
}

void Pal_SaveSettings(Workspace* w)
{
    for (int i = 0; i < kPalColors; ++i) {
        char key[24];
        char value[16];
        std::snprintf(key, sizeof key, "Color_%02d", i + 1);
        // The colour is written as the stored number, blue first: pure red 0x0000FF becomes
        // "0000FF" and pure blue "FF0000".
        std::snprintf(value, sizeof value, "%06lX", static_cast<unsigned long>(Disp_PaletteColor(w, i)));
        Pref_WriteString("Colors", key, value);
    }
}

int Pal_ParseFileBytes(const uint8_t* bytes, size_t size, uint32_t colors[kPalColors])
{
    if (!bytes || size < static_cast<size_t>(kHeaderSize))
        return kPalFileForeign;
    // The compared 12 bytes include the terminator, so a longer name that merely starts the same
    // way is refused.
    if (std::memcmp(bytes, kFileName, sizeof kFileName) != 0)
        return kPalFileForeign;
    if (readLe(bytes + 16, 2) > kMajorVersion || readLe(bytes + 18, 2) > kMinorVersion)
        return kPalFileForeign;
    // Tested before the full size and the checksum, so a bare 32-byte header with the flag clear
    // already answers kPalFileUnix rather than kPalFileForeign.
    if ((readLe(bytes + 24, 4) & kFlagThisPlatform) == 0)
        return kPalFileUnix;
    if (size < static_cast<size_t>(kPalFileSize))
        return kPalFileForeign;
    if (byteSum(bytes, kPalChecksumOffset) != readLe(bytes + kPalChecksumOffset, 4))
        return kPalFileForeign;
    for (int i = 0; i < kPalColors; ++i)
        colors[i] = readLe(bytes + kHeaderSize + 4 * i, 4);
    return kPalFileOk;
}

void Pal_FormatFileBytes(const uint32_t colors[kPalColors], uint8_t out[kPalFileSize])
{
    // Clearing first supplies the name's padding and the four zero bytes at offset 28, which are
    // not written separately.
    std::memset(out, 0, kPalFileSize);
    std::memcpy(out, kFileName, sizeof kFileName);
    static_assert(sizeof kFileName <= kNameField, "the name field holds the name and its terminator");
    writeLe(out + 16, kMajorVersion, 2);
    writeLe(out + 18, kMinorVersion, 2);
    writeLe(out + 20, kPalChecksumOffset, 4);
    writeLe(out + 24, kFlagThisPlatform, 4);
    for (int i = 0; i < kPalColors; ++i)
        writeLe(out + kHeaderSize + 4 * i, colors[i], 4);
    // Must come last, since the sum covers every byte written before it.
    writeLe(out + kPalChecksumOffset, byteSum(out, kPalChecksumOffset), 4);
}

int Pal_SaveFile(Workspace* w, const char* path)
{
    if (!path)
        return 0;
    uint32_t colors[kPalColors];
    for (int i = 0; i < kPalColors; ++i)
        colors[i] = Disp_PaletteColor(w, i);
    uint8_t bytes[kPalFileSize];
    Pal_FormatFileBytes(colors, bytes);
    return Os_WriteFileAtomic(path, reinterpret_cast<const char*>(bytes), sizeof bytes) ? 1 : 0;
}

int Pal_LoadFile(Workspace* w, const char* path)
{
    uint32_t* palette = paletteOf(w);
    FILE* file = palette && path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return 0;
    // At most 100 bytes are read, so anything after them in a longer file is ignored; a shorter
    // file is judged by the count actually read.
    uint8_t bytes[kPalFileSize];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    uint32_t colors[kPalColors];
    int status = Pal_ParseFileBytes(bytes, got, colors);
    if (status == kPalFileUnix)
        showUnixMessage();
    if (status != kPalFileOk)
        return 0;
    // The colours were parsed into a local array, so the palette is replaced as a whole or not at
    // all.
    std::memcpy(palette, colors, sizeof colors);
    Pal_SaveSettings(w);
    return 1;
}

// A selection by repeated maximum: each round takes the best entry not yet taken, and the strict
// comparison keeps the lower index on ties. With the defaults, n = 0, 1, 2 give entries 0, 2, 4
// (red, green, blue), and n = 3 or -3 gives entry 12.
int Pal_RankedIndex(Workspace* w, int n)
{
    // The negation is done in 64 bits because the smallest int has no positive counterpart. The
    // result is 1 to 16, so at least one round runs and a free entry is always left to pick.
    int wanted = static_cast<int>((n < 0 ? -static_cast<int64_t>(n) : n) % kPalColors) + 1;
    bool taken[kPalColors] = {};
    int last = 0;
    for (int round = 0; round < wanted; ++round) {
        int best = -1;
        for (int i = 0; i < kPalColors; ++i) {
            if (!taken[i] && (best < 0 || scoreOf(Disp_PaletteColor(w, i)) > scoreOf(Disp_PaletteColor(w, best))))
                best = i;
        }
        taken[best] = true;
        last = best;
    }
    return last;
}
