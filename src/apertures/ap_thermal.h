#pragma once
// The thermal apertures: the flash a negative plane uses to join a pad to the plane. The drawn
// area is the ring of clearance (the air gap) and the spokes, the copper ties, are the cuts
// through it.
//
// Glossary
//   outer, inner  the sizes of the ring: diameters of the round ones, sides of the square
//                 ones; the rectangular thermal keeps its width and height in the same fields
//   spoke angle   hundredths of a degree, the direction of the first cut; the others follow at
//                 360 / count degrees (a real step: 7 spokes lie 51.43 degrees apart)
//   gap width     the width of each cut (and so of each copper spoke)
//   spoke style   1: straight cuts (square to the side they cross for the square and the
//                 rectangular thermal, open corners); 0: round-ended ring arcs between the cuts
//                 (round), straight diagonal bars (square, rectangular)
//   variant index the position in the Apertures dialog's choice: 0 plain, 1 round, 2 square,
//                 3 square-round, 4 rectangular; ConvertToVariant moves between them
//
// Class tree: ApThermal (type 5) -> ApThermalRound (24) -> ApThermalSquare (25) -> ApThermalRect
// (27); ApThermalRound -> ApThermalSqRnd (26). All have base shape 5. The round ones take the
// rotation into the spoke angles; the square, square-round and rectangular ones turn the whole
// geometry by it.
//
// Catalogue texts: module 829 plain, 853 round, 849 square, 850 square-round, 851 rectangular.
#include <cstdint>

#include "model/aperture_base.h"

constexpr int kApTypeThermal = 5;
constexpr int kApTypeThermalRound = 24;
constexpr int kApTypeThermalSquare = 25;
constexpr int kApTypeThermalSqRnd = 26;
constexpr int kApTypeThermalRect = 27;

constexpr int32_t kApThermalOuterDefault = 1016000; // 80 mil
constexpr int32_t kApThermalInnerDefault = 762000;  // 60 mil
constexpr int32_t kApThermalRectHeightDefault = 508000; // 40 mil
constexpr int32_t kApThermalRingDefault = 127000;       // 10 mil
constexpr int32_t kApThermalAngleDefault = 4500;        // 45 degrees
constexpr int32_t kApThermalMinInner = 127000;  // below this a grown thermal becomes a plain pad
// More spokes than this cannot be told apart on any plotter and would make geometry builds
// explode; parsing, the dialog and validation refuse them.
constexpr int32_t kApThermalMaxSpokes = 360;

// The program-wide factors of the settings file (section "Apertures"): "InnerOuterDiamRatio"
// gives the inner size a definition leaves out, "GapWidthFactor" the gap width from the ring.
// Workspace set-up overwrites the defaults.
struct ApThermalFactors {
    double innerRatio = 0.75;
    double gapFactor = 0.50;
};
ApThermalFactors& Ap_ThermalFactors();

class ApThermal : public Aperture {
public:
    SList* GetCachedObject() const override;
    ApThermal() = default;
    ApThermal(const ApThermal& other);
    ApThermal(int32_t outer, int32_t inner) : outerSize(outer), innerSize(inner) {}
    // Outer, inner, spoke angle and rotation of any thermal.
    explicit ApThermal(const ApThermal* source);

    int GetType() const override { return kApTypeThermal; }
    int GetBaseShape() const override { return 5; }
    int GetModifier() const override { return 16; }
    int32_t GetSizeX() const override { return outerSize; }
    int32_t GetSizeY() const override { return innerSize; }
    int32_t GetMinSize() const override { return outerSize; }
    int32_t GetMaxSize() const override { return outerSize; }
    int32_t GetMinSize2() const override { return innerSize; }
    bool IsRoundShape() const override { return true; }
    bool IsCompositeShape() const override { return true; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 90 == 0; }

    int32_t GetSpokeAngle100() const { return spokeAngle; }
    double GetSpokeAngle() const { return spokeAngle * 0.01; }
    // Degrees x 100 truncated; the caches follow (a stale geometry would show the old cuts).
    void SetSpokeAngle(double degrees);

    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
    void ScaleSizes(Workspace* w, double percent) override;
    // Kind 0 negates the spoke angle, any other kind takes 180 degrees minus it; the rotation stays.
    void Mirror(Workspace* w, int kind) override;

    PEGeom GetGeometry() const override;
    // The outer disc's box when no cut crosses the disc's four axis points, which then stay on
    // the ring; the geometry's bounds otherwise (the ring less four bars costs four subtractions
    // of the polygon engine, most of a plain thermal's definition).
    Box GetExtents() const override;
    // The full disc of the outer diameter: the pad the thermal joins.
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    PEGeom CopyGeometry() const override;
    // Thermal templates live in the analysis database; -1 while there is none.
    int32_t GetLayerCache(Layer* layer, int32_t index) override;
    void ReleaseLayerCache() override;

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

