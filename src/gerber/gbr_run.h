#pragma once
// One photoplot import run: what every file read of one import shares. The entry point of the
// import (a top-level read, the import driver, the plot-file reader) makes the run; the files read
// within it (included files, sub-files placed by D-code, the next files of a Fire 9XXX set) read
// in the same run. Each file read has its own block reader besides (gbr_block.h), so a nested read
// leaves the block of the file that started it as it was.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gerber/gbr_block.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_subfile.h"
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/geom_types.h"

class Aperture;
struct GbrMacroStore;
struct Item;
struct Layer;
struct SList;
struct Workspace;

// Owns an aperture copy of the run's (frees it with Ap_Delete).
struct GbrApertureDeleter {
    void operator()(Aperture* ap) const;
};
using GbrApertureCopy = std::unique_ptr<Aperture, GbrApertureDeleter>;

// A D-code of the file as the aperture-level transforms (LM, LR, LS, and the rotation statement)
// made it last: drawn again under the same transforms, its aperture is found here instead of made
// again. Scaling or mirroring a custom aperture derives a definition and rebuilds its outline (a
// union) at every use otherwise.
struct GbrLoadedAperture {
    int32_t number = 0;
    const Aperture* source = nullptr; // the table's aperture it was made from
    GbrApertureCopy sourceCopy;       // and a copy of it then, to see that it is unchanged
    int32_t mirror = 0;
    double rotation = 0.0; // the load rotation
    double turn = 0.0;     // and the rotation statement's
    double scale = 1.0;
    GbrApertureCopy loaded; // the transformed aperture; null when it was no valid aperture
};

// An aperture block being read (AB): the D-code it defines, the layer its objects are drawn on
// meanwhile, the definition items made of them so far (owned until the block becomes its D-code)
// and what the block put aside: the layer, the layer polarity and the interpreter's made-data and
// pending-name marks before it.
struct GbrApertureBlock {
    int32_t number = 0;
    Layer* outerLayer = nullptr;
    Layer* scratch = nullptr;
    int32_t outerPolarity = 1;
    int32_t polarity = 1; // the block's own: 1 dark, -1 clear
    int outerDataMade = 0;
    int outerNamePending = 0;
    GeomPoint origin{0, 0}; // where the file's origin is drawn: the origin of the block's items
    SList* items = nullptr;
    // The polarity groups that made definition items, and the box of what they made: the items
    // of a single dark group of straight outlines are the area itself, so that box is the custom
    // aperture's.
    int32_t groupsMade = 0;
    bool clearMade = false;
    bool curvedMade = false; // a group's area had arcs or circles
    Box madeBox = kGeomEmptyBox;
};

enum GbrReadAheadUse : int { kGbrReadAheadLargeFiles, kGbrReadAheadAlways, kGbrReadAheadNever };
// Files from this size on are read ahead when the run leaves it to the size. Below it the threads
// cost more than they save: their start, the hand-over of every record and the filled areas
// settled aside take more time than reading a board's layer (a few hundred kilobytes) in one.
constexpr int64_t kGbrReadAheadFrom = 1024 * 1024;
// A file read ahead always (not by its size) that is smaller than this is read ahead on the
// builder's own thread when the run leaves the threads to the machine: a thread's start and the
// hand-over take longer than the whole read of a few kilobytes.
constexpr int64_t kGbrReadAheadOnBuilderBelow = 64 * 1024;
// Files from this size on are read ahead in parts of kGbrReadPartBytes on several threads at once,
// on up to kGbrReadThreadsMax threads and two cores fewer than the machine has (they are the
// builder's and the area thread's). One reading thread reads about as fast as the builder builds:
// a second and third keep the builder from waiting for records.
constexpr int64_t kGbrReadPartsFrom = 8 * 1024 * 1024;
constexpr int64_t kGbrReadPartBytes = 1024 * 1024;
constexpr unsigned kGbrReadThreadsMax = 3;

class GbrReadAheadBatches;

struct GbrRun {
    GbrRun() { plot.attr = &attr; }
    ~GbrRun();
    GbrRun(const GbrRun&) = delete;
    GbrRun& operator=(const GbrRun&) = delete;

