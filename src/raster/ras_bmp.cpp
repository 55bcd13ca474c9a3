/*
 * Turns a RasterBitmap into a one-bit bitmap file and back, byte by byte, so the result does not
 * depend on the machine's byte order. Writing builds the header from the record, then sends the
 * rows through a zero-padded buffer; the path version runs the stream version inside a file
 * replacement. Both readers first pass the header and the total length through one check, and only
 * then allocate and copy rows. The row copies rely on that check for their bounds, so it must stay
 * ahead of them.
 */
#include "raster/ras_bmp.h"

#include <cstring>
#include <vector>

#include "core/mem_alloc.h"
#include "platform/os/os_replace.h"

namespace {

constexpr uint16_t kBmpSignature = 0x4D42; // "BM"
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int kRecordOffset = 62;
constexpr int kFieldsOffset = 82;

void put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t getI32(const uint8_t* p) { return int32_t(get32(p)); }

void header(const RasterBitmap* b, uint8_t* h)
{
    std::memset(h, 0, kRasBmpHeaderSize);
    int32_t stride = Ras_BmpStride(b->width);
    put16(h, kBmpSignature);
    // The file size is header plus padded rows: width 33 and height 3 give a stride of 8 and 118 +
    // 24 = 142 bytes. The reader demands exactly this number.
    put32(h + 2, uint32_t(kRasBmpHeaderSize + int64_t(b->height) * stride));
    put32(h + 10, kRasBmpHeaderSize);
    put32(h + 14, kInfoHeaderSize);
    put32(h + 18, uint32_t(b->width));
    put32(h + 22, uint32_t(b->height));
    put16(h + 26, 1);
    put16(h + 28, 1);
    // The division truncates before the multiplication, which keeps the product within 32 bits: a
    // pixel size of 12,700 gives 39, stored as 39,000. The reader ignores these two fields.
    uint32_t perMetre = uint32_t((500000 / b->pixelSize) * 1000);
    put32(h + 38, perMetre);
    put32(h + 42, perMetre);
    h[54] = h[55] = h[56] = 255; // palette 0: white for clear pixels; palette 1 stays black
    put32(h + kRecordOffset, kRasMagic);
    const int32_t box[4] = {b->xmin, b->ymax, b->xmax, b->ymin};
    for (int i = 0; i < 4; ++i)
        put32(h + 66 + 4 * i, uint32_t(box[i]));
    const int32_t fields[8] = {b->width,      b->height,    b->bytesPerRow, b->worldWidth,
                               b->worldHeight, b->halfWidth, b->halfHeight,  b->pixelSize};
    for (int i = 0; i < 8; ++i)
        put32(h + kFieldsOffset + 4 * i, uint32_t(fields[i]));
}

// The record of a header whose every field agrees with the others and with the file's length;
// false for anything else. Products are taken in 64 bits so no check can wrap.
bool checkedRecord(const uint8_t* h, size_t length, RasterBitmap* f)
{
    // The length test comes first: it guarantees that the header reads after it stay inside the
    // buffer.
    if (length < size_t(kRasBmpHeaderSize) || get16(h) != kBmpSignature || get32(h + 10) != kRasBmpHeaderSize ||
        get32(h + 14) != kInfoHeaderSize || get16(h + 26) != 1 || get16(h + 28) != 1 || get32(h + 30) != 0 ||
        get32(h + kRecordOffset) != kRasMagic)
        return false;
    *f = RasterBitmap{};
    f->xmin = getI32(h + 66);
    f->ymax = getI32(h + 70);
    f->xmax = getI32(h + 74);
    f->ymin = getI32(h + 78);
    int32_t v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = getI32(h + kFieldsOffset + 4 * i);
    f->width = v[0];
    f->height = v[1];
    f->bytesPerRow = v[2];
    f->worldWidth = v[3];
    f->worldHeight = v[4];
    f->halfWidth = v[5];
    f->halfHeight = v[6];
    f->pixelSize = v[7];
    int64_t w = f->width, ht = f->height, p = f->pixelSize;
    // Bounding the sides and the pixel size here keeps the 64-bit products below from overflowing.
    if (w < 1 || ht < 1 || w > kRasMaxSide || ht > kRasMaxSide || p < 1)
        return false;
    if (getI32(h + 18) != f->width || getI32(h + 22) != f->height || f->bytesPerRow != (w + 7) / 8)
        return false;
    // The halves use the truncated pixel count: width 5 at pixel size 100 needs worldWidth 500 and
    // halfWidth 200, not 250.
    if (f->worldWidth != p * w || f->worldHeight != p * ht || f->halfWidth != p * (w / 2) || f->halfHeight != p * (ht / 2))
        return false;
    int64_t total = kRasBmpHeaderSize + ht * Ras_BmpStride(f->width);
    // The length must match exactly, so both truncated files and files with trailing bytes are
    // refused. The last term counts the in-memory block, with its 4 spare bytes, not the padded
    // rows of the file.
    return int64_t(length) == total && int64_t(get32(h + 2)) == total && ((w + 7) / 8) * ht + 4 <= kRasMaxBitmapBytes;
}

// The stored row's first bytesPerRow bytes; bits beyond the width are cleared so that the fill
// invariant holds for any file.
void copyRow(RasterBitmap* b, int32_t r, const uint8_t* stored)
{
    std::memcpy(b->rows[r], stored, size_t(b->bytesPerRow));
    // Width 33 leaves a tail of 1 and the mask 0x80, which keeps the top bit only. A tail of 0
    // must skip this, as the mask would become 0 and wipe a full byte.
    if (int tail = b->width % 8)
        b->rows[r][b->bytesPerRow - 1] &= uint8_t(0xFF << (8 - tail));
}

} // namespace

