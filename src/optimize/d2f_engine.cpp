// The search-and-convert engine: the pattern's variants, the grid of cells over the searched area,
// the match of one key candidate, and the flashes that replace the matched objects.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "optimize/d2f_internal.h"
#include "optimize/d2f_progress.h"
#include "raster/ras_bitmap.h"
#include "core/ws_settings.h"

namespace d2f {
namespace {

// One orientation of the pattern.
struct Variant {
    // For variants 1 and 3 these are the swapped sizes of variant 0. The position in the vector is
    // the count of quarter turns.
    int32_t w, h;          // pattern width and height
    int32_t keyW, keyH;    // the key object's
    int32_t keyX, keyY;    // key offsets from the pattern's left and bottom
    Bitmap picture;        // square, side max(W, H) of variant 0
};

// One place where the pattern was found. x and y are the centre of the matched objects' united
// extents, where the flash will go, and step is the index of the variant that matched, so 90 *
// step is its turn in degrees.
struct Match {
    Layer* layer;
    int32_t x, y;
    int step;
};

// True when the key has equal gaps left and right, and bottom and top. A key 20 wide at offset 40
// in a pattern 100 wide passes (20 + 80 = 100); one 21 wide at 39 does not (99).
bool centredKey(const Variant& v) { return v.keyW + 2 * v.keyX == v.w && v.keyH + 2 * v.keyY == v.h; }

// The variants of the pattern: 1, 2 or 4 by the pattern's symmetry.
bool makeVariants(Workspace* w, const D2fObj* pattern, int count, int32_t tolerance, bool rotated,
                  std::vector<Variant>* out, Masks& masks)
{
    // Needs at least one object; D2f_SearchConvert rejects a count of zero or less before it gets
    // here.
    Box u = pattern[0].ext;
    int key = 0;
    double keyArea = -1;
    for (int i = 0; i < count; ++i) {
        Geom_BoxUnion(&u, &pattern[i].ext);
        const double area = double(widthOf(pattern[i].ext)) * double(heightOf(pattern[i].ext));
        // The key is the object with the largest extents. The strict comparison keeps the first of
        // equals, and the start at -1 lets an object of zero area be chosen.
        if (area > keyArea) {
            keyArea = area;
            key = i;
        }
    }
    Variant v0;
    v0.w = widthOf(u);
    v0.h = heightOf(u);
    v0.keyW = widthOf(pattern[key].ext);
    v0.keyH = heightOf(pattern[key].ext);
    v0.keyX = pattern[key].ext.xmin - u.xmin;
    v0.keyY = pattern[key].ext.ymin - u.ymin;
    const int32_t pixel = patternPixel(tolerance, v0.w, v0.h);
    // A square of the longer side holds the pattern upright as well as turned, so the pictures of
    // the variants can share one format.
    v0.picture = newSquare(pixel, std::max(v0.w, v0.h));
    if (!v0.picture)
        return false;
    Ras_CentreAt(v0.picture.get(), centreX(u), centreY(u));
    for (int i = 0; i < count; ++i)
        paint(w, pattern[i], v0.picture.get(), masks);
    int variants = 1;
    if (rotated) {
        const bool centred = centredKey(v0);
        // A centred key in a square pattern, itself square, gives the same sizes and offsets at
        // each quarter turn, so one variant does. Centred but not square, a half turn changes none
        // of them and two do. Otherwise the key's offset tells four positions apart.
        variants = centred && v0.w == v0.h && v0.keyW == v0.keyH ? 1 : centred ? 2 : 4;
    }
    out->clear();
    out->reserve(4); // the variants refer to the first while they are made
    out->push_back(std::move(v0));
    const Variant& a = (*out)[0];
    for (int step = 1; step < variants; ++step) {
        Variant v;
        if (step == 1) {
            v.w = a.h, v.h = a.w, v.keyW = a.keyH, v.keyH = a.keyW;
            // A quarter turn counterclockwise takes the old top edge to the left. A 100 x 60
            // pattern with a 20 x 10 key at (5, 8) becomes 60 x 100 with a 10 x 20 key at (60 - 10
            // - 8, 5) = (42, 5).
            v.keyX = a.h - a.keyH - a.keyY;
            v.keyY = a.keyX;
        } else if (step == 2) {
            v.w = a.w, v.h = a.h, v.keyW = a.keyW, v.keyH = a.keyH;
            v.keyX = a.w - a.keyX - a.keyW;
            // The gap above the key, already worked out as variant 1's keyX. In the same example
            // the half turn puts the key at (100 - 5 - 20, 42) = (75, 42), and three quarter turns
            // put it at (8, 75).
            v.keyY = (*out)[1].keyX;
        } else {
            v.w = a.h, v.h = a.w, v.keyW = a.keyH, v.keyH = a.keyW;
            v.keyX = a.keyY;
            v.keyY = (*out)[2].keyX;
        }
        RasterBitmap* turned = nullptr;
        if (Ras_NewLike(&turned, a.picture.get()) != kRasOk)
            return false;
        v.picture.reset(turned);
        Ras_ClearBitmap(turned);
        // Turned from variant 0 each time, not from the previous variant, so raster errors do not
        // add up.
        Ras_RotateInto(turned, a.picture.get(), 90 * step);
        out->push_back(std::move(v));
    }
    return true;
}

// The cells over the area and the objects entered in them.
struct Grid {
    // Columns run from xmin to the right, rows from ymax downwards. Cells are stored row by row
    // and hold indices into the current layer's objects, so they mean nothing once the layer
    // changes.
    Box area{};
    int32_t side = 1, columns = 1, rows = 1, margin = 0;
    std::vector<std::vector<int32_t>> cells;

