#pragma once
// Minimal apertures for the raster tests: a round (no hole) or donut disc and a square, each
// equal only to itself.
#include <cstdint>

#include "model/aperture_base.h"

class TestDiscAperture : public Aperture {
public:
    TestDiscAperture(int32_t outer, int32_t inner) : outer_(outer), inner_(inner) {}
    int GetType() const override { return inner_ > 0 ? kDonut : kApTypeRound; }
    int GetBaseShape() const override { return GetType(); }
    int32_t GetSizeX() const override { return outer_; }
    int32_t GetSizeY() const override { return outer_; }
    int32_t GetMinSize2() const override { return inner_; } // a donut's hole
    Box GetExtents() const override { return Box{-outer_ / 2, outer_ / 2, outer_ / 2, -outer_ / 2}; }
    bool IsEqualTo(const Aperture* other) const override { return other == this; }

private:
    static constexpr int kDonut = 7; // the donut's shape code
    int32_t outer_, inner_;
};

class TestSquareAperture : public Aperture {
public:
    explicit TestSquareAperture(int32_t side) : side_(side) {}
    int GetType() const override { return kApTypeSquare; }
    int GetBaseShape() const override { return kApTypeSquare; }
    int32_t GetSizeX() const override { return side_; }
    int32_t GetSizeY() const override { return side_; }
    Box GetExtents() const override { return Box{-side_ / 2, side_ / 2, side_ / 2, -side_ / 2}; }
    bool IsEqualTo(const Aperture* other) const override { return other == this; }

private:
    int32_t side_;
};
