#pragma once
// Interface nodes: how the application addresses its database objects.
//
// An object (a record in a page) keeps a registration list (DBR_IntList) of interface nodes:
// ordinary heap objects of the application's classes derived from DBR_IntNode. Every visual or
// editing request on an object is a call on a node's process hooks, which the application
// implements. The list is one 32-bit word, so that it can sit in a record: the extern id of the
// head node of a circular doubly linked ring (0 when empty). Each node takes an extern id when it
// is made and gives it back when it is destroyed; the ring links themselves are native pointers,
// since nodes live outside the arena. A list does not own its nodes, except that OnDelete (and
// the destructor) delete the nodes that ask for it.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "platform/kerlib/ker_file.h"
#include "platform/kerlib/ker_geom.h"
#include "platform/kerlib/ker_string.h"

class DBR_Group;
class DBM_AddressTable;

// Graphic flags exchanged through ProcessGraFlag, ProcessPartFlag and ProcessGetGraFlag (the same
// bits as the geometry header's flags word).
enum : uint32_t {
    kGraViewNetColored = 0x4000,
    kGraLighted = 0x8000,
    kGraSelect = 0x10000, // what select and unselect pass
    kGraPartSelected = 0x20000,
    kGraErased = 0x40000,
    kGraPartErased = 0x80000,
    kGraHighlighted = 0x100000,
    kGraPartHighlighted = 0x200000,
    kGraGlued = 0x400000,
    kGraSelected = 0x800000, // what the selection queries read
};

constexpr int32_t kDbrOwnType = -2; // "the node's own GetType()"

class GEODRA_API DBR_IntNode {
public:
    DBR_IntNode();
    DBR_IntNode(const DBR_IntNode&) = delete;
    DBR_IntNode& operator=(const DBR_IntNode&) = delete;
    // Clears the links without unlinking: a registered node is unregistered before it is deleted.
    virtual ~DBR_IntNode();

    virtual int GetExtents(SYS_Box*, int32_t) { return 0; }
    virtual DBR_Group* GetGroupHandle() { return nullptr; }
    virtual int GetQueryInfo(SYS_String* text);
    virtual void GetResume(SYS_String* text);
    virtual int32_t GetType() { return 10000; }
    virtual int OnDelete() { return 0; } // 1: delete the node when its object goes away
    virtual void OnDeleteInterface() {}
    virtual void OnRecordHeader() {}
    virtual void OnUpdatePointers() {}
    virtual void* OnGetUserData(int) { return nullptr; }
    virtual int OnSetUserData(int, void*) { return 0; }
    virtual int ProcessEnd(uint32_t, int, SYS_EndType) { return 1; }
    virtual int ProcessTest(SFM_File*, SFM_MessageDB*, int32_t) { return 1; }
    virtual void ProcessFlip(int32_t) {}
    virtual uint32_t ProcessGetGraFlag(int32_t) { return 0; }
    virtual int ProcessGraFlag(uint32_t, int, int32_t) { return 1; }
    virtual void ProcessMove(SYS_Point&, int32_t) {}
    virtual int ProcessPartFlag(uint32_t, int) { return 1; }
    virtual void ProcessPickPoint(SYS_Point*, int32_t) {}
    virtual void ProcessRotate(int32_t, int32_t) {}
    virtual void ProcessRedraw(int32_t, SYS_Box*) {}
    virtual void ProcessDrawObject(int32_t, const SYS_Transform*) {}

    void Draw(int32_t type) { ProcessRedraw(type, nullptr); }
    void Redraw(SYS_Box* box, int32_t type) { ProcessRedraw(type, box); }
    void DrawObject(int32_t type) { ProcessDrawObject(type, nullptr); }
    int Select(int on, int32_t type);
    int SetSelected(int on, int32_t type);
    void Unselect(int32_t type) { flagAndRedraw(kGraSelect, 0, type); }
    void Highlight(int32_t type) { flagAndRedraw(kGraHighlighted, 1, type); }
    void Unhighlight(int32_t type) { flagAndRedraw(kGraHighlighted, 0, type); }
    void Light(int32_t type) { flagAndRedraw(kGraLighted, 1, type); }
    void Unlight(int32_t type) { flagAndRedraw(kGraLighted, 0, type); }
    void Erase(int32_t type) { flagAndRedraw(kGraErased, 1, type); }
    void SetErased(int on, int32_t type) { ProcessGraFlag(kGraErased, on, type); }
    int SetHighlighted(int on, int32_t type) { return ProcessGraFlag(kGraHighlighted, on, type); }
    int SetLighted(int on, int32_t type) { return ProcessGraFlag(kGraLighted, on, type); }
    void SetGlued(int on, int32_t type) { ProcessGraFlag(kGraGlued, on, type); }
    void SetViewNetColored(int on, int32_t type) { ProcessGraFlag(kGraViewNetColored, on, type); }
    int SetPartSelected(int on) { return ProcessPartFlag(kGraPartSelected, on); }
    void SetPartErased(int on) { ProcessPartFlag(kGraPartErased, on); }
    void SetPartHighlighted(int on) { ProcessPartFlag(kGraPartHighlighted, on); }
    int IsSelected(int32_t type) { return bit(ProcessGetGraFlag(type), 23); }
    int IsHighlighted(int32_t type) { return bit(ProcessGetGraFlag(type), 20); }
    int IsErased(int32_t type) { return bit(ProcessGetGraFlag(type), 18); }
    int IsLighted(int32_t type) { return bit(ProcessGetGraFlag(type), 15); }
    int IsGlued(int32_t type) { return bit(ProcessGetGraFlag(type), 22); }
    int IsViewNetColored(int32_t type) { return bit(ProcessGetGraFlag(type), 14); }
    int IsPartSelected() { return bit(ProcessGetGraFlag(kDbrOwnType), 17); }
    int IsPartErased() { return bit(ProcessGetGraFlag(kDbrOwnType), 19); }
    int IsPartHighlighted() { return bit(ProcessGetGraFlag(kDbrOwnType), 21); }
    // Moves by offset; with redraw, repaints the union of the extents before and after.
    void Move(SYS_Point& offset, int redraw, int32_t type);
    void SetPickPoint(SYS_Point* point, int32_t type) { ProcessPickPoint(point, type); }
    void Flip() {}
    void Rotate() {}
    int IsRegistered() const { return next_ != nullptr; }

