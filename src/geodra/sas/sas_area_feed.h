#pragma once
// Between database geometry and the boolean engine (private to the area calculator).
//
// Glossary.
//   Swept geometry: the geometry whose events the shared processor's input holds, each once, in
//     the order of its first event.
//   Frame: a rectangle a little outside all swept geometry that carries an operand's base: added
//     base times (side by the base's sign) it gives that operand its coverage outside all its
//     geometry. A result region that is unbounded comes back bounded by the frame; the frame's
//     contour is dropped from results, its voids kept.
#include <cstdint>
#include <vector>

#include "geodra/sas/sas_seg.h"

class AreaData;
class SasAreaLists;
class UPD_Proc;
struct SasPiece;
struct DB_Poly;
struct DBD_GeomHdr;

namespace sasfeed {

constexpr int32_t kFrameMargin = 64;

// The operand (0 first, 1 second) and sense (+-1) a geometry's marks give; false without a mark of
// either. Where both operands' marks are set, the boolean sweep takes the first's, the area
// builder the second's (secondWins).
bool OperandOfMarks(uint32_t marks, bool secondWins, int& operand, int& side);
// The swept geometry; the processor's input is used up.
std::vector<DBD_GeomHdr*> TakeInput(UPD_Proc& proc);
// The engine's form of a header: a circle of negative radius becomes the counter-clockwise circle
// and reverses side.
SasGeom EngineGeom(DBD_GeomHdr* header, int& side);
// The box of the geometry, arcs by their whole circle, grown by the frame margin and kept in the
// coordinate range; empty for no geometry.
SYS_Box FrameBox(const std::vector<SasGeom>& geoms);
SasGeom FramePolygon(const SYS_Box& box);
// A piece from a to b lies along one side of the frame.
bool OnFrame(const SYS_Point& a, const SYS_Point& b, const SYS_Box& box);
// Adds an operand's base to the engine as the frame, |base| times.
void AddBase(AreaData& engine, int operand, int32_t base, const SYS_Box& box);
// Engine results as temporary database polygons (filled, voids with the clockwise flag,
// straightened within 5 units), grouped: an outline followed by its voids, or a void of an
// unbounded result alone (these first: the frame's outline is dropped). Chains of fewer than 2 or
// more than the longest points are dropped.
using PolygonGroups = std::vector<std::vector<DBD_GeomHdr*>>;
PolygonGroups ToPolygonGroups(const std::vector<SasGeom>& result, const SYS_Box& frame);
// The groups' polygons linked through their next links, in order; the head.
DBD_GeomHdr* LinkGroups(const PolygonGroups& groups);
// One chain as a temporary polygon (straightened within 5 units); null for fewer than 2 or more
// than the longest points. A contour that straightening flattened (no area left, or its winding
// turned) is dropped too: it was thinner than the tolerance.
DB_Poly* ToPolygon(const SasGeom& chain, bool contour = false);
// The same without straightening: every corner stays where it is.
DB_Poly* ToPolygonAsIs(const SasGeom& chain);

// One piece of a contour in the contour's own order, arcs cut at their leftmost and rightmost
// points. forward: the contour runs along it towards larger x (upward on a vertical), so the
// contour's inside, on its left, lies above the piece.
struct ChainPiece {
    SYS_Point from, to;
    SYS_Point centre;
    int32_t radius = 0;
    bool forward = true;
};
std::vector<ChainPiece> ContourPieces(const SasGeom& contour);
// Runs of consecutive pieces (cyclically) of one key, each turned to run towards larger x, as
// open chains with their keys; pieces keyed -1 are left out. Keys should tell forward pieces from
// the others, so that every chain is X-monotone. With `breaks`, a chain also starts at each piece
// k whose breaks[k] is set.
struct KeyedChain {
    SasGeom chain;
    int64_t key;
};
std::vector<KeyedChain> SplitChains(const std::vector<ChainPiece>& pieces, const std::vector<int64_t>& keys,
                                    const std::vector<char>* breaks = nullptr);

// Pieces of a map (towards larger x) with their chain flags, handed to the receiver as
// X-monotone chains: a chain goes on at a point only where it is the one piece ending there, one
// piece starts there and the two have the same flags (sas_scanbuild_sw.cpp).
// Chains also end at the `stops` (sorted by x, then y).
void WritePieceChains(const std::vector<SasPiece>& pieces, const std::vector<uint32_t>& flags, SasAreaLists& receiver,
                      const std::vector<SYS_Point>& stops = {});

// The result of one boolean sweep over a calculator's lists.
struct BooleanRun {
    std::vector<SasGeom> result;
    SYS_Box frame;
    int ok = 1;
};

} // namespace sasfeed

class SasAreaLists;
// The boolean sweep of a calculator's lists (or its temporary list alone) in the given mode (0
// intersection, 1 subtraction, 2 exclusive-or) with its senses and bases.
sasfeed::BooleanRun SasSweepLists(const SasAreaLists& lists, UPD_Proc& proc, int operation, bool temporaryOnly);
