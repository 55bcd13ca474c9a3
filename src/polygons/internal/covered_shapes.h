#pragma once
// The large shapes of a covered search (a pour, a plane, a long outline), cut once into tiles:
// a candidate unites only the pieces near it, not the whole shape, and never grows the whole of it
// by the tolerance.
//
// Glossary
//   tile     a square of the layer, side given at construction; a piece is the shape clipped to
//            its tile grown by kCvdTileOverlap, so the pieces of neighbouring tiles overlap and
//            their union has no seam inside the tiles
//   level    tiles of level L have 2^L times that side; a piece is cut from the piece of the
//            level above (whose grown square holds its own), so a shape of n vertices costs
//            n log n to cut, not n a tile
//   window   what the candidate's test needs: its box grown by twice the cover's growth and a
//            margin; pieces reach beyond it, never fall short of it
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

constexpr int32_t kCvdTileOverlap = 64;

class CvdShapes {
public:
    // shape(i): a new engine geometry of object i (null for none), asked once per large object.
    CvdShapes(double tile, std::function<PEGeom(size_t)> shape);
    ~CvdShapes();
    CvdShapes(const CvdShapes&) = delete;
    CvdShapes& operator=(const CvdShapes&) = delete;

    // Large enough to be cut: its box spans more than two tiles either way.
    bool large(const Box& box) const;
    // Adds to the engine list new copies of the pieces of object i (box: its box) that meet the
    // window; false when none does.
    bool addPieces(size_t i, const Box& box, const Box& window, PEGeom list);

private:
    struct Key {
        size_t object;
        int level;
        int64_t tx, ty;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    PEGeom piece(size_t i, int level, int top, int64_t tx, int64_t ty);
    int topLevel(const Box& box) const;
    int64_t tileOf(int32_t v) const;

    double tile_;
    std::function<PEGeom(size_t)> shape_;
    std::unordered_map<size_t, PEGeom> whole_;
    std::unordered_map<Key, PEGeom, KeyHash> pieces_;
};
