#pragma once
// NC element operations: copies of an element under a transform or a scale, the insertion sorted
// by tool and step-and-repeat number, finding or adding an element by its machining values, and
// the normalisation of a mill path's ends. Null-safe; copies are in no list.
#include <cstdint>

#include "model/geom_types.h"

struct NcElement;
struct SList;
struct Workspace;

// About the origin (ox, oy): the offset from it is mirrored in x and y, exchanged with swap, and
// moved by (dx, dy). Each mirror and the swap reverse arc and circle directions.
struct NcCopyTransform {
    int32_t ox = 0, oy = 0;
    int32_t dx = 0, dy = 0;
    int mirrorX = 0, mirrorY = 0, swap = 0;
};

// Type, tool, machining values, panel flag and text, with the points of the kinds a file carries
// (an arc opening a plunge is copied as an arc) and the body's positions transformed.
NcElement* Nc_CopyElement(Workspace* w, const NcElement* element, const NcCopyTransform& transform);
// Positions become round(x sx) + dx, round(y sy) + dy (half away from zero); circle radii scale by sx.
NcElement* Nc_CopyElementScaled(Workspace* w, const NcElement* element, double sx, double sy, int32_t dx, int32_t dy);

// A board element placed by a panel image (a PanelImage of the workspace's panel): every position
// mapped through the image, radii, directions and texts kept; step-and-repeat number and panel flag
// 0, flagged for regeneration. For the older design-file form of the panel.
NcElement* Nc_CopyElementTransformed(Workspace* w, const NcElement* element, const void* image);

// Every position mapped through `map` (with its context); arc and circle directions reversed when
// `reverse` is set (the map mirrors), radii kept. For placements the caller computes.
NcElement* Nc_CopyElementMapped(Workspace* w, const NcElement* element, void (*map)(const void* context, GeomPoint* point),
                                const void* context, int reverse);

// After the first element of the same tool and the following ones of that tool whose
// step-and-repeat number is not below the element's; at the end when no element has the tool.
// The insertion is journalled.
void Nc_InsertElementSorted(Workspace* w, SList* list, NcElement* element);

struct NcElementKey {
    int32_t type;
    int32_t tool;
    int32_t feedRate;
    int32_t side;
    int32_t index;
    int32_t step; // given to a new element, not compared
    int panel;
};
NcElement* Nc_FindOrAddElement(Workspace* w, SList* list, const NcElementKey& key);
NcElement* Nc_FindOrAddElementByTool(Workspace* w, SList* list, int32_t type, int32_t tool, int panel);

// A mill path opens with a plunge (a plunge or vertex followed by an arc at its position become
// one plunge-then-arc point) and closes with an extract.
void Nc_NormalizeMillPath(Workspace* w, NcElement* element);
