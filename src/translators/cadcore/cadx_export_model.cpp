// The CAD exporters' model: decals, pad definitions, aperture usages and via definitions.
#include "translators/cadcore/cadx_export_model.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "apertures/ap_plain.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/aperture_base.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "core/text_style_rec.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/cadcore/cadx_search.h"

namespace {

constexpr int kMsgCadExportModel = 689;

constexpr int32_t kFlashReach = 25400;
constexpr size_t kGroupNameLimit = 14;
constexpr size_t kVariantNameLimit = 15;
constexpr size_t kRefdesLimit = 15;
constexpr int kDeviceNameSize = 14;

bool voltraceKind(const CadxExportModel* m) { return m->kind == kCadxBrevik || m->kind == kCadxVoltrace; }

std::string groupName(const PartDef* part, int index)
{
    std::string name = part ? part->name : "";
    for (char& ch : name)
        ch = ch == ':' ? 'S' : ch == '"' ? 'Q' : ch;
    return name.size() > kGroupNameLimit ? "CMP_" + std::to_string(index) : name;
}

bool samePads(const std::vector<CadxPinPad>& a, const std::vector<CadxPinPad>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].def != b[i].def || a[i].x != b[i].x || a[i].y != b[i].y || a[i].origin != b[i].origin ||
            a[i].field1 != b[i].field1 || a[i].field2 != b[i].field2)
            return false;
    return true;
}

const CadxPadDef* joinModel(CadxExportModel* m, std::unique_ptr<CadxPadDef> def)
{
    def->number = static_cast<int>(m->padDefs.size());
    m->padDefs.push_back(std::move(def));
    return m->padDefs.back().get();
}

// A padstack of one pad, outside the table.
struct OnePad {
    Padstack p {};
    OnePad(Layer* layer, int32_t aperture)
    {
        Pstk_InitEmpty(&p);
        Pstk_SetPad(&p, layer, aperture);
    }
    ~OnePad() { Pstk_Free(&p); }
    OnePad(const OnePad&) = delete;
    OnePad& operator=(const OnePad&) = delete;
};

Layer* singlePadLayer(const CadxExportModel* m, const PlacedComp* c, const Pin* pin)
{
    if (!voltraceKind(m))
        return Pin_GetLayerForSide(m->w, c, pin);
    const LayerList* layers = Layer_CurrentList(m->w);
    return pin->side == 1 ? Layer_FindType3(layers) : Layer_FindType0(layers);
}

CadxPinDefGroup* pinDefGroup(CadxExportModel* m, const Padstack* p, int32_t aperture, const Layer* layer)
{
    for (CadxPinDefGroup& g : m->pinDefs)
        if (g.padstack == p && g.aperture == aperture && g.layer == layer)
            return &g;
    m->pinDefs.push_back({p, aperture, layer, {}});
    return &m->pinDefs.back();
}

// A designator as strcasecmp compares it.
std::string foldedRefdes(const std::string& refdes)
{
    std::string folded = refdes;
    Str_Lower(folded.data());
    return folded;
}

void addComponent(CadxExportModel* m, CadxVariant* v, PlacedComp* c, int index)
{
    CadxComponentRecord r {index, c, "", ""};
    char device[256];
    Str_CopyN(device, Comp_GetDevname(m->w, c), static_cast<int>(sizeof device));
    if (m->legaliseDevices) {
        Cadx_UniqueDeviceName(&m->names, device, kDeviceNameSize);
        if (std::string(device) == "DevName")
            device[0] = '\0';
    }
    r.device = device;
    const char* refdes = Comp_GetRefdes(m->w, c);
    r.refdes = refdes ? std::string(refdes).substr(0, kRefdesLimit) : "";
    if (r.refdes.empty() || r.refdes == "RefDes")
        r.refdes = Cadx_UniqueRefdes(m, "CM", &m->refdesCounter);
    v->comps.push_front(std::move(r));
    const CadxComponentRecord& made = v->comps.front();
    m->index.records[c] = &made; // the newest, as a walk of the newest-first lists met it
    m->index.refdes.insert(foldedRefdes(made.refdes));
}

