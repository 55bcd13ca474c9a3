/*
 * Turns DXF block inserts into flashed apertures, placed parts or plain items. Dxf_ConvertInsert
 * picks one of the three from the block's options and the reader's blockMode, which it and the
 * conversions change for nested objects and put back afterwards. Flashes and parts are made once
 * for a given shape and recorded as instances on the block, so that later inserts with an equal
 * placement reuse them. Dxf_MarkBlocksDrawingNothing has to run before conversion, because the
 * insert step reads its marks and the recursion flag it clears. The attribute functions tie
 * attribute values to their definitions and draw the merged result as text.
 */
#include "translators/dxf/dxf_blocks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "translators/dxf/dxf_shapes.h"

namespace {

// Rotations and oblique angles are kept in degrees and divided by this before they reach a matrix
// or a tangent.
constexpr double kDegPerRad = 57.29577951308232;

// The linear part of a transform (no translation).
DxfMatrix linearOf(DxfMatrix m)
{
    // The third column of the first two rows holds the shift.
    m.m[0][2] = m.m[1][2] = 0.0;
    return m;
}

// Compares only the fields picked by the mask: 1 offset, 2 rotation, 4 mirror, 8 oblique, 16
// scales. The callers pass 30 (2+4+8+16), which leaves out the offset for flashes, and 24 (8+16),
// which also leaves out rotation and mirror for parts.
bool placementsEqual(const DxfPlacement& a, const DxfPlacement& b, int mask)
{
    if ((mask & 1) && !Dxf_PointsEqual(a.offset, b.offset))
        return false;
    if ((mask & 2) && !Dxf_RealsEqual(a.rotation, b.rotation))
        return false;
    if ((mask & 4) && a.mirror != b.mirror)
        return false;
    if ((mask & 8) && !Dxf_RealsEqual(a.oblique, b.oblique))
        return false;
    if ((mask & 16) && !Dxf_PointsEqual({a.xScale, a.yScale}, {b.xScale, b.yScale}))
        return false;
    return true;
}

void deleteItems(SList* items)
{
    Item_FreeAll(items);
    Node_FreeListHeader(items);
}

// Converts one object (or the whole block) into a temporary list with the block mode given.
SList* convertInto(DxfReader* r, const DxfObject* block, const DxfObject* only, const DxfObject* insert,
                   const DxfMatrix& xf, int mode)
{
    // The caller owns this list: it either frees it with deleteItems or moves the items out and
    // frees the header.
    SList* items = Node_NewList();
    const int saved = r->blockMode;
    // Nested inserts read the mode from the reader, not from an argument, so it must be set before
    // the first object is converted and restored before returning.
    r->blockMode = mode;
    const DxfPlacement pl = Dxf_MatrixDecompose(xf);
    if (only) {
        Dxf_ConvertObject({r, only, insert, xf, pl, items});
    } else {
        for (const auto& e : block->entities)
            Dxf_ConvertObject({r, e.get(), insert, xf, pl, items});
    }
    r->blockMode = saved;
    return items;
}

} // namespace

// Builds a temporary aperture around the shape definition and lets the table find an equal one or
// add it. The temporary is deleted whatever the lookup gave, so only the index is handed on; -1
// means that there was no table or no aperture could be made.
int32_t Dxf_FindOrAddCustomAperture(DxfReader* r, CapDef* def, double rotation)
{
    DcodeTable* table = Dcode_TableOf(r->workspace);
    Aperture* ap = table ? Ap_NewOfType(kApTypeCustom) : nullptr;
    if (!ap)
        return -1;
    Ap_SetCustomDef(ap, def);
    if (rotation != 0.0)
        Ap_SetRotation(ap, rotation);
    const int32_t index = Dcode_FindOrAdd(table, ap, r->dcodeHint);
    Ap_Delete(ap);
    return index;
}

namespace {

// Gives the number used in fallback names; a block that is not in the list gets 0, like the first
// one.
size_t blockPosition(const DxfReader* r, const DxfObject* block)
{
    const auto& list = r->blocks.blocks;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == block)
            return i;
    return 0;
}

} // namespace

