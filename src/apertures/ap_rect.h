#pragma once
// The rectangle family: the plain rectangle (type 3), the rectangle with rounded corners (type 11)
// and the rectangle with chamfered corners (type 12). All three have base shape 3 and may be the
// pen of draws; the two variants add a corner size (radius or chamfer length along each edge) and
// four flags saying which corners are cut. The three convert into one another through
// ConvertToVariant with the variant index 0 (plain), 1 (rounded) or 2 (chamfered).
//
// The corner array runs clockwise (y up) and repeats its first point after the last corner: the
// plain rectangle has 4 corners from the upper left, the chamfered one 4 to 8 points starting on
// the left edge next to the upper left corner. Half sizes are truncated; points are turned by the
// rotation with rounding half away from zero.
//
// Catalogue texts: module 819 for the rectangle, 835 for the rounded and 836 for the chamfered one.
#include <cstdint>

#include "model/aperture_base.h"

constexpr int kApTypeRectRounded = 11;
constexpr int kApTypeRectChamfered = 12;
constexpr int32_t kApRectWidthDefault = 635000;  // 50 mil
constexpr int32_t kApRectHeightDefault = 127000; // 10 mil
constexpr int32_t kApRectCornerDefault = 25400;  // 2 mil

class ApRectangle : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApRectangle() { UpdateShape(); }
    ApRectangle(const ApRectangle& other);
    // A plain rectangle with the sizes and rotation of any aperture (a variant among them).
    explicit ApRectangle(const Aperture* source);

    int GetType() const override { return kApTypeRectangle; }
    int GetBaseShape() const override { return 3; }
    int GetModifier() const override { return 2; }
    int32_t GetSizeX() const override { return width; }
    int32_t GetSizeY() const override { return height; }
    int32_t GetMinSize() const override { return width < height ? width : height; }
    int32_t GetMaxSize() const override { return width < height ? height : width; }
    int32_t GetMinSize2() const override { return GetMinSize(); }
    const GeomPoint* GetCornerPoints() const override { return corners; }
    int GetCornerCount() const override { return 4; }
    bool IsRectLike() const override { return true; }
    bool IsDrawable() const override { return true; }
    int IsRectangularPen() const override { return 1; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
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
    Aperture* ConvertToVariant(int index) override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    // True when the flash at (px, py) touches the outline of the box with corners (x1, y1) and
    // (x2, y2): an edge of the outline meets a box edge, or the box lies inside the flash.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // From the corner array (4 or cornerCount edges); negative inside.
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    // Between convex corner arrays when the other has one (0 when either holds a point of the
    // other, so a flash wholly inside the other counts as touching); otherwise the other's
    // measure when this one defers to it, else the shared measure.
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
    int ObjectSize() const override { return static_cast<int>(sizeof(ApRectangle)); }

    int32_t width = kApRectWidthDefault;
    int32_t height = kApRectHeightDefault;
    GeomPoint corners[9] = {};

protected:
    // The own variant index (0 plain, 1 rounded, 2 chamfered) and the catalogue module of texts.
    virtual int VariantIndex() const { return 0; }
    virtual int TextModule() const { return 819; }
    // The points of the outline before the closing copy: 4 here, 4 to 8 for the chamfered one.
    int OutlineCount() const { return GetCornerCount() > 0 ? GetCornerCount() : 4; }
    void DescribeSizes(ApParamDesc* table) const;
    void AppendLongRotation(char* out, int size) const;
};

// What the rounded and the chamfered rectangle share: the corner size and the four corner flags
// (1 cut, 0 square).
class ApRectCornered : public ApRectangle {
public:
    ApRectCornered() = default;
    ApRectCornered(const ApRectCornered& other) = default;
    // The sizes and rotation of the source; its corner size and flags when it is a variant,
    // otherwise a fifth of the smaller size (truncated) and every corner cut.
    explicit ApRectCornered(const Aperture* source);
    // The D-code table's form: a mask of 0 or less cuts every corner (digits 1 upper right,
    // 2 upper left, 3 lower left, 4 lower right).
    ApRectCornered(int32_t w, int32_t h, int32_t corner, int32_t mask);

