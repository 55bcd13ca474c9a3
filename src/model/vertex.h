#pragma once
// Vertex lists: the paths and outlines of lines, polygons, voids, strokes and clipping results.
//
// A vertex list is a counted header (SList) over vertices that form a ring: the last vertex
// links back to the first, and each vertex's position byte says whether it is the first (0),
// an inner (2), the last (1) or the only (4) vertex, so that walking forward stops at the end and
// walking backward goes round the ring. Invariants of a list of n vertices: count = n; n = 1: the
// vertex has position 4 and links to itself; n >= 2: the first has position 0, the last 1, the
// others 2, and the last links to the first. An empty list has head, tail and count 0.
//
// Coincidence: two points coincide when their x and their y each differ by at most 1.
//
// Memory: vertices of the ordinary family come from the ending design-data allocator (counted in
// the data total); the temporary family takes vertices and headers from the temporary heap (the
// font total) and can run short (null). A vertex belongs to one list at a time.
#include <cstdint>
#include <cstring>

#include "core/asan_build.h"
#include "model/geom_types.h"
#include "model/list.h"

struct Item;
struct Vertex;
struct Workspace;

enum VertexPosition : uint8_t {
    kVtxFirst = 0,
    kVtxLast = 1,
    kVtxInner = 2,
    kVtxOnly = 4,
};

// Flag byte: bit 7 the mark (selection; cleared when the vertex is removed), bit 6 the teardrop
// mark (on the first vertex of a line); bits 0-5 belong to the algorithm working on the list.
constexpr uint8_t kVtxMark = 0x80;
constexpr uint8_t kVtxTeardrop = 0x40;

// The link to the next vertex, held in six bytes so that a vertex fills 16 instead of 24: a
// design's vertices are most of its memory. User-space addresses on the systems we build for fit
// in 48 bits (Linux hands out higher ones only when asked to); where vertices are allocated it
// is checked. A link reads and writes like the pointer it holds.
class VtxLink {
public:
    VtxLink() = default;
    VtxLink(Vertex* v) { set(v); } // NOLINT(google-explicit-constructor): it stands for a pointer
    VtxLink& operator=(Vertex* v)
    {
        set(v);
        return *this;
    }
    operator Vertex*() const { return get(); } // NOLINT(google-explicit-constructor)
    Vertex* operator->() const { return get(); }

    // Whether an address can be held: the allocators check each vertex they hand out.
    static bool Holds(const void* p) { return (reinterpret_cast<uintptr_t>(p) >> 48) == 0; }

private:
    Vertex* get() const
    {
        uint32_t low;
        std::memcpy(&low, &parts_[1], sizeof low);
        uint64_t bits = low;
        if constexpr (sizeof(uintptr_t) > 4)
            bits |= static_cast<uint64_t>(parts_[0]) << 32;
        return reinterpret_cast<Vertex*>(static_cast<uintptr_t>(bits));
    }
    void set(Vertex* v)
    {
        const uint64_t bits = reinterpret_cast<uintptr_t>(v);
        const auto low = static_cast<uint32_t>(bits);
        std::memcpy(&parts_[1], &low, sizeof low);
        parts_[0] = static_cast<uint16_t>(bits >> 32);
#if defined(TRAZEL_ADDRESS_SANITIZER)
        whole_ = v;
#endif
    }

    uint16_t parts_[3]; // the address's bits 32-47, then bits 0-31
#if defined(TRAZEL_ADDRESS_SANITIZER)
    // The leak checker finds what is reachable by whole pointers: a sanitizer build keeps the
    // address once more, whole, never read, so that it sees the vertices a list links.
    Vertex* whole_;
#endif
};

struct Vertex {
    int32_t x;
    int32_t y;
    uint8_t flag;
    uint8_t position;
    VtxLink next; // the last vertex links to the first
};
#if !defined(TRAZEL_ADDRESS_SANITIZER)
static_assert(sizeof(Vertex) == 16, "a vertex fills one 16-byte pool node");
#endif