DxfMatrix Dxf_ObjectMatrix(const DxfObject* insert)
{
    // These five values are the whole key of the kept matrix: a change to any of them makes the
    // comparison fail and the matrix is computed again.
    const double from[5] = {insert->insertion.x, insert->insertion.y, insert->rotation, insert->xScale, insert->yScale};
    // Compared by their bits, so that a placement of NaNs finds its matrix too.
    auto same = [&](const DxfInsertMatrix& made) {
        for (int i = 0; i < 5; ++i)
            if (std::bit_cast<uint64_t>(from[i]) != std::bit_cast<uint64_t>(made.from[i]))
                return false;
        return true;
    };
    DxfMatrix m;
    DxfInsertMatrix* made = insert->madeMatrix.get();
    if (made && same(*made)) {
        std::memcpy(m.m, made->m, sizeof m.m);
        return m;
    }
    // Applied right to left: scale, then rotation, then shift. With scale 2, no rotation and
    // insertion (10, 0), the point (1, 0) goes to (2, 0) and then to (12, 0); shifting first would
    // give (22, 0).
    m = Dxf_MatrixMultiply(Dxf_TranslateMatrix(insert->insertion.x, insert->insertion.y),
                           Dxf_MatrixMultiply(Dxf_RotateMatrix(insert->rotation / kDegPerRad),
                                              Dxf_ScaleMatrix(insert->xScale, insert->yScale)));
    // Kept from the second making on: most inserts are placed once (the drawing's extents), and
    // only a nested block's are placed again and again.
    if (!made && insert->matrixMakings < 2)
        ++insert->matrixMakings;
    // The first making raises the count to 1 and keeps nothing; the second raises it to 2 and
    // allocates the record. A record that exists but no longer matches is overwritten below rather
    // than replaced.
    if (!made && insert->matrixMakings >= 2)
        made = (insert->madeMatrix = std::make_unique<DxfInsertMatrix>()).get();
    if (made) {
        std::memcpy(made->from, from, sizeof from);
        std::memcpy(made->m, m.m, sizeof m.m);
    }
    return m;
}

void Dxf_MarkBlocksDrawingNothing(DxfReader* r)
{
    // Zero means "draws something", so clearing all marks first is what makes a block not decided
    // yet count as drawing.
    for (const auto& b : r->blocks.blocks)
        b->drawsNothing = b->onInsertChain = 0;
    // In block order an inserted block is decided before the blocks inserting it; one not decided
    // yet (a block outside the order, or the block itself) counts as drawing something. An
    // insert of a missing block makes nothing, not even its attributes.
    for (DxfObject* b : r->blocks.ordered) {
        // A block with option 2 or 4 becomes a flash or a part outside a flash, so it can earn
        // only the in-flash mark. Inside a flash these options are ignored and its contents alone
        // decide.
        uint8_t nothing = (b->options & 6) ? kDxfNothingInFlash : kDxfNothingInFlash | kDxfNothingAnywhere;
        for (const auto& e : b->entities) {
            if (e->kind == kDxfAttdef)
                continue;
            if (e->kind != kDxfInsert) {
                nothing = 0;
                break;
            }
            // A nested block passes on just the marks it has itself: if it has only the in-flash
            // mark, this block keeps at most that one. An insert with attributes clears both,
            // since attributes are converted even when the block is skipped.
            if (const DxfObject* inserted = Dxf_InsertedBlock(r, e.get()))
                nothing &= e->attribs.empty() ? inserted->drawsNothing : 0;
            if (!nothing)
                break;
        }
        b->drawsNothing = nothing;
    }
}

// Searches from the newest instance back. The result points into the block's own list, so use it
// before adding another instance.
const DxfBlockInstance* Dxf_FindBlockInstance(const DxfObject* block, const DxfPlacement& p, int mask)
{
    for (auto it = block->instances.rbegin(); it != block->instances.rend(); ++it)
        if (placementsEqual(it->placement, p, mask))
            return &*it;
    return nullptr;
}

// Appending keeps the instances of one placement side by side, which flashInstances depends on.
// The count goes into the names made by Dxf_BlockApertureName, so the next name differs from the
// earlier ones.
void Dxf_AddBlockInstance(DxfObject* block, const DxfBlockInstance& inst)
{
    block->instances.push_back(inst);
    ++block->instanceCount;
}

