// The custom aperture library section on its own: aperture table files carry library 0 in the
// design file's form, so that a table's custom apertures travel with the definitions they name.
#include "designfile/dsn_apertures.h"

#include <string>

#include "apertures/ap_services.h"
#include "apertures/aplist_gap.h"
#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "designfile/internal/dsn_state.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/workspace.h"

namespace {

int writeLibrary(Workspace* w, std::string* out)
{
    DsnOut o;
    if (Dsn_WriteCapLibrary(w, 0, 1, &o))
        return 1;
    out->append(o.text);
    return 0;
}

// Definitions appended after `last` (all of them when it is null) leave the list again.
void dropAppended(Workspace* w, CapDefList* list, CapDef* last)
{
    CapDef* def = last ? last->next : list->first;
    while (def)
        def = Obj_DeleteCapDef(w, list, def, 1);
}

} // namespace

int Dsn_ReadCapLibraryText(Workspace* w, std::string_view text, size_t* used)
{
    if (used)
        *used = 0;
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    if (!list || !w->drawAttr || !w->settings)
        return 0;
    DsnLexer lex(text.data(), text.size());
    if (!Dsn_Is(lex.next(), kSecCapLibrary))
        return 0;
    DsnLoad load;
    load.lex = &lex;
    load.w = w;
    load.attr = *w->drawAttr;
    load.textStyle = w->settings->textStyle;
    CapDef* last = list->last;
    const bool ok = Dsn_ReadCapLibrary(&load, 0);
    Dsn_FreeTextStyleList(&load);
    Dsn_FreeLoadMaps(w);
    if (!ok) {
        dropAppended(w, list, last);
        return 0;
    }
    if (used)
        *used = lex.position();
    return 1;
}

void Dsn_RegisterApListHooks()
{
    Ap_Services().writeCapLibrary = writeLibrary;
    Ap_Services().readCapLibrary = Dsn_ReadCapLibraryText;
}
