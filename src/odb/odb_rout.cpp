// Drill hits and mill paths of imported drill and rout layers.
#include "odb/odb_rout.h"

#include <cmath>
#include <cstdlib>

#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "odb/odb_links.h"
#include "odb/odb_matrix.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr int32_t kMaxTools = 100;
// Sizes written with different decimals still name the same tool within a tenth of a mil.
constexpr int32_t kSizeTolerance = 1270;

double keyNumber(const OdbKeyRecord& r, const char* key)
{
    const std::string* text = r.Find(key);
    double value = 0;
    return text && Odb_ParseDouble(*text, &value) && std::isfinite(value) ? value : 0;
}

OdbUnits toolsUnits(const OdbGenericKeyFile& tools)
{
    const std::string* u = tools.Find("UNITS");
    return u && Odb_EqualsNoCase(*u, "MM") ? OdbUnits::Mm : OdbUnits::Inch;
}

} // namespace

int32_t Odb_SymbolDiameter(const OdbSymbolName& symbol)
{
    double numbers[6];
    int code = OdbSymbol_ParseStandard(symbol.name, numbers);
    return code == kOdbSymNone || code == kOdbSymNull ? 0 : Odb_SymbolSizeToUnits(numbers[0], symbol.units);
}

OdbLayerTools::OdbLayerTools(Workspace* w, Layer* layer, const OdbGenericKeyFile* tools, int32_t tableType,
                             OdbErrorLog* log)
    : w_(w), layer_(layer), log_(log)
{
    if (!layer)
        return;
    table_ = layer->ncTable;
    if (!table_) {
        table_ = NcTool_AddTable(w, NcTool_GetTableList(w), tableType);
        layer->ncTable = table_;
    } else if (table_->type != tableType && table_->type != 1) {
        table_->type = 1;
    }
    if (!table_ || !tools)
        return;
    const OdbUnits units = toolsUnits(*tools);
    for (OdbListNode* n = tools->Children().First(); n; n = n->next()) {
        auto* record = dynamic_cast<OdbKeyRecord*>(n);
        if (!record || !Odb_EqualsNoCase(record->Keyword(), "TOOLS") || table_->toolCount >= kMaxTools)
            continue;
        long id = 0;
        if (const std::string* num = record->Find("NUM"))
            Odb_ParseLong(*num, &id); // clamped to 32 bits
        const int32_t size = Odb_SymbolSizeToUnits(keyNumber(*record, "DRILL_SIZE"), units);
        if (size < 0) {
            if (log_)
                log_->AddError(0, Odb_Message(kOdbMsgJob, 49, layer->name, id));
            continue;
        }
        const int32_t number = table_->toolCount + 1;
        NcTool* tool = Nc_AddTool(table_, number, size);
        if (!tool)
            continue;
        tool->id = static_cast<int32_t>(id);
        const std::string* type = record->Find("TYPE");
        const bool plated = !type || !Odb_EqualsNoCase(*type, "NON_PLATED");
        tool->plating = plated ? 1 : 2;
        plated_[number] = plated;
    }
}

int32_t OdbLayerTools::ToolFor(int32_t size)
{
    if (!table_)
        return 0;
    for (NcTool* t = table_->first; t; t = t->next) {
        if (std::abs(int64_t{t->size} - size) <= kSizeTolerance)
            return t->number;
    }
    if (table_->toolCount >= kMaxTools)
        return 0;
    const int32_t number = table_->toolCount + 1;
    if (!Nc_AddTool(table_, number, size))
        return 0;
    if (log_)
        log_->AddError(0, Odb_Message(kOdbMsgJob, 43, layer_->name, Odb_UnitsToInch(size) * 1000.0));
    plated_[number] = true;
    return number;
}

bool OdbLayerTools::Plated(int32_t tool) const
{
    auto it = plated_.find(tool);
    return it == plated_.end() || it->second;
}

OdbToolHits::~OdbToolHits()
{
    delete tools_;
}

int OdbToolHits::Add(const OdbSymbolName& symbol, OdbPointUnits at, const std::vector<OdbPlacement>& placements)
{
    const int32_t size = Odb_SymbolDiameter(symbol);
    if (size <= 0)
        return 0;
    if (!tools_)
        tools_ = new OdbLayerTools(w_, layer_, toolsFile_, 3, log_);
    const int32_t tool = tools_->ToolFor(size);
    if (tool <= 0)
        return 0;
    NcElement*& e = elements_[tool];
    if (!e && !(e = Nc_AppendElement(layer_, Nc_NewElement(tools_->Plated(tool) ? kNcPlatedDrill : kNcUnplatedDrill, tool, 0))))
        return 0;
    int made = 0;
    for (const OdbPlacement& p : placements) {
        OdbPointUnits q = p.Map(at);
        made += Nc_AddPoint(e, kNcHit, q.x, q.y) ? 1 : 0;
    }
    return made;
}
