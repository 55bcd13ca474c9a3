// Reading padstacks: the *PADSTKS section with its *PADSTACK, *PADSTACK1 and *PADSTACK2 records and
// their parameter records, and the old *PADSTACKS section.
#include <string>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/padstack.h"
#include "ncdata/nc_data.h"

namespace {

// "%d %d" number and pad count; the padstack of that number, null with the lexer failed.
Padstack* readHead(DsnLoad* L, int32_t* count)
{
    int32_t head[2];
    if (!L->lex->readInts(head, 2))
        return nullptr;
    if (head[0] < 0 || head[0] >= kPadstackTableSize || head[1] < 0)
        return L->lex->fail(kDsnLexRange), nullptr;
    *count = head[1];
    Padstack* p = nullptr;
    return Dsn_PadstackAt(L, head[0], &p) ? p : nullptr;
}

// The pads, layer number and D-code index each; an unnamed padstack is named after its pads.
bool readPads(DsnLoad* L, Padstack* p, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        int32_t pad[2];
        if (!L->lex->readInts(pad, 2))
            return false;
        Layer* layer = Dsn_LayerByNumber(L->w, pad[0]);
        if (!layer)
            return L->lex->fail(kDsnLexRange);
        if (!Pstk_SetPad(p, layer, pad[1]))
            return L->lex->fail(kDsnLexNoMemory);
        if (!p->name[0])
            Pstk_AutoName(L->w, p);
    }
    return true;
}

// *PSTKPARMS1 and *PSTKPARMS2: drill references, used and non-plated flags; *PSTKPARMS2 also the
// explicit tool number, kept only while its flag is set.
bool readParams(DsnLoad* L, Padstack* p, bool withTool)
{
    int32_t v[6];
    if (!L->lex->readInts(v, withTool ? 6 : 4))
        return false;
    p->tool1 = v[0];
    p->tool2 = v[1];
    Pstk_SetUsed(p, v[2]);
    p->nonPlated = static_cast<uint8_t>(v[3]);
    if (withTool) {
        if (v[5] != 0)
            Pstk_SetToolNumber(p, v[4]);
        else
            Pstk_ClearToolNumber(p);
    }
    return true;
}

// The parameter record after the pads, if any, and an attribute block, if any; `t` is the token
// after the pads and becomes the token after both.
bool readTail(DsnLoad* L, Padstack* p, std::string_view* t)
{
    if (Dsn_IsExact(*t, kSecPstkparms)) {
        int32_t v[3];
        if (!L->lex->readInts(v, 3))
            return false;
        p->tool1 = v[0];
        p->tool2 = v[1];
        Pstk_SetUsed(p, v[2]);
        p->nonPlated = 0;
        *t = L->lex->next();
    } else if (Dsn_IsExact(*t, kSecPstkparms1) || Dsn_IsExact(*t, kSecPstkparms2)) {
        if (!readParams(L, p, Dsn_IsExact(*t, kSecPstkparms2)))
            return false;
        *t = L->lex->next();
    }
    if (!Dsn_Is(*t, kSecAttributes))
        return true;
    if (!p->attrs)
        p->attrs = Attr_NewList();
    if (!Dsn_ReadAttributes(L, p->attrs))
        return false;
    *t = L->lex->next();
    return true;
}

bool readPadstack(DsnLoad* L, std::string_view* t)
{
    int form = Dsn_IsExact(*t, kSecPadstack2) ? 2 : Dsn_IsExact(*t, kSecPadstack1) ? 1 : 0;
    int32_t count = 0;
    Padstack* p = readHead(L, &count);
    if (!p)
        return false;
    if (form >= 1) {
        std::string name;
        if (!L->lex->readQuoted(&name, kDsnQuoteNote))
            return false;
        if (!name.empty() && !p->name[0])
            Pstk_SetName(p, name.c_str());
    }
    if (form == 2 && !L->lex->readInt(&p->layerSpan))
        return false;
    if (!readPads(L, p, count))
        return false;
    *t = L->lex->next();
    return readTail(L, p, t);
}

