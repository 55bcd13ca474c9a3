#pragma once
// The aperture base class and the null aperture: what the design model needs of the apertures
// (a shape's type, sizes and extents) before the aperture module is built. That module moves this
// header, adds the remaining virtual operations and the 28 shape classes, and owns the D-code
// table; the model reaches the table only through the aperture lookup service (model_services.h).
//
// Lengths are internal units; a valid size lies in 0 to 715,000,000. Apertures are allocated with
// the trying allocator and freed with the size of their concrete class.
#include <cstdint>

#include "model/geom_types.h"

struct SList;

constexpr int kApTypeRound = 1;
constexpr int kApTypeSquare = 2;
constexpr int kApTypeCustom = 6;
constexpr int kApTypeNull = 29;
constexpr int kApBaseUndefined = 17;
constexpr int kApMacroNameSize = 33;

class Aperture {
public:
    virtual ~Aperture();
    virtual int GetType() const = 0;
    virtual int GetBaseShape() const = 0;
    virtual int GetModifier() const { return 0; }
    virtual int32_t GetSizeX() const = 0;
    virtual int32_t GetSizeY() const = 0;
    virtual double GetRotation() const { return rotation; }
    // The extents at the origin; the class computes them on first use.
    virtual Box GetExtents() const = 0;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int32_t GetHalfWidth() const;  // truncated toward zero
    int32_t GetHalfHeight() const;

    double rotation = 0.0;
    SList* drawList = nullptr;    // caches the aperture module builds and owns
    SList* outlineList = nullptr;
    void* geometry = nullptr;
    void* displayObject = nullptr;
    Box extents = kGeomEmptyBox;  // the empty box: not computed yet
    char* macroName = nullptr;
    void* cachedObject = nullptr;
};

// The aperture of type 29 that stands in every empty D-code entry: no size, extents {0, 0, 0, 0},
// rotation 0.
class ApNull final : public Aperture {
public:
    int GetType() const override { return kApTypeNull; }
    int GetBaseShape() const override { return kApBaseUndefined; }
    int32_t GetSizeX() const override { return 0; }
    int32_t GetSizeY() const override { return 0; }
    double GetRotation() const override { return 0.0; }
    Box GetExtents() const override { return Box{0, 0, 0, 0}; }
};

// The shared null aperture, made on first use and kept for the run.
Aperture* Ap_NullAperture();

// Null-safe readers: 0 (or the zero box) for a null aperture.
int Ap_GetType(const Aperture* ap);
int32_t Ap_GetSizeX(const Aperture* ap);
int32_t Ap_GetSizeY(const Aperture* ap);
Box Ap_GetExtents(const Aperture* ap);

// D-code numbering: indexes 0-9 are D10-D19, 10 and 11 D70 and D71, 12-21 D20-D29, 22 and 23 D72
// and D73, 24-63 D30-D69, from 64 on index + 10. NumberToIndex is the inverse, -1 below D10 or
// above D9999.
int32_t Dcode_IndexToNumber(int32_t index);
int32_t Dcode_NumberToIndex(int32_t number);
constexpr int32_t kDcodeCapacity = 9990;
