// The translators' name maps and the lookups that connect pins to nets.
#include "translators/cadcore/cadx_names.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "core/str_text.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "model/pin.h"

namespace {

// Characters of a component's designator that take part in a comparison. The plain search and the
// index both cut to it, so they must go on sharing it.
constexpr int kRefdesCompared = 35;
// Length of the joined name with its slash but without the terminator, so the buffer needs 16
// bytes.
constexpr int kSuffixedNameLength = 15;
// Bytes a list buffer must have, terminator included.
constexpr int kNameListLimit = 80;
constexpr const char* kListMore = ", . . .";

// Raises only a to z, byte by byte, so keys do not depend on the locale and bytes above ASCII stay
// as they are.
std::string capitals(const char* text)
{
    std::string key(text);
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return key;
}

int digitCount(long n)
{
    char digits[24];
    return std::snprintf(digits, sizeof digits, "%ld", n);
}

// The outside name is kept whole: a long name that comes again is recognised as the same name
// (a net read twice must not become two nets).
CadxNameEntry* remember(CadxNameMap* map, const char* outside, const char* legal)
{
    auto* e = new (std::nothrow) CadxNameEntry {};
    if (!e)
        return nullptr;
    const size_t outsideLength = std::strlen(outside);
    const size_t legalLength = std::strlen(legal);
    e->outside = new (std::nothrow) char[outsideLength + 1];
    e->legal = new (std::nothrow) char[legalLength + 1];
    // Either allocation may be the one that failed; delete[] accepts null, so both can be released
    // alike.
    if (!e->outside || !e->legal) {
        delete[] e->outside;
        delete[] e->legal;
        delete e;
        return nullptr;
    }
    std::memcpy(e->outside, outside, outsideLength + 1);
    std::memcpy(e->legal, legal, legalLength + 1);
    e->differs = std::strcmp(outside, legal) != 0;
    e->next = map->head;
    map->head = e;
    map->byOutside[e->outside] = e;
    map->byOutsideCapitals.emplace(capitals(e->outside), e);
    // Legal names are held in capitals, so two that differ only in case count as taken by each
    // other.
    map->legal.insert(capitals(e->legal));
    return e;
}

} // namespace

// Appends 0, 1, 2 and so on until the name is free, each time to what the last try left. With
// maxLength 5 and every try taken, AB becomes AB0, AB01, AB012, then AB013, because the text is
// cut to make room for the digits. The buffer needs maxLength + 1 bytes.
char* Cadx_MakeNameUnique(char* buffer, int maxLength, const CadxNameMap* map)
{
    if (!buffer || !map || maxLength < 1)
        return buffer;
    for (long n = 0; n < 1000000000L; ++n) {
        const int digits = digitCount(n);
        const int room = maxLength - digits;
        if (room < 0)
            break;
        if (static_cast<int>(std::strlen(buffer)) > room)
            buffer[room] = '\0';
        std::snprintf(buffer + std::strlen(buffer), static_cast<size_t>(digits) + 1, "%ld", n);
        if (!map->legal.count(capitals(buffer)))
            break;
    }
    return buffer;
}

// Looks for the same spelling first, then for one that differs only in case, and only then makes a
// new legal name. The order keeps a repeated name from being numbered as if it clashed with
// itself. nameSize includes the terminator.
char* Cadx_LegalName(char* buffer, CadxNameMap* map, int nameSize)
{
    if (!buffer || !map || nameSize < 2)
        return buffer;
    if (const CadxNameEntry* found = Cadx_NameMapFind(map, buffer)) {
        if (found->differs)
            Str_CopyN(buffer, found->legal, nameSize);
        return buffer;
    }
    // Copied before the buffer is cut, because the map is searched by the whole outside name.
    const std::string outside = buffer;
    auto sameButForCase = map->byOutsideCapitals.find(capitals(buffer));
    // A case variant shares the legal name already given: after Clk, CLK comes out as Clk. It is
    // remembered under its own spelling, so the next CLK is found by the exact search.
    if (sameButForCase != map->byOutsideCapitals.end()) {
        Str_CopyN(buffer, sameButForCase->second->legal, nameSize);
        remember(map, outside.c_str(), buffer);
        return buffer;
    }
    if (outside.size() > static_cast<size_t>(nameSize - 1))
        buffer[nameSize - 1] = '\0';
    // Long names can become equal by the cut. With nameSize 6, SIGNAL1 and SIGNAL2 both shorten to
    // SIGNA, and the second one becomes SIGN0.
    if (map->legal.count(capitals(buffer)))
        Cadx_MakeNameUnique(buffer, nameSize - 1, map);
    remember(map, outside.c_str(), buffer);
    return buffer;
}

