// The matrix rows of an export, from the design's layers, composites and layer sets.
#include <algorithm>
#include <cctype>
#include <set>

#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "ncdata/nc_data.h"
#include "odb/odb_export.h"
#include "odb/odb_string.h"

namespace {

// The order in which layer types are walked; a type in none of these classes comes last.
const std::vector<std::vector<int32_t>> kTypeClasses = {{7}, {11}, {19}, {0}, {1, 2, 14, 18}, {3}, {20},
                                                        {12}, {8}, {21}, {4}, {6}};

// False for the three types of neverExported as well, so walkByClass has to mark those layers
// before it uses this test for its last pass.
bool inAnyClass(int32_t type)
{
    for (const auto& types : kTypeClasses) {
        if (std::find(types.begin(), types.end(), type) != types.end())
            return true;
    }
    return false;
}

// None of these types is in kTypeClasses. walkByClass asks this first; the rows of a layer set are
// built without asking it.
bool neverExported(int32_t type)
{
    return type == 13 || type == 16 || type == 17;
}

struct NcContent {
    bool mill = false, drill = false;
};

// The whole list is scanned, since one layer can hold both kinds. A null list, or one with other
// element types only, leaves both flags false.
NcContent ncContent(const Layer* layer)
{
    NcContent c;
    const SList* elements = layer->ncElements;
    for (const auto* e = elements ? static_cast<const NcElement*>(elements->head) : nullptr; e; e = e->next) {
        if (e->type == kNcMillPath || e->type == kNcMillSlot || e->type == kNcMillCircle)
            c.mill = true;
        else if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill || e->type == kNcDrilledText ||
                 e->type == kNcDrillSlot || e->type == kNcDrillCircle)
            c.drill = true;
    }
    return c;
}

// The number counts from zero and the name from one: a nameless layer with number 0 becomes
// "layer1".
std::string layerName(const Layer* layer)
{
    std::string name = layer->name;
    if (name.empty())
        name = "layer" + std::to_string(layer->number + 1);
    return name;
}

// Entries without a layer are skipped. The result gives a composite its type; null makes
// addMatrixRows fall back to kLayerTypeNew.
const Layer* firstEntryLayer(const Composite* c)
{
    for (const CompositeEntry* e = c->first; e; e = e->next) {
        if (e->layer)
            return e->layer;
    }
    return nullptr;
}

void addRow(std::vector<OdbExportRow>& rows, const std::string& name, int type, bool negative, OdbRowKind kind,
            const Composite* composite, Layer* layer)
{
    OdbExportRow row;
    row.name = name, row.type = type, row.negative = negative, row.kind = kind;
    row.composite = composite, row.layer = layer;
    rows.push_back(std::move(row));
}

// Both kinds on one layer need two rows that point to the same layer: "nc1" gives "nc1_drill",
// then "nc1_mill". One kind keeps the plain name, and a layer with neither gets no row at all.
void addNcRows(std::vector<OdbExportRow>& rows, const std::string& name, Layer* layer)
{
    NcContent c = ncContent(layer);
    if (c.mill && c.drill) {
        addRow(rows, name + "_drill", kOdbTypeDrill, false, OdbRowKind::Drill, nullptr, layer);
        addRow(rows, name + "_mill", kOdbTypeRout, false, OdbRowKind::Rout, nullptr, layer);
    } else if (c.mill) {
        addRow(rows, name, kOdbTypeRout, false, OdbRowKind::Rout, nullptr, layer);
    } else if (c.drill) {
        addRow(rows, name, kOdbTypeDrill, false, OdbRowKind::Drill, nullptr, layer);
    }
}

