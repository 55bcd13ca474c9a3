#pragma once
// A board built in code for the extraction tests: four layers (top, inner, negative plane,
// bottom), a D-code table with round pads, a thermal, a clearance and a turned custom aperture,
// and helpers that add free objects, flashes and vias and dump the nets as sorted label sets.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apertures/ap_test_env.h"
#include "model/geom_types.h"

class Aperture;
struct SList;
struct Item;
struct Layer;
struct NetNode;
struct Padstack;
struct Via;
struct Workspace;
struct DcodeTable;

constexpr int32_t kMil = 12700;
constexpr int32_t M = kMil; // short for the tables of the tests

// A new vertex list of the points (flags 0); the caller frees it.
SList* Ana_TestPath(const std::vector<GeomPoint>& points);

class AnaBoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Free records, each given a label for the dumps.
    Item* line(const char* label, Layer* layer, std::vector<GeomPoint> points, int32_t width, bool round = true);
    // A track of two vertices on one point (a dot), of the aperture (width -1) or of the width and
    // fill byte: drawn with an end 1000 units away and that end moved onto the point, as an edit
    // leaves it, since the model's own paths drop a repeated point.
    Item* dot(const char* label, Layer* layer, GeomPoint at, int32_t aperture, int fill, int32_t width);
    Item* arc(const char* label, Layer* layer, GeomPoint centre, int32_t r, GeomPoint start, GeomPoint end,
              int32_t width);
    Item* rect(const char* label, Layer* layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
               bool filled);
    // A closed track of 20 mils round the box on the negative plane, labelled "RING".
    Item* ring(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Two clearance flashes on the plane, FC left of and FC2 above the ring of (3000, 500) to
    // (4000, 1500) mils, so that the plane's extents reach past the ring on those sides and the
    // area outside it runs round it.
    void clearances();
    // A polygon with one rectangular void (no void when the void box is empty).
    Item* polygon(const char* label, Layer* layer, Box outer, Box hole);
    NetNode* flash(const char* label, Layer* layer, int32_t x, int32_t y, int32_t aperture);
    Via* via(const char* label, int32_t x, int32_t y, Padstack* padstack);

    // Every net as the sorted labels of its records, the nets sorted: "{a b c}{d e}".
    std::string netTable() const;
    // The free records' labels, sorted.
    std::string freeLabels() const;
    std::string labelOf(const void* record) const;

    Workspace* w = nullptr;
    DcodeTable* table = nullptr;
    Layer* top = nullptr;
    Layer* inner = nullptr;
    Layer* plane = nullptr;
    Layer* bottom = nullptr;
    int32_t pen = -1;       // round 10 mil
    int32_t pad = -1;       // round 60 mil
    int32_t thermal = -1;   // thermal 80/60
    int32_t clearance = -1; // round 80 mil
    int32_t custom = -1;    // custom 40 x 20 mil rectangle turned 30 degrees
    Padstack* thermalVia = nullptr; // pads on top, inner, bottom; a thermal on the plane
    Padstack* clearVia = nullptr;   // the same with a clearance on the plane
    std::map<const void*, std::string> labels;
};