void addPinPads(CadxExportModel* m, const PlacedComp* c, const PinList* pins, int origin, std::vector<CadxPinPad>* out)
{
    for (const Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
        const CadxPinDefEntry* e = Cadx_PinPadDef(m, c, pin);
        out->push_back({pin->x, pin->y, e ? e->def : nullptr, 0, 2, origin});
    }
}

} // namespace

void Cadx_BeginExportModel(Workspace* w, CadxExportModel* model, int kind, int maxName)
{
    if (!model)
        return;
    Cadx_FreeExportModel(model);
    model->w = w;
    model->kind = kind;
    model->maxName = maxName;
}

void Cadx_SetDeviceNameLegalising(CadxExportModel* model, int flag)
{
    if (model)
        model->legaliseDevices = flag;
}

void Cadx_FreeExportModel(CadxExportModel* model)
{
    if (!model)
        return;
    Cadx_NameMapsFree(&model->names);
    Workspace* w = model->w;
    *model = CadxExportModel {};
    model->w = w;
}

int Cadx_BuildPartDecals(CadxExportModel* m)
{
    if (!m)
        return 2;
    Cadx_NameMapFree(&m->names.devices);
    const CompList* comps = Comp_DesignList(m->w);
    int index = 0;
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = Comp_GetNext(c)) {
        ++index;
        PartDef* part = Comp_GetPartDef(c);
        CadxPartGroup*& group = m->index.groups[part];
        if (!group) {
            m->groups.push_front({part, groupName(part, index), {}});
            group = &m->groups.front();
        }
        std::vector<CadxPinPad> pads;
        addPinPads(m, c, Comp_GetPins(c), 0, &pads);
        addPinPads(m, c, part ? part->mechPins : nullptr, 1, &pads);
        CadxVariant* variant = nullptr;
        for (CadxVariant& v : group->variants)
            if (samePads(v.pads, pads))
                variant = &v;
        if (!variant) {
            std::string name = group->variants.empty() ? group->name
                                                       : group->name + "_" + std::to_string(group->variants.size());
            if (name.size() > kVariantNameLimit)
                name = "CAM_" + std::to_string(index);
            group->variants.push_front({name, std::move(pads), {}});
            variant = &group->variants.front();
        }
        addComponent(m, variant, c, index);
    }
    Cadx_NameMapFree(&m->names.devices);
    return 0;
}

std::vector<const Pin*> Cadx_VariantPins(const CadxVariant& v, const PartDef* part)
{
    std::vector<const Pin*> pins;
    const PlacedComp* c = v.comps.empty() ? nullptr : v.comps.back().comp;
    for (const Pin* p = c && Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; p; p = p->next)
        pins.push_back(p);
    for (const Pin* p = part && part->mechPins ? part->mechPins->first : nullptr; p; p = p->next)
        pins.push_back(p);
    return pins;
}

std::string Cadx_UniqueRefdes(const CadxExportModel* model, const char* prefix, int* counter)
{
    int local = 1;
    int* n = counter ? counter : &local;
    for (;;) {
        const std::string name = std::string(prefix ? prefix : "") + std::to_string((*n)++);
        if (!model || !model->index.refdes.count(foldedRefdes(name)))
            return name;
    }
}

const CadxComponentRecord* Cadx_ComponentRecordOfGroup(const CadxExportModel* model, const PlacedComp* c,
                                                       const CadxPartGroup** group)
{
    if (group)
        *group = nullptr;
    if (!model || !c)
        return nullptr;
    if (group) {
        const auto g = model->index.groups.find(Comp_GetPartDef(c));
        *group = g == model->index.groups.end() ? nullptr : g->second;
    }
    const auto r = model->index.records.find(c);
    return r == model->index.records.end() ? nullptr : r->second;
}

const CadxComponentRecord* Cadx_ComponentRecord(const CadxExportModel* model, const PlacedComp* c)
{
    return Cadx_ComponentRecordOfGroup(model, c, nullptr);
}

