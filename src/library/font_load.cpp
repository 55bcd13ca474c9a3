// The registry's operations above the font records: lookup and registration, loading by kind,
// release, the default font.
#include "library/font_load.h"

#include <cctype>
#include <cstring>

#include "core/app_workspace.h"
#include "core/str_text.h"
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
    return registerFont(w, "", fontName);
}

FontRec* LibFont_FindDefault(Workspace* w) { return Font_FindByFile(w, kFontDefaultFile); }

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
    if (!font || font == LibFont_FindDefault(w) || usedByStyles(w, font))
        return;
    if (w && w->settings && (w->settings->textStyle.font == font || w->settings->strokeFont == font))
        return;
    Font_Unload(font);
}

void LibFont_Remove(Workspace* w, FontRec* font)
{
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
    if (keep) {
        FontRec** at = &d->fonts;
        while (*at != keep)
            at = &(*at)->next;
        *at = keep->next;
        keep->next = nullptr;
    }
    Font_FreeAll(w);
    d->fonts = keep;
    d->fontListing = 0;
    if (keep) {
        Font_Unload(keep);
        keep->flags = 0;
        LibFont_Load(w, keep);
    }
    if (w->settings) {
        w->settings->textStyle.font = keep;
        w->settings->strokeFont = keep;
    }
}

WsService Efn_SlotService() { return WsService{emptyDesignFonts, Efn_ResetForNewDesign, freeEveryFont}; }
