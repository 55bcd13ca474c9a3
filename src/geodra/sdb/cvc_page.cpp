#include "geodra/sdb/cvc_page.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLinkBytes = sizeof(void*);

} // namespace

void* CVC_Page::NextBlock(const void* block)
{
    void* next = nullptr;
    std::memcpy(&next, block, sizeof next);
    return next;
}

unsigned char* CVC_Page::Payload(void* block)
{
    return static_cast<unsigned char*>(block) + kLinkBytes;
}

int CVC_Page::InitPage(int size)
{
    FreeAll();
    pageSize_ = size > 0 ? size : 0;
    return 1;
}

void* CVC_Page::CreatePage()
{
    void* block = std::malloc(kLinkBytes + size_t(pageSize_));
    if (!block)
        return nullptr;
    std::memset(block, 0, kLinkBytes);
    if (last_)
        std::memcpy(last_, &block, sizeof block);
    else
        first_ = block;
    last_ = block;
    return Payload(block);
}

void CVC_Page::FreeAll()
{
    for (void* block = first_; block;) {
        void* next = NextBlock(block);
        std::free(block);
        block = next;
    }
    first_ = last_ = nullptr;
}

void CVC_Heap::InitHeap()
{
    current_ = pageEnd_ = nullptr;
}

void* CVC_Heap::CreateSec(int len, const void* src)
{
    unsigned char* section = nullptr;
    if (current_ && uintptr_t(current_) + uintptr_t(len) <= uintptr_t(pageEnd_)) {
        section = current_ + len;
    } else {
        auto* payload = static_cast<unsigned char*>(CreatePage());
        if (!payload)
            return nullptr;
        section = payload;
        pageEnd_ = payload + GetPageSize() - 1;
    }
    current_ = section;
    if (src && len > 0)
        std::memcpy(section, src, size_t(len));
    return section;
}

int CVC_FixSec::InitFixSec(int size, int perPage)
{
    InitPage(size * perPage);
    InitHeap();
    sectionSize_ = size;
    perPage_ = perPage;
    count_ = ordinal_ = position_ = 0;
    walk_ = nullptr;
    return 1;
}

void* CVC_FixSec::copyOut(void* section, void* dst) const
{
    if (section && dst)
        std::memcpy(dst, section, size_t(sectionSize_));
    return section;
}

void* CVC_FixSec::CreateFixSec(const void* src)
{
    void* section = CreateSec(sectionSize_, src);
    if (section)
        ++count_;
    return section;
}

void* CVC_FixSec::GetFirstFixSec(void* dst)
{
    if (count_ == 0)
        return nullptr;
    walk_ = Payload(GetFirstBlock());
    ordinal_ = position_ = 1;
    return copyOut(walk_, dst);
}

void* CVC_FixSec::GetNextFixSec(void* dst)
{
    if (count_ == 0 || ordinal_ >= count_ || !walk_)
        return nullptr;
    ++ordinal_;
    if (position_ >= perPage_) {
        void* block = walk_ - int64_t(position_ - 1) * sectionSize_ - sizeof(void*);
        void* next = NextBlock(block);
        if (!next)
            return nullptr;
        walk_ = Payload(next);
        position_ = 0;
    } else {
        walk_ += sectionSize_;
    }
    ++position_;
    return copyOut(walk_, dst);
}

void* CVC_FixSec::GetFixSec(int index, void* dst)
{
    if (index < 0 || index >= count_ || perPage_ <= 0)
        return nullptr;
    void* block = GetFirstBlock();
    for (int i = index / perPage_; i > 0 && block; --i)
        block = NextBlock(block);
    if (!block)
        return nullptr;
    walk_ = Payload(block) + int64_t(index % perPage_) * sectionSize_;
    ordinal_ = index + 1;
    position_ = index % perPage_ + 1;
    return copyOut(walk_, dst);
}
