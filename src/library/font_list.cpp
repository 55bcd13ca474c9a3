// Font lists, font maps and the font selection dialogs.
#include "library/font_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "library/font_lines.h"
#include "library/font_load.h"
#include "library/font_shx.h"
#include "library/font_ttf.h"
#include "library/text_layout.h"
#include "library/text_paint.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/list.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kMil = 12700;
// The strokes and the extents of the preview are both made from this one text, so the box measured
// fits what is drawn.
constexpr const char* kPreviewText = "123AaBbYyZz";

uint8_t* listingOf(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? &d->fontListing : nullptr;
}

// A key other than kFontSortName gives the file name, the same fallback FontList_Build applies.
// The text belongs to the font's record, so it must not be used once LibFont_Remove has freed the
// font.
const char* keyName(const FontRec* font, int sortKey) { return sortKey == kFontSortName ? font->name : font->fileName; }

FontRec* currentFont(Workspace* w) { return w && w->settings ? w->settings->textStyle.font : nullptr; }

// Fills the registry once per design: with no design, or with kFontListScanned already set, it
// returns at once, so the first list alone pays for the scan. Turning on SHP or SHX after that
// adds nothing until LibFont_ResetScan clears the bit.
void scan(Workspace* w)
{
    uint8_t* listing = listingOf(w);
    if (!listing || (*listing & kFontListScanned))
        return;
    Ui_SetCursorShape(kUiCursorWait);
    // The message goes through "%s" so that a percent sign in the catalog text is not read as a
    // format directive.
    Meter_ShowNotice(w, "%s", Msg_GetText(kFontListMsgModule, kFontListMsgScanning));
    Efn_ScanFolders(w);
    Ttf_Enumerate(w);
    if (*listing & (kFontListShp | kFontListShx))
        Shx_ScanFolders(w);
    *listing |= kFontListScanned;
    Meter_HideNotice(w);
    Ui_SetCursorShape(kUiCursorArrow);
}

// Changes one bit and leaves the others as they are: with 0x03 stored, clearing kFontListScanned
// (0x01) leaves 0x02, so the SHP switch survives a rescan. Without a design nothing happens.
void setSwitch(Workspace* w, uint8_t bit, int on)
{
    if (uint8_t* listing = listingOf(w))
        *listing = static_cast<uint8_t>(on ? (*listing | bit) : (*listing & ~bit));
}

uint8_t refreshFontsOp(Workspace* w, const CmdOpCall& call)
{
    // A value equal to the stored one ends here, so repeating it neither forces another scan nor
    // marks the design modified; the result is still 1. A change to 0 marks the design but leaves
    // the last scan valid.
    if (!w || !w->settings || w->settings->refreshFonts == call.a[0])
        return 1;
    w->settings->refreshFonts = call.a[0];
    if (call.a[0])
        LibFont_ResetScan(w);
    App_SetModified(w);
    return 1;
}

} // namespace

void Efn_ScanFolders(Workspace* w)
{
    const char* folders[3] = {Pref_ProgramDir(), Pref_StartDir(), Pref_BaseDir()};
    for (int i = 0; i < 3; ++i) {
        // Only the folder just before is compared. When the first and the last are the same but
        // the middle one differs, the files are listed twice, yet no font is registered twice,
        // because LibFont_GetByFile returns the record it already has.
        if (i > 0 && folders[i] && folders[i - 1] && std::strcmp(folders[i], folders[i - 1]) == 0)
            continue;
        for (const std::string& name : Efn_ListFolder(folders[i], "*.efn")) {
            FontRec* font = LibFont_GetByFile(w, name.c_str());
            if (!font)
                return;
            if (!font->name[0]) {
                LibFont_NameFromFileName(font->fileName, font->name, sizeof font->name);
                if (!font->name[0])
                    return;
            }
        }
    }
}

