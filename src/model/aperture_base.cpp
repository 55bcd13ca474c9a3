// The shared bodies of the aperture operations that need no geometry engine, the rebuild of the
// caches, the clearance precedence and the D-code numbering.
#include "model/aperture_base.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/str_text.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/model_services.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

// Indexed by type code 0 to 29; the lower value measures a pair of different types.
constexpr int kPrecedence[kApTypeCount] = {-1, 0,  1,  2,  15, 15, 15, 10, 7,  8,  9,  15, 3,  10, 15,
                                           11, 4,  15, 5,  5,  5,  15, 15, 7,  15, 15, 15, 15, 6,  0};

// Compares plain differences with no wrap-around: 0 and 360 are 360 apart, so a caller that wants
// equivalent turns to match must test each of them.
bool nearAngle(double a, double b) { return std::fabs(a - b) <= kApAngleTolerance; }

} // namespace

// The derived part of the object is already destroyed here, so the virtual releases that
// ApBase_ReleaseCaches calls run the Aperture bodies, not a shape's overrides.
Aperture::~Aperture() { ApBase_ReleaseCaches(this); }

int32_t Aperture::GetWidth() const
{
    Box b = GetExtents();
    return b.xmax - b.xmin;
}

int32_t Aperture::GetHeight() const
{
    Box b = GetExtents();
    return b.ymax - b.ymin;
}

int32_t Aperture::GetHalfWidth() const { return GetWidth() / 2; }
int32_t Aperture::GetHalfHeight() const { return GetHeight() / 2; }

int32_t Aperture::GetMinSize() const
{
    int32_t x = GetSizeX();
    int32_t y = GetSizeY();
    return x < y ? x : y;
}

int32_t Aperture::GetMaxSize() const
{
    int32_t x = GetSizeX();
    int32_t y = GetSizeY();
    return x > y ? x : y;
}

// The model services destroy the object, since its type is opaque here. Clearing the pointer makes
// a second release harmless, which matters because both a rebuild and the destructor come through
// here.
void Aperture::ReleaseDisplayObject()
{
    if (displayObject)
        Model_Services().releaseDisplayObject(this, displayObject);
    displayObject = nullptr;
}

void Aperture::ReleaseCachedObject()
{
    if (cachedObject)
        Model_Services().releaseCachedObject(this, cachedObject);
    cachedObject = nullptr;
}

SList* Aperture::GetCachedObject() const
{
    // GetDrawList may fill its own cache on the way, so this const call can build two caches.
    if (!cachedObject)
        cachedObject = Model_Services().itemsToGeomList(GetDrawList());
    return cachedObject;
}

void Aperture::SetRotation(double angle)
{
    // An exact comparison, not nearAngle: even a tiny change is stored and rebuilt, while setting
    // the same value again keeps the caches.
    if (angle == rotation)
        return;
    rotation = angle;
    ApBase_Rebuild(this);
}

// Rebuilds every cache rather than only the corner array, so a mirrored aperture never keeps the
// geometry or draw list of its old rotation.
void Aperture::Mirror(Workspace*, int kind)
{
    // The result is not reduced into 0 to 360: a rotation of 270 becomes -270 for kind 1 and -90
    // for any other kind. Code that reads rotation must accept negative angles.
    rotation = kind == 1 ? -rotation : 180.0 - rotation;
    ApBase_Rebuild(this);
}

bool Aperture::Validate(char* error, int size) const
{
    if (error && size > 0)
        error[0] = '\0';
    return true;
}

// Only the type, the two sizes and the rotation are compared, so a shape with further parameters
// needs its own override to tell them apart.
bool Aperture::IsEqualTo(const Aperture* other) const
{
    return other && other->GetType() == GetType() && other->GetSizeX() == GetSizeX() &&
           other->GetSizeY() == GetSizeY() && nearAngle(other->GetRotation(), GetRotation());
}