char* Cadx_LegalNetName(CadxNameMaps* maps, char* buffer)
{
    if (!maps || !buffer)
        return buffer;
    // The design file keeps a net name between blanks and on one line: a blank at either end or a
    // control character would read back as another name (" GND" as GND, merging two nets). A long
    // name is cut to the kept length, where a blank would end the kept name.
    const size_t n = std::strlen(buffer);
    for (size_t i = 0; i < n; ++i) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would compare below 0x20
        // and be replaced.
        const auto c = static_cast<unsigned char>(buffer[i]);
        const bool end = i + 1 == n || i + 1 == static_cast<size_t>(kCadxNetNameLength);
        if (c < 0x20 || c == 0x7f || (c == ' ' && (i == 0 || end)))
            buffer[i] = '_';
    }
    // The map sees the name after the replacement, so " GND" is remembered and found as "_GND".
    return Cadx_LegalName(buffer, &maps->nets, kCadxNetNameLength + 1);
}

char* Cadx_UniquePinName(CadxNameMaps* maps, char* buffer)
{
    return maps ? Cadx_LegalName(buffer, &maps->pins, kCadxPinNameLength + 1) : buffer;
}

char* Cadx_UniquePartName(CadxNameMaps* maps, char* buffer)
{
    return maps ? Cadx_LegalName(buffer, &maps->parts, kCadxPartNameLength + 1) : buffer;
}

char* Cadx_UniqueLayerName(CadxNameMaps* maps, char* buffer)
{
    return maps ? Cadx_LegalName(buffer, &maps->layers, kCadxLayerNameLength + 1) : buffer;
}

// Here length includes the terminator, where the other wrappers add 1 to a character count: 16
// keeps 15 characters.
char* Cadx_UniqueDeviceName(CadxNameMaps* maps, char* buffer, int length)
{
    return maps ? Cadx_LegalName(buffer, &maps->devices, length) : buffer;
}

// Only cuts and consults no map, so names that differ past the limit come out equal.
char* Cadx_LegalPartName(char* buffer)
{
    if (buffer && std::strlen(buffer) > kCadxPartNameLength)
        buffer[kCadxPartNameLength] = '\0';
    return buffer;
}

const CadxNameEntry* Cadx_NameMapFind(const CadxNameMap* map, const char* outside)
{
    if (!map || !outside)
        return nullptr;
    auto found = map->byOutside.find(outside);
    return found == map->byOutside.end() ? nullptr : found->second;
}

void Cadx_NameMapFree(CadxNameMap* map)
{
    if (!map)
        return;
    while (CadxNameEntry* e = map->head) {
        map->head = e->next;
        delete[] e->outside;
        delete[] e->legal;
        delete e;
    }
    // The indexes hold pointers to the entries just deleted, so they are emptied too; the map can
    // then be filled again.
    map->byOutside.clear();
    map->byOutsideCapitals.clear();
    map->legal.clear();
}

void Cadx_NameMapsFree(CadxNameMaps* maps)
{
    if (!maps)
        return;
    for (CadxNameMap* m : {&maps->nets, &maps->pins, &maps->parts, &maps->layers, &maps->devices, &maps->aliases})
        Cadx_NameMapFree(m);
}

// The first alias of an outside name stays and later ones are ignored. Both names are stored as
// given, neither cut nor numbered.
void Cadx_AliasMapAdd(CadxNameMaps* maps, const char* outside, const char* trazel)
{
    if (maps && outside && trazel && !Cadx_NameMapFind(&maps->aliases, outside))
        remember(&maps->aliases, outside, trazel);
}

// The text returned belongs to the map and is gone once the map is freed.
const char* Cadx_AliasMapLookup(const CadxNameMaps* maps, const char* outside)
{
    const CadxNameEntry* e = maps ? Cadx_NameMapFind(&maps->aliases, outside) : nullptr;
    return e ? e->legal : nullptr;
}