// The registry is walked once for each of the four kinds and each match goes to its sorted place;
// a named file of no such kind stays out of the list. The list holds plain pointers to registered
// fonts, so a font that is freed must also leave the list, as choose does with FontList_Remove.
FontList FontList_Build(Workspace* w, int sortKey)
{
    scan(w);
    FontList list;
    list.sortKey = sortKey == kFontSortName ? kFontSortName : kFontSortFile;
    DesignData* d = Dsn_Of(w);
    for (int kind : {kFontKindEfn, kFontKindTrueType, kFontKindShp, kFontKindShx}) {
        for (FontRec* font = d ? d->fonts : nullptr; font;) {
            // Read before the body runs, because LibFont_Remove can free the font and its link
            // with it.
            FontRec* next = font->next;
            // A font without a file name is let through in the first pass whatever kind its empty
            // name gives, so it is dealt with before the later passes.
            if (Font_TypeFromExtension(font->fileName) != kind && !(kind == kFontKindEfn && !font->fileName[0])) {
                font = next;
                continue;
            }
            if (!font->fileName[0]) {
                Msg_ReportMessage(kSevWarning, kFontListMsgModule, kFontListMsgNoFile, font->name, kFontDefaultFile);
                LibFont_Remove(w, font);
                font = next;
                continue;
            }
            if (!font->name[0])
                LibFont_NameFromFileName(font->fileName, font->name, sizeof font->name);
            const char* key = keyName(font, list.sortKey);
            // The font goes before the first entry whose key is not smaller, so of two equal keys
            // the later one comes first. With "arial" and "roman" listed, "Courier" lands between
            // them and "ROMAN" lands just before "roman".
            auto at = std::find_if(list.fonts.begin(), list.fonts.end(), [&](const FontRec* f) {
                return strcasecmp(key, keyName(f, list.sortKey)) <= 0;
            });
            list.fonts.insert(at, font);
            font = next;
        }
    }
    // Looked up after the removals, since LibFont_Remove may have moved the current style to the
    // default font. When the style's font is not listed, current stays -1.
    FontRec* current = currentFont(w);
    for (size_t i = 0; i < list.fonts.size(); ++i)
        if (list.fonts[i] == current)
            list.current = static_cast<int>(i);
    return list;
}

