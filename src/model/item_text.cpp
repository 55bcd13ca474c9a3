// Text items: the string, the variable reference, the style use and the changes of font,
// placement and style.
#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/model_services.h"
#include "model/text_style.h"

namespace {

constexpr int kFontFileKind = 1;
constexpr int kMsgFontModule = 426;
constexpr int kMsgFontNotLoaded = 1;
constexpr int kFontFileNameSize = 261;

bool isText(const Item* item) { return item && Item_GetKind(item) == kItemText; }

void refreshBox(Item* item)
{
    ItemTextTail& t = item->text;
    item->box = Text_Extents(t.sx, t.sy, t.ex, t.ey, t.style, t.string);
}

// The font of a file name (kind 1), else of a font name, registered under a new system file name
// of the kind when no font has that name; null when none can be made (the text keeps its font).
FontRec* findFont(Workspace* w, int kind, const char* name)
{
    ModelServices& s = Model_Services();
    if (kind == kFontFileKind)
        return s.fontGetByFile(w, name);
    if (FontRec* found = s.fontFindByName(w, name))
        return found;
    FontRec* made = s.fontGetByName(w, name);
    if (made) {
        char file[kFontFileNameSize] = "";
        s.fontNewSystemFileName(w, file, sizeof file, kind);
        s.fontSetFileName(made, file);
    }
    return made;
}

void releaseFont(Workspace* w, FontRec* font)
{
    if (font)
        Model_Services().fontRelease(w, font);
}

void loadFont(Workspace* w, FontRec* font)
{
    if (!font || Model_Services().fontLoad(w, font))
        return;
    Ui_WarningBox(w, Msg_GetText(kMsgFontModule, kMsgFontNotLoaded), nullptr);
}

// Gives the item a style equal to `wanted`, keeping the interned list right: an unused-elsewhere
// style is changed in place, a shared one is given back and the wanted one interned. Returns the
// font the item had before.
FontRec* adoptStyle(Workspace* w, Item* item, const TextStyle& wanted)
{
    TextStyle* style = item->text.style;
    FontRec* old = style ? style->font : nullptr;
    if (!style) {
        item->text.style = TextStyle_Intern(w, &wanted);
    } else if (style->useCount == 1) {
        TextStyle_Copy(&wanted, style);
        if (old != wanted.font)
            releaseFont(w, old);
    } else {
        TextStyle_Release(w, style);
        item->text.style = TextStyle_Intern(w, &wanted);
    }
    return old;
}

} // namespace

const char* Item_TextGetRaw(const Item* item) { return isText(item) && item->text.string ? item->text.string : ""; }

const char* Item_TextGetShown(Workspace* w, const Item* item)
{
    if (!isText(item))
        return nullptr;
    if (item->text.attrRef)
        if (const char* value = TextVar_GetValue(w, item->text.string))
            return value;
    return item->text.string;
}

int Item_TextIsAttrRef(const Item* item) { return isText(item) ? item->text.attrRef : 0; }

void Item_TextSetAttrRef(Item* item, int value)
{
    if (isText(item))
        item->text.attrRef = value;
}

GeomPoint Item_TextGetStart(const Item* item) { return isText(item) ? GeomPoint{item->text.sx, item->text.sy} : GeomPoint{0, 0}; }
GeomPoint Item_TextGetEnd(const Item* item) { return isText(item) ? GeomPoint{item->text.ex, item->text.ey} : GeomPoint{0, 0}; }
TextStyle* Item_TextGetStyle(const Item* item) { return isText(item) ? item->text.style : nullptr; }

void Item_GetText(Workspace* w, const Item* item, const char** string, GeomPoint* start, GeomPoint* end,
                  TextStyle* style)
{
    if (string)
        *string = Item_TextGetShown(w, item);
    if (start)
        *start = Item_TextGetStart(item);
    if (end)
        *end = Item_TextGetEnd(item);
    if (style && Item_TextGetStyle(item))
        *style = *Item_TextGetStyle(item);
}

void Item_TextCopyAll(Workspace* w, const Item* item, char* buffer, int size, GeomPoint* start, GeomPoint* end,
                      TextStyle* style)
{
    const char* shown = nullptr;
    Item_GetText(w, item, &shown, start, end, style);
    if (buffer && size > 0)
        Str_CopyN(buffer, shown ? shown : "", size);
}

void Item_TextSetString(Item* item, const char* text)
{
    if (!isText(item))
        return;
    if (item->text.string)
        Mem_Free(item->text.string, static_cast<int>(std::strlen(item->text.string) + 1));
    size_t length = text ? std::strlen(text) : 0;
    item->text.string = static_cast<char*>(Mem_Alloc(static_cast<int>(length + 1)));
    if (length)
        std::memcpy(item->text.string, text, length);
    item->text.string[length] = '\0';
    refreshBox(item);
}

void Item_TextSetFont(Workspace* w, Item* item, int fontKind, int32_t dcodeNumber, const char* fontName)
{
    if (!isText(item))
        return;
    item->aperture = ApBase_DcodeNumberToIndex(dcodeNumber);
    FontRec* font = findFont(w, fontKind, fontName);
    if (!font)
        return;
    TextStyle wanted = TextStyle_Default();
    if (item->text.style)
        wanted = *item->text.style;
    else if (w && w->settings)
        wanted = w->settings->textStyle;
    wanted.font = font;
    FontRec* old = adoptStyle(w, item, wanted);
    if (old == font && item->text.style)
        return;
    loadFont(w, font);
    refreshBox(item);
}

void Item_TextSetGeometry(Workspace* w, Item* item, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                          const TextStyle* style)
{
    if (!isText(item))
        return;
    if (style) {
        TextStyle wanted = *style;
        FontRec* old = adoptStyle(w, item, wanted);
        if (old != wanted.font)
            loadFont(w, wanted.font);
    }
    item->text.sx = sx;
    item->text.sy = sy;
    item->text.ex = ex;
    item->text.ey = ey;
    refreshBox(item);
}
