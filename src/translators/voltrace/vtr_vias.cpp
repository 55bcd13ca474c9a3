// Voltrace via definitions and pad stacks: a group of pad lines, one per layer class, made into a
// padstack of the design, and from V3.0 on kept as raw pad lines for the route reader.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/layer.h"
#include "model/geom_types.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_import.h"

namespace {

int lastFileLayer(const VtrImport* imp) { return imp->version >= kVtrV40 ? 251 : 31; }

void lineMessage(const VtrReader* r, int message)
{
    Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line),
                      Vtr_LineText(r));
}

int32_t drillAt(const VtrReader* r, int i)
{
    int32_t d = 0;
    return Vtr_TokCoord(r, i, &d) ? -1 : d;
}

struct PadPlace {
    Padstack* work;
    Layer* top;
    Layer* bottom;
    const LayerSet* set;
    int32_t* topPad;
    int32_t* bottomPad;
    bool inner = false;
};

// The pad aperture of the current line (-1 none) and its drill candidate.
int32_t padOfLine(VtrReader* r, int32_t size, const char* shape, int32_t* drill)
{
    VtrImport* imp = r->imp;
    DcodeTable* t = Dcode_TableOf(imp->w);
    *drill = -1;
    const char a = shape[0], b = shape[1];
    if ((a == 'R' || a == 'S') && (b == 'T' || b == 'A'))
        return -1;
    if ((a == 'O' || a == 'R') && b == 'F')
        return Vtr_FingerAperture(r, size, a == 'O' ? 9 : 3, drill);
    if (a == 'R' || a == 'S' || a == 'O') {
        *drill = drillAt(r, 3);
        if (size <= 0)
            return -1;
        if (a == 'O')
            Vtr_WarnOnce(imp, 0);
        return Dcode_Define(t, a == 'R' ? 1 : a == 'S' ? 2 : 4, size, size, 0.0, nullptr, nullptr);
    }
    if (a == 'A') {
        int32_t inner = 0;
        Vtr_TokCoord(r, 3, &inner);
        inner = std::min(inner, size); // a hole wider than the ring leaves no copper either way
        *drill = drillAt(r, 4);
        if (size <= 0)
            return -1;
        // A ring without a hole is a round pad; the design file holds no donut of hole 0.
        return inner > 0 ? Dcode_Define(t, 7, size, inner, 0.0, nullptr, nullptr)
                         : Dcode_Define(t, 1, size, size, 0.0, nullptr, nullptr);
    }
    Msg_ReportMessage(kSevError, kVtrModule, 4, imp->path.c_str(), static_cast<int>(r->line), shape);
    return -1;
}

void placeInner(PadPlace* p, int32_t aperture, Workspace* w)
{
    Layer* from = p->top ? p->top->next : Layer_CurrentList(w)->head;
    for (Layer* l = from; l && l != p->bottom; l = l->next)
        if ((!p->set || LSet_FindMember(p->set, l->number)) && Pstk_PadAperture(p->work, l) < 0)
            Pstk_SetPad(p->work, l, aperture);
    p->inner = true;
}

// Puts the pad by the layer class; false for a class outside the file's layers.
bool placePad(VtrImport* imp, PadPlace* p, int32_t layerClass, int32_t aperture)
{
    if (layerClass < -2 || layerClass > lastFileLayer(imp))
        return false;
    if (aperture < 0)
        return true;
    if (layerClass == -2 || layerClass == 0) {
        Layer* side = layerClass == -2 ? p->top : p->bottom;
        int32_t* out = layerClass == -2 ? p->topPad : p->bottomPad;
        if (side && *out == -1) {
            Pstk_SetPad(p->work, side, aperture);
            *out = aperture;
        }
    } else if (layerClass == -1) {
        placeInner(p, aperture, imp->w);
    } else if (Layer* l = Layer_GetOrCreate(Layer_CurrentList(imp->w), layerClass - 1)) {
        Pstk_SetPad(p->work, l, aperture);
        const int32_t type = Layer_GetType(l);
        if (type == 0)
            *p->topPad = aperture;
        else if (type == 3)
            *p->bottomPad = aperture;
        else {
            p->inner = true;
            if (*p->topPad == -1 && *p->bottomPad == -1)
                Vtr_WarnOnce(imp, 12);
        }
    }
    return true;
}

