#pragma once
// Item pool: fixed-size items carved from pages taken straight from the system's virtual memory.
//
// Page geometry for an item size s and a wanted count n of items a page: d is the smallest power
// of two, at least 1,024, above s x (n + 1); the page has d / s slots; slot 0 holds the page's
// link to the next page of the pool (newest first), slots 1 and up hold items in address order.
// A free item's first bytes hold the link to the next free item: on this platform a native link
// takes 8 bytes, so an item's stride is its size rounded up to whole 4-byte words but never below
// 8 bytes. Items per page are always d / s - 1; only pools of items below 8 bytes get pages of
// twice d bytes.
//
// The free list is a stack: the item given back last is handed out next; the items of a new page
// come first, in ascending address order. FreeAll makes every item free without touching memory:
// the kept pages are handed out again one by one (reuse cursor). Every pool of the process is
// linked into one chain for the usage report. Items, pages and the free list are raw memory; the
// small members are inline because the area engine takes and gives back millions of items.
//
// NewItem answers null when the system refuses a page (callers must check).
#include <cstdint>
#include <cstring>

#include "geodra/geodra_api.h"

class GEODRA_API CVC_PageMem {
public:
    CVC_PageMem();
    CVC_PageMem(const CVC_PageMem&) = delete;
    CVC_PageMem& operator=(const CVC_PageMem&) = delete;
    ~CVC_PageMem();

    void Init(int itemSize, int itemsPerPage);

    void* NewItem()
    {
        if (!free_ && !NewPage(0))
            return nullptr;
        if (!free_)
            return nullptr;
        work_ = free_;
        free_ = static_cast<unsigned char*>(LoadLink(free_));
        return work_;
    }
    void* NewItem(int clear)
    {
        void* item = NewItem();
        if (item && clear)
            std::memset(item, 0, size_t(itemWords_) * 4);
        return item;
    }
    void DelItem(void* item)
    {
        if (!item)
            return;
        StoreLink(item, free_);
        free_ = static_cast<unsigned char*>(item);
    }

    // Makes one page of free items available: a kept page first, else a new one from the system.
    // 0 when the system refuses the page.
    int NewPage(int clear);
    void AddPageToFreeItems(void* page, int clear);
    void FreeAll();
    void Clear() { FreeAll(); }
    void ClearItems();
    void DelAll();
    void DelFreePages();
    void Swap(CVC_PageMem& other);

    int GetIdx(const void* item);
    void* GetItm(int) { return nullptr; }
    int GetPagesCount() const;
    int GetItemsInPageCount() const { return itemWords_ ? pageWords_ / itemWords_ - 1 : 0; }
    int GetPageCount() const { return GetItemsInPageCount(); }
    int GetAllItemsCount(int pages) const;
    int GetUsedItemsCount(int pages) const;
    int GetFreeItemsCount() const;
    int GetItemWords() const { return itemWords_; }
    int GetPageBytes() const { return pageWords_ * 4; }

    void* GetPageBeg();
    void* GetPageEnd();
    void* GetNextPage();
    void* GetFirstItem();
    void* GetNextItem();

    void PutState(const char* fileName, const char* mode, const char* title);
    static void PutStateAll(const char* fileName, const char* mode, const char* title);

    static CVC_PageMem* first_obj;

    static void* LoadLink(const void* at)
    {
        void* link = nullptr;
        std::memcpy(&link, at, sizeof link);
        return link;
    }
    static void StoreLink(void* at, const void* link) { std::memcpy(at, &link, sizeof link); }

private:
    unsigned char* slot(unsigned char* page, int index) const { return page + int64_t(index) * itemWords_ * 4; }
    unsigned char* pageEnd(unsigned char* page) const { return page + int64_t(pageWords_) * 4; }
    void releasePage(unsigned char* page);
    void releaseKeptPages(); // the pages FreeAll kept and NewPage has not handed out again

    unsigned char* walkEnd_ = nullptr;
    unsigned char* work_ = nullptr;
    unsigned char* walkPage_ = nullptr;
    unsigned char* walkItem_ = nullptr;
    unsigned char* free_ = nullptr;
    unsigned char* reuse_ = nullptr;
    unsigned char* chain_ = nullptr;
    int32_t pageWords_ = 0;
    int32_t itemWords_ = 0;
    CVC_PageMem* next_ = nullptr;
};
