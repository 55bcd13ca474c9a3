// The per-kind transforms of placed components, their texts and nets.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/text_style.h"
#include "model/via.h"

namespace {

// Applies an edit code to a placed component, to its texts or to a whole net, using the transform
// that Edit_CurrentTransform holds. A component copy gets a free designator and is journalled
// here, while a move, turn or mirror changes the placement first and the shared pads after it,
// since the pads depend on the new rotation. The component's old placement is not recorded here,
// so callers must journal it beforehand. Texts are kept in part coordinates and therefore go out
// to world coordinates, through the transform and back again.
bool sameNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Walks the whole design list for each call; a missing list counts as no match.
bool refdesTaken(Workspace* w, const std::string& text)
{
    for (PlacedComp* c = Comp_DesignList(w) ? Comp_DesignList(w)->head : nullptr; c; c = c->next)
        if (c->refdes && sameNoCase(c->refdes, text.c_str()))
            return true;
    return false;
}

// The reference designator with its first number raised until no component of the design has it
// (compared without regard to case); a designator without a number gets "1" appended first.
std::string advancedRefdes(Workspace* w, const char* refdes)
{
    std::string s = refdes;
    // Only the first run of digits counts: "R12A" splits into "R", 12 and "A" and tries "R13A",
    // then "R14A". "TP" becomes "TP0" and so first tries "TP1".
    size_t start = s.find_first_of("0123456789");
    if (start == std::string::npos) {
        start = s.size();
        s += "0";
    }
    size_t end = s.find_first_not_of("0123456789", start);
    if (end == std::string::npos)
        end = s.size();
    // Reading at most 15 digits keeps the value within long long, so stoll cannot throw for range;
    // the search above ensures there is at least one digit.
    long long n = std::stoll(s.substr(start, std::min<size_t>(end - start, 15)));
    std::string head = s.substr(0, start), tail = s.substr(end);
    for (int guard = 0; guard < 1000000; ++guard) {
        // The number is raised before the test, so the original designator is not offered again.
        std::string candidate = head + std::to_string(++n) + tail;
        if (!refdesTaken(w, candidate))
            return candidate;
    }
    // Reached after a million taken candidates; the text is then returned without being free.
    return s;
}

// A null pointer and an empty string both count as blank.
bool blank(const char* s)
{
    for (; s && *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

PlacedComp* copyComponent(Workspace* w, PlacedComp* c, GeomPoint at)
{
    CompList* list = Comp_DesignList(w);
    PlacedComp* copy = list ? Comp_Copy(w, c) : nullptr;
    if (!copy)
        return nullptr;
    copy->x = at.x;
    copy->y = at.y;
    // Drops the top bit of the mark and keeps the rest, so 0x85 becomes 0x05.
    copy->mark = static_cast<uint8_t>(c->mark & ~0x80);
    // The designator is chosen while the copy is still outside the list, so the copy is not
    // compared with itself. A blank one is not numbered.
    if (!blank(c->refdes))
        Comp_SetRefdes(copy, advancedRefdes(w, c->refdes).c_str());
    // The old tail has to be read before the append, because the undo record needs the copy's
    // predecessor.
    PlacedComp* before = list->tail;
    Comp_Append(list, copy);
    Undo_Record(w, kUndoOpInserted, kUndoKindComponent, list, copy, before, nullptr);
    return copy;
}

// A mirror reverses the sense of rotation, so 30 becomes 330, and repeating the same mirror gives
// 30 again, unmirrored. Two different mirrors amount to a half turn: a component at 330 with
// mirror 1 that gets mirror 2 ends at 540 - 330 = 210, which is 30 plus 180, with no mirror left.
void mirrorComponent(Workspace* w, PlacedComp* c, int32_t mirror)
{
    if (mirror != 1 && mirror != 2)
        return;
    if (c->mirror && c->mirror != mirror) {
        c->rotation = XfPoint_NormalizeAngle(540 - c->rotation);
        c->mirror = 0;
    } else if (c->mirror) {
        c->rotation = XfPoint_NormalizeAngle(360 - c->rotation);
        c->mirror = 0;
    } else {
        c->rotation = XfPoint_NormalizeAngle(360 - c->rotation);
        c->mirror = mirror;
    }
    (void)w;
}

// The pads of a component that shares its part's nodes (a merged-data part) are nodes of its own
// in part coordinates: a turn takes fresh copies of the part's nodes and turns their apertures by
// the component's whole new rotation (mirrored by its mirror code); a mirror takes fresh copies
// only when the component has none and mirrors their apertures in place. Every step is journalled
// (the copies replace the old nodes as removals and insertions), so undo brings back the old pads.
void transformSharedNodes(Workspace* w, PlacedComp* c, int code)
{
    // Must run after transformComponentInPlace, since the rotation and mirror read below have to
    // be the new ones.
    if (!Comp_SharesPartNodes(c) || !c->nodes)
        return;
    if (code == kXfRotate) {
        Comp_CopyPartNodes(w, c);
        Edit_TransformNodeApertures(w, c->nodes, kXfRotate, c->rotation, c->mirror);
    } else if (code == kXfMirror1 || code == kXfMirror2) {
        if (!Comp_HasOwnNodes(c))
            Comp_CopyPartNodes(w, c);
        Edit_TransformNodeApertures(w, c->nodes, code, 0, 0);
    }
}

} // namespace

// A negative result from the aperture lookup leaves the node as it is, and an unchanged aperture
// makes no undo record. The record is taken before the assignment because it has to hold the old
// aperture.
void Edit_TransformNodeApertures(Workspace* w, SList* nodes, int code, double rotation, int32_t mirror)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n)) {
        int32_t changed = -1;
        if (code == kXfRotate)
            changed = Xf_RotatedAperture(w, n->aperture, rotation, mirror);
        else if (code == kXfMirror1 || code == kXfMirror2)
            changed = Xf_MirroredAperture(w, n->aperture, code);
        if (changed >= 0 && changed != n->aperture) {
            Node_RecordApertureUndo(w, n);
            n->aperture = changed;
        }
    }
}

