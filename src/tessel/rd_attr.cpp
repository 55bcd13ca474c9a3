// The attribute accessors with their displays on components, the attribute lists of labelled
// objects, the display names of named objects, and two string helpers.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"
#include "tessel/rd_text.h"
#include "tessel/rd_text_style.h"

namespace {

// Answers questions about attributes, about the objects that carry them, and about display names.
// An attribute reference is type-checked first; its container then decides whether display data or
// flags may be read, and the display form found is passed on to the style, box and layer readers.
// Labelled objects go through holderOf, which finds the form that really holds the attributes.
// References come back in fixed slots and texts in fixed buffers, so a later call of the same
// accessor replaces the earlier result.
constexpr int32_t kSlotAttrFont = 10, kSlotAttrLayer = 11, kSlotAttrOwner = 12, kSlotFoundAttr = 108;
constexpr int32_t kAttributeSet = 1012;
// Indexes into the reader's texts. They differ so that an attribute's value and a name can be held
// at the same time.
constexpr int kValueBuffer = 26, kNameBuffer = 27;

// Forms whose display name is their NAME form's.
const char* const kNameForms[] = {
    "AREA",    "ASSOCPART", "ATTRDEF",   "CATEGORY",  "COMPONENT",    "CONDPASTE",  "ELEM",     "FONT",
    "FONTSYMBOL", "GLBLAYER", "LAYER",   "MATERIAL",  "MATRIX",       "NETCLASS",   "NETTERMINATE", "PACKAGE",
    "PACKALT", "PACKALTCLASS", "PACKTERM", "PADCODE", "PART",         "PARTIALPP",  "PLCCAT",   "RESPASTE",
    "ROUTEOUT", "SIGNAL",   "TECHNOLOGY", "TERMCOMP", "TERMNET",      "TERMNETWORK", "UNIT",    "WILDCARDNET",
};
// holderOf passes the length 6 by hand, so a type added here needs that count raised as well.
const char* const kLabelled[] = {"COMPONENT", "COMPPIN", "PART", "SIGNAL", "LAYER", "NET"};

// Gives 0 when the check fails, with the status the check set. The other helpers rely on that 0 to
// stop.
FdsValue attribute(PiReader& r, const ObjectRef* ref, int32_t* status) {
    return RdForm_NotOfType(r, ref, "ATTRIBUTE", status) ? 0 : ref->object;
}

// The attribute's display form: only a component's attribute is displayed (status 2 otherwise).
FdsValue display(PiReader& r, const ObjectRef* ref, int32_t* status) {
    const FdsValue a = attribute(r, ref, status);
    if (!a) return 0;
    if (!RdRead_Is(r, "COMPONENT", ref->container)) return *status = PI_NOT_IN_DATASET, 0;
    return RdRead_Attr(r, a, "ATTRDISP", status);
}

// The answer is whether the member is present; its content is not looked at. Unlike a display, a
// flag may also be read on an attribute held by a PART.
uint16_t flag(PiReader& r, const ObjectRef* ref, const char* member, int32_t* status) {
    const FdsValue a = attribute(r, ref, status);
    if (!a) return 0;
    if (!RdRead_Is(r, "COMPONENT", ref->container) && !RdRead_Is(r, "PART", ref->container))
        return *status = PI_NOT_IN_DATASET, 0;
    return RdRead_Attr(r, a, member, status) ? 1 : 0;
}

// The form holding a labelled object's attributes; 0 when it has none.
FdsValue holderOf(PiReader& r, const ObjectRef* ref, int32_t* status) {
    if (RdRead_NotOneOf(r, ref, kLabelled, 6, status)) return 0;
    // A layer keeps its attributes one level down, in its LAYERDESC member.
    if (RdRead_Is(r, "LAYER", ref->object)) return RdRead_Attr(r, ref->object, "LAYERDESC", status);
    // A net holds no attributes of its own here: its SIGNALREF is followed to the signal, whose
    // form is the holder. A net without that member gives 0.
    if (RdRead_Is(r, "NET", ref->object)) {
        const FdsValue signalRef = RdRead_Attr(r, ref->object, "SIGNALREF", status);
        return signalRef ? Addr_SignalOfSignalRef(r.query, signalRef).object : 0;
    }
    return ref->object;
}

const char* nameOfForm(PiReader& r, FdsValue form, int32_t* status) {
    return RdRead_Text(RdRead_Inner(r, form, "NAME", "NAMEVAL", status));
}

// The NAME of a package terminal found from the object; status 2 when there is none.
const char* termName(PiReader& r, ObjectRef term, int32_t* status) {
    // The comma expression sets the status and still yields the empty text in one return.
    if (!term.object) return *status = PI_NOT_IN_DATASET, "";
    return nameOfForm(r, term.object, status);
}

// Tries the form types in turn and reads the name where that type keeps it. The reference must
// already have been checked, because ref->object is read at once.
const char* nameOf(PiReader& r, const ObjectRef* ref, int32_t* status) {
    AddrQuery& q = r.query;
    const FdsValue v = ref->object;
    for (const char* type : kNameForms)
        if (RdRead_Is(r, type, v)) return nameOfForm(r, v, status);
    if (RdRead_Is(r, "ATTRIBUTE", v) || RdRead_Is(r, "WCNATTR", v)) return RdRead_Text(RdRead_Attr(r, v, "ATTNAME", status));
    if (RdRead_Is(r, "POWERTREE", v)) return RdRead_Text(RdRead_Attr(r, v, "NAMEVAL", status));
    // A net shows its signal's name, reached through holderOf.
    if (RdRead_Is(r, "NET", v)) return nameOfForm(r, holderOf(r, ref, status), status);
    // A pin has no name member that is read here. The way leads from the pin to its package
    // alternative terminal and on to the package terminal; if the first step finds nothing, an
    // empty reference makes termName set status 2.
    if (RdRead_Is(r, "COMPPIN", v)) {
        const ObjectRef alt = Addr_PackAltTermOfPin(q, *ref);
        return termName(r, alt.object ? Addr_PackTermOfPackAltTerm(q, alt) : ObjectRef{}, status);
    }
    if (RdRead_Is(r, "PACKALTTERM", v)) return termName(r, Addr_PackTermOfPackAltTerm(q, *ref), status);
    if (RdRead_Is(r, "PARTTERM", v)) return termName(r, Addr_PackTermOfPartTerm(q, *ref), status);
    // Reached by types that no test above accepts: the text is empty and the status 9.
    return *status = PI_WRONG_TYPE, "";
}

} // namespace

