#pragma once
// What the AutoImport files share: path pieces and the probes of the recognition.
#include <cstdint>
#include <string>

std::string AutoImp_FileName(const std::string& path);  // name and extension
std::string AutoImp_Extension(const std::string& path); // without the point; "" for none
std::string AutoImp_BaseName(const std::string& path);  // name without extension

// The NC probe: 1 when the NC reader recognises the file (SM1000, SM3000, or Excellon in any
// dialect it reads, with or without a header); its kind (AutoImpNcKind), drill or mill, and the
// number format the reader takes from it: for Excellon the header's units, zeros and digits and
// what the body's coordinates show where the header leaves them open.
struct AutoImpNcProbe {
    int32_t kind = 2;
    int32_t metric = 0;
    int32_t zeros = 1;    // 0 leading omitted, 1 trailing omitted, 2 none omitted
    int32_t trailing = 0; // zeros == 1
    int32_t mill = 0;
    int32_t incremental = 0;
    int32_t intDigits = 0; // 0: the file does not tell (SM1000, SM3000)
    int32_t decDigits = 0;
};
int AutoImp_ProbeNc(const char* path, int32_t defaultMetric, AutoImpNcProbe* out);
// 1 when the DXF file begins with a SECTION group naming one of the standard sections.
int AutoImp_ProbeDxf(const char* path);
// 0 not IPC, 1 IPC-D-350, 2 IPC-D-356.
int AutoImp_ProbeIpc(const char* path);
// The layer type a Gerber file's X2 file function names (%TF.FileFunction, or the same attribute
// in an X1 comment): copper top 0, inner 1 (plane 2, mixed 18), bottom 3, mask 11/12, silk 7/8,
// paste 16/17, assembly 19/20, profile 6 (the border), drill 5, drill map 13; -1 for none.
int32_t AutoImp_X2LayerType(const char* path);
