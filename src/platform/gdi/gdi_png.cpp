// PNG files through libpng. libpng reports errors by longjmp, so the functions that call it hold
// no object with a destructor: buffers are made before and freed after them.
#include "platform/gdi/gdi_png.h"

#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/internal/gdi_libs.h"
#include "platform/os/os_replace.h"

namespace {

// Writes surfaces to PNG files and reads PNG files into 32-bit bitmaps. The writing calls all end
// in Gdi_WriteSurfacePng, which makes a row buffer and has writeRows encode the surface into the
// stream it is given. Reading checks the signature, decodes into plain RGB rows with readImage and
// then copies them into a bitmap with toBitmap. An error inside libpng jumps back to the setjmp of
// writeRows or readImage, which frees the libpng structures and returns false.
constexpr int64_t kMaxPngPixels = int64_t {1} << 28; // what a 32-bit bitmap of 1 GiB holds

// libpng's messages: a bad file is reported by the result, not on standard error.
void failQuietly(png_structp png, png_const_charp) { gdi_libs::png()->png_longjmp(png, 1); }
// Warnings are dropped and the work goes on; only errors end it.
void warnQuietly(png_structp, png_const_charp) {}

// Writes the rows of a surface; `row` has room for one RGB row. False on any libpng error.
bool writeRows(std::FILE* file, const GdiSurfaceInfo* s, png_bytep row)
{
    const gdi_libs::Png* api = gdi_libs::png();
    if (!api)
        return false;
    const gdi_libs::Png& lib = *api;
    png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    if (!png)
        return false;
    png_infop info = lib.png_create_info_struct(png);
    // Any later libpng error lands here with a nonzero result, so this must stand before the calls
    // that read or write. The locals used in this branch are not changed after setjmp, which keeps
    // their values defined after the jump.
    if (!info || setjmp(TRAZEL_PNG_JMPBUF(lib, png))) {
        lib.png_destroy_write_struct(&png, &info);
        return false;
    }
    lib.png_init_io(png, file);
    bool mono = s->bitsPerPixel == 1;
    lib.png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height), mono ? 1 : 8,
                 mono ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    lib.png_write_info(png, info);
    const auto* bits = static_cast<const uint8_t*>(s->bits);
    for (int32_t y = 0; y < s->height; ++y) {
        const uint8_t* from = bits + static_cast<size_t>(y) * static_cast<size_t>(s->stride);
        // A monochrome row already has PNG's layout for 1-bit grey, highest bit first and 1 for
        // white, so it is written without conversion.
        if (mono) {
            lib.png_write_row(png, from);
            continue;
        }
        const auto* pixels = reinterpret_cast<const uint32_t*>(from);
        for (int32_t x = 0; x < s->width; ++x) {
            // Red, green and blue are taken from the pixel and its top byte is dropped: 0xFF102030
            // becomes 0x10, 0x20, 0x30.
            row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
        }
        lib.png_write_row(png, row);
    }
    lib.png_write_end(png, nullptr);
    lib.png_destroy_write_struct(&png, &info);
    return true;
}

// What a read makes; filled by readImage, freed by its caller whatever happened.
struct ReadState {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // Both pointers are stored in the caller's state as soon as they are made, so the caller can
    // free them even when an error jumps out of the decoding.
    png_bytep rgb = nullptr;   // height rows of width * 3 bytes
    png_bytepp rows = nullptr; // row pointers into rgb
};