ObjectRef* RdAttr_GetOwner(PiReader& r, const ObjectRef* attr, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotAttrOwner);
    // If the check fails, the slot goes back as it was reset, so the caller always gets a pointer
    // to read.
    if (attribute(r, attr, status)) *slot = Addr_OwnerRef(r.query, *attr);
    return slot;
}

const char* RdAttr_GetValue(PiReader& r, const ObjectRef* attr, int32_t* status) {
    const FdsValue a = attribute(r, attr, status);
    // A failed check copies "" into the buffer, which removes the value of an earlier call.
    const char* value = a ? RdRead_Text(RdRead_Attr(r, a, "ATTVAL", status)) : "";
    return RdForm_CopyText(r, kValueBuffer, RD_ATTR_VALUE_CHARS + 1, value);
}

uint16_t RdAttr_HasDisplay(PiReader& r, const ObjectRef* attr, int32_t* status) {
    const FdsValue a = attribute(r, attr, status);
    // An attribute outside a component is a plain "no" here and leaves the check's status alone,
    // whereas display() would set status 2.
    if (!a || !RdRead_Is(r, "COMPONENT", attr->container)) return 0;
    return RdRead_Attr(r, a, "ATTRDISP", status) ? 1 : 0;
}

ObjectRef* RdAttr_GetFont(PiReader& r, const ObjectRef* attr, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotAttrFont);
    const FdsValue disp = display(r, attr, status);
    const FdsValue style = disp ? RdStyle_Of(r, disp, status) : 0;
    // The slot is filled only when both the display form and its style exist.
    if (style) *slot = RdStyle_Font(r, style);
    return slot;
}

uint16_t RdAttr_IsMirrored(PiReader& r, const ObjectRef* attr, int32_t* status) {
    // The display form is passed on even when it is 0, together with the placing taken from the
    // reference. Position, rotation and height work the same way.
    return RdStyle_PlacedMirror(r, display(r, attr, status), RdStyle_Placing(attr), status);
}

RdPoint RdAttr_GetPosition(PiReader& r, const ObjectRef* attr, int32_t* status) {
    return RdStyle_PlacedPosition(r, display(r, attr, status), RdStyle_Placing(attr), status);
}

int32_t RdAttr_GetRotation(PiReader& r, const ObjectRef* attr, int32_t* status) {
    return RdStyle_PlacedRotation(r, display(r, attr, status), RdStyle_Placing(attr), status);
}