    Box cell(int32_t c, int32_t r) const
    {
        Box b;
        b.xmin = static_cast<int32_t>(int64_t{area.xmin} + int64_t{c} * side);
        // The last column, like the last row, takes the remainder of the division. With side 100
        // and an area 350 wide from 0 there are 3 columns, the last running from 200 to the area's
        // edge.
        b.xmax = c == columns - 1 ? area.xmax : static_cast<int32_t>(int64_t{b.xmin} + side - 1);
        b.ymax = static_cast<int32_t>(int64_t{area.ymax} - int64_t{r} * side);
        b.ymin = r == rows - 1 ? area.ymin : static_cast<int32_t>(int64_t{b.ymax} - side + 1);
        return b;
    }
    int32_t column(int64_t x) const
    {
        // The clamp sends x = 320 of that example (320 / 100 = 3) to the last column, 2, and puts
        // coordinates outside the area in the nearest border cell.
        return static_cast<int32_t>(std::clamp<int64_t>((x - area.xmin) / side, 0, columns - 1));
    }
    int32_t row(int64_t y) const
    {
        return static_cast<int32_t>(std::clamp<int64_t>((int64_t{area.ymax} - y) / side, 0, rows - 1));
    }
};

// Holds one run: layout once, then layer for each layer, then convert once. Layers only collect
// matches; the design's objects are not touched before convert. The search is greedy: an object
// taken by one match is closed to later ones.
class Search {
public:
    Search(Workspace* w, const D2fDefinition& def, const D2fSearch& s, std::vector<Variant>& variants, Masks& masks)
        : w_(w), def_(def), s_(s), variants_(variants), masks_(masks)
    {
    }

    bool layout()
    {
        const int32_t S = std::max(variants_[0].w, variants_[0].h);
        if (S <= 0)
            return false;
        grid_.area = s_.area;
        const int64_t longer = std::max(int64_t{widthOf(s_.area)}, int64_t{heightOf(s_.area)});
        // Cells are twice the pattern's longer side, unless that gives more than 50 along the
        // area. For a side of 100 and an area 50000 long, 50000 / 200 = 250 is too many, so the
        // cells become 1000 wide.
        int64_t side = 2 * int64_t{S};
        if (longer / side > 50)
            side = longer / 50;
        grid_.side = static_cast<int32_t>(std::max<int64_t>(side, 1));
        grid_.rows = static_cast<int32_t>(std::max<int64_t>(1, heightOf(s_.area) / grid_.side));
        grid_.columns = static_cast<int32_t>(std::max<int64_t>(1, widthOf(s_.area) / grid_.side));
        // Half the pattern plus half the tolerance: a pattern centred in a cell can stick out of
        // it by about this much. enter and visit must use the same margin, or a cell would accept
        // windows whose objects it does not list.
        grid_.margin = S / 2 + s_.tolerance / 2;
        grid_.cells.assign(static_cast<size_t>(grid_.rows) * static_cast<size_t>(grid_.columns), {});
        return true;
    }