    // The layer the import reads into: the one its caller names, else the user's current layer.
    Layer* target = nullptr;
    // What the run draws with; its layer is the layer being filled (a polarity layer, a block's
    // scratch layer, a chained file's layer). The user's attribute is not touched meanwhile.
    DrawAttr attr{nullptr, -1, 0, -1};
    int attrDepth = 0; // the reads of the run that hold the attribute (GbrRunAttrHold)
    PlotState plot;         // the interpreter
    GbrRawOffset rawOffset; // added to every file point of the run before conversion
    GbrPointCache lastPoint; // the run's last conversion
    // A read that will be done again, shifted, when a coordinate lies beyond the range ends at the
    // first such coordinate (what it made is thrown away), and says so in outOfRange.
    bool stopAtOutOfRange = false;
    bool outOfRange = false;
    // The rotation statement in force (RO): degrees counter-clockwise about the origin, any angle,
    // applied to every converted point before the image transform and added to the rotation of
    // every aperture flashed or drawn. Each top-level read starts without one.
    double turn = 0.0;
    // The files being read, outermost first, by their resolved paths: a file that comes back to
    // one of them (an include or placement cycle) is not read again.
    std::vector<std::string> openFiles;
    // The same files by their paths as named: an include statement's relative name is found in
    // the folder of the file that holds it.
    std::vector<std::string> openPaths;
    std::list<FileAperture> subFiles; // the sub-files placed by D-code; a list keeps entries in place
    GbrFireState fire;                // the set-up of the run's Fire 9XXX reads
    std::vector<GbrApertureBlock> blocks; // the blocks open now, the innermost last
    std::vector<int32_t> blockDcodes;     // the D-codes blocks defined
    std::vector<GbrLoadedAperture> loadedApertures; // the latest few, oldest first
    GbrMacroStore* macros = nullptr; // the aperture macros of the top-level read going on
    // Whether the run's files are read ahead of the builder on a second thread: files of some
    // size (where it pays for the thread), always, or never. Either way the design is the same.
    GbrReadAheadUse readAhead = kGbrReadAheadLargeFiles;
    // How a file read ahead is split: parts of this many bytes (0: kGbrReadPartBytes from
    // kGbrReadPartsFrom on, else the file as one part) on up to this many threads (0: as the
    // machine's cores allow). Either way the design is the same.
    int64_t readPartBytes = 0;
    unsigned readThreads = 0;
    // The placements and elements a DPF read makes at most (0: the reader's own bound); a lower one
    // lets a fuzzer reach the bound quickly.
    int64_t barcoMaxPlaced = 0;
    // The fill lines and flashes a DPF symbol's fill pattern makes in one polygon at most (0: the
    // fill's own bound, kPolyFillMaxItems); past it the area stays solid, as for a pattern too fine.
    int64_t barcoMaxFillItems = 0;
    // The scan lines of such a fill's rows at most (0: no bound but each row's own); past it the
    // area stays solid too, before any line is scanned.
    int64_t barcoMaxFillScans = 0;
    // The reading jobs the run's last read ahead gave to reading threads, kept ones or its own (0
    // for a file read on the builder's own thread), and the parts of it that had to be read again.
    unsigned readThreadsUsed = 0;
    int readPartsReadAgain = 0;
    // The operation's batches of read-ahead records, kept from one read ahead to the next (a read
    // stopped out of range and read again fills the first read's instead of fresh memory); null:
    // each read ahead makes its own.
    GbrReadAheadBatches* readBatches = nullptr;
    // The design's polygons before the run's outermost read, in address order: those the run adds
    // are cleaned when it ends, as the design file's reader cleans what it reads, so that a save
    // of the import opens as it was. The import's regions reach the design by several roads
    // (simple outlines, areas settled aside, knockouts, folded voids); the end sees them all.
    std::vector<const Item*> polygonsBefore;
};

// Holds the run's drawing attribute over a read. The outermost hold takes it from the user's
// current attribute, its layer the run's target when the caller named one, and gives the result
// back when the read ends: the layer read into current again, the D-code selected last current.
class GbrRunAttrHold {
public:
    GbrRunAttrHold(GbrRun* run, Workspace* w);
    ~GbrRunAttrHold();
    GbrRunAttrHold(const GbrRunAttrHold&) = delete;
    GbrRunAttrHold& operator=(const GbrRunAttrHold&) = delete;

private:
    GbrRun* run_;
    Workspace* w_;
};
