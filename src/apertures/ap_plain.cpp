/*
 * Puts plain functions in front of the aperture's virtual methods so that callers may pass a null
 * aperture and get a neutral answer, such as null, 0, false, an empty text or kGeomFar. Most of
 * them test the pointer and forward the call, leaving the result to the aperture's own type. The
 * rest add something of their own: deletion, the choice of mirror kind, the name of a custom
 * aperture and the joined parameter text.
 */
#include "apertures/ap_plain.h"

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "apertures/ap_names.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_thermal.h"
#include "model/aperture_params.h"
#include "model/capdef.h"
#include "model/units.h"

// Ends an aperture by running its destructor and returning its memory by size. Null and the shared
// null aperture are left alone, so callers need not test for either. The result is 0 on every path
// and says nothing about whether anything was freed.
int Ap_Delete(Aperture* ap)
{
    if (!ap || ApBase_IsSharedNull(ap))
        return 0;
    // The size comes from a virtual method, so it has to be read while the object still exists,
    // before the destructor runs.
    int size = ap->ObjectSize();
    if (size <= 0)
        return 0;
    ap->~Aperture();
    Mem_Free(ap, size);
    return 0;
}

Aperture* Ap_Clone(const Aperture* ap) { return ap ? ap->Clone() : nullptr; }
Aperture* Ap_NewGrown(const Aperture* ap, int32_t delta) { return ap ? ap->NewGrown(delta) : nullptr; }
CapDef* Ap_GetCustomDef(const Aperture* ap) { return ap ? ap->GetCustomDef() : nullptr; }
SList* Ap_GetDrawList(const Aperture* ap) { return ap ? ap->GetDrawList() : nullptr; }
SList* Ap_GetOutline(const Aperture* ap) { return ap ? ap->GetOutline() : nullptr; }
PEGeom Ap_GetGeometry(const Aperture* ap) { return ap ? ap->GetGeometry() : nullptr; }
PEGeom Ap_CopyGeometry(const Aperture* ap) { return ap ? ap->CopyGeometry() : nullptr; }

SList* Ap_GetCachedObject(const Aperture* ap)
{
    return ap ? ap->GetCachedObject() : nullptr;
}

// The 0 given for null is also a real code: base shape 0 is "[None]" and modifier 0 the empty
// word.
int Ap_GetBaseShape(const Aperture* ap) { return ap ? ap->GetBaseShape() : 0; }
int Ap_GetModifier(const Aperture* ap) { return ap ? ap->GetModifier() : 0; }
int32_t Ap_GetWidth(const Aperture* ap) { return ap ? ap->GetWidth() : 0; }
int32_t Ap_GetHeight(const Aperture* ap) { return ap ? ap->GetHeight() : 0; }
int32_t Ap_GetHalfWidth(const Aperture* ap) { return ap ? ap->GetHalfWidth() : 0; }
int32_t Ap_GetHalfHeight(const Aperture* ap) { return ap ? ap->GetHalfHeight() : 0; }
int32_t Ap_GetMinSize(const Aperture* ap) { return ap ? ap->GetMinSize() : 0; }
int32_t Ap_GetMaxSize(const Aperture* ap) { return ap ? ap->GetMaxSize() : 0; }
int32_t Ap_GetMinSize2(const Aperture* ap) { return ap ? ap->GetMinSize2() : 0; }
int Ap_IsRectangularPen(const Aperture* ap) { return ap ? ap->IsRectangularPen() : 0; }
double Ap_GetRotation(const Aperture* ap) { return ap ? ap->GetRotation() : 0.0; }

void Ap_ScaleSizes(Workspace* w, Aperture* ap, double percent)
{
    if (ap)
        ap->ScaleSizes(w, percent);
}

// False covers both a null aperture and a size the aperture refused.
bool Ap_SetSizeX(Aperture* ap, int32_t size) { return ap && ap->SetSizeX(size); }
bool Ap_SetSizeY(Aperture* ap, int32_t size) { return ap && ap->SetSizeY(size); }

// True means only that there was an aperture to turn; the method itself reports nothing back.
bool Ap_SetRotation(Aperture* ap, double angle)
{
    if (!ap)
        return false;
    ap->SetRotation(angle);
    return true;
}

bool Ap_Mirror(Aperture* ap, Workspace* w, int kind)
{
    if (!ap)
        return false;
    ap->Mirror(w, kind);
    return true;
}