bool readImage(std::FILE* file, ReadState* state)
{
    const gdi_libs::Png* api = gdi_libs::png();
    if (!api)
        return false;
    const gdi_libs::Png& lib = *api;
    png_structp png = lib.png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly);
    if (!png)
        return false;
    png_infop info = lib.png_create_info_struct(png);
    if (!info || setjmp(TRAZEL_PNG_JMPBUF(lib, png))) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    lib.png_init_io(png, file);
    lib.png_read_info(png, info);
    // These settings bring every PNG kind to 8-bit RGB: palettes and low grey depths are expanded,
    // 16-bit samples cut to 8, and grey is spread over three channels. Alpha is discarded, not
    // blended with a background.
    lib.png_set_expand(png);
    lib.png_set_strip_16(png);
    lib.png_set_strip_alpha(png);
    lib.png_set_gray_to_rgb(png);
    lib.png_set_interlace_handling(png);
    // Must follow the settings above, since the row size checked below is the one after
    // conversion.
    lib.png_read_update_info(png, info);
    state->width = lib.png_get_image_width(png, info);
    state->height = lib.png_get_image_height(png, info);
    // Checked before anything is allocated, as the header may claim any size. The limits match
    // those of Gdi_CreateBitmap: 2^28 pixels of 4 bytes are 1 GiB.
    bool fits = state->width > 0 && state->height > 0 && state->width <= 32768 && state->height <= 32768 &&
                int64_t {state->width} * state->height <= kMaxPngPixels;
    // The buffer is laid out for exactly three bytes a pixel; a longer row would make libpng write
    // past its end.
    if (!fits || lib.png_get_rowbytes(png, info) != size_t {state->width} * 3) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    state->rgb = new (std::nothrow) png_byte[size_t {state->width} * 3 * state->height];
    state->rows = new (std::nothrow) png_bytep[state->height];
    // If only one of the two allocations worked, it stays in the state for the caller to free.
    if (!state->rgb || !state->rows) {
        lib.png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (png_uint_32 y = 0; y < state->height; ++y)
        state->rows[y] = state->rgb + size_t {y} * state->width * 3;
    // Reads the whole image through the row pointers, going over the rows several times if the
    // file is interlaced.
    lib.png_read_image(png, state->rows);
    // Reads on to the end of the file's chunks, so damage after the pixels can still fail the
    // read.
    lib.png_read_end(png, nullptr);
    lib.png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

GdiBitmap* toBitmap(const ReadState& state)
{
    GdiBitmap* bitmap = Gdi_CreateBitmap(static_cast<int32_t>(state.width), static_cast<int32_t>(state.height), 32);
    GdiSurfaceInfo info {};
    // Without a bitmap this returns null, and the caller passes that on as its failure result.
    if (!bitmap || !Gdi_GetBitmapInfo(bitmap, &info))
        return bitmap;
    // Source rows are packed at width * 3 bytes, while the bitmap's rows are found through its
    // stride. Each pixel gets 0xFF as its top byte.
    for (png_uint_32 y = 0; y < state.height; ++y) {
        uint8_t* row = static_cast<uint8_t*>(info.bits) + size_t {y} * static_cast<size_t>(info.stride);
        auto* out = reinterpret_cast<uint32_t*>(row);
        const png_byte* in = state.rows[y];
        for (png_uint_32 x = 0; x < state.width; ++x)
            out[x] = 0xFF000000u | (uint32_t {in[3 * x]} << 16) | (uint32_t {in[3 * x + 1]} << 8) | in[3 * x + 2];
    }
    return bitmap;
}

} // namespace

int Gdi_WriteSurfacePng(const GdiSurfaceInfo* surface, const char* path)
{
    if (!surface || !path || !surface->bits || surface->width <= 0 || surface->height <= 0 ||
        (surface->bitsPerPixel != 1 && surface->bitsPerPixel != 32))
        return 0;
    // The buffer is made here and not in writeRows, because a longjmp over a vector would skip its
    // destructor. A 1-bit surface gets one too but does not use it.
    std::vector<png_byte> row;
    try {
        row.resize(static_cast<size_t>(surface->width) * 3);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    struct Job {
        const GdiSurfaceInfo* surface;
        png_byte* row;
    } job {surface, row.data()};
    // The lambda captures nothing; the surface and the row buffer reach it through the context
    // pointer. Both outlive the call because they belong to this function or its caller.
    OsStreamWriter write = [](std::FILE* file, void* context) {
        const auto* j = static_cast<const Job*>(context);
        return writeRows(file, j->surface, j->row);
    };
    return Os_ReplaceFileStream(path, write, &job) ? 1 : 0;
}

int Gdi_WritePng(GdiDC* dc, const char* path)
{
    GdiSurfaceInfo info {};
    return Gdi_GetSurface(dc, &info) ? Gdi_WriteSurfacePng(&info, path) : 0;
}

int Gdi_WriteBitmapPng(GdiBitmap* bitmap, const char* path)
{
    GdiSurfaceInfo info {};
    return Gdi_GetBitmapInfo(bitmap, &info) ? Gdi_WriteSurfacePng(&info, path) : 0;
}

GdiBitmap* Gdi_ReadPng(const char* path)
{
    if (!path)
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    const gdi_libs::Png* lib = gdi_libs::png();
    png_byte signature[8] = {};
    // The first 8 bytes are compared before the decoder starts, so a short or foreign file ends
    // here. The rewind is needed because readImage expects to read the signature itself.
    bool isPng = lib && std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
                 lib->png_sig_cmp(signature, 0, sizeof signature) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
    ReadState state;
    bool read = isPng && readImage(file, &state);
    std::fclose(file);
    GdiBitmap* bitmap = read ? toBitmap(state) : nullptr;
    // Freed only after toBitmap has copied the rows. On a failed read either pointer may be null,
    // which delete[] accepts.
    delete[] state.rgb;
    delete[] state.rows;
    return bitmap;
}