    // False when an abort request stopped the search (what was found so far stays found).
    bool layer(Layer* layer)
    {
        const DcodeFilter filter(s_.filter);
        LayerObjects objects(w_, layer, filter, !s_.excludeFlashes);
        if (objects.empty() || (s_.excludeFlashes && objects.itemCount() == 0))
            return true;
        // Points at a local, so it is valid only until the end of this call; visit and what it
        // calls rely on it. The marks are per layer as well, being indexed by the same numbers.
        objects_ = &objects;
        marked_.assign(static_cast<size_t>(objects.size()), 0);
        for (auto& c : grid_.cells)
            c.clear();
        const int32_t S = std::max(variants_[0].w, variants_[0].h);
        const int64_t limit = int64_t{S} + s_.tolerance / 2;
        std::vector<int32_t> found;
        objects.query(s_.area, false, &found);
        for (int32_t i : found) {
            const Box& e = objects.at(i).ext;
            // Objects too large to be part of the pattern never enter the grid, so they are
            // neither keys nor gathered. For a longer side of 100 and a tolerance of 10, a width
            // of 106 still enters and 107 does not.
            if (widthOf(e) > limit + 1 || heightOf(e) > limit + 1)
                continue;
            enter(i, e);
        }
        bool goOn = true;
        for (int32_t r = 0; r < grid_.rows && goOn; ++r)
            for (int32_t c = 0; c < grid_.columns && goOn; ++c) {
                // The request is looked at before each cell.
                goOn = !D2f_AbortRequested(w_);
                if (goOn)
                    visit(c, r);
            }
        objects_ = nullptr;
        return goOn;
    }

    int convert()
    {
        // The matched objects go, then the flashes come (newest match first).
        DesignData* d = Dsn_Of(w_);
        // An object occurs here only once, since accept marks what it takes and marked objects are
        // not gathered again. A second entry would delete the same object twice.
        for (const D2fObj& o : matched_) {
            if (o.item) {
                ItemRef* ref = Item_GetRefEntry(o.item);
                // Objects of a net lie in the net's own list, the others in the design's; the
                // deletion must be given the list that holds the object.
                Net* owner = ref ? ref->owner : nullptr;
                Item_Delete(w_, owner ? owner->objects : d->items, o.item, 1);
            } else if (o.node) {
                Node_Delete(w_, o.node->net ? o.node->net->nodes : d->freeNodes, o.node, 1);
            }
        }
        int32_t first = -1, second = -1;
        if (!D2f_DefineApertures(w_, def_, &first, &second))
            return 0;
        int isDesign = 0;
        SList* nodes = Node_EditorList(w_, &isDesign);
        int made = 0;
        for (auto m = matches_.rbegin(); m != matches_.rend(); ++m) {
            const int32_t aperture = apertureFor(first, second, m->step);
            if (aperture >= 0 && Node_Create(w_, nodes, m->x, m->y, m->layer, aperture, nullptr, 1))
                ++made;
        }
        return made;
    }

