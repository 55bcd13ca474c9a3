// The Voltrace PART section: placed parts made from their part definitions, with their nets'
// pins, reference-designator texts and, from V3.0 on, their attribute labels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// One part line as read. After readRecord the rotation is in degrees from 0 up to 360 and mirror
// is 0 or 2. The labels count is filled from V3.0 on, refX and refY only before it, and decal
// stays empty until definitionOf fills it if the type names none.
struct PartRecord {
    std::string refdes, type, decal;
    int32_t x = 0, y = 0, alternate = 0, labels = 0;
    int32_t refX = 0, refY = 0;
    double rotation = 0.0;
    int32_t mirror = 0;
};

int readRecord(VtrReader* r, PartRecord* p)
{
    const bool v3 = r->imp->version >= kVtrV30;
    const char* ref = nullptr;
    const char* type = nullptr;
    if (Vtr_TokWord(r, 0, &ref) || Vtr_TokWord(r, 1, &type))
        return Vtr_LineError(r, 26);
    p->refdes = ref;
    p->type = type;
    // A type may name its decal after an @: "RES@0805" gives decal "0805" and type "RES". The
    // decal is taken out before the type is cut.
    const size_t at = p->type.find('@');
    if (at != std::string::npos) {
        p->decal = p->type.substr(at + 1);
        p->type.resize(at);
    }
    // Records before V3.0 hold the designator's position from token 7 on, which puts the alternate
    // at 10 there. A missing one means 0, the part type's first decal.
    if (Vtr_TokInt(r, v3 ? 7 : 10, &p->alternate))
        p->alternate = 0;
    if (Vtr_TokPoint(r, 2, &p->x, &p->y))
        return Vtr_LineError(r, 27);
    if (Vtr_TokReal(r, 4, &p->rotation))
        return Vtr_LineError(r, 28);
    const char* mirror = nullptr;
    if (Vtr_TokWord(r, 6, &mirror))
        return Vtr_LineError(r, 29);
    if (!v3 && Vtr_TokPoint(r, 7, &p->refX, &p->refY))
        return Vtr_LineError(r, 30);
    // A bad label count is reported but does not reject the record as the other fields do; the
    // part is placed without labels.
    if (v3 && Vtr_TokInt(r, 11, &p->labels)) {
        Vtr_LineError(r, 209);
        p->labels = 0;
    }
    // Mirroring reverses the sense of the angle, so a mirrored part at 30 degrees becomes -30 and,
    // after the step below, 330.
    if (std::strcmp(mirror, "M") == 0) {
        p->rotation = -p->rotation;
        p->mirror = 2;
    }
    // A rotation that is not finite becomes 0, since fmod would give NaN for it. The remainder
    // keeps its sign, so -450 first gives -90 and then 270.
    p->rotation = std::isfinite(p->rotation) ? std::fmod(p->rotation, 360.0) : 0.0;
    if (p->rotation < 0.0)
        p->rotation += 360.0;
    return 0;
}

PartDef* definitionOf(VtrReader* r, PartRecord* p)
{
    VtrImport* imp = r->imp;
    // The name passes through the same map that the PARTTYPE section used for its records; the raw
    // name might not match them.
    const std::string type = Vtr_LegalPartName(imp, p->type);
    if (!p->decal.empty())
        return Vtr_FindOrMakeDecalPart(imp, Vtr_LegalPartName(imp, p->decal).c_str(), type.c_str());
    const VtrPartTypeRec* rec = Vtr_FindPartTypeRec(&imp->build, type.c_str(), p->alternate);
    if (!rec) {
        Vtr_LineError(r, 46);
        return nullptr;
    }
    // Filled in from the record so that placePart can register the part with its decal even when
    // the line named none.
    p->decal = rec->decal;
    return rec->part;
}

TextStyle labelStyle(const VtrImport* imp, const VtrFontRecord* font, const VtrLabel& l)
{
    TextStyle s = imp->textStyle;
    // The style is a copy of one that can sit in a list; its links are cleared so that the copy
    // does not point into that list.
    s.prev = s.next = nullptr;
    s.font = font->font;
    // The spacing is five parts in cell of the height: a cell of 25 and a height of 1,270,000 give
    // 254,000. The product is taken in 64 bits because heights above 429,496,729 would overflow,
    // and a cell of zero or less gives 0 instead of a division by it.
    const int32_t cell = font->font->metrics[1] + font->font->metrics[2];
    s.height = l.height;
    s.charSpacing = cell > 0 ? static_cast<int32_t>(static_cast<int64_t>(l.height) * 5 / cell) : 0;
    s.lineSpacing = 63500;
    s.slant = 0.0;
    s.xScale = imp->widthFactor;
    s.rotation = l.rotation;
    s.justification = Vtr_TextJustification(l.horizontal, l.vertical);
    // The mirror bit is set or cleared to match the label; the other flags keep the import's
    // defaults.
    s.flags = static_cast<uint8_t>(l.mirrored ? s.flags | kTextMirrored : s.flags & ~kTextMirrored);
    return s;
}

