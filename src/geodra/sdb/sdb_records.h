#pragma once
// Record bases and the record layouts that the controllers manage.
//
// Every record lives in a page of the arena, so every reference it holds to another record is a
// DbAddr (DbPtr<T>), never a native pointer. The layouts are those of the database file and keep
// their byte sizes: geometry header 24, point data header 40 + 12 a point, arc record 16, graphic
// record 8, string header 8, string data header 8 + 1 a character.
//
// Record bases:
//   DBD_FixBase   the flags word of a fixed-size record; bit 31 is the free-slot mark, the other
//                 31 bits the record's flags (GetFlags / SetFlags never touch bit 31).
//   DBD_FlexBase  the two words of a variable-size block (capacity, items in use).
//   DBD_VirtHdr   finds a record's controller, database and record type from its page.
//   DBD_FixData   fixed-size data record (type 10003) whose spare flag bits hold temporary fields.
//   DBD_FlexData  variable-size data record (type 10004).
//   DBD_Parent    one word: base of the owner parts of application objects.
//   DBD_NoGeom    stands for the geometry parent in objects without geometry.
//
// Geometry (DBD_GeomHdr, DBD_GeomData, the arc and graphic records hung on points) and its
// operations: sdb_geomhdr*.cpp. Coordinates, widths and radii are database units (38,100 to the
// mil). Point positions are 0-based indexes; byte offsets and lengths count from the first point
// and are whole points (multiples of 12). Operations that change a database geometry's points go
// through RecordModifyData first; temporary geometry (0x10) is changed in place.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"
#include "geodra/sdb/sdb_slots.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_string.h"

class DBC_Ctl;
class DBC_GeomCtl;
class DBL_Layer;
class DBS_Database;
class DBM_AddressTable;
class ODB_Container;
class SFM_File;
class SYS_Transform;
struct DBD_GeomData;
struct DBD_StringData;
struct DBD_TextParent;

struct GEODRA_API DBD_FixBase : DBM_FixBase {
    uint32_t GetFlags() const { return flags & ~kDbMark; }
    void SetFlags(uint32_t f) { flags = (flags & kDbMark) | (f & ~kDbMark); }
};

struct GEODRA_API DBD_FlexBase : DBM_FlexBase {};

// Page lookups of a record; a member-less base of the records that need them.
struct GEODRA_API DBD_VirtHdr {
    DBC_Ctl* GetCtl() const;       // the controller of the record's page
    DBS_Database* GetDB() const;   // that controller's database
    int32_t GetType() const;       // the page's record type (fourth word of an object page)
};

struct GEODRA_API DBD_FixData : DBD_FixBase, DBD_VirtHdr {
    static int32_t GetType() { return kDbTypeFixData; }
    static uint32_t GetFreeMask() { return 0; }
};

struct GEODRA_API DBD_FlexData : DBD_FlexBase, DBD_VirtHdr {
    static int32_t GetType() { return kDbTypeFlexData; }
    DBM_LayerDataPage* GetPage() const { return static_cast<DBM_LayerDataPage*>(DBM_Page::Of(this)); }
    int IsLarge() const { return GetPage()->IsLarge(); }
};

struct GEODRA_API DBD_Parent {
    uint32_t word;
};

struct GEODRA_API DBD_NoGeom {};

// Temporary fields in a record's flags word (scratch values of the application; never recorded).
struct GEODRA_API ODB_TempBit {
    uint32_t mask;
    int Get(const DBD_FixBase& record) const { return (record.flags & mask) != 0; }
    void Set(DBD_FixBase& record, int on) const { record.flags = on ? record.flags | mask : record.flags & ~mask; }
};

struct GEODRA_API ODB_TempUInt {
    uint32_t mask;
    uint32_t shift;
    uint32_t Get(const DBD_FixBase& record) const { return (record.flags & mask) >> shift; }
    // The value must fit the field: it is not masked.
    void Set(DBD_FixBase& record, uint32_t value) const { record.flags = (record.flags & ~mask) | (value << shift); }
};

struct GEODRA_API ODB_TempInt {
    uint32_t mask;
    uint32_t shift;
    uint32_t topShift; // moves the field's top bit to bit 31 for the sign extension
    int32_t Get(const DBD_FixBase& record) const
    {
        return static_cast<int32_t>((record.flags & mask) << topShift) >> (shift + topShift);
    }
    void Set(DBD_FixBase& record, int32_t value) const
    {
        record.flags = (record.flags & ~mask) | ((static_cast<uint32_t>(value) << shift) & mask);
    }
};

// Kind of a geometry node.
enum SGN_Type : int16_t {
    SGN_NONE = 0,
    SGN_CIRCLE = 1,
    SGN_POLY = 2,
    SGN_ARRAY = 3,
    SGN_OWNER = 4,     // the owner link (geometry parent) of an application object
    SGN_ARRAYITEM = 5,
    SGN_GROUP = 6,
};