std::string Cadx_RefdesPrefixOfGroup(const CadxPartGroup* group)
{
    if (!group)
        return "";
    for (const CadxVariant& v : group->variants)
        for (const CadxComponentRecord& r : v.comps) {
            if (r.refdes.empty() || !std::isalpha(static_cast<unsigned char>(r.refdes[0])))
                continue;
            size_t n = 0;
            while (n < 4 && n < r.refdes.size() && std::isalpha(static_cast<unsigned char>(r.refdes[n])))
                ++n;
            return r.refdes.substr(0, n);
        }
    return "";
}

const CadxPinDefEntry* Cadx_PinPadDef(CadxExportModel* m, const PlacedComp* c, const Pin* pin)
{
    if (!m || !c || !pin)
        return nullptr;
    const int rotation = static_cast<int>(std::max(0.0, XfPoint_NormalizeAngle(Comp_GetRotation(c))));
    const int mirror = Comp_GetMirror(c);
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    const bool single = pin->kind == kPinSinglePad;
    Layer* layer = single ? singlePadLayer(m, c, pin) : nullptr;
    OnePad temporary(layer, single ? pin->aperture : -1);
    const Padstack* p = single ? &temporary.p : pin->padstack;
    auto def = std::make_unique<CadxPadDef>();
    if (Cadx_FillPadDef(m, p, pin->net, at.x, at.y, rotation, mirror, def.get()))
        return nullptr;
    CadxPinDefGroup* group = pinDefGroup(m, single ? nullptr : pin->padstack, single ? pin->aperture : -1, layer);
    for (const CadxPinDefEntry& e : group->entries)
        if (e.rotation == rotation && e.mirror == mirror && Cadx_PadDefsEqual(*e.def, *def))
            return &e;
    group->entries.push_back({rotation, mirror, joinModel(m, std::move(def))});
    return &group->entries.back();
}

int Cadx_FillPadDef(CadxExportModel* m, const Padstack* p, const Net* net, int32_t x, int32_t y, int rotation,
                    int mirror, CadxPadDef* def)
{
    if (!m || !def)
        return 2;
    const bool paired = !voltraceKind(m) && !Comp_IsUnmirroredCode(mirror);
    const LayerList* layers = Layer_CurrentList(m->w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        Layer* looked = paired ? Layer_GetPairedLayer(m->w, layer) : layer;
        if (!looked || !Cadx_IsWritableLayer(looked))
            continue;
        int32_t aperture = p ? Pstk_PadAperture(p, looked) : -1;
        if (aperture == -1) {
            NetNode* flash = Cadx_FindNodeNear(x, y, looked, kFlashReach);
            if (flash && (!flash->net || flash->net == net)) {
                Node_SetMark(flash);
                aperture = flash->aperture;
            }
        }
        if (aperture != -1)
            Cadx_AddPadLayerEntry(m, Cadx_FindOrAddApertureUsage(m, aperture, rotation, mirror), layer, def);
    }
    int32_t size = 0;
    int32_t type = 0;
    if (Cadx_FindDrillAt(m->w, x, y, kFlashReach, &size, &type)) {
        def->drillSize = size;
        def->drillKind = type;
    } else {
        def->drillSize = Cadx_PadstackDrillSize(m->w, p);
        def->drillKind = 2;
    }
    DesignData* d = Dsn_Of(m->w);
    def->layerSet = d && p ? LSet_Find(&d->layerSets, p->layerSpan) : nullptr;
    return 0;
}

void Cadx_AddPadLayerEntry(const CadxExportModel* m, const CadxApertureUsage* usage, Layer* layer, CadxPadDef* def)
{
    if (!def || !layer)
        return;
    if (Cadx_IsInnerCopperType(layer->type) && m && voltraceKind(m)) {
        // Voltrace padstacks describe every inner layer by one pad.
        if (usage == def->firstInner)
            return;
        ++def->count;
        if (!def->firstInner) {
            def->firstInner = usage;
            return;
        }
    } else {
        ++def->count;
    }
    def->layers.push_back({usage, layer});
}

const CadxApertureUsage* Cadx_FindOrAddApertureUsage(CadxExportModel* m, int32_t aperture, int rotation, int mirror)
{
    for (const CadxApertureUsage& u : m->usages)
        if (u.aperture == aperture && u.rotation == rotation && u.mirror == mirror)
            return &u;
    m->usages.push_back({aperture, rotation, mirror, m->nextUsageId++});
    return &m->usages.back();
}