    DBR_IntNode* GetNextNode() const { return next_; }
    uint32_t GetExternId() const { return externId_; }

private:
    friend class DBR_IntList;
    static int bit(uint32_t flags, int n) { return (flags >> n) & 1; }
    void flagAndRedraw(uint32_t flag, int on, int32_t type);

    DBR_IntNode* next_ = nullptr;
    DBR_IntNode* prev_ = nullptr;
    uint32_t externId_;
};

class GEODRA_API DBR_IntList {
public:
    DBR_IntList() = default;
    DBR_IntList(const DBR_IntList&) = delete;
    DBR_IntList& operator=(const DBR_IntList&) = delete;
    ~DBR_IntList() { OnDelete(); }

    // Links the node at the tail; a node already in this ring moves to the tail. A node of another
    // list must be unregistered there first.
    void Register(DBR_IntNode* node);
    // Unlinks a node of this ring (the head moving on); a node that is not linked is left alone.
    void Unregister(DBR_IntNode* node);
    // Unlinks and deletes the first node (from the head) that knows the key; nothing when none.
    void Unregister(int key);
    // The object goes away: every node is unlinked and asked OnDelete; those answering 1 are deleted.
    void OnDelete();
    void OnDeleteInterface();
    void OnUpdatePointers();
    void* GetUserData(int key) const;
    void SetUserData(int key, void* value);
    // After a load (table given) the list is empty: nodes are not stored in the database file.
    void UpdatePointers(DBM_AddressTable* table);

    DBR_IntNode* GetHead() const;
    int32_t GetCount() const;

private:
    void unlink(DBR_IntNode* node);

    uint32_t head_ = 0; // extern id of the head node
};

static_assert(sizeof(DBR_IntList) == 4);

// A handle that owns one interface node (null = invalid).
class GEODRA_API ODB_Container {
public:
    ODB_Container() = default;
    explicit ODB_Container(DBR_IntNode* node) : node_(node) {}
    ODB_Container(const ODB_Container&) = delete;
    ODB_Container& operator=(const ODB_Container&) = delete;
    virtual ~ODB_Container() { Invalidate(); }

    int IsValid() const { return node_ != nullptr; }
    DBR_IntNode* GetPtr() const { return node_; }
    DBR_IntNode* operator->() const { return node_; }
    bool operator==(const ODB_Container& other) const { return node_ == other.node_; }
    // Takes ownership of the node after deleting the one held.
    ODB_Container& operator=(DBR_IntNode& node);
    void Invalidate();

    // Every operation below requires a valid container.
    void Draw() { node_->Draw(GetType()); }
    void Redraw(SYS_Box* box) { node_->Redraw(box, GetType()); }
    void Erase() { node_->Erase(GetType()); }
    void Highlight() { node_->Highlight(GetType()); }
    void Unhighlight() { node_->Unhighlight(GetType()); }
    void Light() { node_->Light(GetType()); }
    void Unlight() { node_->Unlight(GetType()); }
    void Unselect() { node_->Unselect(GetType()); }
    int Select(int32_t on) { return node_->Select(on, GetType()); }
    void SetErased(int on) { node_->SetErased(on, GetType()); }
    int SetHighlighted(int on) { return node_->SetHighlighted(on, GetType()); }
    int SetLighted(int on) { return node_->SetLighted(on, GetType()); }
    int SetSelected(int on) { return node_->SetSelected(on, GetType()); }
    void SetPickPoint(SYS_Point* point) { node_->SetPickPoint(point, GetType()); }
    void Move(SYS_Point& offset, int redraw) { node_->Move(offset, redraw, GetType()); }
    int IsErased() { return node_->IsErased(GetType()); }
    int IsHighlighted() { return node_->IsHighlighted(GetType()); }
    int IsLighted() { return node_->IsLighted(GetType()); }
    int IsSelected() { return node_->IsSelected(GetType()); }
    void Flip() {}
    void Rotate() {}
    int32_t GetType() { return node_->GetType(); }

private:
    DBR_IntNode* node_ = nullptr;
};

// A node holding a point in database units; deleted with its object's list.
class GEODRA_API SDB_PickPoint : public DBR_IntNode {
public:
    static constexpr int kKey = 10000;

    SDB_PickPoint() = default;
    explicit SDB_PickPoint(const SYS_Point& point) : point_(point) {}

    int OnDelete() override { return 1; }
    void* OnGetUserData(int key) override { return key == kKey ? &point_ : nullptr; }
    int OnSetUserData(int key, void* value) override;
    const SYS_Point& GetPoint() const { return point_; }

private:
    SYS_Point point_;
};