// Crossing record of a crossing list (an SList whose records link themselves).
struct VtxCross {
    int32_t x;
    int32_t y;
    Vertex* vertexA; // the vertex of the first outline at which the crossing lies
    Vertex* vertexB; // the vertex of the second outline
    int32_t tag;     // the caller's
    VtxCross* next;
    VtxCross* previous;
};

inline Vertex* Vtx_First(const SList* list) { return list ? static_cast<Vertex*>(list->head) : nullptr; }
inline Vertex* Vtx_Last(const SList* list) { return list ? static_cast<Vertex*>(list->tail) : nullptr; }

// Walking and reading; a null vertex gives null or 0.
Vertex* Vtx_Next(const Vertex* v); // null for the last or only vertex
Vertex* Vtx_Prev(const Vertex* v); // null for the first or only vertex; walks round the ring
GeomPoint Vtx_GetPoint(const Vertex* v);
void Vtx_GetPointAndFlag(const Vertex* v, GeomPoint* point, uint8_t* flag); // v must not be null
uint8_t Vtx_GetFlag(const Vertex* v);
// The neighbour with its point and flag; the outputs are untouched when there is none.
Vertex* Vtx_PrevPointOf(const Vertex* v, GeomPoint* point, uint8_t* flag);
Vertex* Vtx_NextPointOf(const Vertex* v, GeomPoint* point, uint8_t* flag);
int Vtx_ListCount(const SList* list); // -1 for a null list
int Vtx_HasTeardrop(const Vertex* v);
// The box of the vertices from `from` on (all when null): the zero box for a null list or one of
// fewer than two vertices, the empty box when `from` is not in the list.
Box* Vtx_ListExtents(Box* out, const SList* list, const Vertex* from);
int Vtx_Contains(const SList* list, const Vertex* v);
// Every vertex of the list lies on one line, or in one place (an empty list too): as an outline it
// encloses nothing. Exact anywhere in the coordinate range.
bool Vtx_AllInLine(const SList* list);

// Changing one vertex (null-safe; each returns the vertex).
Vertex* Vtx_Set(Vertex* v, int32_t x, int32_t y, uint8_t flag);
Vertex* Vtx_SetPoint(Vertex* v, int32_t x, int32_t y);
Vertex* Vtx_SetFlag(Vertex* v, uint8_t flag);
Vertex* Vtx_Offset(Vertex* v, int32_t dx, int32_t dy);
Vertex* Vtx_SetTeardrop(Vertex* v);

