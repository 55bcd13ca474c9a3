#pragma once
// Quick looks into a design file before it is merged, and what the open design holds that the
// design file cannot save yet.
#include <cstddef>
#include <cstdint>

struct Box;
struct Workspace;

struct DsnProbe {
    int hasPanelData = 0; // a step-and-repeat or panel section
    int hasExtents = 0;   // the status header's DB_EXT line was read
    int32_t extents[4] = {0, 0, 0, 0}; // xmin, ymin, xmax, ymax
};

// Scans a design file held in memory line by line (any bytes are safe): 1 when it starts like a
// design file (a status block), 0 otherwise; the probe is filled either way.
int Dsn_ProbeBuffer(const char* data, size_t size, DsnProbe* probe);
// The same for a file; 0 also when it cannot be read.
int Dsn_ProbeFile(const char* path, DsnProbe* probe);
// 1 when the file holds step-and-repeat data or panel images.
int Dsn_HasPanelData(const char* path);
// The extents of the status header: 1 with the box filled, 0 when the file has none.
int Dsn_ReadExtents(const char* path, Box* box);

// The contents of the open design that no section writer saves yet (components, nets, part
// libraries, text variables, and symbols that the panel does not place, which a design save
// leaves to the symbol library files), named in `out` separated by ", ": the count of such
// contents, 0 when a save keeps everything.
int Dsn_UnsavableContents(Workspace* w, char* out, size_t size);
