// Writers of the connection sections: flashes, vias, nets and the test points of nets.
#include "designfile/dsn_nets.h"

#include <charconv>

#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/steprpt.h"
#include "model/test_point.h"
#include "model/via.h"

namespace {

// A record line of whole numbers separated by one blank, without printf: a large board holds
// hundreds of thousands of flashes.
int putNumberLine(DsnOut* out, const int32_t* values, int count)
{
    // An int32_t takes at most 11 characters ("-2147483648"), and one more goes to the blank after
    // it, so 12 bytes a value hold up to 16 values. The blank and the line end are stored without
    // asking for room, so count has to stay within 16; the callers here pass 6 at most.
    char text[16 * 12 + 2];
    char* p = text;
    char* end = text + sizeof text;
    for (int i = 0; i < count; ++i) {
        if (i)
            *p++ = ' ';
        p = std::to_chars(p, end, values[i]).ptr;
    }
    *p++ = '\n';
    return Dsn_PutText(out, text, static_cast<size_t>(p - text));
}

bool isLive(const NetNode* node) { return node && !node->deleted; }

int writePadSection(const SList* nodes, bool teardrops, unsigned long count, DsnOut* out)
{
    // An empty section is left out altogether, header and end line included, and that counts as
    // success.
    if (count == 0)
        return 0;
    const bool old = Dsn_RecordForm(out) != kDsnFormCurrent;
    // The opening keyword tells both the kind of pad and the record form, while the end keyword
    // depends on the kind alone.
    int open = teardrops ? (old ? kSecPadtdrops : kSecPadtdrops1) : (old ? kSecPads : kSecPads1);
    int close = teardrops ? kSecEndPadtdrops : kSecEndPads;
    if (Dsn_Put(out, "%s %lu\n", Dsn_Keyword(open), count))
        return 1;
    // The filter has to pick exactly the nodes Dsn_WritePads counted, live and with the matching
    // teardrop flag, because the count already stands in the header.
    for (const NetNode* n = Node_First(nodes); n; n = n->next)
        if (isLive(n) && ((n->flags & kNodeTeardrop) != 0) == teardrops && Dsn_WritePad(n, out))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(close));
}

int32_t padstackNumber(const Padstack* p) { return p ? p->index : -1; }

// Whether a net holds anything worth a record; its attributes count, so a net made to carry
// attributes is not lost by saving.
bool holdsAnything(Workspace* w, const Net* net)
{
    // Nodes are asked for a live one rather than for a head, since a net whose nodes are all
    // marked deleted would write no pad. The search through the kept blocks comes last and runs
    // only when the net's own lists are empty.
    if ((net->objects && net->objects->head) || Node_LastLive(net->nodes) || (net->vias && net->vias->head) ||
        List_Count(net->pins) > 0 || (net->testPoints && net->testPoints->head) || (net->attrs && net->attrs->first))
        return true;
    return Dsn_HasOwnedBlocks(w, kDsnOwnerNet, net->name);
}

// The net's items go with the remembered attributes of the items before them, as the design's
// own graphic does.
int writeNet(Workspace* w, const Net* net, DsnOut* out)
{
    if (Dsn_Put(out, "\n%s %s\n", Dsn_Keyword(kSecNet), Net_NameCopy(net).text))
        return 1;
    // The chain stops at the first writer that fails and turns its result into 1. The order of the
    // calls is the order of the sections inside the net.
    return Dsn_WriteGraphic(w, net->objects, out) || Dsn_WriteVias(net->vias, out) ||
           Dsn_WritePads(net->nodes, out) || Dsn_TpWriteSection(net->testPoints, out) ||
           Dsn_WriteAttributes(net->attrs, out) || Dsn_WriteOwnedBlocks(w, kDsnOwnerNet, net->name, out) ||
           Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndNet));
}

} // namespace

bool Dsn_HasOwnedBlocks(Workspace* w, int owner, const char* name)
{
    // Owner kind and name must both match, so a net and a part of the same name keep their blocks
    // apart.
    for (const DsnKeptBlock& b : Dsn_Kept(w).ownedBlocks)
        if (b.owner == owner && b.name == name)
            return true;
    return false;
}

int Dsn_WriteOwnedBlocks(Workspace* w, int owner, const char* name, DsnOut* out)
{
    // Kept blocks are in the current form, which the older one cannot hold.
    if (Dsn_RecordForm(out) != kDsnFormCurrent) {
        // The loss is noted only if there is a block to lose, and the result is still 0, so the
        // save goes on without it.
        if (Dsn_HasOwnedBlocks(w, owner, name))
            Dsn_NoteLeftOut(out, owner == kDsnOwnerNet ? "blocks of nets kept as text"
                                                       : "NC data and drill holes of parts");
        return 0;
    }
    for (const DsnKeptBlock& b : Dsn_Kept(w).ownedBlocks)
        if (b.owner == owner && b.name == name && Dsn_PutText(out, b.text.data(), b.text.size()))
            return 1;
    return 0;
}

