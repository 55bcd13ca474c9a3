#pragma once
// The text style record: the font and the layout parameters of a text.
//
// Text items refer to interned (shared, counted) styles kept in a list of the design container;
// the workspace's current style is a plain value in the settings block and is never interned.
// The record is plain data so that the settings block can hold one; the interning and the layout
// operations belong to the modules above.
#include <cstdint>

struct FontRec;

// Justification flags: the low byte says where the text hangs at its insertion point; the fit bit
// spreads it between its start and end point.
constexpr uint16_t kTextJustLeft = 0x01;
constexpr uint16_t kTextJustRight = 0x02;
constexpr uint16_t kTextJustCentreMarker = 0x04;
constexpr uint16_t kTextJustTop = 0x08;
constexpr uint16_t kTextJustBottom = 0x10;
constexpr uint16_t kTextJustBaseline = 0x20;
constexpr uint16_t kTextJustFit = 0x100;

// Style flags.
constexpr uint8_t kTextMirrored = 0x01;
constexpr uint8_t kTextVertical = 0x02;

constexpr int32_t kTextDefaultTabWidth = 5;

struct TextStyle {
    TextStyle* prev; // links of the interned list; null in a plain value
    TextStyle* next;
    FontRec* font;
    int32_t height;       // internal units: the font's cell is scaled to it
    int32_t charSpacing;  // internal units after every character
    int32_t lineSpacing;  // internal units between lines
    int32_t tabWidth;     // spaces a tab stands for
    double rotation;      // degrees, counter-clockwise
    double slant;         // degrees
    double xScale;        // width factor, 1.0 natural
    int32_t useCount;     // text items (and read lists) that refer to an interned style
    uint16_t justification;
    uint8_t flags;
};
