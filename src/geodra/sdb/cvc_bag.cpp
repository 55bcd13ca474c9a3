#include "geodra/sdb/cvc_bag.h"

#include <cstdlib>
#include <cstring>

int CVC_Bag::Init(int itemSize, int itemsPerBlock)
{
    Free();
    itemSize_ = itemSize > 0 ? itemSize : 1;
    perBlock_ = itemsPerBlock > 0 ? itemsPerBlock : 1;
    blockSize_ = static_cast<int32_t>(sizeof(CVC_BagHeader)) + itemSize_ * perBlock_;
    lastIndex_ = -1;
    walkItem_ = nullptr;
    return 1;
}

CVC_BagHeader* CVC_Bag::newBlock()
{
    auto* block = static_cast<CVC_BagHeader*>(std::malloc(sizeof(CVC_BagHeader) + size_t(perBlock_) * size_t(itemSize_)));
    if (!block)
        return nullptr;
    block->next = nullptr;
    block->prev = last_;
    if (last_)
        last_->next = block;
    else
        first_ = block;
    last_ = block;
    return block;
}

unsigned char* CVC_Bag::Alloc()
{
    CVC_BagHeader* block = nullptr;
    if (lastIndex_ == -2 && first_) {
        block = first_;
    } else if (!first_) {
        block = newBlock();
    } else if (currentItem_ + itemSize_ < currentEnd_) {
        currentItem_ += itemSize_;
        return currentItem_;
    } else {
        block = currentBlock_->next ? currentBlock_->next : newBlock();
    }
    if (!block)
        return nullptr;
    currentBlock_ = block;
    currentItem_ = firstSlot(block);
    currentEnd_ = blockEnd(block);
    return currentItem_;
}

void CVC_Bag::restore(const State& state)
{
    currentBlock_ = state.block;
    currentItem_ = state.item;
    currentEnd_ = state.end;
    lastIndex_ = state.lastIndex == -1 && first_ ? -2 : state.lastIndex;
}

void CVC_Bag::copyOut(void* destination, const void* item) const
{
    if (destination && item)
        std::memcpy(destination, item, size_t(itemSize_));
}

void* CVC_Bag::Create(const void* source)
{
    unsigned char* slot = Alloc();
    if (!slot)
        return nullptr;
    if (source)
        std::memcpy(slot, source, size_t(itemSize_));
    lastIndex_ = lastIndex_ < 0 ? 0 : lastIndex_ + 1;
    return slot;
}

void CVC_Bag::Restart()
{
    if (lastIndex_ >= 0)
        lastIndex_ = -2;
}

void CVC_Bag::Free()
{
    for (CVC_BagHeader* block = first_; block;) {
        CVC_BagHeader* next = block->next;
        std::free(block);
        block = next;
    }
    first_ = last_ = currentBlock_ = walkBlock_ = nullptr;
    currentItem_ = currentEnd_ = walkItem_ = walkBlockEnd_ = nullptr;
    lastIndex_ = walkIndex_ = -1;
}

void CVC_Bag::Move(CVC_Bag& other)
{
    if (&other == this)
        return;
    Free();
    itemSize_ = other.itemSize_, perBlock_ = other.perBlock_, blockSize_ = other.blockSize_;
    first_ = other.first_, last_ = other.last_;
    currentBlock_ = other.currentBlock_, currentItem_ = other.currentItem_, currentEnd_ = other.currentEnd_;
    lastIndex_ = other.lastIndex_;
    walkBlock_ = other.walkBlock_, walkItem_ = other.walkItem_, walkBlockEnd_ = other.walkBlockEnd_;
    walkIndex_ = other.walkIndex_;
    other.first_ = other.last_ = other.currentBlock_ = other.walkBlock_ = nullptr;
    other.currentItem_ = other.currentEnd_ = other.walkItem_ = other.walkBlockEnd_ = nullptr;
    other.lastIndex_ = other.walkIndex_ = -1;
}

void* CVC_Bag::GetFirst(void* destination)
{
    if (GetCount() == 0)
        return nullptr;
    walkBlock_ = first_;
    walkItem_ = firstSlot(first_);
    walkBlockEnd_ = blockEnd(first_);
    walkIndex_ = 0;
    copyOut(destination, walkItem_);
    return walkItem_;
}

void* CVC_Bag::GetNext(void* destination)
{
    if (lastIndex_ < 0 || walkIndex_ >= lastIndex_ || !walkItem_)
        return nullptr;
    if (walkIndex_ >= 0) {
        if (walkItem_ + itemSize_ < walkBlockEnd_) {
            walkItem_ += itemSize_;
        } else {
            if (!walkBlock_->next)
                return nullptr;
            walkBlock_ = walkBlock_->next;
            walkItem_ = firstSlot(walkBlock_);
            walkBlockEnd_ = blockEnd(walkBlock_);
        }
    }
    copyOut(destination, walkItem_);
    ++walkIndex_;
    return walkItem_;
}

void* CVC_Bag::GetPrev(void* destination)
{
    if (walkIndex_ <= 0 || !walkItem_)
        return nullptr;
    if (walkItem_ > firstSlot(walkBlock_)) {
        walkItem_ -= itemSize_;
    } else {
        walkBlock_ = walkBlock_->prev;
        walkBlockEnd_ = blockEnd(walkBlock_);
        walkItem_ = walkBlockEnd_ - itemSize_;
    }
    copyOut(destination, walkItem_);
    --walkIndex_;
    return walkItem_;
}

void* CVC_Bag::Get(int index, void* destination)
{
    if (index < 0 || index > lastIndex_)
        return nullptr;
    CVC_BagHeader* block = first_;
    for (int i = index / perBlock_; i > 0; --i)
        block = block->next;
    walkBlock_ = block;
    walkBlockEnd_ = blockEnd(block);
    walkItem_ = firstSlot(block) + int64_t(index % perBlock_) * itemSize_;
    walkIndex_ = index;
    copyOut(destination, walkItem_);
    return walkItem_;
}

void* CVC_Bag::GetLast(void* destination)
{
    return GetCount() ? Get(lastIndex_, destination) : nullptr;
}

void* CVC_Bag::GetCurrent(void* destination)
{
    copyOut(destination, walkItem_);
    return walkItem_;
}

void CVC_Bag::Seek(const CVC_BagCtrl& position)
{
    walkBlock_ = position.walkBlock;
    walkItem_ = position.walkItem;
    walkBlockEnd_ = position.walkBlockEnd;
    walkIndex_ = position.walkIndex;
}

void CVC_Bag::Compress(int flag)
{
    CVC_BagHeader* keep = flag ? walkBlock_ : currentBlock_;
    if (!keep)
        return;
    int32_t ordinal = 0;
    for (CVC_BagHeader* block = first_; block != keep; block = block->next)
        ++ordinal;
    bool walkGone = false;
    for (CVC_BagHeader* block = keep->next; block;) {
        CVC_BagHeader* next = block->next;
        walkGone = walkGone || block == walkBlock_;
        std::free(block);
        block = next;
    }
    keep->next = nullptr;
    last_ = keep;
    int32_t lastKept = (ordinal + 1) * perBlock_ - 1;
    if (lastIndex_ > lastKept) {
        lastIndex_ = lastKept;
        currentBlock_ = keep;
        currentEnd_ = blockEnd(keep);
        currentItem_ = currentEnd_ - itemSize_;
    }
    if (walkGone) {
        walkBlock_ = nullptr;
        walkItem_ = walkBlockEnd_ = nullptr;
        walkIndex_ = -1;
    }
}
