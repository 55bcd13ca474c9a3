// The three-operand area builder: the map of the first, second and third operand's coverage
// (AreaData::CoverPieces), every piece that the mark rule picks handed to the receiver in
// X-monotone chains with the flags of the operand and side it separates.
//
// Glossary.
//   Counts of a piece: its own steps and the coverage just above it (the sums, the guard's bases
//     added) in a SAS_Seg's counters; the piece below it holds the sums less the steps. Above
//     means left of a vertical piece, which runs upward.
//   Marked piece: one that MarkedSW picks; its flags are the ChainFlags of its counts.
//   Chain: marked pieces end to end towards larger x (upward along a vertical). A chain goes on
//     at a point only where it is the one marked piece that ends there, exactly one marked piece
//     starts there and the two have the same flags; elsewhere the chains that end there end and
//     each piece that starts there starts one of its own.
//   Arc run: consecutive chords of one circle the same way round in a chain give one arc corner
//     with the circle's centre and radius, when the run spans more than 4 units in x; a chord
//     across the circle's horizontal diameter stays straight (an arc there turns back in x).
#include <algorithm>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_area_feed.h"
#include "geodra/sas/sas_proc.h"
#include "geodra/sdb/sdb_records.h"

namespace {

struct Marked {
    int32_t piece;
    uint32_t flags;
};

bool ptLess(const SYS_Point& p, const SYS_Point& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

void countsOf(const SasPiece& p, const int32_t bases[3], SAS_Seg& piece, SAS_Seg& below)
{
    piece.step1 = int16_t(p.step[0]), piece.step2 = int16_t(p.step[1]), piece.step3 = int16_t(p.step[2]);
    piece.sum1 = int16_t(p.above[0] + bases[0]), piece.sum2 = int16_t(p.above[1] + bases[1]);
    piece.sum3 = int16_t(p.above[2] + bases[2]);
    below.sum1 = int16_t(piece.sum1 - piece.step1), below.sum2 = int16_t(piece.sum2 - piece.step2);
    below.sum3 = int16_t(piece.sum3 - piece.step3);
}

// The marked pieces with their flags, by their start (then as the map gave them).
std::vector<Marked> markPieces(const std::vector<SasPiece>& pieces, const int32_t bases[3])
{
    std::vector<Marked> marked;
    SAS_Seg piece, below;
    for (size_t i = 0; i < pieces.size(); ++i) {
        countsOf(pieces[i], bases, piece, below);
        if (UPD_Proc::MarkedSW(below, piece, pieces[i].extra))
            marked.push_back({int32_t(i), SasAreaLists::ChainFlags(piece, pieces[i].extra)});
    }
    return marked;
}

// By marked piece, the one its chain goes on by; -1 where the chain ends.
std::vector<int32_t> chainLinks(const std::vector<SasPiece>& pieces, const std::vector<Marked>& marked,
                                const std::vector<SYS_Point>& stops)
{
    std::vector<SYS_Point> ends;
    ends.reserve(marked.size());
    for (const Marked& m : marked) ends.push_back(pieces[size_t(m.piece)].to);
    std::sort(ends.begin(), ends.end(), ptLess);
    auto startsBefore = [&](const Marked& m, const SYS_Point& p) { return ptLess(pieces[size_t(m.piece)].from, p); };
    auto startsAfter = [&](const SYS_Point& p, const Marked& m) { return ptLess(p, pieces[size_t(m.piece)].from); };
    std::vector<int32_t> next(marked.size(), -1);
    for (size_t i = 0; i < marked.size(); ++i) {
        const SYS_Point& at = pieces[size_t(marked[i].piece)].to;
        const auto arriving = std::equal_range(ends.begin(), ends.end(), at, ptLess);
        if (arriving.second - arriving.first != 1 || std::binary_search(stops.begin(), stops.end(), at, ptLess)) continue;
        const auto s0 = std::lower_bound(marked.begin(), marked.end(), at, startsBefore);
        const auto s1 = std::upper_bound(s0, marked.end(), at, startsAfter);
        if (s1 - s0 == 1 && s0->flags == marked[i].flags) next[i] = int32_t(s0 - marked.begin());
    }
    return next;
}

bool acrossDiameter(const SasPiece& p)
{
    return (int64_t(p.from.y) - p.centre.y) * (int64_t(p.to.y) - p.centre.y) < 0;
}
bool arcPiece(const SasPiece& p) { return p.radius != 0 && !acrossDiameter(p); }
bool sameArc(const SasPiece& a, const SasPiece& b)
{
    return arcPiece(b) && a.centre == b.centre && a.radius == b.radius;
}

// Drops the corners where a chain runs straight on.
void dropStraightOn(SasGeom& chain)
{
    std::vector<SasCorner> kept;
    for (const SasCorner& c : chain.corners) {
        const size_t n = kept.size();
        if (n >= 2 && !kept[n - 1].arc && !kept[n - 2].arc) {
            const SYS_Point &l = kept[n - 2].p, &m = kept[n - 1].p;
            const __int128 turn = __int128(int64_t(m.x) - l.x) * (int64_t(c.p.y) - l.y) -
                                  __int128(int64_t(m.y) - l.y) * (int64_t(c.p.x) - l.x);
            if (turn == 0) kept.pop_back();
        }
        kept.push_back(c);
    }
    chain.corners.swap(kept);
}

// The chain of marked pieces, end to end.
SasGeom chainOf(const std::vector<const SasPiece*>& run)
{
    SasGeom chain;
    for (size_t i = 0; i < run.size();) {
        const SasPiece& first = *run[i];
        size_t j = i + 1;
        if (arcPiece(first))
            while (j < run.size() && sameArc(first, *run[j])) ++j;
        if (arcPiece(first) && int64_t(run[j - 1]->to.x) - first.from.x > 4) {
            chain.corners.push_back({first.from, first.centre, first.radius, true});
        } else {
            for (size_t k = i; k < j; ++k) chain.corners.push_back({run[k]->from, {}, 0, false});
        }
        i = j;
    }
    chain.corners.push_back({run.back()->to, {}, 0, false});
    dropStraightOn(chain);
    return chain;
}

void writeChains(const std::vector<SasPiece>& pieces, const std::vector<Marked>& marked, SasAreaLists& receiver,
                 const std::vector<SYS_Point>& stops = {})
{
    const std::vector<int32_t> next = chainLinks(pieces, marked, stops);
    std::vector<char> continues(marked.size(), 0);
    for (int32_t k : next)
        if (k >= 0) continues[size_t(k)] = 1;
    std::vector<const SasPiece*> run;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (continues[i]) continue;
        run.clear();
        for (int32_t k = int32_t(i); k >= 0; k = next[size_t(k)]) run.push_back(&pieces[size_t(marked[size_t(k)].piece)]);
        receiver.WriteChain3(chainOf(run), marked[i].flags);
    }
}

std::vector<Marked> byStart(const std::vector<SasPiece>& pieces, std::vector<Marked> marked)
{
    std::stable_sort(marked.begin(), marked.end(), [&](const Marked& u, const Marked& v) {
        return ptLess(pieces[size_t(u.piece)].from, pieces[size_t(v.piece)].from);
    });
    return marked;
}

// A swept geometry into the engine: by its marks the second, else the first, else the third
// operand, else a line of no operand; with its extra code.
void feedGeometry(AreaData& engine, DBD_GeomHdr* header)
{
    const uint32_t marks = header->data->dataFlags;
    int operand = 0, side = 1;
    bool ofOperand = sasfeed::OperandOfMarks(marks, true, operand, side);
    if (!ofOperand && (marks & (SasAreaLists::kThirdPos | SasAreaLists::kThirdNeg)))
        operand = 2, side = (marks & SasAreaLists::kThirdPos) ? 1 : -1, ofOperand = true;
    const SasGeom g = sasfeed::EngineGeom(header, side);
    engine.SetExtra(uint8_t(SasAreaLists::ExtraCode(marks)));
    if (!ofOperand) {
        engine.AddLine(g);
        return;
    }
    engine.SetInput(operand);
    engine.AddPolygon(g, side);
}

} // namespace