// One pad line into the working padstack; false after a reported fault.
bool readPadLine(VtrReader* r, PadPlace* p, int32_t* drill)
{
    int32_t layerClass = 0, size = 0;
    const char* shape = nullptr;
    // A pad as wide as the whole coordinate range is no pad the design can hold.
    if (Vtr_TokInt(r, 0, &layerClass) || Vtr_TokCoord(r, 1, &size) || Vtr_TokWord(r, 2, &shape) ||
        size >= kGeomLimit) {
        lineMessage(r, 2);
        return false;
    }
    if (r->count > 3 && std::strcmp(r->texts[r->count - 1], "N") == 0)
        Pstk_SetNonPlated(p->work);
    int32_t candidate = -1;
    const int32_t aperture = padOfLine(r, size, shape, &candidate);
    if (!placePad(r->imp, p, layerClass, aperture)) {
        lineMessage(r, 2);
        return false;
    }
    *drill = std::max(*drill, candidate);
    return true;
}

void readRawLine(VtrReader* r, VtrPadEntry* e)
{
    const char* shape = nullptr;
    if (Vtr_TokInt(r, 0, &e->layerCode) || Vtr_TokCoord(r, 1, &e->size) || Vtr_TokWord(r, 2, &shape))
        return; // the pad-stack pass over the same line reports it
    e->shape = Vtr_ShapeKeywordCode(shape);
    if (r->count <= 3 || !e->shape)
        return;
    int drillToken = 3;
    if (e->shape == 3) {
        Vtr_TokCoord(r, 3, &e->inner);
        drillToken = 4;
    } else if ((e->shape == 5 || e->shape == 6) && r->count > 5) {
        Vtr_TokReal(r, 3, &e->rotation);
        Vtr_TokCoord(r, 4, &e->length);
        Vtr_TokCoord(r, 5, &e->offset);
        drillToken = 6;
    } else if ((e->shape == 9 || e->shape == 10) && r->count > 6) {
        for (int i = 0; i < 3; ++i)
            Vtr_TokCoord(r, 3 + i, &e->thermal[i]);
        Vtr_TokInt(r, 6, &e->thermal[3]);
        drillToken = 7;
    }
    if (r->count > drillToken && Vtr_TokCoord(r, drillToken, &e->drill))
        lineMessage(r, 2);
    if (r->count > drillToken + 1 && r->texts[drillToken + 1][0] == 'N')
        e->nonPlated = 1;
}

// The layer set of a via from file layer start to end, null when start is not below end.
const LayerSet* viaLayerSet(VtrImport* imp, int32_t start, int32_t end)
{
    if (start >= end)
        return nullptr;
    LayerSet* set = LSet_New();
    if (!set)
        return nullptr;
    set->type = kLSetBlindBuried;
    const LayerList* list = Layer_CurrentList(imp->w);
    int32_t position = 1;
    for (int32_t n = std::max(start, 1); n <= std::min(end, lastFileLayer(imp)); ++n)
        if (Layer* l = Layer_Find(list, n - 1))
            LSet_SetMember(set, position++, l);
    return Cadx_FindOrAddLayerSet(imp->w, set);
}

// One via: its definition line is the current line; 1 for a bad definition line.
int readVia(VtrReader* r)
{
    VtrImport* imp = r->imp;
    const char* name = nullptr;
    int32_t drill = 0, lines = 0;
    if (Vtr_TokWord(r, 0, &name) || Vtr_TokCoord(r, 1, &drill) || Vtr_TokInt(r, 2, &lines)) {
        lineMessage(r, 8);
        return 1;
    }
    const std::string via = name;
    const LayerList* list = Layer_CurrentList(imp->w);
    Layer* top = Layer_FindType0(list);
    Layer* bottom = Layer_FindType3(list);
    int32_t start = 0, end = 0;
    const LayerSet* set = nullptr;
    if (r->count > 3 && Vtr_TokInt(r, 3, &start) == 0) {
        Vtr_TokInt(r, 4, &end);
        if (Layer* l = Layer_Find(list, start - 1))
            top = l;
        if (Layer* l = Layer_Find(list, end - 1))
            bottom = l;
        set = viaLayerSet(imp, start, end);
    }
    if (imp->version >= kVtrV30) {
        VtrSavedPosition saved;
        Vtr_SavePosition(r, &saved);
        VtrPadChain raw;
        Vtr_ReadRawPads(r, 0, lines, &raw);
        imp->viaDefs.push_back(VtrViaDef {via, drill, start, end});
        Vtr_ViaRegAdd(&imp->regs, via.c_str(), drill, start, end, std::move(raw));
        Vtr_RestorePosition(r, saved);
    }
    int32_t topPad = -1, bottomPad = -1;
    Padstack* p = Vtr_ReadPadStack(r, lines, via.c_str(), drill, top, bottom, set, &topPad, &bottomPad);
    Cadx_PadstackNameAdd(via.c_str(), p, -1, nullptr, 0, &imp->vias);
    return 0;
}

} // namespace