int32_t RdAttr_GetHeight(PiReader& r, const ObjectRef* attr, int32_t* status) {
    return RdStyle_PlacedHeight(r, display(r, attr, status), RdStyle_Placing(attr), status);
}

int32_t RdAttr_GetJustification(PiReader& r, const ObjectRef* attr, int32_t* status) {
    const FdsValue disp = display(r, attr, status);
    // No placing is passed, so the justification does not take the component's placement into
    // account.
    return RdStyle_Justification(r, disp ? RdStyle_Of(r, disp, status) : 0, status);
}

uint16_t RdAttr_HasBox(PiReader& r, const ObjectRef* attr, int32_t* status) {
    const FdsValue disp = display(r, attr, status);
    return RdRead_HasBox(r, disp, status);
}

RdBox RdAttr_GetBox(PiReader& r, const ObjectRef* attr, int32_t* status) {
    const FdsValue disp = display(r, attr, status);
    return RdRead_FormBox(r, disp, status);
}

ObjectRef* RdAttr_GetLayer(PiReader& r, const ObjectRef* attr, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotAttrLayer);
    const FdsValue disp = display(r, attr, status);
    if (const ObjectRef layer = RdRead_LayerOf(r, disp, status); layer.object) *slot = layer;
    return slot;
}

uint16_t RdAttr_IsFixed(PiReader& r, const ObjectRef* a, int32_t* s) { return flag(r, a, "FIXED", s); }
uint16_t RdAttr_IsVisible(PiReader& r, const ObjectRef* a, int32_t* s) { return flag(r, a, "VISIBLE", s); }

// Counts the ATTRIBUTE members of the holder alone. For a component this leaves out the part's
// attributes, which RdLabel_FindAttr does search.
uint16_t RdLabel_CountAttrs(PiReader& r, const ObjectRef* obj, int32_t* status) {
    return RdRead_Count(r, holderOf(r, obj, status), "ATTRIBUTE", status);
}

IterNode* RdLabel_GetAttrs(PiReader& r, const ObjectRef* obj, int32_t* status) {
    const FdsValue holder = holderOf(r, obj, status);
    if (!holder) return nullptr;
    // Only a component is handed to the iterator as the placing object; the others pass 0.
    const uint32_t placing = RdRead_Is(r, "COMPONENT", obj->object) ? obj->object : 0;
    return Addr_NewIterator(r.query, kAttributeSet, holder, placing);
}

ObjectRef* RdLabel_FindAttr(PiReader& r, const ObjectRef* obj, const char* name, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotFoundAttr);
    const FdsValue holder = holderOf(r, obj, status);
    if (!holder) return slot;
    // For a layer the search starts from the LAYER form itself and not from the LAYERDESC that
    // holderOf returned; for a net it starts from the signal.
    const ObjectRef target{0, 0, RdRead_Is(r, "LAYER", obj->object) ? obj->object : holder, ADDR_NO_INDEX};
    ObjectRef found = Addr_FindAttribute(r.query, target, name);
    if (!RdRead_Is(r, "COMPONENT", obj->object)) return *slot = found, slot;
    // The component's own attribute wins; the part is searched only when the component has none of
    // that name.
    if (!found.object) found = Addr_FindAttribute(r.query, Addr_PartOfComponent(r.query, *obj), name);
    // The component becomes the qualifier, while the container stays the one the search found.
    // That matters because display() and flag() decide by the container.
    if (found.object) *slot = {obj->object, found.container, found.object, found.index};
    return slot;
}

const char* RdNamed_GetName(PiReader& r, const ObjectRef* obj, int32_t* status) {
    // Emptied before the check, so a bad reference returns "" and not the previous name.
    RdForm_CopyText(r, kNameBuffer, RD_NAME_CHARS + 1, "");
    if (Addr_CheckReference(r.query, obj, status)) return r.texts[kNameBuffer].c_str();
    return RdForm_CopyText(r, kNameBuffer, RD_NAME_CHARS + 1, nameOf(r, obj, status));
}

// The cap at INT32_MAX keeps the cast from turning negative; a null text counts as length 0.
int32_t Pi_StrLength(const char* text) { return text ? static_cast<int32_t>(strnlen(text, INT32_MAX)) : 0; }

int32_t Pi_Sprintf(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || size == 0) return 0;
    if (!format) return buffer[0] = '\0', 0;
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, size, format, args);
    va_end(args);
    if (n < 0) return buffer[0] = '\0', 0;
    // vsnprintf returns the length the full text would have had, so the result is cut to what was
    // stored: with size 8 and a text of 11 characters, n is 11 and 7 is returned.
    return static_cast<int32_t>(static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1);
}