int Cadx_WriteUsageAperture(Workspace* w, const Aperture* placed, const CadxApertureUsage* usage,
                            const std::function<int(const Aperture*, int angle)>& write)
{
    if (!usage || (usage->mirror != 1 && usage->mirror != 2))
        return write(placed, usage ? usage->rotation : 0);
    Aperture* part = Ap_Clone(placed);
    if (!part)
        return 2;
    // A mirror undoes itself: turned back, then mirrored about the pins' axis again. The shape is
    // rebuilt once, for the last of the changes (a thermal's is several subtractions).
    ApBase_HoldRebuild(part);
    Ap_SetRotation(part, Ap_GetRotation(part) - usage->rotation);
    Ap_MirrorAcross(part, w, usage->mirror == 2);
    Ap_SetRotation(part, XfPoint_NormalizeAngle(Ap_GetRotation(part)));
    ApBase_ReleaseRebuild(part);
    const int result = write(part, 0);
    Ap_Delete(part);
    return result;
}

bool Cadx_PadDefsEqual(const CadxPadDef& a, const CadxPadDef& b)
{
    if (a.count != b.count || a.drillSize != b.drillSize || a.firstInner != b.firstInner ||
        a.layers.size() != b.layers.size())
        return false;
    for (size_t i = 0; i < a.layers.size(); ++i)
        if (a.layers[i].usage != b.layers[i].usage || a.layers[i].layer != b.layers[i].layer)
            return false;
    return true;
}

namespace {

// The via definition of the padstack p (null for a flash, the pads then come from `pads`).
const CadxViaDef* findOrAddViaDef(CadxExportModel* m, const Padstack* p, const Padstack* pads, int32_t x, int32_t y,
                                  const Net* net, int* counter)
{
    auto def = std::make_unique<CadxPadDef>();
    if (Cadx_FillPadDef(m, pads, net, x, y, 0, 0, def.get()))
        return nullptr;
    for (const CadxViaDef& v : m->vias)
        if (v.padstack == p && Cadx_PadDefsEqual(*v.def, *def))
            return &v;
    int local = 1;
    int* n = counter ? counter : &local;
    m->vias.push_front({p, "VIA:" + std::to_string((*n)++), joinModel(m, std::move(def))});
    return &m->vias.front();
}

} // namespace

const CadxViaDef* Cadx_ViaDefOfPadstack(CadxExportModel* m, int32_t x, int32_t y, const Padstack* p, const Net* net,
                                        int* counter)
{
    return m && p ? findOrAddViaDef(m, p, p, x, y, net, counter) : nullptr;
}

const CadxViaDef* Cadx_ViaDefOfVia(CadxExportModel* m, const Via* via, int* counter)
{
    return via ? Cadx_ViaDefOfPadstack(m, via->x, via->y, via->padstack, via->net, counter) : nullptr;
}

const char* Cadx_ViaNameOfVia(CadxExportModel* m, const Via* via, int* counter)
{
    const CadxViaDef* v = Cadx_ViaDefOfVia(m, via, counter);
    return v ? v->name.c_str() : nullptr;
}

const CadxViaDef* Cadx_ViaDefOfFlash(CadxExportModel* m, const NetNode* flash, const Net* net, int* counter)
{
    if (!m || !flash)
        return nullptr;
    OnePad pad(flash->layer, flash->aperture);
    return findOrAddViaDef(m, nullptr, &pad.p, flash->x, flash->y, net, counter);
}

namespace {

// A length in the user unit up to its decimal point.
std::string wholeUnits(int32_t length, int unit)
{
    std::string text = Units_FormatValue(length, unit, 1).text;
    const size_t point = text.find('.');
    return point == std::string::npos ? text : text.substr(0, point);
}

} // namespace

const CadxTextStyleName* Cadx_TextStyleName(std::deque<CadxTextStyleName>* list, const TextStyle* style,
                                            int32_t width, int32_t value, int unit)
{
    if (!list || !style || !style->font)
        return nullptr;
    int same = 0;
    for (const CadxTextStyleName& e : *list) {
        if (e.style == style && e.width == width)
            return &e;
        same += e.height == style->height && e.width == width;
    }
    std::string name = "T:H" + wholeUnits(style->height, unit) + "W" + wholeUnits(width, unit);
    if (same)
        name += "_" + std::to_string(same);
    list->push_front({style, width, style->height, value, name});
    return &list->front();
}

