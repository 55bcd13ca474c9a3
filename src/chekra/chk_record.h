#pragma once
// The records and data blocks of the analysis objects, as they lie in their controller's pages.
//
// Every analysis object is a fixed-size record in a 64 KB record page of its type's controller
// and a small fixed-size data block in that controller's data pages. Records live in Geodra's
// arena, so every link they hold is a 32-bit arena address (DbAddr); bit 31 of word 0 marks a
// free slot or, during compaction, a moved one (the low 31 bits then hold the next free slot or
// the new address). Arena addresses never reach bit 31, so the mark needs no page placement rule.
//
// Record base (20 bytes): flags, next and previous record of the type's object list, the handle
// list (the extern id of the first registered handle) and the data block; then the geometry part
// (the owner node of the object's geometry, 8 bytes in the arena layout) and one spare word that
// keeps the record at 32 bytes, so that a page holds 2,047 records.
//
// Flags word: 0x1/0x4 object image recorded since the last temporary/user checkpoint, 0x2/0x8 the
// same for the data block, 0x10 temporary record, bits 14-23 graphic flags, bits 24-27 pending
// notification (1 added, 3 changed), 0x10000000 selection state last notified.
#include <cstdint>

#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_intnode.h"
#include "geodra/sdb/sdb_records.h"
#include "platform/kerlib/ker_string.h"

class DBC_ObjCtlCore;

enum : uint32_t {
    kChkTempObjRecorded = 0x1,
    kChkTempDataRecorded = 0x2,
    kChkObjRecorded = 0x4,
    kChkDataRecorded = 0x8,
    kChkRecordedMarks = 0xF,
    kChkTemporary = 0x10,
    kChkGraFlags = 0xFFC000,
    kChkSelectGroup = 0x830000,
    kChkHighlightGroup = 0x300000,
    kChkPendingMask = 0x0F000000,
    kChkPendingShift = 24,
    kChkNotifiedSelect = 0x10000000,
    kChkUndoKeptFlags = 0x10B30000, // taken from the live record when an image is swapped back
};

constexpr int32_t kChkPendingAdded = 1;
constexpr int32_t kChkPendingChanged = 3;

// The record base of the nine analysis types.
struct DB_QUARN_Record : DBD_FixBase {
    DbAddr next;
    DbAddr prev;
    DBR_IntList handles;
    DbAddr data;
    DBD_GeomParent geom;
    uint32_t spare;

    DB_QUARN_Record() : DBD_FixBase{}, next(0), prev(0), data(0), spare(0) {}
    // Deletes the geometry, then empties the handle list (members go in reverse order), then the
    // links are cleared.
    ~DB_QUARN_Record() { next = prev = 0; }

    DB_QUARN_Record* GetNext() const { return Db_To<DB_QUARN_Record>(next); }
    DB_QUARN_Record* GetPrev() const { return Db_To<DB_QUARN_Record>(prev); }
    DBM_FixBase* GetData() const { return Db_To<DBM_FixBase>(data); }
    int IsTemporary() const { return (flags & kChkTemporary) != 0; }
    // The controller named by the record's page.
    DBC_ObjCtlCore* GetObjCtl() const;

    // The controller's DeleteObject for this record.
    void Delete();
    // Records the object's image for undo once per checkpoint and once per temporary checkpoint.
    void RecordModifyObject();
    // The object steps, then the data block's (which then is a fresh copy: re-read data).
    void RecordModifyData();
    // Both tell the controller the record's data changed (an added data block is a change too).
    void NotifyDataAdded();
    void NotifyDataChanged();
    // After a load (table given) or a compaction (null: forward marks are followed).
    void UpdatePointers(DBM_AddressTable* table);
    // A pointer to this record takes its forward address when the record has moved.
    void GetUpdatedPointer(DbAddr* pointer) const;
};

static_assert(sizeof(DB_QUARN_Record) == 32);
constexpr uint32_t kChkGeomOffset = 20; // the geometry part's place in every record

// The data block base: its first word holds the 31 attribute bits (bit 31 the free mark).
struct DB_QUARN_Data : DBM_FixBase {};

static_assert(sizeof(DB_QUARN_Data) == 4);

// The six plain types: records of the base layout and a data block of one word.
#define CHK_PLAIN_TYPE(Name, Number, Title)                                        \
    struct DB_QUARN_##Name : DB_QUARN_Record {                                     \
        static int32_t GetType() { return Number; }                                \
        static SYS_String GetTypeTitle() { return SYS_String(Title); }             \
    };                                                                             \
    struct DB_QUARN_##Name##Data : DB_QUARN_Data {};

CHK_PLAIN_TYPE(Copper, 1, "QUARN_Copper")
CHK_PLAIN_TYPE(Mask, 2, "QUARN_Mask")
CHK_PLAIN_TYPE(AcidTrap, 5, "QUARN_AcidTrap")
CHK_PLAIN_TYPE(Sliver, 6, "QUARN_Sliver")
CHK_PLAIN_TYPE(SolderBridge, 7, "QUARN_SolderBridge")
CHK_PLAIN_TYPE(PinHole, 9, "QUARN_PinHole")

#undef CHK_PLAIN_TYPE
