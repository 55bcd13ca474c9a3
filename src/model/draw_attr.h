#pragma once
// The drawing attribute of items and the layer-span record of items and net nodes.
//
// Fill byte bits: 1 filled (a rectangle or circle whose area is filled), 2 clear polarity (the
// object erases), 128 round ends (line ends and corners rounded). Other bits are carried along.
// A negative width means the aperture's size is used.
//
// Layer span: an object with span mode m on its own layer A with span type s lies on layer L when
// L is A; never on a null or an NC layer otherwise; for m = 1 on every layer, m = 2 on layers of
// the types that carry copper (0, 1, 2, 3, 14), m = 3 on layers of type s, m = 4 on layers of type
// s with A's ordinal; m = 0 only on A.
#include <cstdint>

struct Layer;

constexpr uint8_t kFillFilled = 0x01;
constexpr uint8_t kFillClear = 0x02;
constexpr uint8_t kFillRoundEnds = 0x80;

constexpr int32_t kSpanTypeNone = 31;

struct DrawAttr {
    Layer* layer;
    int32_t aperture; // D-code table index
    int32_t fill;     // the fill byte, kept in a 32-bit field
    int32_t width;    // negative: the aperture's size
};

struct LayerSpan {
    int32_t mode; // 0 to 4
    int32_t type; // the layer type the span refers to; 31 none
    Layer* layer;
    int32_t aperture;
    int32_t fill;
    int32_t width;
};
