#pragma once
// Checks of values against the schema: that a value is the form a caller expects, that it fits an
// attribute descriptor and its domain; and the writing of attributes by their access kinds.
#include <cstdint>
#include <string>

#include "tessel/fds_store.h"
#include "tessel/sem_schema.h"

constexpr int DML_ZERO_OR_FORM = -101;
constexpr int DML_FORM = -100;
constexpr int DML_FORM_OF = -102;
// Results of DMLcheckType.
constexpr int DML_FITS = 1;
constexpr int DML_FITS_ANY = 2;
constexpr int DML_MISFIT = 3;
// Modes of DMLcheckType: 4 also tests the domain, 5 the kind alone.
constexpr int DML_WITH_DOMAIN = 4;
constexpr int DML_KIND_ONLY = 5;

int DMLcheckForm(FdsValue value, int mode, int32_t count, const uint16_t* keys);
bool DMLisDetached(FdsValue value);
int DMLcheckDetached(FdsValue value);
int DMLdetach(const ReaderSession& s, FdsValue form);
int DMLcheckType(const ReaderSession& s, const SemAttrDesc& d, FdsValue value, int report, int mode);
int DMLcheckDomain(const ReaderSession& s, int32_t domain, FdsValue value, int report);
std::string DMLtypeName(const ReaderSession& s, const SemAttrDesc& d);

// Switches of the schema-checked building operations; off at start.
void DMLcheckValuesOn(ReaderSession& s);
void DMLcheckValuesOff(ReaderSession& s);
void DMLcheckListOn(ReaderSession& s);
void DMLcheckListOff(ReaderSession& s);

// Writing attributes: 0, or 1 after the messages.
int DMLsetAttribute(const ReaderSession& s, int32_t formType, FdsValue form, int kind, int32_t row,
                    FdsValue* value, uint16_t* position);
int DMLaddListMember(const ReaderSession& s, int32_t formType, FdsValue form, int32_t row, FdsValue* value,
                     uint16_t* position);
int DMLaddMember(const ReaderSession& s, FdsValue form, FdsValue* value, uint16_t* position);
// The list part of a form of a type: [start, end).
void DMLlistRange(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, uint16_t* start, uint16_t* end);
uint16_t DMLclampListPos(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, uint16_t position);
