#pragma once
// The symbols wanted on the panel besides the step images (coupons, targets, marks): which
// symbol of the panel symbol library, where relative to the panel edges or at an absolute point,
// at which rotation, and which NC layer takes its drill data. The list owns its placements; the
// symbol, the placed instance and the NC layer are borrowed.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct SymbolDef;
struct SymbolInst;

struct PanelSymbolPlacement {
    PanelSymbolPlacement* prev = nullptr;
    PanelSymbolPlacement* next = nullptr;
    int32_t id = 0; // 0: not yet numbered
    uint8_t absolute = 0; // 1: x, y are panel coordinates
    uint8_t placed = 0;
    uint8_t changed = 0;
    int32_t xRef = 0; // 0 from the left edge, 1 the centre (x ignored), 2 from the right edge
    int32_t yRef = 0; // 0 from the bottom edge, 1 the centre (y ignored), 2 from the top edge
    int32_t x = 0;
    int32_t y = 0;
    int32_t placedX = 0;
    int32_t placedY = 0;
    double angle = 0.0; // degrees
    SymbolDef* symbol = nullptr;
    SymbolInst* instance = nullptr;
    int32_t ncRank = 0; // 0 primary, 1 secondary NC layer
    Layer* ncLayer = nullptr;

    PanelSymbolPlacement() = default;
    // Every field but the links.
    PanelSymbolPlacement(const PanelSymbolPlacement& other);
    PanelSymbolPlacement& operator=(const PanelSymbolPlacement&) = delete;

    const char* SymbolName() const; // "" without a symbol
    int SymbolKind() const;         // 0 without a symbol
    bool Equals(const PanelSymbolPlacement& other) const;
    bool Differs(const PanelSymbolPlacement& other) const { return !Equals(other); }
    // Where the symbol's anchor goes on a panel of that outline.
    GeomPoint ReferencePoint(const Box& outline) const;
    // Takes the first instance of the list (linked by next) of this symbol at (placedX, placedY)
    // whose rotation is the angle within (|angle| + 1) * 1e-6, when placed and none is held.
    void MatchInstance(SymbolInst* instances);
};

struct PanelSymbolList {
    PanelSymbolPlacement* first = nullptr;
    PanelSymbolPlacement* last = nullptr;
    int32_t count = 0;
    int32_t nextId = 1;

    PanelSymbolList() = default;
    PanelSymbolList(const PanelSymbolList&) = delete;
    PanelSymbolList& operator=(const PanelSymbolList&) = delete;
    ~PanelSymbolList() { Clear(); }

    // Id 0 gets nextId; a given id stays and raises nextId past it.
    void Append(PanelSymbolPlacement* placement);
    void Remove(PanelSymbolPlacement* placement); // unlinks and deletes; nothing when not listed
    void Clear();
    void Assign(const PanelSymbolList& src); // copies with their ids
    // Copies appended; a copy whose id this list already holds is numbered anew.
    void AppendCopies(const PanelSymbolList& src);
    PanelSymbolPlacement* At(int index) const;
    PanelSymbolPlacement* FindById(int32_t id) const;
    PanelSymbolPlacement* FindByName(const char* name) const; // exact, case counts
    void MatchInstances(SymbolInst* instances);
};
