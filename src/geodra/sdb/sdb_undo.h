#pragma once
// The undo record format, and the database's undo controller.
//
// Undo record (DBU_Data, 16 bytes, all zero when made): flags, object (the record the change is
// about: a DbAddr; for a checkpoint the link to the next one), data (what the change keeps: a data
// block's DbAddr, a payload length, a record type, or a checkpoint's name length), controller (the
// owner id of the DBU_Ctl that undoes and redoes it; for a checkpoint its number). A variable
// record (0x40) is followed by its payload and a 16-byte trailer repeating the four words.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "platform/kerlib/ker_string.h"

class DBU_Ctl;
class SFM_File;

struct GEODRA_API DBU_Data {
    uint32_t flags;
    DbAddr object;
    uint32_t data;
    uint32_t ctl;

    enum : uint32_t {
        kCreateObject = 0x1,
        kDeleteObject = 0x2,
        kModifyObject = 0x4,
        kModifyData = 0x8,
        kTemporary = 0x10,
        kCheckpoint = 0x20,
        kVariable = 0x40,
        kNoOperation = 0x80,
        kGeomCtl = 0x100,
        kModifyInterface = 0x200,
        kChained = 0x400,
        kSelectObject = 0x800,
        kScanInsert = 0x1000,
        kScanRemove = 0x2000,
        kKindMask = 0x3A0F,
    };

    DBU_Ctl* GetCtl() const;
    void SetCtl(const DBU_Ctl* controller);
    uint32_t GetKind() const { return flags & kKindMask; }
    int32_t GetSize() const { return (flags & kVariable) ? static_cast<int32_t>(data) + 32 : 16; }
    unsigned char* GetPayload() { return reinterpret_cast<unsigned char*>(this + 1); }
};

static_assert(sizeof(DBU_Data) == 16);

struct GEODRA_API DBU_ChkInfo {
    int32_t number = 0;
    SYS_String name;
};

// STAND-IN: the undo journal (DBM_UndoPageList and the journal side of DBC_UndoCtl) comes with the
// undo step. Until then the journal never starts: every recording operation answers 0 (nothing
// recorded, as for a journal without its first checkpoint), and switching undo on or recording a
// checkpoint reports "Undo journal is not available" through SSM_AssertFailed and changes nothing.
class GEODRA_API DBC_UndoCtl {
public:
    DBC_UndoCtl();
    DBC_UndoCtl(const DBC_UndoCtl&) = delete;
    DBC_UndoCtl& operator=(const DBC_UndoCtl&) = delete;
    virtual ~DBC_UndoCtl();

    virtual void SetFirstCheckpointStatus(int) {}

    void EnableUndo(int on);
    int IsUndoEnabled() const { return (flags_ & 0x1) != 0; }
    void EnableTempCheckpoint(int on) { flags_ = on ? flags_ | 0x2 : flags_ & ~0x2u; }
    int IsTempCheckpointEnabled() const { return (flags_ & 0x2) != 0; }
    // The journal has its first checkpoint; recording answers 0 until then.
    int IsJournalStarted() const { return 0; }
    int32_t RecordCheckpoint(const SYS_String* name);

    int OnRecordCreateObject(void* object, DBU_Ctl* ctl);
    int OnRecordDeleteObject(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyData(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyObject(void* source, int32_t length, DBU_Ctl* ctl);
    int OnRecordModifyTempData(void* object, DbAddr data, DBU_Ctl* ctl);
    int OnRecordModifyTempObject(void* source, int32_t length, DBU_Ctl* ctl);
    int OnRecordEvent(void* object, uint32_t data, DBU_Ctl* ctl, uint32_t kind);

    uint32_t GetUndoOwnerId() const { return ownerId_; }

private:
    uint32_t flags_ = 0;
    uint32_t ownerId_ = 0; // the id that names this controller on undo pages
};