bool Ap_MirrorAcross(Aperture* ap, Workspace* w, bool inX)
{
    if (!ap)
        return false;
    const int type = ap->GetType();
    // The cornered rectangles and the spoked thermals mirror the x axis with kind 0 (the corners
    // move up and down, the spoke angle is negated); the rest mirror it with kind 1.
    const bool otherWay = type == kApTypeRectRounded || type == kApTypeRectChamfered || type == kApTypeThermal ||
                          type == kApTypeThermalRound;
    // With inX the four types above get kind 1 and the others kind 0; without it the two swap. A
    // chamfered rectangle with inX false therefore gets 0, and a round aperture 1.
    ap->Mirror(w, inX == otherWay ? 1 : 0);
    return true;
}

// Asks only for the verdict: the null buffer of size 0 means no error text is wanted.
bool Ap_Validate(const Aperture* ap) { return ap && ap->Validate(nullptr, 0); }
bool Ap_IsDrawable(const Aperture* ap) { return ap && ap->IsDrawable(); }
bool Ap_IsRectLike(const Aperture* ap) { return ap && ap->IsRectLike(); }
bool Ap_IsOfType(const Aperture* ap, int type) { return ap && ap->IsOfType(type); }
bool Ap_IsRoundShape(const Aperture* ap) { return ap && ap->IsRoundShape(); }
bool Ap_IsCompositeShape(const Aperture* ap) { return ap && ap->IsCompositeShape(); }

bool Ap_ParseDefinition(Workspace* w, Aperture* ap, const ApParamSet* definition, char* error, int size)
{
    return ap && ap->ParseDefinition(w, definition, error, size);
}

// The first aperture's type decides what equal means, since its method makes the comparison. Two
// null pointers do not count as equal.
bool Ap_IsEqualTo(const Aperture* a, const Aperture* b) { return a && b && a->IsEqualTo(b); }

bool Ap_HitTest(const Aperture* ap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py)
{
    return ap && ap->HitTest(x1, y1, x2, y2, px, py);
}

bool Ap_IsRotationInvariant(const Aperture* ap, int degrees) { return ap && ap->IsRotationInvariant(degrees); }
bool Ap_Equals(const Aperture* a, const Aperture* b) { return a && b && a->IsEqualTo(b); }
// Not the plain opposite of Ap_Equals: when either aperture is null both functions answer false,
// so a false here does not prove that the two are equal.
bool Ap_Differs(const Aperture* a, const Aperture* b) { return a && b && !a->IsEqualTo(b); }

// Null gives -1 here rather than 0, so it cannot be mistaken for index 0.
int32_t Ap_GetLayerCache(Aperture* ap, Layer* layer, int32_t index) { return ap ? ap->GetLayerCache(layer, index) : -1; }
int Ap_OutputClass(const Aperture* ap) { return ap ? ap->OutputClass() : 1; }

// Null counts as very far away, so a search for the smallest distance passes over it. The nearest
// point is not written in that case.
int32_t Ap_DistanceTo(int32_t px, int32_t py, const Aperture* ap, int32_t ax, int32_t ay, GeomPoint* nearest)
{
    return ap ? ap->DistanceTo(px, py, ax, ay, nearest) : kGeomFar;
}

int32_t Ap_ClearanceTo(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                       GeomPoint* onA, GeomPoint* onB)
{
    if (!a || !b)
        return kGeomFar;
    // The method takes the other aperture's position and contact point before its own, so both
    // pairs are swapped here. Passing them straight through would measure each shape at the
    // other's place. When either aperture is null, onA and onB stay unwritten.
    return a->ClearanceTo(b, bx, by, ax, ay, onB, onA);
}

GeomPoint Ap_GetContactPoint(const Aperture* ap, int32_t x, int32_t y)
{
    // With no shape to touch, the contact point is the given position itself.
    return ap ? ap->GetContactPoint(x, y) : GeomPoint{x, y};
}

void Ap_SetCustomDef(Aperture* ap, CapDef* def)
{
    if (ap)
        ap->SetCustomDef(def);
}

void Ap_ReleaseLayerCache(Aperture* ap)
{
    if (ap)
        ap->ReleaseLayerCache();
}

void Ap_ReleaseCachedObjectOf(Aperture* ap)
{
    if (ap)
        ap->ReleaseCachedObject();
}

// A null aperture leaves the buffer exactly as it was, so a caller that may pass null has to put a
// text in it first. The long name and the definition text below behave the same way.
void Ap_ShortName(const Aperture* ap, char* out, int size, int unit, int precision)
{
    if (ap)
        ap->ShortName(out, size, unit, precision);
}

