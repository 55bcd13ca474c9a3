// The database's undo entry points and its garbage collection.
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"

// Sets or clears a controller flag bit in every slot controller, every layer and the string
// controller (the temporary and misc stores never record).
void DBS_Database::setControllerFlag(uint32_t bit, int on)
{
    // One function serves all three bits. Whatever is neither of the first two is taken as the
    // checkpoint status, so a new bit needs its own branch here.
    auto apply = [bit, on](DBU_Ctl* ctl) {
        if (bit == DBU_Ctl::kUndoOn)
            ctl->EnableUndo(on);
        else if (bit == DBU_Ctl::kTempCheckpointOn)
            ctl->EnableTempCheckpoint(on);
        else
            ctl->SetCheckpointStatus(on);
    };
    forEachSlotCtl(apply);
    forEachStack([&apply](DBL_MultiLayer* stack) { stack->ForEachLayer([&apply](DBL_Layer* layer) { apply(layer); }); });
    // The database reaches DBU_Ctl through more than one base, so the cast names the string
    // controller's.
    apply(&static_cast<DBC_StringCtl&>(*this));
}

void DBS_Database::EnableDBUndo(int on)
{
    // The controllers and the journal keep separate switches, which must agree. Switching off also
    // clears the checkpoint status, so no controller goes on as if a checkpoint stood.
    setControllerFlag(DBU_Ctl::kUndoOn, on);
    DBC_UndoCtl::EnableUndo(on);
    if (!on)
        SetFirstCheckpointStatus(0);
}

void DBS_Database::EnableTempCheckpoint()
{
    setControllerFlag(DBU_Ctl::kTempCheckpointOn, 1);
    DBC_UndoCtl::EnableTempCheckpoint(1);
}

void DBS_Database::DisableTempCheckpoint()
{
    setControllerFlag(DBU_Ctl::kTempCheckpointOn, 0);
    DBC_UndoCtl::EnableTempCheckpoint(0);
}

void DBS_Database::SetFirstCheckpointStatus(int on)
{
    setControllerFlag(DBU_Ctl::kCheckpointSet, on);
}

int32_t DBS_Database::RecordCheckpoint(const SYS_String* name)
{
    if (!DBC_UndoCtl::IsUndoEnabled())
        return 0;
    // The journal answers 0 when it made no checkpoint, and the controllers' flags then stay as
    // they are. A real checkpoint ends the temporary state and tells every recording store that a
    // checkpoint stands.
    int32_t number = DBC_UndoCtl::RecordCheckpoint(name);
    if (number) {
        DisableTempCheckpoint();
        SetFirstCheckpointStatus(1);
    }
    return number;
}

int32_t DBS_Database::RecordCheckpoint(const SYS_String& name)
{
    return RecordCheckpoint(&name);
}

int32_t DBS_Database::RecordTempCheckpoint()
{
    if (!DBC_UndoCtl::IsUndoEnabled())
        return 0;
    int32_t number = DBC_UndoCtl::RecordTempCheckpoint();
    if (number)
        EnableTempCheckpoint();
    return number;
}

void DBS_Database::Undo(int32_t number)
{
    // Only a call with 0 drops the selection, updates the scanners and fires the event; any other
    // number goes straight to the journal and nothing else happens here.
    if (number == 0)
        UnselectAll();
    DBC_UndoCtl::Undo(number);
    if (number == 0) {
        UpdateScanner();
        GetUndoRedoEvent().Notify(0, nullptr);
    }
}

void DBS_Database::Redo(int32_t number)
{
    if (number == 0)
        UnselectAll();
    DBC_UndoCtl::Redo(number);
    if (number == 0) {
        UpdateScanner();
        GetUndoRedoEvent().Notify(0, nullptr);
    }
}

// Undoes one step at a time until the step that reaches the given checkpoint number.
void DBS_Database::GroupUndo(int32_t number)
{
    UnselectAll();
    while (GetCheckpointNumber() != 0 && IsUndoAvailable()) {
        // The journal is called directly, so selection, scanners and event are handled once for
        // the whole group and not at each step. The number is tested after the step: if steps
        // lower it by one, going from 5 with number 3 undoes two steps.
        DBC_UndoCtl::Undo(0);
        if (GetCheckpointNumber() == number)
            break;
    }
    UpdateScanner();
    GetUndoRedoEvent().Notify(0, nullptr);
}

void DBS_Database::GroupRedo(int32_t number)
{
    UnselectAll();
    while (GetCheckpointNumber() != 0 && IsRedoAvailable()) {
        // The number is read before the step, so the step that starts at the given checkpoint is
        // still redone and is the last. GroupUndo tests after its step instead.
        int32_t before = GetCheckpointNumber();
        DBC_UndoCtl::Redo(0);
        if (before == number)
            break;
    }
    UpdateScanner();
    GetUndoRedoEvent().Notify(0, nullptr);
}

void DBS_Database::SyncUndo(int32_t number)
{
    UnselectAll();
    // Unlike Undo and GroupUndo, this does not fire the undo event; the caller hears nothing from
    // here.
    DBC_UndoCtl::SyncUndo(number);
    UpdateScanner();
}

void DBS_Database::SyncRedo(int32_t number)
{
    UnselectAll();
    DBC_UndoCtl::SyncRedo(number);
    UpdateScanner();
}

void DBS_Database::OnBeforeDeleteDB()
{
    DBC_UndoCtl::OnBeforeDeleteDB();
}

void DBS_Database::CollectGarbagePass1()
{
    // A pass runs over every store before CollectGarbage begins the next, because records of one
    // store hold addresses of records in another.
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->CollectGarbagePass1(); });
    forEachStack([](DBL_MultiLayer* stack) { stack->CollectGarbagePass1(); });
    DBC_TempGeomCtl::CollectGarbagePass1();
    DBC_MiscGeomCtl::CollectGarbagePass1();
    DBC_StringCtl::CollectGarbagePass1();
}

void DBS_Database::CollectGarbagePass2()
{
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->CollectGarbagePass2(); });
    forEachStack([](DBL_MultiLayer* stack) { stack->CollectGarbagePass2(); });
    DBC_TempGeomCtl::CollectGarbagePass2();
    DBC_MiscGeomCtl::CollectGarbagePass2();
    DBC_StringCtl::CollectGarbagePass2();
    // The ends of the two sketch lists are kept in the database itself, so no store's pass reaches
    // them. They are moved in pass 2 with the other pointers, before pass 3 runs, and then the
    // application gets its turn.
    sketch_.UpdatePointers(nullptr);
    xorSketch_.UpdatePointers(nullptr);
    OnUpdatePointers();
}

void DBS_Database::CollectGarbagePass3()
{
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->CollectGarbagePass3(); });
    forEachStack([](DBL_MultiLayer* stack) { stack->CollectGarbagePass3(); });
    DBC_TempGeomCtl::CollectGarbagePass3();
    DBC_MiscGeomCtl::CollectGarbagePass3();
    DBC_StringCtl::CollectGarbagePass3();
}

void DBS_Database::CollectGarbage()
{
    // Undo is off while records move. Afterwards it is on, whatever it was before, and an unnamed
    // checkpoint gives the journal a new start.
    EnableDBUndo(0);
    CollectGarbagePass1();
    CollectGarbagePass2();
    CollectGarbagePass3();
    EnableDBUndo(1);
    RecordCheckpoint(nullptr);
}
