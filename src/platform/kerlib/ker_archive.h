#pragma once
// A byte stream in the encoding of the geometry database file: little-endian integers of 1, 2 and
// 4 bytes, raw bytes, and strings with a length prefix of 1, 3 or 7 bytes:
//   length below 255            one byte
//   length below 0xFFFE         0xFF, then the length as 2 bytes
//   any longer length           0xFF, 0xFF 0xFF, then the length as 4 bytes
// followed by the characters (no terminator). A 2-byte length of 0xFFFE announces a wide-character
// string, which this stream does not read.
//
// The stream runs over a memory buffer or over a stdio stream the caller opened in binary mode and
// closes itself. Reading never trusts the data: a short read or an unusable prefix marks the
// archive failed, leaves the target as it was, and every later read fails as well.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/kerlib/ker_string.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Storing appends to the buffer; loading reads it from its start.
    CArchive(std::vector<uint8_t>& buffer, Mode mode);
    CArchive(std::FILE* stream, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive() { Flush(); }

    int IsStoring() const { return mode_ == store; }
    int IsLoading() const { return mode_ == load; }
    int IsFailed() const { return failed_ ? 1 : 0; }

    CArchive& operator<<(int32_t value);
    CArchive& operator<<(uint32_t value);
    CArchive& operator<<(uint16_t value);
    CArchive& operator<<(uint8_t value);
    CArchive& operator<<(const SYS_String& text);
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(uint32_t& value);
    CArchive& operator>>(uint16_t& value);
    CArchive& operator>>(uint8_t& value);
    CArchive& operator>>(SYS_String& text);

    void Write(const void* bytes, uint32_t size);
    uint32_t Read(void* bytes, uint32_t size); // the number of bytes read
    void WriteString(const char* bytes, uint32_t length);
    int ReadString(SYS_String& text); // 1 on success; on failure the text is unchanged
    void Flush();
    // Bytes left to read: what the buffer still holds, or the rest of a seekable stream; -1 when a
    // stream cannot tell. Readers check the counts a file gives against it before trusting them.
    int64_t GetRemaining() const;

    // The bytes a prefix takes for a string of that length: 1, 3 or 7.
    static int PrefixSize(uint32_t length);

private:
    bool readExact(void* bytes, uint32_t size);
    bool readStringBytes(uint32_t length, SYS_String& text);

    Mode mode_;
    std::vector<uint8_t>* buffer_ = nullptr;
    std::FILE* stream_ = nullptr;
    size_t readPos_ = 0;
    bool failed_ = false;
};
