#pragma once
// Layers and layer stacks.
//
// Each layer number of a database has one stack (DBL_MultiLayer) holding layers (DBL_Layer) at
// depths 0, 1, 2, ...: the layer at depth d of stack n holds geometry spanning layers n .. n + d,
// and depth 0 is the stack's prime layer. A stack also keeps its covering list: every layer that
// covers its number (its own, in creation order, then deeper layers of lower stacks in the order
// they were created). A stack owns the layers of its depth table; the covering list only refers.
//
// A DBL_Layer is the geometry controller of its layer (its pages hold the headers and point data
// created on it) and keeps one scanner per record type of the database (sdb_scanner.h): the
// type's geometry list, colour and visibility on this layer. Layer flags: bit 1 visible, bit 2
// selectable, bit 3 negative (default 6). Per-type operations ignore a type at or above the
// scanner count. "Out of memory" (source "sdb/SDB_Layer") when a layer or a table cannot be had.
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_scanner.h"

class DBS_Database;
class SAS_Scan;
class SDB_Rule;

class GEODRA_API DBL_Layer : public DBC_GeomCtl {
public:
    enum : uint32_t { kVisible = 0x2, kSelectable = 0x4, kNegative = 0x8 };

    // A layer of the database with one scanner per slot (none for 0); number and depth 0.
    DBL_Layer(DBS_Database* db, int32_t slots);
    DBL_Layer();
    ~DBL_Layer() override;

    DBD_GeomHdr* CreateGeom(int32_t size, SGN_Type kind) { return CreateObject(size, kind); }
    void DeleteGeom(DBD_GeomHdr* header) { DeleteObject(header); }
    DBD_GeomData* CreateGeomData(int32_t size) { return CreateData(size); }
    void DeleteGeomData(DBD_GeomData* data) { DeleteData(data); }
    DBD_GeomHdr* GetNextGeom(DBD_GeomHdr* header, int32_t type) const;
    DBD_GeomHdr* GetNextPoly(DBD_GeomHdr* header, int32_t type) const;

    void InsertGeomIntoScanner(DBD_GeomHdr* header, int32_t type);
    void ModifyGeomInScanner(DBD_GeomHdr* header, int32_t type);
    void RemoveGeomFromScanner(DBD_GeomHdr* header, int32_t type);
    void SetScannerUpdateFlag(int32_t type);
    SDB_Scanner* GetScanner(int32_t type) const;
    int32_t GetScannerCount() const { return scannerCount_; }

    int32_t GetGeomColor(int32_t type) const;
    int32_t GetSpecialColor(int32_t type) const;
    void SetGeomColor(int32_t type, int32_t color);
    void SetSpecialColor(int32_t type, int32_t color);
    void SetDefaultSpecialColor();
    void SetGeomVisible(int32_t type, int visible);
    int IsGeomVisible(int32_t type) const;
    void SetLayerVisible(int on);
    int IsLayerVisible() const { return (layerFlags_ & kVisible) != 0; }
    void SetLayerSelectable(int on) { setLayerFlag(kSelectable, on); }
    int IsLayerSelectable() const { return (layerFlags_ & kSelectable) != 0; }
    void SetLayerNegative(int on) { setLayerFlag(kNegative, on); }
    int IsLayerNegative() const { return (layerFlags_ & kNegative) != 0; }
    uint32_t GetLayerFlags() const { return layerFlags_; }
    // The flags word as a database file gives it (visible, selectable, negative; other bits kept).
    void SetLayerFlags(uint32_t flags) { layerFlags_ = flags; }

    void SetLayerNumber(int32_t number) { number_ = number; }
    void SetLayerDepth(int32_t depth) { depth_ = depth; }
    DBL_Layer* GetLayer() override { return this; }
    int32_t GetLayerDepth() override { return depth_; }
    int32_t GetLayerNumber() override { return number_; }
    int32_t GetLayerNumber() const { return number_; }
    int32_t GetLayerDepth() const { return depth_; }
    DBS_Database* GetDB() override { return db_; }
    DBS_Database* GetDB() const { return db_; }
    SDB_Rule* GetRule() const { return rule_; }
    // Takes ownership of the layer's clearance rules (the old ones are deleted).
    void SetRule(SDB_Rule* rule);
    void SetTempScanner(SAS_Scan* scan) { tempScan_ = scan; }
    SYS_String GetTypeTitle() override;

