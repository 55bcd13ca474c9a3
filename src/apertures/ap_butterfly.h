#pragma once
// Butterfly and diamond flash shapes.
//   ApButterfly        (type 14, base shape 11, modifier 1) two opposite quarters of a disc of
//                      `diameter` that touch at the centre: at rotation 0 the upper left and the
//                      lower right quarter.
//   ApButterflySquare  (type 15, modifier 2) two squares of side `diameter` / 2 in the same
//                      quadrants; `diameter` is then the side of the square the two lobes span.
//   ApDiamond          (type 16, base shape 12) a rhombus with its corners on the axes at half the
//                      width and half the height (truncated), turned by the rotation.
// The butterflies convert into one another through ConvertToVariant (index 0 round, 1 square).
//
// Catalogue texts: module 842 butterfly (its validation serves both), 843 square butterfly,
// 838 diamond.
#include <cstdint>

#include "apertures/ap_sized.h"

constexpr int kApTypeButterfly = 14;
constexpr int kApTypeButterflySquare = 15;
constexpr int kApTypeDiamond = 16;
constexpr int32_t kApButterflyDefault = 635000;     // 50 mil
constexpr int32_t kApDiamondWidthDefault = 317500;  // 25 mil
constexpr int32_t kApDiamondHeightDefault = 635000; // 50 mil

class ApButterfly : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApButterfly() = default;
    ApButterfly(const ApButterfly& other) = default;
    explicit ApButterfly(int32_t size) : diameter(size) {}

    int GetType() const override { return kApTypeButterfly; }
    int GetBaseShape() const override { return 11; }
    int GetModifier() const override { return 1; }
    int32_t GetSizeX() const override { return diameter; }
    int32_t GetSizeY() const override { return diameter; }
    int32_t GetMinSize() const override { return diameter; }
    int32_t GetMaxSize() const override { return diameter; }
    int32_t GetMinSize2() const override { return diameter; }
    bool IsRoundShape() const override { return true; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override { return SetSizeX(value); }
    void ScaleSizes(Workspace* w, double percent) override;

    // The two lobes merged and turned.
    PEGeom GetGeometry() const override;
    // The full circle of the diameter (the clearance envelope), not the lobes.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;
    Aperture* ConvertToVariant(int index) override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    // True when a lobe meets the box outline.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    // A point inside the upper left lobe (before rotation).
    GeomPoint GetContactPoint(int32_t x, int32_t y) const override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApButterfly)); }

    int32_t diameter = kApButterflyDefault;

protected:
    virtual bool IsSquare() const { return false; }
    int TextModule() const { return IsSquare() ? 843 : 842; }
};

class ApButterflySquare : public ApButterfly {
public:
    SList* GetCachedObject() const override;
    ApButterflySquare() = default;
    ApButterflySquare(const ApButterflySquare& other) = default;
    explicit ApButterflySquare(int32_t size) : ApButterfly(size) {}

    int GetType() const override { return kApTypeButterflySquare; }
    int GetModifier() const override { return 2; }
    bool IsRoundShape() const override { return false; }

    PEGeom GetGeometry() const override;
    // The circle through the outer corners of the lobes.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    Aperture* Clone() const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // The nearer lobe answers; inside a lobe the distance is negative.
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    // The smaller clearance of the two lobes, each a square of half the side.
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApButterflySquare)); }

    // The lobe's closed corner array (index 0 upper left, 1 lower right), clockwise from the
    // centre, turned by the rotation.
    void LobeCorners(int lobe, GeomPoint corners[5]) const;

protected:
    bool IsSquare() const override { return true; }
};

class ApDiamond : public ApTwoSizes {
public:
    SList* GetCachedObject() const override;
    ApDiamond() : ApTwoSizes(kApDiamondWidthDefault, kApDiamondHeightDefault) { UpdateShape(); }
    ApDiamond(const ApDiamond& other) = default;
    // The D-code table's form: a size of 0 takes the other one.
    ApDiamond(int32_t w, int32_t h);

    int GetType() const override { return kApTypeDiamond; }
    int GetBaseShape() const override { return 12; }
    // The diameter of the largest circle inside the rhombus.
    int32_t GetMinSize2() const override;
    const GeomPoint* GetCornerPoints() const override { return corners; }
    int GetCornerCount() const override { return 4; }
    int IsRectangularPen() const override { return 1; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }
    void UpdateShape() override;

    SList* GetDrawList() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    int WriteDxf(DxfWriter* writer) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApDiamond)); }

    // Left, top, right, bottom corner (clockwise), turned, then the left one again.
    GeomPoint corners[5] = {};

protected:
    int TextModule() const override { return 838; }
    const char* ShortPrefix() const override { return "di"; }
    int MismatchText() const override { return 9; }
    int UndefinedText() const override { return 10; }
    bool TallDefault() const override { return true; }
};
