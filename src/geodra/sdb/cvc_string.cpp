#include "geodra/sdb/cvc_bag.h"

#include <cstring>

const char* CVC_String::Create(const char* text)
{
    if (!text)
        return nullptr;
    State saved = save();
    int32_t index = lastIndex_ < 0 ? 0 : lastIndex_ + 1;
    const char* at = text;
    do {
        unsigned char* slot = Alloc();
        if (!slot) {
            restore(saved);
            return nullptr;
        }
        if (lastIndex_ < 0)
            lastIndex_ = index; // the following bytes go on after this one
        *slot = static_cast<unsigned char>(*at);
    } while (*at++);
    lastIndex_ = index;
    return text;
}

char* CVC_String::GetNext(char* buffer, int size)
{
    if (lastIndex_ < 0 || walkIndex_ >= lastIndex_ || !walkBlock_)
        return nullptr;
    int copied = 0;
    for (;;) {
        if (walkItem_ >= walkBlockEnd_) {
            if (!walkBlock_->next)
                return nullptr;
            walkBlock_ = walkBlock_->next;
            walkItem_ = firstSlot(walkBlock_);
            walkBlockEnd_ = blockEnd(walkBlock_);
        }
        char c = static_cast<char>(*walkItem_++);
        if (c == '\0')
            break;
        if (buffer && copied < size - 1)
            buffer[copied++] = c;
    }
    if (buffer && size > 0)
        buffer[copied] = '\0';
    ++walkIndex_;
    return buffer;
}

char* CVC_String::GetFirst(char* buffer, int size)
{
    if (lastIndex_ < 0)
        return nullptr;
    walkBlock_ = first_;
    walkItem_ = firstSlot(first_);
    walkBlockEnd_ = blockEnd(first_);
    walkIndex_ = -1;
    return GetNext(buffer, size);
}

bool CVC_String::stepBack(CVC_BagHeader*& block, unsigned char*& at) const
{
    if (at > firstSlot(block)) {
        --at;
        return true;
    }
    if (!block->prev)
        return false;
    block = block->prev;
    at = blockEnd(block) - 1;
    return true;
}

// From the byte after string k, back over its terminator to the start of string k - 1 (the byte
// after the terminator of string k - 2, or the very first byte); then reads string k - 1.
char* CVC_String::GetPrev(char* buffer, int size)
{
    if (walkIndex_ <= 0 || !walkBlock_)
        return nullptr;
    CVC_BagHeader* block = walkBlock_;
    unsigned char* at = walkItem_;
    stepBack(block, at);
    int zeros = 0;
    for (;;) {
        CVC_BagHeader* backBlock = block;
        unsigned char* back = at;
        if (!stepBack(backBlock, back))
            break;
        if (*back == 0 && ++zeros == 2)
            break;
        block = backBlock;
        at = back;
    }
    walkBlock_ = block;
    walkItem_ = at;
    walkBlockEnd_ = blockEnd(block);
    walkIndex_ -= 2;
    return GetNext(buffer, size);
}

char* CVC_String::Get(int index, char* buffer, int size)
{
    if (index < 0 || index > lastIndex_)
        return nullptr;
    char* found = GetFirst(buffer, size);
    for (int i = 0; i < index && found; ++i)
        found = GetNext(buffer, size);
    return found;
}

void* CVC_Pile::Create(int length, const void* source)
{
    if (length < 0 || length > perBlock_)
        return nullptr;
    CVC_BagHeader* block = currentBlock_;
    unsigned char* start = currentItem_;
    if (!first_ || lastIndex_ == -2) {
        block = first_ ? first_ : newBlock();
        if (!block)
            return nullptr;
        start = firstSlot(block);
    }
    if (start + length > blockEnd(block)) {
        block = block->next ? block->next : newBlock();
        if (!block)
            return nullptr;
        start = firstSlot(block);
    }
    currentBlock_ = block;
    currentItem_ = start + length;
    currentEnd_ = blockEnd(block);
    lastIndex_ = lastIndex_ < 0 ? 0 : lastIndex_ + 1;
    if (source && length > 0)
        std::memcpy(start, source, size_t(length));
    return start;
}

void* CVC_Pile::Create(const char* text)
{
    return text ? Create(static_cast<int>(std::strlen(text)) + 1, text) : nullptr;
}
