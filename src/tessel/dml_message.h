#pragma once
// Numbered messages of the reader core and the message output they go through: a message is an
// id, a severity and text arguments; the output looks its text up, puts the severity's prefix in
// front, formats the arguments into it and hands the line to a replaceable text hook.
#include <cstddef>
#include <cstdint>

// Reader messages of this system beyond the catalogue's own.
constexpr int32_t DML_MSG_NUMBER_RANGE = 9770091;  // integer outside 32 bits
constexpr int32_t DML_MSG_NUMBER_LONG = 9770092;   // number text longer than a number can be
constexpr int32_t DML_MSG_TOO_DEEP = 9770093;      // forms nested deeper than the reader's limit
constexpr int32_t DML_MSG_POINT_REAL = 9770094;    // point coordinate written as a real
constexpr int32_t DML_MSG_NOT_WRITABLE = 9770095;  // a value the printers cannot write so that it reads back

using DmlMessageHook = void (*)(void* object, uint16_t tag, int32_t id, int severity, const char* const* args, int count);
using DmlTextHook = void (*)(const char* line, int severity);

// Reports a numbered message: to the message hook when one is installed, else to the output.
void DMLmessage(void* object, uint16_t tag, int32_t id, int severity, const char* arg1 = nullptr,
                const char* arg2 = nullptr, const char* arg3 = nullptr);
DmlMessageHook DMLsetMessageHook(DmlMessageHook hook);
// The message output: 0 when the line was made and handed on, nonzero otherwise.
int Dml_Output(int32_t id, int severity, const char* const* args, int count);
DmlTextHook Dml_SetTextHook(DmlTextHook hook);
// The text of a message id with its %s slots, or null for an id without text.
const char* Dml_MessageText(int32_t id);

// The reader's allocations: 0 with the block, or message 9770001 naming the call and 1. A zero
// size (or count) gives a null pointer and 0; DMLrealloc to size 0 sets the pointer to null and
// leaves the old block to the caller. The blocks are C blocks: DMLfree gives them back.
int DMLmalloc(size_t size, void** out);
int DMLcalloc(size_t count, size_t size, void** out);
int DMLrealloc(size_t size, void** inOut);
void DMLfree(void* block);
