#pragma once
// The Ostrel design import: a keyword text file that lists a job's photoplot files layer by
// layer with their number format, aperture list and composites, or that names an IPC-D-350 file
// to read instead. The open design waits aside while the files are read: a design file that is
// not one, or an IPC-D-350 file that fails, leaves it as it was.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Workspace;

struct OstrelLayerLine {
    std::string path;  // resolved against the design file's folder
    int32_t number;    // 0-based
    int32_t type;
};

struct OstrelComposite {
    std::string name;
    int32_t background = 1;
    int32_t number = -1;
    std::vector<std::pair<int32_t, int32_t>> entries; // 0-based layer number, polarity
};

struct OstrelDesign {
    std::vector<OstrelLayerLine> layers;
    std::vector<OstrelComposite> composites;
    int32_t dataFormat = 0;
    int32_t intDigits = 0;
    int32_t decDigits = 0;
    int32_t incremental = 0;
    int32_t zeros = 0;
    int32_t units = 0; // 0 English, 1 metric
    int32_t activeLayer = 0;
    std::string gapFile;
    std::string ipcFile;
};

// Whether some line's first word is exactly "DSNFile"; the file is rewound.
bool Ostrel_IsDesignFile(FILE* file);
// 1 with the description filled; 0 when the file cannot be opened or is no design file.
int Ostrel_ReadHeader(const char* path, OstrelDesign* d);
// A path the design file names (DOS separators and drive letters allowed), for this host: as it
// stands when that file exists, else relative to the design file's folder, else the file name in
// that folder.
std::string Ostrel_ResolvePath(const std::string& designPath, const std::string& named);
// Operation 10035 ("import_ostrel@"): 1 when the design was replaced.
int Ostrel_ImportFile(Workspace* w, const char* path);
// Command 124 (File > Import > Ostrel dsn).
int32_t Ostrel_ImportCommand(Workspace* w);
void Ostrel_RegisterCommands();