// Adds the instance count and the layer number to the block's name, leaving out either when it is
// zero. Block PAD with no instance yet and layer 1 gives PAD_L1; with one instance and layer 2 it
// gives PAD_1_L2.
std::string Dxf_BlockApertureName(const DxfReader* r, const DxfObject* block, size_t capacity, int custom,
                                  int layerIndex)
{
    auto suffixed = [&](std::string base) {
        char buf[40];
        if (block->instanceCount != 0) {
            std::snprintf(buf, sizeof buf, "_%d", block->instanceCount);
            base += buf;
        }
        if (layerIndex != 0) {
            std::snprintf(buf, sizeof buf, "_L%d", layerIndex);
            base += buf;
        }
        return base;
    };
    std::string name = suffixed(block->name);
    // The capacity counts the terminating zero, so 32 allows 31 characters and 16 allows 15.
    bool taken = name.size() + 1 > capacity;
    Workspace* w = r->workspace;
    if (!taken && custom)
        taken = Obj_FindCapDef(Obj_DesignCapDefs(w, 0), name.c_str()) != nullptr;
    // Shape definitions and parts are separate name spaces, so each kind is looked up only in its
    // own.
    if (!taken && !custom && Dsn_Of(w))
        taken = Part_Find(Dsn_Of(w)->partLibs[0], name.c_str()) != nullptr;
    // A name that is too long or in use is replaced by one built from the block's position, with
    // the same suffixes: position 4, one instance and layer 3 give _DXF_4_BLOCK_1_L3.
    if (taken) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "_DXF_%zu_BLOCK", blockPosition(r, block));
        name = suffixed(buf);
    }
    return name;
}

// Recognises a list holding a single rectangular polygon at any angle. Returns 0 for anything
// else, 2 for a square and 3 for an oblong; the outputs are written only on success.
int Dxf_RectFromItems(const SList* items, int32_t* width, int32_t* height, double* rotation)
{
    const Item* it = Item_First(items);
    // Five vertices are four corners and the closing point, which is not read.
    if (!it || it->next || Item_GetKind(it) != kItemPolygon || !it->poly.outline || it->poly.outline->count != 5)
        return 0;
    GeomPoint p[4];
    const Vertex* v = Vtx_First(it->poly.outline);
    for (int i = 0; i < 4 && v; ++i, v = Vtx_Next(v))
        p[i] = {v->x, v->y};
    // Turned so that the first edge runs along +x; a clockwise outline then goes down at P1.
    const double theta = Geom_DirectionDeg(&p[0], &p[1]);
    GeomPoint q[4];
    // The corners (0,0), (0,200), (-100,200), (-100,0) have a first edge at 90 degrees; turned
    // back they become (0,0), (200,0), (200,100), (0,100), giving width 200, height 100 and
    // rotation 90.
    for (int i = 0; i < 4; ++i)
        q[i] = Geom_RotatePointAbout(p[0].x, p[0].y, p[i].x, p[i].y, -theta);
    // The first edge is level by construction, so three checks are enough: both sides upright and
    // the far edge level, each to less than 10 units.
    if (std::abs(q[3].x - q[0].x) >= 10 || std::abs(q[2].x - q[1].x) >= 10 || std::abs(q[2].y - q[3].y) >= 10)
        return 0;
    const int32_t w = q[1].x - q[0].x, h = std::abs(q[2].y - q[1].y);
    if (w <= 0 || h <= 0)
        return 0;
    *width = w;
    *height = h;
    *rotation = theta;
    return w == h ? 2 : 3;
}

