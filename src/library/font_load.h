#pragma once
// The font registry's operations above the records: fonts found or registered by file or font
// name, loaded from their files by kind, released when no text uses them, and the default stroke
// font "Simple" (file SIMPLE.EFN) that start-up loads and every new design keeps.
//
// The registry is the design's font list (model/font_rec.h). A registered font that is not loaded
// has its names and no glyphs; a failed load leaves it registered with the reason in its flags
// (kFontKindUnsupported, kFontNotFound, kFontFileFound), and a later load tries again.
#include <cstddef>

#include "model/workspace.h"

struct FontRec;

constexpr const char* kFontDefaultFile = "SIMPLE.EFN";
constexpr const char* kFontDefaultName = "Simple";

// The file name cut at its first '.', every character after the first in lower case ("SIMPLE.EFN"
// gives "Simple"); any folder part is dropped first. `out` holds `size` bytes.
void LibFont_NameFromFileName(const char* fileName, char* out, size_t size);

// The registered font of the file (or font) name, else a new one registered with that name and
// not loaded; null for an empty name or when memory is short.
FontRec* LibFont_GetByFile(Workspace* w, const char* fileName);
FontRec* LibFont_GetByName(Workspace* w, const char* fontName);
FontRec* LibFont_FindDefault(Workspace* w);

constexpr int kFontMsgLoading = 3; // the notice shown while a font loads (module 394)

// 1 when the font is loaded (at once when it was), 0 for null or a failed load. The kind comes
// from the file's extension: stroke fonts, TrueType faces (by font name) and shape fonts; any
// other kind sets kFontKindUnsupported and fails. While it reads, the wait cursor and the loading
// notice show. A stroke font without a font name gets one from its file name, a shape font from
// its description; a TrueType font is known by its font name alone. `warn`: a TrueType face name that had to be shortened is reported (the user
// picked the font).
int LibFont_LoadEx(Workspace* w, FontRec* font, int warn);
int LibFont_Load(Workspace* w, FontRec* font);
int LibFont_LoadWarn(Workspace* w, FontRec* font);

// For any font but the default: the current style, the settings' stroke font and every interned
// style that use it take the default font, then the font is unregistered and freed.
void LibFont_Remove(Workspace* w, FontRec* font);

// Unloads the font unless it is null, the default font, the current style's or the stroke font
// of the settings, or the font of an interned style.
void LibFont_ReleaseIfUnused(Workspace* w, FontRec* font);

// Registers SIMPLE.EFN as "Simple" and loads it; it becomes the settings' stroke font, and the
// current style's font unless that one is set and loads. 0 when the default cannot be loaded.
int Efn_LoadDefault(Workspace* w);

// A new design: every font but the default one is freed, the default is loaded again from its
// file, and the settings' fonts that were freed become the default. A font its loader keeps
// across clears (below) is set aside in the workspace's record instead of freed.
void Efn_ResetForNewDesign(Workspace* w);

// Fonts built from a file whose building costs more than a check: the loader names a font of the
// design it built, a design clear sets that font aside with its glyphs (one a name, the one set
// aside before of the same name freed), and LibFont_TakeKept hands it back appended to the design's
// list, for the loader to check against its file (it frees a font that no longer matches and
// builds anew). Set-aside fonts go with the workspace.
void LibFont_KeepAcrossClears(Workspace* w, const FontRec* font);
FontRec* LibFont_TakeKept(Workspace* w, const char* fontName); // null when none of that name is set aside

// The workspace service of the fonts slot: new designs as above, every font freed at shut-down.
WsService Efn_SlotService();
