// Corrin components as Trazel part definitions and placed components.
#include "tessel/cvt_comps.h"

#include <cstdio>
#include <string>

#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/xf_point.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_figures.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_pads.h"
#include "tessel/cvt_texts.h"
#include "tessel/cvt_walk.h"
#include "tessel/rd_compdefn.h"
#include "tessel/rd_component.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_package.h"
#include "tessel/rd_packalt.h"
#include "tessel/rd_query.h"
#include "tessel/rd_text.h"
#include "translators/cadcore/cadx_names.h"

namespace {

constexpr size_t kPackageNameChars = 60, kPinNameChars = 8;
constexpr int32_t kTypeSilkTop = 7;
constexpr int kMirrored = 2;

PartLib* partLibrary(CvtState& c) {
    DesignData* d = Dsn_Of(c.w);
    return d ? d->partLibs[0] : nullptr;
}

// The reference as its own form stores it, not placed by the object it was reached from.
ObjectRef unplaced(ObjectRef ref) {
    ref.qualifier = 0;
    return ref;
}

// The name fits the part name's field; a longer text is cut to it.
std::string legalPartName(std::string name) {
    char buffer[kPartNameSize];
    std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
    return Cadx_LegalPartName(buffer);
}

bool taken(CvtState& c, const std::string& name) { return Part_Find(partLibrary(c), name.c_str()) != nullptr; }

int addPin(CvtState& c, const ObjectRef& pin, PartDef* part, int bottom, int mirrored) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const std::string name = RdNamed_GetName(r, &pin, &s);
    const int32_t id = RdPin_GetId(r, &pin, &s);
    if (s != PI_OK) return Cvt_GeneralFailure();
    int32_t positionStatus = PI_OK;  // a pin without a terminal has no position of its own
    const RdPoint at = RdPin_GetPosition(r, &pin, &positionStatus);
    const GeomPoint p = Cvt_PointToTrazel(c, at.x, at.y);
    // A pin that has no name of its own is named by its number, so that nets can name it.
    const std::string shown = name.find_first_not_of(' ') == std::string::npos ? std::to_string(id) : name;
    Pin* made = Pin_Create(c.w, Part_Pins(part), nullptr, p.x, p.y, kPinSinglePad, 10, bottom,
                           shown.substr(0, kPinNameChars).c_str());
    if (!made) return Cvt_GeneralFailure();
    made->id = id;
    return Cvt_ConvertPinPads(c, mirrored, pin, made);
}

int placeTerminal(CvtState& c, const ObjectRef& term, PartDef* part) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const int32_t id = RdPackAltTerm_GetId(r, &term, &s);
    const RdPoint at = RdPackAltTerm_GetPosition(r, &term, &s);
    Pin* pin = s == PI_OK ? Pin_FindInListById(Part_Pins(part), id) : nullptr;
    if (!pin) return Cvt_GeneralFailure();
    const GeomPoint p = Cvt_PointToTrazel(c, at.x, at.y);
    Pin_SetPosition(pin, p.x, p.y);
    return CVT_STAGE_OK;
}

// The copper lies on the board's layer; a mirrored component's part holds it on the other side,
// where the placement's mirror takes it back.
int addCopper(CvtState& c, const ObjectRef& copper, PartDef* part, int mirrored) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const ObjectRef figure = unplaced(*RdCompCopper_GetFigure(r, &copper, &s));
    const ObjectRef corrinLayer = *RdCompCopper_GetLayer(r, &copper, &s);
    Layer* layer = s == PI_OK && corrinLayer.object ? Cvt_LayerOfCorrinLayer(c, corrinLayer) : nullptr;
    if (layer && mirrored) layer = Layer_GetPairedLayer(c.w, layer);
    if (!layer || !figure.object) return CVT_STAGE_OK;  // a layer the stack does not describe carries nothing
    return Cvt_AddFigure(c, figure, Part_Graphic(part), layer, 0);
}

constexpr CvtTextReaders kAttrReaders{RdAttr_GetFont,     RdAttr_GetJustification, RdAttr_GetHeight,
                                      RdAttr_GetRotation, RdAttr_IsMirrored,       RdAttr_GetBox,
                                      RdAttr_GetLayer,    RdAttr_GetPosition};

// The attribute's display as a text of the reference designator, on the fallback layer when its
// own maps to none; nothing when it is hidden.
int addNameText(CvtState& c, const ObjectRef& attr, const char* refdes, SList* items, Layer* fallback, int link) {
    int32_t s = PI_OK;
    if (!attr.object || !RdAttr_IsVisible(c.frame.reader, &attr, &s) || s != PI_OK) return CVT_STAGE_OK;
    CvtTextArgs a;
    std::string fontName;
    Cvt_ReadTextArgs(c, kAttrReaders, attr, &fontName, &a, &s);
    if (s != PI_OK) return Cvt_GeneralFailure();
    a.string = Cvt_CopyTextString(c, refdes);
    if (!a.layer) a.layer = fallback;
    return Cvt_AddText(c, items, a, link);
}

} // namespace