    // True when the circle of the outer diameter at (px, py) touches the outline of the box:
    // it crosses a box edge or holds the box; a circle wholly inside the box does not touch it.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    // On the middle of the ring, midway between the first two cuts of the default angle.
    GeomPoint GetContactPoint(int32_t x, int32_t y) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const override;
    int WriteVoltrace2(VtrPadOut* out, int angle) const override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApThermal)); }

    int32_t outerSize = kApThermalOuterDefault;
    int32_t innerSize = kApThermalInnerDefault;
    int32_t spokeAngle = kApThermalAngleDefault;
    int32_t templateId = -1;                 // never copied: a copy has no template
    const void* templateContext = nullptr;   // what templateId was made for

protected:
    virtual int VariantIndex() const { return 0; }
    // The radius GetContactPoint places the point at.
    virtual int32_t ContactRadius() const { return (outerSize + innerSize) / 4; }
    // The sizes of a definition: both labels, or one and the inner ratio; false with the
    // module's texts (mismatch appended, missing sizes replacing the text) and nothing changed.
    bool ReadSizes(const ApParamSet* definition, int outerLabel, int innerLabel, int module, int mismatch,
                   int missing, char* error, int size);
    // The choice row of the Apertures dialog: the five variants with the own one selected.
    void DescribeVariants(ApParamDesc* table) const;
};

class ApThermalRound : public ApThermal {
public:
    SList* GetCachedObject() const override;
    // 80/60 mil, 4 spokes at 45 degrees, straight cuts, gap width the gap factor of 20 mil.
    ApThermalRound();
    ApThermalRound(const ApThermalRound& other) = default;
    // The gap width follows the ring (gap factor), 4 spokes, straight cuts.
    ApThermalRound(int32_t outer, int32_t inner);
    ApThermalRound(int32_t outer, int32_t inner, double angle, int32_t count, int32_t gap, int style);
    // Every thermal field of a round-family source; a plain thermal gives the defaults of the
    // (outer, inner) constructor for what it lacks.
    explicit ApThermalRound(const ApThermal* source);

    int GetType() const override { return kApTypeThermalRound; }
    int GetModifier() const override { return 1; }
    int32_t GetSizeY() const override { return outerSize; }
    bool SetSizeY(int32_t value) override { return SetSizeX(value); }

    int32_t GetSpokeCount() const { return spokeCount; }
    int32_t GetGapWidth() const { return gapWidth; }
    int GetSpokeStyle() const { return spokeStyle; }
    // The thermal as design items at the origin for the RS-274-X writers (a new counted list,
    // built with the journal off; null only when the list cannot be made).
    SList* NewItemList(Workspace* w) const;

    void ScaleSizes(Workspace* w, double percent) override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    PEGeom GetGeometry() const override;
    // The disc's box where the straight cuts keep off the axis points of the outer circle,
    // else the bounds of the geometry.
    Box GetExtents() const override;
    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApThermalRound)); }

    int32_t spokeCount = 4;
    int32_t gapWidth = 127000;
    uint8_t spokeStyle = 1;

protected:
    int VariantIndex() const override { return 1; }
    // What NewGrown makes: the same class with the grown sizes, or the plain pad it falls back to.
    virtual ApThermalRound* NewSameKind() const;
    virtual Aperture* NewPlainPad(int32_t size) const;
    // The five values, rotation and check box of the dialog; false (nothing changed) when a size
    // lies outside 0..715,000,000 or the count outside 1..kApThermalMaxSpokes.
    bool ApplyRoundValues(const ApParamDesc* table, bool readStyle, bool gapMustBeValid);
    // Stores the five values and the rotation of a checked table with the style; rebuilds when
    // anything changed (changed set: something the caller stored itself).
    void StoreValues(const ApParamDesc* table, uint8_t style, bool changed);
    // True, with the module's count text (below 1) or cap text, when the definition is of this
    // shape and its spoke count (4 when absent) lies outside 1..kApThermalMaxSpokes.
    bool CountRefused(const ApParamSet* definition, int module, int countText, int capText, char* error,
                      int size) const;
    // Count, spoke style (label -1: left alone), gap width and spoke angle of a definition, with
    // their defaults; the gap follows the ring stored before.
    void ReadCountStyleGap(const ApParamSet* definition, int styleLabel);
    // Sizes and the common fields as both round and square dialogs show them.
    void DescribeRoundRows(ApParamDesc* table, int module) const;
    // The outer outline of the square-sided variants: GetSizeX by GetSizeY turned by the rotation,
    // as a new polygon at (x, y), and its test against the box outline as the rectangle's.
    PEGeom NewOuterGeometryAt(int32_t x, int32_t y) const;
    bool OuterTouchesBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const;
};

