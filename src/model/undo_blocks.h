#pragma once
// The blocks of saved values that the model's change entries (operation 4) hold. Each block is
// allocated with the trying allocator by its recorder and freed with its size when the entry is
// discarded.
#include <cstdint>

#include "model/draw_attr.h"

struct Layer;
struct Net;
struct Padstack;

// Kind 1: the drawing values of an item.
struct ItemAttrSave {
    int32_t aperture;
    int32_t fill;
    int32_t width;
};

// Kind 6: the aperture of a node.
struct NodeApertureSave {
    int32_t aperture;
};

// Kind 3: the pad and connection fields of a pin (the padstack is the entry's first link).
struct PinPadSave {
    int32_t aperture;
    int32_t id;
    uint8_t kind;
    uint8_t side;
    Net* net;
};

// Kind 7: the padstack of a via.
struct ViaPadstackSave {
    Padstack* padstack;
};

// Kind 57: the span and layer of a node.
struct NodeSpanSave {
    int32_t spanKind;
    int32_t spanType;
    Layer* layer;
};
