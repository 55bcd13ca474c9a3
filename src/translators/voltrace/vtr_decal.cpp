// The Voltrace PARTDECAL section: footprints with their graphics, texts, terminals and pad stacks,
// each a part definition of the import's decal library; via definitions may stand among them.
#include <cstring>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_lists.h"
#include "translators/cadcore/cadx_names.h"
#include "walk/ext_design.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Turns each record of a decal section into either a via padstack or a part definition in the
// import's decal library. Vtr_ReadDecalSection picks the reader by the record's first word;
// readDecal takes the header counts, which tell readBody how many pieces, texts, labels, terminals
// and pad groups follow. Terminals have to be read before the pad groups, because a group hands
// its pads to pins that already exist. The readers share one VtrReader and its current line, so
// each must leave that line where the next one expects it. A nonzero result ends the section.
struct DecalHeader {
    std::string name;
    int32_t x = 0, y = 0;
    int32_t pieces = 0, terminals = 0, stacks = 0, texts = 0, labels = 0;
};

// The header (the current line); a unit letter sets the unit of this and the following decals.
int readHeader(VtrReader* r, DecalHeader* h)
{
    VtrImport* imp = r->imp;
    const char* name = nullptr;
    if (Vtr_TokWord(r, 0, &name))
        return Vtr_LineError(r, 36);
    h->name = name;
    int at = 1;
    int32_t* counts[] = {&h->pieces, &h->terminals, &h->stacks, &h->texts, &h->labels};
    if (imp->version >= kVtrV30) {
        // The unit letter is optional and shifts what follows by one token: with it the origin is
        // at tokens 2 and 3 and the counts at 4 to 8, without it at 1 and 2 and at 3 to 7. An
        // import in basic units keeps them whatever the letter says.
        if (r->count > 1 && r->kinds[1] == kVtrWord) {
            if (imp->unit != kVtrBasic)
                imp->unit = (r->texts[1][0] == 'M' || r->texts[1][0] == 'm') ? kVtrMm : kVtrMil;
            at = 2;
        }
        if (Vtr_TokPoint(r, at, &h->x, &h->y))
            return Vtr_LineError(r, 36);
        for (int i = 0; i < 5; ++i)
            if (Vtr_TokInt(r, at + 2 + i, counts[i]) || *counts[i] < 0)
                return Vtr_LineError(r, 36);
        return 0;
    }
    // Before V3.0: name, two passed over, origin, a real, pieces, terminals, stacks, one more, texts.
    if (Vtr_TokPoint(r, 3, &h->x, &h->y))
        return Vtr_LineError(r, 36);
    // Token 5 is the real and token 9 the extra number, both stepped over. Only four counts are
    // filled, so labels stays 0 for these versions.
    const int tokens[] = {6, 7, 8, 10};
    for (int i = 0; i < 4; ++i)
        if (Vtr_TokInt(r, tokens[i], counts[i]) || *counts[i] < 0)
            return Vtr_LineError(r, 36);
    return 0;
}

// A via definition among the decals: the line after next gives its drill and pad lines.
int readVia(VtrReader* r)
{
    VtrImport* imp = r->imp;
    imp->standardVia = true;
    // Copied, because the name is still needed after the reader has moved on to other lines.
    const std::string name = r->texts[0];
    int32_t drill = 0, lines = 0;
    if (!Vtr_NextLine(r) || !Vtr_NextLine(r) || Vtr_TokCoord(r, 1, &drill) || Vtr_TokInt(r, 2, &lines))
        return Vtr_LineError(r, 8);
    const LayerList* list = Layer_CurrentList(imp->w);
    int32_t top = -1, bottom = -1;
    Padstack* p = Vtr_ReadPadStack(r, lines, name.c_str(), drill, Layer_FindType0(list), Layer_FindType3(list),
                                   nullptr, &top, &bottom);
    Cadx_PadstackNameAdd(name.c_str(), p, -1, nullptr, 0, &imp->vias);
    return 0;
}

// The top pad wins when both are given; a bottom pad alone also puts the pin on side 1. With both
// at -1 the pin stays as it was.
void setSingleOrBottomPad(Pin* pin, int32_t top, int32_t bottom)
{
    if (top >= 0) {
        Pin_SetSingleAperture(pin, top);
        Pin_SetSide(pin, 0);
    } else if (bottom >= 0) {
        Pin_SetSingleAperture(pin, bottom);
        Pin_SetSide(pin, 1);
    }
}

