// The free, copper and symbol text accessors, and the text styles behind every text.
#include "tessel/rd_text.h"

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"
#include "tessel/rd_text_style.h"
#include "tessel/rd_xfm.h"

namespace {

constexpr int32_t kSlotSymTextFont = 240, kSlotTextFont = 223, kSlotTextLayer = 224;
constexpr int kTextBuffer = 24, kSymTextBuffer = 25;

const char* const kTextForms[] = {"TEXT", "COPPERTEXT"};

// The text form after the check; 0 when it fails.
FdsValue textOf(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdRead_NotOneOf(r, ref, kTextForms, 2, status) ? 0 : ref->object;
}

FdsValue styleOfText(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue text = textOf(r, ref, status);
    return text ? RdStyle_Of(r, text, status) : 0;
}

FdsValue symText(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdForm_NotOfType(r, ref, "SYMTEXT", status) ? 0 : ref->object;
}

// The font of a text's style in the accessor's slot.
ObjectRef* fontSlot(PiReader& r, int32_t slotIndex, FdsValue text, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, slotIndex);
    const FdsValue style = text ? RdStyle_Of(r, text, status) : 0;
    if (style) *slot = RdStyle_Font(r, style);
    return slot;
}

const char* stringInto(PiReader& r, int buffer, FdsValue text, int32_t* status) {
    const char* s = text ? RdRead_Text(RdRead_Inner(r, text, "STRING", "STRVAL", status)) : "";
    return RdForm_CopyText(r, buffer, RD_TEXT_CHARS + 1, s);
}

} // namespace

FdsValue RdStyle_Of(PiReader& r, FdsValue text, int32_t* status) {
    const FdsValue name = RdRead_Attr(r, text, "TXSTNMRF", status);
    return name ? Addr_FindTextStyle(r.query, name).object : 0;
}

ObjectRef RdStyle_Font(PiReader& r, FdsValue style) {
    return Addr_FontOfTextStyle(r.query, RdRead_EntityRef(0, r.query.state.textInfo, style));
}

int16_t RdStyle_Mirrored(PiReader& r, FdsValue style, int32_t* status) {
    return style && RdRead_Attr(r, style, "MIRRORED", status) ? 1 : 0;
}

int32_t RdStyle_Rotation(PiReader& r, FdsValue style, int32_t* status) {
    return style ? RdForm_Int(RdRead_Inner(r, style, "ORIENTATION", "ORVAL", status)) : 0;
}

int32_t RdStyle_Height(PiReader& r, FdsValue style, int32_t* status) {
    return style ? RdForm_Int(RdRead_Inner(r, style, "HEIGHT", "DISTVAL", status)) : 0;
}

uint32_t RdStyle_Placing(const ObjectRef* ref) { return ref ? ref->qualifier : 0; }

int32_t RdStyle_Justification(PiReader& r, FdsValue style, int32_t* status) {
    return style ? Util_JustificationCode(RdRead_Inner(r, style, "JUSTIFY", "JUSTVAL", status)) : RD_JUST_NONE;
}

RdPoint RdStyle_Position(PiReader& r, FdsValue text, int32_t* status) {
    return RdForm_Point(RdRead_Inner(r, text, "POSITION", "POSNVAL", status));
}

uint16_t RdStyle_PlacedMirror(PiReader& r, FdsValue text, uint32_t placing, int32_t* status) {
    if (!text) return 0;
    const int16_t mirrored = RdStyle_Mirrored(r, RdStyle_Of(r, text, status), status);
    RdXfm_SetForObject(r, placing);
    return static_cast<uint16_t>(RdXfm_MirrorFlag(r, mirrored));
}

RdPoint RdStyle_PlacedPosition(PiReader& r, FdsValue text, uint32_t placing, int32_t* status) {
    if (!text) return {};
    const RdPoint p = RdStyle_Position(r, text, status);
    RdXfm_SetForObject(r, placing);
    return RdXfm_Point(r, p.x, p.y);
}

