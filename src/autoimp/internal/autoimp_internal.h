#pragma once
// What the AutoImport files share: path pieces and the probes of the formats whose importers do
// not offer one.
#include <cstdint>
#include <string>

std::string AutoImp_FileName(const std::string& path);  // name and extension
std::string AutoImp_Extension(const std::string& path); // without the point; "" for none
std::string AutoImp_BaseName(const std::string& path);  // name without extension

// The Excellon probe: 1 when the file reads as Excellon drill or route data; metric, trailing
// (1: trailing zeros omitted) and mill are set from its header and body.
struct AutoImpNcProbe {
    int32_t metric = 0;
    int32_t trailing = 0;
    int32_t mill = 0;
};
int AutoImp_ProbeExcellon(const char* path, int32_t defaultMetric, AutoImpNcProbe* out);
// 1 when the DXF file begins with a SECTION group naming one of the standard sections.
int AutoImp_ProbeDxf(const char* path);
// 0 not IPC, 1 IPC-D-350, 2 IPC-D-356.
int AutoImp_ProbeIpc(const char* path);
