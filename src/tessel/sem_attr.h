#pragma once
// Attribute access by the schema: one attribute of a form of a form type as a value handle and,
// when asked, as a plain value; the making of value handles from plain values; value utilities.
// Operations return 0 for success and 1 for failure, after their messages.
#include <cstdint>
#include <string>

#include "tessel/fds_store.h"
#include "tessel/sem_schema.h"

// A plain value by the attribute's kind; only the member of that kind is set.
struct SemConverted {
    int32_t x = 0, y = 0;    // point
    double real = 0;         // real (an integer widened)
    int32_t integer = 0;     // integer
    const char* text = nullptr;  // string and identifier, held by the form store
};

constexpr int SEM_QUERY_FAILED = 3;

// 0 for status 0, else 3 (traced on standard error when the debug switch is on).
int Sem_CheckStatus(const ReaderSession& s, int status, const char* source, int line);
void Sem_SetDebug(ReaderSession& s, bool on);

int Sem_GetAttribute(ReaderSession& s, int32_t formType, FdsValue object, int kind, int32_t id, FdsValue* value,
                     SemConverted* converted, uint16_t* position);
int Sem_FindSubForm(ReaderSession& s, int32_t parentType, int32_t subType, FdsValue parent, FdsValue* value,
                    uint16_t* position, FdsValue name);
using SemMatch = int (*)(const FdsValue* entity, const void* key);
int Sem_FindListMember(ReaderSession& s, int32_t formType, FdsValue object, int32_t id, FdsValue* value,
                       SemConverted* converted, uint16_t* position, const void* key, SemMatch match);
int Sem_NextMember(ReaderSession& s, FdsValue object, uint16_t* position, FdsValue* value);

// Plain values to make a handle from, by the value type's kind.
struct SemPlain {
    int32_t x = 0, y = 0;
    double real = 0;
    int32_t integer = 0;
    char* text = nullptr;  // identifiers are folded in place
};
int Sem_MakeValue(ReaderSession& s, int32_t valueType, FdsValue* out, const SemPlain& plain);
int Sem_CreateForm(ReaderSession& s, int32_t formType, FdsValue* out, const FdsValue* const* values, int32_t count);
int Sem_CopyHandles(int32_t count, const FdsValue* const* values, FdsValue* out);
int Sem_FindAncestor(ReaderSession& s, FdsValue object, int32_t formType, FdsValue* out);

// The SYMFIG, SYMLABEL or SYMTEXT member of a SYMDATA form whose name is the identifier, with its
// position; (0, FDS_LAST) when none. 0, or 3 when an access failed.
int Sym_FindDataRef(ReaderSession& s, FdsValue data, FdsValue name, FdsValue* member, uint16_t* position);

// --- value utilities (util_values.cpp) --------------------------------------------------------
constexpr uint32_t UTIL_INTEGER = 1234;
uint32_t Util_ValueClass(FdsValue v);
int32_t Util_GetValueType(const ReaderSession& s, FdsValue v);
int Util_IsFormType(const ReaderSession& s, int32_t code, FdsValue v);
int Util_IsFormOf(const ReaderSession& s, int32_t code, FdsValue v);
int Util_CountMembers(const ReaderSession& s, FdsValue form, int32_t selector, uint16_t* count);
int Util_CountMembersDeep(const ReaderSession& s, FdsValue form, int32_t selector, uint32_t* total);
int Util_CountValue(FdsValue form, FdsValue value, uint16_t* count);
int Util_EntityCount(FdsValue form, uint16_t* count);
int Util_FormOwner(FdsValue form, FdsValue* owner);
// The position of the first entity equal to the value; 0xFFFF when there is none.
int Util_EntityPosition(FdsValue form, FdsValue value, uint16_t* position);
// The plain value of a handle; the texts are the form store's own. Each returns 0.
int Util_IntValue(FdsValue v, int32_t* out);
int Util_PointValue(FdsValue v, int32_t* x, int32_t* y);
int Util_StringValue(FdsValue v, const char** out);
int Util_IdentValue(FdsValue v, const char** out);
int Util_NumberValue(FdsValue v, double* out);
int Util_IsNumber(FdsValue v);
int Util_MakeReal(double value, FdsValue* out);
// The number of an E form: mantissa times ten to the exponent, in single precision.
float Util_ScaledNumber(ReaderSession& s, FdsValue e);
std::string Util_FormatDate(int year, int month, int day, int hour, int minute);