void Aperture::DefinitionText(char* out, int size, int, int) const
{
    if (out && size > 0)
        out[0] = '\0';
}

bool Aperture::ParseDefinition(Workspace*, const ApParamSet*, char* error, int size)
{
    if (error && size > 0)
        error[0] = '\0';
    return false;
}

int Aperture::ShortName(char* out, int size, int, int) const
{
    if (out && size > 0)
        out[0] = '\0';
    return 1;
}

int Aperture::LongName(char* out, int size, int, int) const
{
    if (out && size > 0)
        out[0] = '\0';
    return 1;
}

bool Aperture::AppendRotationSuffix(char* name, int size) const
{
    // Negative quarter turns are listed because nearAngle does not wrap and Mirror can produce
    // them.
    for (double quarter : {0.0, 90.0, -270.0, 180.0, -180.0, 270.0, -90.0})
        if (nearAngle(rotation, quarter))
            return true;
    if (!name || size <= 0)
        return false;
    char suffix[24];
    // The cast drops the fraction, so a rotation of 45.7 adds "_45".
    std::snprintf(suffix, sizeof suffix, "_%d", static_cast<int>(Geom_NormalizeAngle(rotation, 360.0)));
    int used = Str_Length(name);
    // Without room for at least one more character before the terminator, the name stays as it is.
    // The answer is still false, because it reports that the rotation needs a suffix, not that one
    // was written.
    if (used < size - 1)
        Str_CopyN(name + used, suffix, size - used);
    return false;
}

// For example, type 9 (precedence 8) defers to type 1 (precedence 0), but not the reverse. With
// equal values, such as types 1 and 29 at 0, neither side defers.
bool Aperture::DefersTo(const Aperture* other) const
{
    return other && other->GetType() != GetType() &&
           ApBase_ClearancePrecedence(other->GetType()) < ApBase_ClearancePrecedence(GetType());
}

void ApBase_ReleaseCaches(Aperture* ap)
{
    if (!ap)
        return;
    ap->ReleaseCachedObject();
    if (ap->geometry)
        Poly_DeleteGeom(ap->geometry);
    ap->geometry = nullptr;
    // Both geometries are deleted separately, so trueGeometry must never hold the same pointer as
    // geometry. A shape whose geometry serves for both leaves this field null.
    if (ap->trueGeometry)
        Poly_DeleteGeom(ap->trueGeometry);
    ap->trueGeometry = nullptr;
    Item_FreeList(ap->drawList);
    ap->drawList = nullptr;
    Item_FreeList(ap->outlineList);
    ap->outlineList = nullptr;
    Str_Free(&ap->macroName);
    ap->ReleaseDisplayObject();
    ap->extents = kGeomEmptyBox;
}

void ApBase_HoldRebuild(Aperture* ap)
{
    if (ap)
        ++ap->rebuildHeld;
}

void ApBase_ReleaseRebuild(Aperture* ap)
{
    // The order of the tests matters: the count drops only when a hold exists, and holds may nest.
    // With two holds, the first release takes the count from 2 to 1 and returns; the second
    // reaches 0 and rebuilds if a change was noted.
    if (!ap || ap->rebuildHeld <= 0 || --ap->rebuildHeld > 0 || !ap->rebuildDue)
        return;
    ap->rebuildDue = false;
    // The box is copied out and the pending state cleared before the rebuild, which now runs at
    // once because the count is 0.
    const Box due = ap->dueExtents;
    ap->dueExtents = kGeomEmptyBox;
    ApBase_Rebuild(ap, &due);
}

