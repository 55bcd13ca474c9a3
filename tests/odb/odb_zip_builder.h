/*
 * Each added member is recorded twice, as a local header followed by its data and as a central
 * directory entry that points back at it. Joining the two runs with an end record leaves the
 * builder unchanged, so the bytes can be taken again after further additions.
 */
#pragma once
// Builds zip archives with stored (uncompressed) members, so a test can make the .zip member of a
// job it needs, with any member name.
#include <cstdint>
#include <string>

namespace odb_test {

class ZipBuilder {
public:
    void file(const std::string& name, const std::string& data)
    {
        uint32_t crc = crc32(data);
        // Taken before the append, so it marks this member's own local header: after a first
        // member "a" holding "hi" (30 + 1 + 2 bytes) the next one starts at 33.
        uint32_t offset = static_cast<uint32_t>(data_.size());
        data_ += header(0x04034b50, name, data.size(), crc, false, 0) + name + data;
        central_ += header(0x02014b50, name, data.size(), crc, true, offset) + name;
        ++count_;
    }
    std::string bytes() const
    {
        std::string end;
        put32(end, 0x06054b50);
        put16(end, 0), put16(end, 0), put16(end, count_), put16(end, count_);
        put32(end, static_cast<uint32_t>(central_.size()));
        // The directory follows the members directly, so their total length is its offset.
        put32(end, static_cast<uint32_t>(data_.size()));
        put16(end, 0);
        return data_ + central_ + end;
    }

private:
    static void put16(std::string& s, uint32_t v) { s += static_cast<char>(v & 0xff), s += static_cast<char>(v >> 8 & 0xff); }
    // Zip fields are little-endian, so the low half goes first.
    static void put32(std::string& s, uint32_t v) { put16(s, v & 0xffff), put16(s, v >> 16); }
    static uint32_t crc32(const std::string& data)
    {
        uint32_t crc = 0xffffffffu;
        for (unsigned char c : data) {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
        }
        return ~crc;
    }
    static std::string header(uint32_t signature, const std::string& name, size_t size, uint32_t crc, bool central,
                              uint32_t offset)
    {
        std::string h;
        put32(h, signature);
        if (central)
            put16(h, 20);
        // Method 0 means stored, which is why the same size is written below as both packed and
        // unpacked. A DOS date needs a month and a day of at least 1, hence 0x21 (1 << 5 | 1).
        put16(h, 20), put16(h, 0), put16(h, 0), put16(h, 0), put16(h, 0x21);
        put32(h, crc), put32(h, static_cast<uint32_t>(size)), put32(h, static_cast<uint32_t>(size));
        put16(h, static_cast<uint32_t>(name.size())), put16(h, 0);
        if (central) {
            put16(h, 0), put16(h, 0), put16(h, 0), put32(h, 0), put32(h, offset);
        }
        return h;
    }

    std::string data_, central_;
    uint32_t count_ = 0;
};

} // namespace odb_test
