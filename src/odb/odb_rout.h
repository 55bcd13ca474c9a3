#pragma once
// Drill and rout layers of an import into NC data: the tools file becomes the layer's NC tool
// table, pads drill hits of the tool of their size, and lines, arcs and pads mill paths, joined
// while they run end to start with the same tool and rout values.
//
// A hit or path whose size no tool has gets a new tool of that size (logged once per size):
// the job's holes are never dropped.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "odb/odb_fimport.h"
#include "odb/odb_symbols.h"

struct NcElement;
struct NcToolTable;
class OdbErrorLog;
class OdbToolRecord;
class OdbToolsFile;

// The layer's tools: found by size, made when missing.
class OdbLayerTools {
public:
    OdbLayerTools(Workspace* w, Layer* layer, const OdbToolsFile* tools, int32_t tableType, OdbErrorLog* log);
    // The tool number of that diameter (internal units); 0 when the layer can have no table.
    int32_t ToolFor(int32_t size);
    bool Plated(int32_t tool) const;
    NcToolTable* Table() const { return table_; }
    // Each record's tool and kind (plated or not), in file order.
    const std::vector<std::pair<int32_t, bool>>& Kinds() const { return kinds_; }

private:
    void AddRecord(const OdbToolRecord& record, OdbUnits units);

    Layer* layer_;
    OdbErrorLog* log_;
    NcToolTable* table_ = nullptr;
    std::map<int32_t, bool> plated_;
    std::vector<std::pair<int32_t, bool>> kinds_;
};

// The diameter of a standard symbol in internal units; 0 when it has none.
int32_t Odb_SymbolDiameter(const OdbSymbolName& symbol);

class OdbToolHits {
public:
    OdbToolHits(Workspace* w, Layer* layer, const OdbToolsFile* tools, OdbErrorLog* log)
        : w_(w), layer_(layer), toolsFile_(tools), log_(log) {}
    ~OdbToolHits();
    OdbToolHits(const OdbToolHits&) = delete;
    OdbToolHits& operator=(const OdbToolHits&) = delete;
    // One hit per placement; the number made.
    int Add(const OdbSymbolName& symbol, OdbPointUnits at, const std::vector<OdbPlacement>& placements);

private:
    Workspace* w_;
    Layer* layer_;
    const OdbToolsFile* toolsFile_;
    OdbErrorLog* log_;
    OdbLayerTools* tools_ = nullptr;
    NcElement* ElementFor(int32_t tool, bool plated);
    std::map<std::pair<int32_t, bool>, NcElement*> elements_;
};

// The rout layer's features as mill paths; the number made.
int Odb_ImportRout(OdbLayerImport& in, const OdbFeaturesFile& file);
