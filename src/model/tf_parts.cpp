// Plates, definitions, holes and the probe lists' plain operations.
#include "model/tf_parts.h"

#include <cstdio>
#include <cstring>
#include <charconv>
#include <string_view>
#include <strings.h>

#include "core/mem_alloc.h"
#include "model/fixture_pin.h"
#include "model/internal/tf_lists.h"
#include "model/test_point.h"
#include "model/units.h"

namespace {

// Keeps the records of a test fixture in singly linked lists. The New functions allocate a record
// with its defaults, Append hangs it on a list, and Remove and Clear take it off and pass it to
// the Free of its kind. The copying functions rebuild a whole list from such pieces, so a copy
// shares no record with its source. A pin refers to its definition both by id and by pointer; the
// id is what lasts, and Tf_ResolvePinDefs must renew the pointers once definitions have been
// replaced.
template <typename T>
int32_t nextId(const T* list)
{
    const T* last = list;
    while (last && last->next)
        last = last->next;
    // Only the last record counts, so ids 1, 3, 7 give 8 and gaps are not refilled. The result is
    // sure to be new only while the last record holds the highest id.
    return last ? last->id + 1 : 1;
}

// Numbers start at 1 while the table starts at 0: type 4 reads index 3, and 0 or count + 1 gives
// the empty text.
const char* nameOf(int32_t number, const char* const* names, int32_t count)
{
    return number >= 1 && number <= count ? names[number - 1] : "";
}

// Two parallel arrays: the text matching names[i] yields numbers[i]. A null text skips the loop
// and ends in the same 1 as an unknown one, so an unknown material reads as Lexan and an unknown
// definition type as Thru.
int32_t parseName(const char* text, const char* const* names, const int32_t* numbers, int count)
{
    for (int i = 0; text && i < count; ++i)
        if (strcasecmp(text, names[i]) == 0)
            return numbers[i];
    return 1;
}

// The position in these tables is the number stored in the records, so the order must not change.
// The callers pass the lengths by hand; a new name also needs its count and, where it is parsed,
// its kNumbers entry raised.
constexpr const char* kPlateTypes[] = {"Board", "Grid", "Guide", "Spacing"};
constexpr const char* kMaterials[] = {"Lexan", "Mylar", "Air"};
constexpr const char* kDefTypes[] = {"Thru", "SMT", "All", "Tool"};

// Mem_Free is told the size, which must be that of the matching Mem_Alloc in Tf_PinHoleNew.
void freeHole(TfPinHole* hole) { Mem_Free(hole, sizeof(TfPinHole)); }

// The target emptied and a copy of every source record appended, each made by `make` and filled
// by `copy`; nothing when the source lies in the target (emptying it would free the source).
template <typename T, typename Make, typename Copy, typename Free>
void copyList(T** target, const T* source, Make make, Copy copy, Free release)
{
    if (!target)
        return;
    for (const T* r = *target; r; r = r->next)
        if (r == source)
            return;
    TfList_Clear(target, release);
    // The tail points at the link to fill next: first the list head, then the next field of the
    // record just added. This keeps the source order without walking the list for every record.
    T** tail = target;
    for (; source; source = source->next) {
        T* record = make();
        copy(record, source);
        // Ends the list after each step, whatever the copy function did with the link.
        record->next = nullptr;
        *tail = record;
        tail = &record->next;
    }
}

} // namespace

int32_t Tf_NextPinId(const TfPin* list) { return nextId(list); }
int32_t Tf_NextPlateId(const TfPlate* list) { return nextId(list); }
int32_t Tf_NextDefId(const TfPinDef* list) { return nextId(list); }

TfPlate* Tf_PlateNew()
{
    auto* plate = static_cast<TfPlate*>(Mem_Alloc(sizeof(TfPlate)));
    *plate = TfPlate{};
    plate->id = 1;
    Tf_PlateSetType(plate, kTfPlateSpacing);
    plate->thick = kTfPlateDefaultThick;
    plate->breakout = kTfPlateDefaultBreakout;
    // Has to follow Tf_PlateSetType, which has just made the material Air for the Spacing type.
    plate->material = kTfMaterialLexan;
    return plate;
}

