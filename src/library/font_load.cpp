// The registry's operations above the font records: lookup and registration, loading by kind,
// release, the default font.
#include "library/font_load.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_records.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "library/font_efn.h"
#include "library/font_shx.h"
#include "library/font_ttf.h"
#include "platform/ui/ui_window.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/text_style.h"
#include "platform/os/os_path.h"

namespace {

// The fonts their loaders keep across clears: those of the design now, by address (only compared,
// never followed: a font freed meanwhile is no longer in the list), and those set aside, owned.
struct KeptFonts {
    std::vector<const FontRec*> named;
    std::vector<FontRec*> aside;
    KeptFonts() = default;
    // The record owns the fonts in aside; a copy would free them a second time.
    KeptFonts(const KeptFonts&) = delete;
    KeptFonts& operator=(const KeptFonts&) = delete;
    ~KeptFonts()
    {
        for (FontRec* f : aside)
            Font_Free(f);
    }
};
constexpr WsSlot kKeptFontsSlot {"fonts kept across clears"};

// Before the design's fonts are freed: the named ones still in its list move to the record.
void setKeptAside(Workspace* w, DesignData* d)
{
    // The record exists only once LibFont_KeepAcrossClears has been used, so otherwise there is
    // nothing to set aside.
    KeptFonts* kept = WsRecordIfMade<KeptFonts>(w, kKeptFontsSlot);
    if (!kept)
        return;
    for (const FontRec* named : kept->named) {
        // Walking by the address of the link lets the first font and a later one be unlinked in
        // the same way. A name not found is skipped; that includes the default font, which
        // Efn_ResetForNewDesign has already taken out of the list.
        FontRec** at = &d->fonts;
        while (*at && *at != named)
            at = &(*at)->next;
        if (!*at)
            continue;
        FontRec* font = *at;
        *at = font->next;
        font->next = nullptr;
        // An older font of the same name gives way to the new one, so LibFont_TakeKept has at most
        // one candidate for a name.
        for (auto it = kept->aside.begin(); it != kept->aside.end();)
            if (std::strcmp((*it)->name, font->name) == 0) {
                Font_Free(*it);
                it = kept->aside.erase(it);
            } else {
                ++it;
            }
        kept->aside.push_back(font);
    }
    // The wish to keep a font lasts for one clear; it must be named again to survive the next.
    kept->named.clear();
}

// A registered font without glyphs (Font_Add sets up a one-code range).
FontRec* registerFont(Workspace* w, const char* fileName, const char* fontName)
{
    FontRec* font = Font_Add(w, fileName, fontName, 0, 0);
    Font_Unload(font);
    return font;
}

bool usedByStyles(Workspace* w, const FontRec* font)
{
    DesignData* d = Dsn_Of(w);
    // The styles form a ring closed by d->styles itself, which is not a style in use, so the walk
    // starts after it and stops on reaching it.
    for (TextStyle* s = d ? d->styles.next : nullptr; s && s != &d->styles; s = s->next)
        if (s->font == font)
            return true;
    return false;
}

void emptyDesignFonts(Workspace*) {}

void freeEveryFont(Workspace* w) { Font_FreeAll(w); }

} // namespace