    int found() const { return static_cast<int>(matches_.size()); }

private:
    void enter(int32_t i, const Box& e)
    {
        int32_t c0 = grid_.column(e.xmin), c1 = grid_.column(e.xmax);
        // Rows count downwards, so the top of the extents gives the first row.
        int32_t r0 = grid_.row(e.ymax), r1 = grid_.row(e.ymin);
        // One more cell on a side where the extents come within the margin of the cell border.
        const Box first = grid_.cell(c0, r0), last = grid_.cell(c1, r1);
        // With a margin of 55 and a cell starting at 200, an object starting at 230 is also
        // entered in the cell to the left, because a pattern centred there may reach it.
        if (c0 > 0 && int64_t{e.xmin} - first.xmin < grid_.margin)
            --c0;
        if (c1 < grid_.columns - 1 && int64_t{last.xmax} - e.xmax < grid_.margin)
            ++c1;
        if (r0 > 0 && int64_t{first.ymax} - e.ymax < grid_.margin)
            --r0;
        if (r1 < grid_.rows - 1 && int64_t{e.ymin} - last.ymin < grid_.margin)
            ++r1;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                grid_.cells[static_cast<size_t>(r) * static_cast<size_t>(grid_.columns) + static_cast<size_t>(c)].push_back(i);
    }

    void visit(int32_t c, int32_t r)
    {
        std::vector<int32_t>& cell = grid_.cells[static_cast<size_t>(r) * static_cast<size_t>(grid_.columns) + static_cast<size_t>(c)];
        if (cell.empty())
            return;
        std::sort(cell.begin(), cell.end()); // items before flashes, each in layer order
        Box box = grid_.cell(c, r);
        // Only inner sides grow. On the outer sides the box ends at the searched area, so a
        // pattern reaching beyond the area is not matched.
        if (c > 0)
            box.xmin -= grid_.margin;
        if (c < grid_.columns - 1)
            box.xmax += grid_.margin;
        if (r > 0)
            box.ymax += grid_.margin;
        if (r < grid_.rows - 1)
            box.ymin -= grid_.margin;
        // The mark is read afresh for each key, as a match found for an earlier one may have taken
        // this object, in this cell or in a neighbour that lists it too.
        for (int32_t key : cell)
            if (!marked_[static_cast<size_t>(key)])
                tryKey(cell, key, box);
    }

    void tryKey(const std::vector<int32_t>& cell, int32_t key, const Box& searchBox)
    {
        const Box& k = objects_->at(key).ext;
        for (size_t step = 0; step < variants_.size(); ++step) {
            const Variant& v = variants_[step];
            // A cheap test on the key's size before anything is gathered or painted.
            if (std::llabs(int64_t{widthOf(k)} - v.keyW) > s_.tolerance ||
                std::llabs(int64_t{heightOf(k)} - v.keyH) > s_.tolerance)
                continue;
            Box window;
            // Places the pattern so that its key falls on the candidate. A candidate at xmin 1000
            // with keyX 42 and a pattern 60 wide gives a window from 958 to 1017, both ends
            // included.
            window.xmin = static_cast<int32_t>(int64_t{k.xmin} - v.keyX);
            window.ymin = static_cast<int32_t>(int64_t{k.ymin} - v.keyY);
            window.xmax = static_cast<int32_t>(int64_t{window.xmin} + v.w - 1);
            window.ymax = static_cast<int32_t>(int64_t{window.ymin} + v.h - 1);
            if (!Geom_BoxContains(searchBox, window))
                continue;
            std::vector<int32_t> gathered;
            // Objects must lie wholly within the window grown by the tolerance; those that merely
            // cross it are ignored and do not prevent a match.
            const Box reach = Geom_BoxGrownInLimit(window, s_.tolerance);
            bool anyItem = false;
            for (int32_t i : cell)
                if (!marked_[static_cast<size_t>(i)] && Geom_BoxContains(reach, objects_->at(i).ext)) {
                    gathered.push_back(i);
                    anyItem = anyItem || objects_->at(i).item;
                }
            if (gathered.empty() || (s_.excludeSingleFlash && !anyItem && gathered.size() == 1))
                continue;
            if (matches(v, window, &gathered)) {
                accept(gathered, static_cast<int>(step));
                return;
            }
        }
    }

    Box unionOf(const std::vector<int32_t>& set) const
    {
        // The set must not be empty; the callers see to that.
        Box u = objects_->at(set[0]).ext;
        for (int32_t i : set)
            Geom_BoxUnion(&u, &objects_->at(i).ext);
        return u;
    }

