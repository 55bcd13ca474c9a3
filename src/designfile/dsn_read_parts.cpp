// Reading the component side: the part library with its definitions, placed components with
// their pins, and the board's attribute list.
//
// Records are held to their form as everywhere in the design file: a stray token, a malformed
// number or a component whose part the library does not hold fails the read with the line
// named. Blocks of a part this program does not read yet (its NC data and the drill holes of its
// pads) are kept as text with the part and written back by the next save; drill holes of a
// component's pads repeat its part's and are passed over.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "designfile/internal/dsn_read_nets.h"
#include "designfile/internal/dsn_read_parts.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "walk/ext_design.h"

namespace {

// A name read to the end of its line as the record holds it; false when there is none.
bool readName(DsnLoad* L, size_t size, std::string* name)
{
    *name = L->lex->restOfLineText(size);
    return !name->empty() || L->lex->fail(kDsnLexMalformed);
}

// The pin record forms: the fields between the name and the net.
struct PinForm {
    int keyword;
    int fields; // after x, y and the name: padstack, then kind, aperture, side, id as present
};

const PinForm kPinForms[] = {{kSecPins, 1}, {kSecPins1, 3}, {kSecPins2, 4}, {kSecPins3, 5}};

const PinForm* pinFormOf(std::string_view t)
{
    for (const PinForm& f : kPinForms)
        if (Dsn_Is(t, f.keyword))
            return &f;
    return nullptr;
}

// Pins into the list, a count and then the records through "*END_PINS". In a component the pins
// join their nets (`comp` set); a part's pins have none.
bool readPins(DsnLoad* L, PinList* list, const PinForm& form, PlacedComp* comp)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return false;
    if (count < 0)
        return L->lex->fail(kDsnLexRange);
    for (int32_t i = 0; i < count; ++i) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        int32_t xy[2];
        if (!L->lex->readInts(xy, 2))
            return false;
        std::string_view nameToken = L->lex->next();
        if (nameToken.empty())
            return L->lex->fail(kDsnLexTruncated);
        std::string name(nameToken.substr(0, kPinNameSize - 1));
        // padstack, kind, aperture, side, id with the defaults of the older forms.
        int32_t v[5] = {-1, kPinPadstack, -1, 0, 0};
        if (!L->lex->readInts(v, form.fields))
            return false;
        std::string net = std::string(L->lex->restOfLine());
        if (net.empty())
            return L->lex->fail(kDsnLexMalformed);
        Padstack* padstack = nullptr;
        if (!Dsn_PadstackAt(L, v[0], &padstack))
            return false;
        Pin* pin = Pin_Create(L->w, list, padstack, xy[0], xy[1], v[1], v[2], v[3], name.c_str());
        if (!pin)
            return L->lex->fail(kDsnLexRange);
        if (padstack)
            pin->padstackIndex = v[0];
        pin->id = v[4];
        Pin_NoteId(L->w, v[4]);
        if (comp && net != "?") {
            Net* n = Dsn_FindOrCreateNet(L, net.c_str());
            if (!n)
                return L->lex->fail(kDsnLexRange);
            Pin_SetNet(pin, n);
            List_Append(L->w, n->pins, comp, pin);
        }
    }
    std::string_view end = L->lex->next();
    if (end.empty())
        return L->lex->fail(kDsnLexTruncated);
    return Dsn_Is(end, kSecEndPins) || L->lex->fail(kDsnLexMalformed);
}

// The drill holes of a component's pads: passed over through their end keyword.
bool skipBlock(DsnLoad* L, int endKeyword)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, endKeyword))
            return true;
    }
    return L->lex->fail(kDsnLexTruncated);
}

// The graphic and text lists of definitions and components: unreferenced.
bool readUnreferenced(DsnLoad* L, SList* items, int endKeyword)
{
    int before = L->unreferenced;
    L->unreferenced = 1;
    bool ok = Dsn_ReadGraphicUntil(L, items, endKeyword);
    L->unreferenced = before;
    return ok;
}

bool readPadsUnreferenced(DsnLoad* L, SList* nodes, std::string_view t)
{
    int before = L->unreferenced;
    L->unreferenced = 1;
    bool ok = Dsn_ReadPadSection(L, nodes, nullptr, t);
    L->unreferenced = before;
    return ok;
}