// Tries to express a block of exactly one closed figure as a round, ring, square or rectangular
// aperture. Returns its table index, or -1 to tell Dxf_FlashBlock that a custom shape is needed.
int32_t Dxf_BlockToStandardAperture(DxfReader* r, const DxfObject* block, const DxfObject* inherit,
                                    const DxfMatrix& blockXf, const DxfPlacement& placement)
{
    if (block->entities.size() != 1)
        return -1;
    const DxfObject* o = block->entities.front().get();
    int type = 0;
    int32_t a = 0, b = 0;
    double rotation = 0.0;
    if (o->kind == kDxfCircle) {
        // Unequal scales would turn the circle into an ellipse, which has no single diameter.
        if (!Dxf_ScaleUniform(placement))
            return -1;
        const DxfMatrix lin = linearOf(blockXf);
        // Transforms the radius vector (r, 0) and measures it, so rotation and mirroring do not
        // matter: radius 5 at scale 2 gives 10 at any angle.
        const double len = std::hypot(lin.m[0][0] * o->radius, lin.m[1][0] * o->radius);
        const int32_t d = 2 * Dxf_LengthToTrazel(r, len);
        // Circles above the reader's flash threshold, and those that shrink to nothing, are
        // refused here.
        if (d <= 0 || r->flashThreshold < d)
            return -1;
        type = 1;
        a = d;
    } else if ((o->kind == kDxfPointList && o->points.size() == 5 && o->closing != 0) || o->kind == kDxfPolyline) {
        const int cls = o->kind == kDxfPolyline ? Dxf_ClassifyClosedPolyline(o) : 3;
        if (cls != 1 && cls != 3 && cls != 7)
            return -1;
        // The figure is converted as it would be drawn and then measured, so the sizes include the
        // transform and the line width.
        SList* items = convertInto(r, block, o, inherit, blockXf, 2);
        if (cls == 3) {
            type = Dxf_RectFromItems(items, &a, &b, &rotation);
        } else {
            Box box {};
            Item_ListExtents(&box, r->workspace, 0, items);
            const int32_t w = box.xmax - box.xmin;
            const Item* first = Item_First(items);
            // A round figure must have a box as high as it is wide; one unit of difference is
            // allowed for rounding.
            if (first && w > 0 && std::abs((box.ymax - box.ymin) - w) <= 1) {
                if (Item_GetKind(first) == kItemPolygon && Item_First(first->poly.voids)) {
                    const int32_t k = Dxf_LengthToTrazel(r, o->vertices.front().startWidth * placement.xScale);
                    // With an outer size of 100 and a line width of 20 the hole is 60, giving a
                    // ring of 100 and 60. A width of 50 leaves no hole and gives a solid round of
                    // 100.
                    if (w - 2 * k > 0) {
                        type = 7;
                        a = w;
                        b = w - 2 * k;
                    } else {
                        type = 1;
                        a = w;
                    }
                } else {
                    type = cls;
                    a = b = w;
                }
            }
        }
        deleteItems(items);
    }
    if (!type)
        return -1;
    return Dxf_FindOrAddAperture(r, type, a, b, rotation);
}

// Converts the whole block and splits the result by layer, making one custom aperture for a
// layer's items. Items on layers A, B, A take two passes: the first moves both A items, the second
// the B item. With compressBlocks a single pass takes everything.
void Dxf_MakeBlockApertures(DxfReader* r, DxfObject* block, const DxfObject* inherit, const DxfMatrix& blockXf,
                            const DxfPlacement& placement)
{
    Workspace* w = r->workspace;
    SList* items = convertInto(r, block, nullptr, inherit, blockXf, 2);
    CapDefList* defs = Obj_DesignCapDefs(w, 0);
    LayerList* layers = Layer_CurrentList(w);
    Layer* home = layers ? layers->head : nullptr;
    // Starts at 1 because a layer number of 0 would leave the suffix out of the name.
    for (int i = 1; Item_First(items); ++i) {
        const std::string name = Dxf_BlockApertureName(r, block, 32, 1, i);
        CapDef* def = defs ? Obj_AddCapDef(defs, name.c_str()) : nullptr;
        if (!def)
            break;
        Layer* from = Item_First(items)->layer;
        for (Item* it = Item_First(items); it;) {
            // Read before the item is unlinked and appended to another list, which changes its
            // links.
            Item* next = it->next;
            if (r->compressBlocks || it->layer == from) {
                Item* before = nullptr;
                Item* after = nullptr;
                Item_Unlink(items, it, &before, &after);
                // The items' own layer is lost here; it lives on in the instance, which tells
                // flashInstances where to flash.
                it->layer = home;
                it->fill |= kFillFilled; // an aperture's shape is filled
                Item_AppendUndo(w, Obj_CapDefItems(def), it);
            }
            it = next;
        }
        DxfBlockInstance inst;
        inst.dcode = Dxf_FindOrAddCustomAperture(r, def, 0.0);
        inst.placement = placement;
        inst.layer = r->compressBlocks ? nullptr : from;
        // All instances of this call share one placement and follow one another. A layer whose
        // aperture could not be added is left out and so not flashed.
        if (inst.dcode >= 0)
            Dxf_AddBlockInstance(block, inst);
    }
    deleteItems(items);
}

