#pragma once
// The layered area map: per layer the union of the geometry added to it, kept as area pieces in
// the layer's scan (the area calculator's X-monotone boundary chains), and the planar graph of
// its regions (sas_algb.h): one area vertex per connected region, the unbounded region being the
// layer's outer vertex.
//
// Layers: SetLayerNumber(n) makes n records and 3 more; a negative index -k addresses record
// n + k (so -1 is the record after the last layer). Geometry is added to the map's calculator
// (AddGeom) and swept into a layer by UpdateLayer, which replaces whatever the layer held.
// The map copies what it adds: the caller's geometry and its lists stay as they were.
//
// Dumps go to the given file; a path that starts with a drive letter names a file of the engine's
// debug folder (SAS_Globals::debugFolder; nothing is written while there is none).
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_algb.h"
#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_region.h"
#include "geodra/sas/sas_stem.h"
#include "geodra/sdb/cvc_pagemem.h"

class SAS_Scan;
class BarHdrs;

struct GEODRA_API AlgbLayer {
    static constexpr uint32_t kStemLayer = 0x01;
    static constexpr uint32_t kMayBeEmpty = 0x10;
    static constexpr uint32_t kKeepSingleSided = 0x20;

    std::unique_ptr<SAS_Scan> scan;
    double scale = 1.0;
    uint32_t flags = 0;
    int32_t index = 0;
    int32_t mode = -1;
    int32_t stemId = 0; // 1..n for the stem layers in layer order, 0 for the others
    AreaVertex outer; // the unbounded region: its islands are the outermost rings
    std::deque<AreaVertex> vertices;
    std::vector<AreaVertex*> freeVertices;
    std::deque<AlgbIsland> islands;
    // The pieces, in the order of the scan's geometry; a chain that passes a corner of another
    // (two regions touching at a point) is cut there into several pieces, its parts.
    std::vector<std::unique_ptr<AlgbPoly>> polys;
    std::vector<std::vector<AlgbPoly*>> parts; // by the scan's geometry index, left to right
    std::unordered_map<const DBD_GeomHdr*, int32_t> geomIndex;
    double direction[2] = {0, 0};

    AlgbLayer();
    ~AlgbLayer();
    AlgbLayer(AlgbLayer&&) noexcept;
    AlgbLayer& operator=(AlgbLayer&&) noexcept;
    // Pieces, vertices, islands and the scan with its geometry dropped.
    void Reset();
    // The vertices, islands and outer vertex only (the scan and its pieces stay).
    void ResetGraph();
    AreaVertex* NewVertex();
    void FreeVertex(AreaVertex* v);
    // The piece of a chain (by its scan index) that holds the chain's corner.
    AlgbPoly* PartOf(int32_t geom, int32_t corner) const;
    // The piece of the chain that stands over x (the last one that starts at or left of it).
    AlgbPoly* PartAt(const DBD_GeomHdr* g, int32_t x) const;
    AlgbPoly* PartOverIndex(int32_t geom, int32_t x) const;
    int ItemCount() const;
};

// Stems (sas_algb_stems.cpp): a stem joins, at one position, one vertex of every stem layer (the
// layers flagged kStemLayer, numbered by UpdStemSize): a vertical connection through the stack
// along which a via could run. The special layer (-2) holds the stem layers' common area.
class GEODRA_API AlgbMap {
public:
    static constexpr int kExtraLayers = 3;
    static constexpr int kStemAreaLayer = -2;

    AlgbMap();
    ~AlgbMap();
    AlgbMap(const AlgbMap&) = delete;
    AlgbMap& operator=(const AlgbMap&) = delete;

    // Makes count layers (and the 3 extra records), all empty; the current layer is the first.
    int SetLayerNumber(int count);
    int GetLayerNumber() const { return count_; }
    int RecordCount() const { return int(layers_.size()); }
    // The record of a layer index by the index rule; null out of range.
    AlgbLayer* Layer(int layer);
    int SetCurrentLayer(int layer);
    int GetCurrentLayer() const { return current_; }
    AlgbLayer* GetCurrentLayPtr() { return Layer(current_); }

