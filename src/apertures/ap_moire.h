#pragma once
// Registration marks: the moire (type 21, base shape 15) with five free parameters, the shape of
// the RS-274-X moire primitive, and the target (type 4, base shape 4) of one size with fixed
// proportions. Both are concentric rings about the flash point and a cross of two round-ended
// lines; neither has a corner array.
//
// Moire: ring i (1 .. count) has the outer radius i x (ring width + gap) and the inner radius that
// less the ring width; the outer diameter is D = 2 x count x (ring width + gap); each cross line
// is line length long (round ends included) and line width wide. The count is held at 32 rings
// and every size, D included, below 715,000,000, so a definition from a file or a macro cannot
// make the shape hang, exhaust memory or overflow a coordinate.
//
// Target of size S: one ring between the radii S/6 and S/4, two lines S long and S/12 wide.
//
// Catalogue texts: module 847 the moire, 823 the target.
#include <cstdint>

#include "model/aperture_base.h"

struct ApMarkShape;

constexpr int kApTypeTarget = 4;
constexpr int kApTypeMoire = 21;
// The polygon engine merges the rings' arcs in time that grows steeply beyond a few dozen rings;
// real registration marks have a handful.
constexpr int kApMoireRingMax = 32;
constexpr int32_t kApTargetDefault = 1587500; // 125 mil

class ApMoire : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApMoire() = default;
    ApMoire(const ApMoire& other);

    int GetType() const override { return kApTypeMoire; }
    int GetBaseShape() const override { return 15; }
    // The larger of D and the line length.
    int32_t GetSizeX() const override;
    int32_t GetSizeY() const override { return GetSizeX(); }
    int32_t GetMinSize() const override { return GetSizeX(); }
    int32_t GetMaxSize() const override { return GetSizeX(); }
    int32_t GetMinSize2() const override { return GetSizeX(); }
    bool IsRotationInvariant(int degrees) const override { return degrees % 90 == 0; }

    int32_t GetRingThickness() const { return ringWidth; }
    int32_t GetRingGap() const { return ringGap; }
    int32_t GetRingCount() const { return ringCount; }
    int32_t GetCrossWidth() const { return lineWidth; }
    int32_t GetCrossLength() const { return lineLength; }
    int64_t OuterDiameter() const; // D

    // Every size scaled by value / GetSizeX (truncated); a moire of no size takes the carry-over
    // proportions of the value. False outside 0..715,000,000.
    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
    void ScaleSizes(Workspace* w, double percent) override;

    SList* GetDrawList() const override;
    SList* GetOutlineDrawList() const override;
    PEGeom GetGeometry() const override;
    // From the sizes where they tell it, else the engine's bounds of the geometry.
    Box GetExtents() const override;
    PEGeom CopyGeometry() const override;
    // The disc of the rings' outer radius; the mark itself when it has no rings.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    void DescribeParameters(ApParamDesc* table) const override;
    // Refuses (false, nothing changed) what Validate would refuse, so that a dialog or a macro
    // cannot ask for a billion rings.
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    // A moire scaled to the grown outer size, or a round aperture of that size when a scaled size
    // would fall below 127 units.
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    // Leaves the moire as it was when the definition fails.
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApMoire)); }

    int32_t ringWidth = 127000;
    int32_t ringGap = 254000;
    int32_t ringCount = 4;
    int32_t lineWidth = 127000;
    int32_t lineLength = 3175000;

private:
    ApMarkShape Mark() const;
    void TakeProportionsOf(int32_t length); // line length; widths a 20th, gap a 10th
};

class ApTarget : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApTarget() = default;
    ApTarget(const ApTarget& other) : Aperture(other), size(other.size) {}

    int GetType() const override { return kApTypeTarget; }
    int GetBaseShape() const override { return 4; }
    int32_t GetSizeX() const override { return size; }
    int32_t GetSizeY() const override { return size; }
    int32_t GetMinSize() const override { return size; }
    int32_t GetMaxSize() const override { return size; }
    int32_t GetMinSize2() const override { return size; }
    int OutputClass() const override { return 4; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 90 == 0; }

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override { return SetSizeX(value); }
    void ScaleSizes(Workspace* w, double percent) override;

    SList* GetDrawList() const override;
    SList* GetOutlineDrawList() const override;
    PEGeom GetGeometry() const override;
    Box GetExtents() const override; // as the moire's
    PEGeom CopyGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override; // the disc of radius S/4

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    // Leaves the target as it was when the definition fails.
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    // Named as the moire of one ring that has its shape.
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int WriteDxf(DxfWriter* writer) const override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApTarget)); }

    int32_t size = kApTargetDefault;

private:
    ApMarkShape Mark() const;
};