// Fills the model layer's hooks with the transforms of this layer. Codes pass through
// untranslated, so the callers must use the kXf values.
void Edit_RegisterModelServices()
{
    Model_Services().transformItemList = [](Workspace* w, SList* items, int operation) {
        Xf_TransformList(w, items, operation);
    };
    Model_Services().transformNodeList = [](Workspace* w, SList* nodes, int operation, double rotation, int mirror) {
        Edit_TransformNodeApertures(w, nodes, operation, rotation, mirror);
    };
}

// Changes placement only and journals nothing. A turn adds to the present angle: 300 turned by 90
// gives 390, the same direction as 30.
void xf_detail::transformComponentInPlace(Workspace* w, PlacedComp* c, const XfTransform& t, int code)
{
    GeomPoint p{c->x, c->y};
    Xf_TransformPoint(t, &p);
    if (code == kXfRotate)
        c->rotation = XfPoint_NormalizeAngle(c->rotation + t.angle);
    else if (code == kXfMirror1 || code == kXfMirror2)
        mirrorComponent(w, c, code == kXfMirror1 ? 1 : 2);
    c->x = p.x;
    c->y = p.y;
}

// Returns an object only for a copy; null is the normal result of the other codes and does not
// signal failure.
PlacedComp* Xf_TransformComponent(Workspace* w, PlacedComp* c, int code)
{
    if (!w || !c || code == kXfNothing)
        return nullptr;
    XfTransform t = Edit_CurrentTransform(w);
    switch (code) {
    case kXfCopy: {
        GeomPoint p{c->x, c->y};
        Xf_TransformPoint(t, &p);
        return copyComponent(w, c, p);
    }
    case kXfDelete:
        Comp_Delete(w, Comp_DesignList(w), c);
        return nullptr;
    case kXfRotate:
        // The component's pins already carry earlier turns, so they are turned by the step's angle
        // alone, unlike shared nodes, which restart from the part and take the whole rotation.
        for (Pin* pin = c->pins ? c->pins->first : nullptr; pin; pin = pin->next) {
            if (pin->kind != 1)
                continue;
            int32_t turned = Xf_RotatedAperture(w, pin->aperture, t.angle, 0);
            if (turned >= 0 && turned != pin->aperture) {
                Pin_RecordPadUndo(w, c->pins, pin);
                pin->aperture = turned;
            }
        }
        [[fallthrough]];
    case kXfMove:
    case kXfMirror1:
    case kXfMirror2:
    case kXfMoveQuiet:
        xf_detail::transformComponentInPlace(w, c, t, code);
        transformSharedNodes(w, c, code);
        return nullptr;
    default:
        return nullptr;
    }
}

