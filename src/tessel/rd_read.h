#pragma once
// What the figure, text, symbol, font and copper accessors share: the check of a reference against
// several form types, reads of one attribute through the schema (a failed read sets
// status 3 and gives 0), and the plain values of what was read. Every read tolerates a value of the
// wrong kind, since a design opened without the structure check may hold one anywhere.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

// Whether a value is a form of the named type.
bool RdRead_Is(PiReader& r, const char* type, FdsValue v);
// True when the reference fails the check or its object is none of the types (status 15, 10, 9).
bool RdRead_NotOneOf(PiReader& r, const ObjectRef* ref, const char* const* types, int count, int32_t* status);

// The first value of the form's attribute whose member (form type or value type) has the name,
// read by the form's own type; 0 when it is absent. The name must be a literal.
FdsValue RdRead_Attr(PiReader& r, FdsValue form, const char* member, int32_t* status);
// The same one level further in: the member of the first member.
FdsValue RdRead_Inner(PiReader& r, FdsValue form, const char* member, const char* inner, int32_t* status);
// The Required attribute at a position counted from 1 (for choices, which go by no name).
FdsValue RdRead_Required(PiReader& r, FdsValue form, int position, int32_t* status);
// The number of the form's entities that are forms of the type (0: every entity).
uint16_t RdRead_Count(PiReader& r, FdsValue form, const char* type, int32_t* status);

// The text of a string or identifier; "" for anything else.
const char* RdRead_Text(FdsValue v);
// The number an E form holds; the fallback when it is none.
double RdRead_Number(PiReader& r, FdsValue e, double fallback);
// A box form's corners {x1, y1, x2, y2} as stored.
RdBox RdRead_Box(PiReader& r, FdsValue box, int32_t* status);
// A form's BOX: whether it has one, and its corners (the zero box for form 0).
uint16_t RdRead_HasBox(PiReader& r, FdsValue form, int32_t* status);
RdBox RdRead_FormBox(PiReader& r, FdsValue form, int32_t* status);
// The LAYER a form's LAYERREF names; the empty reference for form 0 or a name no layer bears.
ObjectRef RdRead_LayerOf(PiReader& r, FdsValue form, int32_t* status);

// A reference to a form's entity: {qualifier, the form, the entity, its position}.
ObjectRef RdRead_EntityRef(uint32_t qualifier, FdsValue form, FdsValue entity);
// A figure its holder holds, placed by the holder itself, in the accessor's slot (cleared for 0).
ObjectRef* RdRead_HeldFigure(PiReader& r, int32_t slot, FdsValue holder, FdsValue figure);
