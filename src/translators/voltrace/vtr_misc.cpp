// The Voltrace MISC section: attribute values of placed parts and the plane layers with their nets;
// after the file, the plane pass that makes those layers power layers with thermal pads.
#include <cstdlib>
#include <cstring>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

bool opens(const VtrReader* r) { return r->count > 0 && r->texts[0][0] == '{'; }
bool closes(const VtrReader* r) { return r->count > 0 && r->texts[0][0] == '}'; }

// True for a line that starts another section; records and remarks both stay inside the current
// one. The block readers stop on such a line without consuming it, so a block whose closing brace
// is missing can't swallow the next section.
bool sectionLine(VtrReader* r)
{
    const int code = Vtr_ClassifyCurrent(r);
    return code != kVtrRecord && code != kVtrRemark;
}

// ATTRIBUTE VALUES: the block is read to the brace that closes it.
void readAttributeValues(VtrReader* r)
{
    VtrImport* imp = r->imp;
    // Depth 1 is the block itself and depth 2 the braces under a PART line, so only lines at depth
    // 2 are taken as attributes, and they go to the part named last.
    int level = 0;
    PlacedComp* comp = nullptr;
    while (Vtr_NextLine(r) && !sectionLine(r)) {
        if (opens(r)) {
            ++level;
        } else if (closes(r)) {
            if (--level <= 0)
                return;
        } else if (r->count >= 2 && std::strcmp(r->texts[0], "PART") == 0) {
            comp = Comp_FindByRefdes(imp->w, Comp_DesignList(imp->w), r->texts[1]);
        } else if (level == 2 && comp && r->count >= 2) {
            // The value is the rest of the line: a value may hold blanks.
            const std::string line = Vtr_LineText(r);
            // The search for the value starts behind the key, so a value that also occurs within
            // the key isn't matched there. With the line "VALUE 10 k 5%" the tokens give "VALUE"
            // and "10", and the stored text is "10 k 5%". If the token can't be found in the raw
            // line, the token alone is stored.
            const size_t at = line.find(r->texts[1], line.find(r->texts[0]) + std::strlen(r->texts[0]));
            AttrList* attrs = Comp_GetAttributes(comp);
            // Only an attribute the part already has gets a value, and its key must match in case;
            // other keys are dropped without a message.
            for (AttrEntry* e = attrs ? attrs->first : nullptr; e; e = e->next)
                if (e->key && std::strcmp(e->key, r->texts[0]) == 0) {
                    Attr_SetValue(e, at == std::string::npos ? r->texts[1] : line.substr(at).c_str());
                    break;
                }
        }
    }
}

// LAYER n: the block's plane flag and the nets it names. 1 for a line without tokens.
int readLayerBlock(VtrReader* r, int32_t fileLayer)
{
    VtrImport* imp = r->imp;
    int level = 0;
    // NET lines count only after a PLANE line with CAM or MIXED; named tells whether such a plane
    // got at least one net.
    bool plane = false, named = false;
    while (Vtr_NextLine(r) && !sectionLine(r)) {
        if (opens(r)) {
            ++level;
            continue;
        }
        if (closes(r)) {
            if (--level <= 0)
                break;
            continue;
        }
        if (Str_CompareNoCase(r->texts[0], "PLANE") == 0 && r->count > 1) {
            plane = std::strcmp(r->texts[1], "CAM") == 0 || std::strcmp(r->texts[1], "MIXED") == 0;
            named = false;
        } else if (Str_CompareNoCase(r->texts[0], "NET") == 0 && plane) {
            if (r->count < 2) {
                Msg_ReportMessage(kSevError, kVtrModule, 223, imp->path.c_str(), static_cast<int>(fileLayer),
                                  static_cast<int>(r->line));
                continue;
            }
            if (Net* net = Vtr_FindOrMakeNet(imp, r->texts[1])) {
                Vtr_AddPlaneNet(imp, net, fileLayer);
                named = true;
            }
        }
    }
    // A plane without a usable net is still recorded, with a null net, so that the plane pass can
    // change the layer's type.
    if (plane && !named)
        Vtr_AddPlaneNet(imp, nullptr, fileLayer);
    return 0;
}