namespace {

// With a specific layer a single node is made there; otherwise the flash goes to the targets of
// the DXF layer.
void flashOn(DxfReader* r, DxfLayer* layer, Layer* only, int32_t x, int32_t y, int32_t ap)
{
    DesignData* d = Dsn_Of(r->workspace);
    SList* nodes = d ? d->freeNodes : nullptr;
    if (only) {
        Node_Create(r->workspace, nodes, x, y, only, ap, nullptr, 1);
        return;
    }
    Dxf_FlashOnTargets(r, layer, nodes, x, y, ap);
}

// Flashes the run of instances made for one placement, from the newest matching one.
void flashInstances(DxfReader* r, const DxfObject* block, const DxfPlacement& p, DxfLayer* layer, int32_t x, int32_t y)
{
    const auto& list = block->instances;
    // 30 ignores the offset, since position belongs to the flash and not to the aperture.
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const DxfBlockInstance& i) { return placementsEqual(i.placement, p, 30); });
    if (it == list.rend())
        return;
    // The run was recorded in order: back to its first member, then forward.
    auto fwd = it.base() - 1;
    // For instances P, Q, Q and placement Q the search stops at the last Q, this loop steps back
    // to the first, and the next one flashes both.
    while (fwd != list.begin() && placementsEqual((fwd - 1)->placement, p, 30))
        --fwd;
    for (; fwd != list.end() && placementsEqual(fwd->placement, p, 30); ++fwd)
        flashOn(r, layer, fwd->layer && !r->compressBlocks ? fwd->layer : nullptr, x, y, fwd->dcode);
}

} // namespace

// Draws the block as flashes at the insert's offset. For a placement not seen before it first
// tries a standard aperture, then custom ones. If neither can be made no instance is found below
// and nothing is flashed.
void Dxf_FlashBlock(DxfReader* r, DxfObject* block, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf)
{
    const DxfPlacement p = Dxf_MatrixDecompose(xf);
    // Moves the block's base to the origin and leaves the shift out, so one aperture serves
    // inserts at different places.
    const DxfMatrix blockXf = Dxf_MatrixMultiply(linearOf(xf), Dxf_TranslateMatrix(-block->base.x, -block->base.y));
    DxfLayer* layer = Dxf_EffectiveLayer(r, insert, outer);
    int32_t x = 0, y = 0;
    Dxf_PointToTrazel(r, p.offset, &x, &y);
    const DxfObject* inherit = outer ? outer : insert;
    if (!Dxf_FindBlockInstance(block, p, 30)) {
        const int32_t ap = Dxf_BlockToStandardAperture(r, block, inherit, blockXf, p);
        if (ap >= 0) {
            DxfBlockInstance inst;
            inst.dcode = ap;
            inst.placement = p;
            Dxf_AddBlockInstance(block, inst);
        } else {
            const double xo = r->xOffset, yo = r->yOffset;
            // The shape is made about its own origin. The flash position was worked out above
            // while the offsets were still in force, and they must be back before the next object
            // is converted.
            r->xOffset = r->yOffset = 0.0;
            Dxf_MakeBlockApertures(r, block, inherit, blockXf, p);
            r->xOffset = xo;
            r->yOffset = yo;
        }
    }
    flashInstances(r, block, p, layer, x, y);
}

// Places the block as a component. Scale and oblique are built into the part's graphic, while
// rotation and mirror go to the component. Inserts at 0 and 90 degrees with equal scales therefore
// share one part, and another scale gets its own.
void Dxf_BlockAsPart(DxfReader* r, DxfObject* block, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf)
{
    Workspace* w = r->workspace;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    const DxfPlacement p = Dxf_MatrixDecompose(xf);
    const DxfBlockInstance* found = Dxf_FindBlockInstance(block, p, 24);
    // A matching instance may be one made for a flash, which carries no part; a new part is then
    // made.
    PartDef* part = found ? found->part : nullptr;
    if (!part) {
        const std::string name = Dxf_BlockApertureName(r, block, 16, 0, 0);
        part = Part_Add(d->partLibs[0], name.c_str());
        if (!part)
            return;
        // The part's graphic: the block with the placement's scale and lean only, about its base.
        DxfMatrix shape = Dxf_ScaleMatrix(p.xScale, p.yScale);
        if (std::fabs(p.oblique) > 1e-14) {
            DxfMatrix shear = Dxf_IdentityMatrix();
            // The lean shifts x by y times the tangent: at 45 degrees a point at height 10 moves
            // by 10.
            shear.m[0][1] = std::tan(p.oblique / kDegPerRad);
            shape = Dxf_MatrixMultiply(shear, shape);
        }
        const DxfMatrix gx = Dxf_MatrixMultiply(shape, Dxf_TranslateMatrix(-block->base.x, -block->base.y));
        const double xo = r->xOffset, yo = r->yOffset;
        r->xOffset = r->yOffset = 0.0;
        // Passes on the mode set by Dxf_ConvertInsert. In mode 4 nested blocks do not become parts
        // themselves, but those with option 2 still flash.
        SList* items = convertInto(r, block, nullptr, outer ? outer : insert, gx, r->blockMode);
        r->xOffset = xo;
        r->yOffset = yo;
        while (Item* it = Item_First(items)) {
            Item* before = nullptr;
            Item* after = nullptr;
            Item_Unlink(items, it, &before, &after);
            Item_AppendUndo(w, Part_Graphic(part), it);
        }
        // The items now belong to the part, so only the empty header is freed.
        Node_FreeListHeader(items);
        // Finished as the design's items are, before any component copies the graphic.
        Dxf_FinishList(r, Part_Graphic(part), false);
        DxfBlockInstance inst;
        inst.part = part;
        inst.placement = p;
        Dxf_AddBlockInstance(block, inst);
    }
    int32_t x = 0, y = 0;
    Dxf_PointToTrazel(r, p.offset, &x, &y);
    Comp_Create(w, &d->comps, part, x, y, std::trunc(p.rotation), p.mirror, nullptr, Part_Graphic(part));
}

