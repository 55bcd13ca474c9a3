// The Zarnoc ASCII import of the netlist and the board: components made from their definitions,
// nets with their pins, the board's header fields, vias and flashes, component placements and
// the board's layer contents.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_styles.h"

namespace {

// Hands Cadx_UniquePinName a writable buffer, filled up with zeros to at least kCadxPinNameLength
// + 1 characters so that a name longer than the file's has room. Returning through c_str() cuts
// the result at the first zero, which drops the filling again.
std::string legalPin(ZascImport* z, const char* text)
{
    std::string buffer = text;
    buffer.resize(std::max<size_t>(buffer.size(), kCadxPinNameLength) + 1, '\0');
    Cadx_UniquePinName(&z->names, buffer.data());
    return buffer.c_str();
}

// Looks the refdes up in capitals, the form in which readCompInst stores it, so the spelling's
// case does not matter. Gives null for a refdes that no component instance has entered yet.
PlacedComp* findComp(const ZascImport* z, const char* refdes)
{
    const auto found = z->comps.find(Zasc_Capitals(refdes));
    return found != z->comps.end() ? found->second : nullptr;
}

// Makes a component from its definition at 0, 0 with no rotation; readPlacement later finds it by
// refdes and gives it its place. The netlist therefore has to be read before the board's patterns.
int readCompInst(ZascImport* z)
{
    ZascReader* r = z->r;
    char refdes[kZascNameSize], def[kZascNameSize];
    if (Zasc_ReadString(r, refdes, sizeof refdes))
        return Zasc_Fail(z, 202);
    if (Zasc_ExpectObject(r, kZoCompref) || Zasc_ReadString(r, def, sizeof def) || Zasc_FinishObject(r))
        return Zasc_Fail(z, 201);
    const ZascPattern* entry = Zasc_FindPattern(z->compDefs, def);
    if (!entry)
        return Zasc_FailNamed(z, 203, def);
    PartDef* part = entry->part;
    PlacedComp* c =
        Comp_Create(z->w, Comp_DesignList(z->w), part, 0, 0, 0.0, 0, Part_Pins(part), Part_Graphic(part));
    if (!c) {
        Msg_ReportMessage(kSevNoMemory, kZascModule, 205, z->path, Zasc_Line(z));
        return 1;
    }
    Item_CopyList(z->w, Part_RefdesItems(part), Comp_GetRefdesTexts(c));
    Comp_SetRefdes(c, refdes);
    Comp_SetDevname(c, entry->name.c_str());
    // Entered under the capital form that findComp uses. A refdes that comes twice leaves the
    // later component as the one found.
    z->comps[Zasc_Capitals(refdes)] = c;
    z->compDefOf[c] = entry;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        char text[kZascNameSize];
        // An original name replaces the definition's name set above as the device name; without a
        // readable one the definition's name stays.
        if (n == kZoOriginalname && Zasc_ReadString(r, text, sizeof text) == kZrOk)
            Comp_SetDevname(c, text);
        if (Zasc_FinishObject(r))
            return 1;
    }
    // kZrNotExpected means that no further object follows, the normal end of the loop; any other
    // result is a failure. The readers below end the same way.
    return k == kZrNotExpected ? 0 : 1;
}

