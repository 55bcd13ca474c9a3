// The NC tool tables of the design file ("*NC_TOOL_TBLS"): their records, written and read.
//
// A table is a header line (number, type, compensation flag, name), the hundred compensation
// values in ten lines when the flag is set, one line per tool and an end line. A tool line holds
// fifteen numbers and the name of its display aperture (nothing, and a blank before the line end,
// when it has none). Display apertures are custom apertures the file holds after the tables, so
// their names are kept with the open and looked up when every section has been read.
//
// A record short of its values, a tool number outside 1-100, a negative size or the file ending
// inside the section fails the read at its line; a table number the design already uses is
// replaced by the next free one, a tool number the table already has by the tool read later.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/internal/dsn_state.h"
#include "model/capdef.h"
#include "model/list.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int kToolValues = 15;

bool isWord(std::string_view t, int keyword) { return t == Dsn_KeywordView(keyword); }

bool failAt(DsnLexer* lex, std::string_view t) { return lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed); }

int writeCompValues(DsnOut* out, const NcToolTable* table)
{
    if (Dsn_Put(out, "%s ", Dsn_Keyword(kKwNcCompVals)))
        return 1;
    for (int i = 0; i < kNcCompValues; ++i)
        if (Dsn_Put(out, (i % 10 == 9) ? "%d \n" : "%d ", table->comp[i]))
            return 1;
    return 0;
}

// The reader takes a header's numbers only with a name, so a table without one is written with
// the name a new table of its type would get.
void writtenName(const SList* list, const NcToolTable* table, char* name, size_t size)
{
    if (table->name[0])
        std::snprintf(name, size, "%s", table->name);
    else if (!NcTool_MakeTableName(list, table->type, name, size))
        std::snprintf(name, size, "NCTable");
}

bool readCompValues(DsnLexer* lex, NcToolTable* table)
{
    std::string_view t = lex->next();
    if (t.empty() || strncasecmp(t.data(), Dsn_Keyword(kKwNcCompVals), t.size()) != 0 ||
        t.size() != Dsn_KeywordView(kKwNcCompVals).size())
        return failAt(lex, t);
    return lex->readInts(table->comp, kNcCompValues);
}

NcTool* readToolLine(DsnLexer* lex, std::string* apertureName)
{
    int32_t v[kToolValues];
    if (!lex->readInts(v, kToolValues))
        return nullptr;
    if (v[0] < 1 || v[0] > kNcMaxToolNumber || v[3] < 0) {
        lex->fail(kDsnLexRange);
        return nullptr;
    }
    *apertureName = lex->restOfLineText(kCapDefNameSize);
    NcTool* tool = NcTool_NewTool();
    if (!tool) {
        lex->fail(kDsnLexNoMemory);
        return nullptr;
    }
    NcTool_SetNumber(tool, v[0]);
    NcTool_SetId(tool, v[1]);
    NcTool_SetType(tool, v[2]);
    NcTool_SetSize(tool, v[3]);
    NcTool_SetInfeed(tool, v[4]);
    NcTool_SetOutfeed(tool, v[5]);
    NcTool_SetFeedRate(tool, v[6]);
    NcTool_SetRpm(tool, v[7]);
    NcTool_SetMaxHits(tool, v[8]);
    NcTool_SetLinkTool(tool, v[9]);
    NcTool_SetExportOrder(tool, v[10]);
    NcTool_SetColour(tool, v[11]);
    NcTool_SetShape(tool, v[12]);
    NcTool_SetUseSize(tool, v[13]);
    NcTool_SetDisplaySize(tool, v[14]);
    // The aperture is looked up when the file has been read (Dsn_ResolveNcToolApertures); a name
    // that the file's custom apertures lack gives none then.
    return tool;
}

// Tool lines up to the table's end line; a tool replaces the one of its number.
bool readTools(DsnLexer* lex, NcToolTable* table, const DsnNcTableWords& words)
{
    for (;;) {
        std::string_view t = lex->next();
        if (isWord(t, words.tableEnd))
            return true;
        if (!isWord(t, words.tool))
            return failAt(lex, t);
        std::string name;
        NcTool* tool = readToolLine(lex, &name);
        if (!tool)
            return false;
        NcTool* old = Nc_FindTool(table, tool->number);
        NcTool_DeleteTool(table, &old);
        NcTool_AppendTool(table, tool);
        auto& pending = lex->openState().ncToolApertures;
        std::erase_if(pending, [&](const DsnNcToolAperture& a) { return a.table == table && a.tool == tool->number; });
        if (!name.empty())
            pending.push_back(DsnNcToolAperture{table, tool->number, std::move(name)});
    }
}

} // namespace

