// The database's colours, visibility, origin, unit type, flags, selection and notifications.
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"
#include "platform/kerlib/ker_assert.h"

namespace {

// A failure: reported; SYS_Exception when the handler answers 0.
void fail(const char* message, const char* source, int line)
{
    // A nonzero answer from the handler lets the program go on, so the callers in this file return
    // right after fail() and leave the database unchanged.
    if (!SSM_AssertFailed(message, source, line, 2))
        SSM_Throw();
}

} // namespace

// h = (count - 1) / 2; the limit is count - 1 above h, else h; the candidate i + 8, or i - 8 when
// that passes the limit; a candidate of 0 becomes h.
int32_t DBS_Database::GetComplimentaryColor(int32_t index, int32_t count)
{
    // With a count of 32, h is 15. Index 3 gives 11; index 8 gives 16, which passes 15, so it
    // falls back to 0 and becomes 15; index 20 has the limit 31 and gives 28; index 30 gives 38,
    // which passes 31, so the answer is 22.
    int32_t half = (count - 1) / 2;
    int32_t limit = index > half ? count - 1 : half;
    int32_t candidate = index + 8 > limit ? index - 8 : index + 8;
    return candidate == 0 ? half : candidate;
}

int32_t DBS_Database::GetHighlightColor(int32_t index)
{
    // -1 stands both for an absent table and for an index outside 0 to colorCount_ - 1; a caller
    // cannot tell the two apart.
    return highlight_ && index >= 0 && index < colorCount_ ? highlight_[index] : -1;
}

void DBS_Database::SetHighlightColor(int32_t color, int index)
{
    if (color < 0) {
        fail("In DBS_Database::SetHighlightColor(), Bad color", "sdb/SDB_Database", __LINE__);
        return;
    }
    // The modified mark is set before the index is looked at, so an index outside the table still
    // marks the database modified but stores nothing and notifies nobody.
    SetDBModified(1);
    if (!highlight_ || index < 0 || index >= colorCount_)
        return;
    highlight_[index] = color;
    SendNotify();
}

void DBS_Database::SetSelectColor(int32_t color)
{
    if (color < 0) {
        fail("In DBS_Database::SetSelectColor(), Bad color", "sdb/SDB_Database", __LINE__);
        return;
    }
    // The mark and the new value are in place before SendNotify, so a listener that reads the
    // database back during the notification sees the new state. The other setters here keep the
    // same order.
    SetDBModified(1);
    selectColor_ = color;
    SendNotify();
}

void DBS_Database::SetBackgroundColor(int32_t color)
{
    if (color < 0) {
        fail("In DBS_Database::SetBackgroundColor(), Bad color", "sdb/SDB_Database", __LINE__);
        return;
    }
    SetDBModified(1);
    backgroundColor_ = color;
    SendNotify();
}

void DBS_Database::SetForegroundColor(int32_t color)
{
    if (color < 0) {
        fail("In DBS_Database::SetForegroundColor(), Bad color", "sdb/SDB_Database", __LINE__);
        return;
    }
    SetDBModified(1);
    foregroundColor_ = color;
    SendNotify();
}

void DBS_Database::SetAnimationColor(int32_t color)
{
    if (color < 0) {
        fail("In DBS_Database::SetAnimationColor(), Bad color", "sdb/SDB_Database", __LINE__);
        return;
    }
    SetDBModified(1);
    animationColor_ = color;
    SendNotify();
}

void DBS_Database::SetColor(int32_t layer, int32_t type, int32_t color)
{
    if (!IsValidDbType(type)) {
        fail("Bad parameter", "sdb/SDB_Database", __LINE__);
        return;
    }
    // A layer number without a layer is ignored without a report, while a bad type is reported.
    // This method itself neither marks the database modified nor sends a notification, unlike the
    // setters of the database's own colours.
    if (DBL_Layer* prime = GetLayer(layer))
        prime->SetGeomColor(type, color);
}