// The rows of a composite or a layer: an NC layer by its data, anything else by its type.
void addMatrixRows(std::vector<OdbExportRow>& rows, const Composite* composite, Layer* layer)
{
    const Layer* typed = composite ? firstEntryLayer(composite) : layer;
    int32_t type = typed ? typed->type : kLayerTypeNew;
    // Only a layer on its own is split by its NC data. A composite whose first layer is an NC
    // layer still gives one plain row.
    if (!composite && type == kLayerTypeNc) {
        addNcRows(rows, layerName(layer), layer);
        return;
    }
    OdbMatrixLayer probe;
    Odb_SetTypeFromLayerType(probe, type);
    bool negative = probe.negative;
    // A composite's own inverted flag replaces the polarity that came with the type, except for
    // types 2 and 14, which keep the type's polarity.
    if (composite && type != 2 && type != 14)
        negative = (composite->flags & kCmpstInverted) != 0;
    std::string name = composite ? std::string(composite->name) : layerName(layer);
    // Only a composite can be nameless here, because layerName never returns an empty text; that
    // is why composite is used without a null test.
    if (name.empty())
        name = "composite_" + std::to_string(composite->number + 1); // the model's own default
    addRow(rows, name, probe.type, negative, OdbRowKind::Plain, composite, layer);
}

bool contains(const Composite* c, const Layer* layer)
{
    for (const CompositeEntry* e = c->first; e; e = e->next) {
        if (e->layer == layer)
            return true;
    }
    return false;
}

// A layer that belongs to composites is represented by them and gets no row of its own. With
// composites A (layers 1 and 2) and B (layer 2), layer 1 adds the row of A, layer 2 adds the row
// of B, and neither layer adds itself. `marked` holds the layers dealt with, `done` the composites
// already in the rows.
void walkLayer(std::vector<OdbExportRow>& rows, Layer* layer, const CompositeList* composites,
               std::set<const Layer*>& marked, std::set<const Composite*>& done)
{
    if (marked.count(layer))
        return;
    for (const Composite* c = composites ? composites->first : nullptr; c; c = c->next) {
        if (!contains(c, layer))
            continue;
        marked.insert(layer);
        // The insert fails for a composite that an earlier layer brought in, so each composite is
        // added once.
        if (done.insert(c).second)
            addMatrixRows(rows, c, nullptr);
    }
    // This insert succeeds only when no composite in the loop above has claimed the layer.
    if (marked.insert(layer).second)
        addMatrixRows(rows, nullptr, layer);
}

void walkByClass(std::vector<OdbExportRow>& rows, const LayerList* list, const CompositeList* composites)
{
    std::set<const Layer*> marked;
    std::set<const Composite*> done;
    // Marking these layers first makes walkLayer return at once for them, also in the last pass,
    // where their types would otherwise qualify.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (neverExported(l->type))
            marked.insert(l);
    }
    for (const auto& types : kTypeClasses) {
        // The list is scanned again for each class, so layers of one class keep their list order.
        // A composite lands where its first visited layer stands, whatever type its own row gets.
        for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
            if (std::find(types.begin(), types.end(), l->type) != types.end())
                walkLayer(rows, l, composites, marked, done);
        }
    }
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (!inAnyClass(l->type))
            walkLayer(rows, l, composites, marked, done);
    }
}

// Names are lowered before the check, so "Top" and "TOP" meet as the same name. `taken` holds the
// names of the rows before, which makes the result depend on row order.
void makeNamesUnique(std::vector<OdbExportRow>& rows)
{
    std::vector<std::string> taken;
    for (OdbExportRow& row : rows) {
        for (char& c : row.name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Odb_MakeLegalUnique(row.name, taken);
        taken.push_back(row.name);
    }
}

} // namespace

// The component rows enclose the others and appear only when the design has components. Names are
// made unique last, once all rows exist. No design gives an empty list.
std::vector<OdbExportRow> Odb_BuildExportRows(Workspace* w)
{
    std::vector<OdbExportRow> rows;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return rows;
    bool placed = d->comps.head != nullptr;
    if (placed)
        addRow(rows, "comp_+_top", kOdbTypeComponent, false, OdbRowKind::ComponentTop, nullptr, nullptr);
    // A layer set of this name takes the place of the class walk: its members come in the set's
    // order, composites are not looked at, and a layer listed twice is added twice.
    if (const LayerSet* set = LSet_FindByName(&d->layerSets, "ODB++")) {
        for (const LayerSetMember* m = set->first; m; m = m->next) {
            if (m->layer)
                addMatrixRows(rows, nullptr, m->layer);
        }
    } else {
        walkByClass(rows, Layer_CurrentList(w), d->composites);
    }
    if (placed)
        addRow(rows, "comp_+_bot", kOdbTypeComponent, false, OdbRowKind::ComponentBottom, nullptr, nullptr);
    makeNamesUnique(rows);
    return rows;
}