void Tf_PlateFree(TfPlate* plate)
{
    if (plate)
        Mem_Free(plate, sizeof(TfPlate));
}

// Changing to Spacing overwrites the material, but changing away from it leaves Air in place.
// Whoever has a material of their own to store must therefore store it after this call.
void Tf_PlateSetType(TfPlate* plate, int32_t type)
{
    if (!plate)
        return;
    plate->type = type;
    if (type == kTfPlateSpacing)
        plate->material = kTfMaterialAir;
}

void Tf_PlateAppend(TfPlate** list, TfPlate* plate) { TfList_Append(list, plate); }

void Tf_PlateListClear(TfPlate** list) { TfList_Clear(list, Tf_PlateFree); }

int Tf_PlateCount(const TfPlate* list) { return TfList_Count(list); }

TfPlate* Tf_PlateRemove(TfPlate** list, TfPlate* plate) { return TfList_Remove(list, plate, Tf_PlateFree); }

void Tf_PlateCopy(TfPlate* target, const TfPlate* source)
{
    if (!target || !source || target == source)
        return;
    target->id = source->id;
    target->thick = source->thick;
    // The type goes before the material, so that a Spacing plate of Lexan arrives as Lexan and not
    // as Air.
    Tf_PlateSetType(target, source->type);
    target->rect = source->rect;
    target->breakout = source->breakout;
    target->material = source->material;
}

void Tf_PlateListCopy(TfPlate** target, const TfPlate* source)
{
    copyList(target, source, Tf_PlateNew, Tf_PlateCopy, Tf_PlateFree);
}

TfPlate* Tf_PlateFindById(const TfPlate* list, int32_t id)
{
    for (; list; list = list->next)
        if (list->id == id)
            return const_cast<TfPlate*>(list);
    return nullptr;
}

void Tf_PlateListSetBox(TfPlate* list, Box box)
{
    for (; list; list = list->next)
        list->rect = box;
}

int32_t Tf_PlateGetId(const TfPlate* plate) { return plate ? plate->id : 0; }
int32_t Tf_PlateGetType(const TfPlate* plate) { return plate ? plate->type : kTfPlateSpacing; }
int32_t Tf_PlateGetThick(const TfPlate* plate) { return plate ? plate->thick : kTfPlateDefaultThick; }
int32_t Tf_PlateGetBreakout(const TfPlate* plate) { return plate ? plate->breakout : kTfPlateDefaultBreakout; }
int32_t Tf_PlateGetMaterial(const TfPlate* plate) { return plate ? plate->material : kTfMaterialLexan; }
Box Tf_PlateGetBox(const TfPlate* plate) { return plate ? plate->rect : Box{0, 0, 0, 0}; }

const char* Tf_PlateTypeName(int32_t type) { return nameOf(type, kPlateTypes, 4); }
const char* Tf_PlateMaterialName(int32_t material) { return nameOf(material, kMaterials, 3); }

int32_t Tf_PlateMaterialParse(const char* text)
{
    static constexpr int32_t kNumbers[] = {1, 2, 3};
    return parseName(text, kMaterials, kNumbers, 3);
}

const char* Tf_PlateToText(const TfPlate* plate, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return "";
    buffer[0] = '\0';
    // Eight numbers of at most 11 characters, 7 commas and the end mark make 88 + 7 + 1 = 96
    // bytes, which is kTfPlateTextSize. A smaller buffer gets a cut but terminated text.
    if (plate)
        std::snprintf(buffer, size_t(size), "%d,%d,%d,%d,%d,%d,%d,%d", plate->type, plate->thick, plate->rect.ymin,
                      plate->rect.xmin, plate->rect.xmax, plate->rect.ymax, plate->breakout, plate->material);
    return buffer;
}