    // Adds a copy of the geometry to the map's calculator with operand codes first / second and
    // the mark (AreaData::AddGeom); offset != 0, or an open polyline, adds the area of its offset
    // outline (an open polyline's stroke, half width at least 100) to the operand that first (or
    // else second) names. Counts the geometry when first != 0. 1, or 0 when nothing was added.
    // A layer's area is the union of the first operand (a clockwise outline added with 1 cuts a
    // hole; a negative code reverses the geometry's winding). Second-operand geometry leaves it
    // as it is: that operand's base covers everything already.
    int AddGeom(DBD_GeomHdr* geometry, int first, int second, int mark, int32_t offset = 0);
    int AddGeomCent(DBD_GeomHdr* geometry);
    int GeomCount() const { return geomCount_; }

    // Sweeps the added geometry into the layer (it replaces the layer's pieces) and builds its
    // regions; answers the layer scan's events (0 for no such layer).
    int UpdateLayer(int layer);
    // -3 resets every layer, else the one given.
    void Clear(int layer);
    // The map's region query, emptied, over the layer's scan (when it has one); the layer becomes
    // the current one.
    MultiRegion* GetMultiReg(int layer);
    // The bars join the main layer's scan with the local layer's; the main layer becomes the
    // current one. 0 without bars or either scan.
    int InitBar(BarHdrs* bars, int mainLayer, int localLayer);
    // Joins the bars' scans into the layer's (InitBar) and builds its regions again. 0 without
    // bars, a scan, or when the join fails.
    int Join(BarHdrs* bars, int layer);
    // The region at the point: null without a scan, or where the point lies outside everything.
    AreaVertex* GetVertex(const SYS_Point& p, int layer);
    // The pieces directly below and above the point (the same one when it lies on it).
    PntNeighbours Neighbours(const SYS_Point& p, int layer);
    // The layer's vertices, each once, in the order of their owning pieces.
    AreaVertex* GetFirstVertex(int layer);
    AreaVertex* GetNextVertex();
    int GetLayerBox(int layer, SYS_Box* box);

    // The map flag word (bit 0x20 goes to a layer's flags when its vertices are built) and the
    // layer flag words.
    uint32_t GetMFlag() const { return mflag_; }
    void NewMFlag(uint32_t f) { mflag_ = f; }
    void SetMFlag(uint32_t f) { mflag_ |= f; }
    void DelMFlag(uint32_t f) { mflag_ &= ~f; }
    uint32_t GetFlag(int layer);
    void NewFlag(int layer, uint32_t f);
    void SetFlag(int layer, uint32_t f);
    void DelFlag(int layer, uint32_t f);
    void SetDecMode(int32_t mode) { decMode_ = mode; }
    int32_t GetDecompositionMode() const { return decMode_; }

    // The vertex as text: a header ("L AREA<layer>", "L SOFT", "L WIND", "L SW3_", "L STRANGER"
    // by its type, or "L <caption>"), then its outline and each island as "[" ... "]" blocks of
    // "P x,y" corners (closed: the first repeated at the end), an arc's "C cx,cy,r" before the
    // corner it ends at.
    static std::string VertexText(const AreaVertex& v, const char* caption = nullptr);
    // Mode "a..." appends, anything else replaces the file; a second letter onward is a caption.
    // 1 when written.
    static int F_Vtx(const AreaVertex* v, const char* path, const char* mode);
    // ";Layer n" and every vertex of the layer (every layer with pieces when layer < 0); the file
    // replaced. 1 when written.
    int F_Level(int layer, const char* path);
    // Every vertex of the layer through the debug drawing in its type's colour (others 13), its
    // islands' rings too for a negative layer; colour 15 after. TestTimeIterator walks every
    // vertex's rings 10,000 times (a timing aid); the sectors of one walk.
    void D_Level(int layer);
    int TestTimeIterator(int layer);