int Cvt_BottomFlag(CvtState& c, const ObjectRef& comp) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    return !RdComp_IsMirrored(r, &comp, &s) && RdComp_GetSide(r, &comp, &s) == RD_SIDE_BOTTOM ? 1 : 0;
}

PartDef* Cvt_FindFootprint(CvtState& c, const ObjectRef& packAlt, int bottom) {
    PiReader& r = c.frame.reader;
    for (const CvtPadShapeEntry& e : c.padShapes) {
        if (e.bottom != bottom) continue;
        int32_t s = PI_OK;
        if (!packAlt.object ? !e.packAlt : e.packAlt && Pi_SameObject(r, e.packAlt, &packAlt, &s)) return e.part;
    }
    return nullptr;
}

void Cvt_FreePadShapeMap(CvtState& c) {
    for (CvtPadShapeEntry& e : c.padShapes) {
        int32_t s = PI_OK;
        if (e.packAlt) Pi_ReleaseObject(c.frame.reader, e.packAlt, &s);
    }
    c.padShapes.clear();
}

std::string Cvt_FootprintName(CvtState& c, const char* packageName) {
    const std::string whole = std::string(packageName ? packageName : "").substr(0, kPackageNameChars);
    const std::string name = legalPartName(whole);
    if (!name.empty() && !taken(c, name)) return name;
    if (!name.empty()) {
        const std::string suffix = "_" + std::to_string(++c.footprintClashes);
        // The counter's digits stay when the name is cut to the field.
        const std::string numbered = legalPartName(name.substr(0, kPartNameSize - 1 - suffix.size()) + suffix);
        if (!taken(c, numbered)) return numbered;
    } else {
        ++c.footprintClashes;
    }
    // "Corrin<n>" of the counter, raised until no part bears the name.
    std::string fallback = "Corrin" + std::to_string(c.footprintClashes);
    while (taken(c, fallback)) fallback = "Corrin" + std::to_string(++c.footprintClashes);
    return fallback;
}

int Cvt_AddFootprint(CvtState& c, const ObjectRef& comp) {
    PiReader& r = c.frame.reader;
    const int bottom = Cvt_BottomFlag(c, comp);
    int32_t s = PI_OK;
    const ObjectRef packAlt = *RdComp_GetPackAlt(r, &comp, &s);
    if (Cvt_FindFootprint(c, packAlt, bottom)) return CVT_STAGE_OK;
    int32_t nameStatus = PI_OK;
    const ObjectRef package = packAlt.object ? *RdPackAlt_GetPackage(r, &packAlt, &nameStatus) : ObjectRef{};
    const std::string packageName = package.object ? RdNamed_GetName(r, &package, &nameStatus) : "";
    const std::string name = Cvt_FootprintName(c, nameStatus == PI_OK ? packageName.c_str() : "");
    PartDef* part = Part_Add(partLibrary(c), name.c_str());
    if (!part) return Cvt_OutOfMemory("footprint add");
    // A package name longer than the field is kept whole beside the part.
    const std::string whole = packageName.substr(0, kPackageNameChars);
    if (!whole.empty() && name == legalPartName(whole)) Part_KeepFullName(part, whole.c_str());
    const int rc = Cvt_FillFootprint(c, packAlt, comp, part, bottom);
    if (rc != CVT_STAGE_OK) return rc;
    int32_t keepStatus = PI_OK;
    ObjectRef* kept = packAlt.object ? Pi_KeepObject(r, &packAlt, 1, &keepStatus) : nullptr;
    if (packAlt.object && !kept) return Cvt_GeneralFailure();
    c.padShapes.push_back({kept, part, bottom});
    return CVT_STAGE_OK;
}

int Cvt_FillFootprint(CvtState& c, const ObjectRef& packAlt, const ObjectRef& comp, PartDef* part, int bottom) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const int mirrored = RdComp_IsMirrored(r, &comp, &s) ? kMirrored : 0;
    int rc = Cvt_WalkSet(r, RdComp_GetPins(r, &comp, &s), Iter_NextCompPin,
                  [&](const ObjectRef& pin) { return addPin(c, pin, part, bottom, mirrored); });
    if (rc != CVT_STAGE_OK) return rc;
    if (packAlt.object) {
        int32_t termStatus = PI_OK;
        rc = Cvt_WalkSet(r, RdPackAlt_GetTerms(r, &packAlt, &termStatus), Iter_NextPackAltTerm,
                  [&](const ObjectRef& term) { return placeTerminal(c, term, part); });
        if (rc != CVT_STAGE_OK) return rc;
    }
    // The component's copper and the package drawings in the component's own coordinates, as the
    // component stores them (not placed, so neither moved nor turned); the placement of the
    // Trazel component places them.
    int32_t copperStatus = PI_OK;
    rc = Cvt_WalkSet(r, RdComp_GetCopper(r, &comp, &copperStatus), Iter_NextCompCopper,
              [&](const ObjectRef& copper) { return addCopper(c, copper, part, mirrored); });
    if (rc != CVT_STAGE_OK) return rc;
    if (packAlt.object) {
        // The package is drawn for the top side: a bottom part has it on the bottom layers.
        const ObjectRef own = unplaced(packAlt);
        int32_t symbolStatus = PI_OK;
        Cvt_AddSymbolItems(c, RdPackAlt_GetSymbolItems(r, &own, &symbolStatus), Part_Graphic(part), 0, bottom);
    }
    return CVT_STAGE_OK;
}