bool readPartRecords(DsnLoad* L, PartDef* part)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        bool ok = true;
        if (Dsn_Is(t, kSecEndFp)) {
            Box box{};
            if (Ext_OfPart(L->w, part, -1, &box))
                Part_SetBox(part, box);
            return true;
        }
        if (Dsn_Is(t, kKwAnchor)) {
            int32_t xy[2];
            ok = L->lex->readInts(xy, 2);
            Part_SetAnchor(part, xy[0], xy[1]);
        } else if (Dsn_Is(t, kKwType)) {
            int32_t type = 0;
            ok = L->lex->readInt(&type);
            Part_SetType(part, type);
        } else if (Dsn_Is(t, kSecGraphic)) {
            DsnOldMillPart millTarget(L, part);
            ok = readUnreferenced(L, part->graphics, kSecEndGraphic);
        } else if (Dsn_Is(t, kSecRefdes)) {
            ok = readUnreferenced(L, part->refdesTexts, kSecEndText);
        } else if (Dsn_Is(t, kSecDevname)) {
            ok = readUnreferenced(L, part->devnameTexts, kSecEndText);
        } else if (Dsn_Is(t, kKwFpHeight)) {
            ok = L->lex->readInt(&part->height);
            part->hasHeight = 1;
        } else if (Dsn_Is(t, kKwFpInsert)) {
            std::string text;
            ok = L->lex->readQuoted(&text, kDsnQuoteNote);
            text.resize(std::min(text.size(), sizeof part->insertText - 1));
            std::snprintf(part->insertText, sizeof part->insertText, "%s", text.c_str());
        } else if (const PinForm* form = pinFormOf(t)) {
            ok = readPins(L, part->pins, *form, nullptr);
        } else if (Dsn_Is(t, kSecMechpins) || Dsn_Is(t, kSecMechpins1)) {
            ok = readPins(L, part->mechPins, Dsn_Is(t, kSecMechpins) ? kPinForms[2] : kPinForms[3], nullptr);
        } else if (Dsn_IsPadSection(t)) {
            ok = readPadsUnreferenced(L, part->pads, t);
        } else if (Dsn_Is(t, kSecAttributes)) {
            ok = Dsn_ReadAttributes(L, part->attrs);
        } else if (Dsn_Is(t, kSecNcPaths)) {
            ok = Dsn_ReadPartNcPaths(L, part);
        } else if (Dsn_Is(t, kSecPaddrillholes1) || Dsn_Is(t, kSecPaddrillholes)) {
            ok = Dsn_ReadDrillHoles(L, part, Dsn_Is(t, kSecPaddrillholes1), kDsnOwnerPart, part->name);
        } else {
            ok = L->lex->fail(kDsnLexMalformed);
        }
        if (!ok || L->lex->failed())
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool readPartLibrary(DsnLoad* L)
{
    PartLib* lib = Dsn_Of(L->w)->partLibs[0];
    std::string name = L->lex->restOfLineText(kLibNameSize);
    if (lib)
        std::snprintf(lib->name, sizeof lib->name, "%s", name.c_str());
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndFpLibrary))
            return true;
        if (!Dsn_Is(t, kSecFp))
            return L->lex->fail(kDsnLexMalformed);
        std::string partName;
        if (!readName(L, kPartNameSize, &partName))
            return false;
        // A name the library holds already keeps the first definition; the block is passed over.
        if (Part_Find(lib, partName.c_str())) {
            if (!skipBlock(L, kSecEndFp))
                return false;
            continue;
        }
        PartDef* part = Part_Add(lib, partName.c_str());
        if (!part)
            return L->lex->fail(kDsnLexRange);
        // The item writers begin each part afresh.
        Dsn_ResetReadItemState(L);
        if (!readPartRecords(L, part))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool readQuotedInto(DsnLoad* L, PlacedComp* c, void (*set)(PlacedComp*, const char*))
{
    std::string text;
    if (!L->lex->readQuoted(&text, kDsnQuoteNote))
        return false;
    set(c, text.c_str());
    return true;
}

