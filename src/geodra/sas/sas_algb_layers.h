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
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_algb.h"
#include "geodra/sas/sas_area.h"

class SAS_Scan;

struct GEODRA_API AlgbLayer {
    static constexpr uint32_t kKeepSingleSided = 0x20;

    std::unique_ptr<SAS_Scan> scan;
    double scale = 1.0;
    uint32_t flags = 0;
    int32_t index = 0;
    int32_t mode = -1;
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
    AreaVertex* NewVertex();
    void FreeVertex(AreaVertex* v);
    // The piece of a chain (by its scan index) that holds the chain's corner.
    AlgbPoly* PartOf(int32_t geom, int32_t corner) const;
    // The piece of the chain that stands over x (the last one that starts at or left of it).
    AlgbPoly* PartAt(const DBD_GeomHdr* g, int32_t x) const;
    int ItemCount() const;
};

class GEODRA_API AlgbLayerMap {
public:
    static constexpr int kExtraLayers = 3;

    AlgbLayerMap();
    ~AlgbLayerMap();
    AlgbLayerMap(const AlgbLayerMap&) = delete;
    AlgbLayerMap& operator=(const AlgbLayerMap&) = delete;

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

    AreaData& Calculator() { return calc_; }

private:
    void MakePieces(AlgbLayer& layer);
    void LinkLayerRings(AlgbLayer& layer);
    void BuildLayerVertices(AlgbLayer& layer);
    // Puts v on every sector of the ring that holds s.
    static void AssignRing(AreaSector* s, AreaVertex* v);
    void FinishVertices(AlgbLayer& layer);
    // Deletes the copies the calculator holds and resets it.
    void dropInput();

    AreaData calc_;
    std::vector<AlgbLayer> layers_;
    int count_ = 0;
    int current_ = 0;
    uint32_t mflag_ = 0;
    int32_t decMode_ = 0;
    int geomCount_ = 0;
    int iterLayer_ = 0;
    size_t iterPoly_ = 0;
};
