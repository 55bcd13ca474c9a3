#pragma once
// A small undirected multigraph over caller objects (untyped node and edge pointers), with status
// bits, weights, a breadth-first wave front, and three traversals: the island of a node, whether
// the graph is connected, and the edges that close cycles.
//
// A node's edge list is threaded through the edges: from the node's first edge, each edge's "next"
// link on the side where this node is its end leads on. A loop edge (both ends one node) is in
// its node's list once. The graph owns its node and edge records, never the caller's objects.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/cvc_array.h"

class SCC_GrfEdge;

class GEODRA_API SCC_GrfNode {
public:
    void* GetNode() const { return node_; }
    SCC_GrfEdge* GetFirst() const { return first_; }
    SCC_GrfEdge* GetPrevWaveEdge() const { return prevWave_; }
    void SetPrevWaveEdge(SCC_GrfEdge* edge) { prevWave_ = edge; }
    SCC_GrfEdge* GetNextWaveEdge() const { return nextWave_; }
    void SetNextWaveEdge(SCC_GrfEdge* edge) { nextWave_ = edge; }
    double GetWaveWeight() const { return weight_; }
    void SetWaveWeight(double weight) { weight_ = weight; }
    SCC_GrfNode* GetNextFrontNode() const { return nextFront_; }

    void ClearStatus() { status_ = 0, nextFront_ = nullptr; }
    int GetTargetStatus() const { return bit(0); }
    int GetSourceStatus() const { return bit(1); }
    int GetCoveredStatus() const { return bit(2); }
    int GetColorStatus() const { return bit(3); }
    int GetWork1Status() const { return bit(4); }
    void SetTargetStatus(int on) { setBit(0, on); }
    void SetSourceStatus(int on) { setBit(1, on); }
    void SetCoveredStatus(int on) { setBit(2, on); }
    void SetColorStatus(int on) { setBit(3, on); }
    void SetWork1Status(int on) { setBit(4, on); }

    // The first edge for null; else the edge after the given one in this node's list (null after
    // the last; the first edge when the given edge does not touch this node).
    SCC_GrfEdge* GetNext(const SCC_GrfEdge* edge) const;
    SCC_GrfEdge* GetNextInCircle(const SCC_GrfEdge* edge) const { return GetNext(edge); }
    SCC_GrfEdge* GetLast() const;
    int GetAdjacentNumber() const;
    // Steps edge with GetNext; 1 and the edge's other end, or 0 and null after the last edge.
    int GetNextAdjacent(SCC_GrfEdge*& edge, SCC_GrfNode*& other) const;

private:
    friend class SCC_Grf;
    explicit SCC_GrfNode(void* node) : node_(node) {}
    void SetFirst(SCC_GrfEdge* edge) { first_ = edge; }
    int Exclude(SCC_GrfEdge* edge);
    void Append(SCC_GrfEdge* edge);
    int bit(int n) const { return (status_ >> n) & 1; }
    void setBit(int n, int on) { status_ = static_cast<uint8_t>((status_ & ~(1u << n)) | (unsigned(on & 1) << n)); }

    void* node_;
    SCC_GrfEdge* first_ = nullptr;
    SCC_GrfEdge* prevWave_ = nullptr;
    SCC_GrfEdge* nextWave_ = nullptr;
    SCC_GrfNode* nextFront_ = nullptr;
    double weight_ = 0.0;
    uint8_t status_ = 0;
};

class GEODRA_API SCC_GrfEdge {
public:
    void* GetEdge() const { return edge_; }
    double GetWeight() const { return weight_; }
    void SetWeight(double weight) { weight_ = weight; }
    void GetNodes(SCC_GrfNode*& node0, SCC_GrfNode*& node1) const { node0 = node0_, node1 = node1_; }
    SCC_GrfNode* GetNode(int which) const { return which ? node1_ : node0_; }
    // Node 0 when the argument is node 1 and not node 0; node 1 otherwise.
    SCC_GrfNode* GetAnotherNode(const SCC_GrfNode* node) const { return node == node1_ && node != node0_ ? node0_ : node1_; }
    // The link that follows this edge in the given end's list.
    SCC_GrfEdge* NextAt(const SCC_GrfNode* node) const { return node == node0_ ? next0_ : next1_; }