    // -1 too small, 0 fits, 1 too large.
    int sizeClass(const Variant& v, const Box& u) const
    {
        // Too small in one direction outweighs too large in the other. For a width of 100 and a
        // tolerance of 5, 94 is too small, 95 to 105 fit and 106 is too large.
        const int64_t dw = int64_t{widthOf(u)} - v.w, dh = int64_t{heightOf(u)} - v.h;
        if (dw < -s_.tolerance || dh < -s_.tolerance)
            return -1;
        return dw > s_.tolerance || dh > s_.tolerance ? 1 : 0;
    }

    // The raster test: the set painted about its own centre against the variant's picture.
    bool sameImage(const Variant& v, const std::vector<int32_t>& set, const Box& u)
    {
        RasterBitmap* b = nullptr;
        if (Ras_NewLike(&b, v.picture.get()) != kRasOk)
            return false;
        Bitmap owned(b);
        Ras_ClearBitmap(b);
        // Centring on the set itself, as the picture was centred on the pattern, compares the
        // shapes without regard to a small shift of the whole.
        Ras_CentreAt(b, centreX(u), centreY(u));
        for (int32_t i : set)
            paint(w_, objects_->at(i), b, masks_);
        Ras_Xor(b, v.picture.get());
        return !holdsBlock(b, 3);
    }

    bool matches(const Variant& v, const Box& window, std::vector<int32_t>* gathered)
    {
        const Box u = unionOf(*gathered);
        const int size = sizeClass(v, u);
        // Dropping objects can only shrink the union, so a set already too small is hopeless. One
        // too large, or of the right size but with a different image, may still match without its
        // strays.
        if (size < 0)
            return false;
        if (size == 0 && sameImage(v, *gathered, u))
            return true;
        if (def_.mode != 0)
            return false;
        // A second chance: each object alone must paint where the pattern's pixels are, the
        // picture placed on the window the key candidate puts the pattern at.
        std::vector<int32_t> kept;
        for (int32_t i : *gathered) {
            RasterBitmap* b = nullptr;
            if (Ras_NewLike(&b, v.picture.get()) != kRasOk)
                return false;
            Bitmap owned(b);
            // The object is painted over a copy of the picture, so the exclusive or with the
            // picture leaves just what it paints outside the pattern. The window's centre is used
            // because strays would shift the centre of the set.
            Ras_Copy(b, v.picture.get());
            Ras_CentreAt(b, centreX(window), centreY(window));
            paint(w_, objects_->at(i), b, masks_);
            Ras_Xor(b, v.picture.get());
            if (!holdsBlock(b, 3))
                kept.push_back(i);
        }
        if (kept.empty())
            return false;
        const Box ku = unionOf(kept);
        // Each kept object fits inside the pattern, but together they may not fill it, so size and
        // image are tested again. On success the caller gets the reduced set, and the dropped
        // objects stay unmarked for other matches.
        if (sizeClass(v, ku) != 0 || !sameImage(v, kept, ku))
            return false;
        *gathered = kept;
        return true;
    }

    void accept(const std::vector<int32_t>& set, int step)
    {
        const Box u = unionOf(set);
        for (int32_t i : set) {
            marked_[static_cast<size_t>(i)] = 1;
            // Copied, because the layer's object list is gone by the time convert runs.
            matched_.push_back(objects_->at(i));
        }
        matches_.push_back(Match{objects_->layer(), centreX(u), centreY(u), step});
    }

    int32_t apertureFor(int32_t first, int32_t second, int step) const
    {
        // Two different apertures already stand for the upright and the turned form, so odd steps
        // take the second and even steps the first. With just one, the turned aperture is looked
        // up or added below.
        if (first != second)
            return step == 1 || step == 3 ? second : first;
        if (step == 0)
            return first;
        DcodeTable* t = Dcode_TableOf(w_);
        const Aperture* ap = Dcode_GetAperture(t, first);
        if (!ap)
            return first;
        OwnedAperture turned(ap->Clone());
        if (!turned)
            return first;
        // The turn is made on a clone, leaving the table's own entry as it is. An aperture at 270
        // degrees matched at step 2 gives 540, reduced to 180.
        turned->SetRotation(std::fmod(ap->GetRotation() + 90.0 * step, 360.0));
        const int32_t index = Dcode_FindOrAdd(t, turned.get(), -1);
        return index < 0 ? first : index;
    }