int UPD_Proc::MarkedSW(const SAS_Seg& below, const SAS_Seg& piece, int extra)
{
    const int set = extra > 1 ? 1 : 0;
    if (piece.sum2 != 0) return below.sum2 == 0 ? 1 : 0;
    if (below.sum2 != 0) return 1;
    if (piece.sum3 > 0) return below.sum3 <= 0 ? 1 : set;
    if (below.sum3 > 0) return 1;
    if (piece.sum1 != 0 && below.sum1 != 0) return set;
    return piece.step3 == 0 ? 1 : 0;
}

int UPD_Proc::BuildSWAreas()
{
    if (input.empty() || !scan || !receiver) return 0;
    mode = 1;
    crossTests = scan->modeWord == 1 ? 0 : 1;
    AreaData engine;
    for (DBD_GeomHdr* h : sasfeed::TakeInput(*this)) feedGeometry(engine, h);
    std::vector<SasPiece> pieces;
    engine.CoverPieces(pieces);
    const int32_t bases[3] = {guard.sum1, guard.sum2, guard.sum3};
    writeChains(pieces, byStart(pieces, markPieces(pieces, bases)), *receiver);
    input.clear();
    output.clear();
    scan = nullptr;
    return 1;
}

void sasfeed::WritePieceChains(const std::vector<SasPiece>& pieces, const std::vector<uint32_t>& flags,
                               SasAreaLists& receiver, const std::vector<SYS_Point>& stops)
{
    std::vector<Marked> marked;
    for (size_t i = 0; i < pieces.size(); ++i) marked.push_back({int32_t(i), flags[i]});
    writeChains(pieces, byStart(pieces, std::move(marked)), receiver, stops);
}