// Walks the components on every call; for many lookups, fill an index once with
// Cadx_IndexComponents. A component without a designator compares as empty text.
PlacedComp* Cadx_FindComponentByRefdes(Workspace* w, const char* refdes)
{
    if (!refdes)
        return nullptr;
    const CompList* list = Comp_DesignList(w);
    for (PlacedComp* c = list ? list->head : nullptr; c; c = Comp_GetNext(c)) {
        char own[kRefdesCompared + 1];
        const char* refdesOfComp = Comp_GetRefdes(w, c);
        Str_CopyN(own, refdesOfComp ? refdesOfComp : "", static_cast<int>(sizeof own));
        if (strcasecmp(own, refdes) == 0)
            return c;
    }
    return nullptr;
}

// Takes a snapshot: components added, renamed or deleted later are not followed, so the index must
// be rebuilt before it is used again. built is set even when the design has no components.
void Cadx_IndexComponents(Workspace* w, CadxRefdesIndex* index)
{
    if (!index)
        return;
    index->byRefdes.clear();
    index->built = true;
    const CompList* list = Comp_DesignList(w);
    for (PlacedComp* c = list ? list->head : nullptr; c; c = Comp_GetNext(c)) {
        char own[kRefdesCompared + 1];
        const char* refdesOfComp = Comp_GetRefdes(w, c);
        Str_CopyN(own, refdesOfComp ? refdesOfComp : "", static_cast<int>(sizeof own));
        index->byRefdes.emplace(capitals(own), c);
    }
}

PlacedComp* Cadx_FindIndexedComponent(const CadxRefdesIndex* index, const char* refdes)
{
    if (!index || !refdes)
        return nullptr;
    // A text longer than the compared length matches no cut designator, as in the plain search.
    const auto found = index->byRefdes.find(capitals(refdes));
    return found == index->byRefdes.end() ? nullptr : found->second;
}

// The search includes the pin it is given, so a caller looking for a further match starts from the
// next of the last one.
Pin* Cadx_FindPinByName(Pin* first, const char* name)
{
    if (!name)
        return nullptr;
    for (Pin* p = first; p; p = p->next)
        if (strcasecmp(Pin_GetName(p), name) == 0)
            return p;
    return nullptr;
}

int Cadx_AddPinToNet(Workspace* w, Net* net, const char* refdes, const char* pinName)
{
    return Cadx_AddComponentPinToNet(w, net, Cadx_FindComponentByRefdes(w, refdes), pinName);
}

int Cadx_AddComponentPinToNet(Workspace* w, Net* net, PlacedComp* c, const char* pinName)
{
    PinList* pins = c ? Comp_GetPins(c) : nullptr;
    Pin* pin = pins ? Cadx_FindPinByName(pins->first, pinName) : nullptr;
    if (!pin || !net)
        return 1;
    // Pads that share a name (a switch's four legs, a regulator's tab) are named once for each:
    // the next one of the name not on the net yet.
    while (Pin_GetNet(pin) == net) {
        Pin* more = Cadx_FindPinByName(pin->next, pinName);
        if (!more)
            break;
        pin = more;
    }
    Net* old = Pin_GetNet(pin);
    // Reached when all the component's pins of this name are on the net already; this counts as
    // success and adds no second entry.
    if (old == net)
        return 0;
    // The pin leaves its old net's list before it joins the new one; otherwise the old net would
    // go on listing a pin that points elsewhere.
    if (old)
        if (ListNode* entry = Net_FindPinEntry(old, pin))
            List_Remove(w, Net_GetPinList(old), entry);
    Pin_SetNet(pin, net);
    List_Append(w, Net_GetPinList(net), c, pin);
    return 0;
}

int Cadx_AppendNameSuffix(char* buffer, const char* suffix)
{
    if (!buffer || !suffix)
        return 1;
    const size_t length = std::strlen(buffer);
    // A name of 10 characters and a suffix of 4 make 15 with the slash and fit; a suffix of 5 is
    // refused and the buffer stays unchanged.
    if (length + std::strlen(suffix) + 1 > kSuffixedNameLength)
        return 1;
    buffer[length] = '/';
    std::strcpy(buffer + length + 1, suffix);
    return 0;
}

void Cadx_AppendNameToList(char* list, const char* name, int* full)
{
    if (!list || !name || !full || *full)
        return;
    const size_t length = std::strlen(list);
    // The 2 is for the separator. Leaving space for the 7 characters of the closing mark at each
    // step lets it fit later: list and name may total 70, which gives 72 with the separator, 79
    // with the mark and 80 with the terminator.
    if (length + std::strlen(name) + std::strlen(kListMore) + 2 >= kNameListLimit) {
        *full = 1;
        std::strcat(list, kListMore);
        return;
    }
    if (length)
        std::strcat(list, ", ");
    std::strcat(list, name);
}
