#pragma once
// The object framework of the ODB++ product model: the owning doubly linked list that records
// live in, and the index map that numbers design objects on export.
//
// Every record of an ODB++ file derives from OdbObject; a file class decides from IsStructured
// whether it is read and written as key lines and blocks or as line records.
#include <cstdint>
#include <vector>

class OdbListNode {
public:
    OdbListNode() = default;
    // A copy keeps its source's links until a list appends it (Append clears them).
    OdbListNode(const OdbListNode&) = default;
    OdbListNode& operator=(const OdbListNode&) = default;
    virtual ~OdbListNode() = default;
    virtual OdbListNode* Clone() const = 0;

    OdbListNode* prev() const { return prev_; }
    OdbListNode* next() const { return next_; }
    void setPrev(OdbListNode* node) { prev_ = node; }
    void setNext(OdbListNode* node) { next_ = node; }

private:
    OdbListNode* prev_ = nullptr;
    OdbListNode* next_ = nullptr;
};

class OdbObject : public OdbListNode {
public:
    OdbObject* Clone() const override = 0;
    virtual void Clear() {}
    // True for key-line and block files, false for line-record files.
    virtual bool IsStructured() const = 0;
    // The number of text lines Write produces.
    virtual int LineCount() const = 0;
};

// Owns its members: Clear and the destructor delete them.
class OdbList : public OdbListNode {
public:
    OdbList() = default;
    OdbList(const OdbList& other) : OdbListNode() { CopyFrom(other); }
    OdbList& operator=(const OdbList&) = delete;
    ~OdbList() override { Clear(); }
    OdbList* Clone() const override { return new OdbList(*this); }

    virtual void Clear();
    virtual void Append(OdbListNode* node);
    // Before `position`; a null position means the head (on an empty list: Append).
    virtual void InsertBefore(OdbListNode* node, OdbListNode* position);
    // Links the neighbours to each other; the node keeps its own links. Null for null.
    virtual OdbListNode* Unlink(OdbListNode* node);
    virtual OdbListNode* PopFirst();
    // Moves every member of `other` after this list's tail; other is left empty and, with
    // deleteOther, deleted.
    virtual void TakeAll(OdbList* other, bool deleteOther);

    bool IsEmpty() const { return count_ == 0; }
    int Count() const { return count_; }
    OdbListNode* First() const { return head_; }
    OdbListNode* Last() const { return tail_; }
    void CopyFrom(const OdbList& other);
    bool Contains(const OdbListNode* node) const;

private:
    OdbListNode* head_ = nullptr;
    OdbListNode* tail_ = nullptr;
    int count_ = 0;
};

// Walks an OdbList (a null list is finished from the start).
class OdbListIter {
public:
    explicit OdbListIter(const OdbList* list) : list_(list) {}
    OdbListNode* Next();
    OdbListNode* Current() const { return started_ ? current_ : nullptr; }
    void Restart() { started_ = false, current_ = nullptr; }

private:
    const OdbList* list_;
    OdbListNode* current_ = nullptr;
    bool started_ = false;
};

// The sum of LineCount over a list of OdbObjects.
int Odb_SumLineCounts(const OdbList& list);

// Numbers design objects by the order they were added; keys (object addresses) are distinct.
class OdbIndexMap {
public:
    void Clear() { items_.clear(), capacity_ = 0; }
    // Clears, then makes room for n pairs.
    bool Reserve(int n);
    // False when the map is full.
    bool Add(const void* object);
    void Sort();
    // The index the object had when it was added: by bisection once sorted, by a linear search
    // otherwise.
    bool Find(const void* object, int* index) const;
    int Count() const { return static_cast<int>(items_.size()); }

private:
    struct Pair {
        uintptr_t key;
        int index;
    };
    std::vector<Pair> items_;
    int capacity_ = 0;
    bool sorted_ = false;
};

struct PartDef;
struct PlacedComp;
struct Net;

// The numbering of the design's objects for one export: part definitions (package numbers),
// placed components of the top and of the bottom side, nets, layers. The export fills them; all
// but the layer map are sorted after filling.
struct OdbDesignIndex {
    OdbIndexMap parts, topComps, bottomComps, nets, layers;
    // -1 when the object is not numbered. A component mirrored (codes 1 and 2) is a bottom one.
    int PackageNumber(const PartDef* part) const;
    int ComponentNumber(const PlacedComp* comp) const;
    int NetNumber(const Net* net) const;
};