void makeText(VtrImport* imp, SList* list, const std::string& text, int32_t x, int32_t y, TextStyle style,
              Layer* layer, int32_t aperture, int enter)
{
    int32_t ox = x, oy = y;
    // The origin is worked out from the label's own justification, so the fixed one may be put
    // into the style only afterwards. The style is a parameter by value, and the caller's stays
    // unchanged.
    Vtr_TextOrigin(imp, text.c_str(), x, y, &style, &ox, &oy);
    style.justification = 17;
    const DrawAttr attr {layer, aperture, 1, -1};
    Item_CreateText(imp->w, list, text.c_str(), ox, oy, ox, oy, &style, &attr, nullptr, enter);
}

// The reference designator of a label, with "Ref.Des.=" before it for the naming visibilities.
void refdesLabel(VtrImport* imp, PlacedComp* c, const VtrLabel& l, const TextStyle& style, Layer* layer,
                 int32_t aperture, const VtrFontRecord* font)
{
    if (l.visibility == 1 || l.visibility == 6) {
        makeText(imp, Comp_GetRefdesTexts(c), c->refdes, l.x, l.y, style, layer, aperture, 0);
        return;
    }
    const char* prefix = "Ref.Des.=";
    // The width of the prefix and of one character more (a letter's advance).
    const double along = Vtr_TextWidth(imp, prefix, &style, font->cw) + Vtr_TextWidth(imp, "X", &style, font->cw) -
                         Vtr_TextWidth(imp, "", &style, font->cw);
    // The designator is moved along the text's own direction to follow the prefix: at 90 degrees
    // an advance of 1000 gives dx = 0 and dy = 1000.
    const double t = l.rotation * 3.14159265358979323846 / 180.0;
    // The clamp keeps the conversion in range, as turning a double too large for int32_t into one
    // is undefined.
    const int32_t dx = static_cast<int32_t>(std::clamp(along * std::cos(t), -1e9, 1e9));
    const int32_t dy = static_cast<int32_t>(std::clamp(along * std::sin(t), -1e9, 1e9));
    makeText(imp, Comp_GetRefdesTexts(c), c->refdes, l.x + dx, l.y + dy, style, layer, aperture, 0);
    // The prefix becomes a free item of the design, not a text of the part. It therefore needs its
    // position in world coordinates and the part's rotation added: a label at 90 degrees on a part
    // at 300 stands at 30.
    GeomPoint at {l.x, l.y};
    XfPoint_ComponentPointToWorld(c, &at);
    TextStyle free = style;
    free.rotation = std::fmod(style.rotation + c->rotation, 360.0);
    makeText(imp, Dsn_Items(imp->w), prefix, at.x, at.y, free, layer, aperture, 1);
}

// The labels of a part: the current line is the part's record. 1 ends the section.
int readLabels(VtrReader* r, PlacedComp* c, int32_t count)
{
    VtrImport* imp = r->imp;
    // placePart has checked that this font exists before it calls, and labelStyle reads it without
    // asking again.
    const VtrFontRecord* font = Vtr_FindFont(imp, "ROMANSIM");
    for (int32_t i = 0; i < count; ++i) {
        // Fewer labels than announced is no error. The line that ended them stays current, so
        // Vtr_ReadPartSection can see that the section is over.
        if (!Vtr_NextLine(r) || Vtr_ClassifyCurrent(r) != kVtrRecord)
            return 0;
        VtrLabel l;
        const char* name = Vtr_ReadLabel(r, &l, 0);
        // A label that cannot be read is dropped but still uses up one of the count.
        if (!name)
            continue;
        const std::string key = name;
        Layer* layer = Vtr_DesignLayer(imp, l.layer);
        if (!layer) {
            Vtr_LineError(r, 35);
            return 1;
        }
        if (!Vtr_CheckDecalLayer(imp, &layer, 1)) {
            Vtr_WarnOnce(imp, 14);
            continue;
        }
        // Must precede labelStyle, which copies the rotation and the justification out of the
        // label.
        Vtr_UprightLabel(c->rotation, &l);
        const TextStyle style = labelStyle(imp, font, l);
        const int32_t aperture = Vtr_RoundAperture(imp, l.width);
        // Code 1 is drawn as the designator and code 3 adds an attribute with an empty value;
        // labels with other codes leave nothing behind.
        if (l.nameCode == 1)
            refdesLabel(imp, c, l, style, layer, aperture, font);
        else if (l.nameCode == 3 && !Attr_Add(Comp_GetAttributes(c), "BREVIK", key.c_str(), ""))
            return 1;
    }
    return 0;
}

