#pragma once
// Hexagon and octagon apertures: the regular hexagon (type 18), the hexagons with free width,
// height and cut lying flat (type 19, points left and right) or standing (type 20, points up and
// down), the regular octagon (type 8) and the octagon with free width, height and chamfer (type 23).
//
// Glossary
//   size     the regular hexagon's width from point to point; the regular octagon's width across
//            flats
//   cut      of a free hexagon: how far the corners next to a point lie from it along the point's
//            axis (x for the flat hexagon, y for the standing one); kept as its third size
//   chamfer  of the irregular octagon: the length each corner cut takes off both adjacent sides;
//            kept as its third size
//
// Corner arrays (before the turn; "/" truncates toward zero), clockwise from the upper left:
//   hexagon       a = size, b = trunc(a x 0.4330127018922193): (-a/4, b) (a/4, b) (a/2, 0) ...
//   flat          d = width/2, h = height/2, c = cut: (c-d, h) (d-c, h) (d, 0) (d-c, -h) ...
//   standing      (-d, h-c) (0, h) (d, h-c) (d, c-h) (0, -h) (-d, c-h)
//   octagon       c = size/2, b = trunc(size x 0.2071067811865): (-c, b) (-b, c) (b, c) (c, b) ...
//   irregular     c = width/2, a = height/2, b = chamfer: (b-c, a) (c-b, a) (c, a-b) (c, b-a) ...
//
// The hexagons convert into one another through ConvertToVariant (0 regular, 1 flat, 2 standing),
// the octagons likewise (0 regular, 1 irregular).
//
// Catalogue texts: module 839 the hexagon, 840 the flat hexagon (and the parse texts of both free
// hexagons), 844 the standing hexagon, 828 the octagon, 845 the irregular octagon.
#include <cstdint>

#include "apertures/ap_corner_shape.h"

constexpr int kApTypeOctagon = 8;
constexpr int kApTypeHexagon = 18;
constexpr int kApTypeHexagonHoriz = 19;
constexpr int kApTypeHexagonVert = 20;
constexpr int kApTypeOctagonIrregular = 23;
constexpr int32_t kApPolygonalDefault = 635000; // 50 mil
constexpr int32_t kApPolygonalCutDefault = 127000; // 10 mil

// What the regular hexagon and octagon share: one size (for their free variants the width), its
// table row and carry-over, growth, validation, the definition text and the long name.
class ApRegularShape : public ApCornerShape {
public:
    int32_t GetSizeX() const override { return size; }
    int32_t GetMaxSize() const override { return size; }
    bool SetSizeX(int32_t value) override;
    void ScaleSizes(Workspace* w, double percent) override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    // Texts 3 (size 0 or less) and 4 (size at the limit or beyond) of the class's module.
    bool Validate(char* error, int size) const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int LongName(char* out, int size, int unit, int precision) const override;

    int32_t size = kApPolygonalDefault;

protected:
    ApRegularShape() = default;
    ApRegularShape(const ApRegularShape& other) = default;
    virtual int TextModule() const = 0;
    virtual ApRegularShape* NewRegular() const = 0; // a default object of the regular class
};

class ApHexagon : public ApRegularShape {
public:
    ApHexagon() { UpdateShape(); }
    ApHexagon(const ApHexagon& other) = default;
    // A regular hexagon of the size and rotation given.
    ApHexagon(int32_t s, double angle);

    int GetType() const override { return kApTypeHexagon; }
    int GetBaseShape() const override { return 14; }
    int GetModifier() const override { return 3; }
    int32_t GetSizeY() const override;
    int32_t GetMinSize() const override;
    int32_t GetMinSize2() const override { return OppositeEdgesDistance(); }
    int GetCornerCount() const override { return 6; }
    int IsRectangularPen() const override { return 1; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 60 == 0; }

    // The regular hexagon whose height is the value: size = trunc(value x 2 / sqrt 3).
    bool SetSizeY(int32_t value) override;
    void UpdateShape() override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    // 0 regular, 1 flat, 2 standing: a new aperture replaces this one (destroyed); the own index
    // answers this one, other indexes null (this one kept).
    Aperture* ConvertToVariant(int index) override;

    int ShortName(char* out, int size, int unit, int precision) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApHexagon)); }

protected:
    virtual int VariantIndex() const { return 0; }
    int TextModule() const override { return 839; }
    ApRegularShape* NewRegular() const override;
};

// The texts and names that tell the three-size shapes apart.
struct ApThreeSizeTexts {
    int labelModule; // catalogue module of the three parameter rows
    int firstLabel;  // number of the first row's label
    int parseModule; // catalogue module of the definition texts: 1 no size, mismatch, failed
    int mismatch;
    int failed;
    const int* variants; // the modifiers of the variant list
    int variantCount;
    const char* namePrefix; // of ShortName
};

