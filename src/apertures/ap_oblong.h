#pragma once
// Two-size flash shapes with curved outlines:
//   Oblong   (type 9)  a rectangle with half circles on both short ends (a stadium). Its pen is
//            the smaller size; the end centres lie on the long axis, half the difference of the
//            sizes from the centre (halves truncated), turned by the rotation.
//   Bullet   (type 10) a rectangle with a half circle of diameter `height` on its +X end and a
//            straight -X end (before rotation).
//   Ellipse  (type 17) an ellipse of axes `width` and `height`, kept as 36 outline points
//            clockwise from (width / 2, 0) in steps of 10 degrees (truncated), then turned.
//
// Catalogue texts: module 818 oblong, 846 bullet, 848 ellipse.
#include <cstdint>

#include "apertures/ap_sized.h"

constexpr int kApTypeBullet = 10;
constexpr int kApTypeEllipse = 17;
constexpr int32_t kApOblongWidthDefault = 635000;   // 50 mil
constexpr int32_t kApOblongHeightDefault = 127000;  // 10 mil
constexpr int32_t kApBulletHeightDefault = 317500;  // 25 mil
constexpr int32_t kApEllipseWidthDefault = 1270000; // 100 mil
constexpr int kApEllipsePoints = 36;

class ApOblong : public ApTwoSizes {
public:
    SList* GetCachedObject() const override;
    ApOblong() : ApTwoSizes(kApOblongWidthDefault, kApOblongHeightDefault) {}
    ApOblong(const ApOblong& other) = default;

    int GetType() const override { return kApTypeOblong; }
    int GetBaseShape() const override { return 9; }
    bool IsRectLike() const override { return true; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }

    // Equal sizes: one filled circle; otherwise one line between the end centres drawn with the
    // pen and round ends.
    SList* GetDrawList() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    // The end centres at (px, py); true when the segment between them comes within half the pen
    // of the box outline (so a window crossing the middle of a long oblong counts too).
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // Exact on the half circles and the long sides; negative inside.
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const override;
    int WriteVoltrace2(VtrPadOut* out, int angle) const override;
    int WriteVorlax(FILE* f, int number, int indent, int angle) const override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int WriteDxf(DxfWriter* writer) const override;
    ContourBlock* WriteContour(ContourBlock** out) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApOblong)); }

    // The two end centres turned by the rotation (equal for equal sizes).
    void EndCentres(GeomPoint* first, GeomPoint* second) const;

protected:
    int TextModule() const override { return 818; }
    const char* ShortPrefix() const override { return "oval"; }
    int MismatchText() const override { return 9; }
    int UndefinedText() const override { return 10; }
};

class ApBullet : public ApTwoSizes {
public:
    SList* GetCachedObject() const override;
    ApBullet() : ApTwoSizes(kApOblongWidthDefault, kApBulletHeightDefault) {}
    ApBullet(const ApBullet& other) = default;

    int GetType() const override { return kApTypeBullet; }
    int GetBaseShape() const override { return 10; }
    bool IsRectLike() const override { return true; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 360 == 0; }

    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    // Refuses also a round end wider than the body: 2 x width < height.
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApBullet)); }

protected:
    int TextModule() const override { return 846; }
    const char* ShortPrefix() const override { return "oval_h"; }
    int MismatchText() const override { return 10; }
    int UndefinedText() const override { return 0; }
};

class ApEllipse : public ApTwoSizes {
public:
    ApEllipse() : ApTwoSizes(kApEllipseWidthDefault, kApOblongHeightDefault) {}
    ApEllipse(const ApEllipse& other) = default;

    int GetType() const override { return kApTypeEllipse; }
    int GetBaseShape() const override { return 13; }
    bool IsRectLike() const override { return true; }
    bool IsRoundShape() const override { return true; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }

    // Null when either size is 0.
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApEllipse)); }

protected:
    int TextModule() const override { return 848; }
    const char* ShortPrefix() const override { return "el"; }
    int MismatchText() const override { return 9; }
    int UndefinedText() const override { return 10; }
};