int readNet(ZascImport* z)
{
    ZascReader* r = z->r;
    char name[kZascNameSize];
    if (Zasc_ReadString(r, name, sizeof name))
        return Zasc_Fail(z, 240);
    Net* net = Zasc_NetOf(z, name);
    if (!net)
        return 1;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        if (n == kZoNode) {
            char refdes[kZascNameSize], pin[kZascNameSize];
            if (Zasc_ReadString(r, refdes, sizeof refdes) || Zasc_ReadString(r, pin, sizeof pin))
                return Zasc_Fail(z, 242);
            // The pin is looked up by its legal name, while the message shows the name as the file
            // spells it.
            if (Cadx_AddComponentPinToNet(z->w, net, findComp(z, refdes), legalPin(z, pin).c_str())) {
                Msg_ReportMessage(kSevError, kZascModule, 241, z->path, Zasc_Line(z), refdes, pin);
                return 1;
            }
        }
        if (Zasc_FinishObject(r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Gathers the fields of one pad or via, which may come in any order. The style and the point must
// be there, which readBoardPad checks after its loop; a null net means the pad belongs to none.
struct PlaceRead {
    const ZascStyle* style = nullptr;
    bool hasPt = false;
    int32_t x = 0, y = 0;
    double rotation = 0;
    int flipped = 0;
    Net* net = nullptr;
};

int readPlaceField(ZascImport* z, PlaceRead* p, int n)
{
    ZascReader* r = z->r;
    char text[kZascNameSize];
    switch (n) {
    case kZoPadstyleref:
    case kZoViastyleref:
        if (Zasc_ReadString(r, text, sizeof text))
            return Zasc_Fail(z, 306);
        // Pad and via styles are kept in separate tables, so the object's word decides which one
        // is searched.
        p->style = Zasc_FindStyle(n == kZoPadstyleref ? z->padStyles : z->viaStyles, text);
        return p->style ? 0 : Zasc_FailNamed(z, 307, text);
    case kZoPt:
        if (Zasc_ReadPoint(r, &p->x, &p->y))
            return Zasc_Fail(z, 306);
        p->hasPt = true;
        return 0;
    case kZoRotation: return Zasc_ReadReal(r, &p->rotation) ? Zasc_Fail(z, 306) : 0;
    case kZoIsflipped: return Zasc_ReadBool(r, &p->flipped) ? Zasc_Fail(z, 306) : 0;
    case kZoNetnameref:
        if (Zasc_ReadString(r, text, sizeof text))
            return Zasc_Fail(z, 306);
        // The assignment is meant: the net is stored and tested at once, and a null one ends the
        // read with 1 without a message from here.
        return (p->net = Zasc_NetOf(z, text)) ? 0 : 1;
    default: return 0;
    }
}

// A PAD or VIA of the board: a via of a padstack style, a flash of a single-pad style.
int readBoardPad(ZascImport* z)
{
    PlaceRead p;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readPlaceField(z, &p, n) || Zasc_FinishObject(z->r))
            return 1;
    if (k != kZrNotExpected)
        return 1;
    // Checked only once all fields are read, since nothing can be created without a style and a
    // position.
    if (!p.style || !p.hasPt)
        return Zasc_Fail(z, 306);
    Workspace* w = z->w;
    const int mirror = p.flipped ? 2 : 0;
    // The style decides what is made, not the word PAD or VIA: a padstack gives a via on the net's
    // via list, or on the design's when there is no net.
    if (p.style->padstack) {
        Padstack* stack = Cadx_RotatePadstack(w, p.style->padstack, p.rotation, mirror);
        SList* list = p.net ? Net_GetVias(p.net) : Via_DesignList(w);
        if (!stack || !Pstk_AddVia(w, list, p.x, p.y, stack, p.net))
            return Zasc_Fail(z, 150);
        return 0;
    }
    // A style without a padstack gives a flash: its one aperture, turned and mirrored, on the
    // style's own layer.
    const int32_t ap = Cadx_RotateAperture(w, p.style->aperture, p.rotation, mirror);
    SList* nodes = p.net ? Net_GetNodes(p.net) : Node_EditorList(w, nullptr);
    if (!Node_Create(w, nodes, p.x, p.y, p.style->layer, ap, p.net, 1))
        return Zasc_Fail(z, 150);
    return 0;
}

struct PatternRead {
    const ZascPattern* pattern = nullptr;
    PlacedComp* comp = nullptr;
    bool hasPt = false;
    int32_t x = 0, y = 0;
    double rotation = 0;
    int32_t mirror = 0;
};

// Stores one object of a placement in p. Only ATTR acts at once, and it needs the component, so
// the refdes reference must come before it.
int readPatternField(ZascImport* z, PatternRead* p, int n)
{
    ZascReader* r = z->r;
    char text[kZascNameSize];
    switch (n) {
    case kZoPatternref:
        if (Zasc_ReadString(r, text, sizeof text) || !(p->pattern = Zasc_FindPattern(z->patterns, text)))
            return Zasc_FailNamed(z, 420, text);
        return 0;
    case kZoRefdesref:
        if (Zasc_ReadString(r, text, sizeof text) || !(p->comp = findComp(z, text)))
            return Zasc_FailNamed(z, 301, text);
        return 0;
    case kZoPt:
        if (Zasc_ReadPoint(r, &p->x, &p->y))
            return Zasc_Fail(z, 302);
        p->hasPt = true;
        return 0;
    case kZoRotation: return Zasc_ReadReal(r, &p->rotation) ? Zasc_Fail(z, 302) : 0;
    case kZoIsflipped: {
        int flipped = 0;
        if (Zasc_ReadBool(r, &flipped))
            return Zasc_Fail(z, 302);
        if (flipped) {
            // Mirroring turns the sense of rotation: 90 becomes -90, and readPlacement normalizes
            // the angle later. Subtracting from 0.0 keeps 0 as plain 0.
            p->rotation = 0.0 - p->rotation; // no negative zero
            p->mirror = 2;
        }
        return 0;
    }
    case kZoAttr: {
        if (!p->comp)
            return Zasc_Fail(z, 421);
        PlacedComp* c = p->comp;
        const ZascAttrTarget target {Comp_GetRefdes(z->w, c), Comp_GetDevname(z->w, c), Comp_GetRefdesTexts(c),
                                     Comp_GetDevnameTexts(c), p->rotation, p->mirror, true,
                                     Layer_FindOfType(Layer_CurrentList(z->w), 7)};
        return Zasc_ReadAttr(z, target);
    }
    default: return 0;
    }
}

// Collects the whole placement before touching the component, so a placement without a component
// or point leaves position and rotation as they were. Texts of an ATTR are the exception, as they
// are read on the way.
int readPlacement(ZascImport* z)
{
    PatternRead p;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readPatternField(z, &p, n) || Zasc_FinishObject(z->r))
            return 1;
    if (k != kZrNotExpected)
        return 1;
    if (!p.comp || !p.hasPt)
        return Zasc_Fail(z, 302);
    PlacedComp* c = p.comp;
    // The pattern is switched before the pads are turned below, so that the turn applies to the
    // pins the component ends up with. Without a pattern reference it keeps the one from its
    // definition.
    if (p.pattern && Zasc_SwitchPattern(z, c, p.pattern))
        return Zasc_FailNamed(z, 52, p.pattern->name.c_str());
    c->x = p.x;
    c->y = p.y;
    c->rotation = XfPoint_NormalizeAngle(p.rotation);
    c->mirror = p.mirror;
    // With no rotation and no mirror the pads stay as they are. The turn uses the normalized angle
    // just stored, not the one read from the file.
    if (!Cadx_IsNoAngle(c->rotation) || c->mirror) {
        int warned = 0;
        Cadx_RotatePinPads(z->w, c, c->rotation, c->mirror, &warned);
    }
    return 0;
}

// PAD and VIA share one reader because their style tells them apart. Other objects leave e at 0
// and are passed over by Zasc_FinishObject.
int readBoardMultilayer(ZascImport* z)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoPad || n == kZoVia)
            e = readBoardPad(z);
        else if (n == kZoPattern)
            e = readPlacement(z);
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Collects the header's field definitions into z->fields, going down into nested DESIGNINFO and
// FIELDSET objects. The inner call stops at the end of the nested object, and the
// Zasc_FinishObject after it closes that object.
int readFieldSet(ZascImport* z)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        if (n == kZoFielddef) {
            char name[kZascNameSize], value[kZascNameSize];
            // The first definition of a name wins: with "Title" given twice, the second value is
            // dropped. Names are compared exactly, case included, and a field that cannot be read
            // is left out without failing the import.
            if (Zasc_ReadString(z->r, name, sizeof name) == kZrOk && Zasc_ReadString(z->r, value, sizeof value) == kZrOk &&
                std::none_of(z->fields.begin(), z->fields.end(), [&](const ZascField& f) { return f.name == name; }))
                z->fields.push_back({name, value});
        } else if (n == kZoDesigninfo || n == kZoFieldset) {
            if (readFieldSet(z))
                return 1;
        }
        if (Zasc_FinishObject(z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

} // namespace

// Takes components and nets in file order. A net's nodes are resolved as they are read, so a
// component has to stand before the nets that name it.
int Zasc_ReadNetlist(ZascImport* z)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        const int e = n == kZoCompinst ? readCompInst(z) : n == kZoNet ? readNet(z) : 0;
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Gives 0 at the normal end, 1 on a failure, or the nonzero state that Zasc_Progress set, passed
// on unchanged.
int Zasc_ReadPcbDesign(ZascImport* z)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoLayercontents) {
            // A fresh target for each layer's contents. With design set, items naming a net go to
            // that net's objects and the others to the design's items.
            ZascContentsTarget target;
            target.items = Dsn_Items(z->w);
            target.design = true;
            e = Zasc_ReadLayerContents(z, &target);
        } else if (n == kZoMultilayer) {
            e = readBoardMultilayer(z);
        } else if (n == kZoPcbdesignheader) {
            e = readFieldSet(z);
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
        // Asked after each finished object, so a stop falls between objects and never inside one;
        // what was read until then stays in the workspace.
        int state = 0;
        Zasc_Progress(z->r, &state);
        if (state)
            return state;
    }
    return k == kZrNotExpected ? 0 : 1;
}