void Cadx_LayerNameListAdd(const CadxExportModel* model, std::vector<CadxLayerName>* list, const char* name,
                           int32_t value, const Layer* layer, int32_t value2)
{
    if (!list)
        return;
    std::string text = name ? name : "";
    const size_t limit = model ? static_cast<size_t>(model->maxName) : 21;
    if (text.size() > limit && limit > 0) {
        text = text.substr(0, limit - 1);
        for (const CadxLayerName& e : *list)
            if (e.name == text)
                text = "Layer_" + std::to_string((layer ? layer->number : 0) + 1);
    }
    list->push_back({text, value, layer, value2});
}

const CadxLayerName* Cadx_LayerNameOf(const std::vector<CadxLayerName>& list, const Layer* layer)
{
    for (const CadxLayerName& e : list)
        if (e.layer == layer)
            return &e;
    return nullptr;
}

namespace {

constexpr const char* kVariantCategory = "PART";
constexpr const char* kVariantKey = "VARIANTOF";

// The part a variant was made from, else the part's own name.
std::string deviceBase(const PartDef* part)
{
    const AttrEntry* base = part ? Attr_FindByKeys(part->attrs, kVariantCategory, kVariantKey) : nullptr;
    return base && base->value && base->value[0] ? base->value : part ? part->name : "";
}

} // namespace

int Cadx_MarkPartVariant(PartDef* variant, const PartDef* base)
{
    return base ? Cadx_MarkPartVariantOf(variant, deviceBase(base).c_str()) : 1;
}

int Cadx_MarkPartVariantOf(PartDef* variant, const char* baseName)
{
    if (!variant || !baseName || !baseName[0])
        return 1;
    if (AttrEntry* kept = Attr_FindByKeys(variant->attrs, kVariantCategory, kVariantKey))
        return Attr_SetValue(kept, baseName) == 0 ? 0 : 1;
    return Attr_Add(variant->attrs, kVariantCategory, kVariantKey, baseName) ? 0 : 1;
}

const char* Cadx_PartVariantBase(const PartDef* part)
{
    const AttrEntry* base = part ? Attr_FindByKeys(part->attrs, kVariantCategory, kVariantKey) : nullptr;
    return base && base->value && base->value[0] ? base->value : nullptr;
}

int Cadx_CheckDeviceNames(Workspace* w)
{
    int found = 0;
    const CompList* comps = Comp_DesignList(w);
    for (const PlacedComp* a = comps ? comps->head : nullptr; a; a = Comp_GetNext(a)) {
        const std::string device = Comp_GetDevname(w, a) ? Comp_GetDevname(w, a) : "";
        if (device.empty())
            continue;
        for (const PlacedComp* b = Comp_GetNext(a); b; b = Comp_GetNext(b)) {
            const char* other = Comp_GetDevname(w, b);
            if (Comp_GetPartDef(b) == Comp_GetPartDef(a) || !other || strcasecmp(other, device.c_str()) != 0 ||
                deviceBase(Comp_GetPartDef(a)) == deviceBase(Comp_GetPartDef(b)))
                continue;
            found = 1;
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCadExportModel, 2), Comp_GetRefdes(w, a), Comp_GetRefdes(w, b),
                              device.c_str());
            if (Ui_AskYesNo(w, text, Msg_GetText(kMsgCadExportModel, 1)) != kUiYes)
                return 1;
        }
    }
    return found;
}

void Cadx_ClearNodeMarks(Workspace* w)
{
    for (NetNode* n = Node_First(Node_EditorList(w, nullptr)); n; n = Node_Next(n))
        Node_ClearMark(n);
    const NetList* nets = Net_DesignList(w);
    for (const Net* net = nets ? nets->head : nullptr; net; net = Net_GetNext(net))
        for (NetNode* n = Node_First(Net_GetNodes(net)); n; n = Node_Next(n))
            Node_ClearMark(n);
}