int Dsn_WritePad(const NetNode* node, DsnOut* out)
{
    if (!node)
        return 0;
    // The older form has no node id.
    const int32_t values[] = {node->x, node->y, Layer_GetNumber(node->layer), node->aperture, node->image, node->id};
    // The id stands last in the array, so the older record is simply the first five values.
    return putNumberLine(out, values, Dsn_RecordForm(out) == kDsnFormCurrent ? 6 : 5);
}

int Dsn_WritePads(const SList* nodes, DsnOut* out)
{
    unsigned long plain = 0, teardrops = 0;
    // The two counts are taken in one walk, because each section prints its count before its
    // records.
    for (const NetNode* n = Node_First(nodes); n; n = n->next)
        if (isLive(n))
            ++((n->flags & kNodeTeardrop) ? teardrops : plain);
    // Room for both sections is asked for at once, at 48 bytes a record: 900 plain pads and 100
    // teardrops ask for 48000.
    if (plain + teardrops > 0)
        Dsn_ReserveOut(out, (plain + teardrops) * 48);
    return writePadSection(nodes, false, plain, out) || writePadSection(nodes, true, teardrops, out);
}

int Dsn_WriteVias(const SList* vias, DsnOut* out)
{
    if (!vias || !vias->head)
        return 0;
    unsigned long count = 0;
    for (const Via* v = Via_First(vias); v; v = v->next)
        ++count;
    // The older form has no via id.
    const bool old = Dsn_RecordForm(out) != kDsnFormCurrent;
    if (Dsn_Put(out, "%s %lu\n", Dsn_Keyword(old ? kSecVias : kSecVias1), count))
        return 1;
    // This walk visits the same vias as the counting one above, with no filter in either, which
    // keeps the header count true.
    for (const Via* v = Via_First(vias); v; v = v->next) {
        const int32_t values[] = {v->x, v->y, padstackNumber(v->padstack), v->stepIndex, v->id};
        if (putNumberLine(out, values, old ? 4 : 5))
            return 1;
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndVias));
}

int Dsn_WriteNets(Workspace* w, DsnOut* out)
{
    NetList* nets = Net_DesignList(w);
    if (!nets || !nets->head)
        return 0;
    // The section header waits for the first net that is kept, so a list of empty nets leaves
    // neither header nor end line in the file.
    bool opened = false;
    for (Net* net = nets->head; net;) {
        // The link is read first because the net may be deleted below. Saving therefore changes
        // the model: pointers to an empty net must not be kept across this call.
        Net* next = net->next;
        if (!holdsAnything(w, net)) {
            Net_Delete(w, nets, net, 1);
        } else {
            if (!opened && Dsn_Put(out, "%s\n", Dsn_Keyword(kSecNets)))
                return 1;
            opened = true;
            if (writeNet(w, net, out))
                return 1;
        }
        net = next;
    }
    return opened ? Dsn_Put(out, "\n%s\n\n", Dsn_Keyword(kSecEndNets)) : 0;
}

int Dsn_TpWriteSection(const SList* testPoints, DsnOut* out)
{
    if (!testPoints || !testPoints->head)
        return 0;
    // These keywords are spelled out here instead of coming from Dsn_Keyword, and the header
    // carries no count; the end line closes the list.
    if (Dsn_Put(out, "TFTESTPTS\n"))
        return 1;
    for (const TestPoint* t = Tp_First(testPoints); t; t = t->next)
        if (Dsn_Put(out,
                    "TFTESTPT\nLOC %d %d\nPROBED %d\nPROBEDSIDE %d\nSide %d\nAPERID %d\nENDPT %d\nOBJLOC %d %d\n"
                    "OBJCODE %d\nID %d\nEND_TFTESTPT\n",
                    t->x, t->y, t->probeId, t->probedSide, t->side, t->aperture, t->endPoint, t->objX, t->objY,
                    t->objCode, t->id))
            return 1;
    return Dsn_Put(out, "END_TFTESTPTS\n");
}

int Dsn_WriteStepRepeat(Workspace* w, DsnOut* out)
{
    if (StepRpt_CountUsed(w) == 0)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecStepRepeat)))
        return 1;
    // Index 0 is passed over. Each offset gets a line of its own that repeats the index, so index
    // 2 with two offsets gives two lines starting their values with 2.
    for (int index = 1; index < kStepRptIndexes; ++index) {
        for (const StepRptOffset* o = StepRpt_NextOffset(w, index, nullptr, nullptr, nullptr); o; o = o->next) {
            const int32_t values[] = {index, o->dx, o->dy};
            if (Dsn_PutKeyInts(out, kKwStepRepeat, values, 3, '\n'))
                return 1;
        }
    }
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndStepRepeat));
}