// Building and editing.
// A new unlinked vertex (position 4, linked to itself) with the point and flag of v; null for null.
Vertex* Vtx_Clone(const Vertex* v);
void Vtx_Free(Vertex* v);
// Appends a new vertex unless flag is 0 and the point equals the last vertex's exactly; returns
// the new vertex, or the last one when nothing was appended. Null for a null list.
Vertex* Vtx_Append(SList* list, int32_t x, int32_t y, uint8_t flag);
// Appends with merging: -1 the point was dropped (it coincides with an unflagged last vertex, or
// Vtx_Append dropped it), 0 it moved the last vertex (straight runs keep only their ends), 1 it
// was appended.
int Vtx_AppendExtend(SList* list, int32_t x, int32_t y, uint8_t flag);
void Vtx_LinkLast(SList* list, Vertex* v); // links an allocated vertex at the end
// Inserts the point after v unless v's predecessor, v or its successor coincides with it (that
// vertex then takes the flag); appends when v is the last. Returns the vertex for the point.
Vertex* Vtx_InsertNear(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag);
// Inserts the point before v (before the first vertex when v is null) unless v's predecessor or v
// coincides; on an empty list it appends. Null for a null list.
Vertex* Vtx_InsertBefore(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag);
// Unlinks v (clearing its mark) and frees it unless keep is non-zero; returns the vertex that
// followed it. A vertex that is not in the list changes nothing and gives null.
Vertex* Vtx_Remove(SList* list, Vertex* v, int keep);
// Frees, in one walk, every vertex whose place in the list (0 the first) is marked in drop; places
// at or past n are kept. Returns how many went.
int32_t Vtx_RemoveMarkedPlaces(SList* list, const uint8_t* drop, int32_t n);
// Frees every vertex and empties the header, freeing it too when asked; 0 for a null list.
int Vtx_FreeList(SList* list, int freeHeader);
SList* Vtx_Reverse(SList* list); // in place; fewer than two vertices are unchanged
void Vtx_Recount(SList* list);
void Vtx_CloseRing(SList* list); // the last vertex takes the point and flag of the first
// A new list of the vertices after v, the old list ending at v; null when v is the last vertex.
SList* Vtx_SplitAfter(SList* list, Vertex* v);
// As Vtx_SplitAfter, the new list starting with a copy of v; null when v is the first or last.
SList* Vtx_SplitAfterCopy(SList* list, Vertex* v);
// Cuts the list at v. v first: v is freed and the list returned (null when fewer than two
// vertices are left). v last: v is freed, null. v inner: the list ends at v and a new list of the
// vertices after v is returned (freed, and null, when it has fewer than two vertices).
SList* Vtx_SplitAt(SList* list, Vertex* v);
// Appends the vertices of the second list to the first and empties the second header; a last
// vertex of the first equal to the second's first (point and flag) is dropped. Returns 0.
int Vtx_Join(SList* first, SList* second);
int Vtx_JoinAndFree(SList* first, SList* second);      // and frees the second header
int Vtx_JoinFrontAndFree(SList* first, SList* second); // first = second's vertices, then its own
// Removes every plain (flag 0) vertex that lies on its predecessor, as an append would have. With
// box given, the box of the vertices kept is put there (left as it was for an empty list).
void Vtx_DropRepeats(SList* list, Box* box = nullptr);
// Removes and frees every vertex whose flag equals the value; with fewer than two left frees the
// list and sets *list to null.
void Vtx_RemoveFlagged(SList** list, uint8_t flagValue);
// A new list of five unflagged vertices round the box: (xmin, ymin), (xmin, ymax), (xmax, ymax),
// (xmax, ymin), (xmin, ymin).
SList* Vtx_ListFromBox(Box box);

// Vertex edits inside items, journalled with the item's vertex kind (9 a line, 30 a polygon
// outline, 32 a void outline, given as the item with a parent polygon); the second link of the
// entry is the item. The item list argument is not read. An item of any other kind is edited
// without journalling.
Vertex* Vtx_PlaceNear(Workspace* w, SList* items, Item* item, Item* parent, SList* list, Vertex* v, int32_t x,
                      int32_t y, uint8_t flag);
Vertex* Vtx_DeleteFromItem(Workspace* w, SList* items, Item* item, Item* parent, SList* list, Vertex* v);
// Journal replay. `after` is the vertex that follows v in the list after the link (null when v is
// or becomes the last); neither allocates or frees.
void Vtx_Relink(SList* list, Vertex* v, Vertex* before, Vertex* after);
void Vtx_Unlink(SList* list, Vertex* v, Vertex* before, Vertex* after);

// Temporary family: same rules, vertices and headers from the temporary heap.
SList* Vtx_NewTempList();
Vertex* Vtx_AppendTemp(SList* list, int32_t x, int32_t y, uint8_t flag);
// Inserts after v without the coincidence checks (appends when v is the last); null when short.
Vertex* Vtx_InsertAfterTemp(SList* list, Vertex* v, int32_t x, int32_t y, uint8_t flag);
Vertex* Vtx_RemoveTemp(SList* list, Vertex* v, int keep);
void Vtx_FreeTempList(SList* list);
void Vtx_FreeTemp(Vertex* v);

// Crossing lists.
VtxCross* Vtx_CrossAppend(SList* list, int32_t tag, int32_t x, int32_t y, Vertex* vertexA, Vertex* vertexB);
VtxCross* Vtx_CrossRemove(SList* list, VtxCross* record); // frees it; returns the next record
void Vtx_CrossFreeList(SList* list);                      // every record and the header
void Vtx_CrossGet(const VtxCross* record, int32_t* tag, GeomPoint* point, Vertex** vertexA, Vertex** vertexB);
