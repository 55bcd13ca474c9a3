#include "geodra/sdb/scc_grf.h"

SCC_GrfEdge* SCC_GrfNode::GetNext(const SCC_GrfEdge* edge) const
{
    if (!edge)
        return first_;
    if (edge->node0_ != this && edge->node1_ != this)
        return first_;
    return edge->NextAt(this);
}

SCC_GrfEdge* SCC_GrfNode::GetLast() const
{
    SCC_GrfEdge* last = nullptr;
    for (SCC_GrfEdge* edge = first_; edge; edge = edge->NextAt(this))
        last = edge;
    return last;
}

int SCC_GrfNode::GetAdjacentNumber() const
{
    int count = 0;
    for (SCC_GrfEdge* edge = first_; edge; edge = edge->NextAt(this))
        ++count;
    return count;
}

int SCC_GrfNode::GetNextAdjacent(SCC_GrfEdge*& edge, SCC_GrfNode*& other) const
{
    edge = GetNext(edge);
    other = edge ? edge->GetAnotherNode(this) : nullptr;
    return edge ? 1 : 0;
}

void SCC_GrfNode::Append(SCC_GrfEdge* edge)
{
    edge->linkAt(this) = nullptr;
    SCC_GrfEdge* last = GetLast();
    if (last)
        last->linkAt(this) = edge;
    else
        first_ = edge;
}

int SCC_GrfNode::Exclude(SCC_GrfEdge* edge)
{
    if (first_ == edge) {
        first_ = edge->NextAt(this);
        return 1;
    }
    for (SCC_GrfEdge* at = first_; at; at = at->NextAt(this)) {
        if (at->NextAt(this) == edge) {
            at->linkAt(this) = edge->NextAt(this);
            break;
        }
    }
    return 1;
}

SCC_Grf::SCC_Grf(int nodeStep, int edgeStep)
{
    nodes_.Init(nodeStep > 1 ? nodeStep : 10);
    edges_.Init(edgeStep > 1 ? edgeStep : 10);
}

SCC_Grf::~SCC_Grf()
{
    for (int i = 0; i < nodes_.GetCount(); ++i)
        delete GetNode(i);
    for (int i = 0; i < edges_.GetCount(); ++i)
        delete GetEdge(i);
}

SCC_GrfNode* SCC_Grf::AddNode(void* node)
{
    auto* record = new SCC_GrfNode(node);
    if (!nodes_.Create(record)) {
        delete record;
        return nullptr;
    }
    ++nodeCount_;
    return record;
}

SCC_GrfNode* SCC_Grf::IncludeNode(void* node)
{
    SCC_GrfNode* found = GetGRHNode(node);
    return found ? found : AddNode(node);
}

SCC_GrfEdge* SCC_Grf::link(SCC_GrfEdge* edge, SCC_GrfNode* a, SCC_GrfNode* b, double weight)
{
    if (!a || !b || !edges_.Create(edge)) {
        delete edge;
        return nullptr;
    }
    edge->node0_ = a;
    edge->node1_ = b;
    edge->weight_ = weight;
    a->Append(edge);
    if (b != a)
        b->Append(edge);
    ++edgeCount_;
    return edge;
}

SCC_GrfEdge* SCC_Grf::AddEdge(void* edge, void* a, void* b, double weight)
{
    SCC_GrfNode* nodeA = IncludeNode(a);
    SCC_GrfNode* nodeB = a == b ? nodeA : IncludeNode(b);
    return link(new SCC_GrfEdge(edge), nodeA, nodeB, weight);
}

SCC_GrfEdge* SCC_Grf::AddEdge(void* edge, void* a, void* b, double weight, SCC_GrfNode*& nodeA, SCC_GrfNode*& nodeB)
{
    if (!nodeA)
        nodeA = AddNode(a);
    if (!nodeB)
        nodeB = AddNode(b);
    return link(new SCC_GrfEdge(edge), nodeA, nodeB, weight);
}

SCC_GrfEdge* SCC_Grf::IncludeEdge(void* edge, void* a, void* b, double weight)
{
    SCC_GrfEdge* found = GetGRHEdge(edge);
    return found ? found : AddEdge(edge, a, b, weight);
}

SCC_GrfNode* SCC_Grf::GetGRHNode(const void* node) const
{
    for (int i = 0; i < nodes_.GetCount(); ++i)
        if (GetNode(i)->node_ == node)
            return GetNode(i);
    return nullptr;
}

SCC_GrfEdge* SCC_Grf::GetGRHEdge(const void* edge) const
{
    for (int i = 0; i < edges_.GetCount(); ++i)
        if (GetEdge(i)->edge_ == edge)
            return GetEdge(i);
    return nullptr;
}

