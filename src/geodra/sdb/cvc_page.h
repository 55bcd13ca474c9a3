#pragma once
// Three small chunk allocators over heap blocks.
//
// CVC_Page   a chain of blocks, each a link word (the next block, null in the last) followed by
//            page-size bytes of payload; blocks are added at the end and freed all at once.
// CVC_Heap   sections carved one after another from such blocks; a heap is used with one section
//            length throughout, so that the page size is a multiple of it and every section lies
//            wholly inside its block.
// CVC_FixSec fixed-size sections, counted, with a walk (GetFirstFixSec / GetNextFixSec) and
//            access by index.
#include <cstdint>

#include "geodra/geodra_api.h"

class GEODRA_API CVC_Page {
public:
    CVC_Page() = default;
    CVC_Page(const CVC_Page&) = delete;
    CVC_Page& operator=(const CVC_Page&) = delete;
    ~CVC_Page() { FreeAll(); }

    int InitPage(int size); // releases every block, sets the page size; 1
    void* CreatePage();     // a new block after the last; its payload, null when no memory
    void FreeAll();
    int GetPageSize() const { return pageSize_; }
    void* GetFirstBlock() const { return first_; }
    static void* NextBlock(const void* block);
    static unsigned char* Payload(void* block);

private:
    int32_t pageSize_ = 0;
    void* last_ = nullptr;
    void* first_ = nullptr;
};

class GEODRA_API CVC_Heap : public CVC_Page {
public:
    CVC_Heap() = default;
    void InitHeap();
    // The next section of len bytes (copied from src when given); null when no block can be had.
    void* CreateSec(int len, const void* src);

protected:
    unsigned char* current_ = nullptr;
    unsigned char* pageEnd_ = nullptr; // last payload byte of the current block
};

class GEODRA_API CVC_FixSec : public CVC_Heap {
public:
    CVC_FixSec() = default;
    int InitFixSec(int size, int perPage);
    void* CreateFixSec(const void* src);
    void* GetFirstFixSec(void* dst);
    void* GetNextFixSec(void* dst);
    void* GetFixSec(int index, void* dst); // the index must be below the count
    int GetCountFixSec() const { return count_; }

private:
    void* copyOut(void* section, void* dst) const;

    int32_t sectionSize_ = 0;
    int32_t perPage_ = 0;
    int32_t count_ = 0;
    int32_t ordinal_ = 0;            // 1-based ordinal of the walk's section
    unsigned char* walk_ = nullptr;  // the walk's section
    int32_t position_ = 0;           // 1-based position of that section in its block
};
