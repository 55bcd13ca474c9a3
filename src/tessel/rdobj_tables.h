#pragma once
// The fixed tables of the object operations: the kind of each form type's objects by keyword,
// and the form sets of the form-class tests.
#include <cstdint>

struct RdObjKindRow {
    const char* keyword;
    int32_t kind;
};
// In keyword order.
const RdObjKindRow* RdObj_KindRows(int* count);

enum RdObjClass : int {
    RDOBJ_CHECKABLE, RDOBJ_DIMENSION, RDOBJ_DIMENSION_TARGET, RDOBJ_GROUPABLE, RDOBJ_HATCH,
    RDOBJ_DEFINITION_NAME, RDOBJ_ATTRIBUTES, RDOBJ_NAME, RDOBJ_ROUTE_TERMINAL, RDOBJ_SYMBOL_INSTANCE,
    RDOBJ_TEXT, RDOBJ_SUBCIRCUIT_MEMBER, RDOBJ_CLASSES
};
struct RdObjFormSet {
    const char* const* keywords;  // in keyword order
    int count;
};
const RdObjFormSet* RdObj_FormSet(RdObjClass c);