// Before V3.0: the reference designator at the record's position.
void placeRefdes(VtrImport* imp, PlacedComp* c, const PartRecord& p)
{
    SList* texts = Comp_GetRefdesTexts(c);
    // The texts that placePart copied from the definition are all moved to the one position and
    // given the designator. A default text is made only if there were none.
    if (Item_First(texts)) {
        for (Item* t = Item_First(texts); t; t = t->next) {
            t->text.sx = t->text.ex = p.refX;
            t->text.sy = t->text.ey = p.refY;
            Item_TextSetString(t, c->refdes);
        }
        return;
    }
    Vtr_DefaultText(imp, texts, c->refdes, p.refX, p.refY);
}

// The nets are those set on the definition's pins. The placed pin is found by name, so the names
// must be final in the definition before a part is placed.
void joinNets(Workspace* w, PartDef* part, PlacedComp* c)
{
    for (const Pin* pin = Part_Pins(part)->first; pin; pin = pin->next)
        if (pin->net)
            Cadx_AddComponentPinToNet(w, pin->net, c, pin->name);
}

int placePart(VtrReader* r, PartRecord& p)
{
    VtrImport* imp = r->imp;
    PartDef* part = definitionOf(r, &p);
    if (!part)
        return 1;
    // Has to follow definitionOf, which may only now have filled in the decal.
    if (imp->version >= kVtrV30)
        Vtr_PartRegAdd(&imp->regs, p.refdes.c_str(), p.decal.c_str(), p.rotation);
    Workspace* w = imp->w;
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, p.x, p.y, p.rotation, p.mirror, Part_Pins(part),
                                Part_Graphic(part));
    if (!c) {
        Msg_ReportMessage(kSevNoMemory, kVtrModule, 24);
        return 1;
    }
    Comp_SetRefdes(c, p.refdes.c_str());
    Comp_SetDevname(c, p.type.c_str());
    Item_CopyList(w, Part_DevnameItems(part), Comp_GetDevnameTexts(c));
    Item_CopyList(w, Part_RefdesItems(part), Comp_GetRefdesTexts(c));
    joinNets(w, part, c);
    // Both ways of placing labels come after this check, so a file with a known version and no
    // such font ends the section here, with the part already in the design.
    if (imp->version && !Vtr_FindFont(imp, "ROMANSIM"))
        return Vtr_LineError(r, 217);
    int result = 0;
    if (imp->version >= kVtrV30)
        result = readLabels(r, c, p.labels);
    else
        placeRefdes(imp, c, p);
    // An unturned and unmirrored part keeps the pads of its definition.
    if (!Cadx_IsNoAngle(p.rotation) || p.mirror)
        Cadx_RotatePinPads(w, c, p.rotation, p.mirror, &imp->build.rotateWarned);
    // Comes after the nets were joined, so a placeholder pin may already be in a net and has to be
    // taken out of it. It runs even if the labels failed, and their result is returned afterwards.
    Vtr_DropPlaceholderPins(w, c);
    return result;
}

} // namespace

int Vtr_ReadPartSection(VtrReader* r)
{
    r->imp->partsRead = true;
    Vtr_NextLine(r);
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        PartRecord p;
        if (readRecord(r, &p) || placePart(r, p))
            return 1;
        // Reading the labels may have stopped on a line that is no record. Stepping on from there
        // would lose the start of the next section.
        if (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
            Vtr_NextLine(r);
    }
    return 0;
}

void Vtr_DefaultText(VtrImport* imp, SList* list, const char* text, int32_t x, int32_t y)
{
    TextStyle style = imp->textStyle;
    style.prev = style.next = nullptr;
    // Without a text layer of the import, the text goes on the first layer of the current list.
    const DrawAttr attr {imp->textLayer ? imp->textLayer : Layer_CurrentList(imp->w)->head, imp->textAperture, 1, -1};
    Item_CreateText(imp->w, list, text, x, y, x, y, &style, &attr, nullptr, 0);
}

void Vtr_DropPlaceholderPins(Workspace* w, PlacedComp* c)
{
    PinList* pins = Comp_GetPins(c);
    for (Pin* pin = pins ? pins->first : nullptr; pin;) {
        // Saved first, since Pin_Delete ends the life of the pin whose link would be followed.
        Pin* next = pin->next;
        if (pin->padstackIndex == kVtrPlaceholderPin) {
            // The net is cleared of the pin before the pin is deleted, so that it keeps no
            // reference to it.
            Pin_RemoveFromNet(w, pin);
            Pin_Delete(w, pins, pin);
        }
        pin = next;
    }
}
