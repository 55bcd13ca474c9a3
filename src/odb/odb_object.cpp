/*
 * Keeps records in a list linked through pointers inside the records themselves, and numbers
 * design objects by their address. Because the links sit in the node, a node can be in only one
 * list at a time. Append and InsertBefore hand a node to the list, Unlink and PopFirst hand it
 * back to the caller. OdbIndexMap needs Reserve before Add, while Sort only changes how Find
 * searches; OdbDesignIndex picks the map to ask.
 */
#include "odb/odb_object.h"

#include <algorithm>

#include "model/comp.h"

void OdbList::Clear()
{
    // Each node is unlinked before it is deleted, so head, tail and count stay consistent
    // throughout.
    while (OdbListNode* node = PopFirst())
        delete node;
}

void OdbList::Append(OdbListNode* node)
{
    if (!node)
        return;
    // A clone still points at its source's neighbours; left in place, these links would lead a
    // walk into the other list.
    node->setPrev(nullptr);
    node->setNext(nullptr);
    if (!tail_) {
        head_ = tail_ = node;
    } else {
        tail_->setNext(node);
        node->setPrev(tail_);
        tail_ = node;
    }
    ++count_;
}

void OdbList::InsertBefore(OdbListNode* node, OdbListNode* position)
{
    if (!node)
        return;
    if (!position)
        position = head_;
    if (!position) {
        Append(node);
        return;
    }
    // Read first, because the position's prev becomes the new node below.
    OdbListNode* before = position->prev();
    node->setPrev(before);
    node->setNext(position);
    position->setPrev(node);
    if (before)
        before->setNext(node);
    else
        head_ = node;
    ++count_;
}

// The node must be a member of this list, which is not checked: a foreign node would spoil head,
// tail and count. The caller owns it afterwards.
OdbListNode* OdbList::Unlink(OdbListNode* node)
{
    if (!node)
        return nullptr;
    if (node->prev())
        node->prev()->setNext(node->next());
    else
        head_ = node->next();
    if (node->next())
        node->next()->setPrev(node->prev());
    else
        tail_ = node->prev();
    --count_;
    return node;
}

OdbListNode* OdbList::PopFirst()
{
    return head_ ? Unlink(head_) : nullptr;
}

// Splices the two chains without visiting the members. Passing the list itself does nothing, even
// with deleteOther.
void OdbList::TakeAll(OdbList* other, bool deleteOther)
{
    if (!other || other == this)
        return;
    if (other->head_) {
        if (tail_) {
            tail_->setNext(other->head_);
            other->head_->setPrev(tail_);
        } else {
            head_ = other->head_;
        }
        tail_ = other->tail_;
        count_ += other->count_;
    }
    // Emptied before the delete, since the destructor would otherwise delete the members just
    // moved.
    other->head_ = other->tail_ = nullptr;
    other->count_ = 0;
    if (deleteOther)
        delete other;
}

// Adds to the members already present. The other list must not be this one, or the walk would
// follow its own additions without end.
void OdbList::CopyFrom(const OdbList& other)
{
    for (OdbListNode* node = other.head_; node; node = node->next())
        Append(node->Clone());
}

// Null counts as contained.
bool OdbList::Contains(const OdbListNode* node) const
{
    if (!node)
        return true;
    for (OdbListNode* at = head_; at; at = at->next()) {
        if (at == node)
            return true;
    }
    return false;
}

OdbListNode* OdbListIter::Next()
{
    if (!list_)
        return nullptr;
    // The next link is read only now, so the current node may be unlinked between calls but not
    // deleted. Past the end, further calls keep returning null until Restart.
    current_ = started_ ? (current_ ? current_->next() : nullptr) : list_->First();
    started_ = true;
    return current_;
}

int Odb_SumLineCounts(const OdbList& list)
{
    int sum = 0;
    for (OdbListNode* node = list.First(); node; node = node->next()) {
        // Members that are not OdbObjects, such as a nested list, add nothing.
        if (auto* object = dynamic_cast<OdbObject*>(node))
            sum += object->LineCount();
    }
    return sum;
}

bool OdbIndexMap::Reserve(int n)
{
    // Clearing also sets the capacity to 0, so after a negative n the map refuses each Add.
    Clear();
    if (n < 0)
        return false;
    items_.reserve(static_cast<size_t>(n));
    capacity_ = n;
    return true;
}

bool OdbIndexMap::Add(const void* object)
{
    if (Count() >= capacity_)
        return false;
    items_.push_back({reinterpret_cast<uintptr_t>(object), Count()});
    sorted_ = false;
    return true;
}

void OdbIndexMap::Sort()
{
    // The index travels with its key: addresses 30, 10, 20 added as 0, 1, 2 become 10, 20, 30 with
    // 1, 2, 0.
    std::sort(items_.begin(), items_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    sorted_ = true;
}

bool OdbIndexMap::Find(const void* object, int* index) const
{
    uintptr_t key = reinterpret_cast<uintptr_t>(object);
    if (sorted_) {
        auto at = std::lower_bound(items_.begin(), items_.end(), key,
                                   [](const Pair& p, uintptr_t k) { return p.key < k; });
        if (at != items_.end() && at->key == key) {
            *index = at->index;
            return true;
        }
        return false;
    }
    // Unsorted pairs still lie in the order of adding, so the position is the index. When nothing
    // is found, the index is left untouched.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].key == key) {
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

namespace {

int numberIn(const OdbIndexMap& map, const void* object)
{
    int index = -1;
    return map.Find(object, &index) ? index : -1;
}

} // namespace

int OdbDesignIndex::PackageNumber(const PartDef* part) const
{
    return numberIn(parts, part);
}

int OdbDesignIndex::ComponentNumber(const PlacedComp* comp) const
{
    if (!comp)
        return -1;
    int32_t mirror = Comp_GetMirror(comp);
    // Each side has its own map, so a top and a bottom component can have the same number.
    return numberIn(mirror == 1 || mirror == 2 ? bottomComps : topComps, comp);
}

int OdbDesignIndex::NetNumber(const Net* net) const
{
    return numberIn(nets, net);
}
