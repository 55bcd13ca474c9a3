/*
 * Searches select forms by key, by a pattern of n leading entities and, where they take one, by a
 * filter whose nonzero result accepts the form. FDSformFindBelow follows the nesting of forms,
 * while FDSkeyFirstForm and FDSkeyNextForm go through all live forms of a key; these return 0 when
 * nothing fits. The FdsCompare functions receive pointers to entities and plug into FDSformQsort
 * and FDSformBsearch. A list has to be sorted in an order that agrees with the comparison later
 * used to bisect it.
 */
#pragma once
// Finding forms by key and leading entities, comparing values and forms, sorting and bisecting a
// form's entities. A pattern entry that is no value matches any entity.
#include "tessel/fds_store.h"

using FdsFilter = int (*)(FdsValue form);
using FdsCompare = int (*)(const void* a, const void* b);

int FDSformMatch(FdsValue form, int32_t n, const FdsValue* pattern);
FdsValue FDSformFirstLeaf(FdsValue form);
// Set the position to 0 before the first call and leave it alone between calls.
FdsValue FDSformFindIn(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern, uint16_t* position);
FdsValue FDSformAncestor(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern);
FdsValue FDSformFindBelow(FdsValue base, FdsValue start, int32_t keyCount, const uint16_t* keys, int32_t n,
                          const FdsValue* pattern, FdsFilter filter);
// A null filter accepts every form that fits the pattern.
FdsValue FDSkeyFirstForm(uint16_t key, int32_t n, const FdsValue* pattern, FdsFilter filter);
FdsValue FDSkeyNextForm(FdsValue form, int32_t n, const FdsValue* pattern, FdsFilter filter);

// Only the sign of the result has a meaning. With handlesOnly nonzero nothing is read from the
// values, and 0 means the same handle.
int FDSvalueCompare(FdsValue a, FdsValue b, int handlesOnly);
int FDSformCompare(FdsValue a, FdsValue b, int byLength, int handlesOnly);
int Fds_NaturalCompare(const char* a, const char* b);
int Fds_CmpHandles(const void* a, const void* b);
int Fds_CmpIntValues(const void* a, const void* b);
int Fds_CmpStrings(const void* a, const void* b);
// For bisecting only: the first argument is the sought int32_t, not an entity, so a sort needs
// Fds_CmpIntValues instead.
int Fds_CmpIntKey(const void* key, const void* entity);
int Fds_CmpStringKey(const void* key, const void* entity);
int Fds_CmpStringNatural(const void* a, const void* b);
int Fds_CmpFirstLeaf(const void* a, const void* b);
int Fds_CmpEntityValue(const void* a, const void* b);
int Fds_CmpKeyFirstLeaf(const void* key, const void* entity);
int Fds_Equal(const void* a, const void* b);

// Returns 0 or the error code for a form that cannot be reached.
int FDSformQsort(FdsValue form, uint16_t start, int32_t count, FdsCompare compare);
int FDSformBsearch(FdsValue form, uint16_t start, int32_t count, const void* key, FdsCompare compare,
                   FdsValue* value, uint16_t* position);

// Names of forms, for the reader session's named-form callbacks.
int FDSformFirstName(FdsValue value, FdsValue* out);
int FDSformGetName(FdsValue value, int size, char* out);
int Fds_MatchName(FdsValue form, FdsValue value, int mode);
// The value Fds_MatchName compares in mode 0.
FdsValue Fds_NameValue(FdsValue form);
int Fds_NameText(FdsValue form, const char** out);

// More searches; resumable ones keep their state in the caller's variables.
FdsValue FDSformFindAbove(FdsValue form, FdsFilter climb, int32_t keyCount, const uint16_t* keys, int32_t n,
                          const FdsValue* pattern, FdsFilter filter);
FdsValue FDSformWalkBelow(FdsValue base, uint16_t key, int32_t n, const FdsValue* pattern, FdsValue* container,
                          uint16_t* position);
FdsValue FDSkeyNextMatch(uint16_t key, int32_t n, const FdsValue* pattern, uint32_t* index);
FdsValue FDSkeyNextBelow(FdsValue form, uint16_t key, int32_t n, const FdsValue* pattern, uint32_t* index);
FdsValue FDSvalueFindRef(FdsValue value, int32_t keyCount, const uint16_t* keys, uint16_t* keyCursor,
                         uint32_t* formIndex, uint16_t* position);
int FDSformKeyIn(FdsValue form, int32_t n, const uint16_t* keys);
int FDSformCmpEntity(FdsValue form, uint16_t position, int32_t n, const FdsValue* values);
