#pragma once
// The geometry database and the library's entry.
//
// DBS_Database is one database: at once the controller of arc and graphic records (its primary
// base), the undo journal, the temporary-geometry store and the string store; a table of
// controller slots (one per application record type; the application's controllers enter
// themselves, the database never owns them); and a table of layer stacks (sdb_layer.h) that hold
// the geometry. SDB keeps the list of all databases and the default database that record
// operations use without being handed one.
//
// Failures (a negative colour, a type outside the slot table, no memory for a table) go through
// SSM_AssertFailed (source "sdb/SDB_Database", kind 2); when the handler answers 0 the operation
// raises SYS_Exception through SSM_Throw, otherwise it goes on as documented. The exception stays
// inside Geodra's callers' entry points (Chekra, the analysis bridge), which catch it.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_scanner.h"
#include "geodra/sdb/sdb_strctl.h"
#include "geodra/sdb/sdb_undo.h"
#include "platform/kerlib/ker_list.h"
#include "platform/kerlib/ker_variant.h"

class DBL_Layer;
class DBL_MultiLayer;
class DB_RulesItem;
class GNA_InheritanceEngine;
class ODB_GeomIter;
class ODB_PolyGeomIter;
class ODB_PolyCrossIter;
class UI_DrawArea;

// The query filter: a layer number and a record type (-1 for any) compared with the walk's
// current pair, read through the cells the query fills.
class GEODRA_API DBS_SelFilter : public SYS_Filter {
public:
    DBS_SelFilter() = default;
    DBS_SelFilter(int32_t layer, int32_t** layerCell, int32_t type, int32_t** typeCell)
        : layer_(layer), type_(type), layerCell_(layerCell), typeCell_(typeCell)
    {
    }
    int IsTrue(int32_t) override
    {
        bool layerOk = layer_ == -1 || (layerCell_ && *layerCell_ && **layerCell_ == layer_);
        bool typeOk = type_ == -1 || (typeCell_ && *typeCell_ && **typeCell_ == type_);
        return layerOk && typeOk;
    }

private:
    int32_t layer_ = -1;
    int32_t type_ = -1;
    int32_t** layerCell_ = nullptr;
    int32_t** typeCell_ = nullptr;
};

// How WriteDB treats garbage: collect it first, write the pages as they are, or keep it with the
// journal's data marked free (only when the database allows saving garbage).
enum DBS_SaveMode : int32_t { DBS_SAVE_COLLECT = 0, DBS_SAVE_AS_IS = 1, DBS_SAVE_WITH_GARBAGE = 2 };

class DBS_Database;
class DBF_Loader;
using DBS_DatabaseList = SCC_DNList<DBS_Database>;

