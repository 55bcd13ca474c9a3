#pragma once
// Flash shapes with a hole, base shape 7 ("Donut"):
//   ApDonut        (type 7, modifier 1) the ring between a circle of diameter `outer` and a hole
//                  of diameter `inner`; it has no rotation.
//   ApDonutSquare  (type 13, modifier 2) the frame between a square of side `outer` and a square
//                  hole of side `inner`, both turned by the rotation.
// The two convert into one another through ConvertToVariant (index 0 round, 1 square).
//
// Distances are signed as for every flash: negative in the copper of the ring, positive outside
// it, which includes the hole (there the distance to the inner edge).
//
// Catalogue texts: module 817 for the round donut (its validation serves both), 837 for the
// square one.
#include <cstdint>

#include "model/aperture_base.h"

constexpr int kApTypeDonut = 7;
constexpr int kApTypeDonutSquare = 13;
constexpr int32_t kApDonutOuterDefault = 1016000; // 80 mil
constexpr int32_t kApDonutInnerDefault = 762000;  // 60 mil
constexpr int32_t kApDonutMinGrownHole = 127000;  // 10 mil: a smaller grown hole is dropped

class ApDonut : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApDonut() = default;
    ApDonut(const ApDonut& other) = default;
    ApDonut(int32_t outerSize, int32_t innerSize) : outer(outerSize), inner(innerSize) {}

    int GetType() const override { return kApTypeDonut; }
    int GetBaseShape() const override { return 7; }
    int GetModifier() const override { return 1; }
    int32_t GetSizeX() const override { return outer; }
    int32_t GetSizeY() const override { return outer; }
    int32_t GetMinSize() const override { return outer; }
    int32_t GetMaxSize() const override { return outer; }
    int32_t GetMinSize2() const override { return inner; }
    double GetRotation() const override { return 0.0; }
    bool IsRoundShape() const override { return true; }
    bool IsRotationInvariant(int) const override { return true; }

    void SetRotation(double) override {}
    // Both set `outer`.
    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override { return SetSizeX(value); }
    bool SetInner(int32_t value);
    void ScaleSizes(Workspace* w, double percent) override;

    // The ring with its hole.
    PEGeom GetGeometry() const override;
    // The outer circle alone, without the hole.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    PEGeom CopyGeometry() const override;
    SList* GetOutlineDrawList() const override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    // A grown hole below 10 mil is dropped: a round (square) aperture of the outer size comes back.
    Aperture* NewGrown(int32_t delta) const override;
    Aperture* ConvertToVariant(int index) override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    // Both sizes, or one with the other derived (inner = 0.75 outer, truncated both ways).
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    // True when the ring meets the box outline: a window wholly inside the hole is no hit.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    // As a round aperture of the outer size.
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    // A point in the middle of the copper ring.
    GeomPoint GetContactPoint(int32_t x, int32_t y) const override;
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
    int ObjectSize() const override { return static_cast<int>(sizeof(ApDonut)); }

    int32_t outer = kApDonutOuterDefault;
    int32_t inner = kApDonutInnerDefault;

protected:
    virtual bool IsSquare() const { return false; }
    int TextModule() const { return IsSquare() ? 837 : 817; }
    // The signed distances from (px, py) to the outer edge (rc) and to the inner edge (c) of the
    // shape flashed at (ax, ay), each negative inside its own outline, with the nearest points.
    virtual void MeasureEdges(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t* rc, GeomPoint* onOuter,
                              int32_t* c, GeomPoint* onInner) const;
};

class ApDonutSquare : public ApDonut {
public:
    SList* GetCachedObject() const override;
    ApDonutSquare() = default;
    ApDonutSquare(const ApDonutSquare& other) = default;
    ApDonutSquare(int32_t outerSize, int32_t innerSize) : ApDonut(outerSize, innerSize) {}

    int GetType() const override { return kApTypeDonutSquare; }
    int GetModifier() const override { return 2; }
    double GetRotation() const override { return rotation; }
    bool IsRoundShape() const override { return false; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 90 == 0; }
    // Rebuilds the caches like every other rotation change.
    void SetRotation(double angle) override { Aperture::SetRotation(angle); }

    // The outer square minus the inner one, turned.
    PEGeom GetGeometry() const override;
    // The turned outer square alone.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    PEGeom CopyGeometry() const override;
    // The outer square as one unfilled closed line, turned with the shape.
    SList* GetOutlineDrawList() const override;

    bool ApplyParameters(const ApParamDesc* table) override;
    Aperture* Clone() const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // As a square aperture of the outer size with this rotation; never negative.
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    GeomPoint GetContactPoint(int32_t x, int32_t y) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteDxf(DxfWriter* writer) const override;
    ContourBlock* WriteContour(ContourBlock** out) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApDonutSquare)); }

    // The corners of a centred square of the side, clockwise from the upper left, turned by the
    // rotation, then a closing copy of the first.
    void SquareCorners(int32_t sideSize, GeomPoint corners[5]) const;

protected:
    bool IsSquare() const override { return true; }
    void MeasureEdges(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t* rc, GeomPoint* onOuter, int32_t* c,
                      GeomPoint* onInner) const override;
};
