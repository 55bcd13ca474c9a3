#include "geodra/sdb/cvc_pagemem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Takes a page out of a chain linked through each page's first word; answers whether it was there.
bool unlinkFromChain(unsigned char*& chain, unsigned char* page)
{
    if (chain == page) {
        chain = static_cast<unsigned char*>(CVC_PageMem::LoadLink(page));
        return true;
    }
    for (unsigned char* at = chain; at; at = static_cast<unsigned char*>(CVC_PageMem::LoadLink(at))) {
        auto* next = static_cast<unsigned char*>(CVC_PageMem::LoadLink(at));
        if (next == page) {
            CVC_PageMem::StoreLink(at, CVC_PageMem::LoadLink(page));
            return true;
        }
    }
    return false;
}

} // namespace

// Gives memory back: first the pages kept by FreeAll and not handed out again, then every page
// whose items are all on the free list (the free list is then rebuilt by pushing the remaining
// free items in ascending address order, so that it runs from the highest address down).
void CVC_PageMem::releaseKeptPages()
{
    while (reuse_) {
        unsigned char* page = reuse_;
        reuse_ = static_cast<unsigned char*>(LoadLink(page));
        unlinkFromChain(chain_, page);
        releasePage(page);
    }
}

void CVC_PageMem::DelFreePages()
{
    releaseKeptPages();
    int perPage = GetItemsInPageCount();
    int freeCount = GetFreeItemsCount();
    if (perPage <= 0 || freeCount < perPage)
        return;
    if (freeCount == GetAllItemsCount(-1)) {
        DelAll();
        return;
    }
    std::vector<unsigned char*> pages;
    for (unsigned char* page = chain_; page; page = static_cast<unsigned char*>(LoadLink(page)))
        pages.push_back(page);
    std::sort(pages.begin(), pages.end(), std::less<unsigned char*>());
    std::vector<unsigned char*> items;
    std::vector<int> freeInPage(pages.size(), 0);
    for (unsigned char* item = free_; item; item = static_cast<unsigned char*>(LoadLink(item))) {
        items.push_back(item);
        ++freeInPage[size_t(std::upper_bound(pages.begin(), pages.end(), item, std::less<unsigned char*>()) - pages.begin() - 1)];
    }
    std::sort(items.begin(), items.end(), std::less<unsigned char*>());
    bool released = false;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (freeInPage[i] != perPage)
            continue;
        unlinkFromChain(chain_, pages[i]);
        releasePage(pages[i]);
        released = true;
    }
    if (!released)
        return;
    free_ = nullptr;
    for (unsigned char* item : items) {
        size_t page = size_t(std::upper_bound(pages.begin(), pages.end(), item, std::less<unsigned char*>()) - pages.begin() - 1);
        if (freeInPage[page] != perPage)
            DelItem(item);
    }
}

void CVC_PageMem::PutState(const char* fileName, const char* mode, const char* title)
{
    if (!chain_ || !fileName || !mode)
        return;
    std::FILE* file = std::fopen(fileName, mode);
    if (!file)
        return;
    if (title && *title)
        std::fprintf(file, "%s", title);
    std::fprintf(file, "  * CVC_PageMem.  Item size=%d.  Items in page=%d.  Pages count=%d\n", itemWords_ * 4,
                 GetItemsInPageCount(), GetPagesCount());
    int all = GetAllItemsCount(-1);
    int freeCount = GetFreeItemsCount();
    if (all != 0)
        std::fprintf(file, "  %.2f percents used.", (all - freeCount) * 100.0 / all);
    std::fprintf(file, "  All items=%d  Used=%d  Free=%d\n", all, all - freeCount, freeCount);
    std::fclose(file);
}

void CVC_PageMem::PutStateAll(const char* fileName, const char* mode, const char* title)
{
    if (!fileName)
        return;
    const char* openMode = mode && std::strcmp(mode, "a") == 0 ? "a" : "w";
    std::FILE* file = std::fopen(fileName, openMode);
    if (!file)
        return;
    std::fprintf(file, "\n--------------------------------------\n");
    if (title && *title)
        std::fprintf(file, "%s", title);
    std::fprintf(file, "  *** Report All CVC_PageMem objects\n");
    std::fclose(file);
    int pools = 0;
    for (CVC_PageMem* pool = first_obj; pool; pool = pool->next_, ++pools)
        pool->PutState(fileName, "a", "");
    file = std::fopen(fileName, "a");
    if (!file)
        return;
    std::fprintf(file, "\n  *** All objects = %d", pools);
    std::fprintf(file, "\n--------------------------------------\n");
    std::fclose(file);
}
