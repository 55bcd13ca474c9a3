#pragma once
// A hash map from fixed-size keys to fixed-size values that allows several entries per key.
//
// Entries are heap blocks (previous and next entry within the bucket, bucket index, key bytes,
// value bytes); a new entry goes to the head of its bucket, so the newest entry of a key is found
// first. Bucket of a key: h = h x 33 + byte over its key bytes, unsigned 32-bit, modulo the table
// size (17 unless Init gives another). Walks trust the caller not to change the map behind them
// except through Remove.
#include <cstdint>

#include "geodra/geodra_api.h"

struct CVC_MapEntry {
    CVC_MapEntry* prev;
    CVC_MapEntry* next;
    int32_t bucket;
    int32_t reserved;

    unsigned char* Key() { return reinterpret_cast<unsigned char*>(this + 1); }
};

class GEODRA_API CVC_Map {
public:
    CVC_Map() { Free(); }
    CVC_Map(const CVC_Map&) = delete;
    CVC_Map& operator=(const CVC_Map&) = delete;
    ~CVC_Map() { Free(); }

    int Init(int keySize, int valueSize, int tableSize);
    void Free();
    int HashKey(const char* key) const;
    int Create(const char* key, const char* value);
    int GetFirst(const char* key, char* value);
    int GetNext(char* value);
    int Get(char* value) const;
    int Set(const char* value);
    int Remove();
    int Remove(const char* key);
    void RemoveAll();
    int GetFirstMap(char* key, char* value);
    int GetNextMap(char* key, char* value);
    int GetCount() const { return count_; }

private:
    unsigned char* valueOf(CVC_MapEntry* entry) const { return entry->Key() + keySize_; }
    bool sameKey(CVC_MapEntry* entry, const void* key) const;
    CVC_MapEntry* findFrom(CVC_MapEntry* entry, const void* key) const;
    void unlink(CVC_MapEntry* entry);
    int giveMap(char* key, char* value);

    CVC_MapEntry** table_ = nullptr;
    CVC_MapEntry* current_ = nullptr;
    int32_t tableSize_ = 17;
    int32_t walkBucket_ = 0;
    int32_t count_ = 0;
    int32_t keySize_ = 0;
    int32_t valueSize_ = 0;
};

template <class K, class V>
class CVC_MapOf : public CVC_Map {
public:
    int Init(int tableSize) { return CVC_Map::Init(sizeof(K), sizeof(V), tableSize); }
    int Create(K key, V value) { return CVC_Map::Create(bytes(&key), bytes(&value)); }
    int GetFirst(K key, V* value) { return CVC_Map::GetFirst(bytes(&key), bytes(value)); }
    int GetNext(V* value) { return CVC_Map::GetNext(bytes(value)); }
    int Get(V* value) const { return CVC_Map::Get(bytes(value)); }
    int Set(V value) { return CVC_Map::Set(bytes(&value)); }
    int Remove() { return CVC_Map::Remove(); }
    int Remove(K key) { return CVC_Map::Remove(bytes(&key)); }
    int GetFirstMap(K* key, V* value) { return CVC_Map::GetFirstMap(bytes(key), bytes(value)); }
    int GetNextMap(K* key, V* value) { return CVC_Map::GetNextMap(bytes(key), bytes(value)); }

private:
    template <class T>
    static char* bytes(T* p) { return reinterpret_cast<char*>(p); }
    template <class T>
    static const char* bytes(const T* p) { return reinterpret_cast<const char*>(p); }
};

class GEODRA_API CVC_MapInt2Int : public CVC_MapOf<int32_t, int32_t> {};
class GEODRA_API CVC_MapInt2Ptr : public CVC_MapOf<int32_t, void*> {};
class GEODRA_API CVC_MapPtr2Int : public CVC_MapOf<void*, int32_t> {};
class GEODRA_API CVC_MapPtr2Ptr : public CVC_MapOf<void*, void*> {};
