#include "geodra/sdb/cvc_list.h"

#include <cstdlib>
#include <cstring>
#include <vector>

void CVC_NodeIter::IncludeNode(CVC_Node* node)
{
    if (!node)
        return;
    node->next = nullptr;
    node->prev = last_;
    if (last_)
        last_->next = node;
    else
        first_ = node;
    last_ = node;
    ++count_;
    step_ = 0;
}

int CVC_NodeIter::ExcludeNode(CVC_Node* node)
{
    if (!node)
        node = current_;
    if (!node)
        return 0;
    (node->prev ? node->prev->next : first_) = node->next;
    (node->next ? node->next->prev : last_) = node->prev;
    --count_;
    if (node == current_) {
        current_ = node->prev ? node->prev : node->next;
        step_ = node->prev ? 2 : 1;
    } else {
        step_ = 0;
    }
    if (count_ == 0)
        current_ = nullptr;
    node->prev = node->next = nullptr;
    return 1;
}

CVC_Node* CVC_NodeIter::GetFirstNode()
{
    step_ = 0;
    if (first_)
        current_ = first_;
    return first_;
}

CVC_Node* CVC_NodeIter::GetLastNode()
{
    step_ = 0;
    if (last_)
        current_ = last_;
    return last_;
}

CVC_Node* CVC_NodeIter::GetNextNode()
{
    int step = step_;
    step_ = 0;
    if (step == 1)
        return current_;
    if (!current_ || !current_->next)
        return nullptr;
    current_ = current_->next;
    return current_;
}

CVC_Node* CVC_NodeIter::GetPrevNode()
{
    int step = step_;
    step_ = 0;
    if (step == 2)
        return current_;
    if (!current_ || !current_->prev)
        return nullptr;
    current_ = current_->prev;
    return current_;
}

void CVC_List::Free()
{
    for (CVC_NodeList* node = first_; node;) {
        CVC_NodeList* next = node->next;
        std::free(node);
        node = next;
    }
    first_ = last_ = current_ = nullptr;
    count_ = 0;
}

CVC_NodeList* CVC_List::makeNode(const void* record, int size)
{
    int bytes = GetDataSize(size);
    auto* node = static_cast<CVC_NodeList*>(std::malloc(sizeof(CVC_NodeList) + size_t(bytes)));
    if (!node)
        return nullptr;
    node->prev = node->next = nullptr;
    node->size = bytes;
    node->reserved = 0;
    if (record && bytes > 0)
        std::memcpy(node->Record(), record, size_t(bytes));
    return node;
}

void CVC_List::linkBetween(CVC_NodeList* node, CVC_NodeList* prev, CVC_NodeList* next)
{
    node->prev = prev;
    node->next = next;
    (prev ? prev->next : first_) = node;
    (next ? next->prev : last_) = node;
    ++count_;
    current_ = node;
}

void* CVC_List::give(CVC_NodeList* node, int* size) const
{
    if (!node)
        return nullptr;
    if (size)
        *size = node->size;
    return node->Record();
}

void* CVC_List::Include(const void* record, int size)
{
    CVC_NodeList* node = makeNode(record, size);
    if (!node)
        return nullptr;
    linkBetween(node, last_, nullptr);
    return node->Record();
}

void* CVC_List::IncludeBefore(const void* record, int size)
{
    if (!current_)
        return Include(record, size);
    CVC_NodeList* node = makeNode(record, size);
    if (!node)
        return nullptr;
    linkBetween(node, current_->prev, current_);
    return node->Record();
}

void* CVC_List::IncludeAfter(const void* record, int size)
{
    if (!current_)
        return Include(record, size);
    CVC_NodeList* node = makeNode(record, size);
    if (!node)
        return nullptr;
    linkBetween(node, current_, current_->next);
    return node->Record();
}

// The new node goes right before the first node it compares below; equal nodes stay before it.
void* CVC_List::IncludeSorting(const void* record, int size)
{
    if (!first_ || !compare_)
        return Include(record, size);
    CVC_NodeList* node = makeNode(record, size);
    if (!node)
        return nullptr;
    void* object = node->Record() - recordOffset_;
    CVC_NodeList* at = first_;
    while (at) {
        void* other = objectOf(at);
        if (compare_(&object, &other) < 0)
            break;
        at = at->next;
    }
    linkBetween(node, at ? at->prev : last_, at);
    return node->Record();
}

void* CVC_List::Exclude()
{
    CVC_NodeList* node = current_;
    if (!node)
        return nullptr;
    (node->prev ? node->prev->next : first_) = node->next;
    (node->next ? node->next->prev : last_) = node->prev;
    current_ = node->next ? node->next : node->prev;
    --count_;
    std::free(node);
    if (count_ == 0) {
        first_ = last_ = current_ = nullptr;
        return nullptr;
    }
    return current_->Record();
}

void CVC_List::Sort()
{
    if (count_ < 2 || !compare_)
        return;
    struct Pair {
        void* object; // first, so that the pair's address is the address of its object pointer
        CVC_NodeList* node;
    };
    std::vector<Pair> pairs;
    pairs.reserve(size_t(count_));
    for (CVC_NodeList* node = first_; node; node = node->next)
        pairs.push_back({objectOf(node), node});
    std::qsort(pairs.data(), pairs.size(), sizeof(Pair), compare_);
    first_ = last_ = nullptr;
    count_ = 0;
    for (const Pair& pair : pairs)
        linkBetween(pair.node, last_, nullptr);
    current_ = first_;
}

void* CVC_List::GetFirst(int* size)
{
    if (first_)
        current_ = first_;
    return give(first_, size);
}

void* CVC_List::GetLast(int* size)
{
    if (last_)
        current_ = last_;
    return give(last_, size);
}

void* CVC_List::GetNext(int* size)
{
    if (!current_ || !current_->next)
        return nullptr;
    current_ = current_->next;
    return give(current_, size);
}

void* CVC_List::GetPrev(int* size)
{
    if (!current_ || !current_->prev)
        return nullptr;
    current_ = current_->prev;
    return give(current_, size);
}

void* CVC_List::SetNode(CVC_NodeList* node, int* size)
{
    if (!first_ || !node)
        return nullptr;
    current_ = node;
    return give(node, size);
}

int CVC_ListClass::Init(int objectSize)
{
    recordOffset_ = static_cast<int32_t>(sizeof(CVC_ListClass));
    recordSize_ = objectSize - recordOffset_;
    return 1;
}

int CVC_ListClass::load(const void* nodeRecord)
{
    if (!nodeRecord)
        return 0;
    if (recordSize_ > 0)
        std::memcpy(record(), nodeRecord, size_t(recordSize_));
    return 1;
}

int CVC_Stack::Pop(void* destination, int* size)
{
    int bytes = 0;
    void* record = list_.GetLast(&bytes);
    if (!record)
        return 0;
    if (destination && bytes > 0)
        std::memcpy(destination, record, size_t(bytes));
    if (size)
        *size = bytes;
    list_.Exclude();
    return 1;
}

int CVC_Queue::Pop(void* destination, int* size)
{
    int bytes = 0;
    void* record = list_.GetFirst(&bytes);
    if (!record)
        return 0;
    if (destination && bytes > 0)
        std::memcpy(destination, record, size_t(bytes));
    if (size)
        *size = bytes;
    list_.Exclude();
    return 1;
}

int CVC_StackClass::Pop()
{
    if (!GetLast())
        return 0;
    CVC_List::Exclude();
    return 1;
}

int CVC_QueueClass::Pop()
{
    if (!GetFirst())
        return 0;
    CVC_List::Exclude();
    return 1;
}