class GEODRA_API DBS_Database : public DBC_MiscGeomCtl,
                                public DBC_UndoCtl,
                                public DBC_TempGeomCtl,
                                public DBC_StringCtl,
                                public SCC_DListNode<DBS_Database> {
public:
    // The bases and members only: no slot table, layers or colours, and not in the database list.
    DBS_Database();
    // slots controller slots, layers layer stacks, colours highlight colours; enters the list.
    DBS_Database(int32_t slots, int32_t layers, int32_t colors);
    ~DBS_Database() override;

    // Controller operations the database supplies (the others are those of DBC_MiscGeomCtl).
    void CollectGarbagePass1() override;
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override;
    int32_t GetHighlightedCount() const override;
    int32_t GetLightedCount() const override;
    void OnDBActivate(int on) override;
    void RecordSelection() override;
    void UnselectAll() override;
    void UnhighlightAll() override;
    void UnlightAll(int kind) override;
    using DBC_MiscGeomCtl::AddToPageMap;
    using DBC_MiscGeomCtl::GetAllocatedSize;
    using DBC_MiscGeomCtl::GetObjectCount;
    using DBC_MiscGeomCtl::GetTypeTitle;
    using DBC_MiscGeomCtl::GetUsedSize;
    using DBC_MiscGeomCtl::PrintFragmentation;
    using DBC_MiscGeomCtl::TestIntegrity;
    // The controller operations that share a name with one of the database's own below keep their
    // controller form beside it.
    using DBC_MiscGeomCtl::GetSelectedCount;
    using DBC_MiscGeomCtl::OnBeforeDeleteDB;
    using DBC_MiscGeomCtl::UpdatePagePointers;
    using DBC_TempGeomCtl::GetLayer;

    // The database's own hooks; the defaults do nothing or answer what the comments say.
    virtual void Draw(const ODB_PolyGeomIter&) {}
    virtual void Draw(const ODB_GeomIter&) {}
    virtual void Draw(SYS_Box&) {}
    virtual void DrawGrid(SYS_Box&) {}
    virtual void DrawXORSketch(DBD_GeomHdr&) {}
    virtual void EnableNotifications(int on);
    virtual void Erase(SYS_Box&) {}
    virtual int32_t GetAnimationColor(int32_t) { return animationColor_; }
    virtual int32_t GetBackgroundColor(int32_t) { return backgroundColor_; }
    virtual int32_t GetBottomLayerNumber() { return 2; }
    virtual SYS_String GetDBName() { return SYS_String("Dravonix"); }
    virtual uint16_t GetDBRevision() { return 0; }
    virtual UI_DrawArea* GetDrawArea() { return nullptr; }
    virtual SYS_String GetFileName() { return SYS_String("Untitled"); }
    virtual int32_t GetForegroundColor(int32_t) { return foregroundColor_; }
    // The highlight colour of an index; an index outside the table answers -1.
    virtual int32_t GetHighlightColor(int32_t index);
    virtual GNA_InheritanceEngine* GetInheritanceEngine() { return nullptr; }
    virtual void GetLayerName(int32_t layer, SYS_String* name);
    virtual SYS_Point GetOrigin() { return origin_; }
    virtual int GetQueryInfo(SYS_Point&, SYS_String*) { return 0; }
    virtual DB_RulesItem* GetRulesIndex(const DBD_GeomHdr&) { return nullptr; }
    virtual int32_t GetRuleClear(const DBD_GeomHdr&, const DBD_GeomHdr&) { return 0; }
    virtual SCC_Notifier& GetSelChangeEvent();
    virtual SCC_Notifier& GetUndoRedoEvent();
    virtual int32_t GetSelectColor(int32_t) { return selectColor_; }
    virtual int32_t GetTextLength(const SYS_String&, int32_t) { return 0; }
    virtual int32_t GetTextOffset(int32_t) { return 0; }
    virtual int32_t GetTextAscendingHeight() { return 0; }
    virtual int32_t GetTextFontHeight() { return 0; }
    virtual int32_t GetTopLayerNumber() { return 1; }
    virtual SYS_UnitType GetUnitType() { return unitType_; }
    virtual int IsVisible(int32_t type);
    virtual void NotifyAll(int code);
    virtual void NotifyAll();
    virtual int OnRead(CArchive&, SYS_String&, uint16_t, uint16_t) { return 1; }
    virtual int OnWrite(CArchive&) { return 1; }
    virtual void OnUpdatePointers() {}
    virtual int ProcessTest(SFM_File*) { return 1; }
    virtual void PutTestRecord(SYS_String, SFM_File*, const SYS_Box&, int) {}
    virtual void Redraw(SYS_Box*, int) {}
    virtual void Redraw(SYS_Box&) {}
    virtual void SendNotify();
    virtual void SetAnimationColor(int32_t color);
    virtual void SetBackgroundColor(int32_t color);
    virtual void SetColor(int32_t layer, int32_t type, int32_t color);
    virtual void OnSetDBModified(int) {}
    virtual void SetDrawArea(UI_DrawArea*) {}
    virtual void SetForegroundColor(int32_t color);
    // A negative colour fails; an index outside the table is ignored (after the modified mark).
    virtual void SetHighlightColor(int32_t color, int index);
    virtual void SetOrigin(SYS_Point origin);
    virtual void SetSelectColor(int32_t color);
    virtual void SetRedrawBox(SYS_Box*) {}
    virtual void SetUnitType(SYS_UnitType unit);
    virtual void SetVisible(int32_t type, int visible, int32_t layer);

    // Layers (sdb_layer.h).
    void CreateAllLayers(int32_t count);
    int32_t CreateLayer();
    DBL_Layer* CreateLayerStack(int32_t layer, int32_t depth);
    void DeleteLayer(int) {}
    DBL_Layer* GetLayer(int32_t layer) const; // the prime layer; null out of range
    DBL_MultiLayer* GetLayerStackTable(int32_t layer) const;
    int32_t GetAllLayers(int32_t layer, DBL_Layer*** list) const;
    int32_t GetLayerCount() const { return layerCount_; }
    int32_t GetCtlCount() const { return slotCount_; }
    int IsValidDbType(int32_t type) const { return type >= 0 && type < slotCount_; }

    // The controller slot table: the application's controllers by record type (not owned).
    DBC_Ctl* GetCtl(int32_t type) const { return IsValidDbType(type) && slots_ ? slots_[type] : nullptr; }
    void SetCtl(int32_t type, DBC_Ctl* ctl);
    DBC_Ctl** GetCtlSlot(int32_t type) { return IsValidDbType(type) && slots_ ? &slots_[type] : nullptr; }

    // Records, each routed to the controller of its kind.
    DBD_GeomHdr* CreateGeom(int32_t size, int32_t layer, SGN_Type kind, int32_t depth);
    DBD_GeomData* CreateGeomData(int32_t size, int32_t layer, int32_t depth);
    void DeleteGeom(DBD_GeomHdr* header);
    void DeleteGeomData(DBD_GeomHdr* header);
    DBD_GeomHdr* CreateTempGeom(int32_t size, SGN_Type kind) { return CreateTempObject(size, kind); }
    DBD_MiscArcData* CreateMiscArcData() { return CreateArcData(); }
    DBD_MiscGraData* CreateMiscGraData() { return CreateGraData(); }
    void DeleteMiscArcData(DBD_MiscArcData* record) { DeleteArcData(record); }
    void DeleteMiscGraData(DBD_MiscGraData* record) { DeleteGraData(record); }
    DBD_StringHdr* CreateString(int32_t bytes) { return DBC_StringCtl::CreateObject(bytes); }
    DBD_StringData* CreateStringData(int32_t bytes) { return DBC_StringCtl::CreateData(bytes); }
    void DeleteString(DBD_StringHdr* header) { DBC_StringCtl::DeleteObject(header); }
    void DeleteStringData(DBD_StringData* data) { DBC_StringCtl::DeleteData(data); }

    // Colours, visibility, origin, units and flags.
    int32_t GetColorCount() const { return colorCount_; }
    static int32_t GetComplimentaryColor(int32_t index, int32_t count);
    int32_t GetComplimentaryColor(int32_t index) const { return GetComplimentaryColor(index, colorCount_); }
    int32_t GetOriginX() const { return origin_.x; }
    int32_t GetOriginY() const { return origin_.y; }
    void SetOriginX(int32_t x);
    void SetOriginY(int32_t y);
    static SYNC<SYS_Point>& GetOriginSync();
    void SetSketchColor(int32_t color) { sketch_.SetColor(color); }
    void SetXORSketchColor(int32_t color) { xorSketch_.SetColor(color); }
    void SetSketchVisible(int visible) { sketch_.SetVisible(visible); }
    void SetXORSketchVisible(int visible) { xorSketch_.SetVisible(visible); }
    int32_t GetSketchColor() const { return sketch_.GetColor(); }
    int32_t GetXORSketchColor() const { return xorSketch_.GetColor(); }
    int IsSketchVisible() const { return sketch_.IsVisible(); }
    int IsXORSketchVisible() const { return xorSketch_.IsVisible(); }
    // The sketch lists: a header goes to the head of one (bit 8 or 9 of its flags), leaving the
    // one it was on; the links are those of a layer's list (sdb_database_query.cpp).
    void AddSketch(DBD_GeomHdr* header);
    void AddXORSketch(DBD_GeomHdr* header);
    void RemoveSketch(DBD_GeomHdr* header);
    DBD_GeomHdr* GetNextSketch(DBD_GeomHdr* header) const;
    DBD_GeomHdr* GetNextXORSketch(DBD_GeomHdr* header) const;
    void StartXORSketch() {}
    void EndXORSketch() {}

    // Queries over every layer number, every layer covering it and every record type that the
    // filter lets through; before walking, the cells receive the addresses of the walk's current
    // layer number and type, which the filter reads (DBS_SelFilter). Items: see SDB_Scanner.
    int32_t ClipAreaCross(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                          CVC_Array& items, int clip);
    int32_t ClipAreaWindow(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                           CVC_Array& items);
    int ClipSegment(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                    ODB_PolyCrossIter* it);
    int ClipCorner(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Box& box,
                   ODB_PolyCrossIter* it);
    // The nearest polygon or circle within the search distance; a find within a mil ends the walk.
    // Nothing found: 0 and every output untouched.
    int GetNearPoly(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Point& point,
                    int32_t distance, ODB_PolyCrossIter* it, int32_t* layer, int32_t* type, SYS_Point* nearest,
                    int32_t* found);
    // The query text of the object nearest the point, lit (the others unlit) unless it is lit
    // already; 0 when nothing near has an owner with text.
    int GetQueryInfo(SYS_Filter* filter, int32_t** layerCell, int32_t** typeCell, const SYS_Point& point,
                     int32_t distance, int, SYS_String* text);
    // What the first slot controller with that type title answers for the name; 0 when none has it.
    int GetContainerByName(const SYS_String& title, const SYS_String& name, ODB_Container* container);
    // Stores the flag (also when unchanged), then calls OnSetDBModified.
    void SetDBModified(int on);
    int IsDBModified() const { return modified_; }
    void SetDBSelected(int on);
    int IsDBSelected() const { return selected_; }
    int GetAllowSaveGarbageFlag() const { return allowSaveGarbage_; }
    void SetAllowSaveGarbageFlag(int on) { allowSaveGarbage_ = on; }
    int IsEmpty() const;

    // Selection and notification over the slot controllers.
    int32_t GetSelectedCount() const;

    // Undo entry points (the journal is DBC_UndoCtl's).
    void EnableDBUndo(int on);
    int IsDBUndoEnabled() const { return DBC_UndoCtl::IsUndoEnabled(); }
    void EnableTempCheckpoint();
    void DisableTempCheckpoint();
    int IsTempCheckpointEnabled() const { return DBC_UndoCtl::IsTempCheckpointEnabled(); }
    void SetFirstCheckpointStatus(int on) override;
    int32_t RecordCheckpoint(const SYS_String& name);
    int32_t RecordCheckpoint(const SYS_String* name);
    int32_t RecordTempCheckpoint();
    void Undo(int32_t number);
    void Redo(int32_t number);
    void GroupUndo(int32_t number);
    void GroupRedo(int32_t number);
    void SyncUndo(int32_t number);
    void SyncRedo(int32_t number);
    void OnBeforeDeleteDB();
    // Undo off, the three garbage passes over every controller, undo on, a new first checkpoint.
    void CollectGarbage();

    // Scanners and memory, over every layer stack in number order.
    void InitializeScanner(int drcOnly);
    void TerminateScanner(int drcOnly);
    void UpdateScanner();
    int32_t GetTotalGeomCount() const;
    int32_t GetTotalGeomAllocatedSize() const;
    int32_t GetTotalGeomUsedSize() const;
    int32_t GetTotalAllocatedSize();
    int32_t GetTotalUsedSize();

    // The database file (sdb_dbfile_write.cpp, sdb_dbfile_read.cpp). WriteDB answers 1 when the
    // whole file was written. ReadDB treats the file as untrusted: every count, length and
    // address is checked before use and the file is taken whole or not at all; on refusal it
    // answers 0, GetFileError tells why and the database is as it was. The database's layers,
    // strings and arc and graphic records are replaced; its slot controllers must hold no objects.
    // Files of every older store revision (1 to 4) are read too; WriteDB writes revision 5.
    int WriteDB(CArchive& ar, DBS_SaveMode mode);
    int ReadDB(CArchive& ar, int collect);
    static uint16_t GetSDBRevision() { return 5; }
    const SYS_String& GetFileError() const { return fileError_; }
    // The slot controllers move their stored addresses through the address table of the read.
    void UpdatePagePointers();
    // While a file is read: a non-null address moves through the address table. Otherwise an
    // address whose record was moved by garbage collection takes the forward word.
    void UpdateDBPointer(DbAddr* address) const;
    DBM_AddressTable& GetAddressTable() { return addressTable_; }

    // Text reports (sdb_database_report.cpp).
    void PrintDBStatistics(SFM_File* file);
    void PrintDBFragmentation(SFM_File* file);

    DBC_UndoCtl& GetUndoCtl() { return *this; }
    DBC_TempGeomCtl& GetTempGeomCtl() { return *this; }
    DBC_StringCtl& GetStringCtl() { return *this; }
    DBC_MiscGeomCtl& GetMiscCtl() { return *this; }

private:
    friend class DBF_Loader;
    void buildTables(int32_t slots, int32_t layers, int32_t colors);
    void releaseTables();
    void setControllerFlag(uint32_t bit, int on);
    template <class F>
    void forEachSlotCtl(F f) const;
    template <class F>
    void forEachStack(F f) const;

    DBM_AddressTable addressTable_;
    int32_t animationColor_ = 15;
    int32_t backgroundColor_ = 0;
    DBC_Ctl** slots_ = nullptr;
    int32_t modified_ = 0;
    int32_t selected_ = 0;
    int32_t foregroundColor_ = 15;
    int32_t colorCount_ = 0;
    int32_t* highlight_ = nullptr;
    DBL_MultiLayer** layers_ = nullptr;
    int32_t slotCount_ = 0;
    int32_t layerCount_ = 0;
    int32_t selectColor_ = 15;
    SDB_Scanner sketch_;
    SDB_Scanner xorSketch_;
    unsigned char* visibility_ = nullptr;
    SYS_UnitType unitType_ = SYS_UNIT_MIL;
    SYS_Point origin_;
    int32_t allowSaveGarbage_ = 1;
    SYS_String fileError_;
};

template <class F>
inline void DBS_Database::forEachSlotCtl(F f) const
{
    for (int32_t type = 0; slots_ && type < slotCount_; ++type)
        if (slots_[type])
            f(slots_[type]);
}

template <class F>
inline void DBS_Database::forEachStack(F f) const
{
    for (int32_t layer = 0; layers_ && layer < layerCount_; ++layer)
        if (layers_[layer])
            f(layers_[layer]);
}

// The library's entry: the database list and the default database that record operations use.
struct GEODRA_API SDB {
    static DBS_Database* default_db;
    static DBS_Database* prime_db;
    static DBS_Database* temp_db;

    static DBS_Database* GetDefaultDB() { return default_db; }
    // The old default hears OnDBActivate (0), the new one OnDBActivate (1).
    static void SetDefaultDB(DBS_Database* db);
    static void SetPrimeDB();
    static void SetTempDB();
    static void UseTempDB(DBS_Database* db);
    static void AddDB(DBS_Database* db);
    static void RemoveDB(DBS_Database* db);
    static DBS_Database* GetNextDB(DBS_Database* db);
    // The list of all databases in order of construction; it outlives every database.
    static DBS_DatabaseList& GetDBList();
    static int32_t GetDummy() { return 0; }
};