void DBS_Database::SetVisible(int32_t type, int visible, int32_t layer)
{
    if (!IsValidDbType(type)) {
        fail("Bad parameter", "sdb/SDB_Database", __LINE__);
        return;
    }
    // Layer -1 means the database's own table rather than one layer. Only bit 0 of the entry is
    // written and the other bits stay: an entry of 6 becomes 7 when shown, and 7 becomes 6 when
    // hidden.
    if (layer == -1) {
        if (visibility_)
            visibility_[type] = static_cast<unsigned char>(visible ? visibility_[type] | 1u : visibility_[type] & ~1u);
        return;
    }
    if (DBL_Layer* prime = GetLayer(layer))
        prime->SetGeomVisible(type, visible);
}

int DBS_Database::IsVisible(int32_t type)
{
    if (!IsValidDbType(type) || !visibility_) {
        fail("Bad parameter", "sdb/SDB_Database_Inline", __LINE__);
        return 0;
    }
    // Only bit 0 of the database's own table is answered; what SetVisible gave to a single layer
    // is not looked at here.
    return visibility_[type] & 1;
}

void DBS_Database::GetLayerName(int32_t layer, SYS_String* name)
{
    if (name)
        name->Format("Layer_%d", layer);
}

SYNC<SYS_Point>& DBS_Database::GetOriginSync()
{
    // Process-wide: the library's one origin notifier, shared by every database as the library defines it.
    static auto* sync = new SYNC<SYS_Point>;
    // The notifier is made at the first call and not deleted, so the reference stays good until
    // the process ends, even while static objects are being destroyed.
    return *sync;
}

void DBS_Database::SetOriginX(int32_t x)
{
    // A change of one coordinate goes to the database list only; GetOriginSync() is published to
    // by SetOrigin alone.
    SetDBModified(1);
    origin_.x = x;
    SendNotify();
}

void DBS_Database::SetOriginY(int32_t y)
{
    SetDBModified(1);
    origin_.y = y;
    SendNotify();
}

void DBS_Database::SetOrigin(SYS_Point origin)
{
    SetDBModified(1);
    origin_ = origin;
    SendNotify();
    // Published last, when origin_ already holds the new value and the list's listeners have been
    // told.
    GetOriginSync().Publish(origin);
}

void DBS_Database::SetUnitType(SYS_UnitType unit)
{
    SetDBModified(1);
    unitType_ = unit;
    SendNotify();
}

void DBS_Database::SetDBModified(int on)
{
    // There is no test for an unchanged value: the hook runs on each call, so also each time a
    // setter marks a database that is already modified.
    modified_ = on;
    OnSetDBModified(on);
}

void DBS_Database::SetDBSelected(int on)
{
    // Setting the same value again ends here, which keeps repeated calls from sending
    // notifications. The integers are compared as they are, so going from 1 to 2 counts as a
    // change.
    if (selected_ == on)
        return;
    selected_ = on;
    SendNotify();
}

SCC_Notifier& DBS_Database::GetSelChangeEvent()
{
    // Process-wide: the library's one notifier of this event, shared by every database.
    static auto* event = new SCC_Notifier;
    return *event;
}

SCC_Notifier& DBS_Database::GetUndoRedoEvent()
{
    // Process-wide: the library's one notifier of this event, shared by every database.
    static auto* event = new SCC_Notifier;
    return *event;
}

void DBS_Database::SendNotify()
{
    // Listeners register with the list of databases, not with one database; this pointer tells
    // them which entry changed.
    SDB::GetDBList().Notify(SCC_LIST_CHANGED, this);
}

void DBS_Database::UnselectAll()
{
    // The controllers drop their selections first, so a listener told by SetDBSelected(0) finds
    // them already cleared. That notification goes out only when the database was marked selected.
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->UnselectAll(); });
    SetDBSelected(0);
}

void DBS_Database::RecordSelection()
{
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->RecordSelection(); });
}

void DBS_Database::UnhighlightAll()
{
    forEachSlotCtl([](DBC_Ctl* ctl) { ctl->UnhighlightAll(); });
}

void DBS_Database::UnlightAll(int kind)
{
    forEachSlotCtl([kind](DBC_Ctl* ctl) { ctl->UnlightAll(kind); });
}

int32_t DBS_Database::GetSelectedCount() const
{
    int32_t total = 0;
    forEachSlotCtl([&total](DBC_Ctl* ctl) { total += ctl->GetSelectedCount(1); });
    return total;
}

int32_t DBS_Database::GetHighlightedCount() const
{
    int32_t total = 0;
    forEachSlotCtl([&total](DBC_Ctl* ctl) { total += ctl->GetHighlightedCount(); });
    return total;
}