// Converts the objects straight into the caller's list. The matrix must already include the shift
// by the block's base, unlike the one given to Dxf_FlashBlock and Dxf_BlockAsPart, which apply it
// themselves.
void Dxf_ExplodeBlock(DxfReader* r, const DxfObject* block, const DxfObject* insert, const DxfObject* outer,
                      const DxfMatrix& xf, SList* items)
{
    const DxfPlacement p = Dxf_MatrixDecompose(xf);
    for (const auto& e : block->entities)
        Dxf_ConvertObject({r, e.get(), outer ? outer : insert, xf, p, items});
}

// Uses the matrix around the insert, not the insert's own: attributes are placed in the space that
// holds the insert, so its scale and rotation must not be applied to them.
void Dxf_ConvertInsertAttribs(DxfReader* r, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf,
                              SList* items)
{
    for (const auto& a : insert->attribs)
        Dxf_ConvertAttrib({r, a.get(), outer, xf, Dxf_MatrixDecompose(xf), items});
}

void Dxf_ConvertInsert(DxfReader* r, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf, SList* items)
{
    DxfObject* block = Dxf_InsertedBlock(r, insert);
    if (!block)
        return;
    // A block inside its own insert would be converted without end (and exhaust the stack).
    if (block->onInsertChain) {
        // Further self-inserts are counted, but only the first one's line is kept.
        if (r->selfInserts++ == 0)
            r->selfInsertLine = insert->line;
        return;
    }
    // The stack and the flag are undone together at the end, so nothing in between may return
    // early.
    r->inserting.push_back(block);
    block->onInsertChain = 1;
    // Nested: objects on layer "0" take the innermost insert's layer through any depth.
    DxfObject* outerMut = const_cast<DxfObject*>(outer);
    DxfLayer* savedLayer = outerMut ? outerMut->layer : nullptr;
    if (outerMut)
        outerMut->layer = Dxf_EffectiveLayer(r, insert, outer);
    // Inside a flash every nested block is exploded; elsewhere only where none flashes or
    // becomes a part.
    if (!block->entities.empty() && !(block->drawsNothing & (r->blockMode == 2 ? kDxfNothingInFlash : kDxfNothingAnywhere))) {
        int action = 1;
        // Option 2 wins over option 4 when both are set. In mode 2 neither test passes, so the
        // action stays 1 and the block is exploded.
        if ((block->options & 2) && r->blockMode != 2)
            action = 2;
        else if ((block->options & 4) && (r->blockMode & 1))
            action = 4;
        const int savedMode = r->blockMode;
        // The mode only narrows on the way down: 1 may become 2 or 4, 4 may become 2, and 2 stays
        // as it is.
        if (r->blockMode == 1 || (r->blockMode == 4 && action == 2))
            r->blockMode = action;
        const DxfMatrix placed = Dxf_MatrixMultiply(xf, Dxf_ObjectMatrix(insert));
        if (action == 2) {
            const int savedSquare = r->squareEnds;
            r->squareEnds = 1;
            Dxf_FlashBlock(r, block, insert, outer, placed);
            r->squareEnds = savedSquare;
        } else if (action == 4) {
            Dxf_BlockAsPart(r, block, insert, outer, placed);
        } else {
            Dxf_ExplodeBlock(r, block, insert, outer,
                             Dxf_MatrixMultiply(placed, Dxf_TranslateMatrix(-block->base.x, -block->base.y)), items);
        }
        r->blockMode = savedMode;
    }
    // Outside the test above, so that attributes are drawn even for a block that draws nothing,
    // and ahead of restoring the outer layer, which they may take.
    Dxf_ConvertInsertAttribs(r, insert, outer, xf, items);
    if (outerMut)
        outerMut->layer = savedLayer;
    r->inserting.pop_back();
    block->onInsertChain = 0;
}