int Vtr_ReadViaSection(VtrReader* r)
{
    bool more = Vtr_NextLine(r);
    while (more && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        if (readVia(r))
            return 1;
        if (r->eof || Vtr_ClassifyCurrent(r) != kVtrRecord)
            break; // a pad group ended at the next section's line
        more = Vtr_NextLine(r);
    }
    return 0;
}

Padstack* Vtr_ReadPadStack(VtrReader* r, int lines, const char* name, int32_t drill, Layer* top, Layer* bottom,
                           const LayerSet* set, int32_t* topPad, int32_t* bottomPad)
{
    VtrImport* imp = r->imp;
    Padstack work;
    Pstk_Init(&work);
    *topPad = *bottomPad = -1;
    PadPlace place {&work, top, bottom, set, topPad, bottomPad};
    // A bad line spoils the stack, but the rest of its group is still passed over, so that the
    // next via starts on its own definition line.
    bool good = true;
    for (int i = 0; i < lines; ++i) {
        if (!Vtr_NextLine(r)) {
            good = false;
            break;
        }
        if (Vtr_ClassifyCurrent(r) != kVtrRecord) {
            lineMessage(r, 1);
            good = false;
            break;
        }
        good = readPadLine(r, &place, &drill) && good;
    }
    Padstack* stored = nullptr;
    if (good && !(Pstk_IsEmpty(&work) && drill <= 0)) {
        work.layerSpan = set ? set->number : -1;
        Cadx_SetPadstackDrillTool(imp->w, drill, &work);
        stored = Cadx_FindOrAddPadstack(imp->w, &work, name);
    }
    Pstk_Free(&work);
    return stored;
}

int Vtr_ReadRawPads(VtrReader* r, int32_t pin, int lines, VtrPadChain* chain)
{
    for (int i = 0; i < lines; ++i) {
        if (!Vtr_NextLine(r))
            return 1;
        if (Vtr_ClassifyCurrent(r) != kVtrRecord)
            return 1; // the pad-stack pass over the same lines reports it
        VtrPadEntry e;
        e.lineCount = lines;
        e.pin = pin;
        readRawLine(r, &e);
        chain->push_back(e);
    }
    return 0;
}

int32_t Vtr_FingerAperture(VtrReader* r, int32_t width, int type, int32_t* drill)
{
    VtrImport* imp = r->imp;
    double rotation = 0.0;
    if (imp->version >= kVtrV30) {
        Vtr_TokReal(r, 3, &rotation);
    } else {
        int32_t degrees = 0;
        Vtr_TokInt(r, 3, &degrees);
        rotation = degrees;
    }
    int32_t length = 0, offset = 0;
    Vtr_TokCoord(r, 4, &length);
    Vtr_TokCoord(r, 5, &offset);
    *drill = drillAt(r, 6);
    if (width <= 0)
        return -1;
    if (length <= 0)
        length = width; // a finger of no length is as long as it is wide
    const int64_t reach = 2 * std::llabs(static_cast<int64_t>(offset)) + length;
    if (reach >= kGeomLimit)
        return -1; // the finger would reach past the coordinate range
    int32_t xs = length, ys = width, ox = offset, oy = 0;
    if (rotation == 90.0) {
        xs = width;
        ys = length;
        rotation = 0.0;
        ox = 0;
        oy = offset;
    }
    if (offset == 0) {
        if (xs == ys)
            type = type == 9 ? 1 : 2;
        return Dcode_Define(Dcode_TableOf(imp->w), type, xs, ys, rotation, nullptr, nullptr);
    }
    if (const CadxShapeEntry* e = Cadx_FindShapeAperture(&imp->custom, type, rotation, 0, ox, oy, xs, ys, nullptr))
        return e->dcode;
    return Cadx_BuildShapeAperture(imp->w, &imp->custom, type, xs, ys, nullptr, ox, oy, rotation, 0);
}
