// Reading the custom aperture library and attribute blocks, and the dispatch of the tool sections.
#include <string>

#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/padstack.h"

namespace {

constexpr size_t kNameListLimit = 84;

bool commandBusy(const Workspace* w) { return w->command && w->command->busy; }

// A name to the end of its line, as the record holds it.
std::string readLineName(DsnLoad* L, size_t size) { return L->lex->restOfLineText(size); }

// The next record of a section into `t`, a meter step each: false at the end keyword (consumed),
// and false with the lexer failed at the end of the file or on a cancel.
bool nextRecord(DsnLoad* L, int endKeyword, std::string_view* t)
{
    if (!Dsn_ReadProgressStep(L))
        return false;
    *t = L->lex->next();
    if (t->empty())
        return L->lex->fail(kDsnLexTruncated);
    return !Dsn_Is(*t, endKeyword);
}

// The records of one *CAP block up to *END_CAP: the anchor and the drawing.
bool readCapRecords(DsnLoad* L, CapDef* def)
{
    std::string_view t;
    while (nextRecord(L, kSecEndCap, &t)) {
        if (Dsn_Is(t, kKwAnchor)) {
            int32_t xy[2];
            if (!L->lex->readInts(xy, 2))
                return false;
            def->anchorX = xy[0];
            def->anchorY = xy[1];
        } else if (Dsn_Is(t, kSecGraphic)) {
            L->capItems = 1;
            bool ok = Dsn_ReadGraphic(L, def->items);
            L->capItems = 0;
            if (!ok)
                return false;
        } else {
            return L->lex->fail(kDsnLexMalformed);
        }
    }
    return !L->lex->failed();
}

int apertureForm(std::string_view t)
{
    return Dsn_Is(t, kSecApertures2) ? 2 : Dsn_Is(t, kSecApertures1) ? 1 : Dsn_Is(t, kSecApertures) ? 0 : -1;
}

} // namespace

void Dsn_AppendNameList(std::string* text, std::string_view name)
{
    constexpr std::string_view kMore = ", ...";
    if (text->size() >= kMore.size() && text->compare(text->size() - kMore.size(), kMore.size(), kMore) == 0)
        return;
    size_t grown = text->size() + (text->empty() ? 0 : 2) + name.size();
    if (grown >= kNameListLimit) {
        *text += kMore;
        return;
    }
    if (!text->empty())
        *text += ", ";
    *text += name;
}

bool Dsn_ReadCapDef(DsnLoad* L, CapDefList* list, std::string* present)
{
    std::string name = readLineName(L, kCapDefNameSize);
    if (Obj_FindCapDef(list, name.c_str())) {
        // The definition the library holds stays; the block is read into a scratch one that goes,
        // so its attribute records still change the read attributes as they did when written.
        Dsn_AppendNameList(present, name);
        CapDef* scratch = Obj_NewCapDef(name.c_str());
        bool ok = readCapRecords(L, scratch);
        Obj_FreeCapDef(L->w, scratch);
        return ok;
    }
    return readCapRecords(L, Obj_AddCapDef(list, name.c_str()));
}

bool Dsn_ReadCapLibrary(DsnLoad* L, int index)
{
    CapDefList* list = Obj_DesignCapDefs(L->w, index);
    std::string name = readLineName(L, kCapListNameSize);
    if (!list)
        return L->lex->fail(kDsnLexMalformed);
    if (!list->name[0])
        Str_CopyN(list->name, name.c_str(), kCapListNameSize);
    // Custom aperture drawings take the main list's first layer whichever list is current.
    LayerList* current = L->w->layers;
    L->w->layers = L->w->mainLayers;
    std::string present;
    std::string_view t;
    bool ok = true;
    while (ok && nextRecord(L, kSecEndCapLibrary, &t))
        ok = Dsn_Is(t, kSecCap) ? Dsn_ReadCapDef(L, list, &present) : L->lex->fail(kDsnLexMalformed);
    ok = ok && !L->lex->failed();
    L->w->layers = current;
    if (ok && !present.empty() && !commandBusy(L->w))
        Msg_ReportMessage(kSevWarning, kMsgDesignReader, 29, present.c_str());
    return ok;
}

bool Dsn_ReadAttributes(DsnLoad* L, AttrList* list)
{
    std::string_view t;
    while (nextRecord(L, kSecEndAttributes, &t)) {
        if (!Dsn_IsExact(t, kKwAttribute))
            return L->lex->fail(kDsnLexMalformed);
        std::string texts[3];
        for (std::string& text : texts)
            if (!L->lex->readQuoted(&text, kDsnQuoteNote))
                return false;
        const char* parts[3];
        for (int i = 0; i < 3; ++i)
            parts[i] = Str_IsBlank(texts[i].c_str()) ? nullptr : texts[i].c_str();
        // A list is only short of an entry when memory ran out: the read is refused, not thinned.
        if (list && !Attr_Add(list, parts[0], parts[1], parts[2]))
            return L->lex->fail(kDsnLexNoMemory);
    }
    return !L->lex->failed();
}

bool Dsn_IsToolSection(std::string_view t)
{
    return apertureForm(t) >= 0 || Dsn_Is(t, kSecCapLibrary) || Dsn_Is(t, kSecPadstks) || Dsn_Is(t, kSecPadstacks);
}

int Dsn_ReadToolSection(DsnLoad* L, std::string_view t)
{
    bool ok = true;
    if (Dsn_Is(t, kSecCapLibrary))
        ok = Dsn_ReadCapLibrary(L, 0);
    else if (apertureForm(t) >= 0 && Dcode_TableOf(L->w))
        ok = Dsn_ReadApertures(L, apertureForm(t));
    else if (Dsn_Is(t, kSecPadstks) && Pstk_Table(L->w))
        ok = Dsn_ReadPadstks(L);
    else if (Dsn_Is(t, kSecPadstacks) && Pstk_Table(L->w))
        ok = Dsn_ReadOldPadstacks(L);
    else
        return 0;
    return ok ? 1 : -1;
}