// Builds a temporary text from the definition and lays over it the fields which the mask marks as
// given by the attribute, then converts it like ordinary text.
void Dxf_ConvertAttrib(const DxfConvertCall& c)
{
    const DxfObject* a = c.object;
    const DxfObject* def = a->attdef;
    // The attribute's own visibility counts when it was given or when there is no definition to
    // ask.
    const int visible = (a->mask & kDxfHasFlags) || !def ? a->visible : def->visible;
    if (!visible)
        return;
    DxfObject t;
    Dxf_ObjectInit(&t, kDxfText, a->width, a->paper, a->linetype, a->layer, nullptr);
    Dxf_StyleInit(&t.style, "STANDARD");
    // 8191 has its low thirteen bits set: without a definition nothing can be inherited, so the
    // attribute's own fields are taken.
    const int mask = def ? a->mask : 8191;
    if (def) {
        t.text = def->text;
        t.style = def->style;
        t.insertion = def->insertion;
        t.alignment = def->alignment;
        t.alignmentGiven = def->alignmentGiven;
        t.rotation = def->rotation;
        t.hjust = def->hjust;
        t.vjust = def->vjust;
    }
    if (mask & kDxfHasValue)
        t.text = a->text;
    if (mask & kDxfHasStyle) {
        // A new style replaces the whole record, so the definition's height, width factor, oblique
        // and generation are saved and put back unless the attribute gives its own. A definition's
        // height of 2 thus survives a mere change of style.
        const double h = t.style.fixedHeight, wf = t.style.widthFactor, ob = t.style.oblique;
        const int bw = t.style.backward, ud = t.style.upsideDown;
        t.style = a->style;
        if (!(mask & kDxfHasHeight))
            t.style.fixedHeight = h;
        if (!(mask & kDxfHasWidthFactor))
            t.style.widthFactor = wf;
        if (!(mask & kDxfHasOblique))
            t.style.oblique = ob;
        if (!(mask & kDxfHasGeneration)) {
            t.style.backward = bw;
            t.style.upsideDown = ud;
        }
    }
    if (mask & kDxfHasInsertion)
        t.insertion = a->insertion;
    if (mask & kDxfHasAlignment) {
        t.alignment = a->alignment;
        t.alignmentGiven = a->alignmentGiven;
    }
    if (mask & kDxfHasHeight)
        t.style.fixedHeight = a->style.fixedHeight;
    if (mask & kDxfHasRotation)
        t.rotation = a->rotation;
    if (mask & kDxfHasWidthFactor)
        t.style.widthFactor = a->style.widthFactor;
    if (mask & kDxfHasOblique)
        t.style.oblique = a->style.oblique;
    if (mask & kDxfHasGeneration) {
        t.style.backward = a->style.backward;
        t.style.upsideDown = a->style.upsideDown;
    }
    if (mask & kDxfHasHjust)
        t.hjust = a->hjust;
    if (mask & kDxfHasVjust)
        t.vjust = a->vjust;
    DxfConvertCall tc = c;
    tc.object = &t;
    Dxf_ConvertText(tc);
}

// Needs an equal tag and then scores rotation and the two justifications, one point each. Starting
// from -1 lets a definition scoring 0 still win when it is the only one with the tag; null means
// that no tag matched.
const DxfObject* Dxf_MatchAttdef(const DxfObject* block, const DxfObject* attrib)
{
    const DxfObject* best = nullptr;
    int bestScore = -1;
    if (!block)
        return nullptr;
    for (const auto& e : block->entities) {
        if (e->kind != kDxfAttdef || e->tag != attrib->tag)
            continue;
        const int score = (Dxf_RealsEqual(e->rotation, attrib->rotation) ? 1 : 0) + (e->hjust == attrib->hjust ? 1 : 0) +
                          (e->vjust == attrib->vjust ? 1 : 0);
        if (score >= bestScore) { // of equal scores the one read last
            best = e.get();
            bestScore = score;
        }
    }
    return best;
}

