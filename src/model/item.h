#pragma once
// The design item: a drawn object (line, rectangle, circle, arc, text or polygon) on a layer.
//
// Only the fields that the lists of the model touch so far are declared, in the order the record
// keeps them; the drawing attribute, layer span, box, ids and the kind tails come with the item
// records themselves.
#include <cstdint>

struct ItemRef;

// Item kinds: the low six bits of the kind byte.
enum ItemKind : uint8_t {
    kItemLine = 1,
    kItemRect = 2,
    kItemCircle = 4,
    kItemArc = 8,
    kItemText = 16,
    kItemPolygon = 32,
};
constexpr uint8_t kItemKindMask = 0x3f;
constexpr uint8_t kItemMark = 0x80;

struct Item {
    uint8_t kind;     // bits 0-5 the kind, bit 7 the mark
    ItemRef* refLink; // the entry before this item's own in its layer's item-reference list
    Item* previous;
    Item* next;
};
