/*
 * Offers the D-code table as free functions that test the table pointer first and answer a neutral
 * value such as -1, 0 or false without one. Table operations are forwarded to the table's methods.
 * Queries about one entry fetch its aperture and pass the pointer, which may be null, to the
 * aperture helpers. Scans run from index 0 to highestDefined and also meet undefined entries,
 * which are apertures of type kApTypeNull. The last function decides which aperture a drawing
 * attribute stands for.
 */
#include "apertures/dcode_plain.h"

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_temp.h"
#include "model/capdef.h"
#include "model/draw_attr.h"

namespace {

const Aperture* at(const DcodeTable* t, int32_t index) { return t ? t->GetAperture(index) : nullptr; }

Aperture* atMutable(DcodeTable* t, int32_t index) { return t ? t->GetAperture(index) : nullptr; }

// Calls fn for the indexes 0 to highestDefined, undefined entries in between included, so fn must
// cope with a null-type aperture. A null table or a highestDefined of -1 gives no call at all.
template <class Fn>
void eachDefined(DcodeTable* t, Fn fn)
{
    for (int32_t i = 0; t && i <= t->highestDefined; ++i)
        fn(t->ApertureAt(i));
}

} // namespace

int32_t Dcode_Add(DcodeTable* t, const Aperture* ap) { return t ? t->Add(ap) : -1; }
int32_t Dcode_FindEqual(const DcodeTable* t, const Aperture* ap, int32_t skip) { return t ? t->FindEqual(ap, skip) : -1; }
int32_t Dcode_FindOrAdd(DcodeTable* t, const Aperture* ap, int32_t skip) { return t ? t->FindOrAdd(ap, skip) : -1; }
// Has three answers: 1 placed, 0 refused, -1 no table. As -1 is nonzero too, a caller must compare
// with 1 and not test for truth.
int Dcode_PutAt(DcodeTable* t, int32_t index, Aperture** p) { return t ? (t->PutAt(index, p) ? 1 : 0) : -1; }
Aperture* Dcode_GetAperture(const DcodeTable* t, int32_t index) { return t ? t->GetAperture(index) : nullptr; }
bool Dcode_Remove(DcodeTable* t, int32_t index) { return t && t->Remove(index); }
int32_t Dcode_FindCustom(const DcodeTable* t, const CapDef* def) { return t ? t->FindCustom(def) : -1; }

int32_t Dcode_FindCustomNext(const DcodeTable* t, int32_t index, const CapDef* def)
{
    return t ? t->FindCustomNext(index, def) : -1;
}

bool Dcode_IsUsed(const DcodeTable* t, int32_t index) { return t && t->IsUsed(index); }
int Dcode_MarkUsed(DcodeTable* t, int32_t index) { return t ? t->MarkUsed(index) : 0; }
bool Dcode_IsValidIndex(const DcodeTable* t, int32_t index) { return t && t->IsValidIndex(index); }
bool Dcode_IsValidDcode(const DcodeTable* t, int32_t number) { return t && t->IsValidDcode(number); }
int32_t Dcode_FirstFreeIndex(const DcodeTable* t) { return t ? t->FirstFreeIndex() : -1; }
int32_t Dcode_FirstUsedUndefined(const DcodeTable* t) { return t ? t->FirstUsedUndefined() : -1; }

// Drops the used marks as well as the apertures, whereas Dcode_ClearUsed drops the marks alone.
void Dcode_Clear(DcodeTable* t)
{
    if (!t)
        return;
    t->ClearUsedAll();
    t->ClearAll();
}

void Dcode_ClearUsed(DcodeTable* t)
{
    if (t)
        t->ClearUsedAll();
}

bool Dcode_SetCapacity(DcodeTable* t, int32_t count) { return t && t->SetCapacity(count); }

// The 1 only says that there was a table to work on, not that an entry was removed.
int Dcode_RemoveUnused(DcodeTable* t)
{
    if (!t)
        return 0;
    t->RemoveUnused();
    return 1;
}

bool Dcode_ReleaseDisplayObjects(DcodeTable* t) { return t && t->ReleaseDisplayObjects(); }

// Without a table x and y are left as they were, so the caller should set them beforehand.
void Dcode_MaxSizes(const DcodeTable* t, int32_t* x, int32_t* y)
{
    if (t)
        t->MaxSizes(x, y);
}

void Dcode_RefreshCustom(DcodeTable* t, const CapDef* def)
{
    if (t)
        t->RefreshCustom(def);
}

// Looks at definitions only: a table with used marks but no aperture still counts as empty.
bool Dcode_IsEmpty(const DcodeTable* t) { return !t || t->highestDefined == -1; }
int32_t Dcode_HighestUsedIndex(const DcodeTable* t) { return t ? t->highestUsed : -1; }

int32_t Dcode_HighestIndex(const DcodeTable* t)
{
    if (!t)
        return -1;
    // A D-code can be used without being defined, so either limit may be the higher one: with 12
    // defined and 20 used as the highest indexes, the answer is 20.
    return t->highestDefined > t->highestUsed ? t->highestDefined : t->highestUsed;
}

// True only for an entry that exists and has the null type. A null table, or an index for which
// the table returns no aperture, gives false.
bool Dcode_IsUndefined(const DcodeTable* t, int32_t index)
{
    const Aperture* ap = at(t, index);
    return ap && ap->GetType() == kApTypeNull;
}

// A plain negation, so it is also true when there is no aperture to look at. Check the index
// first, as Dcode_IsUsedOrDefined does.
bool Dcode_IsDefined(const DcodeTable* t, int32_t index) { return !Dcode_IsUndefined(t, index); }
bool Dcode_IsType(const DcodeTable* t, int32_t index, int type) { return Ap_IsOfType(at(t, index), type); }