int32_t DBS_Database::GetLightedCount() const
{
    int32_t total = 0;
    forEachSlotCtl([&total](DBC_Ctl* ctl) { total += ctl->GetLightedCount(); });
    return total;
}

void DBS_Database::OnDBActivate(int on)
{
    forEachSlotCtl([on](DBC_Ctl* ctl) { ctl->OnDBActivate(on); });
}

void DBS_Database::EnableNotifications(int on)
{
    forEachSlotCtl([on](DBC_Ctl* ctl) { ctl->EnableNotification(on); });
}

// Code 7 never resets the selection-changed marks, so it never fires the selection event.
void DBS_Database::NotifyAll(int code)
{
    // One flag gathers the marks of all controllers, so the selection event fires at most once per
    // call and only after each controller has been notified. The mark is tested after ctl->Notify,
    // so a change made during that notification counts too.
    bool changed = false;
    forEachSlotCtl([code, &changed](DBC_Ctl* ctl) {
        ctl->Notify(code);
        if (code != 7 && ctl->IsSelChanged()) {
            ctl->SetSelChanged(0);
            changed = true;
        }
    });
    if (changed)
        GetSelChangeEvent().Notify(0, nullptr);
}

void DBS_Database::NotifyAll()
{
    // Works as the overload with a code, but without the exception for 7: marks that a call with
    // code 7 left standing are cleared here and fire the event.
    bool changed = false;
    forEachSlotCtl([&changed](DBC_Ctl* ctl) {
        ctl->Notify();
        if (ctl->IsSelChanged()) {
            ctl->SetSelChanged(0);
            changed = true;
        }
    });
    if (changed)
        GetSelChangeEvent().Notify(0, nullptr);
}

void DBS_Database::InitializeScanner(int drcOnly)
{
    forEachStack([drcOnly](DBL_MultiLayer* stack) { stack->InitializeScanner(drcOnly); });
}

void DBS_Database::TerminateScanner(int drcOnly)
{
    forEachStack([drcOnly](DBL_MultiLayer* stack) { stack->TerminateScanner(drcOnly); });
}

void DBS_Database::UpdateScanner()
{
    forEachStack([](DBL_MultiLayer* stack) { stack->UpdateScanner(); });
}

int32_t DBS_Database::GetTotalGeomCount() const
{
    int32_t total = 0;
    forEachStack([&total](DBL_MultiLayer* stack) { total += stack->GetGeomCount(); });
    return total;
}

int32_t DBS_Database::GetTotalGeomAllocatedSize() const
{
    // The sum is built in 64 bits and narrowed once at the end, so the adding itself does not
    // overflow on the way.
    int64_t total = 0;
    forEachStack([&total](DBL_MultiLayer* stack) { total += stack->GetAllocatedSize(); });
    return static_cast<int32_t>(total);
}

int32_t DBS_Database::GetTotalGeomUsedSize() const
{
    int64_t total = 0;
    forEachStack([&total](DBL_MultiLayer* stack) { total += stack->GetUsedSize(); });
    return static_cast<int32_t>(total);
}

int32_t DBS_Database::GetTotalAllocatedSize()
{
    int64_t total = GetTotalGeomAllocatedSize();
    forEachSlotCtl([&total](DBC_Ctl* ctl) { total += ctl->GetAllocatedSize(); });
    // Several base classes have a GetAllocatedSize of their own, so each call names the store it
    // means.
    total += DBC_MiscGeomCtl::GetAllocatedSize() + GetUndoAllocatedSize();
    total += DBC_TempGeomCtl::GetAllocatedSize() + DBC_StringCtl::GetAllocatedSize();
    return static_cast<int32_t>(total);
}

int32_t DBS_Database::GetTotalUsedSize()
{
    int64_t total = GetTotalGeomUsedSize();
    forEachSlotCtl([&total](DBC_Ctl* ctl) { total += ctl->GetUsedSize(); });
    // The undo store has no part in the used total, only in the allocated one; the two figures
    // therefore differ by the undo memory as well.
    total += DBC_MiscGeomCtl::GetUsedSize();
    total += DBC_TempGeomCtl::GetUsedSize() + DBC_StringCtl::GetUsedSize();
    return static_cast<int32_t>(total);
}
