#include "geodra/sdb/cvc_map.h"

#include <cstdlib>
#include <cstring>

int CVC_Map::Init(int keySize, int valueSize, int tableSize)
{
    Free();
    keySize_ = keySize > 0 ? keySize : 0;
    valueSize_ = valueSize > 0 ? valueSize : 0;
    if (tableSize > 0)
        tableSize_ = tableSize;
    table_ = static_cast<CVC_MapEntry**>(std::calloc(size_t(tableSize_), sizeof(CVC_MapEntry*)));
    return table_ ? 1 : 0;
}

void CVC_Map::Free()
{
    RemoveAll();
    std::free(table_);
    table_ = nullptr;
    current_ = nullptr;
    count_ = keySize_ = valueSize_ = walkBucket_ = 0;
    tableSize_ = 17;
}

int CVC_Map::HashKey(const char* key) const
{
    uint32_t h = 0;
    for (int32_t i = 0; i < keySize_; ++i)
        h = h * 33u + static_cast<unsigned char>(key[i]);
    return static_cast<int>(h % uint32_t(tableSize_));
}

bool CVC_Map::sameKey(CVC_MapEntry* entry, const void* key) const
{
    return std::memcmp(entry->Key(), key, size_t(keySize_)) == 0;
}

CVC_MapEntry* CVC_Map::findFrom(CVC_MapEntry* entry, const void* key) const
{
    while (entry && !sameKey(entry, key))
        entry = entry->next;
    return entry;
}

int CVC_Map::Create(const char* key, const char* value)
{
    if (!table_ || !key)
        return 0;
    auto* entry = static_cast<CVC_MapEntry*>(std::malloc(sizeof(CVC_MapEntry) + size_t(keySize_) + size_t(valueSize_)));
    if (!entry)
        return 0;
    int bucket = HashKey(key);
    std::memcpy(entry->Key(), key, size_t(keySize_));
    if (value)
        std::memcpy(valueOf(entry), value, size_t(valueSize_));
    else
        std::memset(valueOf(entry), 0, size_t(valueSize_));
    entry->bucket = bucket;
    entry->reserved = 0;
    entry->prev = nullptr;
    entry->next = table_[bucket];
    if (entry->next)
        entry->next->prev = entry;
    table_[bucket] = entry;
    current_ = entry;
    ++count_;
    return 1;
}

int CVC_Map::GetFirst(const char* key, char* value)
{
    current_ = table_ && key ? findFrom(table_[HashKey(key)], key) : nullptr;
    if (!current_)
        return 0;
    if (value)
        std::memcpy(value, valueOf(current_), size_t(valueSize_));
    return 1;
}

int CVC_Map::GetNext(char* value)
{
    if (!current_)
        return 0;
    current_ = findFrom(current_->next, current_->Key());
    if (!current_)
        return 0;
    if (value)
        std::memcpy(value, valueOf(current_), size_t(valueSize_));
    return 1;
}

int CVC_Map::Get(char* value) const
{
    if (!current_)
        return 0;
    if (value)
        std::memcpy(value, valueOf(current_), size_t(valueSize_));
    return 1;
}

int CVC_Map::Set(const char* value)
{
    if (!current_)
        return 0;
    if (value)
        std::memcpy(valueOf(current_), value, size_t(valueSize_));
    return 1;
}

void CVC_Map::unlink(CVC_MapEntry* entry)
{
    (entry->prev ? entry->prev->next : table_[entry->bucket]) = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    --count_;
    std::free(entry);
}

// The next entry of the same key further along the bucket becomes current, else the first one
// left with that key, else none.
int CVC_Map::Remove()
{
    if (!current_)
        return 0;
    CVC_MapEntry* entry = current_;
    CVC_MapEntry* next = findFrom(entry->next, entry->Key());
    if (!next) {
        next = findFrom(table_[entry->bucket], entry->Key());
        if (next == entry)
            next = findFrom(entry->next, entry->Key());
    }
    unlink(entry);
    current_ = next;
    return 1;
}

int CVC_Map::Remove(const char* key)
{
    if (!table_ || !key)
        return 0;
    int removed = 0;
    CVC_MapEntry* entry = table_[HashKey(key)];
    while ((entry = findFrom(entry, key))) {
        CVC_MapEntry* next = entry->next;
        if (entry == current_)
            current_ = nullptr;
        unlink(entry);
        entry = next;
        removed = 1;
    }
    return removed;
}

void CVC_Map::RemoveAll()
{
    if (table_) {
        for (int32_t bucket = 0; bucket < tableSize_; ++bucket) {
            for (CVC_MapEntry* entry = table_[bucket]; entry;) {
                CVC_MapEntry* next = entry->next;
                std::free(entry);
                entry = next;
            }
            table_[bucket] = nullptr;
        }
    }
    current_ = nullptr;
    count_ = 0;
}

int CVC_Map::giveMap(char* key, char* value)
{
    if (!current_)
        return 0;
    if (key)
        std::memcpy(key, current_->Key(), size_t(keySize_));
    if (value)
        std::memcpy(value, valueOf(current_), size_t(valueSize_));
    return 1;
}

int CVC_Map::GetFirstMap(char* key, char* value)
{
    current_ = nullptr;
    for (walkBucket_ = 0; table_ && walkBucket_ < tableSize_ && !current_; ++walkBucket_)
        current_ = table_[walkBucket_];
    --walkBucket_;
    return giveMap(key, value);
}

int CVC_Map::GetNextMap(char* key, char* value)
{
    if (!current_)
        return 0;
    CVC_MapEntry* next = current_->next;
    while (!next && ++walkBucket_ < tableSize_)
        next = table_[walkBucket_];
    current_ = next;
    return giveMap(key, value);
}
