#pragma once
// The text accessors: free and copper texts (as stored, not placed), the texts of symbols and the
// displayed attributes of components (placed by the transform of the reference's placing object),
// the attribute lists of labelled objects, and the display name of any named object. A text's
// font, height, justification, mirror and rotation are its text style's. Strings come back in the
// accessor's own buffer, emptied on failure and valid until its next call; references in its slot.
#include <cstddef>
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

constexpr int32_t RD_JUST_NONE = 33000, RD_JUST_CENTER = 33001, RD_JUST_END = 33002, RD_JUST_START = 33003;
// The most characters a string accessor keeps.
constexpr size_t RD_TEXT_CHARS = 1024, RD_ATTR_VALUE_CHARS = 22, RD_NAME_CHARS = 120;

// TEXT and COPPERTEXT (another form: status 9).
ObjectRef* RdText_GetFont(PiReader& r, const ObjectRef* text, int32_t* status);
ObjectRef* RdText_GetLayer(PiReader& r, const ObjectRef* text, int32_t* status);
uint16_t RdText_HasBox(PiReader& r, const ObjectRef* text, int32_t* status);
RdBox RdText_GetBox(PiReader& r, const ObjectRef* text, int32_t* status);
uint16_t RdText_IsMirrored(PiReader& r, const ObjectRef* text, int32_t* status);
RdPoint RdText_GetPosition(PiReader& r, const ObjectRef* text, int32_t* status);
int32_t RdText_GetRotation(PiReader& r, const ObjectRef* text, int32_t* status);
int32_t RdText_GetHeight(PiReader& r, const ObjectRef* text, int32_t* status);
const char* RdText_GetString(PiReader& r, const ObjectRef* text, int32_t* status);
int32_t RdText_GetJustification(PiReader& r, const ObjectRef* text, int32_t* status);

// SYMTEXT, placed by its symbol instance (the reference's qualifier).
ObjectRef* RdSymText_GetFont(PiReader& r, const ObjectRef* text, int32_t* status);
uint16_t RdSymText_IsMirrored(PiReader& r, const ObjectRef* text, int32_t* status);
RdPoint RdSymText_GetPosition(PiReader& r, const ObjectRef* text, int32_t* status);
// The style's rotation plus the placement's, minus it for a mirrored style, within 0..359.
int32_t RdSymText_GetRotation(PiReader& r, const ObjectRef* text, int32_t* status);
int32_t RdSymText_GetHeight(PiReader& r, const ObjectRef* text, int32_t* status);
const char* RdSymText_GetString(PiReader& r, const ObjectRef* text, int32_t* status);
int32_t RdSymText_GetJustification(PiReader& r, const ObjectRef* text, int32_t* status);

// ATTRIBUTE. The display accessors answer status 2 for an attribute that no COMPONENT holds (the
// reference's container); IsFixed and IsVisible for one that neither a COMPONENT nor a PART holds.
ObjectRef* RdAttr_GetOwner(PiReader& r, const ObjectRef* attr, int32_t* status);
const char* RdAttr_GetValue(PiReader& r, const ObjectRef* attr, int32_t* status);
uint16_t RdAttr_HasDisplay(PiReader& r, const ObjectRef* attr, int32_t* status);
ObjectRef* RdAttr_GetFont(PiReader& r, const ObjectRef* attr, int32_t* status);
uint16_t RdAttr_IsMirrored(PiReader& r, const ObjectRef* attr, int32_t* status);
RdPoint RdAttr_GetPosition(PiReader& r, const ObjectRef* attr, int32_t* status);
int32_t RdAttr_GetRotation(PiReader& r, const ObjectRef* attr, int32_t* status);
int32_t RdAttr_GetHeight(PiReader& r, const ObjectRef* attr, int32_t* status);
int32_t RdAttr_GetJustification(PiReader& r, const ObjectRef* attr, int32_t* status);
uint16_t RdAttr_HasBox(PiReader& r, const ObjectRef* attr, int32_t* status);
RdBox RdAttr_GetBox(PiReader& r, const ObjectRef* attr, int32_t* status);
ObjectRef* RdAttr_GetLayer(PiReader& r, const ObjectRef* attr, int32_t* status);
uint16_t RdAttr_IsFixed(PiReader& r, const ObjectRef* attr, int32_t* status);
uint16_t RdAttr_IsVisible(PiReader& r, const ObjectRef* attr, int32_t* status);

// Labelled objects: COMPONENT, COMPPIN, PART, SIGNAL, LAYER (its first LAYERDESC holds the
// attributes) and NET (its signal's); another form is status 9.
uint16_t RdLabel_CountAttrs(PiReader& r, const ObjectRef* obj, int32_t* status);
// A component's attributes come placed by the component.
IterNode* RdLabel_GetAttrs(PiReader& r, const ObjectRef* obj, int32_t* status);
// A component's attribute, else its part's, placed by the component either way.
ObjectRef* RdLabel_FindAttr(PiReader& r, const ObjectRef* obj, const char* name, int32_t* status);

// The display name of a named object; another form is status 9.
const char* RdNamed_GetName(PiReader& r, const ObjectRef* obj, int32_t* status);

// 0 for a null pointer.
int32_t Pi_StrLength(const char* text);
// Formats into the caller's buffer of the size, cut to size - 1 and ended by NUL; the number of
// characters written.
int32_t Pi_Sprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