namespace {

// The common first half of both rebuilds. Unlike ApBase_ReleaseCaches it leaves macroName alone,
// and it runs UpdateShape so that derived data matches the new parameters before anything is built
// from it.
void dropRebuiltCaches(Aperture* ap)
{
    Item_FreeList(ap->drawList);
    ap->drawList = nullptr;
    if (ap->geometry)
        Poly_DeleteGeom(ap->geometry);
    ap->geometry = nullptr;
    if (ap->trueGeometry)
        Poly_DeleteGeom(ap->trueGeometry);
    ap->trueGeometry = nullptr;
    ap->ReleaseDisplayObject();
    Item_FreeList(ap->outlineList);
    ap->outlineList = nullptr;
    ap->ReleaseCachedObject();
    ap->ReleaseLayerCache();
    ap->UpdateShape();
    ap->extents = kGeomEmptyBox;
}

} // namespace

void ApBase_Rebuild(Aperture* ap, const Box* extents)
{
    if (!ap)
        return;
    if (ap->rebuildHeld > 0) {
        // Only the last change's box is the shape's.
        ap->rebuildDue = true;
        // A change that brings no box also erases the box of an earlier one, which would describe
        // outdated parameters.
        ap->dueExtents = extents ? *extents : kGeomEmptyBox;
        return;
    }
    dropRebuiltCaches(ap);
    // A box with xmin above xmax counts as none, so a release whose last change gave no box has
    // its extents computed from the shape.
    if (extents && extents->xmin <= extents->xmax)
        ap->extents = *extents;
    ap->GetExtents();
}

bool ApBase_RebuildValid(Aperture* ap, char* error, int size)
{
    if (!ap)
        return false;
    if (ap->rebuildHeld > 0) {
        ap->rebuildDue = true;
        ap->dueExtents = kGeomEmptyBox;
        return ap->Validate(error, size);
    }
    // The old caches are gone even when validation then fails, and the extents stay the empty box
    // until someone asks for them.
    dropRebuiltCaches(ap);
    if (!ap->Validate(error, size))
        return false;
    ap->GetExtents();
    return true;
}

int ApBase_ClearancePrecedence(int type)
{
    if (type < 0 || type >= kApTypeCount)
        return 15;
    return kPrecedence[type];
}

Aperture* ApBase_NullAperture()
{
    // Process-wide: the one null aperture that every empty D-code entry of every table shares.
    static ApNull instance;
    return &instance;
}

bool ApBase_IsSharedNull(const Aperture* ap) { return ap && ap == ApBase_NullAperture(); }

int ApBase_GetType(const Aperture* ap) { return ap ? ap->GetType() : 0; }
int32_t ApBase_GetSizeX(const Aperture* ap) { return ap ? ap->GetSizeX() : 0; }
int32_t ApBase_GetSizeY(const Aperture* ap) { return ap ? ap->GetSizeY() : 0; }
Box ApBase_GetExtents(const Aperture* ap) { return ap ? ap->GetExtents() : Box{0, 0, 0, 0}; }

// The ranges are tested in ascending order, so each offset applies only to what the earlier tests
// left: 9 gives 19, 10 gives 70, 12 gives 20, 23 gives 73, 24 gives 30 and 64 gives 74.
int32_t ApBase_DcodeIndexToNumber(int32_t index)
{
    if (index < 0)
        return -1;
    if (index <= 9)
        return index + 10;
    if (index <= 11)
        return index + 60;
    if (index <= 21)
        return index + 8;
    if (index <= 23)
        return index + 50;
    if (index <= 63)
        return index + 6;
    return index + 10;
}

int32_t ApBase_DcodeNumberToIndex(int32_t number)
{
    if (number < 10 || number > 9999)
        return -1;
    if (number <= 19)
        return number - 10;
    // D70 to D73 need their own cases before the final return: 70 - 10 would give 60, the index
    // that already belongs to D66. The highest number, 9999, gives 9989, the last index within
    // kDcodeCapacity.
    if (number == 70 || number == 71)
        return number - 60;
    if (number <= 29)
        return number - 8;
    if (number == 72 || number == 73)
        return number - 50;
    if (number <= 69)
        return number - 6;
    return number - 10;
}
