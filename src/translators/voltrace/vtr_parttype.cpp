// The Voltrace PARTTYPE section: each part type a part definition copied from its decal, with
// alternate decals as definitions of their own, and the records placed parts find them by.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_build.h"
#include "translators/voltrace/vtr_import.h"

namespace {

PartLib* partLibrary(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    // The first library of the design, or null when the workspace has no design data.
    return d ? d->partLibs[0] : nullptr;
}

// The result has at least one element, so readPartType may take the first without a test. "A:B"
// gives "A" and "B", and a colon at the end gives an empty last name.
std::vector<std::string> splitColons(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(':', from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}

// Passes over n tokens, over as many lines as they take.
void skipTokens(VtrReader* r, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (!Vtr_NextToken(r))
            return;
}

// The gates, signal pins and alphanumeric pin names after the header; 1 after a reported fault.
// The lines of a part type after its header; without `setNames` the pin names are passed over
// (a part type defined again), `part` then giving their count.
int readBody(VtrReader* r, PartDef* part, int32_t passOver, int32_t gates, int32_t signals, int32_t names,
             bool setNames)
{
    for (int32_t i = 0; i < passOver; ++i)
        Vtr_NextLine(r);
    for (int32_t i = 0; i < gates; ++i) {
        int32_t pins = 0;
        // A gate line starts with G or S and holds its pin count in the third token. strcmp gives
        // nonzero for a difference, so the line is rejected only when it matches neither letter.
        if (!Vtr_NextLine(r) || r->count < 3 || (std::strcmp(r->texts[0], "G") && std::strcmp(r->texts[0], "S")) ||
            Vtr_TokInt(r, 2, &pins))
            return Vtr_LineError(r, 40);
        // Moves past the gate line, so that its own remaining tokens are not counted among the
        // pins to be skipped.
        Vtr_ForceNextLine(r);
        skipTokens(r, pins);
    }
    for (int32_t i = 0; i < signals; ++i) {
        // Signal pins are checked for form and not used. Two forms pass: four or more tokens, or
        // two tokens of which the second has at least two dots, as in "SIGPIN 14.20.VCC".
        const bool ok = Vtr_NextLine(r) && r->count > 0 && std::strcmp(r->texts[0], "SIGPIN") == 0 &&
                        (r->count >= 4 || (r->count == 2 && std::count(r->texts[1], r->texts[1] + std::strlen(r->texts[1]), '.') >= 2));
        if (!ok)
            return Vtr_LineError(r, 41);
    }
    if (names <= 0)
        return 0;
    PinList* pins = Part_Pins(part);
    // Names go to pins purely by their order in the list, so a different number of names would put
    // some on the wrong pins.
    if (names != pins->count) {
        Vtr_NextLine(r);
        return Vtr_LineError(r, 42);
    }
    Vtr_ForceNextLine(r);
    for (Pin* pin = pins->first; pin; pin = pin->next) {
        if (!Vtr_NextToken(r))
            return Vtr_LineError(r, 42);
        if (setNames)
            Pin_SetName(pin, r->token);
    }
    return 0;
}

int readPartType(VtrReader* r)
{
    VtrImport* imp = r->imp;
    const char* type = nullptr;
    const char* decals = nullptr;
    // Shorter records lack the field for the lines to pass over, which moves the counts forward by
    // one. In V3.0 a record of 9 tokens has gates, signals and names at 4, 5 and 6; one of 10
    // tokens has the extra field at 4 and the counts at 5, 6 and 7.
    const int countAt = r->count < (imp->version >= kVtrV30 ? 10 : 9) ? 4 : 5;
    int32_t passOver = 0, gates = 0, signals = 0, names = 0;
    if (Vtr_TokWord(r, 0, &type) || Vtr_TokWord(r, 1, &decals) || (countAt == 5 && Vtr_TokInt(r, 4, &passOver)) ||
        Vtr_TokInt(r, countAt, &gates) || Vtr_TokInt(r, countAt + 1, &signals) || Vtr_TokInt(r, countAt + 2, &names))
        return Vtr_LineError(r, 38);
    const std::string typeName = Vtr_LegalPartName(imp, type);
    std::vector<std::string> decalNames = splitColons(decals);
    if (decalNames.size() > 17)
        decalNames.resize(17); // the first decal and sixteen alternates
    const std::string decalName = Vtr_LegalPartName(imp, decalNames[0]);
    PartDef* decal = Part_Find(imp->build.decals, decalName.c_str());
    if (!decal) {
        Msg_ReportMessage(kSevError, kVtrModule, 39, imp->path.c_str(), typeName.c_str(), decalName.c_str(),
                          static_cast<int>(r->line));
        return 1;
    }
    // A part type defined again (a file holding its sections twice) is read and left out, with its
    // alternates: two parts of one name were saved, and the design file keeps the first.
    if (Vtr_FindPartTypeRec(&imp->build, typeName.c_str(), 0)) {
        Msg_ReportMessage(kSevWarning, kVtrModule, 256, imp->path.c_str(), static_cast<int>(r->line), typeName.c_str());
        // The body is still read, so that the reader ends up behind this part type. The decal
        // stands in for the part because only its pin count is needed, and its pin names stay
        // unchanged.
        return readBody(r, decal, passOver, gates, signals, names, false);
    }
    PartDef* part = Part_Add(partLibrary(imp->w), typeName.c_str());
    if (!part)
        return Vtr_LineError(r, 49);
    // The copy brings in the pins, which readBody needs for the names. The part's name is set
    // after it, so that it holds whatever the copy carried over.
    Vtr_CopyDecalToPart(imp->w, decal, part);
    Part_SetName(part, typeName.c_str());
    if (readBody(r, part, passOver, gates, signals, names, true))
        return 1;
    // Recorded before the alternates are made, because Vtr_MakeAlternatePart looks up alternate 0
    // as the source of their pin names and nets.
    imp->build.partTypes.push_back(VtrPartTypeRec {decalName, typeName, 0, part, 0});
    // The position in the decal list is the alternate's number, the one that a placed part gives.
    // One failure ends the section.
    for (size_t i = 1; i < decalNames.size(); ++i)
        if (!Vtr_MakeAlternatePart(imp, Vtr_LegalPartName(imp, decalNames[i]).c_str(), typeName.c_str(),
                                   static_cast<int32_t>(i)))
            return 1;
    return 0;
}

bool sameNoCase(const std::string& a, const char* b) { return Str_CompareNoCase(a.c_str(), b) == 0; }

} // namespace

std::string Vtr_LegalPartName(VtrImport* imp, const std::string& name)
{
    // The map reads the whole name and leaves the legal one in the buffer.
    std::string buffer = name;
    // The legal name is written in place and may be longer than the given one, so the buffer has
    // room for the longest legal name and its terminator. A longer given name keeps its full
    // length.
    buffer.resize(std::max<size_t>(buffer.size(), kCadxPartNameLength) + 1, '\0');
    Cadx_UniquePartName(&imp->names, buffer.data());
    // Returned through c_str so that the string ends at the terminator and not at the buffer's
    // padding.
    return buffer.c_str();
}

int Vtr_ReadPartTypeSection(VtrReader* r)
{
    Vtr_NextLine(r);
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        if (readPartType(r))
            return 1;
        if (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
            Vtr_NextLine(r);
    }
    return 0;
}

// Types are compared without case, and the first match wins. The pointer leads into the partTypes
// vector, so it holds only until another record is added.
const VtrPartTypeRec* Vtr_FindPartTypeRec(const VtrBuild* b, const char* type, int32_t alternate)
{
    for (const VtrPartTypeRec& rec : b->partTypes)
        if (rec.alternate == alternate && sameNoCase(rec.type, type))
            return &rec;
    return nullptr;
}

PartDef* Vtr_FindOrMakeDecalPart(VtrImport* imp, const char* decal, const char* type)
{
    // The alternate number plays no part here; type and decal together identify the definition.
    // One made for a placed part gets -1, which keeps it apart from the alternates that the part
    // type numbers from 0.
    for (const VtrPartTypeRec& rec : imp->build.partTypes)
        if (sameNoCase(rec.decal, decal) && sameNoCase(rec.type, type))
            return rec.part;
    return Vtr_MakeAlternatePart(imp, decal, type, -1);
}

PartDef* Vtr_MakeAlternatePart(VtrImport* imp, const char* decalName, const char* type, int32_t alternate)
{
    PartDef* decal = Part_Find(imp->build.decals, decalName);
    if (!decal) {
        Msg_ReportMessage(kSevError, kVtrModule, 50, imp->path.c_str(), decalName);
        return nullptr;
    }
    PartLib* lib = partLibrary(imp->w);
    const VtrPartTypeRec* first = Vtr_FindPartTypeRec(&imp->build, type, 0);
    // Without a record for the type, a part of that name already in the library serves as the
    // base.
    PartDef* base = first ? first->part : Part_Find(lib, type);
    // A numbered alternate needs its base. A decal asked for by a placed part (-1) may go without,
    // and then keeps the names and nets of the decal's own pins.
    if (!base && alternate >= 0) {
        Msg_ReportMessage(kSevError, kVtrModule, 51, imp->path.c_str(), type);
        return nullptr;
    }
    std::string name = std::string(type) + "/" + decalName;
    int32_t number = 0;
    // When "type/decal" is too long, a number takes the decal's place, one above the highest so
    // far for this type. If kPartNameSize were 32, a long type with number 1 would be cut to 29
    // characters, and the slash and the digit would bring it to 31.
    if (name.size() > kPartNameSize - 1) {
        for (const VtrPartTypeRec& rec : imp->build.partTypes)
            if (sameNoCase(rec.type, type))
                number = std::max(number, rec.number);
        ++number;
        const std::string digits = std::to_string(number);
        std::string cut = type;
        if (cut.size() + 1 + digits.size() > kPartNameSize - 1)
            cut.resize(kPartNameSize - 2 - digits.size());
        name = cut + "/" + digits;
    }
    PartDef* part = Part_Add(lib, name.c_str());
    if (!part) {
        Msg_ReportMessage(kSevError, kVtrModule, 52, imp->path.c_str(), name.c_str());
        return nullptr;
    }
    // The number is kept in the record so that the next long name of this type gets a higher one;
    // a name that fitted leaves it 0.
    imp->build.partTypes.push_back(VtrPartTypeRec {decalName, type, alternate, part, number});
    Vtr_CopyDecalToPart(imp->w, decal, part);
    Part_SetName(part, name.c_str());
    if (base) {
        // Pins are paired by position, not by name, and the pairing stops at the shorter list.
        // Further pins of the alternate keep what the decal gave them.
        Pin* to = Part_Pins(part)->first;
        for (const Pin* from = Part_Pins(base)->first; from && to; from = from->next, to = to->next) {
            Pin_SetName(to, from->name);
            Pin_SetNet(to, from->net);
        }
    }
    return part;
}

void Vtr_CopyDecalToPart(Workspace* w, const PartDef* decal, PartDef* part)
{
    Part_Copy(w, decal, part);
    // The copies keep the copper marks of the decal's items.
    for (const Item *from = Item_First(Part_Graphic(decal)), *to = Item_First(Part_Graphic(part)); from && to;
         from = from->next, to = to->next)
        if (from->kind & kItemMark)
            Vtr_MarkCopper(const_cast<Item*>(to));
    // Carries the placeholder marks over pin by pin, relying on the copy keeping the decal's
    // order. Without them Vtr_DropPlaceholderPins would leave pins without a real pad on the
    // placed parts.
    Pin* to = Part_Pins(part)->first;
    for (const Pin* from = Part_Pins(decal)->first; from && to; from = from->next, to = to->next)
        if (from->padstackIndex == kVtrPlaceholderPin)
            to->padstackIndex = kVtrPlaceholderPin;
}
