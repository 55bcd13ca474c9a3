#pragma once
// Intrusive lists of the base library, value synchronisation and a growable value array.
//
// SCC_SList / SCC_DList / SCC_DNList: lists whose links live in the items (an item derives from
// SCC_DListNode<T>); the list owns nothing. Each list is also a notifier: its listeners hear
// 1 (an item was added), 2 (an item is about to be removed), 3 (an item changed, SendNotify),
// 5 (the content was replaced by another list's), 6 (the list was emptied or destroyed), each with
// the item (null for 5 and 6). Destroying a list notifies 6 and clears the links of its items.
//
// SCC_RefDList / SCC_DListRefNode: a list whose nodes know their list (IsValid, ChangeList).
// SYNC<T>: publishes a value to its clients, calling them back only when the value changed.
// SCC_Array<T>: a growable array of copyable values; CheckArray(i) grows it to hold index i.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kerlib/ker_notify.h"

template <class T>
class SCC_DListNode {
public:
    T* GetNextNode() const { return next_; }
    T* GetPrevNode() const { return prev_; }

private:
    template <class>
    friend class SCC_SList;
    template <class>
    friend class SCC_DList;
    T* next_ = nullptr;
    T* prev_ = nullptr;
};

enum SCC_ListCode : int { SCC_LIST_ADDED = 1, SCC_LIST_REMOVED = 2, SCC_LIST_CHANGED = 3, SCC_LIST_REPLACED = 5, SCC_LIST_EMPTIED = 6 };

// Singly reached list (first item and count); the links are still kept both ways in the items.
template <class T>
class SCC_SList : public SCC_Notifier {
public:
    SCC_SList() = default;
    ~SCC_SList() override
    {
        Notify(SCC_LIST_EMPTIED, nullptr);
        Clear(0);
    }

    T* GetFirst() const { return first_; }
    T* GetNext(const T* item) const { return item ? node(item)->next_ : first_; }
    int32_t GetCount() const { return count_; }
    int IsEmpty() const { return first_ == nullptr; }
    int Contains(const T* item) const
    {
        for (T* it = first_; it; it = node(it)->next_)
            if (it == item)
                return 1;
        return 0;
    }
    void SendNotify(T* item) { Notify(SCC_LIST_CHANGED, item); }
    void RemoveAll() { Clear(SCC_LIST_EMPTIED); }

protected:
    static SCC_DListNode<T>* node(const T* item) { return const_cast<SCC_DListNode<T>*>(static_cast<const SCC_DListNode<T>*>(item)); }
    // Unlinks every item; notifies code first when the list held any (0: no notification).
    void Clear(int code)
    {
        if (first_ && code)
            Notify(code, nullptr);
        for (T* it = first_; it;) {
            T* next = node(it)->next_;
            node(it)->next_ = node(it)->prev_ = nullptr;
            it = next;
        }
        first_ = last_ = nullptr;
        count_ = 0;
    }

    int flag_ = 1;
    T* first_ = nullptr;
    T* last_ = nullptr;
    int32_t count_ = 0;
};

template <class T>
class SCC_DList : public SCC_SList<T> {
public:
    using SCC_SList<T>::node;

    T* GetLast() const { return this->last_; }
    T* GetPrev(const T* item) const { return item ? node(item)->prev_ : this->last_; }

    void AddTail(T* item)
    {
        if (!item)
            return;
        node(item)->prev_ = this->last_;
        node(item)->next_ = nullptr;
        if (this->last_)
            node(this->last_)->next_ = item;
        else
            this->first_ = item;
        this->last_ = item;
        ++this->count_;
        this->Notify(SCC_LIST_ADDED, item);
    }

    void AddHead(T* item)
    {
        if (!item)
            return;
        node(item)->next_ = this->first_;
        node(item)->prev_ = nullptr;
        if (this->first_)
            node(this->first_)->prev_ = item;
        else
            this->last_ = item;
        this->first_ = item;
        ++this->count_;
        this->Notify(SCC_LIST_ADDED, item);
    }

    // Notifies 2 with the item, then unlinks it; an item of no list (or another one) is left alone.
    void Remove(T* item)
    {
        if (!item || !this->Contains(item))
            return;
        this->Notify(SCC_LIST_REMOVED, item);
        T* next = node(item)->next_;
        T* prev = node(item)->prev_;
        (prev ? node(prev)->next_ : this->first_) = next;
        (next ? node(next)->prev_ : this->last_) = prev;
        node(item)->next_ = node(item)->prev_ = nullptr;
        --this->count_;
    }

    // Takes over the other list's items (this list's own items are unlinked first); notifies 5.
    void Replace(SCC_DList& other)
    {
        if (&other == this)
            return;
        this->Clear(SCC_LIST_EMPTIED);
        this->first_ = other.first_;
        this->last_ = other.last_;
        this->count_ = other.count_;
        other.first_ = other.last_ = nullptr;
        other.count_ = 0;
        this->Notify(SCC_LIST_REPLACED, nullptr);
    }
};

template <class T>
class SCC_DNList : public SCC_DList<T> {};

template <class T>
class SCC_RefDList;

template <class T>
class SCC_DListRefNode {
public:
    SCC_DListRefNode() = default;
    SCC_DListRefNode(const SCC_DListRefNode&) = delete;
    SCC_DListRefNode& operator=(const SCC_DListRefNode&) = delete;
    virtual ~SCC_DListRefNode()
    {
        if (list_)
            list_->unlink(this);
    }

