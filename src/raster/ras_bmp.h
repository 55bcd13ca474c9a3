#pragma once
// Bitmap files and the bitmap compare.
//
// File        a one-bit device-independent bitmap whose 118-byte header carries the bitmap's
//             record between the palette (white clear, black set) and the rows: magic at 62, the
//             world box at 66, width, height, bytesPerRow, worldWidth, worldHeight, halfWidth,
//             halfHeight and pixelSize at 82, 4 reserved bytes. Rows of stride = 4 x (width + 31)
//             / 32 bytes follow, bottom row first (or top row first when written reversed).
//             Integers little-endian.
// Reading     every header field is checked against the others and against the file's length
//             before anything is allocated or copied; a file that fails any check is refused.
// Compare     two paths of the workspace (up to 263 characters) chosen by the set operations,
//             emptied after every completed compare.
//
// The operations behind the macro statements answer 1 when they did their work, 0 otherwise;
// failures are shown in warning boxes with catalogue texts of module 665.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "raster/ras_bitmap.h"

struct Workspace;

constexpr int kRasBmpHeaderSize = 118;
constexpr int kRasComparePathSize = 264;

int32_t Ras_BmpStride(int32_t width);
// Writes the file (mode "wb"); 0 when it cannot be created or written.
int Ras_WriteBmp(const RasterBitmap* b, const char* path, int reversed);
int Ras_WriteBmpFile(const RasterBitmap* b, FILE* f, int reversed);
// A new bitmap from the file, or null when it cannot be opened, is not one of this program's
// bitmaps, is inconsistent or truncated, or memory runs out.
RasterBitmap* Ras_ReadBmp(const char* path);
RasterBitmap* Ras_ReadBmpBytes(const uint8_t* data, size_t length);

int Ras_WriteLayerBitmapOp(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pixelSize,
                           const char* name);
int Ras_SetCompareBitmap1Op(Workspace* w, const char* name);
int Ras_SetCompareBitmap2Op(Workspace* w, const char* name);
int Ras_CompareBitmapsOp(Workspace* w, int32_t minimumSize, int32_t reportSwitch, int32_t imageSwitch, const char* name);
std::string Ras_ComparePath(Workspace* w, int which); // 1 or 2; "" when not set
// The four operations with the operation dispatcher: "write_bitmap@", "set_bitmap1_forcompare@",
// "set_bitmap2_forcompare@" and "compare_bitmaps@".
void Ras_RegisterBitmapOps();
// The workspace slot of the compare's record (start-up; a workspace made before registers it on
// first use).
void Ras_RegisterWorkspaceService();
