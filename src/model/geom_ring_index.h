#pragma once
// One large outline asked many times whether it holds a point or crosses a small path (a pour and
// the thousands of clearances inside it): its edges filed by horizontal bands, so that a question
// looks only at the edges of the bands it reaches. Every answer is the one Geom_PointInPolygon or
// Geom_PathsCross gives over the whole outline.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct SList;

class GeomRingIndex {
public:
    explicit GeomRingIndex(const SList* outline);

    // Geom_PointInPolygon(x, y, outline).
    bool contains(int32_t x, int32_t y) const;
    // Geom_PathsCross(outline, path, ..., pathBox): a segment of the outline crosses a segment of
    // the path.
    bool crosses(const SList* path, Box pathBox) const;

private:
    int64_t bandOf(int32_t y) const { return (int64_t{y} - ymin_) / bandHeight_; }
    // The edges filed in the band (edge i runs from point i to the next, the last to the first).
    const uint32_t* bandBegin(int64_t band) const { return edges_.data() + starts_[static_cast<size_t>(band)]; }
    const uint32_t* bandEnd(int64_t band) const { return edges_.data() + starts_[static_cast<size_t>(band) + 1]; }

    std::vector<GeomPoint> points_;
    int32_t ymin_ = 0, ymax_ = 0;
    int64_t bandHeight_ = 1;
    std::vector<uint32_t> starts_; // per band, where its edges start in edges_; one more at the end
    std::vector<uint32_t> edges_;
};
