// The converter's aperture table over the workspace's D-code table: the shape rules, find or add,
// free entries, stored entries and what is read back from them.
#include "tessel/cvt_aptable.h"

#include <cmath>
#include <cstring>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/capdef.h"
#include "model/units.h"
#include "walk/ext_design.h"
#include "tessel/cvt_console.h"

namespace {

// Finds, adds, stores and reads single apertures of the workspace's D-code table. Ap_FindOrAdd and
// Cvt_ApSetEntry first bring a non-custom entry into its normal form, while the exact variants
// take type and sizes as given. Both ways of adding end in storeEntry, which builds the aperture
// and hands it to the table. The readers go back through Cvt_ApGetEntry, which turns an aperture
// into type and sizes again. Custom entries follow their own path: they are found by definition
// name and sized by the definition's extents, so sizes passed in for them have no effect.
constexpr int32_t kMaxSize = 715000000;
constexpr int32_t kPreferredBelow = 90;  // the indexes of D10 to D99
constexpr double kInnerShare = 0.75;
// The square root of 2, which turns the side of a square into its diagonal.
constexpr double kSpokeFactor = 1.414213562373;

bool isStandard(int type) { return type >= CVT_AP_ROUND && type <= CVT_AP_OBLONG && type != CVT_AP_CUSTOM; }
bool validSize(int32_t s) { return s >= 0 && s <= kMaxSize; }
bool validIndex(int32_t i) { return i >= 0 && i < CVT_AP_ENTRIES; }

DcodeTable* tableOf(Workspace* w) {
    DcodeTable* t = Dcode_TableOf(w);
    return t && t->entries && t->capacity >= CVT_AP_ENTRIES ? t : nullptr;
}
CapDefList* workingLibrary(Workspace* w) { return Obj_DesignCapDefs(w, 0); }

// The cast drops the fraction: 101 gives 75, and 1 gives 0, which Cvt_ApNormalize then treats as
// an entry without size.
int32_t inner(int32_t outer) { return static_cast<int32_t>(kInnerShare * outer); }

void orderOuterFirst(CvtApEntry& e) {
    if (e.size2 > e.size1) std::swap(e.size1, e.size2);
}

// An empty index that is marked used is not free: the design still refers to it, and filling it
// would give those references a shape they never had.
bool isFree(const DcodeTable* t, int32_t i) { return !t->entries[i].used && t->IsUndefinedAt(i); }

// The custom definition of the name: the working library's, else a copy of the current library's
// added to the working one; null when neither has it.
CapDef* customDefinition(Workspace* w, const char* name) {
    if (!name || !*name) return nullptr;
    CapDefList* working = workingLibrary(w);
    // The working library wins, so a definition of the same name in the current library never
    // replaces it.
    if (CapDef* def = Obj_FindCapDef(working, name)) return def;
    const CapDef* current = Obj_FindCapDef(Obj_DesignCapDefs(w, 1), name);
    if (!current || !working) return nullptr;
    CapDef* copy = Obj_AddCapDef(working, name);
    if (copy) Obj_CopyCapDef(w, current, copy);
    return copy;
}

// The first index of an unturned custom aperture of a definition of that name.
int32_t findCustomByName(const DcodeTable* t, const char* name) {
    for (int32_t i = 0; name && i <= t->highestDefined; ++i) {
        const Aperture* ap = t->ApertureAt(i);
        const CapDef* def = ap->GetCustomDef();
        if (ap->GetType() == CVT_AP_CUSTOM && def && std::strcmp(Obj_CapDefName(def), name) == 0 &&
            std::fabs(ap->GetRotation()) <= kApAngleTolerance)
            return i;
    }
    return -1;
}

int32_t findEntry(Workspace* w, const DcodeTable* t, const CvtApEntry& e, const char* name) {
    if (e.type == CVT_AP_CUSTOM) return findCustomByName(t, name);
    if (!isStandard(e.type)) return -1;
    return Dcode_FindDefined(t, e.type, e.size1, e.size2, 0.0, nullptr, workingLibrary(w));
}

// A custom aperture is sized by its definition's extents (0 by 0 without items).
void sizeByDefinition(Workspace* w, Aperture* ap) {
    // The box starts out empty, so a definition that adds no extents fails the test below and
    // gives 0 by 0.
    Box box = kGeomEmptyBox;
    const CapDef* def = ap->GetCustomDef();
    if (def) Ext_OfCustomAperture(w, def, &box);
    const bool some = def && box.xmin <= box.xmax && box.ymin <= box.ymax;
    // The width is taken in 64 bits because it can exceed int32: from -2,000,000,000 to
    // 2,000,000,000 is 4,000,000,000, which is then cut to 715,000,000.
    ap->SetSizeX(some ? static_cast<int32_t>(std::min<int64_t>(int64_t{box.xmax} - box.xmin, kMaxSize)) : 0);
    ap->SetSizeY(some ? static_cast<int32_t>(std::min<int64_t>(int64_t{box.ymax} - box.ymin, kMaxSize)) : 0);
}

// Puts the entry at the index; 1 stored.
int storeEntry(Workspace* w, DcodeTable* t, int32_t index, const CvtApEntry& e, const char* name) {
    if (e.type == CVT_AP_EMPTY) return t->Remove(index) ? 1 : 0;
    CapDefList* defs = workingLibrary(w);
    // This call may copy the definition into the working library, so it must come before
    // Dcode_NewAperture, which is given that library.
    if (e.type == CVT_AP_CUSTOM && !customDefinition(w, name)) return 0;
    if (!isStandard(e.type) && e.type != CVT_AP_CUSTOM) return 0;
    Aperture* ap = Dcode_NewAperture(e.type, e.size1, e.size2, 0.0, name, defs);
    if (!ap) return 0;
    if (e.type == CVT_AP_CUSTOM) sizeByDefinition(w, ap);
    // When the table refuses the aperture, it still belongs to this method and must be deleted
    // here.
    if (!t->PutAt(index, &ap)) {
        Ap_Delete(ap);
        return 0;
    }
    return 1;
}

// The search of find or add: an equal entry, else the first free one filled.
int32_t findOrAdd(Workspace* w, CvtApEntry e, const char* name) {
    DcodeTable* t = tableOf(w);
    // Custom sizes are not checked, since sizeByDefinition replaces them with extents already held
    // within the limit.
    if (!t || (e.type != CVT_AP_CUSTOM && (!validSize(e.size1) || !validSize(e.size2)))) return -1;
    if (e.type != CVT_AP_CUSTOM && !isStandard(e.type)) return -1;
    const int32_t found = findEntry(w, t, e, name);
    if (found >= 0) return found;
    // The entry goes to the lowest free index, so gaps left by a purge are filled before the table
    // grows at its end.
    const int32_t free = Cvt_ApFirstFree(w);
    return free >= 0 && storeEntry(w, t, free, e, name) ? free : -1;
}

// Shapes with one size report it twice, the same form Cvt_ApNormalize gives them, so an entry read
// back can be compared with a normalised one.
void entrySizes(const Aperture* ap, CvtApEntry& e) {
    e.size1 = ap->GetSizeX();
    switch (e.type) {
    case CVT_AP_RECT: case CVT_AP_OBLONG: case CVT_AP_THERMAL: case CVT_AP_CUSTOM: e.size2 = ap->GetSizeY(); break;
    case CVT_AP_DONUT: e.size2 = ap->GetMinSize2(); break;
    default: e.size2 = e.size1; break;
    }
}

} // namespace