bool Dcode_IsUsedOrDefined(const DcodeTable* t, int32_t index)
{
    return Dcode_IsUsed(t, index) || (Dcode_IsValidIndex(t, index) && Dcode_IsDefined(t, index));
}

int Dcode_GetType(const DcodeTable* t, int32_t index) { return ApBase_GetType(at(t, index)); }
int Dcode_GetBaseShape(const DcodeTable* t, int32_t index) { return Ap_GetBaseShape(at(t, index)); }
CapDef* Dcode_GetCustomDef(const DcodeTable* t, int32_t index) { return Ap_GetCustomDef(at(t, index)); }
int32_t Dcode_GetSizeX(const DcodeTable* t, int32_t index) { return ApBase_GetSizeX(at(t, index)); }
int32_t Dcode_GetSizeY(const DcodeTable* t, int32_t index) { return ApBase_GetSizeY(at(t, index)); }
int32_t Dcode_GetHeight(const DcodeTable* t, int32_t index) { return Ap_GetHeight(at(t, index)); }
int32_t Dcode_GetMinSize(const DcodeTable* t, int32_t index) { return Ap_GetMinSize(at(t, index)); }
int32_t Dcode_GetMaxSize(const DcodeTable* t, int32_t index) { return Ap_GetMaxSize(at(t, index)); }

int Dcode_GetExtents(const DcodeTable* t, int32_t index, Box* out)
{
    const Aperture* ap = at(t, index);
    // On a 0 result the box is left untouched, so its contents must not be read.
    if (!ap || !out)
        return 0;
    *out = ap->GetExtents();
    return 1;
}

PEGeom Dcode_GetGeometry(const DcodeTable* t, int32_t index) { return Ap_GetGeometry(at(t, index)); }
const char* Dcode_GetTypeText(const DcodeTable* t, int32_t index) { return Ap_GetTypeText(at(t, index)); }
bool Dcode_IsRectLike(const DcodeTable* t, int32_t index) { return Ap_IsRectLike(at(t, index)); }

// A caller passes null for the values it does not want. One lookup serves all three, so they
// describe the same aperture.
void Dcode_GetTypeAndSizes(const DcodeTable* t, int32_t index, int* type, int32_t* x, int32_t* y)
{
    const Aperture* ap = at(t, index);
    if (type)
        *type = ApBase_GetType(ap);
    if (x)
        *x = ApBase_GetSizeX(ap);
    if (y)
        *y = ApBase_GetSizeY(ap);
}

int32_t Dcode_LargestSize(const DcodeTable* t)
{
    // Starting from 0 makes 0 the answer for a null or empty table.
    int32_t largest = 0;
    for (int32_t i = 0; t && i <= t->highestDefined; ++i) {
        int32_t size = t->ApertureAt(i)->GetMaxSize();
        if (size > largest)
            largest = size;
    }
    return largest;
}

int32_t Dcode_LayerCache(DcodeTable* t, int32_t index, Layer* layer)
{
    // The index goes along with the aperture because the helper receives only the aperture
    // pointer, not its place in the table.
    return Ap_GetLayerCache(atMutable(t, index), layer, index);
}

void Dcode_ReleaseLayerCache(DcodeTable* t, int32_t index) { Ap_ReleaseLayerCache(atMutable(t, index)); }

void Dcode_ReleaseLayerCaches(DcodeTable* t)
{
    eachDefined(t, [](Aperture* ap) { ap->ReleaseLayerCache(); });
}

void Dcode_ReleaseCachedObject(DcodeTable* t, int32_t index) { Ap_ReleaseCachedObjectOf(atMutable(t, index)); }

void Dcode_ReleaseCachedObjects(DcodeTable* t)
{
    eachDefined(t, [](Aperture* ap) { ap->ReleaseCachedObject(); });
}

GeomPoint Dcode_ContactPoint(const DcodeTable* t, int32_t index, int32_t x, int32_t y)
{
    return Ap_GetContactPoint(at(t, index), x, y);
}

void Dcode_ListRow(const DcodeTable* t, int32_t index, char* out, int size, int unit, int precision)
{
    if (!t || !out || size <= 0)
        return;
    char name[80] = "";
    Ap_LongName(at(t, index), name, sizeof name, unit, precision);
    // The number is padded on the right to four places so that the names line up: index 0 gives
    // "D10" and three blanks, index 990 gives "D1000" and one blank.
    Str_Format(out, size, "D%-4d %s", ApBase_DcodeIndexToNumber(index), name);
}

int32_t Dcode_FindByCustomName(const DcodeTable* t, const char* name)
{
    if (!t || !name)
        return -1;
    for (int32_t i = 0; i <= t->highestDefined; ++i) {
        const CapDef* def = t->ApertureAt(i)->GetCustomDef();
        // Entries without a custom definition are passed over and case is ignored. If several
        // entries share the definition, for instance at different rotations, the lowest index is
        // answered.
        if (def && Str_CompareNoCase(Obj_CapDefName(def), name) == 0)
            return i;
    }
    return -1;
}

Aperture* Dcode_ApertureOfRecord(Workspace* w, const DrawAttr* attr)
{
    if (!w || !attr)
        return nullptr;
    // An explicit width wins over the aperture index, and 0 counts as explicit. Width 500 with
    // aperture 5 gives a temporary round aperture of 500; width -1 with aperture 5 gives the
    // table's entry 5.
    if (attr->width >= 0)
        return Ap_TempRound(TempAp_Of(w), attr->width);
    Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), attr->aperture);
    // An index without an aperture falls back to a round aperture of size 0, so callers still get
    // something to draw with.
    return ap ? ap : Ap_TempRound(TempAp_Of(w), 0);
}
