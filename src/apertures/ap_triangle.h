#pragma once
// The triangle aperture (type 28, base shape 16, no modifier): an isosceles triangle whose bounding
// box is centred on the flash point, the base of width sizeX along y = -sizeY/2 and the apex at
// (0, sizeY/2), the whole turned by the rotation. Corners: lower left, apex, lower right (clockwise,
// y up; halves truncated), then the first again.
//
// Its extents are not symmetric about the flash point, so its half width and half height are the
// farther extents edge from it.
//
// Catalogue texts: module 841.
#include <cstdint>

#include "apertures/ap_corner_shape.h"

constexpr int kApTypeTriangle = 28;
constexpr int32_t kApTriangleDefault = 635000; // 50 mil

class ApTriangle : public ApCornerShape {
public:
    ApTriangle() { UpdateShape(); }
    ApTriangle(const ApTriangle& other) : ApCornerShape(other), sizeX(other.sizeX), sizeY(other.sizeY) {}
    ApTriangle(int32_t w, int32_t h);

    int GetType() const override { return kApTypeTriangle; }
    int GetBaseShape() const override { return 16; }
    int32_t GetSizeX() const override { return sizeX; }
    int32_t GetSizeY() const override { return sizeY; }
    int32_t GetHalfWidth() const override;
    int32_t GetHalfHeight() const override;
    int32_t GetMinSize() const override { return sizeX < sizeY ? sizeX : sizeY; }
    int32_t GetMaxSize() const override { return sizeX < sizeY ? sizeY : sizeX; }
    // Twice the radius of the inscribed circle (the radius truncated).
    int32_t GetMinSize2() const override;
    int GetCornerCount() const override { return 3; }
    int IsRectangularPen() const override { return 1; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 360 == 0; }

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
    void ScaleSizes(Workspace* w, double percent) override;
    void UpdateShape() override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApTriangle)); }

    int32_t sizeX = kApTriangleDefault;
    int32_t sizeY = kApTriangleDefault;
};