void Dxf_ResolveAttribs(DxfReader* r)
{
    auto resolve = [&](DxfObject* insert) {
        const DxfObject* block = Dxf_FindBlock(r, insert->name);
        for (auto& a : insert->attribs) {
            a->attdef = Dxf_MatchAttdef(block, a.get());
            // True for an empty text as well as for one of blanks alone.
            if (a->attdef && a->text.find_first_not_of(' ') == std::string::npos) {
                // A blank value draws the definition's default: its box.
                Dxf_ExtentsEmpty(a.get());
                Dxf_UniteExtents(a.get(), a->attdef);
            }
        }
    };
    for (auto& o : r->objects)
        if (o->kind == kDxfInsert)
            resolve(o.get());
    for (auto& b : r->blocks.blocks)
        for (auto& e : b->entities)
            if (e->kind == kDxfInsert)
                resolve(e.get());
}

// Draws the model space through viewport 1 by converting a made-up insert of its block; other
// viewports are passed over.
void Dxf_ConvertViewport(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    if (c.object->id != 1)
        return;
    DxfObject* block = Dxf_FindBlock(r, "*MODEL_SPACE");
    if (!block)
        block = Dxf_FindBlock(r, "_MODEL_SPACE");
    if (!block)
        return;
    DxfObject insert;
    Dxf_ObjectInit(&insert, kDxfInsert, 0.0, c.object->paper, nullptr, c.object->layer, nullptr);
    insert.name = block->name;
    const DxfPoint base = block->base;
    // The base is cleared for this one conversion, so that the exploded model space is not shifted
    // by it, and restored afterwards.
    block->base = {};
    Dxf_ConvertInsert(r, &insert, c.insert, c.xf, c.items);
    block->base = base;
}

// Handles blocks drawn far from their own base point, splitting such a block into a centred copy
// and a wrapper that inserts it.
void Dxf_RebaseBlocks(DxfReader* r)
{
    auto& list = r->blocks.blocks;
    for (size_t i = 0; i < list.size(); ++i) {
        DxfObject* b = list[i].get();
        if ((b->options & 1) || b->entities.empty() || !Dxf_ExtentsFound(b))
            continue;
        const DxfPoint c {(b->xmin + b->xmax) / 2, (b->ymin + b->ymax) / 2};
        const double w = b->xmax - b->xmin, h = b->ymax - b->ymin;
        // A box from 100 to 110 has centre 105 and width 10; with the base at 0 the distance 105
        // exceeds 10 and the block is split. Written as a negation, so a distance that is not a
        // number leaves the block alone.
        if (!(std::fabs(c.x - b->base.x) > w || std::fabs(c.y - b->base.y) > h))
            continue;
        // The shape moves into a copy based on its centre, so that a flash lies where it is drawn;
        // the block itself becomes one exploded insert of the copy.
        auto copy = std::make_unique<DxfObject>();
        Dxf_ObjectInit(copy.get(), kDxfBlock, b->width, b->paper, nullptr, b->layer, nullptr);
        copy->name = b->name;
        copy->base = c;
        copy->entities = std::move(b->entities);
        copy->useCount = 1;
        copy->options = b->options;
        copy->depth = b->depth;
        copy->cannotFlash = b->cannotFlash;
        copy->count = b->count;
        copy->xmin = b->xmin;
        copy->ymin = b->ymin;
        copy->xmax = b->xmax;
        copy->ymax = b->ymax;
        const std::string own = b->name;
        // The index only grows during the loop, so these names do not repeat within it.
        b->name = "_DXF_REBASED_" + std::to_string(i);
        b->options = 1;
        auto repoint = [&](std::vector<std::unique_ptr<DxfObject>>& objects) {
            for (auto& o : objects)
                if (o->kind == kDxfInsert && Dxf_NameCompare(o->name, own) == 0)
                    o->name = b->name;
        };
        // Existing inserts must be renamed before the new one is made; otherwise the wrapper's own
        // insert would be turned to the wrapper and insert itself.
        repoint(r->objects);
        for (auto& other : list)
            repoint(other->entities);
        auto* saved = r->current;
        // New objects go to the list that current points to, here the wrapper's, which was emptied
        // by the move.
        r->current = &b->entities;
        // The copy is based on the centre and inserted at the centre, so the two shifts cancel and
        // the shape stays where it was.
        Dxf_NewInsert(r, own, {}, c, 1.0, 1.0, 0.0, b->paper, b->layer, nullptr);
        r->current = saved;
        // The copy goes in ahead of its wrapper, which moves up by one.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), std::move(copy));
        ++i; // past the block itself
    }
}