// The CAM section is passed over here: its documents are read after the design is complete.
void skipCamSection(VtrReader* r)
{
    // Braces are counted so that an inner block's end doesn't end the skip: after "{ { }" the
    // depth is 1 and reading goes on.
    int depth = 0;
    while (Vtr_NextLine(r) && !sectionLine(r)) {
        if (opens(r))
            ++depth;
        else if (closes(r) && --depth <= 0)
            return;
    }
}

// The pin's terminal number in its decal: its place among the part definition's pins (pins of a
// part type may have been renamed, and placeholder pins are gone from the placed part).
std::string terminalNumber(const PlacedComp* c, const Pin* pin)
{
    int n = 1;
    for (const Pin* p = c->part ? Part_Pins(c->part)->first : nullptr; p; p = p->next, ++n)
        if (std::strcmp(p->name, pin->name) == 0)
            return std::to_string(n);
    // Without a part definition or a pin of that name in it, the pin's own name serves as the
    // terminal number.
    return pin->name;
}

const VtrConnPoint* thermalPoint(VtrImport* imp, int kind, const std::string& name, int32_t x, int32_t y)
{
    const VtrConnPoint* p = Vtr_FindConnPoint(imp, kind, name, x, y);
    return p && p->thermal ? p : nullptr;
}

// Before kVtrV30 each padstack pin of the net gets a thermal on the layer; from that version on,
// only a pin whose connection point is marked thermal does.
void thermalPins(VtrImport* imp, Net* net, Layer* layer)
{
    Workspace* w = imp->w;
    for (ListNode* e = Net_GetPinList(net) ? Net_GetPinList(net)->head : nullptr; e; e = e->next) {
        Pin* pin = static_cast<Pin*>(e->data);
        const PlacedComp* c = static_cast<const PlacedComp*>(e->aux);
        if (!pin || pin->kind != kPinPadstack || !pin->padstack)
            continue;
        if (imp->version < kVtrV30) {
            Pin_SetPadstack(pin, Vtr_ThermalPadstack(w, pin->padstack, layer));
            continue;
        }
        if (!c)
            continue;
        // Pin positions are relative to the component, while connection points are looked up by
        // world position, so the point is converted first.
        GeomPoint at {pin->x, pin->y};
        XfPoint_ComponentPointToWorld(c, &at);
        const char* ref = c->refdes ? c->refdes : "";
        if (!thermalPoint(imp, 0, ref, at.x, at.y))
            continue;
        const VtrPadEntry* raw =
            Vtr_FindPinPadEntry(w, &imp->regs, c, terminalNumber(c, pin).c_str(), layer->number, 0);
        // A raw pad of size 0, or smaller than its drill, leaves no pad on this layer: size 20
        // with drill 30 removes it, size 60 with drill 30 gives a thermal. With no raw entry the
        // thermal is made as well.
        if (!raw || (raw->size != 0 && raw->size >= raw->drill))
            Pin_SetPadstack(pin, Vtr_ThermalPadstack(w, pin->padstack, layer));
        else
            Pin_SetPadstack(pin, Cadx_PadstackWithLayerPad(w, pin->padstack, layer, -1));
    }
}

// A name of the via name list, without regard to case.
bool isViaName(const VtrImport* imp, const std::string& name)
{
    return Cadx_FindByName(name.c_str(), &imp->vias) != nullptr;
}

void thermalVias(VtrImport* imp, Net* net, Layer* layer)
{
    for (Via* v = Via_First(Net_GetVias(net)); v; v = v->next) {
        if (!v->padstack)
            continue;
        bool thermal = imp->version < kVtrV30;
        // A via matches a point up to 3 units away on each axis, so x 1000 accepts 997 to 1003.
        // The subtraction is done in 64 bits because the difference of two 32-bit coordinates can
        // overflow.
        for (const VtrConnPoint& p : imp->connPoints)
            thermal = thermal || (p.kind == 1 && p.thermal && isViaName(imp, p.name) &&
                                  std::llabs(int64_t {p.x} - v->x) <= 3 && std::llabs(int64_t {p.y} - v->y) <= 3);
        if (thermal)
            v->padstack = Vtr_ThermalPadstack(imp->w, v->padstack, layer);
    }
}

} // namespace