CvtApRecord* Cvt_ApRecord(Workspace* w) { return WsRecord<CvtApRecord>(w, kWsSlotCvtApertures); }

// A rectangle of 50 by 50 becomes a square, and a donut given as 40 and 100 becomes 100 and 40.
// Sizes may be any int32 here, because Ap_FindOrAdd normalises before the range check. An unknown
// type with sizes passes through unchanged and is refused later.
void Cvt_ApNormalize(CvtApEntry& e) {
    switch (e.type) {
    case CVT_AP_ROUND: case CVT_AP_SQUARE: case CVT_AP_TARGET: case CVT_AP_OCTAGON: e.size2 = e.size1; break;
    case CVT_AP_RECT: if (e.size1 == e.size2) e.type = CVT_AP_SQUARE; break;
    case CVT_AP_OBLONG: if (e.size1 == e.size2) e.type = CVT_AP_ROUND; break;
    case CVT_AP_DONUT:
        orderOuterFirst(e);
        if (e.size1 == e.size2 || e.size2 == 0) e.size2 = inner(e.size1);
        break;
    case CVT_AP_THERMAL:
        orderOuterFirst(e);
        // Spokes need the gap between the rings: an inner size whose diagonal is shorter than the
        // ring width leaves none.
        if (e.size1 == e.size2 || e.size2 == 0 || std::lround(e.size2 * kSpokeFactor) < int64_t{e.size1} - e.size2)
            e.size2 = inner(e.size1);
        break;
    default: break;
    }
    // This test comes last so that a missing inner size is filled in first: a donut of 100 and 0
    // is kept as 100 and 75, while a rectangle with a side of 0 becomes empty.
    if (e.type != CVT_AP_CUSTOM && (e.size1 == 0 || e.size2 == 0)) e = CvtApEntry{};
}

int32_t Ap_FindOrAdd(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName) {
    CvtApEntry e{type, size1, size2};
    if (type != CVT_AP_CUSTOM) {
        Cvt_ApNormalize(e);
        // An entry without size is never stored: there is no aperture to answer with.
        if (e.type == CVT_AP_EMPTY) return -1;
    }
    return findOrAdd(w, e, customName);
}

int32_t Cvt_ApFindExact(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName) {
    DcodeTable* t = tableOf(w);
    return t ? findEntry(w, t, CvtApEntry{type, size1, size2}, customName) : -1;
}

// Negative sizes are raised to 0 and can be stored, unlike in Ap_FindOrAdd, where they are
// refused. Sizes above the limit still give -1.
int32_t Cvt_ApFindOrAddExact(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName) {
    return findOrAdd(w, CvtApEntry{type, size1 < 0 ? 0 : size1, size2 < 0 ? 0 : size2}, customName);
}

