#include "geodra/sdb/cvc_pagemem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "geodra/sdb/sdb_arena.h"
#include "platform/os/os_pages.h"

// Process-wide: the chain of every page-memory object, which the library walks by address.
CVC_PageMem* CVC_PageMem::first_obj = nullptr;

namespace {

constexpr int32_t kLinkWords = sizeof(void*) / 4;

size_t committedBytes(size_t bytes)
{
    return (bytes + kOsPageGranularity - 1) & ~(kOsPageGranularity - 1);
}

unsigned char* systemPage(size_t bytes)
{
    if (!Db_PageRequestAllowed())
        return nullptr;
    void* region = Os_ReserveRegion(bytes);
    if (!region)
        return nullptr;
    if (!Os_CommitPages(region, committedBytes(bytes))) {
        Os_ReleaseRegion(region, bytes);
        return nullptr;
    }
    return static_cast<unsigned char*>(region);
}

} // namespace

CVC_PageMem::CVC_PageMem() : next_(first_obj)
{
    first_obj = this;
}

CVC_PageMem::~CVC_PageMem()
{
    for (CVC_PageMem** link = &first_obj; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
    DelAll();
}

void CVC_PageMem::Init(int itemSize, int itemsPerPage)
{
    if (itemSize <= 0) {
        if (itemWords_)
            FreeAll();
        return;
    }
    int64_t wanted = int64_t(itemSize) * (int64_t(itemsPerPage > 0 ? itemsPerPage : 0) + 1);
    int64_t d = 1024;
    while (d <= wanted)
        d *= 2;
    int32_t slots = static_cast<int32_t>(d / itemSize);
    int32_t words = std::max<int32_t>((itemSize + 3) / 4, kLinkWords);
    int32_t pageWords = slots * words;
    if (chain_ && pageWords == pageWords_) {
        itemWords_ = words;
        FreeAll();
        return;
    }
    if (chain_)
        DelAll();
    itemWords_ = words;
    pageWords_ = pageWords;
    free_ = reuse_ = chain_ = nullptr;
}

void CVC_PageMem::AddPageToFreeItems(void* page, int clear)
{
    auto* base = static_cast<unsigned char*>(page);
    int32_t slots = itemWords_ ? pageWords_ / itemWords_ : 0;
    if (slots < 2)
        return;
    if (clear)
        std::memset(slot(base, 1), 0, size_t(slots - 1) * size_t(itemWords_) * 4);
    for (int32_t i = 1; i < slots - 1; ++i)
        StoreLink(slot(base, i), slot(base, i + 1));
    StoreLink(slot(base, slots - 1), free_);
    free_ = slot(base, 1);
}

int CVC_PageMem::NewPage(int clear)
{
    if (!itemWords_)
        return 0;
    if (reuse_) {
        unsigned char* page = reuse_;
        AddPageToFreeItems(page, clear);
        reuse_ = static_cast<unsigned char*>(LoadLink(page));
        return 1;
    }
    unsigned char* page = systemPage(size_t(pageWords_) * 4);
    if (!page)
        return 0;
    StoreLink(page, chain_);
    chain_ = page;
    AddPageToFreeItems(page, clear);
    return 1;
}

void CVC_PageMem::FreeAll()
{
    free_ = nullptr;
    reuse_ = chain_;
}

void CVC_PageMem::ClearItems()
{
    free_ = nullptr;
    reuse_ = nullptr;
    for (unsigned char* page = chain_; page; page = static_cast<unsigned char*>(LoadLink(page)))
        AddPageToFreeItems(page, 1);
}

void CVC_PageMem::releasePage(unsigned char* page)
{
    Os_ReleaseRegion(page, size_t(pageWords_) * 4);
}

void CVC_PageMem::DelAll()
{
    for (unsigned char* page = chain_; page;) {
        auto* next = static_cast<unsigned char*>(LoadLink(page));
        releasePage(page);
        page = next;
    }
    free_ = reuse_ = chain_ = nullptr;
    walkPage_ = walkItem_ = walkEnd_ = work_ = nullptr;
    pageWords_ = itemWords_ = 0;
}

void CVC_PageMem::Swap(CVC_PageMem& other)
{
    std::swap(walkPage_, other.walkPage_);
    std::swap(walkItem_, other.walkItem_);
    std::swap(free_, other.free_);
    std::swap(reuse_, other.reuse_);
    std::swap(chain_, other.chain_);
    std::swap(pageWords_, other.pageWords_);
    std::swap(itemWords_, other.itemWords_);
}

int CVC_PageMem::GetPagesCount() const
{
    int count = 0;
    for (unsigned char* page = chain_; page; page = static_cast<unsigned char*>(LoadLink(page)))
        ++count;
    return count;
}

int CVC_PageMem::GetAllItemsCount(int pages) const
{
    return (pages < 0 ? GetPagesCount() : pages) * GetItemsInPageCount();
}

int CVC_PageMem::GetUsedItemsCount(int pages) const
{
    return GetAllItemsCount(pages) - GetFreeItemsCount();
}

int CVC_PageMem::GetFreeItemsCount() const
{
    int count = 0;
    for (unsigned char* item = free_; item; item = static_cast<unsigned char*>(LoadLink(item)))
        ++count;
    return count;
}

int CVC_PageMem::GetIdx(const void* item)
{
    if (!item || !itemWords_)
        return 0;
    auto* at = static_cast<const unsigned char*>(item);
    int32_t slots = pageWords_ / itemWords_;
    int passed = 0;
    for (unsigned char* page = chain_; page; page = static_cast<unsigned char*>(LoadLink(page)), ++passed) {
        walkEnd_ = pageEnd(page);
        if (at > page && at < walkEnd_)
            return passed * slots + static_cast<int>((at - page) / 4 / itemWords_);
    }
    return passed * slots;
}

void* CVC_PageMem::GetPageBeg()
{
    walkPage_ = chain_;
    return walkPage_ ? slot(walkPage_, 1) : nullptr;
}

void* CVC_PageMem::GetPageEnd()
{
    walkPage_ = chain_;
    return walkPage_ ? pageEnd(walkPage_) : nullptr;
}

void* CVC_PageMem::GetNextPage()
{
    if (!walkPage_)
        return nullptr;
    walkPage_ = static_cast<unsigned char*>(LoadLink(walkPage_));
    return walkPage_ ? slot(walkPage_, 1) : nullptr;
}

void* CVC_PageMem::GetFirstItem()
{
    walkPage_ = chain_;
    if (!walkPage_)
        return nullptr;
    walkEnd_ = pageEnd(walkPage_);
    walkItem_ = slot(walkPage_, 1);
    return walkItem_ < walkEnd_ ? walkItem_ : nullptr;
}

void* CVC_PageMem::GetNextItem()
{
    if (!walkPage_ || !walkItem_)
        return nullptr;
    walkItem_ += itemWords_ * 4;
    if (walkItem_ + itemWords_ * 4 > walkEnd_) {
        walkPage_ = static_cast<unsigned char*>(LoadLink(walkPage_));
        if (!walkPage_) {
            walkItem_ = nullptr;
            return nullptr;
        }
        walkEnd_ = pageEnd(walkPage_);
        walkItem_ = slot(walkPage_, 1);
    }
    return walkItem_;
}