class ApThermalSquare : public ApThermalRound {
public:
    SList* GetCachedObject() const override;
    ApThermalSquare() = default;
    ApThermalSquare(const ApThermalSquare& other) = default;
    ApThermalSquare(int32_t outer, int32_t inner) : ApThermalRound(outer, inner) {}
    ApThermalSquare(int32_t outer, int32_t inner, double angle, int32_t count, int32_t gap, int style)
        : ApThermalRound(outer, inner, angle, count, gap, style)
    {
    }
    explicit ApThermalSquare(const ApThermal* source) : ApThermalRound(source) {}

    int GetType() const override { return kApTypeThermalSquare; }
    int GetModifier() const override { return 2; }
    bool IsRoundShape() const override { return false; }
    // The rotation alone is mirrored; the spoke angle stays.
    void Mirror(Workspace* w, int kind) override { Aperture::Mirror(w, kind); }

    PEGeom GetGeometry() const override;
    // The square's own box where the straight cuts leave the corners or sides that decide it,
    // else the bounds of the geometry.
    Box GetExtents() const override;
    // The outer square turned by the rotation, at (x, y).
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    void DescribeParameters(ApParamDesc* table) const override;
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    // The outer square's outline against the box, as the rectangle does.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApThermalSquare)); }

protected:
    int VariantIndex() const override { return 2; }
    ApThermalRound* NewSameKind() const override;
    Aperture* NewPlainPad(int32_t size) const override;
};

class ApThermalSqRnd : public ApThermalRound {
public:
    SList* GetCachedObject() const override;
    ApThermalSqRnd() = default;
    ApThermalSqRnd(const ApThermalSqRnd& other) = default;
    ApThermalSqRnd(int32_t outer, int32_t inner) : ApThermalRound(outer, inner) {}
    ApThermalSqRnd(int32_t outer, int32_t inner, double angle, int32_t count, int32_t gap, int style)
        : ApThermalRound(outer, inner, angle, count, gap, style)
    {
    }
    explicit ApThermalSqRnd(const ApThermal* source) : ApThermalRound(source) {}

    int GetType() const override { return kApTypeThermalSqRnd; }
    int GetModifier() const override { return 14; }
    bool IsRoundShape() const override { return false; }
    void Mirror(Workspace* w, int kind) override { Aperture::Mirror(w, kind); }

    PEGeom GetGeometry() const override;
    // The square's own box where the cuts leave the corners or sides that decide it.
    Box GetExtents() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    // The spoke style has no effect on this shape and is left out.
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApThermalSqRnd)); }

protected:
    int VariantIndex() const override { return 3; }
    ApThermalRound* NewSameKind() const override;
    Aperture* NewPlainPad(int32_t size) const override;
};

class ApThermalRect : public ApThermalSquare {
public:
    ApThermalRect();
    ApThermalRect(const ApThermalRect& other) = default;
    // Ring width (width - height) / 2.
    ApThermalRect(int32_t width, int32_t height);
    ApThermalRect(int32_t width, int32_t height, double angle, int32_t count, int32_t gap, int style, int32_t ring);
    // From any thermal: width and height from outer and inner, ring width half their difference;
    // another rectangular thermal is copied whole.
    explicit ApThermalRect(const ApThermal* source);

    int GetType() const override { return kApTypeThermalRect; }
    int GetModifier() const override { return 15; }
    int32_t GetSizeY() const override { return innerSize; }
    int32_t GetMinSize() const override { return outerSize < innerSize ? outerSize : innerSize; }
    int32_t GetMaxSize() const override { return outerSize < innerSize ? innerSize : outerSize; }
    bool SetSizeY(int32_t value) override { return ApThermal::SetSizeY(value); }
    int32_t GetRingWidth() const { return ringWidth; }

    void ScaleSizes(Workspace* w, double percent) override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    PEGeom GetGeometry() const override;
    Box GetExtents() const override { return Aperture::GetExtents(); } // the geometry's bounds
    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    bool Validate(char* error, int size) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;
    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    // The round aperture's test with the width as the diameter.
    bool HitTest(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApThermalRect)); }

    int32_t ringWidth = kApThermalRingDefault;

protected:
    int VariantIndex() const override { return 4; }
    int32_t ContactRadius() const override { return outerSize / 2 - ringWidth / 2; }
    // Gap and ring width from the sizes, as loading defaults and scaling fall back to.
    void DefaultGapAndRing();
};

// The cut that opens a square or rectangular ring where a gap crosses it: P1 and P2 are the
// crossings of the gap's right and left edge with the inner rectangle (half sizes hx, hy); the
// cut runs from them straight out to the outer rectangle (half sizes HX, HY), square to the side
// they lie on, and takes in the whole outer corner where they lie on two sides of one corner.
// A new closed polygon; empty (no vertices) when the points fit none of these cases.
PEGeom ApThermal_GapChannel(GeomPoint p1, GeomPoint p2, int32_t hx, int32_t hy, int32_t HX, int32_t HY);

// A new thermal of the variant index (0 to 4) made from the source; null for another index or
// when memory is short.
Aperture* Ap_NewThermalVariant(const ApThermal* source, int index);
