// The old tool sections (*MILLTOOLS, *MILLTOOLS1, *DRILLTOOLS, *DRILLTOOLS1): read into the design's
// tables by an open, and gathered from the whole file for the tool maps of a merge.
#include <string_view>

#include "apertures/ap_custom.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"

namespace {

constexpr int kNoDcode = -1;

struct OldForm {
    int section;
    int record;
    int end;
    int values;
};

// By form: 0 *MILLTOOLS (number, feed, size, unused), 1 *MILLTOOLS1 (the same and the id),
// 2 *DRILLTOOLS (number, size, display D-code), 3 *DRILLTOOLS1 (the same and the export order).
constexpr OldForm kForms[] = {{kSecMilltools, kSecMilltool, kSecEndMilltools, 4},
                              {kSecMilltools1, kSecMilltool1, kSecEndMilltools, 5},
                              {kSecDrilltools, kSecDrilltool, kSecEndDrilltools, 3},
                              {kSecDrilltools1, kSecDrilltool1, kSecEndDrilltools, 4}};

bool isMill(int form) { return form == 0 || form == 1; }

bool addOldTool(Workspace* w, DsnLexer* lex, NcToolTable* table, int form, const int32_t* v, int32_t dcode)
{
    if (isMill(form))
        return NcTool_AddOldMillTool(w, table, form == 1 ? v[4] : v[0], v[0], v[2], v[1]) || lex->fail(kDsnLexRange);
    NcTool* tool = Dsn_DrillToolFromDcode(w, table, v[0], v[1], dcode);
    if (!tool)
        return lex->fail(kDsnLexRange);
    if (form == 3)
        tool->exportOrder = v[3];
    return true;
}

// The records of one section after its keyword, through its end keyword. `display` takes a drill
// tool's look from the design's D-code of the record; the meter steps when the load is given.
bool readRecords(Workspace* w, DsnLexer* lex, NcToolTable* table, int form, bool display, DsnLoad* L)
{
    const OldForm& f = kForms[form];
    for (std::string_view t = lex->next(); !Dsn_Is(t, f.end); t = lex->next()) {
        if (L && !Dsn_ReadProgressStep(L))
            return false;
        if (!Dsn_IsExact(t, f.record))
            return lex->fail(t.empty() ? kDsnLexTruncated : kDsnLexMalformed);
        int32_t v[5];
        if (!lex->readInts(v, f.values) || !addOldTool(w, lex, table, form, v, display ? v[2] : kNoDcode))
            return false;
    }
    return true;
}

// The table a scanned section fills, made anew (a later section of a kind replaces the earlier).
NcToolTable* freshTable(NcToolTable** slot, int32_t type)
{
    NcTool_FreeTable(slot);
    *slot = NcTool_NewTable();
    if (*slot)
        (*slot)->type = type;
    return *slot;
}

} // namespace

int Dsn_OldToolForm(std::string_view t)
{
    for (int i = 0; i < 4; ++i)
        if (Dsn_Is(t, kForms[i].section))
            return i;
    return -1;
}

NcTool* Dsn_DrillToolFromDcode(Workspace* w, NcToolTable* table, int32_t number, int32_t size, int32_t dcode)
{
    NcTool* tool = size >= 0 ? NcTool_GetOrAddToolByNumber(table, number) : nullptr;
    if (!tool)
        return nullptr;
    tool->id = number;
    tool->type = kNcTypeDrill;
    NcTool_SetSize(tool, size);
    DcodeTable* dcodes = Dcode_TableOf(w);
    Aperture* ap = dcodes ? dcodes->GetAperture(dcode) : nullptr;
    int base = ap ? Ap_GetBaseShape(ap) : 0;
    if (base == kApBaseCustom) {
        tool->shape = kNcShapeCustom;
        NcTool_SetDisplayAperture(tool, ap->GetCustomDef());
    } else if (base == kNcShapeTarget) {
        tool->shape = kNcShapeTarget;
    }
    if ((base == kNcShapeRound || base == kNcShapeTarget) && Ap_GetWidth(ap) != size) {
        tool->useSize = 0;
        tool->displaySize = Ap_GetWidth(ap);
    }
    return tool;
}

bool Dsn_ReadOldTools(DsnLoad* L, int form)
{
    const bool mill = isMill(form);
    NcToolTable* table = Dsn_ToolTableByName(L->w, mill ? 2 : 3, mill ? "Mill Tools" : "Drill Tools");
    if (!table)
        return L->lex->fail(kDsnLexMalformed);
    return readRecords(L->w, L->lex, table, form, true, L);
}

DsnOldToolTables Dsn_ScanOldToolTables(Workspace* w, const DsnLexer* lex)
{
    DsnOldToolTables tables;
    if (!lex)
        return tables;
    // A lexer of its own over the same source: the caller's position and state stay.
    DsnLexer scan(lex->source());
    bool inFixtureRule = false;
    for (std::string_view t = scan.next(); !t.empty() && !scan.failed(); t = scan.next()) {
        if (Dsn_Is(t, kSecTestfixtureRule) || Dsn_Is(t, kSecEndTestfixtureRule)) {
            inFixtureRule = Dsn_Is(t, kSecTestfixtureRule);
            continue;
        }
        const int form = Dsn_OldToolForm(t);
        if (form < 0)
            continue;
        NcToolTable** slot = isMill(form)                      ? &tables.mill
                             : form == 3 && inFixtureRule      ? &tables.fixtureDrill
                                                               : &tables.drill;
        // The D-code indices name the merged file's apertures, not the design's: no display look.
        if (NcToolTable* table = freshTable(slot, isMill(form) ? kNcTypeMill : kNcTypeDrill))
            readRecords(w, &scan, table, form, false, nullptr);
    }
    return tables;
}

void Dsn_FreeOldToolTables(DsnOldToolTables* tables)
{
    if (!tables)
        return;
    NcTool_FreeTable(&tables->mill);
    NcTool_FreeTable(&tables->drill);
    NcTool_FreeTable(&tables->fixtureDrill);
}