    // Stems. UpdStemSize numbers the stem layers (ids 1..n in layer order, 0 for the others) and,
    // with n > 0, gives back every stem and sizes the records for n slots; answers n (with none the
    // pool stays as it was).
    int UpdStemSize();
    int ScanCount() const { return stemCount_; }
    // The application's bytes after a record's slots (taken by the next UpdStemSize).
    void SetApplStemSize(int bytes) { applStemSize_ = bytes < 0 ? 0 : bytes; }
    // Grid columns every xStep units from origin (0: no grid; a negative step counts as none);
    // rows every yStep units from yOrigin (CreateStem1).
    void SetStemGrid(int32_t xStep, int32_t origin);
    void SetVGrid(int32_t yOrigin, int32_t yStep);
    int GetGrid(int32_t* yOrigin, int32_t* yStep) const;
    int32_t StemStep() const { return gridStep_; }
    int32_t GridOrigin() const { return gridOrigin_; }
    // Whether CreateStem0 lets the stem layers' borders divide the common area (reset after it).
    void SetStemLink(int on) { stemLink_ = on != 0; }

    // A cleared stem from the pool; null when no page can be had.
    VertexList* NewStem();
    // Gives the stem back, off the stem lists of its vertices first.
    void DeleteStem(VertexList* stem);
    // Every stem goes back to the pool at once (its pages are kept; the vertices' stem lists are
    // emptied); FreeAllStem also frees the pages.
    void DeleteAllStem();
    void FreeAllStem();
    int SetStemPosition(VertexList* stem, const SYS_Point& p);
    SYS_Point GetStemPosition(const VertexList* stem) const { return stem ? stem->position : SYS_Point(); }
    int StemCount() const { return stemsTaken_; }
    // Every stem taken and not given back, page by page in the pool's order; null at the end.
    VertexList* GetFirstStem();
    VertexList* GetNextStem();
    // The layer's stem id: 0 for a layer that is no stem layer, -1 for no such layer.
    int GetStemId(int layer);
    // Puts the vertex into the layer's slot of the stem and the slot on the vertex's stem list;
    // 0 for no such layer or no stem.
    int SetStemVertex(VertexList* stem, AreaVertex* vertex, int layer);
    AreaVertex* GetStemVertex(VertexList* stem, int layer);
    // The stem that holds a slot of the layer (from a vertex's stem list).
    VertexList* GetTopStem(StemSlot* slot, int layer);
    // Reverses the stem list of every vertex of every stem layer.
    void InvertStemList();
    // Fills the layer's slot of every stem of the chain with the vertex whose area holds the stem's
    // position (null outside every area), in one sweep over the layer. Answers the stems filled.
    int FillStems(int layer, VertexList* chain);
    // Links the stems of the chain to the layer's vertices: the vertex above the piece just below
    // each stem, a stem on a piece counting as above it when the stem's direction (its extent)
    // rises at least as steeply; a layer without pieces clears the slot. Answers the stems linked.
    int LinkStems1(int layer, VertexList* chain);
    // The same for every stem of the map.
    int LinkStems0(int layer);
    // The stems of the stem layers' common area: the area computed from what was added to the
    // calculator into the special layer, swept (with the stem link, together with the stem layers'
    // borders) into stems, each linked to its vertices. 0 when a stem layer without kMayBeEmpty
    // has no pieces; else the stems made.
    int CreateStem0();
    // Stems on the grid inside the common area: the given scan, or (null) the area computed into
    // the special layer as CreateStem0 does. A grid point whose vertices equal another stem's
    // makes none; wind vertices count as none. Answers the stems made.
    int CreateStem1(const SAS_Scan* area);
    // One stem per head (sorted by x, then y), kept when it has a vertex on more than one stem
    // layer; answers the first kept (chained in head order), null for none.
    VertexList* CreateStemsByPoints(StemHead* heads, int count);
    // The points (x on the stem grid's columns) that lie in the area of every vertex of a stem on
    // the vertex's stem list, skipping stems whose slot for the other's layer holds a different
    // vertex. Sets placed[i] and answers the number placed.
    int ViasCanBePlaced(AreaVertex* vertex, AreaVertex* other, const SYS_Point* points, int* placed, int count);
    // The layer's consistency: its scan in sweep order, every piece's rings closed both ways and
    // its vertices of the types its marks say. 1 when sound (or without a scan), else 0; failures
    // are dumped only into the engine's debug folder. Without a layer, every layer in order.
    int IntegrityTest(int layer);
    int IntegrityTest();
    int IsValid(int layer) { return IntegrityTest(layer); }
    int IsValid() { return IntegrityTest(); }

