#pragma once
// The round aperture (type 1) and the square aperture (type 2): the simplest flash shapes and,
// with the rectangle family, the only ones that may be the pen of draws.
//
// The round is a circle of `diameter` about the flash point; it has no rotation (GetRotation is
// always 0 and SetRotation changes nothing). The square has `side` and keeps a corner array: the
// corners upper left, upper right, lower right, lower left (clockwise, y up) at half the side
// (truncated), turned by the rotation with rounding half away from zero, then the first corner
// again.
//
// Catalogue texts: module 813 for the round, 820 for the square (labels 2, parse errors 1 and 5,
// validation 3, 4 and 6).
#include <cstdint>

#include "model/aperture_base.h"

constexpr int32_t kApRoundDefault = 635000; // 50 mil
constexpr int32_t kApSquareDefault = 762000; // 60 mil

class ApRound : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApRound() = default;
    ApRound(const ApRound& other) : Aperture(other), diameter(other.diameter) {}

    int GetType() const override { return kApTypeRound; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return diameter; }
    int32_t GetSizeY() const override { return diameter; }
    int32_t GetMinSize() const override { return diameter; }
    int32_t GetMaxSize() const override { return diameter; }
    int32_t GetMinSize2() const override { return diameter; }
    double GetRotation() const override { return 0.0; }
    bool IsDrawable() const override { return true; }
    bool IsRoundShape() const override { return true; }
    bool IsRotationInvariant(int) const override { return true; }

    int32_t GetDiameter() const { return diameter; }
    bool SetDiameter(int32_t value);
    bool SetSizeX(int32_t value) override { return SetDiameter(value); }
    bool SetSizeY(int32_t value) override { return SetDiameter(value); }
    void SetRotation(double) override {}
    void ScaleSizes(Workspace* w, double percent) override;

    SList* GetDrawList() const override;
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    // The circle's box from its radius, the box of GetGeometry's circle without making it.
    Box GetExtents() const override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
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
    int ObjectSize() const override { return static_cast<int>(sizeof(ApRound)); }

    int32_t diameter = kApRoundDefault;
};

class ApSquare : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApSquare() { UpdateShape(); }
    ApSquare(const ApSquare& other);

    int GetType() const override { return kApTypeSquare; }
    int GetBaseShape() const override { return 2; }
    int32_t GetSizeX() const override { return side; }
    int32_t GetSizeY() const override { return side; }
    int32_t GetMinSize() const override { return side; }
    int32_t GetMaxSize() const override { return side; }
    int32_t GetMinSize2() const override { return side; }
    const GeomPoint* GetCornerPoints() const override { return corners; }
    int GetCornerCount() const override { return 4; }
    bool IsRectLike() const override { return true; }
    bool IsDrawable() const override { return true; }
    int IsRectangularPen() const override { return 1; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 90 == 0; }

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override { return SetSizeX(value); }
    void ScaleSizes(Workspace* w, double percent) override;
    void UpdateShape() override;

    SList* GetDrawList() const override;
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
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
    int ObjectSize() const override { return static_cast<int>(sizeof(ApSquare)); }

    int32_t side = kApSquareDefault;
    GeomPoint corners[5] = {};
};