constexpr int16_t kSgnTagUnset = 0x7FFF;

// A node of an owner's ring of geometry: 8 bytes inside a header or an application object. The
// ring link is a DbAddr (the node lives in the arena), so this type is Geodra's, not the base
// library's. A node alone links to itself.
struct GEODRA_API SYS_GeomNode {
    DbAddr link;
    int16_t kind;
    int16_t tag;

    SYS_GeomNode* GetLink() const { return Db_To<SYS_GeomNode>(link); }
    void SetLink(const SYS_GeomNode* node) { link = Db_ToAddr(node); }
    void InitAlone() { link = Db_ToAddr(this), kind = SGN_NONE, tag = kSgnTagUnset; }
    // The next node of that kind along the ring after this one; null when the walk comes back here
    // (or to where it began, on a ring that does not hold this node).
    SYS_GeomNode* GetNextRoot(int16_t wantedKind) const;
};

// A point of point data: 12 bytes; misc is the address of a record hung on it, or 0.
struct GEODRA_API DBD_GeomPoint {
    int32_t x;
    int32_t y;
    DbAddr misc;
};

struct GEODRA_API DBD_GeomArc {
    int32_t x;
    int32_t y;
    int32_t radius; // signed: positive counter-clockwise
};

// Geometry header: 24 bytes in a layer page, record type 10001.
struct GEODRA_API DBD_GeomHdr : DBD_FixBase {
    DbPtr<DBD_GeomData> data;
    SYS_GeomNode node;
    DbAddr prev; // list the header is in: a layer's spatial index or a sketch list
    DbAddr next;

    enum : uint32_t {
        kTempObjRecorded = 0x1,
        kTempDataRecorded = 0x2,
        kObjRecorded = 0x4,
        kDataRecorded = 0x8,
        kTemporary = 0x10,
        kClockwise = 0x20,
        kHasArcs = 0x40,
        kFilled = 0x80,
        kSketch = 0x100,
        kXorSketch = 0x200,
        kInScanner = 0x400,
        kText = 0x800,
        kViewNetColored = 0x4000,
        kLighted = 0x8000,
        kSelect = 0x10000,
        kPartSelected = 0x20000,
        kErased = 0x40000,
        kPartErased = 0x80000,
        kHighlighted = 0x100000,
        kPartHighlighted = 0x200000,
        kGlued = 0x400000,
        kSelected = 0x800000,
        kPartBits = 0x2A0000,
        kUndoKeptFlags = 0x10B30000, // flag bits an undone header change leaves as they are
    };

    // All zero except the node, alone with kind 0 and tag 32,767.
    void InitNew();

    // Creation in the default database (null when there is none); see sdb_geomhdr.cpp.
    static DBD_GeomHdr* Create(int32_t size, int32_t layer, SGN_Type kind, int32_t depth);
    static DBD_GeomHdr* Create(int32_t size, int32_t used, int32_t layer, const SYS_Point* points, SGN_Type kind,
                               int32_t depth);
    static DBD_GeomHdr* Create(DBD_GeomHdr& source, int32_t layer, int32_t width, SGN_Type kind, int32_t depth);
    static DBD_GeomHdr* CreateTemp(int32_t size, SGN_Type kind);
    // Deletes the header through its controller (DeleteObject).
    void Delete();

    DBD_GeomHdr* Copy(DBD_GeomHdr* target);
    void CopyDataFrom(DBD_GeomData* source);
    void CopyData(int32_t size);
    void MoveData(int32_t size);
    void MoveTempData(int32_t size);
    int CopyMiscData(int arcsOnly, int32_t first, int32_t end);
    // The undo protocol of point data; afterwards the block is the header's own and holds size
    // bytes (callers re-read the data pointer). 1 when the header now works on a copy.
    int RecordModifyData(int32_t size);
    // The object step alone: the header's bytes are recorded once per step and per temporary step.
    int RecordObjectChange();

    void Insert(int32_t offset, int32_t length, const void* bytes);
    void InsertEmpty(int32_t offset, int32_t length);
    void Delete(int32_t first, int32_t n);
    void DeleteWithOutMisc(int32_t first, int32_t n);
    void DeleteBytes(int32_t offset, int32_t length);
    void SetWidth(int32_t width);
    void SetFilledFlag(int on) { setFlag(kFilled, on); }
    void SetClockwiseFlag(int on) { setFlag(kClockwise, on); }

