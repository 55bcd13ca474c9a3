#pragma once
// The null-safe plain functions through which the program reaches apertures. Each forwards to
// the aperture's operation of the same name and gives the stated answer for a null aperture (for
// two-aperture functions, when either is null). Out points and boxes may be null.
#include <cstdint>

#include "model/aperture_base.h"

struct ApParamDesc;
struct ApParamSet;

// Destroys an aperture made by the factory or a copy (never the shared null aperture); 0.
int Ap_Delete(Aperture* ap);

Aperture* Ap_Clone(const Aperture* ap);
Aperture* Ap_NewGrown(const Aperture* ap, int32_t delta);
CapDef* Ap_GetCustomDef(const Aperture* ap);
SList* Ap_GetDrawList(const Aperture* ap);
SList* Ap_GetOutline(const Aperture* ap); // new list for the caller
PEGeom Ap_GetGeometry(const Aperture* ap);
PEGeom Ap_CopyGeometry(const Aperture* ap);
// The aperture's analysis object (a counted list of analysis geometries at the origin, see
// ap_fab_geom.h), built once and owned by the aperture; null for null or when it cannot be made.
SList* Ap_GetCachedObject(const Aperture* ap);

// 0 for null.
int Ap_GetBaseShape(const Aperture* ap);
int Ap_GetModifier(const Aperture* ap);
int32_t Ap_GetWidth(const Aperture* ap);
int32_t Ap_GetHeight(const Aperture* ap);
int32_t Ap_GetHalfWidth(const Aperture* ap);
int32_t Ap_GetHalfHeight(const Aperture* ap);
int32_t Ap_GetMinSize(const Aperture* ap);
int32_t Ap_GetMaxSize(const Aperture* ap);
int32_t Ap_GetMinSize2(const Aperture* ap);
int Ap_IsRectangularPen(const Aperture* ap);
void Ap_ScaleSizes(Workspace* w, Aperture* ap, double percent);
double Ap_GetRotation(const Aperture* ap); // 0.0

// False for null.
bool Ap_SetSizeX(Aperture* ap, int32_t size);
bool Ap_SetSizeY(Aperture* ap, int32_t size);
bool Ap_SetRotation(Aperture* ap, double angle); // true when there was an aperture
bool Ap_Mirror(Aperture* ap, Workspace* w, int kind);
// Mirrors the aperture across the y axis (x becomes -x, inX) or the x axis, whichever kind its
// type takes for that: the rounded and chamfered rectangles and the spoked thermals number their
// kinds the other way round from the rest.
bool Ap_MirrorAcross(Aperture* ap, Workspace* w, bool inX);
bool Ap_Validate(const Aperture* ap);
bool Ap_IsDrawable(const Aperture* ap);
bool Ap_IsRectLike(const Aperture* ap);
bool Ap_IsOfType(const Aperture* ap, int type);
bool Ap_IsRoundShape(const Aperture* ap);
bool Ap_IsCompositeShape(const Aperture* ap);
bool Ap_ParseDefinition(Workspace* w, Aperture* ap, const ApParamSet* definition, char* error, int size);
bool Ap_IsEqualTo(const Aperture* a, const Aperture* b);
bool Ap_HitTest(const Aperture* ap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);
bool Ap_IsRotationInvariant(const Aperture* ap, int degrees);
// a.IsEqualTo(b), false when b is null; Ap_Differs: b present and not equal.
bool Ap_Equals(const Aperture* a, const Aperture* b);
bool Ap_Differs(const Aperture* a, const Aperture* b);

int32_t Ap_GetLayerCache(Aperture* ap, Layer* layer, int32_t index); // -1
int Ap_OutputClass(const Aperture* ap);                            // 1

// 715,000,000 for null, with the out points untouched.
int32_t Ap_DistanceTo(int32_t px, int32_t py, const Aperture* ap, int32_t ax, int32_t ay, GeomPoint* nearest);
// a.ClearanceTo(b, bx, by, ax, ay, out on b, out on a).
int32_t Ap_ClearanceTo(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by,
                       GeomPoint* onA, GeomPoint* onB);
// Whether a flashed at (ax, ay) and b flashed at (bx, by) overlap, with the spacing (715,000,000
// and false for a null aperture) and the nearest points. Touching (spacing 0) is an overlap only
// when one covers the other.
bool Ap_Overlap(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by, GeomPoint* onA,
                GeomPoint* onB, int32_t* spacing);
// The spacing between the outline of b flashed at (bx, by) lying within a flashed at (ax, ay)
// and a's outline: the width of the ring a leaves around b, with a point on each outline; false
// (spacing 715,000,000) for a null aperture or when b does not lie within a.
bool Ap_RingWidth(const Aperture* a, const Aperture* b, int32_t ax, int32_t ay, int32_t bx, int32_t by, GeomPoint* onA,
                  GeomPoint* onB, int32_t* spacing);
GeomPoint Ap_GetContactPoint(const Aperture* ap, int32_t x, int32_t y); // (x, y)

// Nothing happens for null.
void Ap_SetCustomDef(Aperture* ap, CapDef* def);
void Ap_ReleaseLayerCache(Aperture* ap);
void Ap_ReleaseCachedObjectOf(Aperture* ap);
void Ap_ShortName(const Aperture* ap, char* out, int size, int unit, int precision);
void Ap_LongName(const Aperture* ap, char* out, int size, int unit, int precision);
void Ap_DefinitionText(const Aperture* ap, char* out, int size, int unit, int precision);
void Ap_SetSizeXBase(Aperture* ap, int32_t size);
void Ap_SetSizeYBase(Aperture* ap, int32_t size);
void Ap_DescribeParameters(const Aperture* ap, ApParamDesc* table);
bool Ap_ApplyParameters(Aperture* ap, const ApParamDesc* table);

// Names of the aperture's type, base shape and modifier (the empty text for null).
const char* Ap_GetFullTypeName(const Aperture* ap);
const char* Ap_GetTypeText(const Aperture* ap);
// The name shown in lists: a custom aperture's definition name (its full type name when the
// definition has none), otherwise the catalogue type name.
const char* Ap_GetTypeText2(const Aperture* ap);
const char* Ap_GetTypeLabel(const Aperture* ap);
const char* Ap_GetBaseShapeName(const Aperture* ap);
const char* Ap_GetBaseShapeText(const Aperture* ap);
const char* Ap_GetModifierName(const Aperture* ap);
const char* Ap_GetModifierText(const Aperture* ap);

// The parameters the aperture describes, joined by ":": kind 0 with "%d", kind 1 as a length in
// the unit with the precision's decimals, other kinds as hundredths; pieces are appended only
// while the text stays shorter than the capacity. Empty for null.
char* Ap_ParameterString(const Aperture* ap, char* out, int capacity, int unit, int precision);
