// The table of the modules' records of a workspace.
#include "core/ws_records.h"

#include <vector>

#include "core/app_workspace.h"

namespace {

struct Entry {
    const WsSlot* slot;
    void* record;
    WsRecordDeleter deleter;
};

} // namespace

// In the order the records were made: they are deleted newest first.
struct WsRecords {
    std::vector<Entry> entries;
};

namespace {

Entry* find(const Workspace* w, const WsSlot& slot)
{
    if (!w || !w->records)
        return nullptr;
    for (Entry& e : w->records->entries)
        if (e.slot == &slot)
            return &e;
    return nullptr;
}

// The table goes with its last entry.
void removeEntry(Workspace* w, Entry* e)
{
    std::vector<Entry>& entries = w->records->entries;
    entries.erase(entries.begin() + (e - entries.data()));
    if (entries.empty()) {
        delete w->records;
        w->records = nullptr;
    }
}

} // namespace

void* Core_RecordOf(const Workspace* w, const WsSlot& slot)
{
    const Entry* e = find(w, slot);
    return e ? e->record : nullptr;
}

void Core_SetRecord(Workspace* w, const WsSlot& slot, void* record, WsRecordDeleter deleter)
{
    if (!w)
        return;
    if (Entry* old = find(w, slot)) {
        Entry gone = *old;
        removeEntry(w, old);
        if (gone.deleter && gone.record != record)
            gone.deleter(gone.record);
    }
    if (!record)
        return;
    if (!w->records)
        w->records = new WsRecords();
    w->records->entries.push_back(Entry{&slot, record, deleter});
}

void* Core_TakeRecord(Workspace* w, const WsSlot& slot)
{
    Entry* e = find(w, slot);
    if (!e)
        return nullptr;
    void* record = e->record;
    removeEntry(w, e);
    return record;
}

void Core_FreeRecords(Workspace* w)
{
    // A deleter may reach the table (a record that frees or makes another): each entry leaves
    // it before its deleter runs, and the walk starts again from the newest.
    for (;;) {
        if (!w || !w->records)
            return;
        std::vector<Entry>& entries = w->records->entries;
        auto it = entries.end();
        while (it != entries.begin() && !(it - 1)->deleter)
            --it;
        if (it == entries.begin())
            return; // only records their owners free are left
        Entry gone = *(it - 1);
        removeEntry(w, &*(it - 1));
        gone.deleter(gone.record);
    }
}