void LibFont_NameFromFileName(const char* fileName, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    char name[kPathMax];
    Path_GetFileName(fileName ? fileName : "", name, sizeof name);
    // Cuts at the first dot, then lowers all but the first character, which keeps its case:
    // "ROMAN.V2.EFN" gives "Roman". An empty name starts the loop on its terminator, so nothing
    // past it is read.
    if (char* dot = std::strchr(name, '.'))
        *dot = '\0';
    for (char* p = name[0] ? name + 1 : name; *p; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    Str_CopyN(out, name, static_cast<int>(size));
}

FontRec* LibFont_GetByFile(Workspace* w, const char* fileName)
{
    if (!fileName || !fileName[0])
        return nullptr;
    if (FontRec* font = Font_FindByFile(w, fileName))
        return font;
    return registerFont(w, fileName, "");
}

FontRec* LibFont_GetByName(Workspace* w, const char* fontName)
{
    if (!fontName || !fontName[0])
        return nullptr;
    if (FontRec* font = Font_FindByName(w, fontName))
        return font;
    // The record has no file yet; if it still has none when FontList_Build runs, it is reported
    // and removed.
    return registerFont(w, "", fontName);
}

FontRec* LibFont_FindDefault(Workspace* w) { return Font_FindByFile(w, kFontDefaultFile); }

// Picks the loader by the file's extension and returns 1 at once for a font already loaded. There
// is no return between the notice going up and coming down, so a failed load restores the cursor
// too.
int LibFont_LoadEx(Workspace* w, FontRec* font, int warn)
{
    if (!font)
        return 0;
    if (font->flags & kFontLoaded)
        return 1;
    if (!font->name[0] && Font_TypeFromExtension(font->fileName) == kFontKindEfn)
        LibFont_NameFromFileName(font->fileName, font->name, sizeof font->name);
    Ui_SetCursorShape(kUiCursorWait);
    Meter_ShowNotice(w, "%s", Msg_GetText(kEfnMsgModule, kFontMsgLoading));
    int loaded = 0;
    switch (Font_TypeFromExtension(font->fileName)) {
    case kFontKindEfn: loaded = Efn_Load(w, font); break;
    case kFontKindTrueType: loaded = Ttf_Load(w, font, warn); break;
    case kFontKindShp:
    case kFontKindShx: loaded = Shx_Load(w, font); break;
    default: font->flags |= kFontKindUnsupported; break;
    }
    if (loaded)
        Font_ComputeMaxAdvance(font);
    Meter_HideNotice(w);
    Ui_SetCursorShape(kUiCursorArrow);
    return loaded;
}

int LibFont_Load(Workspace* w, FontRec* font) { return LibFont_LoadEx(w, font, 0); }

int LibFont_LoadWarn(Workspace* w, FontRec* font) { return LibFont_LoadEx(w, font, 1); }

void LibFont_ReleaseIfUnused(Workspace* w, FontRec* font)
{
    // Only the glyphs are given up; the record stays registered and LibFont_LoadEx can fill it
    // again. The default font, fonts of the text styles and the two fonts held in the settings are
    // left loaded.
    if (!font || font == LibFont_FindDefault(w) || usedByStyles(w, font))
        return;
    if (w && w->settings && (w->settings->textStyle.font == font || w->settings->strokeFont == font))
        return;
    Font_Unload(font);
}

void LibFont_Remove(Workspace* w, FontRec* font)
{
    // Styles and settings are pointed to the default font before the record is freed, so none of
    // them keeps a dangling pointer. Without a default font they become null.
    FontRec* fallback = LibFont_FindDefault(w);
    if (!font || font == fallback)
        return;
    DesignData* d = Dsn_Of(w);
    for (TextStyle* s = d ? d->styles.next : nullptr; s && s != &d->styles; s = s->next)
        if (s->font == font)
            s->font = fallback;
    if (w && w->settings) {
        if (w->settings->textStyle.font == font)
            w->settings->textStyle.font = fallback;
        if (w->settings->strokeFont == font)
            w->settings->strokeFont = fallback;
    }
    if (Font_Unregister(w, font))
        Font_Free(font);
}

int Efn_LoadDefault(Workspace* w)
{
    if (!w || !w->settings)
        return 0;
    Ttf_ReadTolerance();
    FontRec* font = LibFont_GetByFile(w, kFontDefaultFile);
    if (!font)
        return 0;
    // Set before the load, which would otherwise derive a name from the file name.
    if (!font->name[0])
        Str_CopyN(font->name, kFontDefaultName, static_cast<int>(sizeof font->name));
    if (!LibFont_Load(w, font))
        return 0;
    w->settings->strokeFont = font;
    FontRec*& current = w->settings->textStyle.font;
    if (!current || !LibFont_Load(w, current))
        current = font;
    return 1;
}

void Efn_ResetForNewDesign(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    FontRec* keep = LibFont_FindDefault(w);
    // The default font is unlinked first so that Font_FreeAll does not take it; it then becomes
    // the whole list. The walk has no end test and relies on keep being in this list.
    if (keep) {
        FontRec** at = &d->fonts;
        while (*at != keep)
            at = &(*at)->next;
        *at = keep->next;
        keep->next = nullptr;
    }
    setKeptAside(w, d);
    Font_FreeAll(w);
    d->fonts = keep;
    // Clears the scanned bit and both shape font switches, so the new design's first list scans
    // again without shape fonts.
    d->fontListing = 0;
    if (keep) {
        Font_Unload(keep);
        // With kFontLoaded still set, LibFont_Load would return without reading the file.
        keep->flags = 0;
        LibFont_Load(w, keep);
    }
    if (w->settings) {
        // The fonts these pointed to may just have been freed or set aside.
        w->settings->textStyle.font = keep;
        w->settings->strokeFont = keep;
    }
}

void LibFont_KeepAcrossClears(Workspace* w, const FontRec* font)
{
    KeptFonts* kept = font ? WsRecord<KeptFonts>(w, kKeptFontsSlot) : nullptr;
    if (kept && std::find(kept->named.begin(), kept->named.end(), font) == kept->named.end())
        kept->named.push_back(font);
}

FontRec* LibFont_TakeKept(Workspace* w, const char* fontName)
{
    KeptFonts* kept = WsRecordIfMade<KeptFonts>(w, kKeptFontsSlot);
    DesignData* d = Dsn_Of(w);
    if (!kept || !d || !fontName)
        return nullptr;
    for (auto it = kept->aside.begin(); it != kept->aside.end(); ++it) {
        if (std::strcmp((*it)->name, fontName) != 0)
            continue;
        FontRec* font = *it;
        kept->aside.erase(it);
        // Ownership passes back to the design. The font's own link was set to null when it was set
        // aside, so it ends the list properly at the tail.
        FontRec** tail = &d->fonts;
        while (*tail)
            tail = &(*tail)->next;
        *tail = font; // where Font_Add puts a new one
        return font;
    }
    return nullptr;
}

WsService Efn_SlotService() { return WsService{emptyDesignFonts, Efn_ResetForNewDesign, freeEveryFont}; }