int32_t RdStyle_PlacedRotation(PiReader& r, FdsValue text, uint32_t placing, int32_t* status) {
    if (!text) return 0;
    const FdsValue style = RdStyle_Of(r, text, status);
    const int32_t rotation = RdStyle_Rotation(r, style, status);
    const int16_t mirrored = RdStyle_Mirrored(r, style, status);
    RdXfm_SetForObject(r, placing);
    return RdXfm_Angle(r, rotation, mirrored);
}

int32_t RdStyle_PlacedHeight(PiReader& r, FdsValue text, uint32_t placing, int32_t* status) {
    if (!text) return 0;
    const int32_t height = RdStyle_Height(r, RdStyle_Of(r, text, status), status);
    RdXfm_SetForObject(r, placing);
    return RdXfm_Length(r, height);
}

ObjectRef* RdText_GetFont(PiReader& r, const ObjectRef* text, int32_t* status) {
    return fontSlot(r, kSlotTextFont, textOf(r, text, status), status);
}

ObjectRef* RdText_GetLayer(PiReader& r, const ObjectRef* text, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotTextLayer);
    const FdsValue t = textOf(r, text, status);
    if (const ObjectRef layer = RdRead_LayerOf(r, t, status); layer.object) *slot = layer;
    return slot;
}

uint16_t RdText_HasBox(PiReader& r, const ObjectRef* text, int32_t* status) {
    const FdsValue t = textOf(r, text, status);
    return RdRead_HasBox(r, t, status);
}

RdBox RdText_GetBox(PiReader& r, const ObjectRef* text, int32_t* status) {
    const FdsValue t = textOf(r, text, status);
    return RdRead_FormBox(r, t, status);
}

uint16_t RdText_IsMirrored(PiReader& r, const ObjectRef* text, int32_t* status) {
    return static_cast<uint16_t>(RdStyle_Mirrored(r, styleOfText(r, text, status), status));
}

RdPoint RdText_GetPosition(PiReader& r, const ObjectRef* text, int32_t* status) {
    const FdsValue t = textOf(r, text, status);
    return t ? RdStyle_Position(r, t, status) : RdPoint{};
}

int32_t RdText_GetRotation(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_Rotation(r, styleOfText(r, text, status), status);
}

int32_t RdText_GetHeight(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_Height(r, styleOfText(r, text, status), status);
}

const char* RdText_GetString(PiReader& r, const ObjectRef* text, int32_t* status) {
    return stringInto(r, kTextBuffer, textOf(r, text, status), status);
}

int32_t RdText_GetJustification(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_Justification(r, styleOfText(r, text, status), status);
}

ObjectRef* RdSymText_GetFont(PiReader& r, const ObjectRef* text, int32_t* status) {
    return fontSlot(r, kSlotSymTextFont, symText(r, text, status), status);
}

uint16_t RdSymText_IsMirrored(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_PlacedMirror(r, symText(r, text, status), RdStyle_Placing(text), status);
}

RdPoint RdSymText_GetPosition(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_PlacedPosition(r, symText(r, text, status), RdStyle_Placing(text), status);
}

int32_t RdSymText_GetRotation(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_PlacedRotation(r, symText(r, text, status), RdStyle_Placing(text), status);
}

int32_t RdSymText_GetHeight(PiReader& r, const ObjectRef* text, int32_t* status) {
    return RdStyle_PlacedHeight(r, symText(r, text, status), RdStyle_Placing(text), status);
}

const char* RdSymText_GetString(PiReader& r, const ObjectRef* text, int32_t* status) {
    return stringInto(r, kSymTextBuffer, symText(r, text, status), status);
}

int32_t RdSymText_GetJustification(PiReader& r, const ObjectRef* text, int32_t* status) {
    const FdsValue t = symText(r, text, status);
    return RdStyle_Justification(r, t ? RdStyle_Of(r, t, status) : 0, status);
}
