#pragma once
// Small readers of a form's members by keyword and position, shared by the accessors, and the
// copy of an accessor's text into its reader buffer.
#include <cstdint>
#include <cstring>
#include <string>

#include "tessel/pi_reader.h"

// The first entity of a form that is a form of the keyword; 0 when none.
inline FdsValue RdForm_Sub(FdsValue form, const char* keyword) {
    int32_t n = 0;
    const FdsValue* e = form && FdsKindOf(form) == FDS_FORM ? FDSformEntityPtr(form, &n) : nullptr;
    for (int32_t i = 0; e && i < n; ++i)
        if (FdsKindOf(e[i]) == FDS_FORM && strcmp(FDSformGetKeywordPtr(e[i]), keyword) == 0) return e[i];
    return 0;
}

// Whether the value is a form of the keyword.
inline bool RdForm_Is(FdsValue v, const char* keyword) {
    return v && FdsKindOf(v) == FDS_FORM && strcmp(FDSformGetKeywordPtr(v), keyword) == 0;
}

inline FdsValue RdForm_Entity(FdsValue form, uint16_t at) {
    return form && FdsKindOf(form) == FDS_FORM && FDSformGetCount(form) > at ? FDSformGetEntity(form, at) : 0;
}

inline int32_t RdForm_IntAt(FdsValue form, uint16_t at) {
    const FdsValue v = RdForm_Entity(form, at);
    const uint32_t k = FdsKindOf(v);
    return v && (k == FDS_BIGINT || k == FDS_NEGINT || k == FDS_POSINT) ? FDSintGetValue(v) : 0;
}

// A handle's integer; 0 when the handle is 0 or of another kind.
inline int32_t RdForm_Int(FdsValue v) {
    const uint32_t k = v ? FdsKindOf(v) : 0;
    return k == FDS_BIGINT || k == FDS_NEGINT || k == FDS_POSINT ? FDSintGetValue(v) : 0;
}

// A handle's point; (0, 0) when the handle is 0 or of another kind.
inline RdPoint RdForm_Point(FdsValue v) {
    RdPoint p;
    if (v && FdsKindOf(v) == FDS_POINT) FDSpointGetValue(v, &p.x, &p.y);
    return p;
}

inline const char* RdForm_IdentAt(FdsValue form, uint16_t at) {
    const FdsValue v = RdForm_Entity(form, at);
    return v && FdsKindOf(v) == FDS_IDENT ? FDSstringGetPtrValue(v) : nullptr;
}

// The form-type code of a schema name; -1 when the schema has none.
inline int32_t RdForm_TypeCode(const PiReader& r, const char* type) {
    int32_t code = -1;
    DMLformTypeCode(r.session, type, &code);
    return code;
}

// True when the reference is no form of the type (its status set: 9, 10, 15); else status 0.
inline bool RdForm_NotOfType(PiReader& r, const ObjectRef* ref, const char* type, int32_t* status) {
    return Addr_CheckObjectType(r.query, ref, RdForm_TypeCode(r, type), status) != 0;
}

// The reference's sub-form of the keyword after the type check; 0 with status 2 when it has none.
inline FdsValue RdForm_CheckedSub(PiReader& r, const ObjectRef* ref, const char* type, const char* keyword,
                                  int32_t* status) {
    if (RdForm_NotOfType(r, ref, type, status)) return 0;
    const FdsValue sub = RdForm_Sub(ref->object, keyword);
    if (!sub) *status = PI_NOT_IN_DATASET;
    return sub;
}

// Whether the design's data set lists ARCHIVE or PARTIAL.
inline bool RdForm_Archived(const PiReader& r) {
    return r.dataset[PI_DS_ARCHIVE - PI_DS_ARCHIVE] || r.dataset[PI_DS_PARTIAL - PI_DS_ARCHIVE];
}

// The text copied into the accessor's buffer, cut to capacity - 1.
inline const char* RdForm_CopyText(PiReader& r, int buffer, size_t capacity, const char* text) {
    std::string& b = r.texts[static_cast<size_t>(buffer)];
    b.assign(text ? text : "");
    if (b.size() > capacity - 1) b.resize(capacity - 1);
    return b.c_str();
}