// Rounds the row up to whole 32-bit words: widths 1 to 32 give 4 bytes, 33 gives 8. The 64-bit sum
// keeps a width near the integer limit from overflowing.
int32_t Ras_BmpStride(int32_t width) { return int32_t((int64_t(width) + 31) / 32 * 4); }

int Ras_WriteBmpFile(const RasterBitmap* b, FILE* f, int reversed)
{
    if (!Ras_IsValid(b) || !f)
        return 0;
    uint8_t h[kRasBmpHeaderSize];
    header(b, h);
    if (std::fwrite(h, 1, sizeof h, f) != sizeof h)
        return 0;
    int32_t stride = Ras_BmpStride(b->width);
    std::vector<uint8_t> row(size_t(stride), 0);
    for (int32_t i = 0; i < b->height; ++i) {
        // The header is the same either way, so a file written reversed reads back upside down.
        const uint8_t* src = b->rows[reversed ? b->height - 1 - i : i];
        // Only bytesPerRow bytes are overwritten, so the padding at the end of the buffer stays
        // zero for every row.
        std::memcpy(row.data(), src, size_t(b->bytesPerRow));
        if (std::fwrite(row.data(), 1, row.size(), f) != row.size())
            return 0;
    }
    return 1;
}

int Ras_WriteBmp(const RasterBitmap* b, const char* path, int reversed)
{
    if (!Ras_IsValid(b) || !path)
        return 0;
    // The writer lambda captures nothing and gets its arguments through the context pointer. The
    // job lives in this stack frame, so it must not be used after the call returns.
    struct Job {
        const RasterBitmap* bitmap;
        int reversed;
    } job {b, reversed};
    OsStreamWriter write = [](FILE* f, void* context) {
        const auto* j = static_cast<const Job*>(context);
        return Ras_WriteBmpFile(j->bitmap, f, j->reversed) != 0;
    };
    return Os_ReplaceFileStream(path, write, &job) ? 1 : 0;
}

RasterBitmap* Ras_ReadBmpBytes(const uint8_t* data, size_t length)
{
    RasterBitmap fields;
    RasterBitmap* b = nullptr;
    if (!data || !checkedRecord(data, length, &fields) || Ras_NewFromFields(&b, &fields) != kRasOk)
        return nullptr;
    int32_t stride = Ras_BmpStride(b->width);
    // No bounds test is needed here, since the check has proved that length equals the header plus
    // height times stride.
    for (int32_t r = 0; r < b->height; ++r)
        copyRow(b, r, data + kRasBmpHeaderSize + int64_t(r) * stride);
    return b;
}

RasterBitmap* Ras_ReadBmp(const char* path)
{
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return nullptr;
    uint8_t h[kRasBmpHeaderSize];
    RasterBitmap fields;
    RasterBitmap* b = nullptr;
    // Stays -1 when the end cannot be found, which fails the first test below before the value is
    // converted to an unsigned size.
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    bool ok = length >= kRasBmpHeaderSize && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(h, 1, sizeof h, f) == sizeof h &&
              checkedRecord(h, size_t(length), &fields) && Ras_NewFromFields(&b, &fields) == kRasOk;
    if (ok) {
        int32_t stride = Ras_BmpStride(b->width);
        std::vector<uint8_t> row(static_cast<size_t>(stride));
        for (int32_t r = 0; ok && r < b->height; ++r) {
            ok = std::fread(row.data(), 1, row.size(), f) == row.size();
            if (ok)
                copyRow(b, r, row.data());
        }
    }
    std::fclose(f);
    // Reached with b still null when the header was refused, or with a partly filled bitmap when a
    // row came up short.
    if (!ok)
        Ras_FreeBitmap(&b);
    return b;
}