int SCC_Grf::ExcludeNode(void* node)
{
    SCC_GrfNode* record = GetGRHNode(node);
    if (!record || record->first_)
        return 0;
    for (int i = 0; i < nodes_.GetCount(); ++i)
        if (GetNode(i) == record) {
            nodes_.Delete(i, 1);
            break;
        }
    delete record;
    --nodeCount_;
    return 1;
}

int SCC_Grf::ExcludeNodeWithEdges(void* node)
{
    SCC_GrfNode* record = GetGRHNode(node);
    if (!record)
        return 0;
    while (record->first_)
        ExcludeEdge(record->first_->edge_);
    return ExcludeNode(node);
}

int SCC_Grf::ExcludeEdge(void* edge)
{
    SCC_GrfEdge* record = GetGRHEdge(edge);
    if (!record)
        return 0;
    record->node0_->Exclude(record);
    if (record->node1_ != record->node0_)
        record->node1_->Exclude(record);
    for (int i = 0; i < edges_.GetCount(); ++i)
        if (GetEdge(i) == record) {
            edges_.Delete(i, 1);
            break;
        }
    delete record;
    --edgeCount_;
    return 1;
}

void SCC_Grf::ClearStatus()
{
    for (int i = 0; i < nodes_.GetCount(); ++i)
        GetNode(i)->ClearStatus();
    for (int i = 0; i < edges_.GetCount(); ++i)
        GetEdge(i)->ClearStatus();
    frontFirst_ = frontLast_ = nullptr;
}

SCC_GrfNode* SCC_Grf::GetFirstUncoveredNode() const
{
    for (int i = 0; i < nodes_.GetCount(); ++i)
        if (!GetNode(i)->GetCoveredStatus())
            return GetNode(i);
    return nullptr;
}

SCC_GrfEdge* SCC_Grf::GetFirstUncoveredEdge() const
{
    for (int i = 0; i < edges_.GetCount(); ++i)
        if (!GetEdge(i)->GetCoveredStatus())
            return GetEdge(i);
    return nullptr;
}

SCC_GrfNode* SCC_Grf::GetFirstUncoveredSource() const
{
    for (int i = 0; i < nodes_.GetCount(); ++i)
        if (GetNode(i)->GetSourceStatus() && !GetNode(i)->GetCoveredStatus())
            return GetNode(i);
    return nullptr;
}

void SCC_Grf::IncludeInFront(SCC_GrfNode* node)
{
    node->nextFront_ = nullptr;
    if (frontLast_)
        frontLast_->nextFront_ = node;
    else
        frontFirst_ = node;
    frontLast_ = node;
    node->SetCoveredStatus(1);
}

SCC_GrfNode* SCC_Grf::GetAndExcludeFirstFront()
{
    SCC_GrfNode* node = frontFirst_;
    if (!node)
        return nullptr;
    frontFirst_ = node->nextFront_;
    if (!frontFirst_)
        frontLast_ = nullptr;
    node->nextFront_ = nullptr;
    return node;
}

int SCC_Grf::MarkIsland(SCC_GrfNode* node)
{
    if (!node || node->GetCoveredStatus())
        return 0;
    IncludeInFront(node);
    int count = 0;
    while (SCC_GrfNode* at = GetAndExcludeFirstFront()) {
        ++count;
        for (SCC_GrfEdge* edge = at->first_; edge; edge = edge->NextAt(at)) {
            SCC_GrfNode* other = edge->GetAnotherNode(at);
            if (!other->GetCoveredStatus())
                IncludeInFront(other);
        }
    }
    return count;
}

int SCC_Grf::IsConnectable()
{
    if (edgeCount_ == 0)
        return 0;
    ClearStatus();
    MarkIsland(GetNode(0));
    return GetFirstUncoveredNode() ? 0 : 1;
}

int SCC_Grf::FindLoops(CVC_ArrayPtr& loops)
{
    if (edgeCount_ == 0)
        return 0;
    SCC_GrfNode* start = GetNode(0);
    IncludeInFront(start);
    start->SetSourceStatus(1);
    while (SCC_GrfNode* at = GetAndExcludeFirstFront()) {
        for (SCC_GrfEdge* edge = at->first_; edge; edge = edge->NextAt(at)) {
            if (edge == at->prevWave_)
                continue;
            SCC_GrfNode* other = edge->GetAnotherNode(at);
            if (!other->GetCoveredStatus()) {
                IncludeInFront(other);
                other->prevWave_ = edge;
            } else {
                loops.Create(edge->edge_);
            }
        }
    }
    return 0;
}
