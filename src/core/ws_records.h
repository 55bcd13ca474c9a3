#pragma once
// The modules' own records of a workspace. Each record lives in a slot that its module declares
// in its own header, e.g.
//     inline constexpr WsSlot kWsSlotDrcRun{"drc run"};
// so core names no module's type: a record is kept as an untyped pointer with the function that
// deletes it, and a new module's record adds nothing here. A slot is told apart by its address,
// so slots of different modules never collide.
//
// A record of the whole run is made on first use (WsRecord) and deleted with the workspace,
// before the design, newest first: a record may point into the design or into an older record.
struct Workspace;
struct WsRecords;

struct WsSlot {
    const char* name; // for a reader of a dump; the address is the key
};

using WsRecordDeleter = void (*)(void* record);

// The record in the slot, or null (no workspace, or none made yet).
void* Core_RecordOf(const Workspace* w, const WsSlot& slot);
// Puts the record into the slot; the record the slot held before is deleted first. A null
// record empties the slot. A null deleter leaves the deleting to the record's owner (a record a
// service frees itself before the workspace goes).
void Core_SetRecord(Workspace* w, const WsSlot& slot, void* record, WsRecordDeleter deleter);
// Takes the record out of the slot without deleting it; null when the slot is empty.
void* Core_TakeRecord(Workspace* w, const WsSlot& slot);
// Deletes every record that has a deleter, newest first (the workspace's destruction); the
// records their owners free stay in their slots until taken. The table goes with its last entry.
void Core_FreeRecords(Workspace* w);

// The module's record of type T in the slot, made (value-initialised) on first use and deleted
// with the workspace; null without a workspace. T must be complete where this is used.
template <class T> T* WsRecord(Workspace* w, const WsSlot& slot)
{
    if (!w)
        return nullptr;
    if (void* found = Core_RecordOf(w, slot))
        return static_cast<T*>(found);
    T* made = new T();
    Core_SetRecord(w, slot, made, [](void* p) { delete static_cast<T*>(p); });
    return made;
}

// The record when it has been made, else null; makes nothing.
template <class T> T* WsRecordIfMade(const Workspace* w, const WsSlot& slot)
{
    return static_cast<T*>(Core_RecordOf(w, slot));
}