void FontList_Remove(FontList* list, size_t index)
{
    if (!list || index >= list->fonts.size())
        return;
    list->fonts.erase(list->fonts.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the erased one move up a place and current has to follow: with current at 5,
    // removing entry 2 makes it 4, removing entry 5 makes it -1 and removing entry 7 leaves it at
    // 5.
    if (list->current == static_cast<int>(index))
        list->current = -1;
    else if (list->current > static_cast<int>(index))
        --list->current;
}

// Called for its effect on the registry: the list itself is dropped, while the scanned fonts and
// the names filled in remain.
void LibFont_ScanAll(Workspace* w) { FontList_Build(w, kFontSortFile); }
void LibFont_SetShpListing(Workspace* w, int on) { setSwitch(w, kFontListShp, on); }
void LibFont_SetShxListing(Workspace* w, int on) { setSwitch(w, kFontListShx, on); }
void LibFont_ResetScan(Workspace* w) { setSwitch(w, kFontListScanned, 0); }

// ---------------------------------------------------------------------------------------------
// The selection dialog.

namespace {

const UiDlgItem kSelectItems[] = {
    {kSelFontList, UiCtlKind::List, "", 10, 10, 240, 220, kUiDlgTabStop | kUiDlgBorder},
    {kSelFontPreview, UiCtlKind::Picture, "", 260, 10, 240, 120, kUiDlgBorder},
    {kSelFontSwitch, UiCtlKind::Button, "Typefaces", 260, 140, 110, 26, kUiDlgTabStop},
    {kIdOk, UiCtlKind::Button, "OK", 260, 204, 110, 26, kUiDlgTabStop},
    {kIdCancel, UiCtlKind::Button, "Cancel", 390, 204, 110, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSelectTemplate{"SELECTFONT_DLG", "Select Font", 510, 240, kIdOk, kSelectItems,
                                    static_cast<int>(sizeof kSelectItems / sizeof kSelectItems[0])};

struct SelectState {
    Workspace* w;
    FontList list;
    // Null until an entry has loaded, and null again after a failed choice or Cancel.
    FontRec* chosen = nullptr;
    int keepChosen = 0;
};

// Rows are added in the order of s->list.fonts, so a row number is also an index into that vector.
// choose relies on this to turn the selected row into a font; a list box that sorted its strings
// itself would break it.
void fillList(UiWindow* dialog, SelectState* s)
{
    Ui_SendDlgItem(dialog, kSelFontList, kLbResetContent, 0, 0);
    for (FontRec* font : s->list.fonts)
        Ui_SendDlgItem(dialog, kSelFontList, kLbAddString, 0, reinterpret_cast<UiLParam>(keyName(font, s->list.sortKey)));
    Ui_SendDlgItem(dialog, kSelFontList, kLbSetCurSel, static_cast<UiWParam>(s->list.current), 0);
    // The button names the order a press switches to, not the one shown.
    Ui_SetDlgItemText(dialog, kSelFontSwitch, s->list.sortKey == kFontSortFile ? "Typefaces" : "File Names");
}

// The entry selected becomes the chosen font once it loads; one that cannot be loaded leaves the
// list and the registry.
void choose(UiWindow* dialog, SelectState* s, bool warn)
{
    const int index = static_cast<int>(Ui_SendDlgItem(dialog, kSelFontList, kLbGetCurSel, 0, 0));
    if (index < 0 || index >= static_cast<int>(s->list.fonts.size()))
        return;
    FontRec* font = s->list.fonts[static_cast<size_t>(index)];
    // Cleared before the load so that a failure leaves no earlier choice behind; selectProc takes
    // this null as the sign to keep the dialog open.
    s->chosen = nullptr;
    // LibFont_LoadEx hands the warn choice to the TrueType loader alone; the warning box below
    // appears either way.
    if (!(warn ? LibFont_LoadWarn(s->w, font) : LibFont_Load(s->w, font))) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kFontMapMsgModule, kFontMapMsgNotLoaded), font->name);
        Ui_WarningBox(s->w, text, Msg_GetText(kFontMapMsgModule, kFontMapMsgCaption));
        // The row and the vector entry go together so that their indexes stay equal, and the
        // vector lets go of the pointer before LibFont_Remove can free the font. The message above
        // is built first because it reads the font's name.
        Ui_SendDlgItem(dialog, kSelFontList, kLbDeleteString, static_cast<UiWParam>(index), 0);
        FontList_Remove(&s->list, static_cast<size_t>(index));
        if (font != LibFont_FindDefault(s->w))
            LibFont_Remove(s->w, font);
        return;
    }
    s->chosen = font;
    if (UiWindow* preview = Ui_GetDlgItem(dialog, kSelFontPreview))
        Ui_InvalidateRect(preview, nullptr, true);
}

// The preview: "123AaBbYyZz" in the chosen font, 50 mil high, drawn to fill the frame.
void paintPreview(UiWindow* dialog, SelectState* s, GdiDC* dc)
{
    UiRect r{};
    if (!s->chosen || !Ui_GetCtlRect(dialog, kSelFontPreview, &r))
        return;
    TextStyle style = TextStyle_Default();
    style.font = s->chosen;
    // Sizes are in units of which kMil make one mil, so 50 mil is 50 * 12700 = 635000.
    style.height = 50 * kMil;
    style.lineSpacing = 50 * kMil;
    style.justification = 0x04;
    DrawAttr attr{};
    attr.aperture = 0;
    attr.width = 5 * kMil;
    // The stroke list is this function's to release: it has to live until the items are painted
    // and is freed at the end.
    SList* items = TextLayout_ToStrokes(s->w, &attr, kPreviewText, &style, 0, 0, 0, 0, nullptr, nullptr, kTextAdvance);
    Box box = Library_TextLayoutExtents(0, 0, 0, 0, &style, kPreviewText);
    // An eighth of the text's extent is added on either side as a margin: text 800 units wide gets
    // 100 left and right and is fitted as 1000.
    const int32_t dx = (box.xmax - box.xmin) / 8, dy = (box.ymax - box.ymin) / 8;
    box = Box{box.xmin - dx, box.ymax + dy, box.xmax + dx, box.ymin - dy};
    // Two pixels on each side are left to the control's border. A frame 240 pixels wide leaves
    // 236, which is also the width passed to Library_TextPaintItems.
    const GdiRect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    GdiBrush* white = Gdi_CreateSolidBrush(kGdiWhite);
    Gdi_FillRect(dc, &inside, white);
    Gdi_DeleteBrush(white);
    Library_TextPaintItems(dc, items, box, r.left + 2, r.top + 2, r.right - r.left - 4, r.bottom - r.top - 4, kGdiBlack);
    TextLayout_FreeStrokes(s->w, items);
}

UiResult selectProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Later messages find their state through this pointer; one that arrives before it is set
        // sees null and is answered with 0. The state is a local variable of LibFont_SelectDialog,
        // which is sound because that function waits for the dialog to end.
        Ui_SetUserData(dialog, lParam);
        auto* s = reinterpret_cast<SelectState*>(lParam);
        Ui_CenterWindow(dialog);
        fillList(dialog, s);
        return 1;
    }
    auto* s = reinterpret_cast<SelectState*>(Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmPaint) {
        UiPaint paint{};
        if (GdiDC* dc = Gdi_BeginPaint(dialog, &paint)) {
            paintPreview(dialog, s, dc);
            Gdi_EndPaint(dialog, &paint, dc);
        }
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kSelFontSwitch) {
        // Sorting by the other key needs no new scan while the scanned bit is set. The row
        // selected goes back to the current style's font, but chosen and its preview stay until
        // another entry is picked.
        s->list = FontList_Build(s->w, s->list.sortKey == kFontSortFile ? kFontSortName : kFontSortFile);
        fillList(dialog, s);
    } else if (id == kSelFontList && (code == kLbnSelChange || code == kLbnDblClk)) {
        choose(dialog, s, true);
        if (code == kLbnDblClk && s->chosen)
            Ui_EndDialog(dialog, 1);
    } else if (id == kIdOk) {
        // OK loads the selected row again through choose, which is quick for a font already
        // loaded. If that fails the dialog stays open; with no row selected it closes with
        // whatever chosen holds, possibly null.
        const bool selected = Ui_SendDlgItem(dialog, kSelFontList, kLbGetCurSel, 0, 0) >= 0;
        if (selected)
            choose(dialog, s, false);
        if (s->chosen || !selected)
            Ui_EndDialog(dialog, 1);
    } else if (id == kIdCancel) {
        s->chosen = nullptr;
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

} // namespace