bool Dsn_ReadNcTable(Workspace*, DsnLexer* lex, SList* list, const DsnNcTableWords& words)
{
    int32_t v[3];
    if (!lex->readInts(v, 3))
        return false;
    std::string name = lex->restOfLineText(kNcTableNameSize);
    NcToolTable* table = NcTool_NewTable();
    if (!table)
        return lex->fail(kDsnLexNoMemory);
    // A header without a name stores nothing of it, as the tables of older writers read.
    if (!name.empty()) {
        table->number = v[0];
        table->type = v[1];
        table->useComp = v[2];
        NcTool_SetTableName(table, name.c_str());
    }
    if (NcTool_FindTable(list, table->number))
        table->number = NcTool_MaxTableNumber(list) + 1;
    NcTool_AppendTable(list, table);
    return (!table->useComp || readCompValues(lex, table)) && readTools(lex, table, words);
}

const DsnNcTableWords kDsnDesignTableWords = {kSecNcToolTbls, kSecEndNcToolTbls, kKwNcToolTbl, kKwEndNcToolTbl,
                                              kKwNcTool};

int Dsn_WriteNcTool(DsnOut* out, const NcTool* tool, int toolKeyword)
{
    return Dsn_Put(out, "%s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %s\n", Dsn_Keyword(toolKeyword),
                   tool->number, tool->id, tool->type, tool->size, tool->inFeed, tool->outFeed, tool->feedRate,
                   tool->rpm, tool->maxHits, tool->linkTool, tool->exportOrder, tool->colour, tool->shape,
                   tool->useSize, tool->displaySize, NcTool_DisplayApertureName(tool));
}

int Dsn_WriteNcTable(DsnOut* out, const SList* list, const NcToolTable* table, const DsnNcTableWords& words)
{
    char name[kNcTableNameSize];
    writtenName(list, table, name, sizeof name);
    if (Dsn_Put(out, "%s %d %d %d %s\n", Dsn_Keyword(words.table), table->number, table->type, table->useComp, name))
        return 1;
    if (table->useComp && writeCompValues(out, table))
        return 1;
    for (const NcTool* t = table->first; t; t = t->next)
        if (Dsn_WriteNcTool(out, t, words.tool))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(words.tableEnd));
}

int Dsn_WriteNcTableList(DsnOut* out, const SList* list, const DsnNcTableWords& words)
{
    if (!list || !list->head)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(words.section)))
        return 1;
    for (auto* t = static_cast<const NcToolTable*>(list->head); t; t = t->next)
        if (Dsn_WriteNcTable(out, list, t, words))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(words.sectionEnd));
}

bool Dsn_ReadNcTableSection(Workspace* w, DsnLexer* lex, SList* list, const DsnNcTableWords& words)
{
    if (!list)
        return lex->fail(kDsnLexMalformed);
    for (;;) {
        std::string_view t = lex->next();
        if (isWord(t, words.table)) {
            if (!Dsn_ReadNcTable(w, lex, list, words))
                return false;
            continue;
        }
        return Dsn_Is(t, words.sectionEnd) ? (lex->skipLine(), true) : failAt(lex, t);
    }
}

void Dsn_ResolveNcToolApertures(Workspace* w, DsnLexer* lex, SList* list)
{
    for (const DsnNcToolAperture& a : lex->openState().ncToolApertures) {
        for (auto* t = list ? static_cast<NcToolTable*>(list->head) : nullptr; t; t = t->next)
            if (t == a.table)
                NcTool_SetDisplayApertureByName(w, Nc_FindTool(t, a.tool), a.name.c_str());
    }
    lex->openState().ncToolApertures.clear();
}

int Dsn_WriteNcTablesHook(Workspace* w, DsnOut* out)
{
    return Dsn_WriteNcTableList(out, NcTool_GetTableList(w), kDsnDesignTableWords);
}

int Dsn_ReadNcTablesHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    bool ok = Dsn_ReadNcTableSection(w, lex, NcTool_GetTableList(w), kDsnDesignTableWords) && !lex->failed();
    if (ok)
        return 1;
    return lex->error() == kDsnLexTruncated ? 0 : 2;
}