int Cvt_ConvertCompPins(CvtState& c, const ObjectRef& comp, PlacedComp* placed, int mirror) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    return Cvt_WalkSet(r, RdComp_GetPins(r, &comp, &s), Iter_NextCompPin, [&](const ObjectRef& pin) {
        int32_t t = PI_OK;
        const int32_t id = RdPin_GetId(r, &pin, &t);
        Pin* trazel = t == PI_OK ? Cvt_FindCompPin(placed, id) : nullptr;
        if (!trazel) return Cvt_GeneralFailure();
        return Cvt_ConvertPinPads(c, mirror, pin, trazel);
    });
}

int Cvt_AddNameTexts(CvtState& c, const ObjectRef& comp, PlacedComp* placed) {
    PiReader& r = c.frame.reader;
    const std::string refdes = Comp_GetRefdes(c.w, placed);
    LayerList* layers = Layer_CurrentList(c.w);
    int32_t s = PI_OK;
    const ObjectRef assembly = *RdLabel_FindAttr(r, &comp, "assembly_name", &s);
    Layer* drawing = c.assemblyLayer >= 0 ? Layer_Find(layers, c.assemblyLayer) : nullptr;
    int rc = addNameText(c, assembly, refdes.c_str(), Dsn_Items(c.w), drawing, 1);
    if (rc != CVT_STAGE_OK) return rc;
    // The silkscreen name goes with the component, in the component's own coordinates.
    s = PI_OK;
    const ObjectRef silk = unplaced(*RdLabel_FindAttr(r, &comp, "silkscrn_name", &s));
    return addNameText(c, silk, refdes.c_str(), Comp_GetRefdesTexts(placed), Layer_FindByType(layers, kTypeSilkTop), 0);
}

int Cvt_PlaceComponent(CvtState& c, const ObjectRef& comp) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    if (!RdComp_IsPlaced(r, &comp, &s)) return CVT_STAGE_OK;
    const ObjectRef packAlt = *RdComp_GetPackAlt(r, &comp, &s);
    PartDef* part = Cvt_FindFootprint(c, packAlt, Cvt_BottomFlag(c, comp));
    if (!part) return Cvt_GeneralFailure();
    const RdPoint at = RdComp_GetPosition(r, &comp, &s);
    double angle = RdComp_GetOrientation(r, &comp, &s);
    int mirror = 0;
    if (RdComp_IsMirrored(r, &comp, &s)) angle = XfPoint_NormalizeAngle(-angle), mirror = kMirrored;
    const std::string refdes = RdNamed_GetName(r, &comp, &s);
    if (s != PI_OK) return Cvt_GeneralFailure();
    const GeomPoint p = Cvt_PointToTrazel(c, at.x, at.y);
    PlacedComp* placed =
        Comp_Create(c.w, Comp_DesignList(c.w), part, p.x, p.y, angle, mirror, Part_Pins(part), Part_Graphic(part));
    if (!placed) return Cvt_GeneralFailure();
    // The copies keep the pin numbers of the footprint's pins, which are in the same order.
    const Pin* from = Part_Pins(part)->first;
    for (Pin* to = placed->pins->first; to && from; to = to->next, from = from->next) to->id = from->id;
    const int rc = Cvt_ConvertCompPins(c, comp, placed, mirror);
    if (rc != CVT_STAGE_OK) return rc;
    Comp_SetRefdes(placed, refdes.c_str());
    int32_t partStatus = PI_OK;
    const ObjectRef corrinPart = *RdComp_GetPart(r, &comp, &partStatus);
    const std::string device = corrinPart.object ? RdNamed_GetName(r, &corrinPart, &partStatus) : "";
    if (partStatus == PI_OK && !device.empty()) Comp_SetDevname(placed, device.c_str());
    return Cvt_AddNameTexts(c, comp, placed);
}

int Cvt_GetComps(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    int rc = Cvt_WalkSet(r, RdDesign_GetComponents(r, &s), Pi_NextComponent,
                  [&](const ObjectRef& comp) { return Cvt_AddFootprint(c, comp); });
    if (rc == CVT_STAGE_OK) {
        s = PI_OK;
        rc = Cvt_WalkSet(r, RdDesign_GetComponents(r, &s), Pi_NextComponent,
                  [&](const ObjectRef& comp) { return Cvt_PlaceComponent(c, comp); });
    }
    Cvt_FreePadShapeMap(c);
    return rc;
}