// The name is made legal before the lookup, so the same file name finds the net made for it
// earlier. A null return means the net couldn't be made and the message is already out.
Net* Vtr_FindOrMakeNet(VtrImport* imp, const char* name)
{
    char buffer[kVtrNameChars + 1] {};
    Str_CopyN(buffer, name ? name : "", sizeof buffer);
    Cadx_LegalNetName(&imp->names, buffer);
    Net* net = Vtr_FindNet(imp, buffer);
    if (!net && !(net = Vtr_MakeNet(imp, buffer)))
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 24);
    return net;
}

// Keeps one record per pair of net and layer, a null net included, so a repeated NET line doesn't
// make the plane pass do the same work twice.
void Vtr_AddPlaneNet(VtrImport* imp, Net* net, int32_t fileLayer)
{
    if (fileLayer < 0)
        return;
    for (const VtrPlaneNet& p : imp->build.planeNets)
        if (p.net == net && p.fileLayer == fileLayer)
            return;
    imp->build.planeNets.push_back(VtrPlaneNet {net, fileLayer});
}

int Vtr_ReadMiscSection(VtrReader* r)
{
    if (!Vtr_NextLine(r))
        return 0;
    while (!r->eof) {
        if (r->count == 0)
            return 1;
        if (sectionLine(r))
            return 0;
        int32_t n = 0;
        if (r->count >= 2 && Str_CompareNoCase(r->texts[0], "ATTRIBUTE") == 0 &&
            Str_CompareNoCase(r->texts[1], "VALUES") == 0) {
            readAttributeValues(r);
        } else if (r->count >= 2 && Str_CompareNoCase(r->texts[0], "CAM_SECTION") == 0 &&
                   Str_CompareNoCase(r->texts[1], "PARENT") == 0) {
            skipCamSection(r);
        } else if (Str_CompareNoCase(r->texts[0], "LAYER") == 0 && Vtr_TokInt(r, 1, &n) == 0) {
            if (readLayerBlock(r, n))
                return 1;
        }
        // A block reader may have stopped on the next section's first line; that line must remain
        // current for the caller, so this test comes before stepping on. After a closing brace the
        // step moves past it.
        if (!r->eof && sectionLine(r))
            return 0;
        Vtr_NextLine(r);
    }
    return 0;
}

// A negative pad means the aperture the padstack has on the layer. The padstack comes back
// unchanged when there is no such aperture, its type isn't one of the four accepted, or the
// thermal can't be defined.
Padstack* Vtr_ThermalPadstack(Workspace* w, Padstack* p, Layer* layer, int32_t pad)
{
    if (pad < 0)
        pad = p && layer ? Pstk_PadAperture(p, layer) : -1;
    if (!p || !layer || pad < 0)
        return p;
    DcodeTable* t = Dcode_TableOf(w);
    const int type = Dcode_GetType(t, pad);
    if (type != 1 && type != 2 && type != 7 && type != 9)
        return p;
    const int32_t m = Dcode_GetMinSize(t, pad);
    // The second size is three quarters of the first, cut to a whole number: 60 gives 45, 50 gives
    // 37.
    const int32_t thermal = Dcode_Define(t, 5, m, static_cast<int32_t>(m * 0.75), 0.0, nullptr, nullptr);
    return thermal >= 0 ? Cadx_PadstackWithLayerPad(w, p, layer, thermal) : p;
}

void Vtr_PlanePass(VtrImport* imp)
{
    for (const VtrPlaneNet& p : imp->build.planeNets) {
        // Layers with plane value 2 are left to Vtr_MixedPlanePass, which decides pad by pad. The
        // range test must come first, as it guards the array index.
        if (p.fileLayer >= 0 && p.fileLayer < kVtrLayerSlots && imp->layers[p.fileLayer].plane == 2)
            continue;
        Layer* layer = Vtr_DesignLayer(imp, p.fileLayer);
        if (!layer)
            continue;
        // The type is set before the net is tested, so a plane recorded without a net still
        // becomes a plane layer, with its pads untouched.
        Layer_SetType(layer, 2);
        if (!p.net)
            continue;
        thermalPins(imp, p.net, layer);
        thermalVias(imp, p.net, layer);
    }
}