    Workspace* w_;
    D2fDefinition def_;
    // The definition is copied, but the search settings, variants and masks are references and
    // must outlive this object.
    const D2fSearch& s_;
    std::vector<Variant>& variants_;
    Masks& masks_;
    Grid grid_;
    LayerObjects* objects_ = nullptr;
    std::vector<uint8_t> marked_;
    // Unlike the marks, the matched objects and the matches add up over all layers until convert
    // uses them.
    std::vector<D2fObj> matched_;
    std::vector<Match> matches_;
};

} // namespace
} // namespace d2f

// Gives the aperture for the pattern as drawn and the one for its quarter turn. Mode 0 takes an
// existing D-code and turns a clone of it; otherwise the apertures are made from shape and sizes.
// Both results may be the same index.
bool D2f_DefineApertures(Workspace* w, const D2fDefinition& def, int32_t* first, int32_t* second)
{
    DcodeTable* t = Dcode_TableOf(w);
    *first = *second = -1;
    if (!t)
        return false;
    if (def.mode == 0) {
        const int32_t index = ApBase_DcodeNumberToIndex(def.dcode);
        const Aperture* ap = index < 0 ? nullptr : Dcode_GetAperture(t, index);
        if (!ap)
            return false;
        *first = index;
        *second = index;
        // If the clone or the table entry cannot be made, second stays equal to first and the call
        // still succeeds.
        if (d2f::OwnedAperture turned{ap->Clone()}) {
            turned->SetRotation(std::fmod(ap->GetRotation() + 90.0, 360.0));
            const int32_t found = Dcode_FindOrAdd(t, turned.get(), -1);
            if (found >= 0)
                *second = found;
        }
        return true;
    }
    if (def.xSize <= 0 || def.ySize <= 0)
        return false;
    if (def.xSize == def.ySize) {
        *first = *second = Dcode_Define(t, def.shape == 1 ? kApTypeRound : kApTypeSquare, def.xSize, 0, 0, nullptr, nullptr);
    } else {
        // The quarter turn is expressed by swapped sizes, not by a rotation: 80 x 40 gives a first
        // aperture of 80 x 40 and a second of 40 x 80.
        const int type = def.shape == 2 ? kApTypeOblong : kApTypeRectangle;
        *first = Dcode_Define(t, type, def.xSize, def.ySize, 0, nullptr, nullptr);
        *second = Dcode_Define(t, type, def.ySize, def.xSize, 0, nullptr, nullptr);
    }
    return *first >= 0 && *second >= 0;
}

// Returns the number of flashes made, 0 when there was nothing to do or find, and -1 when the
// pattern's pictures could not be made. aborted may be null.
int D2f_SearchConvert(Workspace* w, const D2fObj* pattern, int count, const D2fDefinition& def, const D2fSearch& search,
                      bool* aborted)
{
    if (aborted)
        *aborted = false;
    if (!w || !pattern || count <= 0)
        return 0;
    d2f::Masks masks;
    std::vector<d2f::Variant> variants;
    if (!d2f::makeVariants(w, pattern, count, search.tolerance, search.rotated != 0, &variants, masks))
        return -1;
    d2f::Search run(w, def, search, variants, masks);
    if (!run.layout())
        return 0;
    D2fProgress progress(w, 103, 104, 107);
    progress.text(352, 6);
    // Comes before convert, so that the deletions and new flashes do not join the step that was
    // open before.
    if (search.ownStep)
        Undo_EndStep(w);
    bool stopped = false;
    for (Layer* l = Layer_FirstShown(w); l && !stopped; l = Layer_NextShown(l)) {
        progress.caption(l->number + 1);
        stopped = !run.layer(l);
    }
    if (aborted)
        *aborted = stopped;
    progress.text(352, 4);
    int made = 0;
    // Also reached after an abort: the matches found until then are converted, so a stopped run
    // can still change the design and return a count above zero.
    if (run.found() > 0) {
        made = run.convert();
        App_SetModified(w);
    }
    return made;
}
