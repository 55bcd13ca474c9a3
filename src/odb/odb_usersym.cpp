// User-defined symbols of the job as custom apertures: the symbol's features drawn into a custom
// aperture definition of its name.
#include <algorithm>
#include <cmath>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "odb/odb_contour.h"
#include "odb/odb_fimport.h"
#include "odb/odb_job.h"
#include "odb/odb_links.h"
#include "odb/odb_symbols.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

// The diameter of a round symbol ("r10"), in design units; 0 for any other symbol.
int32_t roundDiameter(const OdbFeaturesFile& file, const OdbFeature& f)
{
    const OdbNameEntry* entry = file.SymbolBySerial(f.symbol);
    if (!entry)
        return 0;
    const OdbSymbolName name = Odb_SplitSymbolName(entry->name, file.units);
    double numbers[6];
    return OdbSymbol_ParseStandard(name.name, numbers) == kOdbSymRound ? Odb_SymbolSizeToUnits(numbers[0], name.units) : 0;
}

void addSurface(Workspace* w, SList* items, const OdbFeaturesFile& file, const OdbFeature& f)
{
    PEGeom g = Odb_SurfaceToGeom(f, file.units, nullptr);
    if (!g)
        return;
    SList* made = Node_NewList();
    // A definition's items lie on the first layer, as every reader of custom apertures makes them.
    LayerList* layers = Layer_CurrentList(w);
    const DrawAttr attr{layers ? layers->head : nullptr, -1, f.negative ? kFillFilled | kFillClear : kFillFilled, 0};
    PolyEng_GeomToItemsFine(g, &attr, 1, made);
    while (Item* it = Item_First(made)) {
        Item* before = nullptr;
        Item* after = nullptr;
        Item_Unlink(made, it, &before, &after);
        Item_AppendUndo(w, items, it);
    }
    Node_FreeListHeader(made);
    Poly_DeleteGeom(g);
}

// What a symbol's feature adds to the definition: surfaces, and lines and pads of round symbols
// (the shapes a writer draws symbols with); other features add nothing.
bool addFeature(Workspace* w, SList* items, const OdbFeaturesFile& file, const OdbFeature& f)
{
    auto at = [&](double x, double y) { return GeomPoint{Odb_FeatureToUnits(x, file.units), Odb_FeatureToUnits(y, file.units)}; };
    const int32_t d = roundDiameter(file, f);
    switch (f.kind) {
    case OdbFeatureKind::Surface: addSurface(w, items, file, f); return true;
    case OdbFeatureKind::Line:
        return d > 0 && Obj_AddLineOnActive(w, items, f.negative, Obj_TwoPointPath(at(f.x, f.y), at(f.xe, f.ye)), d, 1);
    case OdbFeatureKind::Pad: {
        const GeomPoint c = at(f.x, f.y);
        return d > 0 && Obj_AddCircleOnActive(w, items, f.negative, d / 2, c.x, c.y);
    }
    default: return false;
    }
}

} // namespace

CapDef* OdbApertureCache::UserDefinition(const std::string& name)
{
    if (auto it = defs_.find(name); it != defs_.end())
        return it->second;
    const OdbEntryDir* entry = job_ ? job_->FindSymbol(name) : nullptr;
    CapDefList* list = Obj_DesignCapDefs(w_, 0);
    std::string unique;
    if (!entry || !entry->hasFeatures || !list ||
        !Odb_UniqueName(name, kCapDefNameSize, [list](const std::string& n) { return !Obj_FindCapDef(list, n.c_str()); },
                        &unique))
        return defs_[name] = nullptr;
    CapDef* def = Obj_AddCapDef(list, unique.c_str());
    int made = 0;
    for (const OdbFeature& f : entry->features.features)
        made += def && addFeature(w_, Obj_CapDefItems(def), entry->features, f) ? 1 : 0;
    if (def && made == 0)
        def = Obj_DeleteCapDef(w_, list, def, 1), def = nullptr;
    return defs_[name] = def;
}

int32_t OdbApertureCache::DefineUser(const std::string& name, int rotation, bool mirrored)
{
    CapDef* def = UserDefinition(name);
    DcodeTable* table = Dcode_TableOf(w_);
    Aperture* ap = def && table ? Ap_NewOfType(kApTypeCustom) : nullptr;
    if (!ap)
        return -1;
    Ap_SetCustomDef(ap, def);
    // Its size is the definition's extents, which the table requires of a custom aperture.
    Box box{};
    Item_ListExtents(&box, w_, 2, Obj_CapDefItems(def));
    Ap_SetSizeX(ap, std::max<int32_t>(1, box.xmax - box.xmin));
    Ap_SetSizeY(ap, std::max<int32_t>(1, box.ymax - box.ymin));
    if (mirrored)
        Ap_MirrorAcross(ap, w_, true);
    if (rotation != 0)
        Ap_SetRotation(ap, rotation);
    const int32_t index = Dcode_FindOrAdd(table, ap, -1);
    Ap_Delete(ap);
    return index;
}
