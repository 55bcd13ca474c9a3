#pragma once
// Node chains and lists of byte records.
//
// CVC_NodeIter chains nodes that live in the caller's objects (it never allocates or frees them)
// and can be walked while nodes are removed: removing the current node makes its predecessor
// current (step state 2) or, when it had none, its successor (step state 1), and the next step of
// the walk in that direction gives that node without moving.
//
// CVC_List is a doubly linked list of heap nodes, each holding one record of bytes (its own size),
// with a current node and an optional sort order. The comparison receives the addresses of two
// object pointers: an object pointer is a record's address minus the record offset, so a plain
// list compares records and a class list (CVC_ListClass) compares objects of its derived class.
// CVC_ListClass is a list that is also its own record buffer: a derived class declares the
// record's fields after the CVC_ListClass part, and the operations copy those bytes in and out of
// nodes. Stacks and queues are built on both.
#include <cstdint>

#include "geodra/geodra_api.h"

struct CVC_Node {
    CVC_Node* prev = nullptr;
    CVC_Node* next = nullptr;
};

class GEODRA_API CVC_NodeIter {
public:
    CVC_NodeIter() = default;
    void InitNodeIter() { *this = CVC_NodeIter(); }
    void IncludeNode(CVC_Node* node);
    int ExcludeNode(CVC_Node* node); // null: the current node; 0 when there is none
    CVC_Node* GetFirstNode();
    CVC_Node* GetLastNode();
    CVC_Node* GetNextNode();
    CVC_Node* GetPrevNode();
    CVC_Node* GetCurrNode() const { return current_; }
    void SetCurrNode(CVC_Node* node) { current_ = node, step_ = 0; }
    int GetCountNode() const { return count_; }

private:
    CVC_Node* first_ = nullptr;
    CVC_Node* last_ = nullptr;
    CVC_Node* current_ = nullptr;
    int32_t count_ = 0;
    int32_t step_ = 0; // 1: current removed, successor made current; 2: predecessor made current
};

struct CVC_NodeList {
    CVC_NodeList* prev;
    CVC_NodeList* next;
    int32_t size;
    int32_t reserved;

    unsigned char* Record() { return reinterpret_cast<unsigned char*>(this + 1); }
};

using CVC_ListCompare = int (*)(const void*, const void*);

class GEODRA_API CVC_List {
public:
    CVC_List() = default;
    CVC_List(const CVC_List&) = delete;
    CVC_List& operator=(const CVC_List&) = delete;
    ~CVC_List() { Free(); }

    int Init(int recordSize)
    {
        recordSize_ = recordSize;
        return 1;
    }
    void Free();
    // A node of GetDataSize(size) bytes, filled from record when given, appended and made current;
    // gives the node's record, null when no memory.
    void* Include(const void* record, int size);
    void* IncludeBefore(const void* record, int size);
    void* IncludeAfter(const void* record, int size);
    void* IncludeSorting(const void* record, int size);
    void* Exclude();
    void Sort();
    void* GetFirst(int* size);
    void* GetLast(int* size);
    void* GetNext(int* size);
    void* GetPrev(int* size);
    CVC_NodeList* GetNode() const { return current_; }
    void* SetNode(CVC_NodeList* node, int* size);
    int GetCount() const { return count_; }
    void SetSortFunction(CVC_ListCompare compare) { compare_ = compare; }
    int GetDataSize(int size) const { return size > 0 ? size : recordSize_ > 0 ? recordSize_ : 0; }

protected:
    CVC_NodeList* makeNode(const void* record, int size);
    void linkBetween(CVC_NodeList* node, CVC_NodeList* prev, CVC_NodeList* next);
    void* give(CVC_NodeList* node, int* size) const;
    void* objectOf(CVC_NodeList* node) const { return node->Record() - recordOffset_; }

    CVC_NodeList* first_ = nullptr;
    CVC_NodeList* last_ = nullptr;
    CVC_NodeList* current_ = nullptr;
    int32_t count_ = 0;
    int32_t recordSize_ = -1;
    int32_t recordOffset_ = 0;
    CVC_ListCompare compare_ = nullptr;
};

class GEODRA_API CVC_ListClass : public CVC_List {
public:
    // objectSize: the size of the derived object; its record is what follows the CVC_ListClass part.
    int Init(int objectSize);
    void* Include() { return CVC_List::Include(record(), -1); }
    void* IncludeBefore() { return CVC_List::IncludeBefore(record(), -1); }
    void* IncludeAfter() { return CVC_List::IncludeAfter(record(), -1); }
    void* IncludeSorting() { return CVC_List::IncludeSorting(record(), -1); }
    // Move as the list does and load the new current record into the object; 0 (object unchanged)
    // when there is no such node.
    int GetFirst() { return load(CVC_List::GetFirst(nullptr)); }
    int GetLast() { return load(CVC_List::GetLast(nullptr)); }
    int GetNext() { return load(CVC_List::GetNext(nullptr)); }
    int GetPrev() { return load(CVC_List::GetPrev(nullptr)); }
    int SetNode(CVC_NodeList* node) { return load(CVC_List::SetNode(node, nullptr)); }
    int Exclude() { return load(CVC_List::Exclude()); }
    int Remove()
    {
        CVC_List::Exclude();
        return 1;
    }

protected:
    unsigned char* record() { return reinterpret_cast<unsigned char*>(this) + recordOffset_; }
    int load(const void* nodeRecord);
};

static_assert(sizeof(CVC_ListClass) % alignof(void*) == 0, "a derived record starts right after the list part");

class GEODRA_API CVC_Stack {
public:
    int Push(const void* record, int size) { return list_.Include(record, size) ? 1 : 0; }
    int Pop(void* destination, int* size);
    CVC_List& GetList() { return list_; }

private:
    CVC_List list_;
};

class GEODRA_API CVC_Queue {
public:
    int Push(const void* record, int size) { return list_.Include(record, size) ? 1 : 0; }
    int Pop(void* destination, int* size);
    CVC_List& GetList() { return list_; }

private:
    CVC_List list_;
};

class GEODRA_API CVC_StackClass : public CVC_ListClass {
public:
    int Push() { return Include() ? 1 : 0; }
    int Pop();
};

class GEODRA_API CVC_QueueClass : public CVC_ListClass {
public:
    int Push() { return Include() ? 1 : 0; }
    int Pop();
};