// What the free hexagons and the irregular octagon share over their regular base: a width (the
// base's size), a height and a third size (the cut or the chamfer), kept in the three-row
// parameter table, the carry-over, growth, the definition text and the names.
template <class Base>
class ApThreeSized : public Base {
public:
    int32_t GetSizeY() const override { return height; }
    // The smaller and larger of width and height; the narrowest width across opposite edges.
    int32_t GetMinSize() const override { return this->size < height ? this->size : height; }
    int32_t GetMaxSize() const override { return this->size < height ? height : this->size; }
    int32_t GetMinSize2() const override { return this->OppositeEdgesDistance(); }

    bool SetSizeY(int32_t value) override; // the height
    // Width, height and the third size; a third size scaled to 0 becomes a quarter of the
    // smaller size.
    void ScaleSizes(Workspace* w, double percent) override;
    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    void LoadCommonSizes(const ApParamDesc* table) override;
    bool IsEqualTo(const Aperture* other) const override;
    // Grown width and height; the third size grown by the mean growth of the two.
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;

    int32_t height = kApPolygonalDefault;
    int32_t third = kApPolygonalCutDefault;

protected:
    ApThreeSized() = default;
    ApThreeSized(const ApThreeSized& other) = default;
    void Assign(int32_t w, int32_t h, int32_t t, double angle);
    virtual const ApThreeSizeTexts& Texts() const = 0;
    virtual ApThreeSized* NewSameKind() const = 0;
};

class ApHexagonHoriz : public ApThreeSized<ApHexagon> {
public:
    ApHexagonHoriz() { UpdateShape(); }
    ApHexagonHoriz(const ApHexagonHoriz& other) = default;
    ApHexagonHoriz(int32_t w, int32_t h, int32_t c, double angle);

    int GetType() const override { return kApTypeHexagonHoriz; }
    int GetModifier() const override { return 5; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 180 == 0; }

    int32_t GetCut() const { return third; }
    bool SetCut(int32_t value); // false outside 0..715,000,000
    void UpdateShape() override;
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApHexagonHoriz)); }

protected:
    int VariantIndex() const override { return 1; }
    const ApThreeSizeTexts& Texts() const override;
    ApThreeSized* NewSameKind() const override;
};

class ApHexagonVert : public ApHexagonHoriz {
public:
    ApHexagonVert() { UpdateShape(); }
    ApHexagonVert(const ApHexagonVert& other) = default;
    ApHexagonVert(int32_t w, int32_t h, int32_t c, double angle);

    int GetType() const override { return kApTypeHexagonVert; }
    int GetModifier() const override { return 6; }
    void UpdateShape() override;
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApHexagonVert)); }

protected:
    int VariantIndex() const override { return 2; }
    const ApThreeSizeTexts& Texts() const override;
    ApThreeSized* NewSameKind() const override;
};

class ApOctagon : public ApRegularShape {
public:
    ApOctagon() { UpdateShape(); }
    ApOctagon(const ApOctagon& other) = default;
    ApOctagon(int32_t s, double angle);

    int GetType() const override { return kApTypeOctagon; }
    int GetBaseShape() const override { return 8; }
    int GetModifier() const override { return 3; }
    int32_t GetSizeY() const override { return size; }
    int32_t GetMinSize() const override { return size; }
    int32_t GetMinSize2() const override { return size; }
    int GetCornerCount() const override { return 8; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 45 == 0; }

    bool SetSizeY(int32_t value) override { return SetSizeX(value); }
    void UpdateShape() override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    // 0 regular, 1 irregular (as the hexagons' conversion).
    Aperture* ConvertToVariant(int index) override;

    int ShortName(char* out, int size, int unit, int precision) const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    ContourBlock* WriteContour(ContourBlock** out) const override;
    int WriteVorlax(FILE* f, int number, int indent, int angle) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApOctagon)); }

protected:
    virtual int VariantIndex() const { return 0; }
    int TextModule() const override { return 828; }
    ApRegularShape* NewRegular() const override;
};

class ApOctagonIrregular : public ApThreeSized<ApOctagon> {
public:
    ApOctagonIrregular() { UpdateShape(); }
    ApOctagonIrregular(const ApOctagonIrregular& other) = default;
    ApOctagonIrregular(int32_t w, int32_t h, int32_t c, double angle);

    int GetType() const override { return kApTypeOctagonIrregular; }
    int GetModifier() const override { return 4; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 360 == 0; }

    int32_t GetChamfer() const { return third; }
    bool SetChamfer(int32_t value); // false outside 0..715,000,000
    void UpdateShape() override;
    // There is no upper size check: a chamfer below half of each size already bounds the corners,
    // and the corner array is held within the coordinate limit.
    bool Validate(char* error, int size) const override;
    Aperture* Clone() const override;
    int WriteGerberX(Workspace* w, FILE* f, int32_t index) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    ContourBlock* WriteContour(ContourBlock** out) const override;
    int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const override;
    int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApOctagonIrregular)); }

protected:
    int VariantIndex() const override { return 1; }
    const ApThreeSizeTexts& Texts() const override;
    ApThreeSized* NewSameKind() const override;
};
