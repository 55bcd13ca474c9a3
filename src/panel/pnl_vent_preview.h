#pragma once
// The small tiles the vent pattern dialog shows of a dot or hatch pattern: a few dots of each row,
// a few lines of each hatch family, in tile coordinates from (0, 0). Each list is new and the
// caller's (Item_FreeList); its items belong to no layer. Null for a null pattern.
#include "model/geom_types.h"

struct SList;
struct VentPattern;

// Six lines of each enabled hatch line (five more from the left edge for slanted ones), of its
// width, clipped to the square (0, 0)-(size, size), size being the largest over the enabled lines
// of 3 step + width / 2 + 4 width. *box is that square (size 0 without an enabled line).
SList* PnlVent_HatchPreview(const VentPattern* pattern, Box* box);
// Four by four dots of each enabled row: circles for round rows, squares otherwise, rows apart by
// half the row step. *box is the union of the dots' boxes.
SList* PnlVent_DotPreview(const VentPattern* pattern, Box* box);
