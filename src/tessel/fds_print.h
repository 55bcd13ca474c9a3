#pragma once
// The laid-out printer and the address texts by which messages point into a design.
#include <string>

#include "tessel/fds_store.h"
#include "tessel/sem_schema.h"

struct FdsPrintOptions {
    int nameCase = 0;        // 0 as stored, 1 upper case, 2 lower case
    bool indent = false;
    int depthLimit = -1;     // with indentation: the deepest level printed in full, -1 none
    bool percentEscapes = false;
    bool ampNames = true;
};

// A form and two line feeds; 1 with nothing printed for a value that is no form, or (after message
// DML_MSG_NOT_WRITABLE naming the form) when it holds a value that the reader with these options
// cannot read back whole: one of no kind the text has, or one beyond the reader's limits.
int Fds_PrintFormLaidOut(FdsValue form, const FdsPrintOptions& options, std::string* out);
int Fds_PrintValueLaidOut(FdsValue value, const FdsPrintOptions& options, std::string* out);
// The shortest text of a real that reads back to it.
std::string Fds_RealText(double value);

// The address of a value, or of the entity at a position of a form (FDS_LAST: none): 0, or 1
// with message 9770011 when the position is not below the entity count.
int DMLformAddress(const ReaderSession& s, FdsValue value, uint16_t position, std::string* out);
std::string DMLaddressItem(const ReaderSession& s, FdsValue value, uint16_t position);
std::string DMLformAddressLong(const ReaderSession& s, FdsValue value);