bool readComponentRecords(DsnLoad* L, PlacedComp* c)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        bool ok = true;
        if (Dsn_Is(t, kSecEndCmp)) {
            if ((!c->items || !c->items->head) && c->part && c->part->type == 0)
                Item_CopyList(L->w, c->part->graphics, c->items);
            return true;
        }
        if (Dsn_Is(t, kKwLoc)) {
            int32_t xy[2] = {};
            ok = L->lex->readInts(xy, 2);
            c->x = xy[0];
            c->y = xy[1];
        } else if (Dsn_Is(t, kKwAngle)) {
            ok = L->lex->readDouble(&c->rotation);
        } else if (Dsn_Is(t, kKwFlip)) {
            ok = L->lex->readInt(&c->mirror);
        } else if (Dsn_Is(t, kKwStepRepeat_388)) {
            int32_t step = 0;
            ok = L->lex->readInt(&step);
            Comp_SetStepRepeat(c, Dsn_CheckImageIndex(L, step));
        } else if (Dsn_Is(t, kSecGraphic)) {
            ok = readUnreferenced(L, c->items, kSecEndGraphic);
        } else if (const PinForm* form = pinFormOf(t)) {
            ok = readPins(L, c->pins, *form, c);
        } else if (Dsn_Is(t, kSecPads) || Dsn_Is(t, kSecPads1)) {
            ok = readPadsUnreferenced(L, c->nodes, t);
        } else if (Dsn_Is(t, kSecPaddrillholes1) || Dsn_Is(t, kSecPaddrillholes)) {
            ok = skipBlock(L, kSecEndPaddrillholes);
        } else if (Dsn_Is(t, kSecRefdesStr)) {
            ok = readQuotedInto(L, c, Comp_SetRefdes);
        } else if (Dsn_Is(t, kSecDevnameStr)) {
            ok = readQuotedInto(L, c, Comp_SetDevname);
        } else if (Dsn_Is(t, kSecRefdes)) {
            ok = readUnreferenced(L, c->refdesTexts, kSecEndText);
        } else if (Dsn_Is(t, kSecDevname)) {
            ok = readUnreferenced(L, c->devnameTexts, kSecEndText);
        } else if (Dsn_Is(t, kSecAttributes)) {
            ok = Dsn_ReadAttributes(L, c->attrs);
        } else {
            ok = L->lex->fail(kDsnLexMalformed);
        }
        if (!ok || L->lex->failed())
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

// One "*CMP" block. A component needs its part: one whose part the library does not hold fails
// the read rather than dropping the component and its connections without a word.
bool readComponent(DsnLoad* L)
{
    std::string partName;
    if (!readName(L, kPartNameSize, &partName))
        return false;
    PartDef* part = Part_Find(Dsn_Of(L->w)->partLibs[0], partName.c_str());
    if (!part)
        return L->lex->fail(kDsnLexMalformed);
    PlacedComp* c = Comp_Create(L->w, Comp_DesignList(L->w), part, 0, 0, 0.0, 0, nullptr, nullptr);
    if (!c)
        return L->lex->fail(kDsnLexRange);
    return readComponentRecords(L, c);
}

bool readComponentList(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndCmpList))
            return true;
        if (!Dsn_Is(t, kSecCmp))
            return L->lex->fail(kDsnLexMalformed);
        if (!readComponent(L))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

} // namespace

bool Dsn_IsPartSection(std::string_view t)
{
    return Dsn_Is(t, kSecFpLibrary) || Dsn_Is(t, kSecCmpList) || Dsn_Is(t, kSecCmp) || Dsn_Is(t, kSecAttributes) ||
           Dsn_Is(t, kSecVariabletext);
}

int Dsn_ReadPartSection(DsnLoad* L, std::string_view t)
{
    bool ok = true;
    if (Dsn_Is(t, kSecFpLibrary))
        ok = readPartLibrary(L);
    else if (Dsn_Is(t, kSecCmpList))
        ok = readComponentList(L);
    else if (Dsn_Is(t, kSecCmp))
        ok = readComponent(L);
    else if (Dsn_Is(t, kSecAttributes))
        ok = Dsn_ReadAttributes(L, Dsn_Of(L->w)->boardAttrs);
    else if (Dsn_Is(t, kSecVariabletext))
        ok = Dsn_TextVarReadSection(L);
    else
        return 0;
    return ok ? 1 : -1;
}