FontRec* LibFont_SelectDialog(Workspace* w, int sortKey, int keepChosen)
{
    SelectState s{w, FontList_Build(w, sortKey)};
    s.keepChosen = keepChosen;
    const UiResult r = Ui_DialogBoxParam(&kSelectTemplate, ownerOf(w), selectProc, reinterpret_cast<UiLParam>(&s));
    FontRec* result = r == 1 ? s.chosen : nullptr;
    // Browsing loads a font for each entry clicked, so glyphs that nothing uses are given up here.
    // Without keepChosen this covers the result too: it can come back registered but unloaded, and
    // a caller that needs its glyphs must load it again. Fonts that failed to load have already
    // left the list, so no freed pointer is followed.
    for (FontRec* font : s.list.fonts)
        if (!(keepChosen && font == result))
            LibFont_ReleaseIfUnused(w, font);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Font maps.

FontMap* FontMap_New(Workspace* w, int32_t count)
{
    // A count of 0 is a valid map with null entries. The nothrow forms turn a shortage into null,
    // which joins the negative count in the report below, and the trailing () on the array starts
    // all names and fonts at null.
    auto* map = count >= 0 ? new (std::nothrow) FontMap{nullptr, count} : nullptr;
    if (map && count > 0)
        map->entries = new (std::nothrow) FontMapEntry[static_cast<size_t>(count)]();
    if (!map || (count > 0 && !map->entries)) {
        delete map;
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kFontMapMsgModule, kFontMapMsgNoMemory));
        Ui_WarningBox(w, text, Msg_GetText(kFontMapMsgModule, kFontMapMsgCaption));
        return nullptr;
    }
    return map;
}

void FontMap_Free(FontMap* map)
{
    if (!map)
        return;
    // The imported names and the fonts are not the map's own: the texts stay with the caller and
    // the fonts with the registry.
    delete[] map->entries;
    delete map;
}

namespace {

// The one index check behind the map functions and the map dialog: a null map, a negative index
// and an index of count or more all give null. With 3 entries, 2 is the last index accepted.
FontMapEntry* entryOf(const FontMap* map, int32_t index)
{
    return map && index >= 0 && index < map->count ? &map->entries[index] : nullptr;
}

} // namespace

