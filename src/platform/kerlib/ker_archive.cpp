/*
 * Moves integers, raw bytes and strings between the program and a memory buffer or stdio stream,
 * in the one direction chosen at construction. Stores end in Write; typed reads and strings go
 * through readExact, which turns a short Read into the lasting failed_ state that stops all later
 * transfers. The stream holds no type tags, so values must be read back in the order and widths
 * they were written.
 */
#include "platform/kerlib/ker_archive.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kWideMarker = 0xFFFE;
constexpr uint32_t kLongMarker = 0xFFFF;
constexpr uint32_t kReadChunk = 64 * 1024;

// Shifting instead of copying memory keeps the byte order independent of the machine: 300 in 2
// bytes becomes 0x2C, 0x01.
void putLittle(uint8_t* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getLittle(const uint8_t* in, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint32_t(in[i]) << (8 * i);
    return value;
}

} // namespace

CArchive::CArchive(std::vector<uint8_t>& buffer, Mode mode) : mode_(mode), buffer_(&buffer) {}

// A null stream starts out failed, so the transfer methods return before they would use it.
CArchive::CArchive(std::FILE* stream, Mode mode) : mode_(mode), stream_(stream)
{
    failed_ = stream == nullptr;
}

// The limits are exclusive because 255 and 0xFFFE are markers themselves: 254 takes 1 byte, 255
// takes 3, and 0xFFFE already takes 7.
int CArchive::PrefixSize(uint32_t length)
{
    return length < 255 ? 1 : length < kWideMarker ? 3 : 7;
}

void CArchive::Write(const void* bytes, uint32_t size)
{
    // Storing to a loading archive is ignored without marking a failure. A size of 0 leaves here
    // too, so an empty string may come with a null pointer.
    if (mode_ != store || failed_ || size == 0)
        return;
    if (!bytes) {
        failed_ = true;
        return;
    }
    if (buffer_) {
        const auto* in = static_cast<const uint8_t*>(bytes);
        buffer_->insert(buffer_->end(), in, in + size);
    } else if (std::fwrite(bytes, 1, size, stream_) != size) {
        failed_ = true;
    }
}

// May return fewer bytes than asked for without setting failed_; callers that need the full count
// use readExact.
uint32_t CArchive::Read(void* bytes, uint32_t size)
{
    if (mode_ != load || failed_ || size == 0 || !bytes)
        return 0;
    if (buffer_) {
        size_t left = buffer_->size() - readPos_;
        uint32_t count = left < size ? static_cast<uint32_t>(left) : size;
        if (count == 0)
            return 0;
        std::memcpy(bytes, buffer_->data() + readPos_, count);
        readPos_ += count;
        return count;
    }
    return static_cast<uint32_t>(std::fread(bytes, 1, size, stream_));
}

int64_t CArchive::GetRemaining() const
{
    if (mode_ != load || failed_)
        return 0;
    if (buffer_)
        return static_cast<int64_t>(buffer_->size() - readPos_);
    // The length of a stream is found by seeking to its end, so the old position has to be
    // restored before the next read.
    long here = std::ftell(stream_);
    if (here < 0 || std::fseek(stream_, 0, SEEK_END) != 0)
        return -1;
    long end = std::ftell(stream_);
    std::fseek(stream_, here, SEEK_SET);
    return end >= here ? static_cast<int64_t>(end - here) : -1;
}

bool CArchive::readExact(void* bytes, uint32_t size)
{
    if (failed_)
        return false;
    // On a storing archive Read gives 0, so extracting a number from one marks it failed.
    if (Read(bytes, size) != size)
        failed_ = true;
    return !failed_;
}

CArchive& CArchive::operator<<(int32_t value)
{
    return *this << static_cast<uint32_t>(value);
}

CArchive& CArchive::operator<<(uint32_t value)
{
    uint8_t out[4];
    putLittle(out, value, 4);
    Write(out, 4);
    return *this;
}