void Xf_TransformComponentTexts(Workspace* w, PlacedComp* c, Item* from, int code)
{
    if (!w || !c || !from || Comp_IsMarked(c))
        return;
    if (code != kXfDraw && code != kXfMove && !xf_detail::turnsOrFlips(code))
        return;
    XfTransform t = Edit_CurrentTransform(w);
    GeomPoint anchor = Part_GetAnchor(c->part);
    // Starts at the given item and runs to the end of the list, touching only texts that carry the
    // mark.
    for (Item* text = from; text; text = text->next) {
        if (Item_GetKind(text) != kItemText || !(text->kind & kItemMark))
            continue;
        GeomPoint s{text->text.sx, text->text.sy}, e{text->text.ex, text->text.ey};
        XfPoint_ComponentPointToWorld(c, &s);
        XfPoint_ComponentPointToWorld(c, &e);
        Xf_TransformPoint(t, &s);
        Xf_TransformPoint(t, &e);
        if (code == kXfDraw)
            continue;
        xf_detail::recordOldItemGeometry(w, text);
        TextStyle style = TextStyle_Default();
        if (text->text.style)
            TextStyle_Copy(text->text.style, &style);
        // The flag is toggled, so a second mirror clears it again; the ends change places along
        // with it.
        if (t.mirror == 1 || t.mirror == 2) {
            style.flags ^= kTextMirrored;
            std::swap(s, e);
        }
        if (code == kXfRotate) {
            // The style angle is relative to the part, so the component's mirror changes how a
            // world turn enters it. For a turn of 90 it gains 90 unmirrored, 180 - 90 = 90 under
            // mirror 1, and -90 under mirror 2.
            double turn = c->mirror == 1 ? 180 - t.angle : c->mirror == 2 ? -t.angle : t.angle;
            style.rotation = XfPoint_NormalizeAngle(style.rotation + turn);
        }
        // The new style is obtained before the old one is released; if that fails, the text keeps
        // the style it had.
        if (TextStyle* interned = TextStyle_Intern(w, &style)) {
            TextStyle_Release(w, text->text.style);
            text->text.style = interned;
        }
        // The component is not moved here, so the same placement that took the points out brings
        // them back.
        int32_t dx = c->x - anchor.x, dy = c->y - anchor.y;
        XfPoint_InverseTransformPoint(dx, dy, anchor.x, anchor.y, c->rotation, c->mirror, &s);
        XfPoint_InverseTransformPoint(dx, dy, anchor.x, anchor.y, c->rotation, c->mirror, &e);
        text->text.sx = s.x;
        text->text.sy = s.y;
        text->text.ex = e.x;
        text->text.ey = e.y;
        xf_detail::refreshTextBox(text);
    }
}

// Copying a net is refused, as are codes outside the range from draw to the second mirror.
// Deletion goes to Net_Delete as a whole instead of member by member.
void Xf_TransformNet(Workspace* w, Net* net, int code)
{
    if (!w || !net || code < kXfDraw || code > kXfMirror2 || code == kXfCopy)
        return;
    if (code == kXfDelete) {
        Net_Delete(w, Net_DesignList(w), net, 1);
        return;
    }
    Xf_TransformList(w, net->objects, code);
    for (NetNode* n = Node_First(net->nodes); n;) {
        // The successor is read first, so the walk does not depend on the node after its
        // transform; the via loop does the same.
        NetNode* next = Node_Next(n);
        Xf_TransformNode(w, net->nodes, n, code);
        n = next;
    }
    for (Via* v = Via_First(net->vias); v;) {
        Via* next = v->next;
        Xf_TransformVia(w, net->vias, v, nullptr, code);
        v = next;
    }
}