    void InitializeScanner(int drcOnly);
    void TerminateScanner(int drcOnly);
    // Marks every scanner's index out of date (undo and redo put records back behind its back):
    // it is rebuilt on the scanner's next query. The lists keep their own order, which the
    // queries answer in and the database file writes; they are not re-linked into scan order.
    void UpdateScanner();
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void UpdatePagePointers(DBM_AddressTable* table) override;
    // "Layer %d\n", the chosen scanner's dump (type -1: every scanner in type order), "\n";
    // nothing when the chosen lists are all empty.
    void Dump(SFM_File* file, int32_t type);

private:
    // A value undo can restore: modified mark, a plain-value record, the store, SendNotify.
    void storeUndoable(int32_t* word, int32_t value);
    void setLayerFlag(uint32_t bit, int on) { layerFlags_ = on ? layerFlags_ | bit : layerFlags_ & ~bit; }

    SDB_Scanner* scanners_ = nullptr;
    int32_t number_ = 0;
    int32_t depth_ = 0;
    uint32_t layerFlags_ = kVisible | kSelectable;
    int32_t scannerCount_ = 0;
    DBS_Database* db_ = nullptr;
    SAS_Scan* tempScan_ = nullptr;
    SDB_Rule* rule_ = nullptr;
};

class GEODRA_API DBL_MultiLayer {
public:
    DBL_MultiLayer() = default;
    DBL_MultiLayer(const DBL_MultiLayer&) = delete;
    DBL_MultiLayer& operator=(const DBL_MultiLayer&) = delete;
    // Deletes every layer of the stack.
    virtual ~DBL_MultiLayer();

    // Depth slots := layer count - number; the prime layer is created.
    void InitiateLayerStacks(DBS_Database* db, int32_t slots, int32_t number, int32_t layerCount);
    // A new layer at the depth (which must be empty and inside the depth table).
    DBL_Layer* CreateLayerStack(int32_t depth);
    DBL_Layer* GetLayerStack(int32_t depth) const { return depth >= 0 && depth < depthSlots_ ? depths_[depth] : nullptr; }
    DBL_Layer* GetPrimeLayer() const { return covering_.empty() ? nullptr : covering_.front(); }
    int32_t GetAllLayers(DBL_Layer*** list);
    const std::vector<DBL_Layer*>& GetCoveringLayers() const { return covering_; }
    void AddLayer(DBL_Layer* layer);
    void OnCreateLayerStack(DBL_Layer* layer);
    void OnCreatePrimeLayer();
    void OnDeletePrimeLayer(int32_t) {}
    int32_t GetLayerNumber() const { return number_; }
    int32_t GetDepthSlots() const { return depthSlots_; }

    void EnableUndo(int on);
    void EnableTempCheckpoint(int on);
    void SetCheckpointStatus(int on);
    void CollectGarbagePass1();
    void CollectGarbagePass2();
    void CollectGarbagePass3();
    void UpdateScanner();
    void InitializeScanner(int drcOnly);
    void TerminateScanner(int drcOnly);
    void UpdatePagePointers(DBM_AddressTable* table);
    int32_t GetAllocatedSize() const;
    int32_t GetUsedSize() const;
    int32_t GetGeomCount() const;
    // Per layer: "\nLayer %2d, Depth %2d\n" and the layer's own report.
    virtual void PrintFragmentation(SFM_File* file);

    // Every layer of the stack: depth 0, then the depths lowest .. highest that hold one.
    template <class F>
    void ForEachLayer(F f) const
    {
        if (!depths_)
            return;
        if (depths_[0])
            f(depths_[0]);
        for (int32_t d = lowest_; d > 0 && d <= highest_ && d < depthSlots_; ++d)
            if (depths_[d])
                f(depths_[d]);
    }

private:
    DBS_Database* db_ = nullptr;
    int32_t slots_ = 0;
    DBL_Layer** depths_ = nullptr;
    int32_t depthSlots_ = 0;
    int32_t lowest_ = 0;
    int32_t highest_ = 0;
    int32_t number_ = -3;
    std::vector<DBL_Layer*> covering_;
    std::vector<DBL_Layer*> coveringView_; // what GetAllLayers hands out
};
