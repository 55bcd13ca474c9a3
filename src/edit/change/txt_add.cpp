// The operations that make a typed text: `addtext@` and `add_variable_text_do@`.
#include "edit/change/txt_add.h"

#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "display/disp_sel.h"
#include "journal/undo_journal.h"
#include "library/font_load.h"
#include "library/text_style_ops.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "script/bas_run.h"

namespace {

// Turns an operation call into a text item. The four numbers of the call become the start and end
// points, the words have their tabs expanded within a length limit, and the item is built from a
// local copy of the current style in the list of the editor in use. The workspace needs its
// settings and drawing attribute before the text can be made, and the font is loaded before
// anything else happens.
constexpr int kMsgEntry = 550;
constexpr int kMsgCut = 6;
constexpr int kMsgNoFont = 8;
constexpr size_t kTextMost = 511;
// The product is cut to a whole number: a height of 100 becomes 145, not 145.45.
constexpr double kMacroCapToTotalHeight = 1.4545454545454546; // 16/11

uint8_t addOp(Workspace* w, const CmdOpCall& call, int variable)
{
    // Txt_AddText reads both blocks without a check of its own, so the test has to be made here.
    if (!w || !w->settings || !w->drawAttr)
        return 0;
    Txt_AddText(w, call.a[0], call.a[1], call.a[2], call.a[3], call.text ? call.text : "", variable);
    return 1;
}

} // namespace

std::string Txt_ExpandTabs(const char* text, int tabWidth, bool* cut)
{
    std::string out;
    *cut = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        // A tab width of zero or less gives an empty piece, so the tab vanishes; a negative width
        // must not reach the size_t cast, where it would become a huge count.
        const std::string piece = *p == '\t' ? std::string(static_cast<size_t>(tabWidth > 0 ? tabWidth : 0), ' ')
                                             : std::string(1, *p);
        // With 509 characters held and a tab of width 4, two spaces are added and *cut is set. A
        // text of exactly 511 characters passes whole.
        if (out.size() + piece.size() > kTextMost) {
            out.append(piece, 0, kTextMost - out.size());
            *cut = true;
            break;
        }
        out += piece;
    }
    return out;
}

Item* Txt_AddText(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* text, int variable)
{
    TextStyle style = w->settings->textStyle;
    if (!LibFont_Load(w, style.font)) {
        Msg_ReportMessage(kSevError, kMsgEntry, kMsgNoFont);
        return nullptr;
    }
    bool cut = false;
    const std::string words = Txt_ExpandTabs(text, style.tabWidth, &cut);
    if (cut)
        Msg_ReportMessage(kSevWarning, kMsgEntry, kMsgCut);
    // Comes after the font check, so a text refused for its font leaves the journal's step as it
    // was.
    Undo_EndStep(w);
    DrawAttr attr = *w->drawAttr;
    if (Font_TypeFromExtension(style.font->fileName) == kFontKindTrueType) {
        attr.aperture = -1;
        attr.width = 0;
    }
    // A capital height given last follows a change of font since.
    if (w->settings->textCapHeight > 0) {
        // The height is worked out on the workspace's style and then copied, because the local
        // style was taken before this change.
        LibStyle_SetCapHeight(&w->settings->textStyle, w->settings->textCapHeight);
        style.height = w->settings->textStyle.height;
    }
    // Macros that set the height with textheight@ gave it as the stroke fonts' capital height,
    // 11/16 of the total height: their texts are made at the total height.
    if (Bas_IsRunning(w) && Bas_LastTextHeightToken(w) == kMacTokenTextHeight &&
        Font_TypeFromExtension(style.font->fileName) == kFontKindEfn)
        style.height = static_cast<int32_t>(style.height * kMacroCapToTotalHeight);
    // The current editor's items: the symbol being edited takes the text with its span record.
    int isDesign = 0;
    SList* list = Item_EditorItemList(w, &isDesign);
    if (!list)
        return nullptr;
    // In the symbol editor the drawing attribute is the symbol's own; `attr` and isDesign count
    // only for the other call.
    Item* item = w->editorMode == kEditorSymbol && w->symbolDrawAttr
                     ? Item_CreateTextSpan(w, list, words.c_str(), x1, y1, x2, y2, &style, w->symbolDrawAttr)
                     : Item_CreateText(w, list, words.c_str(), x1, y1, x2, y2, &style, &attr, nullptr, isDesign);
    if (!item)
        return nullptr;
    if (variable)
        Item_TextSetAttrRef(item, 1);
    // Reached only with an item made, so a failed creation does not mark the design as changed.
    App_SetModified(w);
    if (w->interactive)
        Disp_DrawObject(w, item, 0);
    return item;
}

void Txt_RegisterAddOps()
{
    Cmd_RegisterOp(kOpTextAdd, [](Workspace* w, const CmdOpCall& call) { return addOp(w, call, 0); });
    Cmd_RegisterOp(kOpTextAddVariable, [](Workspace* w, const CmdOpCall& call) { return addOp(w, call, 1); });
}