CArchive& CArchive::operator<<(uint16_t value)
{
    uint8_t out[2];
    putLittle(out, value, 2);
    Write(out, 2);
    return *this;
}

CArchive& CArchive::operator<<(uint8_t value)
{
    Write(&value, 1);
    return *this;
}

CArchive& CArchive::operator>>(int32_t& value)
{
    uint8_t in[4];
    // The bytes go to a local array first, so a short read leaves the caller's value unchanged.
    if (readExact(in, 4))
        value = static_cast<int32_t>(getLittle(in, 4));
    return *this;
}

CArchive& CArchive::operator>>(uint32_t& value)
{
    uint8_t in[4];
    if (readExact(in, 4))
        value = getLittle(in, 4);
    return *this;
}

CArchive& CArchive::operator>>(uint16_t& value)
{
    uint8_t in[2];
    if (readExact(in, 2))
        value = static_cast<uint16_t>(getLittle(in, 2));
    return *this;
}

CArchive& CArchive::operator>>(uint8_t& value)
{
    uint8_t in = 0;
    if (readExact(&in, 1))
        value = in;
    return *this;
}

void CArchive::WriteString(const char* bytes, uint32_t length)
{
    uint8_t prefix[7];
    int size = PrefixSize(length);
    if (size == 1) {
        prefix[0] = static_cast<uint8_t>(length);
    } else if (size == 3) {
        // Length 300 is written as 0xFF, 0x2C, 0x01; length 70000 as 0xFF, 0xFF, 0xFF, 0x70, 0x11,
        // 0x01, 0x00.
        prefix[0] = 0xFF;
        putLittle(prefix + 1, length, 2);
    } else {
        prefix[0] = 0xFF;
        putLittle(prefix + 1, kLongMarker, 2);
        putLittle(prefix + 3, length, 4);
    }
    Write(prefix, static_cast<uint32_t>(size));
    Write(bytes, length);
}

CArchive& CArchive::operator<<(const SYS_String& text)
{
    WriteString(text.GetText(), static_cast<uint32_t>(text.GetLength()));
    return *this;
}

bool CArchive::readStringBytes(uint32_t length, SYS_String& text)
{
    // Read in chunks, so that a damaged length costs no more memory than the data really holds.
    std::string bytes;
    bytes.reserve(length < kReadChunk ? length : kReadChunk);
    char chunk[4096];
    uint32_t left = length;
    while (left > 0) {
        uint32_t part = left < sizeof chunk ? left : static_cast<uint32_t>(sizeof chunk);
        if (!readExact(chunk, part))
            return false;
        bytes.append(chunk, part);
        left -= part;
    }
    // Reached only once every chunk has arrived, so a string cut short never replaces the old
    // text.
    text.SetBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

int CArchive::ReadString(SYS_String& text)
{
    if (mode_ != load)
        return 0;
    uint8_t first = 0;
    if (!readExact(&first, 1))
        return 0;
    uint32_t length = first;
    if (first == 0xFF) {
        uint8_t word[2];
        if (!readExact(word, 2))
            return 0;
        length = getLittle(word, 2);
        // The characters after this marker stay unread, so the position no longer matches a value
        // boundary and the archive must fail.
        if (length == kWideMarker) {
            failed_ = true;
            return 0;
        }
        if (length == kLongMarker) {
            uint8_t dword[4];
            if (!readExact(dword, 4))
                return 0;
            length = getLittle(dword, 4);
            // SetBytes takes a signed 32-bit length, so anything larger could not be passed on.
            if (length > 0x7FFFFFFF) {
                failed_ = true;
                return 0;
            }
        }
    }
    return readStringBytes(length, text) ? 1 : 0;
}

CArchive& CArchive::operator>>(SYS_String& text)
{
    ReadString(text);
    return *this;
}

void CArchive::Flush()
{
    // A failed flush is recorded in failed_, so a caller who wants to know calls this before the
    // destructor does.
    if (stream_ && mode_ == store && !failed_ && std::fflush(stream_) != 0)
        failed_ = true;
}
