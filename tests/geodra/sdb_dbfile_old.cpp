/*
 * Turns a database file of the current layout into one of an older store revision by a single
 * forward walk. OldFileWriter reads with one cursor, at_, and appends to out_, so the calls must
 * follow the order of the sections in the file. Parts that did not change are copied; the store
 * word, the layer stacks and the data blocks are rewritten. Anything that the walk does not expect
 * throws OldFileUnfit, which the entry function turns into an empty result.
 */
#include "geodra/sdb_dbfile_old.h"

#include <cstring>
#include <utility>

namespace {

// Carries no detail because callers learn just that there is no file; the throw leaves the walk
// from whatever depth it has reached.
struct OldFileUnfit {};

// Walks the current file section by section and appends the old form of each to out.
class OldFileWriter {
public:
    OldFileWriter(const std::vector<uint8_t>& in, int revision) : in_(in), revision_(revision) {}

    std::vector<uint8_t> Run(int sections, int slots)
    {
        copyString();
        copy(2);
        need(2);
        uint16_t word = uint16_t(in_[at_] | (in_[at_ + 1] << 8));
        at_ += 2;
        // The two top bits are flags and survive; the lower 14 hold the revision. A word with only
        // bit 15 set besides its revision becomes 0x8002 for revision 2.
        word = uint16_t((word & 0xC000) | revision_);
        out_.push_back(uint8_t(word & 0xFF));
        out_.push_back(uint8_t(word >> 8));
        need(32);
        // The controller count sits 16 bytes into this 32-byte block. It must be read before the
        // copy moves the cursor, since one byte for each controller follows the block and the word
        // after it.
        int32_t n = wordAt(at_ + 16);
        copy(32 + 4);
        if (n < 0)
            throw OldFileUnfit{};
        copy(size_t(n));
        for (int i = 0; i < sections; ++i) {
            copy(4);
            copySlotPages(put(take()));
        }
        int32_t layers = put(take());
        for (int32_t i = 0; i < layers; ++i)
            stack(slots);
        copyString();
        copySlotPages(put(take()));
        copySlotPages(put(take()));
        copyString();
        flexSection(false);
        // Bytes left over mean the walk lost its place, so the output is not handed out.
        if (at_ != in_.size())
            throw OldFileUnfit{};
        return std::move(out_);
    }

private:
    void need(size_t bytes) const
    {
        if (at_ + bytes > in_.size())
            throw OldFileUnfit{};
    }
    int32_t wordAt(size_t at) const
    {
        if (at + 4 > in_.size())
            throw OldFileUnfit{};
        int32_t value = 0;
        std::memcpy(&value, in_.data() + at, 4);
        return value;
    }
    int32_t take()
    {
        int32_t value = wordAt(at_);
        at_ += 4;
        return value;
    }
    // Returns what it wrote, so put(take()) copies a word and yields it for use as a count, while
    // take() alone drops it from the output.
    int32_t put(int32_t value)
    {
        auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        out_.insert(out_.end(), bytes, bytes + 4);
        return value;
    }
    void copy(size_t bytes)
    {
        need(bytes);
        out_.insert(out_.end(), in_.begin() + long(at_), in_.begin() + long(at_ + bytes));
        at_ += bytes;
    }
    void copyString()
    {
        need(1);
        size_t length = in_[at_];
        size_t prefix = 1;
        // Length 300 is stored as FF 2C 01: the prefix is 3 bytes and 303 are copied. FFFF in
        // those two bytes announces a 4-byte length, for a prefix of 7.
        if (length == 0xFF) {
            need(3);
            length = size_t(in_[at_ + 1] | (in_[at_ + 2] << 8));
            prefix = 3;
            if (length == 0xFFFF) {
                length = size_t(uint32_t(wordAt(at_ + 3)));
                prefix = 7;
            }
        }
        copy(prefix + length);
    }
    void copySlotPages(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            copy(4);
            int32_t used = put(take());
            copy(4);
            // Checked before the cast, where a negative length would turn into a huge size.
            if (used < 0)
                throw OldFileUnfit{};
            copy(size_t(used));
        }
    }

