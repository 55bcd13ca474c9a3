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
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"
#include "geodra/sdb/sdb_slots.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_string.h"

class DBC_Ctl;
class DBS_Database;
struct DBD_GeomData;
struct DBD_StringData;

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
    // The next node of that kind along the ring after this one; null when the walk comes back here.
    SYS_GeomNode* GetNextRoot(int16_t wantedKind) const;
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
        kUndoKeptFlags = 0x10B30000, // flag bits an undone header change leaves as they are
    };

    // All zero except the node, alone with kind 0 and tag 32,767.
    void InitNew();
    int IsTemporary() const { return (flags & kTemporary) != 0; }
    int IsSketch() const { return (flags & (kSketch | kXorSketch)) != 0; }
    static int32_t GetType() { return kDbTypeGeomHdr; }
    static SYS_String GetTypeTitle() { return SYS_String("Geometry"); }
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
};

struct GEODRA_API DBD_MiscArcData {
    uint32_t first; // 256 when the point has no graphic record, else that record's address
    DBD_GeomArc arc;
};

struct GEODRA_API DBD_MiscGraData {
    uint32_t marks; // below 256
    int32_t refs;
};

// String header: 8 bytes in a layer page, record type 10002.
struct GEODRA_API DBD_StringHdr : DBD_FixBase {
    DbPtr<DBD_StringData> data;

    enum : uint32_t { kUndoKeptFlags = 0x10B30000 };
    void InitNew() { flags = 0, data.addr = 0; }
    int IsTemporary() const { return (flags & DBD_GeomHdr::kTemporary) != 0; }
    static int32_t GetType() { return kDbTypeStringHdr; }
    static SYS_String GetTypeTitle() { return SYS_String("String"); }
};

// String data: capacity and used bytes (terminator included), then the characters.
struct GEODRA_API DBD_StringData : DBD_FlexData {
    char* GetText() { return reinterpret_cast<char*>(this + 1); }
    static int32_t GetItemSize() { return 1; }
};

static_assert(sizeof(DBD_GeomHdr) == 24 && sizeof(DBD_GeomData) == 40 && sizeof(DBD_GeomPoint) == 12);
static_assert(sizeof(DBD_MiscArcData) == 16 && sizeof(DBD_MiscGraData) == 8);
static_assert(sizeof(DBD_StringHdr) == 8 && sizeof(DBD_StringData) == 8 && sizeof(SYS_GeomNode) == 8);
