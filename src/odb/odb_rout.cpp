// Drill hits and mill paths of imported drill and rout layers.
#include "odb/odb_rout.h"

#include <cmath>
#include <cstdlib>

#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "odb/odb_links.h"
#include "odb/odb_tools.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

// A table that already holds this many tools takes no more: AddRecord then leaves the record out
// and ToolFor answers 0.
constexpr int32_t kMaxTools = 100;
// Sizes written with different decimals still name the same tool within a tenth of a mil.
constexpr int32_t kSizeTolerance = 1270;

} // namespace

// Only the first number of the parsed name counts, so a symbol with several dimensions is sized by
// its first one.
int32_t Odb_SymbolDiameter(const OdbSymbolName& symbol)
{
    double numbers[6];
    int code = OdbSymbol_ParseStandard(symbol.name, numbers);
    return code == kOdbSymNone || code == kOdbSymNull ? 0 : Odb_SymbolSizeToUnits(numbers[0], symbol.units);
}

OdbLayerTools::OdbLayerTools(Workspace* w, Layer* layer, const OdbToolsFile* tools, int32_t tableType,
                             OdbErrorLog* log)
    : layer_(layer), log_(log)
{
    // Without a layer table_ stays null, and ToolFor then answers 0 for any size.
    if (!layer)
        return;
    table_ = layer->ncTable;
    if (!table_) {
        table_ = NcTool_AddTable(w, NcTool_GetTableList(w), tableType);
        layer->ncTable = table_;
    } else if (table_->type != tableType && table_->type != 1) {
        // A table the layer already had is kept, not replaced. Type 1 is accepted whichever type
        // was asked for, so a table of another type is turned into it.
        table_->type = 1;
    }
    if (!table_ || !tools)
        return;
    for (const OdbToolRecord* record : tools->Tools())
        AddRecord(*record, tools->units);
}

// Records of one size (a plated and a non-plated hole of the same drill) share one tool; the
// first record's kind is the tool's and the one its hits take.
void OdbLayerTools::AddRecord(const OdbToolRecord& record, OdbUnits units)
{
    const int32_t size = Odb_SymbolSizeToUnits(record.drillSize, units);
    if (size < 0) {
        if (log_)
            log_->AddError(0, Odb_Message(kOdbMsgJob, 49, layer_->name, static_cast<long>(record.num)));
        return;
    }
    const bool plated = record.kind != kOdbToolNonPlated;
    // The match is exact here, without the tolerance ToolFor allows. The pair stored for a shared
    // tool carries this record's own kind: a plated and then a non-plated record of one new size
    // give {1, true} and {1, false}, while plated_[1] stays true.
    for (NcTool* t = table_->first; t; t = t->next) {
        if (t->size == size) {
            kinds_.push_back({t->number, plated});
            return;
        }
    }
    if (table_->toolCount >= kMaxTools)
        return;
    // Numbering goes on from the count, which gives a free number as long as the table's tools run
    // from 1 to toolCount.
    const int32_t number = table_->toolCount + 1;
    NcTool* tool = Nc_AddTool(table_, number, size);
    if (!tool)
        return;
    // The file's own tool number is kept as the id; hits and paths refer to the table number.
    tool->id = record.num;
    tool->plating = plated ? 1 : 2;
    plated_[number] = plated;
    kinds_.push_back({number, plated});
}

int32_t OdbLayerTools::ToolFor(int32_t size)
{
    if (!table_)
        return 0;
    for (NcTool* t = table_->first; t; t = t->next) {
        // The first tool in table order within the tolerance wins: 253000 finds a tool of 254000
        // (1000 apart), 256000 does not (2000 apart). The subtraction is done in 64 bits so that
        // it cannot overflow.
        if (std::abs(int64_t{t->size} - size) <= kSizeTolerance)
            return t->number;
    }
    if (table_->toolCount >= kMaxTools)
        return 0;
    const int32_t number = table_->toolCount + 1;
    if (!Nc_AddTool(table_, number, size))
        return 0;
    // Later features of this size find the new tool above, which keeps the log to one entry per
    // size.
    if (log_)
        log_->AddError(0, Odb_Message(kOdbMsgJob, 43, layer_->name, Odb_UnitsToInch(size) * 1000.0));
    plated_[number] = true;
    return number;
}

bool OdbLayerTools::Plated(int32_t tool) const
{
    // A tool without an entry, such as one that was in the table before the import, counts as
    // plated.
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
    // The tools are built at the first symbol with a diameter, so a layer without one gets no
    // table from here. The elements of the recorded kinds are made at once, in file order, even if
    // no hit follows.
    if (!tools_) {
        tools_ = new OdbLayerTools(w_, layer_, toolsFile_, 3, log_);
        for (const auto& [number, plated] : tools_->Kinds())
            ElementFor(number, plated);
    }
    const int32_t tool = tools_->ToolFor(size);
    NcElement* e = tool > 0 ? ElementFor(tool, tools_->Plated(tool)) : nullptr;
    if (!e)
        return 0;
    int made = 0;
    for (const OdbPlacement& p : placements) {
        OdbPointUnits q = p.Map(at);
        made += Nc_AddPoint(e, kNcHit, q.x, q.y) ? 1 : 0;
    }
    return made;
}

NcElement* OdbToolHits::ElementFor(int32_t tool, bool plated)
{
    // The reference is the map's own slot: a new key starts as null, and an element that could not
    // be made is tried again at the next call.
    NcElement*& e = elements_[{tool, plated}];
    if (!e)
        e = Nc_AppendElement(layer_, Nc_NewElement(plated ? kNcPlatedDrill : kNcUnplatedDrill, tool, 0));
    return e;
}