void givePad(Pin* pin, Padstack* p, int32_t top, int32_t bottom, bool placeholder)
{
    if (p)
        Pin_SetPadstack(pin, p);
    else
        setSingleOrBottomPad(pin, top, bottom);
    if (placeholder)
        pin->padstackIndex = kVtrPlaceholderPin;
}

// One PAD group (the current line); 1 after a reported fault.
int readPadGroup(VtrReader* r, PartDef* decal, VtrPadChain* raw)
{
    VtrImport* imp = r->imp;
    if (Vtr_ClassifyCurrent(r) != kVtrRecord)
        return Vtr_LineError(r, 6);
    int32_t pinNumber = 0, lines = 0;
    if (std::strcmp(r->texts[0], "PAD") != 0)
        return Vtr_LineError(r, 37);
    // "PAD 3 5" gives pin 3 a stack of five pad lines; a pin number of 0 makes the group the
    // default for pins still without a pad.
    if (r->count < 3 || Vtr_TokInt(r, 1, &pinNumber) || Vtr_TokInt(r, 2, &lines) || lines < 0)
        return Vtr_LineError(r, 7);
    // From V3.0 on the pad lines are read twice: once raw, for the decal register, and once more
    // to build the stack. Without the restore the second reading would start behind its own lines.
    if (imp->version >= kVtrV30) {
        VtrSavedPosition saved;
        Vtr_SavePosition(r, &saved);
        Vtr_ReadRawPads(r, pinNumber, lines, raw);
        Vtr_RestorePosition(r, saved);
    }
    const LayerList* list = Layer_CurrentList(imp->w);
    int32_t top = -1, bottom = -1;
    Padstack* p = Vtr_ReadPadStack(r, lines, decal->name, 0, Layer_FindType0(list), Layer_FindType3(list), nullptr,
                                   &top, &bottom);
    const bool placeholder = !p && top < 0 && bottom < 0;
    if (placeholder) {
        top = Dcode_Define(Dcode_TableOf(imp->w), 2, 254000, 254000, 0.0, nullptr, nullptr);
        Vtr_WarnOnce(imp, 13);
    }
    PinList* pins = Part_Pins(decal);
    // The number is looked up as a pin name, which works because readTerminals names the pins "1",
    // "2" and so on. A number without a pin is passed over quietly; its pad lines have been
    // consumed by then.
    if (pinNumber > 0) {
        if (Pin* pin = Cadx_FindPinByName(pins->first, std::to_string(pinNumber).c_str()))
            givePad(pin, p, top, bottom, placeholder);
        return 0;
    }
    // The default group fills gaps only. A stack goes to pins that have no stack yet, a single pad
    // only to pins that have no aperture either, so a stack given earlier by number is kept.
    for (Pin* pin = pins->first; pin; pin = pin->next)
        if (p ? !pin->padstack : pin->aperture < 0 && !pin->padstack)
            givePad(pin, p, top, bottom, placeholder);
    return 0;
}

int readTerminals(VtrReader* r, PartDef* decal, int32_t count)
{
    VtrImport* imp = r->imp;
    for (int32_t i = 0; i < count; ++i) {
        if (r->eof || Vtr_ClassifyCurrent(r) != kVtrRecord || r->count < 2)
            return Vtr_LineError(r, 36);
        const char* first = r->texts[0];
        // The x may be glued to a leading T: "T100" and "100" both give 100.
        const char* xText = first[0] == 'T' ? first + 1 : first;
        int32_t x = 0, y = 0;
        Vtr_CoordOf(imp, xText, &x);
        if (Vtr_TokCoord(r, 1, &y))
            return Vtr_LineError(r, 36);
        // Aperture -1 means no pad yet; the pad groups supply it. The name is the terminal's place
        // in the list counted from 1, not anything read from its line.
        Pin_Create(imp->w, Part_Pins(decal), nullptr, x, y, kPinPadstack, -1, 0, std::to_string(i + 1).c_str());
        Vtr_NextLine(r);
    }
    return 0;
}

// Labels of a decal (the current line the first): passed over.
int skipLabels(VtrReader* r, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // A label takes two lines. Only the first word of the first one is checked, which catches
        // a label count that does not match the lines.
        if (!Vtr_LabelVisibility(r->count > 0 ? r->texts[0] : nullptr))
            return Vtr_LineError(r, 210);
        Vtr_NextLine(r);
        Vtr_NextLine(r);
    }
    return 0;
}

