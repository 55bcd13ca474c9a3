#pragma once
// The pad shapes of the pad code library: which of the ten details a PADSHAPE has, the
// parameters of the eight standard pads as one record, the size and name of any shape and the
// filled figure a standard shape stores. Each first checks the reference is a PADSHAPE
// (status 9, 10, 15); a detail of no known form is status 9.
#include <cstdint>

#include "tessel/pi_reader.h"

enum RdPadCategory : int32_t { RD_PAD_CATEGORY_FAILED = 1000, RD_PAD_STANDARD = 5501, RD_PAD_COPPER, RD_PAD_USER };
enum RdStdPadKind : int32_t {
    RD_STDPAD_NONE = 34000, RD_STDPAD_ANNULAR, RD_STDPAD_BULLET, RD_STDPAD_DIAMOND, RD_STDPAD_FINGER,
    RD_STDPAD_OBLONG, RD_STDPAD_OCTAGON, RD_STDPAD_ROUND, RD_STDPAD_SQUARE
};

// A standard pad by value; 0 where its kind has no such parameter.
struct StdPadRecord {
    int32_t kind = RD_STDPAD_NONE, size = 0, left = 0, right = 0, inner = 0, angle = 0;
};
inline bool operator==(const StdPadRecord& a, const StdPadRecord& b) {
    return a.kind == b.kind && a.size == b.size && a.left == b.left && a.right == b.right && a.inner == b.inner &&
           a.angle == b.angle;
}

int32_t RdPadShape_GetCategory(PiReader& r, const ObjectRef* shape, int32_t* status);
// A copper or user-defined shape is 34000 with status 3.
int32_t RdStdPad_GetKind(PiReader& r, const ObjectRef* shape, int32_t* status);
// Another detail is the 34000 record with status 9.
StdPadRecord RdStdPad_Get(PiReader& r, const ObjectRef* shape, int32_t* status);
StdPadRecord RdStdPad_Get2(PiReader& r, const ObjectRef* shape, int32_t* status);
// {the reference's qualifier, the detail, its FILLEDFIGURE, the figure's position}, in the
// accessor's slot; status 9 when the detail is no standard pad or holds no figure.
ObjectRef* RdStdPad_GetFigure(PiReader& r, const ObjectRef* shape, int32_t* status);
int32_t RdPadShape_GetSize(PiReader& r, const ObjectRef* shape, int32_t* status);
// The kind's name, or a user-defined shape's own cut to 120 characters; valid until the next call.
const char* RdPadShape_GetName(PiReader& r, const ObjectRef* shape, int32_t* status);