int32_t Cvt_ApFirstFree(Workspace* w, int32_t after) {
    const DcodeTable* t = tableOf(w);
    // With after at 4 the search starts at 5; a negative value starts it at 0.
    for (int32_t i = after < 0 ? 0 : after + 1; t && i < CVT_AP_ENTRIES; ++i)
        if (isFree(t, i)) return i;
    return -1;
}

int32_t Cvt_ApPreferredFree(Workspace* w) {
    const DcodeTable* t = tableOf(w);
    // The search runs down from index 89 to 0; when all of those are taken, the call below goes on
    // upwards from 90.
    for (int32_t i = kPreferredBelow - 1; t && i >= 0; --i)
        if (isFree(t, i)) return i;
    return t ? Cvt_ApFirstFree(w, kPreferredBelow - 1) : -1;
}

int32_t Cvt_ApLastFree(Workspace* w) {
    const DcodeTable* t = tableOf(w);
    for (int32_t i = CVT_AP_ENTRIES - 1; t && i >= 0; --i)
        if (isFree(t, i)) return i;
    return -1;
}

// Whatever the index held is replaced, marked used or not. The grow record is erased before the
// store, so Cvt_ApSetGrowEntry must write its own record after this call, not before.
int Cvt_ApSetEntry(Workspace* w, int32_t index, int type, int32_t size1, int32_t size2, const char* customName) {
    DcodeTable* t = tableOf(w);
    if (!t || !validIndex(index)) return 0;
    CvtApEntry e{type, size1, size2};
    if (type != CVT_AP_CUSTOM) {
        if (!validSize(size1) || !validSize(size2)) return 0;
        Cvt_ApNormalize(e);
    }
    if (CvtApRecord* r = Cvt_ApRecord(w)) r->grow.erase(index);  // a new entry is grown from nothing
    return storeEntry(w, t, index, e, customName);
}

void Cvt_ApRefreshCustomSizes(Workspace* w, const char* name) {
    DcodeTable* t = tableOf(w);
    const CapDef* def = t && name ? Obj_FindCapDef(workingLibrary(w), name) : nullptr;
    // All entries of the definition get their new sizes before Dcode_RefreshCustom runs on the
    // table. An unknown name leaves the table untouched.
    for (int32_t i = def ? t->FindCustom(def) : -1; i >= 0; i = t->FindCustomNext(i, def))
        sizeByDefinition(w, t->GetAperture(i));
    if (def) Dcode_RefreshCustom(t, def);
}

CvtApEntry Cvt_ApGetEntry(Workspace* w, int32_t index) {
    CvtApEntry e;
    const DcodeTable* t = tableOf(w);
    if (!t || !validIndex(index) || t->IsUndefinedAt(index)) return e;
    const Aperture* ap = t->ApertureAt(index);
    e.type = ap->GetType();
    entrySizes(ap, e);
    return e;
}

int Cvt_ApGetType(Workspace* w, int32_t index) { return Cvt_ApGetEntry(w, index).type; }

CapDef* Cvt_ApGetCustomDef(Workspace* w, int32_t index) {
    const DcodeTable* t = tableOf(w);
    return t && validIndex(index) ? t->ApertureAt(index)->GetCustomDef() : nullptr;
}

int Cvt_ApGetTwoSizes(Workspace* w, int32_t index) {
    const CvtApEntry e = Cvt_ApGetEntry(w, index);
    return (e.type == CVT_AP_RECT || e.type == CVT_AP_OBLONG) && e.size1 != e.size2 ? 1 : 0;
}

// Size 1 alone is compared, so an oblong of 20 by 80 counts as 20; for a normalised donut or
// thermal it is the outer size.
int32_t Cvt_ApLargestSize(Workspace* w) {
    const DcodeTable* t = tableOf(w);
    int32_t largest = 0;
    for (int32_t i = 0; t && i <= t->highestDefined && i < CVT_AP_ENTRIES; ++i)
        largest = std::max(largest, Cvt_ApGetEntry(w, i).size1);
    return largest;
}

// The range 10 to 9999 holds 9990 numbers, one for each table index.
int Cvt_ApIsValidDcode(int32_t number) { return number >= 10 && number <= 9999 ? 1 : 0; }

std::string Cvt_ApSizeText(Workspace* w, int32_t index) {
    const CvtApEntry e = Cvt_ApGetEntry(w, index);
    if (e.type == CVT_AP_EMPTY) return "";
    return Units_FormatPairTrimmed(e.size1, e.size2, Units_CurrentUnit(w), Units_CurrentPrecision(w)).text;
}

std::string Cvt_ApShapeText(Workspace* w, int32_t index) {
    const CvtApEntry e = Cvt_ApGetEntry(w, index);
    if (e.type == CVT_AP_CUSTOM) return Obj_CapDefName(Cvt_ApGetCustomDef(w, index));
    // An unused empty entry and a marked one have the same type, so the mark has to be asked for
    // to tell them apart.
    if (e.type == CVT_AP_EMPTY && Cvt_ApGetMark(w, index)) return Cvt_ShapeName(CVT_AP_USED_EMPTY);
    return Cvt_ShapeName(e.type);
}