    // Writes the geometry (mode "L...": it and every geometry after it in its list, the file
    // replaced; else the one geometry, appended for a mode starting with 'a', the file replaced
    // otherwise) as a layer header and one point a line, arcs as "Arc" lines between their ends,
    // in the default database's units relative to its origin. A drive-letter path names a file of
    // the engine's debug folder, and nothing is written while there is none. The geometries
    // written in list mode; 0 in single mode, for a missing argument or a file that fails.
    static int PutPolyline(DBD_GeomHdr* geometry, const char* file, const char* mode);
    // "(x,y)" in the default database's units relative to its origin.
    static std::string UserPointText(const SYS_Point& p);

    AreaData& Calculator() { return calc_; }

    // Settings the map keeps for its callers.
    void SetOrigin(const SYS_Point* p)
    {
        if (p) origin_ = *p;
    }
    SYS_Point GetOrigin() const { return origin_; }
    void SetBarWidth(int32_t width) { barWidth_ = width; }
    // The two direction values of a layer record.
    int SetDirection(double d1, double d2, int layer);
    int GetDirection(int layer, double* d1, double* d2);
    int GetBars(int layer, double* d1, double* d2, int32_t* width);
    void SetTGrid(int32_t a, int32_t b) { tGrid_[0] = a, tGrid_[1] = b; }
    void SetGrid(int32_t mode) { gridMode_ = mode; }
    int32_t GetGridMode() const { return gridMode_; }
    void SetExpandMode(uint32_t mode) { expandMode_ = mode; }
    uint32_t GetExpandMode() const { return expandMode_; }
    void SetSignal(int32_t signal) { signal_ = signal; }
    int32_t GetCurrentSignal() const { return signal_; }

private:
    void MakePieces(AlgbLayer& layer);
    void LinkLayerRings(AlgbLayer& layer);
    void BuildLayerVertices(AlgbLayer& layer);
    // Puts v on every sector of the ring that holds s.
    static void AssignRing(AreaSector* s, AreaVertex* v);
    void FinishVertices(AlgbLayer& layer);
    // Deletes the copies the calculator holds and resets it.
    void dropInput();
    // The common area of what was added into the special layer; false when a stem layer that may
    // not be empty has no pieces.
    bool stemArea();
    // The layer's area from what was added to the calculator, into its scan.
    void sweepArea(AlgbLayer& layer);
    // The vertex of the region between the pieces found below and above a point.
    static AreaVertex* VertexBetween(AlgbPoly* below, AlgbPoly* above);
    // Puts each filled slot of the stem on its vertex's stem list.
    void linkFilled(VertexList* stem);
    VertexList* liveFrom(void* item);
    int linkStems(int layer, std::vector<VertexList*> stems);
    void unlinkSlot(StemSlot* slot);
    size_t stemRecordSize() const;

    AreaData calc_;
    std::vector<AlgbLayer> layers_;
    int count_ = 0;
    int current_ = 0;
    uint32_t mflag_ = 0;
    int32_t decMode_ = 0;
    int geomCount_ = 0;
    int iterLayer_ = 0;
    size_t iterPoly_ = 0;

    CVC_PageMem stems_;
    std::unordered_set<const void*> live_; // the stems taken
    int stemCount_ = 0;
    int applStemSize_ = 0;
    int32_t gridStep_ = 0;
    int32_t gridOrigin_ = 0;
    int32_t gridYOrigin_ = 0;
    int32_t gridYStep_ = 0;
    bool stemLink_ = false;
    int stemsTaken_ = 0;
    int dumpCount_ = 0; // numbers the consistency dumps of this map
    std::unique_ptr<MultiRegion> region_;
    SYS_Point origin_;
    int32_t barWidth_ = 0;
    int32_t tGrid_[2] = {0, 0};
    int32_t gridMode_ = 0;
    uint32_t expandMode_ = 0;
    int32_t signal_ = 0;
};
