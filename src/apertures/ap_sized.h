#pragma once
// What the two-size flash shapes (oblong, bullet, ellipse, diamond) share, and the helpers of the
// curved and holed shapes: definition lengths read within the size limits, and the hit test of a
// shape known only by its engine geometry.
//
// A two-size shape has `width` (along X before rotation) and `height`; both are internal units in
// 0 to 715,000,000 when valid. Its catalogue module holds the parameter labels (2 width, 3 height)
// and text 1 for a definition without either size.
#include <cstdint>

#include "apertures/ap_shape.h"
#include "model/aperture_base.h"

struct ApParamSet;

// The length of the definition's label in internal units, truncated toward zero, brought into
// -1 .. 715,000,000: a hostile value (huge, negative or not a number) can then neither overflow
// the arithmetic that derives other sizes from it nor pass validation. 0 when absent.
int32_t Ap_DefinitionLength(const ApParamSet* definition, int label);
// A derived size brought into -1 .. 715,000,000 the same way.
int32_t Ap_ClampedSize(double size);

// True when the flash whose engine geometry at the origin is g, placed at (px, py), touches the
// outline of the box with corners (x1, y1) and (x2, y2): a boundary of the flash meets a box edge,
// or the box lies inside the flash's area (holes excluded). A flash wholly inside the box, or a
// box wholly inside a hole, does not touch it. False without geometry.
bool Ap_GeomTouchesBoxOutline(PEGeom g, int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The clearance of a shape without a measure of its own: the other's measure when self defers to
// it, else the shared measure of the base class.
int32_t Ap_DeferOrDefaultClearance(const Aperture* self, const Aperture* other, int32_t ox, int32_t oy, int32_t x,
                                   int32_t y, GeomPoint* onOther, GeomPoint* onThis);

// The shared form of ApplyParameters for two sizes and a rotation: rows 0 and 1 go to the two
// fields, the table's rotation to the aperture; a size outside 0..715,000,000 refuses the table
// with nothing changed; any difference (exact comparison) stores all three and rebuilds.
bool Ap_ApplyTwoSizes(Aperture* ap, int32_t* first, int32_t* second, const ApParamDesc* table);
// Both sizes times percent / 100 (truncated), then rebuilt; nothing for a percent of 0 or less.
void Ap_ScaleTwoSizes(Aperture* ap, int32_t* first, int32_t* second, double percent);
// True when the definition is of the aperture's base shape and modifier; otherwise the module's
// mismatch text (none for 0) is appended to the error buffer and the answer is false.
bool Ap_DefinitionOfShape(const Aperture* ap, const ApParamSet* definition, int module, int mismatch, char* error,
                          int size);
// Carry-over first and second size and rotation.
void Ap_StoreTwoSizes(ApParamDesc* table, int32_t first, int32_t second, double rotation);

class ApTwoSizes : public Aperture {
public:
    int32_t GetSizeX() const override { return width; }
    int32_t GetSizeY() const override { return height; }
    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
    void ScaleSizes(Workspace* w, double percent) override;

    // Both rows (labels 2 and 3 of the module) and the rotation; no variants, no check boxes.
    void DescribeParameters(ApParamDesc* table) const override;
    // A size outside 0..715,000,000 refuses the table; a change of either size or the rotation
    // (exact comparison) stores all three and rebuilds.
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    // A carried height of 0 is derived from the width as a definition with "w" alone derives it.
    void LoadCommonSizes(const ApParamDesc* table) override;

    // "<base shape> w:<width> h:<height> a:<rotation>"; no modifier word.
    void DefinitionText(char* out, int size, int unit, int precision) const override;
    // "w" and "h"; one alone derives the other (see TallDefault); neither replaces the error by
    // text 1 and keeps the sizes; "a" sets the rotation; then rebuilt and validated.
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    // The prefix, the width, "x", the height and the rotation suffix.
    int ShortName(char* out, int size, int unit, int precision) const override;
    // The type label, the width, ":", the height and " a<rotation>" off 0.
    int LongName(char* out, int size, int unit, int precision) const override;

    // NewGeometryAt(0, 0), cached.
    PEGeom GetGeometry() const override;
    // Whether the geometry touches the box outline (Ap_GeomTouchesBoxOutline).
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // Ap_DeferOrDefaultClearance.
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;

    int32_t width = 0;
    int32_t height = 0;

protected:
    ApTwoSizes(int32_t w, int32_t h) : width(w), height(h) {}
    ApTwoSizes(const ApTwoSizes& other) = default;

    virtual int TextModule() const = 0;
    virtual const char* ShortPrefix() const = 0;
    // Texts appended after a mismatching shape and after a failed validation; 0 for none.
    virtual int MismatchText() const = 0;
    virtual int UndefinedText() const = 0;
    // False: a missing height is half the width (a missing width twice the height); true: the
    // other way round (the diamond stands upright).
    virtual bool TallDefault() const { return false; }
    // The message of the first failing check (0 when valid) into the error buffer.
    bool ReportCheck(int number, char* error, int size) const;
    int32_t DerivedHeight(int32_t w) const;
    int32_t DerivedWidth(int32_t h) const;
};

// A new shape of the source's class with both sizes grown (Ap_GrownSize) and the source's
// rotation, rebuilt; null when memory is short.
template <class T>
Aperture* Ap_NewGrownTwoSizes(const T& source, int32_t delta)
{
    T* grown = Ap_Make<T>();
    if (!grown)
        return nullptr;
    grown->width = Ap_GrownSize(source.width, delta);
    grown->height = Ap_GrownSize(source.height, delta);
    grown->rotation = source.rotation;
    ApBase_Rebuild(grown);
    return grown;
}
