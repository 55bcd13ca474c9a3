#include "geodra/sdb/sdb_arena.h"

#include <iterator>
#include <map>
#include <vector>

#include "platform/os/os_pages.h"

// Process-wide: the one address region every 32-bit record address points into.
unsigned char* Db_ArenaStart = nullptr;

namespace {

// Free runs of pages by first page; neighbouring runs are always merged.
struct ArenaState {
    std::map<uint32_t, uint32_t> freeRuns{{1, kDbArenaPages - 1}};
    uint32_t inUse = 0;
    uint32_t limit = 0;
    int32_t failureCountdown = 0;
};

ArenaState& arena()
{
    // Process-wide: the page allocator of that one region.
    static ArenaState* state = new ArenaState; // lives as long as the process: pages may outlive statics
    return *state;
}

bool reserveArena()
{
    if (!Db_ArenaStart)
        Db_ArenaStart = static_cast<unsigned char*>(Os_ReserveRegion(kDbArenaBytes));
    return Db_ArenaStart != nullptr;
}

uint32_t pagesFor(uint32_t bytes)
{
    return static_cast<uint32_t>((uint64_t(bytes) + kDbPageSize - 1) / kDbPageSize);
}

// First fit in address order: the lowest run that is long enough.
uint32_t takeRun(ArenaState& state, uint32_t count)
{
    for (auto it = state.freeRuns.begin(); it != state.freeRuns.end(); ++it) {
        if (it->second < count)
            continue;
        uint32_t first = it->first;
        uint32_t left = it->second - count;
        state.freeRuns.erase(it);
        if (left)
            state.freeRuns.emplace(first + count, left);
        return first;
    }
    return 0;
}

void giveRun(ArenaState& state, uint32_t first, uint32_t count)
{
    auto next = state.freeRuns.lower_bound(first);
    if (next != state.freeRuns.end() && first + count == next->first) {
        count += next->second;
        next = state.freeRuns.erase(next);
    }
    if (next != state.freeRuns.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == first) {
            prev->second += count;
            return;
        }
    }
    state.freeRuns.emplace(first, count);
}

struct RegistryEntry {
    void* object;
    DbOwnerKind kind;
};

// Ids index the table; released ids are reused, newest first. Id 0 is never given.
class Registry {
public:
    uint32_t add(void* object, DbOwnerKind kind)
    {
        if (!free_.empty()) {
            uint32_t id = free_.back();
            free_.pop_back();
            entries_[id] = {object, kind};
            return id;
        }
        entries_.push_back({object, kind});
        return static_cast<uint32_t>(entries_.size() - 1);
    }
    void remove(uint32_t id)
    {
        if (id == 0 || id >= entries_.size() || !entries_[id].object)
            return;
        entries_[id] = {nullptr, DbOwnerKind::None};
        free_.push_back(id);
    }
    const RegistryEntry* find(uint32_t id) const
    {
        return id && id < entries_.size() && entries_[id].object ? &entries_[id] : nullptr;
    }

private:
    std::vector<RegistryEntry> entries_{{nullptr, DbOwnerKind::None}};
    std::vector<uint32_t> free_;
};

Registry& owners()
{
    // Process-wide: the ids of record owners, which records of every database hold.
    static Registry* registry = new Registry;
    return *registry;
}

Registry& externs()
{
    // Process-wide: the ids of outside objects, which records of every database hold.
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

int Db_IsArenaPointer(const void* pointer)
{
    auto* p = static_cast<const unsigned char*>(pointer);
    return Db_ArenaStart && p >= Db_ArenaStart + kDbPageSize && p < Db_ArenaStart + kDbArenaBytes;
}

bool Db_PageRequestAllowed()
{
    ArenaState& state = arena();
    if (state.failureCountdown <= 0)
        return true;
    return --state.failureCountdown != 0;
}

DbAddr Db_TakePages(uint32_t bytes)
{
    ArenaState& state = arena();
    uint32_t count = pagesFor(bytes ? bytes : 1);
    if (count >= kDbArenaPages || !reserveArena())
        return 0;
    if (state.limit && state.inUse + count > state.limit)
        return 0;
    if (!Db_PageRequestAllowed())
        return 0;
    uint32_t first = takeRun(state, count);
    if (!first)
        return 0;
    DbAddr start = first * kDbPageSize;
    if (!Os_CommitPages(Db_ArenaStart + start, size_t(count) * kDbPageSize)) {
        giveRun(state, first, count);
        return 0;
    }
    state.inUse += count;
    return start;
}

void Db_GivePages(DbAddr start, uint32_t bytes)
{
    if (!start || !Db_ArenaStart || start % kDbPageSize)
        return;
    ArenaState& state = arena();
    uint32_t count = pagesFor(bytes ? bytes : 1);
    Os_DecommitPages(Db_ArenaStart + start, size_t(count) * kDbPageSize);
    giveRun(state, start / kDbPageSize, count);
    state.inUse -= count;
}

uint32_t Db_PagesInUse()
{
    return arena().inUse;
}

int Db_IsPageTaken(DbAddr addr)
{
    const uint32_t page = addr / kDbPageSize;
    if (!Db_ArenaStart || page == 0 || page >= kDbArenaPages)
        return 0;
    // Free runs are kept by first page: the run at or before the page, if any, tells.
    const auto& runs = arena().freeRuns;
    auto after = runs.upper_bound(page);
    if (after == runs.begin())
        return 1;
    const auto run = std::prev(after);
    return page >= run->first + run->second ? 1 : 0;
}

void Db_SetArenaPageLimit(uint32_t pages)
{
    arena().limit = pages;
}

void Db_SetPageFailureCountdown(int32_t n)
{
    arena().failureCountdown = n > 0 ? n : 0;
}

uint32_t Db_OwnerRegister(void* owner, DbOwnerKind kind)
{
    return owner ? owners().add(owner, kind) : 0;
}

void Db_OwnerRelease(uint32_t id)
{
    owners().remove(id);
}

void* Db_OwnerLookup(uint32_t id, DbOwnerKind kind)
{
    const RegistryEntry* entry = owners().find(id);
    return entry && entry->kind == kind ? entry->object : nullptr;
}

uint32_t Db_ExternRegister(void* object)
{
    return object ? externs().add(object, DbOwnerKind::None) : 0;
}

void Db_ExternRelease(uint32_t id)
{
    externs().remove(id);
}

void* Db_ExternLookup(uint32_t id)
{
    const RegistryEntry* entry = externs().find(id);
    return entry ? entry->object : nullptr;
}