void Ap_LongName(const Aperture* ap, char* out, int size, int unit, int precision)
{
    if (ap)
        ap->LongName(out, size, unit, precision);
}

void Ap_DefinitionText(const Aperture* ap, char* out, int size, int unit, int precision)
{
    if (ap)
        ap->DefinitionText(out, size, unit, precision);
}

// Calls the same method as Ap_SetSizeX but drops its answer, so the caller does not learn of a
// refused size.
void Ap_SetSizeXBase(Aperture* ap, int32_t size)
{
    if (ap)
        ap->SetSizeX(size);
}

void Ap_SetSizeYBase(Aperture* ap, int32_t size)
{
    if (ap)
        ap->SetSizeY(size);
}

void Ap_DescribeParameters(const Aperture* ap, ApParamDesc* table)
{
    if (ap && table)
        ap->DescribeParameters(table);
}

bool Ap_ApplyParameters(Aperture* ap, const ApParamDesc* table) { return ap && table && ap->ApplyParameters(table); }

const char* Ap_GetFullTypeName(const Aperture* ap) { return ap ? Ap_TypeFullName(ap->GetType()) : ""; }
const char* Ap_GetTypeText(const Aperture* ap) { return ap ? Ap_TypeNameText(ap->GetType()) : ""; }

const char* Ap_GetTypeText2(const Aperture* ap)
{
    if (!ap)
        return "";
    // Types other than custom use their catalogue name. A custom aperture goes by the name of its
    // definition, and when that is null or empty by the English type name, not the catalogue one.
    if (ap->GetType() != kApTypeCustom)
        return Ap_GetTypeText(ap);
    const char* name = Obj_CapDefName(ap->GetCustomDef());
    return name && name[0] ? name : Ap_GetFullTypeName(ap);
}

const char* Ap_GetTypeLabel(const Aperture* ap) { return ap ? Ap_TypeLabelText(ap->GetType()) : ""; }
const char* Ap_GetBaseShapeName(const Aperture* ap) { return ap ? Ap_BaseShapeWord(ap->GetBaseShape()) : ""; }
const char* Ap_GetBaseShapeText(const Aperture* ap) { return ap ? Ap_BaseShapeText(ap->GetBaseShape()) : ""; }
const char* Ap_GetModifierName(const Aperture* ap) { return ap ? Ap_ModifierWord(ap->GetModifier()) : ""; }
const char* Ap_GetModifierText(const Aperture* ap) { return ap ? Ap_ModifierText(ap->GetModifier()) : ""; }

namespace {

// Whole numbers ignore unit and precision, and lengths are converted to the user's unit first. Any
// other kind is held in hundredths: 2250 stands for 22.5, and dividing by 100.0 rather than 100
// keeps the fraction.
UnitsText formatParameter(const ApParamDesc& table, int i, int unit, int precision)
{
    UnitsText piece = {};
    int32_t value = table.values[i];
    if (table.kinds[i] == kApParamWhole)
        Str_Format(piece.text, sizeof piece.text, "%d", value);
    else if (table.kinds[i] == kApParamLength)
        piece = Units_FormatFixed(Units_ToUser(value, unit), precision);
    else
        piece = Units_FormatFixed(value / 100.0, precision);
    return piece;
}

} // namespace

// Joins the values the aperture describes with colons, in table order, for example 50:10:0. The
// buffer is emptied before the null test, so a null aperture gives an empty text. The result is
// the buffer passed in, on every path.
char* Ap_ParameterString(const Aperture* ap, char* out, int capacity, int unit, int precision)
{
    if (!out || capacity <= 0)
        return out;
    out[0] = '\0';
    if (!ap)
        return out;
    ApParamDesc table = {};
    ap->DescribeParameters(&table);
    for (int i = 0; i < table.count; ++i) {
        UnitsText piece = formatParameter(table, i, unit, precision);
        int used = Str_Length(out);
        // A value that does not fit is left out whole, never cut to a misleading shorter number.
        // The loop goes on and its colon is still added if there is room: with capacity 7 the
        // values 50, 12345 and 0 give 50::0, so the last one keeps its place.
        if (used + Str_Length(piece.text) < capacity)
            Str_CopyN(out + used, piece.text, capacity - used);
        used = Str_Length(out);
        if (i + 1 < table.count && used < capacity - 1)
            Str_CopyN(out + used, ":", capacity - used);
    }
    return out;
}
