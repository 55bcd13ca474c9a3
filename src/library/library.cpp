// Start-up registration of the library module's services.
#include "library/library.h"

#include "apertures/ap_services.h"
#include "core/str_text.h"
#include "library/font_list.h"
#include "library/font_load.h"
#include "library/text_dialog.h"
#include "library/text_layout.h"
#include "library/text_style_ops.h"
#include "library/text_var_dialog.h"
#include "library/text_var_ops.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/workspace.h"

namespace {

void setFileName(FontRec* font, const char* fileName)
{
    if (font && fileName && fileName[0])
        Str_CopyN(font->fileName, fileName, kFontFileNameSize);
}

void newSystemFileName(Workspace* w, char* out, int size, int kind) { Font_NewSystemFileName(w, kind, out, size); }

// A text drawn into a custom aperture adds the strokes its font makes of it, with its attribute.
SList* textStrokes(Workspace* w, const Item* text)
{
    DrawAttr attr{};
    Item_GetDrawAttr(text, &attr);
    return TextLayout_ItemToStrokes(w, &attr, text, nullptr, nullptr, kTextAdvance);
}

} // namespace

void Library_RegisterServices()
{
    ModelServices& s = Model_Services();
    s.textExtents = Library_TextLayoutExtents;
    s.fontGetByFile = LibFont_GetByFile;
    s.fontFindByName = Font_FindByName;
    s.fontGetByName = LibFont_GetByName;
    s.fontNewSystemFileName = newSystemFileName;
    s.fontSetFileName = setFileName;
    s.fontLoad = LibFont_Load;
    s.fontRelease = LibFont_ReleaseIfUnused;
    Ap_Services().textStrokes = textStrokes;
    Ap_Services().freeStrokes = TextLayout_FreeStrokes;
    Ws_RegisterService(kWsServiceFonts, Efn_SlotService());
    Library_TextStyleRegisterOps();
    FontList_RegisterOps();
    TextDlg_RegisterCommands();
    Library_TextVarRegisterOps();
    Library_TextVarRegisterCommands();
}
