// The words after a route point's flags: jumper, arc centre, via name, teardrop groups, thermal
// mark; and the pads of the pins and vias the point lies on, whose annular rings shorten the
// route there.
#include <cstdlib>
#include <cstring>
#include <string>

#include "translators/voltrace/vtr_import.h"

namespace {

// Reads the optional words of a route point, which start at token 5, and settles what the point
// is: kind 2 for a jumper, 1 for a via, 0 for a pin. Vtr_ReadPointExtras fills the point from the
// tokens, then viaPads or pinPads looks up the pad beneath it in the registries. An annular pad
// sets the trim that shortens the route there. Touched pins and vias are recorded with
// Vtr_NoteConnPoint.
int findToken(const VtrReader* r, const char* word)
{
    for (int i = 5; i < r->count; ++i)
        if (std::strcmp(r->texts[i], word) == 0)
            return i;
    return -1;
}

// A class word of a teardrop group: its class and arc flag; false for another word.
bool teardropClass(const char* word, VtrTeardropSide* g)
{
    // The same numbers that Vtr_TeardropStyleCode and Vtr_TeardropFitFlag give, here in one
    // lookup: "LA" is class 2 with the arc flag.
    static constexpr struct {
        const char* word;
        int32_t shapeClass, arc;
    } kClasses[] = {{"A", 1, 1}, {"L", 2, 0}, {"C", 3, 0}, {"LA", 2, 1}, {"CA", 3, 1}};
    for (const auto& c : kClasses)
        if (std::strcmp(word, c.word) == 0) {
            g->shapeClass = c.shapeClass;
            g->arc = c.arc;
            return true;
        }
    return false;
}

void readTeardrop(const VtrReader* r, VtrRoutePoint* p)
{
    const int at = findToken(r, "TEARDROP");
    if (at < 0)
        return;
    p->teardrop = true;
    for (int i = at + 1; i < r->count; ++i) {
        const char* t = r->texts[i];
        if (std::strcmp(t, "P") != 0 && std::strcmp(t, "N") != 0)
            continue;
        VtrTeardropSide& g = t[0] == 'P' ? p->pad : p->net;
        // A repeated group replaces the earlier one whole, leaving no values of it behind.
        g = VtrTeardropSide {};
        g.present = 1;
        Vtr_TokLong(r, i + 1, &g.width);
        Vtr_TokLong(r, i + 2, &g.length);
        if (i + 3 < r->count)
            teardropClass(r->texts[i + 3], &g);
        // Skips width and length but not the class word, which may be missing: in "P 10 20 N 5 5"
        // the word after 20 already opens the next group.
        i += 2;
    }
}

bool near3(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return std::llabs(static_cast<int64_t>(x1) - x2) <= 3 && std::llabs(static_cast<int64_t>(y1) - y2) <= 3;
}

bool isAnnulus(const VtrPadEntry* e) { return e && e->shape == Vtr_ShapeKeywordCode("A"); }

int32_t trimOf(const VtrRoutePoint* p, const VtrPadEntry* e)
{
    // Added in 64 bits so the sum cannot overflow; width 200 and inner 600 give 400.
    return static_cast<int32_t>((static_cast<int64_t>(p->width) + e->inner) / 2);
}

void viaPads(VtrImport* imp, VtrRoutePoint* p)
{
    const VtrViaEntry* via = Vtr_ViaRegFind(&imp->regs, p->token5.c_str());
    const int i = via ? Vtr_FindViaPadEntry(imp->w, via->pads, 0, p->layer, 0) : -1;
    if (i >= 0 && isAnnulus(&via->pads[static_cast<size_t>(i)])) {
        const VtrPadEntry& e = via->pads[static_cast<size_t>(i)];
        // A via trims both ends, whereas a pin trims just the end of the connection it belongs to.
        p->annulus = p->startAnnulus = p->endAnnulus = true;
        p->inner = e.inner;
        p->startTrim = p->endTrim = trimOf(p, &e);
    }
}

void pinPads(VtrImport* imp, const VtrConnection* c, VtrRoutePoint* p)
{
    for (int end = 0; end < 2; ++end) {
        if (!c->placed[end] || !near3(p->x, p->y, c->x[end], c->y[end]))
            continue;
        // A point on a pin is a pin point even if the JUMPER word had made it kind 2.
        p->kind = 0;
        (end ? p->atEndPin : p->atStartPin) = true;
        // Without a layer there is no pad to look up, but the touch is still recorded below.
        const VtrPadEntry* e =
            p->layer >= 0 ? Vtr_FindPinPadEntry(imp->w, &imp->regs, c->comp[end], c->pin[end].c_str(), p->layer, 0)
                          : nullptr;
        if (isAnnulus(e)) {
            p->annulus = true;
            (end ? p->endAnnulus : p->startAnnulus) = true;
            p->inner = e->inner;
            (end ? p->endTrim : p->startTrim) = trimOf(p, e);
        }
        Vtr_NoteConnPoint(imp, 0, c->ref[end], c->netName, p->x, p->y, -1, p->layer, p->thermal);
    }
}

} // namespace

void Vtr_ReadPointExtras(VtrReader* r, const VtrConnection* c, VtrRoutePoint* prev, VtrRoutePoint* cur)
{
    VtrImport* imp = r->imp;
    const int jumper = findToken(r, "JUMPER");
    if (jumper >= 0) {
        cur->kind = 2;
        // Name and start mark are taken only when both words are there; otherwise the point is a
        // jumper without a name.
        if (jumper + 2 < r->count) {
            cur->jumperName.assign(r->texts[jumper + 1], 0, kVtrNameChars);
            cur->jumperStart = r->texts[jumper + 2][0] == 'S' ? 1 : 0;
        }
    }
    if (r->count > 5) {
        cur->token5.assign(r->texts[5], 0, kVtrNameChars);
        // Only as the last word of the line does CW or CCW mean an arc centre; with more words
        // behind it, it can still be a via name.
        if (r->count == 6 && (cur->token5 == "CW" || cur->token5 == "CCW")) {
            cur->arcCentre = true;
            cur->arcDirection = cur->token5 == "CW" ? 1 : 2;
        } else if (cur->kind != 2 && imp->version >= kVtrV30 && Vtr_ViaRegFind(&imp->regs, cur->token5.c_str())) {
            cur->kind = 1;
        }
    }
    readTeardrop(r, cur);
    // Read before the pads, since both branches below pass it on to the record.
    cur->thermal = findToken(r, "THERMAL") >= 0;
    if (cur->kind == 1) {
        if (cur->layer >= 0)
            viaPads(imp, cur);
        // A via joins the layer of the previous point to its own, so both are noted.
        Vtr_NoteConnPoint(imp, 1, cur->token5, c->netName, cur->x, cur->y, cur->layer >= 0 ? prev->layer : -1,
                          cur->layer, cur->thermal);
        return;
    }
    pinPads(imp, c, cur);
}