    void SetMiscArcData(DBD_GeomPoint* point, int on);
    void SetMiscArcData(int32_t index, int on);
    void SetMiscGraData(DBD_GeomPoint* point, uint32_t marks, int on);
    void SetMiscGraData(int32_t index, uint32_t marks, int on);
    void DeleteAllMiscData(int32_t first, int32_t end);
    void DeleteMiscArcData(int32_t first, int32_t end);
    void DeleteMiscGraData(uint32_t marks, int32_t first, int32_t end);
    void UpdateAllMiscFlags();
    void UpdateMiscArcFlags();
    void UpdateMiscGraFlags(uint32_t marks);
    void UnselectAll();
    void UneraseAll();
    void UnhighlightAll();
    void UnglueAll();
    int SetGraFlag(uint32_t graFlags, int on);

    DBD_GeomData* GetDataPtr() const { return data.get(); }
    DBD_GeomPoint* GetFirstPoint() const;
    DBD_GeomPoint* GetLastPoint() const;
    DBD_GeomPoint* GetPoint(int32_t index) const;
    int32_t GetPointCount() const;
    int32_t& GetWidth() const;
    DBD_GeomArc* GetArc(int32_t index) const;
    int32_t GetArcCount() const;
    int32_t GetSelectedCount() const { return GetGraCount(0x03); }
    int32_t GetErasedCount() const { return GetGraCount(0x0C); }
    int32_t GetHighlightedCount() const { return GetGraCount(0x30); }
    int32_t GetGraCount(uint32_t marks) const;
    double GetLength() const;

    int IsTemporary() const { return (flags & kTemporary) != 0; }
    int IsSketch() const { return (flags & (kSketch | kXorSketch)) != 0; }
    int IsClockwise() const { return (flags & kClockwise) != 0; }
    int HasArcs() const { return (flags & kHasArcs) != 0; }
    int IsFilled() const { return (flags & kFilled) != 0; }
    int IsDBGeom() const { return (flags & kInScanner) != 0; }
    int IsText() const { return (flags & kText) != 0; }
    int IsErased() const { return (flags & kErased) != 0; }
    int IsPartErased() const { return (flags & kPartErased) != 0; }
    int HasGra() const { return (flags & kPartBits) != 0; }
    int HasMisc() const { return (flags & (kPartBits | kHasArcs)) != 0; }
    static int32_t GetType() { return kDbTypeGeomHdr; }
    static SYS_String GetTypeTitle() { return SYS_String("Geometry"); }
    void Dump(SFM_File* file) const;

    // The controller and database of the header's page; the layer number of that page.
    DBC_GeomCtl* GetGeomCtl() const;
    DBS_Database* GetDB() const;
    int32_t GetLayerNumber() const;

    // Owner hooks: the owner is the first node of kind 4 on the header's ring.
    DBC_Ctl* GetParentCtl() const;
    int GetParentContainer(ODB_Container* container) const;
    // The text owner whose box this is: the owner of a header flagged as a text (0x800), whose
    // owner node is a text's geometry part; null otherwise.
    DBD_TextParent* GetParentText() const;
    int32_t GetParentType() const;
    void* GetRulesIndex() const;
    int32_t GetRuleClear(const DBD_GeomHdr& other) const;
    void AddSketch();
    void AddXORSketch();
    void RemoveSketch();
    void DrawXORSketch();
    void ScanInsert();
    void ScanModify();
    void ScanSetUpdate();
    // Appends the geometry (a group: its members) as corner iterator items to the work array of
    // the prime layer's scanner of the owner's type; with a transform, a transformed temporary
    // copy, which the drawing side deletes. Erased, empty or unowned geometry adds nothing.
    void AddToDrawGeomBuffer(const SYS_Transform* transform);
    // After a load (table given) or a garbage pass (null): see sdb_geomhdr_misc.cpp.
    void UpdatePointers(DBM_AddressTable* table);

private:
    void setFlag(uint32_t bit, int on) { flags = on ? flags | bit : flags & ~bit; }
};

// The one item of a circle's block: centre and signed radius (positive counter-clockwise).
using DBD_GeomCircle = DBD_GeomArc;

// Point data: a 40-byte header (capacity and count from the block words) and 12 bytes a point.
struct GEODRA_API DBD_GeomData : DBD_FlexData {
    int32_t width;
    DbPtr<DBD_GeomHdr> header; // back link to the owning header
    uint32_t dataFlags;
    uint32_t ybandMask;
    int32_t spare[4];

    enum : uint32_t {
        kKindMask = 0xF,
        kSasHide = 0x10,
        kSasDelete = 0x20,
        kOwned = 0x40, // freed by the controller when its header lets it go
        kSasMark = 0x80,
    };

