// The mill tab definitions of the design file ("*MILL_TABS"): one "MILL_TAB" line per definition
// with its number, style, side, tab size, tool size, perforation count, size, spacing and border
// offset, angle, angle length and name (the rest of the line). Numbers are kept as read: TAB
// points name their definition by number. A line short of its values, or the file ending inside
// the section, fails the read at its line.
#include <string>

#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_write.h"
#include "model/list.h"
#include "ncdata/nc_mill_tab.h"

namespace {

constexpr int kTabValues = 11;

bool readTab(DsnLexer* lex, SList* list)
{
    int32_t v[kTabValues];
    if (!lex->readInts(v, kTabValues))
        return false;
    std::string name = lex->restOfLineText(kMillTabNameSize);
    MillTab* tab = MillTab_Alloc();
    if (!tab)
        return lex->fail(kDsnLexNoMemory);
    tab->number = v[0], tab->style = v[1], tab->side = v[2], tab->tabSize = v[3], tab->toolSize = v[4];
    tab->perfCount = v[5], tab->perfSize = v[6], tab->spacing = v[7], tab->borderOffset = v[8];
    tab->angle = v[9], tab->angleLength = v[10];
    MillTab_SetName(tab, name.c_str());
    MillTab_Append(list, tab);
    return true;
}

} // namespace

int Dsn_WriteMillTabs(DsnOut* out, const SList* list)
{
    if (!list || !list->head)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecMillTabs)))
        return 1;
    for (auto* t = static_cast<const MillTab*>(list->head); t; t = t->next)
        if (Dsn_Put(out, "%s %d %d %d %d %d %d %d %d %d %d %d %s\n", Dsn_Keyword(kKwMillTab), t->number, t->style,
                    t->side, t->tabSize, t->toolSize, t->perfCount, t->perfSize, t->spacing, t->borderOffset, t->angle,
                    t->angleLength, t->name))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndMillTabs));
}

bool Dsn_ReadMillTabs(DsnLexer* lex, SList* list)
{
    if (!list)
        return lex->fail(kDsnLexMalformed);
    for (;;) {
        std::string_view t = lex->next();
        if (t == Dsn_KeywordView(kKwMillTab)) {
            if (!readTab(lex, list))
                return false;
            continue;
        }
        if (Dsn_Is(t, kSecEndMillTabs))
            return lex->skipLine(), true;
        return lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed);
    }
}

int Dsn_WriteMillTabsHook(Workspace* w, DsnOut* out) { return Dsn_WriteMillTabs(out, MillTab_List(w)); }

int Dsn_ReadMillTabsHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    if (Dsn_ReadMillTabs(lex, MillTab_List(w)) && !lex->failed())
        return 1;
    return lex->error() == kDsnLexTruncated ? 0 : 2;
}