int FontMap_SetName(FontMap* map, int32_t index, const char* name)
{
    FontMapEntry* e = entryOf(map, index);
    // The pointer itself is stored, so the caller's text must stay alive and in place for as long
    // as the map is read.
    return e ? (e->importedName = name, 1) : 0;
}

int FontMap_SetFont(FontMap* map, int32_t index, FontRec* font)
{
    FontMapEntry* e = entryOf(map, index);
    return e ? (e->font = font, 1) : 0;
}

const char* FontMap_GetName(const FontMap* map, int32_t index)
{
    const FontMapEntry* e = entryOf(map, index);
    return e ? e->importedName : nullptr;
}

FontRec* FontMap_GetFont(const FontMap* map, int32_t index)
{
    const FontMapEntry* e = entryOf(map, index);
    return e ? e->font : nullptr;
}

namespace {

// The macro is expanded once per row, and the number of expansions must equal kFontMapRows because
// showRows and mapProc address the controls as base id + row. Rows are 26 apart: row 0 has its
// fields at 50 and row 9 at 284, ending at 306, level with the end of the scroll bar.
const UiDlgItem kMapItems[] = {
    {kFontMapLabel, UiCtlKind::Text, "", 10, 8, 200, 18},
    {0, UiCtlKind::Text, "Imported font", 50, 30, 200, 18},
    {kFontMapHeader, UiCtlKind::Text, "Trazel font", 260, 30, 200, 18},
#define TRAZEL_FONTMAP_ROW(i)                                                                                       \
    {kFontMapNumber + i, UiCtlKind::Text, "", 10, 52 + 26 * i, 36, 20},                                          \
        {kFontMapImported + i, UiCtlKind::Edit, "", 50, 50 + 26 * i, 200, 22, kUiDlgReadOnly, 32},                \
        {kFontMapFont + i, UiCtlKind::Edit, "", 260, 50 + 26 * i, 200, 22, kUiDlgReadOnly, 32},                   \
        {kFontMapSelect + i, UiCtlKind::Button, "...", 466, 50 + 26 * i, 30, 22, kUiDlgTabStop},
    TRAZEL_FONTMAP_ROW(0) TRAZEL_FONTMAP_ROW(1) TRAZEL_FONTMAP_ROW(2) TRAZEL_FONTMAP_ROW(3) TRAZEL_FONTMAP_ROW(4)
    TRAZEL_FONTMAP_ROW(5) TRAZEL_FONTMAP_ROW(6) TRAZEL_FONTMAP_ROW(7) TRAZEL_FONTMAP_ROW(8) TRAZEL_FONTMAP_ROW(9)
#undef TRAZEL_FONTMAP_ROW
    {kFontMapScroll, UiCtlKind::ScrollBar, "", 502, 50, 16, 256, kUiDlgVertical},
    {kFontMapSwitch, UiCtlKind::Button, "File Names", 10, 320, 110, 26, kUiDlgTabStop},
    {kFontMapOk, UiCtlKind::Button, "OK", 300, 320, 100, 26, kUiDlgTabStop},
    {kFontMapCancel, UiCtlKind::Button, "Cancel", 410, 320, 100, 26, kUiDlgTabStop},
};
const UiDlgTemplate kMapTemplate{"FONTMAP_DLG", "Font Map", 528, 356, kFontMapOk, kMapItems,
                                 static_cast<int>(sizeof kMapItems / sizeof kMapItems[0])};

struct MapState {
    Workspace* w;
    const char* importKind;
    FontMap* map;
    // Index of the entry shown in row 0; scrollMap keeps it from 0 to count - kFontMapRows, or at
    // 0 when the map is shorter than that.
    int top = 0;
    int sortKey = kFontSortName;
};

void showRows(UiWindow* dialog, MapState* s)
{
    // Rows beyond the end of the map are blanked and their buttons disabled: with 4 entries, rows
    // 4 to 9 are empty. Numbers shown start at 1, so index 0 reads as 1.
    for (int i = 0; i < kFontMapRows; ++i) {
        const int32_t index = s->top + i;
        const FontMapEntry* e = entryOf(s->map, index);
        char number[16] = "";
        if (e)
            std::snprintf(number, sizeof number, "%2d  ", index + 1);
        Ui_SetDlgItemText(dialog, kFontMapNumber + i, number);
        Ui_SetDlgItemText(dialog, kFontMapImported + i, e && e->importedName ? e->importedName : "");
        Ui_SetDlgItemText(dialog, kFontMapFont + i, e && e->font ? keyName(e->font, s->sortKey) : "");
        Ui_EnableDlgItem(dialog, kFontMapSelect + i, e != nullptr);
    }
}

void initMap(UiWindow* dialog, MapState* s)
{
    Ui_CenterWindow(dialog);
    std::string title = std::string(s->importKind ? s->importKind : "") + Msg_GetText(kFontMapMsgModule, kFontMapMsgTitle);
    Ui_SetWindowText(dialog, title.c_str());
    Ui_SetDlgItemText(dialog, kFontMapLabel, s->importKind ? s->importKind : "");
    Ui_SetDlgItemText(dialog, kFontMapSwitch, "File Names");
    // The largest top that still fills the rows: 25 entries give 15, which shows indexes 15 to 24.
    // Ten entries or fewer give 0, so there is nothing to scroll.
    const int32_t last = std::max(0, s->map->count - kFontMapRows);
    Ui_SendDlgItem(dialog, kFontMapScroll, kSbmSetRange, 0, static_cast<UiLParam>(last));
    Ui_SendDlgItem(dialog, kFontMapScroll, kSbmSetPos, 0, 1);
    showRows(dialog, s);
}

void scrollMap(UiWindow* dialog, MapState* s, UiWParam wParam)
{
    const int32_t last = std::max(0, s->map->count - kFontMapRows);
    int32_t top = s->top;
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kSbLineUp: --top; break;
    case kSbLineDown: ++top; break;
    case kSbPageUp: top -= kFontMapRows; break;
    case kSbPageDown: top += kFontMapRows; break;
    case kSbThumbPosition: top = static_cast<int32_t>(Ui_ParamHigh(wParam)); break;
    default: return;
    }
    // Steps above may overshoot at either end and are brought back here: with 25 entries, a page
    // down from 10 asks for 20 and gets 15.
    s->top = std::clamp(top, 0, last);
    Ui_SendDlgItem(dialog, kFontMapScroll, kSbmSetPos, static_cast<UiWParam>(s->top), 1);
    showRows(dialog, s);
}