    DBD_GeomPoint* GetPoints() { return reinterpret_cast<DBD_GeomPoint*>(this + 1); }
    DBD_GeomPoint* GetFirstPoint() { return used > 0 ? GetPoints() : nullptr; }
    static int32_t GetItemSize() { return 12; }
    int32_t GetAllocSize() const { return capacity * 12; }
    int32_t GetUsedSize() const { return used * 12; }
    int IsCircle() const { return (dataFlags & 0x1) != 0; }
    int IsPoly() const { return (dataFlags & 0x2) != 0; }
    int IsSASHideFlag() const { return (dataFlags & kSasHide) != 0; }
    int IsSASDeleteFlag() const { return (dataFlags & kSasDelete) != 0; }
    int IsSDBDeleteFlag() const { return (dataFlags & kOwned) != 0; }
    int IsSASMarkFlag() const { return (dataFlags & kSasMark) != 0; }
    void SetType(int32_t kind) { dataFlags |= static_cast<uint32_t>(kind) & kKindMask; }
    void SetSASHideFlag(int on) { setFlag(kSasHide, on); }
    void SetSASDeleteFlag(int on) { setFlag(kSasDelete, on); }
    void SetSDBDeleteFlag(int on) { setFlag(kOwned, on); }
    void SetSASMarkFlag(int on) { setFlag(kSasMark, on); }

    // Hands the block to the controller of its page (DeleteData).
    void DeleteData();
    // Frees the records hung on the points of a polygon block (a circle's has none).
    void DeleteMiscData();
    DBS_Database* GetDB() const;
    DBL_Layer* GetLayer() const; // null when the block has no back link
    void Dump(SFM_File* file) const;

private:
    void setFlag(uint32_t bit, int on) { dataFlags = on ? dataFlags | bit : dataFlags & ~bit; }
};

struct GEODRA_API DBD_MiscArcData {
    uint32_t first; // 256 when the point has no graphic record, else that record's address
    DBD_GeomArc arc;
};

struct GEODRA_API DBD_MiscGraData {
    uint32_t marks; // below 256
    int32_t refs;
};

constexpr uint32_t kDbArcWithoutGra = 256;

// A record hung on a point seen through its first word: below 256 a graphic record, 256 or more an
// arc record (whose first word is 256 or the address of the point's graphic record).
struct GEODRA_API DBD_MiscGeomData {
    uint32_t first;

    int IsArc() const { return first >= kDbArcWithoutGra; }
    DBD_MiscArcData* GetArcPtr() { return IsArc() ? reinterpret_cast<DBD_MiscArcData*>(this) : nullptr; }
    DBD_GeomArc* GetArc() { return IsArc() ? &reinterpret_cast<DBD_MiscArcData*>(this)->arc : nullptr; }
    DBD_MiscGraData* GetGraPtr()
    {
        if (!IsArc())
            return reinterpret_cast<DBD_MiscGraData*>(this);
        return first == kDbArcWithoutGra ? nullptr : Db_To<DBD_MiscGraData>(first);
    }
};

// Entries of a group's data block (12 bytes each): entry 0 names the parent group, the others the
// items (a geometry node, a sub-group, a record).
struct GEODRA_API DBD_GGParentData {
    DbAddr parent;
    int32_t index;
    DbAddr record;
};

struct GEODRA_API DBD_GGroupData {
    DbAddr node;
    DbAddr group;
    DbAddr record;
};

// String header: 8 bytes in a layer page, record type 10002.
struct GEODRA_API DBD_StringHdr : DBD_FixBase {
    DbPtr<DBD_StringData> data;

    enum : uint32_t { kUndoKeptFlags = 0x10B30000 };
    void InitNew() { flags = 0, data.addr = 0; }
    int IsTemporary() const { return (flags & DBD_GeomHdr::kTemporary) != 0; }
    static int32_t GetType() { return kDbTypeStringHdr; }
    static SYS_String GetTypeTitle() { return SYS_String("String"); }
    // The string controller's DeleteObject for this header.
    void Delete();
    // The text with its terminating zero, recorded for undo as point data is (sdb_strparent.cpp).
    void SetString(const SYS_String& text);
    // After a load the block pointer goes through the table; after a garbage pass (null) it takes
    // the planned address that the first pass left in the old block's first word.
    void UpdatePointers(DBM_AddressTable* table);
};

// String data: capacity and used bytes (terminator included), then the characters.
struct GEODRA_API DBD_StringData : DBD_FlexData {
    char* GetText() { return reinterpret_cast<char*>(this + 1); }
    static int32_t GetItemSize() { return 1; }
};

static_assert(sizeof(DBD_GeomHdr) == 24 && sizeof(DBD_GeomData) == 40 && sizeof(DBD_GeomPoint) == 12);
static_assert(sizeof(DBD_MiscArcData) == 16 && sizeof(DBD_MiscGraData) == 8);
static_assert(sizeof(DBD_GGParentData) == 12 && sizeof(DBD_GGroupData) == 12);
static_assert(sizeof(DBD_StringHdr) == 8 && sizeof(DBD_StringData) == 8 && sizeof(SYS_GeomNode) == 8);