int Tf_PlateFromText(TfPlate* plate, const char* text)
{
    if (!plate || !text)
        return 0;
    // All fields are gathered here first and the plate is written only after the last one has
    // parsed, so a bad text cannot leave it half changed.
    int32_t v[8];
    std::string_view rest(text);
    for (int i = 0; i < 8; ++i) {
        // The eighth field takes all that remains. A ninth number thus ends up inside it, as in
        // "8,9", and fails the check for a fully read field.
        const size_t comma = i < 7 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos)
            return 0;
        const std::string_view field = rest.substr(0, comma);
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v[i]);
        // Refuses empty fields, numbers too large for 32 bits and leftovers such as a trailing
        // space; from_chars skips no leading space and takes no plus sign either.
        if (ec != std::errc() || ptr != field.data() + field.size())
            return 0;
        rest.remove_prefix(i < 7 ? comma + 1 : comma);
    }
    Tf_PlateSetType(plate, v[0]);
    plate->thick = v[1];
    // The text runs ymin, xmin, xmax, ymax, but Box is filled as xmin, ymax, xmax, ymin, hence the
    // crossed indexes.
    plate->rect = Box{v[3], v[5], v[4], v[2]};
    plate->breakout = v[6];
    plate->material = v[7];
    return 1;
}

// Lengths are in units of 12700 to the mil, so 3175000 is 250 mil. The id stays 0 until the caller
// numbers the definition, for instance with Tf_NextDefId.
TfPinDef* Tf_PinDefNew()
{
    auto* def = static_cast<TfPinDef*>(Mem_Alloc(sizeof(TfPinDef)));
    *def = TfPinDef{};
    def->type = kTfDefAll;
    def->padMax = 3175000;
    def->padMin = 12700;
    def->shaftDia = 254000;
    def->tipDia = 2000;
    def->taperLen = 2000;
    // Degrees; Tf_PinDefGetMaxDeflection repeats this default for a null definition, so the two
    // must change together.
    def->maxDeflection = 5.0;
    def->maxDeflectionDist = 1270000;
    def->margin = 200;
    def->airGap = 200;
    return def;
}

void Tf_PinDefFree(TfPinDef* def)
{
    if (def)
        Mem_Free(def, sizeof(TfPinDef));
}

void Tf_PinDefAppend(TfPinDef** list, TfPinDef* def) { TfList_Append(list, def); }

void Tf_PinDefListClear(TfPinDef** list) { TfList_Clear(list, Tf_PinDefFree); }

TfPinDef* Tf_PinDefRemove(TfPinDef** list, TfPinDef* def) { return TfList_Remove(list, def, Tf_PinDefFree); }

int Tf_PinDefCount(const TfPinDef* list) { return TfList_Count(list); }

int Tf_PinDefListNotEmpty(const TfPinDef* list) { return list ? 1 : 0; }

void Tf_PinDefCopy(TfPinDef* target, const TfPinDef* source)
{
    if (!target || !source || target == source)
        return;
    // The whole-record assignment below would overwrite the link and cut the target out of its
    // list, and would make it share the source's circles. These three fields are saved here and
    // put back afterwards.
    TfPinDef* next = target->next;
    const TfCircle* circles = target->circles;
    const int32_t circleCount = target->circleCount;
    *target = *source;
    target->next = next;
    target->circles = circles;
    target->circleCount = circleCount;
}

void Tf_PinDefListCopy(TfPinDef** target, const TfPinDef* source)
{
    copyList(target, source, Tf_PinDefNew, Tf_PinDefCopy, Tf_PinDefFree);
}

double Tf_PinDefGetMaxDeflection(const TfPinDef* def) { return def ? def->maxDeflection : 5.0; }

const char* Tf_PinDefTypeName(int32_t type) { return nameOf(type, kDefTypes, 4); }

int32_t Tf_PinDefTypeParse(const char* text)
{
    static constexpr int32_t kNumbers[] = {1, 2, 3, 4};
    return parseName(text, kDefTypes, kNumbers, 4);
}

int Tf_PinDefAccepts(int32_t objectCode, int32_t defType)
{
    // Without this check, type All would accept any number at all, such as 0.
    if (objectCode < 1 || objectCode > 4)
        return 0;
    switch (defType) {
    case kTfDefThru:
        return objectCode == 1 || objectCode == 3;
    case kTfDefSmt:
        return objectCode == 2 || objectCode == 4;
    case kTfDefAll:
        return 1;
    default:
        return 0;
    }
}

