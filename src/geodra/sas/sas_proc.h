#pragma once
// The shared sweep processor of the area engine and the engine's shared state.
//
// Glossary.
//   Input items: the sweep events of the geometry a calculation will sweep, as LoadSweepItems and
//     AreaData::AddGeom append them: the geometry's data block, a word (bit 31 the chain's
//     direction, bits 29-30 the kind, 0 insert, low 29 bits the corner the chain starts at) and 0.
//   Bound scan: the scan a run works for (the calculator's main scan).
//   Receiver: the calculator that takes the boundary chains an area build finds.
//   Guard: the piece below all geometry; its sums are the operands' coverage outside all geometry.
//   Operand class of a piece: 0 none, 1 / 2 first operand step positive / negative, 3 / 4 third
//     operand, 5 / 6 second operand; an order table (7 x 7, row the lower piece's class, column
//     the upper one's) answers whether two coinciding pieces must change places (> 0).
//   Merge sources: scans whose pieces do not cross among themselves, merged into one target scan
//     by UniteScan; each source is reached through its slider.
//
// The boundaries themselves are found by the boolean engine (AreaData, sas_area.h): it cuts every
// piece where pieces meet and sweeps the cut pieces once, so the processor keeps no event queue of
// its own; it gathers the input, applies the operands' marks and bases, and hands the boundary to
// the receiver.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_events.h"

class AlgbMap;
class AreaData;
class BarHdrs;
class SasAreaLists;
struct VertexList;

struct SasStemStats {
    int64_t events = 0;    // events of the sweep over all scans
    int64_t crossings = 0; // crossings it found (between pieces of any scans)
    int64_t stems = 0;
    int64_t defects = 0;   // the sweep's loop bound reached, a line too deep to replay, no stem page
};

GEODRA_API extern const int OrderTableDefault[49];
// The default table with the pairs of opposite steps of each operand exchanged (the checks' order).
GEODRA_API extern const int OrderTableAlt[49];

// A piece's operand class from its own steps; single mode (multi 0) reads the first operand only.
GEODRA_API int OperandClass(const SAS_Seg& piece, int multi);

class GEODRA_API UPD_Data {
public:
    static constexpr int kMaxSources = 63;

    UPD_Data();
    ~UPD_Data();
    UPD_Data(const UPD_Data&) = delete;
    UPD_Data& operator=(const UPD_Data&) = delete;

    // Binds the scan (none: unbinds and forgets the input), resets the guard's sums and the
    // output items.
    void Init(SAS_Scan* scan);
    int InputCount() const { return int(input.size()); }

    // The sources of a merge or of a stem sweep. AddScan takes the scan through a slider of the
    // processor's own; AddSl through the caller's slider. 0 for none, a slider without a scan, a
    // 64th source, or a slider or scan already there; else the slider is rewound and the number
    // of sources answered. ClearSliders forgets them all.
    int AddScan(const SAS_Scan* scan);
    int AddSl(SAS_YSlider* slider);
    void ClearSliders();
    // The events of all sources (0 without sources); the processor forgets any bound scan.
    int InitLink();
    // Sweeps the pieces of every source into the target (crossings between sources resolved);
    // the target's crossing-free mark is cleared, its positioning rebuilt with its own spacing, the
    // sources forgotten. Answers 1.
    int UniteScan(SAS_Scan* target);
    int SourceCount() const { return int(sliders_.size()); }

    // The stem sweep (sas_stem.h): the area scan is the first source, the stem layers' scans the
    // others; there must be the map's scan count + 1 of them. Stems come from the map's pool,
    // chained in the order made; answers the first (null when none, when the count of sources
    // differs, or when the scans have no events).
    VertexList* IntScaners(AlgbMap& map);
    const SasStemStats& StemStats() const { return stats_; }
    // The scan of all pieces the last stem sweep ran (empty before one).
    const SAS_Scan& StemScan() const { return *merged_; }

    std::vector<XItem> input;
    std::vector<XItem> output;
    SAS_Scan* scan = nullptr;   // bound scan
    SAS_Scan* target = nullptr; // merge target while UniteScan runs
    SAS_Seg guard;

private:
    std::vector<SAS_YSlider*> sliders_;
    std::vector<std::unique_ptr<SAS_YSlider>> ownSliders_;
    std::unique_ptr<SAS_Scan> merged_;
    SasStemStats stats_;
};

class GEODRA_API UPD_Proc : public UPD_Data {
public:
    // Prepares a run over the input items already gathered: binds the scan, sets the mode (0
    // single, 1 multi), turns crossing tests on and forgets the receiver. Answers 0.
    int InitProc(SAS_Scan* scan, int runMode);
    // 1 when coinciding pieces p (lower) and q must change places by the active order table.
    int MultyAreaOverlap(const SAS_Seg& p, const SAS_Seg& q) const;
    int GetNewRight() const { return 1; }

    // The area builders: the boundary of the region where either operand's coverage is not 0
    // (the first operand's base 0, the second's the guard's second sum), cut into X-monotone
    // chains towards larger x, each handed to the receiver with the flags of the operand and side
    // it separates. 0 without input, bound scan or receiver; else 1, and the input is used up.
    int BuildAreas();
    int BuildScan() { return BuildAreas(); }
    // The same with three operands (sas_scanbuild_sw.cpp): the third from the third-operand
    // marks, lines of no operand among them; the guard's three sums are the bases. Every piece
    // that MarkedSW picks goes to the receiver in X-monotone chains with its ChainFlags.
    int BuildSWAreas();
    // The mark rule of the three-operand builder: whether a piece, with the sums above it and its
    // own steps in `piece` and the sums below it in `below`, bounds the map. The second operand
    // rules; where it is 0 on both sides, the third (> 0 inside); where that is out on both sides,
    // the first, whose pieces and the lines are marked unless they are the third operand's. Pieces
    // with the same region on both sides are marked when their extra code is set (> 1).
    static int MarkedSW(const SAS_Seg& below, const SAS_Seg& piece, int extra);

    SasAreaLists* receiver = nullptr;
    int crossTests = 1;
    int mode = 0;
};

// The engine's shared state, made on first use. Process-wide: the area engine has one sweep
// processor and one shared calculator for the whole library, as its callers (the checks, the area
// maps) expect; it is not reentrant.
struct GEODRA_API SAS_Globals {
    BarHdrs* bars = nullptr;
    UPD_Proc* proc = nullptr;
    AreaData* area = nullptr;
    int widenWindow = 0;
    int sliderStep = 500;
    int rebuildLimit = 300;
    const int* orderTable = OrderTableDefault;
    int clipFlag = 1;
    // Where the engine's debug files go (the scan order check's dump, the scan dumps without a
    // file name); empty: no debug file is written.
    std::string debugFolder;

    static SAS_Globals& Get();
    // Bars none, the default order table and thresholds; the processor and calculator made when
    // missing, else emptied.
    static void Reset();
    // Deletes the bars, empties the processor and the calculator, selects the default table.
    static void Clear();
    // Deletes bars, processor and calculator (the library's unload; tests).
    static void Destroy();
    // The path of a debug file of that name in the debug folder; empty while there is none.
    static std::string DebugPath(const char* name);
    // A debug file's path as the engine may write it: a path that starts with a drive letter
    // ("e:\\out1.txt", "d://file.txt") names the file of that name in the debug folder (empty
    // without one); any other path stays as it is.
    static std::string SafeDebugPath(const char* path);
};
