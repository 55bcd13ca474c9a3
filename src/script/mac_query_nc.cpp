// The NC queries that the NC records of this tree answer: the first drill and mill layers, the NC
// editor's current table and the tool tables' highest tool numbers, and the size of the query
// context's tool.
//
// The records hold a tool's number and size only (nc_data.h), and the NC state names the current
// table; the drill counts and hits are in mac_query_hits.cpp.
#include <cstdint>
#include <initializer_list>

#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "script/internal/mac_query_rows.h"

namespace {

void qDrillLayer(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_FirstNcLayerWith(w, kNcPlatedDrill)); }
void qDrillLayerUnplated(Workspace* w, BasValue* r) { Bas_SetLong(r, NcEd_FirstNcLayerWith(w, kNcUnplatedDrill)); }

// Mill paths first, then mill slots, then mill circles, each over the whole list.
void qMillLayer(Workspace* w, BasValue* r)
{
    int32_t number = -1;
    for (int32_t type : {static_cast<int32_t>(kNcMillPath), static_cast<int32_t>(kNcMillSlot), static_cast<int32_t>(kNcMillCircle)}) {
        number = NcEd_FirstNcLayerWith(w, type);
        if (number >= 0)
            break;
    }
    Bas_SetLong(r, number);
}

const NcToolTable* editorTable(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTable : nullptr;
}

// The design's tool table with the number; null when there is none.
const NcToolTable* tableNumbered(Workspace* w, int32_t number)
{
    const DesignData* d = Dsn_Of(w);
    const SList* list = d ? d->ncToolTables : nullptr;
    for (auto* t = static_cast<const NcToolTable*>(list ? list->head : nullptr); t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

int32_t highestTool(const NcToolTable* table)
{
    int32_t highest = 0;
    for (const NcTool* t = table ? table->first : nullptr; t; t = t->next)
        highest = t->number > highest ? t->number : highest;
    return highest;
}

void qToolTable(Workspace* w, BasValue* r)
{
    const NcToolTable* t = editorTable(w);
    Bas_SetLong(r, t ? t->number : 0);
}

void qHighestToolRef(Workspace* w, BasValue* r) { Bas_SetLong(r, highestTool(editorTable(w))); }
void qDbqHighestToolRef(Workspace* w, BasValue* r) { Bas_SetLong(r, highestTool(tableNumbered(w, Mac_QueryTable(w)))); }

void qDbqToolSize(Workspace* w, BasValue* r)
{
    const NcTool* tool = Nc_FindTool(tableNumbered(w, Mac_QueryTable(w)), Mac_QueryTool(w));
    Bas_SetDouble(r, tool ? Units_ToUserCurrent(w, tool->size) : 0.0);
}

} // namespace

const MacQueryBuiltIn kMacNcQueries[] = {
    {"drilllayer!", qDrillLayer},
    {"drilllayer_unplated!", qDrillLayerUnplated},
    {"milllayer!", qMillLayer},
    {"tooltable!", qToolTable},
    {"highesttoolref!", qHighestToolRef},
    {"dbq_highesttoolref!", qDbqHighestToolRef},
    {"dbq_toolsize!", qDbqToolSize},
};
const int kMacNcQueryCount = sizeof kMacNcQueries / sizeof kMacNcQueries[0];
