#pragma once
// The Gerber import driver: one file read onto the current layer with the handling of sub-files,
// and the pre-scan that finds the shift which brings a file beyond the coordinate range back into
// it.
#include <cstdint>
#include <functional>

struct GbrFile;
struct GbrRun;
struct Layer;
struct Workspace;

// Reads the file (Gbr_ReadFile with no composite, no step-and-repeat index and no context) at the
// origin in internal units; the sub-files the file placed are read at their first placements, in
// the same run. Results as Gbr_ReadFile.
int Gbr_ImportFile(Workspace* w, const char* path, int32_t originX, int32_t originY);
// The same in the given run (Gbr_ImportFile makes one of its own).
int Gbr_ImportFileIn(GbrRun* run, Workspace* w, const char* path, int32_t originX, int32_t originY);

// A value in internal units as a file integer of the machine slot: metric value x 10^decimals x
// 0.000002 mm, English value x 10^(decimals - 3) / 12,700 mil; rounded half away from zero.
int32_t Gbr_InternalToFile(const Workspace* w, int32_t value, int slot);
// The same in two steps, for a writer that converts many values: the slot's scale (metric, and
// 10^decimals or 10^(decimals - 3)), then a value by it.
struct GbrFileScale {
    bool metric;
    double power;
};
GbrFileScale Gbr_FileScale(const Workspace* w, int slot);
int32_t Gbr_ScaleToFile(const GbrFileScale& scale, int32_t value);

// The extents of a file's coordinates in file units, as the pre-scan finds them: absolute values
// and accumulated incremental values.
struct GbrScanRecord {
    bool trailingZeros; // coordinates with trailing zeros omitted are padded to the format's digits
    int64_t minX, maxX, minY, maxY;         // absolute
    int64_t minIncX, maxIncX, minIncY, maxIncY; // accumulated incremental
    int64_t accX, accY;
    int32_t count; // coordinates seen
};
void Imp_ScanRecordInit(GbrScanRecord* r);

enum GbrPreScanResult : int {
    kGbrPreScanFits = 0,
    kGbrPreScanFails = 1, // cannot be opened, a block over 8,191 characters, or no shift fits
    kGbrPreScanCancelled = 2,
};

// Scans the file with slot 0's format for its extents; when the data fit the internal range after
// a shift, offset receives that shift in file units (the raw offset is its negation).
int Gbr_PreScan(Workspace* w, const char* path, int32_t offset[2]);
// The same over an open source, which stays open.
int Gbr_PreScanSource(Workspace* w, GbrFile* file, int32_t offset[2]);
// Opens the source again for one part of a pre-scan; null when it cannot be opened.
using GbrPreScanOpener = std::function<GbrFile*()>;
// The same as Gbr_PreScanSource over a source of `size` bytes read in parts of `partBytes` on up
// to `threads` threads, each part through its own opening of the source. Answers what the scan of
// the source as one would; incremental data and a source of one part are read as one.
int Gbr_PreScanParts(Workspace* w, const GbrPreScanOpener& open, int64_t size, int64_t partBytes, unsigned threads,
                     int32_t offset[2]);
// The fit of scanned extents (in slot 0's format): 1 when X or Y does not fit, else 0 with the
// offset set. Exposed for the format arithmetic's tests.
int Gbr_PreScanFit(const Workspace* w, const GbrScanRecord* r, int32_t offset[2]);
// The extents of one block's X and Y words (the block without its end character), added to the
// record. Blocks of comments (G04) are skipped.
void Gbr_ScanBlockWords(const Workspace* w, const char* block, int length, GbrScanRecord* r);
// The extents of the X and Y words of a source's blocks from its position to its end, as the
// pre-scan finds them: each block's kept characters (graphic ones, upper-cased) scanned as
// Gbr_ScanBlockWords does, blocks inside parameter sections left out. False for a block of more
// than 8,191 kept characters. Narrow: its bytes classified 16 at a time even where the processor
// takes 32 (both find the same).
bool Gbr_ScanSourceExtents(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow = false);
// The same without the incremental extents (left as Imp_ScanRecordInit sets them): the absolute
// extents and the count alone, as each part of a scan in parts finds them.
bool Gbr_ScanSourceAbsoluteExtents(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow = false);

// Deletes every item and flash node of the layer (the layer itself stays).
void Gbr_EmptyLayer(Workspace* w, Layer* layer);

// Registers the operation "importgbrfile@" (a1 layer number, a2 and a3 origin in internal units,
// the text the path) with the dispatcher. A read that leaves the coordinate range onto a layer that
// held nothing is read again, shifted by the pre-scan's offset (notice 945/22; 945/21 when no shift
// fits). Also registers the module's workspace record, and makes version 1 GAP files define their custom apertures from their macro library
// (Gbr_RegisterApListHooks).
void Gbr_RegisterImportOps();
// The machine format statements 10184–10188 (format type, units, zero suppression, coordinate
// mode, digits of a slot); a value out of range is refused and changes nothing. Registered by
// Gbr_RegisterImportOps.
void Gbr_RegisterFormatOps();
// The file read onto the layer at the origin, with the retry of "importgbrfile@" for data beyond
// the coordinate range; the read's result. The layer is the current one afterwards, as after a
// read into it.
int Gbr_ImportToLayer(Workspace* w, Layer* layer, const char* path);
// The read result of the last "importgbrfile@" on the workspace (0 when it read completely, and
// before the first).
int Imp_LastImportStatus(const Workspace* w);