bool isPadstackRecord(std::string_view t)
{
    return Dsn_IsExact(t, kSecPadstack) || Dsn_IsExact(t, kSecPadstack1) || Dsn_IsExact(t, kSecPadstack2);
}

// The token that ends a padstack section: its end keyword is consumed; another section keyword is
// left for the section loop; anything else is no record of the section. Any "*END" word ends the
// section, but one that is not the end keyword and ends the file is the keyword cut short.
bool endSection(DsnLoad* L, std::string_view t, size_t tokenStart)
{
    if (t.empty())
        return L->lex->fail(kDsnLexTruncated);
    if (t.size() >= 4 && strncasecmp(t.data(), "*END", 4) == 0)
        return Dsn_IsExact(t, kSecEndPadstks) || !L->lex->atEnd() || L->lex->fail(kDsnLexTruncated);
    if (t[0] == '*') {
        L->lex->seek(tokenStart);
        return true;
    }
    return L->lex->fail(kDsnLexMalformed);
}

} // namespace

NcToolTable* Dsn_ToolTableOf(DsnLoad* L, int32_t number)
{
    if (number <= 0)
        return nullptr;
    SList* tables = Dsn_Of(L->w) ? Dsn_Of(L->w)->ncToolTables : nullptr;
    for (NcToolTable* t = tables ? static_cast<NcToolTable*>(tables->head) : nullptr; t; t = t->next)
        if (t->number == number)
            return t;
    // The tables are read by the NC module; until it has read them, a table that a record names is
    // made empty so that the reference is kept.
    return Nc_NewToolTable(L->w, number);
}

bool Dsn_PadstackAt(DsnLoad* L, int32_t n, Padstack** out)
{
    *out = Pstk_GetByIndex(Pstk_Table(L->w), n);
    return *out || n < 0 || n >= kPadstackTableSize || L->lex->fail(kDsnLexNoMemory);
}

bool Dsn_ReadPadstks(DsnLoad* L)
{
    PadstackList* table = Pstk_Table(L->w);
    Pstk_ClearAll(table);
    std::string_view t = L->lex->next();
    // Files written before the key drilled their padstacks with the design's "Drill Tools".
    table->drillTable = L->merge ? nullptr : NcTool_FindTableByName(NcTool_GetTableList(L->w), "Drill Tools");
    if (Dsn_IsExact(t, kKwPstkTooltbl)) {
        int32_t number = 0;
        if (!L->lex->readInt(&number))
            return false;
        table->drillTable = Dsn_ToolTableOf(L, number);
        t = L->lex->next();
    }
    while (isPadstackRecord(t))
        if (!Dsn_ReadProgressStep(L) || !readPadstack(L, &t))
            return false;
    return endSection(L, t, L->lex->tokenStart());
}

bool Dsn_ReadOldPadstacks(DsnLoad* L)
{
    PadstackList* table = Pstk_Table(L->w);
    Pstk_ClearAll(table);
    bool warned = false;
    std::string_view t = L->lex->next();
    while (Dsn_IsExact(t, kSecPadstack)) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        int32_t count = 0;
        Padstack* p = readHead(L, &count);
        if (!p || !readPads(L, p, count))
            return false;
        t = L->lex->next();
        if (!Dsn_IsExact(t, kSecPstkparms))
            continue;
        // First drill, second drill, four values this program does not use, the used flag.
        int32_t v[7];
        if (!L->lex->readInts(v, 7))
            return false;
        if (!warned && !(L->w->command && L->w->command->busy))
            Msg_ReportMessage(kSevWarning, kMsgDesignReader, 1);
        warned = true;
        p->tool1 = v[0];
        p->tool2 = v[1];
        Pstk_SetUsed(p, v[6]);
        t = L->lex->next();
    }
    return endSection(L, t, L->lex->tokenStart());
}