    void stack(int slots)
    {
        int32_t depths = take();
        if (revision_ >= 4)
            put(depths);
        for (int32_t d = 0; d < depths; ++d) {
            int32_t flag = take();
            if (revision_ >= 4)
                put(flag);
            else if (flag != (d == 0 ? 1 : 0))
                throw OldFileUnfit{}; // only the prime layer has a place in an old stack
            if (flag)
                layer(slots);
        }
    }

    void layer(int slots)
    {
        copyString();
        copy(4 + 24 * size_t(slots));
        copyString();
        flexSection(true);
    }

    // A block's first two words as an old writer kept them: in bytes, swapped up to revision 2.
    void convertBlock(size_t at, uint32_t itemBytes)
    {
        // A points block with capacity 5 and 4 used becomes 60 and 48 bytes, and 48 then 60 up to
        // revision 2. Negative words are markers and keep their value.
        int32_t words[2];
        std::memcpy(words, out_.data() + at, 8);
        for (int32_t& word : words)
            if (word >= 0)
                word *= int32_t(itemBytes);
        if (revision_ <= 2)
            std::swap(words[0], words[1]);
        std::memcpy(out_.data() + at, words, 8);
    }

    // The blocks of a data page's content as the reader walks them.
    void convertPage(size_t start, uint32_t used, bool points)
    {
        uint32_t header = points ? 40 : 8;
        uint32_t item = points ? 12 : 1;
        uint32_t at = 0;
        while (at + header <= used) {
            int32_t capacity = 0;
            // Capacity is read before convertBlock overwrites it, since the step to the next block
            // needs the item count: 40 + 5 * 12 = 100 bytes for five points. A block marked -2 is
            // 8 bytes without items.
            std::memcpy(&capacity, out_.data() + start + at, 4);
            if (points && capacity == -2) {
                convertBlock(start + at, item);
                at += 8;
                continue;
            }
            if (capacity < 0)
                throw OldFileUnfit{};
            convertBlock(start + at, item);
            at += header + uint32_t(capacity) * item;
        }
    }

    void flexSection(bool points)
    {
        int32_t headerPages = put(take());
        if (headerPages == 0)
            return;
        copy(4);
        copySlotPages(headerPages);
        int32_t dataPages = put(take());
        // The large-block count is taken but not put, as the old layout has no place for it. A
        // section of strings has no such count; its large blocks run to the end of the file.
        if (points && take() != 0)
            throw OldFileUnfit{}; // large blocks of points came after these revisions
        for (int32_t i = 0; i < dataPages; ++i) {
            if (take() != 65536)
                throw OldFileUnfit{};
            put(65536);
            int32_t used = put(take());
            convertPage(copyContent(used, 0), uint32_t(used), points);
        }
        // The strings' large blocks, to the end of the file.
        while (!points && at_ < in_.size()) {
            int32_t size = put(take());
            convertBlock(copyContent(size, 8), 1);
        }
    }

    // A record's old address and its bytes; answers where the bytes start in the old file.
    size_t copyContent(int32_t bytes, int32_t least)
    {
        copy(4);
        if (bytes < least)
            throw OldFileUnfit{};
        // An offset rather than a pointer, because out_ may reallocate as it grows.
        size_t start = out_.size();
        copy(size_t(bytes));
        return start;
    }

    const std::vector<uint8_t>& in_;
    int revision_;
    size_t at_ = 0;
    std::vector<uint8_t> out_;
};

} // namespace

std::vector<uint8_t> Test_ToOldStoreRevision(const std::vector<uint8_t>& current, int revision, int sections, int slots)
{
    if (revision < 1 || revision > 4)
        return {};
    try {
        return OldFileWriter(current, revision).Run(sections, slots);
    } catch (const OldFileUnfit&) {
        return {};
    }
}
