// Monochrome PNG files written band by band through libpng into a replacement of the file, so that
// a failure at any band leaves the previous file as it was. libpng reports errors by longjmp, so
// the functions that call it hold no object with a destructor.
#include <csetjmp>
#include <cstdio>
#include <new>

#include "platform/gdi/gdi_png.h"
#include "platform/gdi/internal/gdi_libs.h"
#include "platform/os/os_replace.h"

struct GdiPngRows {
    OsReplacement* replacement = nullptr;
    std::FILE* file = nullptr; // the replacement's stream
    const gdi_libs::Png* lib = nullptr; // the library, mapped by the first band
    png_structp png = nullptr;
    png_infop info = nullptr;
    int32_t height = 0;
    int32_t written = 0;
    bool failed = false;
};

namespace {

void failQuietly(png_structp png, png_const_charp) { gdi_libs::png()->png_longjmp(png, 1); }
void warnQuietly(png_structp, png_const_charp) {}

// The header. A 1-bit picture compresses well unfiltered; the fastest deflate level keeps the
// writing a small part of a large picture's time.
bool writeHeader(GdiPngRows* p, int32_t width, int32_t height)
{
    if (setjmp(TRAZEL_PNG_JMPBUF(*p->lib, p->png)))
        return false;
    p->lib->png_init_io(p->png, p->file);
    p->lib->png_set_IHDR(p->png, p->info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    p->lib->png_set_filter(p->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    p->lib->png_set_compression_level(p->png, 1);
    p->lib->png_write_info(p->png, p->info);
    return true;
}

bool writeRows(GdiPngRows* p, const uint8_t* rows, int32_t count, int32_t stride)
{
    if (setjmp(TRAZEL_PNG_JMPBUF(*p->lib, p->png)))
        return false;
    for (int32_t y = 0; y < count; ++y)
        p->lib->png_write_row(p->png, rows + static_cast<size_t>(y) * static_cast<size_t>(stride));
    return true;
}

bool finish(GdiPngRows* p)
{
    if (setjmp(TRAZEL_PNG_JMPBUF(*p->lib, p->png)))
        return false;
    p->lib->png_write_end(p->png, nullptr);
    return true;
}

} // namespace

GdiPngRows* Gdi_BeginPngRows(const char* path, int32_t width, int32_t height)
{
    if (!path || width <= 0 || height <= 0)
        return nullptr;
    auto* p = new (std::nothrow) GdiPngRows;
    if (!p)
        return nullptr;
    p->height = height;
    p->replacement = Os_BeginReplace(path);
    p->file = Os_ReplacementStream(p->replacement);
    p->lib = gdi_libs::png();
    p->png = p->file && p->lib ? p->lib->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, warnQuietly) : nullptr;
    p->info = p->png ? p->lib->png_create_info_struct(p->png) : nullptr;
    if (!p->info || !writeHeader(p, width, height)) {
        p->failed = true;
        Gdi_EndPngRows(p);
        return nullptr;
    }
    return p;
}

int Gdi_WritePngRows(GdiPngRows* p, const uint8_t* rows, int32_t count, int32_t stride)
{
    if (!p || p->failed || !rows || count < 0 || count > p->height - p->written || !writeRows(p, rows, count, stride)) {
        if (p)
            p->failed = true;
        return 0;
    }
    p->written += count;
    return 1;
}

int Gdi_EndPngRows(GdiPngRows* p)
{
    if (!p)
        return 0;
    bool ok = !p->failed && p->written == p->height && finish(p);
    if (p->png)
        p->lib->png_destroy_write_struct(&p->png, &p->info);
    if (ok)
        ok = Os_CommitReplace(p->replacement, nullptr, nullptr);
    else
        Os_AbandonReplace(p->replacement);
    delete p;
    return ok ? 1 : 0;
}
