// Files the user keeps (palettes, bitmaps, pictures, copies) are replaced whole: a write that fails or is
// cut short leaves the previous file byte for byte and no temporary file beside it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/disp_palette.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_bmp.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_types.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "support/temp_dir.h"

namespace {

// The test compares results with exactly 1 and 0, so a writer added here must answer 1 for success
// and 0 for failure.
int writePalette(const char* path) { return Pal_SaveFile(nullptr, path); }

int writeBmp(const char* path)
{
    RasterBitmap* b = nullptr;
    if (Ras_NewSquareBitmap(&b, 1, 40) != kRasOk)
        return 0;
    b->rows[3][0] = 0xA5;
    int ok = Ras_WriteBmp(b, path, 0);
    // Freed before the result is returned, so a failed write releases the bitmap as well.
    Ras_FreeBitmap(&b);
    return ok;
}

int writePng(const char* path)
{
    std::vector<uint32_t> pixels(16 * 9, 0x00336699u);
    // 16 pixels of 32 bits make rows of 64 bytes, which leaves no gap between the rows of the
    // vector.
    GdiSurfaceInfo surface {pixels.data(), 16, 9, 16 * 4, 32};
    return Gdi_WriteSurfacePng(&surface, path);
}

int writePngRows(const char* path)
{
    GdiPngRows* png = Gdi_BeginPngRows(path, 12, 4);
    // A row of 12 one-bit pixels takes two bytes with four bits to spare. The four rows go out in
    // two calls of two, so the writer has to carry its state from one call to the next.
    const uint8_t rows[4][2] = {{0xF0, 0x0F}, {0x00, 0xFF}, {0xAA, 0x55}, {0x81, 0x18}};
    int ok = png ? Gdi_WritePngRows(png, rows[0], 2, 2) : 0;
    ok = ok && Gdi_WritePngRows(png, rows[2], 2, 2);
    // Gdi_EndPngRows stands first so that it runs even when a row failed. With the operands
    // swapped, a false ok would skip it and the picture would stay open.
    return Gdi_EndPngRows(png) && ok;
}

int copyFile(const char* path)
{
    // Written directly, so that the faults injected into replacements reach only the copy.
    std::string source = std::string(path) + ".source";
    std::FILE* f = std::fopen(source.c_str(), "wb");
    // The result of fclose counts too, because buffered bytes may be written only then, and an
    // incomplete source would spoil the copy.
    if (!f || std::fputs("copied bytes", f) < 0 || std::fclose(f) != 0)
        return 0;
    int ok = Path_CopyFile(source.c_str(), path);
    // The source lies in the same directory as the target and has no leading dot, so entries()
    // would list it if it were left behind.
    std::remove(source.c_str());
    return ok;
}

struct WriterCase {
    const char* name;
    int (*write)(const char* path);
};

// The hook receives nothing but the step, so the step to fail is passed through this global. The
// count is not one of the steps the test loops over.
OsReplaceStep g_failAt = kOsReplaceStepCount;
OsReplaceFault failAtStep(OsReplaceStep step) { return step == g_failAt ? OsReplaceFault::Fail : OsReplaceFault::None; }

class ExportReplace : public testing::TestWithParam<WriterCase> {
protected:
    // Takes the hook out even when an ASSERT has ended the test early, since it would otherwise
    // still be set for the next test.
    void TearDown() override { Os_SetReplaceFaultHookForTests(nullptr); }

    // An unreadable file gives a marker text that differs from the old contents, so a file that
    // was removed fails the comparison instead of looking empty.
    static std::string read(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }

    // Names with a leading dot are skipped, which drops "." and "..", unless they are replacement
    // temporaries for kept.out. If the directory can't be opened the list is empty and the test's
    // comparison fails.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir_.path().c_str());
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (e->d_name[0] != '.' || Os_IsReplaceTemporary(e->d_name, "kept.out"))
                names.emplace_back(e->d_name);
        if (d)
            ::closedir(d);
        return names;
    }

    TempDir dir_;
};

// Before, the writer truncated the file first: a failed write left it empty or cut, and the
// palette and picture writers then removed it altogether.
TEST_P(ExportReplace, FailedWriteLeavesThePreviousFileWholeAndNoTemporary)
{
    std::string path = dir_.file("kept.out");
    // 17 letters and a space count, a newline, a NUL and 0xFF make 20 bytes. The length is given
    // because a plain C string would end at the NUL.
    const std::string old = std::string("previous contents\n\0\xff", 20);
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), old.data(), old.size()));
    for (OsReplaceStep step : {kOsReplaceCreate, kOsReplaceWrite, kOsReplaceSync, kOsReplaceRename}) {
        g_failAt = step;
        // The hook is in place for the one write only. The set-up above and the reading below run
        // without faults.
        Os_SetReplaceFaultHookForTests(failAtStep);
        EXPECT_EQ(GetParam().write(path.c_str()), 0) << "step " << step;
        Os_SetReplaceFaultHookForTests(nullptr);
        EXPECT_EQ(read(path), old) << "step " << step;
        EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"}) << "step " << step;
    }
    // With the hook gone the same writer must succeed and change the contents. A writer that
    // failed for some other reason would pass the loop but not this line.
    ASSERT_EQ(GetParam().write(path.c_str()), 1);
    EXPECT_NE(read(path), old);
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
}

// The last argument names each instance after its case. GoogleTest needs these names to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Writers, ExportReplace,
                         testing::Values(WriterCase {"Palette", writePalette}, WriterCase {"Bmp", writeBmp},
                                         WriterCase {"Png", writePng}, WriterCase {"PngRows", writePngRows},
                                         WriterCase {"CopyFile", copyFile}),
                         [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

} // namespace
