#pragma once
// Append-only stores read back in creation order.
//
// CVC_Bag keeps fixed-size items in a chain of heap blocks (a block: next and previous block, then
// the items). Items never move, so their addresses stay valid until the bag is freed; Restart
// empties the bag but keeps its blocks, which the next items fill again from the first block on.
// Last index: count - 1; -1 when the bag has no blocks; -2 when it was restarted (blocks kept, no
// item). The walk (GetFirst, GetNext, GetPrev, Get) reads items forwards, backwards or by index.
//
// CVC_String packs zero-terminated strings byte after byte over the blocks (a string may run on
// into the next block); its readers copy into a caller's buffer of a given size, always
// terminated and cut to fit, and move the walk over the whole string all the same.
// CVC_Pile packs variable-length records; a record never crosses a block.
#include <cstdint>

#include "geodra/geodra_api.h"

struct CVC_BagHeader {
    CVC_BagHeader* next;
    CVC_BagHeader* prev;
};

struct CVC_BagCtrl {
    CVC_BagHeader* walkBlock;
    unsigned char* walkItem;
    unsigned char* walkBlockEnd;
    int32_t walkIndex;
};

class GEODRA_API CVC_Bag {
public:
    CVC_Bag() = default;
    CVC_Bag(const CVC_Bag&) = delete;
    CVC_Bag& operator=(const CVC_Bag&) = delete;
    ~CVC_Bag() { Free(); }

    int Init(int itemSize, int itemsPerBlock);
    void* Create(const void* source); // null when no block can be had
    void Restart();
    void Free();
    void Move(CVC_Bag& other); // this bag must hold no blocks
    int GetCount() const { return lastIndex_ >= 0 ? lastIndex_ + 1 : 0; }
    int SecSize() const { return itemSize_; }
    int SecInBag() const { return perBlock_; }

    void* GetFirst(void* destination);
    void* GetNext(void* destination);
    void* GetPrev(void* destination);
    void* Get(int index, void* destination); // 0 <= index <= last index
    void* GetLast(void* destination);
    void* GetCurrent(void* destination);
    CVC_BagCtrl Tell() const { return {walkBlock_, walkItem_, walkBlockEnd_, walkIndex_}; }
    void Seek(const CVC_BagCtrl& position);
    // Releases the blocks after the current block (flag 0) or after the walk block (nonzero); items
    // that lay in released blocks are gone, and the newest item is then the last one kept.
    void Compress(int flag);

protected:
    struct State {
        CVC_BagHeader* block;
        unsigned char* item;
        unsigned char* end;
        int32_t lastIndex;
    };

    unsigned char* Alloc(); // the next slot; null (nothing changed) when no block can be had
    CVC_BagHeader* newBlock();
    unsigned char* firstSlot(CVC_BagHeader* block) const { return reinterpret_cast<unsigned char*>(block + 1); }
    unsigned char* blockEnd(CVC_BagHeader* block) const { return firstSlot(block) + int64_t(perBlock_) * itemSize_; }
    State save() const { return {currentBlock_, currentItem_, currentEnd_, lastIndex_}; }
    void restore(const State& state);
    void copyOut(void* destination, const void* item) const;

    int32_t itemSize_ = 0;
    int32_t perBlock_ = 0;
    int32_t blockSize_ = 0;
    CVC_BagHeader* first_ = nullptr;
    CVC_BagHeader* last_ = nullptr;
    CVC_BagHeader* currentBlock_ = nullptr;
    unsigned char* currentItem_ = nullptr;
    unsigned char* currentEnd_ = nullptr;
    int32_t lastIndex_ = -1;
    CVC_BagHeader* walkBlock_ = nullptr;
    unsigned char* walkItem_ = nullptr;
    unsigned char* walkBlockEnd_ = nullptr;
    int32_t walkIndex_ = -1;
};

class GEODRA_API CVC_String : public CVC_Bag {
public:
    int Init(int blockBytes) { return CVC_Bag::Init(1, blockBytes); }
    // Stores the text with its terminator; gives the pointer passed in, null when no memory (the
    // strings stored before stay as they were).
    const char* Create(const char* text);
    char* GetFirst(char* buffer, int size);
    char* GetNext(char* buffer, int size);
    char* GetPrev(char* buffer, int size);
    char* Get(int index, char* buffer, int size);
    char* GetLast(char* buffer, int size) { return Get(lastIndex_, buffer, size); }

private:
    bool stepBack(CVC_BagHeader*& block, unsigned char*& at) const;
    unsigned char* usedEnd(CVC_BagHeader* block) const;
};

class GEODRA_API CVC_Pile : public CVC_Bag {
public:
    int Init(int blockBytes) { return CVC_Bag::Init(1, blockBytes); }
    // Room for a record of length bytes (filled from source when given); null when no memory or
    // when the record is longer than a block.
    void* Create(int length, const void* source);
    void* Create(const char* text);
    void Free() { CVC_Bag::Free(); }
};