    // Called by NotifyNodes with the list's code.
    virtual void OnListNotify(int) {}

    SCC_RefDList<T>* GetList() const { return list_; }
    // Leaves the present list (if any) and joins the head of the given one (none for null).
    void ChangeList(SCC_RefDList<T>* list)
    {
        if (list_)
            list_->unlink(this);
        if (list)
            list->link(this);
    }

private:
    friend class SCC_RefDList<T>;
    SCC_RefDList<T>* list_ = nullptr;
    SCC_DListRefNode* next_ = nullptr;
    SCC_DListRefNode* prev_ = nullptr;
};

// A list of nodes that know their list. NotifyNodes may be called while nodes leave the list
// during the walk: the walk always continues with the node that follows the one it stands on.
template <class T>
class SCC_RefDList {
public:
    using Node = SCC_DListRefNode<T>;

    SCC_RefDList() = default;
    SCC_RefDList(const SCC_RefDList&) = delete;
    SCC_RefDList& operator=(const SCC_RefDList&) = delete;
    ~SCC_RefDList() { RemoveAll(); }

    void AddHead(T* item) { link(item); }
    void Remove(T* item)
    {
        Node* n = item;
        if (n && n->list_ == this)
            unlink(n);
    }
    void RemoveAll()
    {
        while (head_)
            unlink(head_);
    }
    int IsValid(const T* item) const { return item && static_cast<const Node*>(item)->list_ == this; }
    void NotifyNodes(int code)
    {
        Node* saved = cursor_;
        for (cursor_ = head_; cursor_;) {
            Node* current = cursor_;
            cursor_ = current->next_;
            current->OnListNotify(code);
        }
        cursor_ = saved;
    }
    T* GetHead() const { return static_cast<T*>(head_); }
    T* GetNext(const T* item) const
    {
        Node* next = item ? static_cast<const Node*>(item)->next_ : head_;
        return static_cast<T*>(next);
    }
    int32_t GetCount() const { return count_; }

private:
    friend class SCC_DListRefNode<T>;

    void link(Node* n)
    {
        if (!n || n->list_ == this)
            return;
        if (n->list_)
            n->list_->unlink(n);
        n->list_ = this;
        n->prev_ = nullptr;
        n->next_ = head_;
        if (head_)
            head_->prev_ = n;
        head_ = n;
        ++count_;
    }
    void unlink(Node* n)
    {
        if (cursor_ == n)
            cursor_ = n->next_;
        (n->prev_ ? n->prev_->next_ : head_) = n->next_;
        if (n->next_)
            n->next_->prev_ = n->prev_;
        n->list_ = nullptr;
        n->next_ = n->prev_ = nullptr;
        --count_;
    }

    Node* head_ = nullptr;
    Node* cursor_ = nullptr; // the next node of an ongoing NotifyNodes walk
    int32_t count_ = 0;
};

// A double list whose items may be removed while it is walked with First/Next.
template <class T>
class SCC_SafeDList : public SCC_DList<T> {
public:
    T* First()
    {
        cursor_ = this->first_ ? SCC_SList<T>::node(this->first_)->GetNextNode() : nullptr;
        return this->first_;
    }
    T* Next()
    {
        T* current = cursor_;
        cursor_ = current ? SCC_SList<T>::node(current)->GetNextNode() : nullptr;
        return current;
    }
    void Remove(T* item)
    {
        if (item && item == cursor_)
            cursor_ = SCC_SList<T>::node(item)->GetNextNode();
        SCC_DList<T>::Remove(item);
    }

private:
    T* cursor_ = nullptr;
};

template <class T>
class SYNC {
public:
    class Client {
    public:
        virtual ~Client() { Leave(); }
        virtual void OnSync(const T& value) = 0;
        void Join(SYNC* sync)
        {
            Leave();
            if (sync) {
                sync->clients_.push_back(this);
                sync_ = sync;
            }
        }
        void Leave()
        {
            if (!sync_)
                return;
            auto& list = sync_->clients_;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == this) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
            sync_ = nullptr;
        }

    private:
        SYNC* sync_ = nullptr;
    };

    ~SYNC()
    {
        while (!clients_.empty())
            clients_.front()->Leave();
    }

    // Stores the value and calls every client, in joining order, when there was none or it differs.
    void Publish(const T& value)
    {
        if (has_ && value_ == value)
            return;
        has_ = true;
        value_ = value;
        // A client may leave during the calls: only those still joined are called.
        std::vector<Client*> snapshot = clients_;
        for (Client* client : snapshot)
            if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
                client->OnSync(value_);
    }
    int HasValue() const { return has_ ? 1 : 0; }
    const T& GetValue() const { return value_; }

private:
    bool has_ = false;
    T value_{};
    std::vector<Client*> clients_;
};

template <class T>
class SCC_Array {
public:
    int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
    void SetSize(int32_t size) { items_.resize(size > 0 ? static_cast<size_t>(size) : 0); }
    // Grows the array (with default values) so that index is valid; a negative index does nothing.
    void CheckArray(int32_t index)
    {
        if (index >= GetSize())
            items_.resize(static_cast<size_t>(index) + 1);
    }
    T& operator[](int32_t index) { return items_[static_cast<size_t>(index)]; }
    const T& operator[](int32_t index) const { return items_[static_cast<size_t>(index)]; }
    int32_t Add(const T& item)
    {
        items_.push_back(item);
        return GetSize() - 1;
    }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<T> items_;
};