UiResult mapProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        initMap(dialog, reinterpret_cast<MapState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<MapState*>(Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmVScroll) {
        scrollMap(dialog, s, wParam);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kFontMapSelect && id < kFontMapSelect + kFontMapRows) {
        // The button's row is turned into a map index: with top at 10, the button of row 3 edits
        // entry 13. The nested dialog opens in the order the map shows, keeps the chosen font
        // loaded and returns null on Cancel, which leaves the entry as it was.
        const int32_t index = s->top + (id - kFontMapSelect);
        if (entryOf(s->map, index))
            if (FontRec* font = LibFont_SelectDialog(s->w, s->sortKey, 1)) {
                FontMap_SetFont(s->map, index, font);
                showRows(dialog, s);
            }
    } else if (id == kFontMapSwitch) {
        s->sortKey = s->sortKey == kFontSortName ? kFontSortFile : kFontSortName;
        Ui_SetDlgItemText(dialog, kFontMapSwitch, s->sortKey == kFontSortName ? "File Names" : "Typefaces");
        showRows(dialog, s);
    } else if (id == kFontMapOk || id == kIdOk) {
        Ui_EndDialog(dialog, 1);
    } else if (id == kFontMapCancel || id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    }
    return 1;
}

} // namespace

int FontMap_Dialog(Workspace* w, const char* importKind, FontMap* map)
{
    if (!map)
        return 0;
    // The dialog works on the caller's map directly, so fonts picked before Cancel are already in
    // it when this returns 0.
    MapState s{w, importKind, map};
    return Ui_DialogBoxParam(&kMapTemplate, ownerOf(w), mapProc, reinterpret_cast<UiLParam>(&s)) == 1 ? 1 : 0;
}

void FontList_RegisterOps() { Cmd_RegisterOp(kOpRefreshFonts, refreshFontsOp); }