PartDef* decalPart(VtrImport* imp, const std::string& name)
{
    if (!imp->build.decals)
        return nullptr;
    // Lookup and creation both use the legal form of the name, so two names with the same legal
    // form share one part.
    const std::string legal = Vtr_LegalPartName(imp, name);
    PartDef* part = Part_Find(imp->build.decals, legal.c_str());
    return part ? part : Part_Add(imp->build.decals, legal.c_str());
}

// The pad pieces of a decal that failed.
void dropPadPieces(std::vector<VtrPadPiece>* pieces)
{
    // Until Vtr_PadPiecesToPins takes them over, the items in this list belong to nobody else and
    // have to be freed here.
    for (VtrPadPiece& p : *pieces)
        Item_Free(p.item);
    pieces->clear();
}

// The decal's pieces, texts, labels, terminals and pad groups after its header; 1 after a fault.
int readBody(VtrReader* r, const DecalHeader& h, PartDef* decal, std::vector<VtrPadPiece>* padPieces)
{
    VtrImport* imp = r->imp;
    VtrPieceArgs a;
    a.target = Part_Graphic(decal);
    a.decal = true;
    a.padPieces = padPieces;
    a.count = h.pieces;
    a.enter = false;
    a.layerCheck = true;
    a.noCutOut = true;
    a.hatchGrid = imp->general.hatchGrid;
    if (Vtr_ReadPieces(r, a) || Vtr_ReadTextRecords(r, Part_Graphic(decal), 0, 0, h.texts, 0, 1))
        return 1;
    if ((imp->version >= kVtrV30 && skipLabels(r, h.labels)) || readTerminals(r, decal, h.terminals))
        return 1;
    VtrPadChain raw;
    for (int32_t i = 0; i < h.stacks; ++i) {
        // A finished group leaves the reader on its last line, while the terminals leave it on the
        // line after them. So only the second and later groups need a step forward.
        if (i > 0)
            Vtr_NextLine(r);
        if (readPadGroup(r, decal, &raw))
            return 1;
    }
    // Done after the last group, since raw gathers the pads of all of them and is moved away here.
    if (imp->version >= kVtrV30)
        Vtr_DecalRegAdd(&imp->regs, decal->name, std::move(raw));
    return 0;
}

int readDecal(VtrReader* r)
{
    VtrImport* imp = r->imp;
    DecalHeader h;
    if (readHeader(r, &h))
        return 1;
    PartDef* decal = decalPart(imp, h.name);
    if (!decal)
        return Vtr_LineError(r, 36);
    // The test for an existing text matters when the part was already in the library: it gets no
    // second "Ref".
    if (imp->version < kVtrV30 && !Item_First(Part_RefdesItems(decal))) {
        // Old decals carry no label of their designator: "Ref" at the origin stands for it.
        Vtr_DefaultText(imp, Part_RefdesItems(decal), "Ref", h.x, h.y);
    }
    std::vector<VtrPadPiece> padPieces;
    if (readBody(r, h, decal, &padPieces)) {
        dropPadPieces(&padPieces);
        return 1;
    }
    Vtr_PadPiecesToPins(imp, decal, &padPieces);
    // Pins that no group reached take the first stack of the table, provided it is in use. This
    // has to wait until the groups and the pad pieces have been handed out, or it would block
    // them.
    Padstack* first = Pstk_Table(imp->w)->first;
    for (Pin* pin = Part_Pins(decal)->first; pin; pin = pin->next)
        if (pin->kind == kPinPadstack && !pin->padstack && first && first->used)
            Pin_SetPadstack(pin, first);
    Box box {};
    if (Ext_OfPart(imp->w, decal, 0, &box))
        Part_SetBox(decal, box);
    // The reader stands on the decal's last line when it had pad stacks, else on the next line.
    if (h.stacks > 0)
        Vtr_NextLine(r);
    return 0;
}

} // namespace

int Vtr_ReadDecalSection(VtrReader* r)
{
    VtrImport* imp = r->imp;
    // A unit letter in one decal's header lasts for the decals after it, but not beyond the
    // section: the old unit is put back below, after an error too.
    const int unit = imp->unit;
    int result = 0;
    Vtr_NextLine(r);
    while (!result && !r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        const char* word = r->texts[0];
        if (std::strcmp(word, "STANDARDVIA") == 0 || std::strcmp(word, "BURIEDVIA") == 0) {
            result = readVia(r);
            // The via reader stops on its last pad line, so one step is due. If the current line
            // is already something other than a record, it is left for the caller to see.
            if (!result && !r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
                Vtr_NextLine(r);
        } else {
            result = readDecal(r);
        }
    }
    imp->unit = unit;
    return result;
}
