#pragma once
// The voids of an outline, as SAS_Areas::LinkVoids ties them: the node after the outline in its
// ring is a group (kind 6) whose items are the outline's voids, in list order.
#include <cstdint>

#include "geodra/geodra_api.h"

struct DB_GeomGroup;
struct DBD_GeomHdr;
struct SYS_GeomNode;

class GEODRA_API IslandIter {
public:
    // 1 when the node after the outline in its ring is a group: the walk is set on its items;
    // 0 otherwise (no group, or a null outline), and the walk is empty.
    int SetStart(DBD_GeomHdr* outline);
    // The next void (every item of the group, the first included); 0 at the end.
    int NextIsland(DBD_GeomHdr** island);
    // The node of the void returned last (the node after the outline after SetStart).
    const SYS_GeomNode* CurrentNode() const { return node_; }

private:
    DB_GeomGroup* group_ = nullptr;
    int32_t next_ = 0;
    const SYS_GeomNode* node_ = nullptr;
};