int Tf_SideCompatible(int32_t fixtureSide, int32_t testPointSide)
{
    if (fixtureSide != kTpSideTop && fixtureSide != kTpSideBottom)
        return 0;
    // A test point marked kTpSideNone can be probed from either side; the fixture itself must be
    // top or bottom.
    return testPointSide == fixtureSide || testPointSide == kTpSideNone;
}

int Tf_PinDefAnyAccepts(const TfPinDef* list, int32_t objectCode)
{
    for (; list; list = list->next)
        if (Tf_PinDefAccepts(objectCode, list->type))
            return 1;
    return 0;
}

TfPinHole* Tf_PinHoleNew()
{
    auto* hole = static_cast<TfPinHole*>(Mem_Alloc(sizeof(TfPinHole)));
    *hole = TfPinHole{};
    return hole;
}

void Tf_PinHoleAppend(TfPin* pin, TfPinHole* hole)
{
    if (pin)
        TfList_Append(&pin->holes, hole);
}

TfPinHole* Tf_PinHoleRemove(TfPin* pin, TfPinHole* hole)
{
    return pin ? TfList_Remove(&pin->holes, hole, freeHole) : nullptr;
}

void Tf_PinHoleListClear(TfPin* pin)
{
    if (pin)
        TfList_Clear(&pin->holes, freeHole);
}

// Nothing is recorded for undo here.
void Tf_PinListClear(Workspace* w, TfPin** list)
{
    TfList_Clear(list, [w](TfPin* p) {
        // The test point is looked up through the pin, so it must be released before the pin is
        // freed. Otherwise it would go on naming a probe that no longer exists.
        if (TestPoint* t = Tf_PinTestPoint(w, p)) {
            t->probeId = 0;
            t->probedSide = kTpSideNone;
        }
        Tf_PinFree(p);
    });
}

int Tf_PinListCount(const TfPin* list) { return TfList_Count(list); }

TfPin* Tf_PinFindById(const TfPin* list, int32_t id)
{
    for (; list; list = list->next)
        if (list->id == id)
            return const_cast<TfPin*>(list);
    return nullptr;
}

int32_t Tf_PinGetSide(const TfPin* pin) { return pin ? pin->side : 3; }
const char* Tf_PinGetNetName(const TfPin* pin) { return pin ? pin->netName : ""; }
int32_t Tf_PinGetTestPointId(const TfPin* pin) { return pin ? pin->testPointId : 0; }

void Tf_PinSetNetName(TfPin* pin, const char* name)
{
    if (!pin)
        return;
    // Leaves room for the end mark, and strnlen stops there even if the name is longer. Clearing
    // the whole field first supplies that mark and leaves no rest of an earlier, longer name.
    const size_t n = name ? strnlen(name, kTfNetNameSize - 1) : 0;
    std::memset(pin->netName, 0, sizeof pin->netName);
    if (n)
        std::memcpy(pin->netName, name, n);
}

// Replacing a definition list frees its old records, so the pins' pointers are invalid until this
// has run. Probes search probeDefs and tool pins toolDefs, since the same id may occur in both.
// Without a configuration the pointers become null.
void Tf_ResolvePinDefs(const FixtureConfig* config, TestFixture* fixture)
{
    if (!fixture)
        return;
    for (TfPin* p = fixture->probes; p; p = p->next)
        p->def = config ? Tf_FindById(config->probeDefs, p->pinDefId) : nullptr;
    for (TfPin* p = fixture->toolPins; p; p = p->next)
        p->def = config ? Tf_FindById(config->toolDefs, p->pinDefId) : nullptr;
}

const char* Tf_PinDefLabel(const Workspace* w, const TfPinDef* def, char* out, int size)
{
    if (!out || size <= 0)
        return out;
    out[0] = '\0';
    if (def)
        std::snprintf(out, size_t(size), "%d - %s(%s)", def->id, Units_FormatCurrentFixed(w, def->shaftDia).text,
                      Units_NameCurrent(w));
    return out;
}

// Reads the number that Tf_PinDefLabel puts first and stops at the first other character: "7 -
// 20(mil)" gives 7.
int32_t Tf_PinDefIdOfLabel(const char* text)
{
    int id = 0;
    return text && std::sscanf(text, "%d", &id) == 1 ? int32_t(id) : 0;
}
