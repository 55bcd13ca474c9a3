/*
 * Keeps the circular ring of interface nodes behind a record's 32-bit head id and turns select,
 * flag and move requests into calls on a node's process hooks. A list operation first looks the
 * head node up from its id, then follows the native links, and a null next link marks a node as
 * belonging to no ring. Unlinking moves or clears the head id before the links are cut. The
 * container class adds plain ownership of a single node on top, and the pick point shows how a
 * node answers a user-data key.
 */
#include "geodra/sdb/sdb_intnode.h"

DBR_IntNode::DBR_IntNode() : externId_(Db_ExternRegister(this)) {}

DBR_IntNode::~DBR_IntNode()
{
    next_ = prev_ = nullptr;
    Db_ExternRelease(externId_);
}

int DBR_IntNode::GetQueryInfo(SYS_String* text)
{
    if (text)
        text->Empty();
    return 0;
}

void DBR_IntNode::GetResume(SYS_String* text)
{
    if (text)
        text->Empty();
}

int DBR_IntNode::Select(int on, int32_t type)
{
    if (type == kDbrOwnType)
        type = GetType();
    if (!ProcessGraFlag(kGraSelect, on, type))
        return 0;
    // Reached only when the flag hook accepted the change; a refusal returns 0 with nothing
    // redrawn.
    ProcessRedraw(type, nullptr);
    return 1;
}

int DBR_IntNode::SetSelected(int on, int32_t type)
{
    if (type == kDbrOwnType)
        type = GetType();
    return ProcessGraFlag(kGraSelect, on, type);
}

void DBR_IntNode::flagAndRedraw(uint32_t flag, int on, int32_t type)
{
    // Unlike Select, the hook's answer is ignored and kDbrOwnType is passed on unresolved.
    ProcessGraFlag(flag, on, type);
    ProcessRedraw(type, nullptr);
}

void DBR_IntNode::Move(SYS_Point& offset, int redraw, int32_t type)
{
    // The old extents have to be read before ProcessMove. An x extent of 0 to 10 moved by 5
    // repaints 0 to 15.
    SYS_Box before;
    if (redraw)
        GetExtents(&before, type);
    ProcessMove(offset, type);
    if (!redraw)
        return;
    SYS_Box after;
    if (GetExtents(&after, type)) {
        after.Combine(before);
        ProcessRedraw(type, &after);
    }
}

DBR_IntNode* DBR_IntList::GetHead() const
{
    return static_cast<DBR_IntNode*>(Db_ExternLookup(head_));
}

int32_t DBR_IntList::GetCount() const
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return 0;
    int32_t count = 1;
    for (DBR_IntNode* node = head->next_; node != head; node = node->next_)
        ++count;
    return count;
}

void DBR_IntList::unlink(DBR_IntNode* node)
{
    DBR_IntNode* head = GetHead();
    // The new head is read from node's links, so this comes before they are cleared. A node linked
    // to itself is the last one and leaves id 0.
    if (node == head)
        head_ = node->next_ == node ? 0 : node->next_->externId_;
    node->prev_->next_ = node->next_;
    node->next_->prev_ = node->prev_;
    node->next_ = node->prev_ = nullptr;
}

void DBR_IntList::Register(DBR_IntNode* node)
{
    if (!node)
        return;
    DBR_IntNode* head = GetHead();
    // IsRegistered only says that the node is in some ring, so this ring is searched before
    // unlinking. Registering A again in A, B, C gives B, C, A.
    if (node->IsRegistered() && head) {
        for (DBR_IntNode* it = head;; it = it->next_) {
            if (it == node) {
                unlink(node);
                break;
            }
            if (it->next_ == head)
                break;
        }
        // Unlinking may have moved the head or emptied the ring.
        head = GetHead();
    }
    if (!head) {
        node->next_ = node->prev_ = node;
        head_ = node->externId_;
        return;
    }
    node->next_ = head;
    // The old tail is read here before head->prev_ is overwritten below.
    node->prev_ = head->prev_;
    head->prev_->next_ = node;
    head->prev_ = node;
}

void DBR_IntList::Unregister(DBR_IntNode* node)
{
    if (node && node->IsRegistered())
        unlink(node);
}

void DBR_IntList::Unregister(int key)
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* node = head;
    do {
        if (node->OnGetUserData(key)) {
            unlink(node);
            delete node;
            return;
        }
        node = node->next_;
    } while (node != head);
}

void DBR_IntList::OnDelete()
{
    DBR_IntNode* head = GetHead();
    if (!head)
        return;
    DBR_IntNode* node = head;
    do {
        // The successor is saved because the node may be deleted below. The loop end compares the
        // head's address without reading through it, as the head may be gone by then.
        DBR_IntNode* next = node->next_;
        node->next_ = node->prev_ = nullptr;
        if (node->OnDelete())
            delete node;
        node = next;
    } while (node != head);
    head_ = 0;
}

void DBR_IntList::OnDeleteInterface()
{
    DBR_IntNode* head = GetHead();
    // The next link is read after the hook returns, so a hook must not unlink or delete its node.
    for (DBR_IntNode* node = head; node; node = node->next_ == head ? nullptr : node->next_)
        node->OnDeleteInterface();
}

void DBR_IntList::OnUpdatePointers()
{
    DBR_IntNode* head = GetHead();
    for (DBR_IntNode* node = head; node; node = node->next_ == head ? nullptr : node->next_)
        node->OnUpdatePointers();
}

void* DBR_IntList::GetUserData(int key) const
{
    DBR_IntNode* head = GetHead();
    // The first non-null answer wins, so a stored null looks like an unknown key.
    for (DBR_IntNode* node = head; node; node = node->next_ == head ? nullptr : node->next_)
        if (void* value = node->OnGetUserData(key))
            return value;
    return nullptr;
}

void DBR_IntList::SetUserData(int key, void* value)
{
    DBR_IntNode* head = GetHead();
    for (DBR_IntNode* node = head; node; node = node->next_ == head ? nullptr : node->next_)
        if (node->OnSetUserData(key, value))
            return;
}

void DBR_IntList::UpdatePointers(DBM_AddressTable* table)
{
    if (table)
        head_ = 0;
}

ODB_Container& ODB_Container::operator=(DBR_IntNode& node)
{
    // Assigning the node already held must not delete it.
    if (node_ != &node) {
        Invalidate();
        node_ = &node;
    }
    return *this;
}

void ODB_Container::Invalidate()
{
    delete node_;
    node_ = nullptr;
}

int SDB_PickPoint::OnSetUserData(int key, void* value)
{
    if (key != kKey || !value)
        return 0;
    point_ = *static_cast<const SYS_Point*>(value);
    return 1;
}
