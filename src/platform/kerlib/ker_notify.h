#pragma once
// Events and their listeners.
//
// An event (SCC_Event<Code>) keeps its listeners (SCC_EventNode<Code>) in a ring, in the order
// they were attached. Notify(code, object) calls every listener's OnEvent in ring order while the
// event's enable word is nonzero; the walk ends as soon as it turns 0. A listener may detach
// itself or any other listener, or be deleted, during the call: each walk keeps a guard (the next
// listener to call and the last one it will call) that detaching moves on, so no listener is
// called twice or after it left, and listeners attached during a walk wait for the next one.
// Walks may nest (a listener notifying the same event).
//
// Detaching tells the listener (OnDetach) unless the listener is being destroyed. Destroying an
// event detaches all its listeners; destroying a listener detaches it. SCC_Notifier is the event
// over int codes that the libraries use.
#include <cstdint>

template <class Code>
class SCC_Event;

template <class Code>
class SCC_EventNode {
public:
    SCC_EventNode() = default;
    SCC_EventNode(const SCC_EventNode&) = delete;
    SCC_EventNode& operator=(const SCC_EventNode&) = delete;
    virtual ~SCC_EventNode()
    {
        if (event_)
            event_->unlink(this);
    }

    virtual void OnEvent(Code code, void* object) = 0;
    virtual void OnDetach() {}

    SCC_Event<Code>* GetEvent() const { return event_; }
    int IsAttached() const { return event_ != nullptr; }
    void Detach()
    {
        if (event_)
            event_->Detach(this);
    }

private:
    friend class SCC_Event<Code>;
    SCC_Event<Code>* event_ = nullptr;
    SCC_EventNode* next_ = nullptr;
    SCC_EventNode* prev_ = nullptr;
};

template <class Code>
class SCC_Event {
public:
    using Node = SCC_EventNode<Code>;

    SCC_Event() = default;
    SCC_Event(const SCC_Event&) = delete;
    SCC_Event& operator=(const SCC_Event&) = delete;
    virtual ~SCC_Event() { DetachAll(); }

    // Attaches at the end of the ring; a listener of another event leaves that one first.
    void Attach(Node* node)
    {
        if (!node || node->event_ == this)
            return;
        node->Detach();
        node->event_ = this;
        if (!head_) {
            head_ = node->next_ = node->prev_ = node;
        } else {
            node->next_ = head_;
            node->prev_ = head_->prev_;
            head_->prev_->next_ = node;
            head_->prev_ = node;
        }
        ++count_;
    }

    void Detach(Node* node)
    {
        if (!node || node->event_ != this)
            return;
        unlink(node);
        node->OnDetach();
    }

    void DetachAll()
    {
        while (head_)
            Detach(head_);
    }

    void Notify(Code code, void* object)
    {
        if (!head_)
            return;
        Walk walk{head_, head_->prev_, walks_};
        walks_ = &walk;
        while (enabled_ && walk.next) {
            Node* current = walk.next;
            walk.next = current == walk.last ? nullptr : current->next_;
            current->OnEvent(code, object);
        }
        walks_ = walk.outer;
    }

    void Enable(int on) { enabled_ = on; }
    int IsEnabled() const { return enabled_; }
    int32_t GetCount() const { return count_; }
    Node* GetFirst() const { return head_; }

private:
    friend class SCC_EventNode<Code>;

    struct Walk {
        Node* next; // the next listener to call, null when the walk is done
        Node* last; // the last listener of the ring when the walk began
        Walk* outer;
    };

    void unlink(Node* node)
    {
        for (Walk* walk = walks_; walk; walk = walk->outer) {
            if (walk->next == node)
                walk->next = node == walk->last ? nullptr : node->next_;
            if (walk->last == node)
                walk->last = node == node->prev_ ? nullptr : node->prev_;
        }
        if (node->next_ == node) {
            head_ = nullptr;
        } else {
            node->prev_->next_ = node->next_;
            node->next_->prev_ = node->prev_;
            if (head_ == node)
                head_ = node->next_;
        }
        node->next_ = node->prev_ = nullptr;
        node->event_ = nullptr;
        --count_;
    }

    Node* head_ = nullptr;
    Walk* walks_ = nullptr;
    int enabled_ = 1;
    int32_t count_ = 0;
};

using SCC_Notifier = SCC_Event<int>;
using SCC_NotifierNode = SCC_EventNode<int>;