    void ClearStatus() { status_ = 0; }
    int GetCoveredStatus() const { return status_ & 1; }
    int GetColorStatus() const { return (status_ >> 1) & 1; }
    int GetWork1Status() const { return (status_ >> 2) & 1; }
    void SetCoveredStatus(int on) { setBit(0, on); }
    void SetColorStatus(int on) { setBit(1, on); }
    void SetWork1Status(int on) { setBit(2, on); }

private:
    friend class SCC_Grf;
    friend class SCC_GrfNode;
    explicit SCC_GrfEdge(void* edge) : edge_(edge) {}
    void setBit(int n, int on) { status_ = static_cast<uint8_t>((status_ & ~(1u << n)) | (unsigned(on & 1) << n)); }
    SCC_GrfEdge*& linkAt(const SCC_GrfNode* node) { return node == node0_ ? next0_ : next1_; }

    void* edge_;
    SCC_GrfNode* node0_ = nullptr;
    SCC_GrfNode* node1_ = nullptr;
    SCC_GrfEdge* next0_ = nullptr;
    SCC_GrfEdge* next1_ = nullptr;
    double weight_ = 0.0;
    uint8_t status_ = 0;
};

class GEODRA_API SCC_Grf {
public:
    SCC_Grf(int nodeStep, int edgeStep); // a step of 1 or less grows by 10
    SCC_Grf(const SCC_Grf&) = delete;
    SCC_Grf& operator=(const SCC_Grf&) = delete;
    ~SCC_Grf();

    SCC_GrfNode* AddNode(void* node);
    SCC_GrfNode* IncludeNode(void* node);
    SCC_GrfEdge* AddEdge(void* edge, void* a, void* b, double weight);
    SCC_GrfEdge* AddEdge(void* edge, void* a, void* b, double weight, SCC_GrfNode*& nodeA, SCC_GrfNode*& nodeB);
    SCC_GrfEdge* IncludeEdge(void* edge, void* a, void* b, double weight);
    SCC_GrfNode* GetGRHNode(const void* node) const;
    SCC_GrfEdge* GetGRHEdge(const void* edge) const;
    SCC_GrfNode* GetNode(int index) const { return static_cast<SCC_GrfNode*>(nodes_.Get(index)); }
    SCC_GrfEdge* GetEdge(int index) const { return static_cast<SCC_GrfEdge*>(edges_.Get(index)); }
    int GetNodeCount() const { return nodeCount_; }
    int GetEdgeCount() const { return edgeCount_; }
    int ExcludeNode(void* node);
    int ExcludeNodeWithEdges(void* node);
    int ExcludeEdge(void* edge);

    void ClearStatus();
    SCC_GrfNode* GetFirstUncoveredNode() const;
    SCC_GrfEdge* GetFirstUncoveredEdge() const;
    SCC_GrfNode* GetFirstUncoveredSource() const;
    int MarkIsland(SCC_GrfNode* node);
    int IsConnectable();
    // Appends the caller's pointer of every edge that closes a cycle in node 0's island (once from
    // each end; a loop edge once). Statuses are the caller's to clear first. Always 0.
    int FindLoops(CVC_ArrayPtr& loops);

private:
    SCC_GrfEdge* link(SCC_GrfEdge* edge, SCC_GrfNode* a, SCC_GrfNode* b, double weight);
    void IncludeInFront(SCC_GrfNode* node);
    SCC_GrfNode* GetAndExcludeFirstFront();

    int32_t nodeCount_ = 0;
    CVC_ArrayPtr nodes_;
    int32_t edgeCount_ = 0;
    CVC_ArrayPtr edges_;
    SCC_GrfNode* frontFirst_ = nullptr;
    SCC_GrfNode* frontLast_ = nullptr;
};