    int32_t GetCornerSize() const { return cornerSize; }
    bool SetCornerSize(int32_t value);
    int CornerMask() const; // the corners that are on as the digits of ShortName, 0 when all are

    void Mirror(Workspace* w, int kind) override;
    void ScaleSizes(Workspace* w, double percent) override;
    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int WriteDxf(DxfWriter* writer) const override;
    ContourBlock* WriteContour(ContourBlock** out) const override;

    int32_t cornerSize = kApRectCornerDefault;
    uint8_t upperLeft = 1;
    uint8_t upperRight = 1;
    uint8_t lowerLeft = 1;
    uint8_t lowerRight = 1;

protected:
    virtual ApRectCornered* NewSameKind() const = 0;
    virtual char CornerLabel() const = 0; // 'r' or 'c'
    void CopyCorners(const ApRectCornered& other);
};

class ApRectChamfered : public ApRectCornered {
public:
    ApRectChamfered() { UpdateShape(); }
    ApRectChamfered(const ApRectChamfered& other);
    explicit ApRectChamfered(const Aperture* source) : ApRectCornered(source) { UpdateShape(); }
    // The corner size is kept as given, 0 included.
    ApRectChamfered(int32_t w, int32_t h, int32_t corner, int32_t mask) : ApRectCornered(w, h, corner, mask)
    {
        UpdateShape();
    }

    int GetType() const override { return kApTypeRectChamfered; }
    int GetModifier() const override { return 9; }
    int GetCornerCount() const override { return cornerCount; }
    void UpdateShape() override;
    Aperture* Clone() const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApRectChamfered)); }

    int32_t cornerCount = 4;

protected:
    int VariantIndex() const override { return 2; }
    int TextModule() const override { return 836; }
    ApRectCornered* NewSameKind() const override;
    char CornerLabel() const override { return 'c'; }
};

class ApRectRounded : public ApRectCornered {
public:
    SList* GetCachedObject() const override;
    ApRectRounded() = default;
    ApRectRounded(const ApRectRounded& other) = default;
    explicit ApRectRounded(const Aperture* source) : ApRectCornered(source) {}
    // A corner size of 0 becomes a fifth of the smaller size (truncated).
    ApRectRounded(int32_t w, int32_t h, int32_t corner, int32_t mask);

    int GetType() const override { return kApTypeRectRounded; }
    int GetModifier() const override { return 1; }
    // The corner array is kept for conversions but is not the outline, which has arcs.
    int GetCornerCount() const override { return 0; }
    SList* GetDrawList() const override;
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    Aperture* Clone() const override;
    int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const override;
    int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther,
                        GeomPoint* onThis) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    // The CAD formats' pads keep the rounded corners: a rectangle form, which has none, only for
    // a rectangle without them.
    int WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const override;
    int WriteVorlax(FILE* f, int number, int indent, int angle) const override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApRectRounded)); }

protected:
    int VariantIndex() const override { return 1; }
    int TextModule() const override { return 835; }
    bool HasRoundCorners() const { return cornerSize > 0 && (upperLeft || upperRight || lowerLeft || lowerRight); }
    ApRectCornered* NewSameKind() const override;
    char CornerLabel() const override { return 'r'; }
};

// A rounded rectangle made from the aperture's sizes and rotation (see ApRectCornered); null when
// memory is short.
Aperture* Ap_NewRectRoundedFrom(const Aperture* source);

// The first steps of a rectangle's ParseDefinition: the definition's base shape and modifier must
// be the aperture's (else the module's mismatch text is appended); "w" and "h" give the sizes, one
// alone gives the other (h = w / 2, w = 2 h), neither replaces the error text by text 1 of the
// module. The outputs are written only on success.
bool Ap_ReadRectSizes(Aperture* ap, const ApParamSet* definition, int module, int32_t* width, int32_t* height,
                      char* error, int size);
