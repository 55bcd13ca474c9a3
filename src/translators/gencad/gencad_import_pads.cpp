// The GenCAD import of pads, padstacks and shapes: apertures from $PADS, padstacks of the
// workspace's table from $PADSTACKS, part definitions with their pins from $SHAPES.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/attr.h"
#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/gencad/gencad_import.h"

namespace {

constexpr int kModule = 746;
constexpr int32_t kTenMil = 127000;
constexpr int32_t kFiftyMil = 635000;

enum PadKind : int { kAnnular, kBullet, kFinger, kHexagon, kOctagon, kPolygon, kRectangular, kRound, kUnknown };

void stop(GencadImport* g, int number)
{
    Msg_ReportMessage(kSevError, kModule, number, g->path, static_cast<int>(Gencad_LineOf(g)));
}

void stopNamed(GencadImport* g, int number, const char* name)
{
    Msg_ReportMessage(kSevError, kModule, number, g->path, static_cast<int>(Gencad_LineOf(g)), name ? name : "");
}

// A standard aperture of the type and sizes (a donut's outer and inner), found or added.
int32_t standardAperture(Workspace* w, int type, int32_t x, int32_t y)
{
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return -1;
    if (type == kApTypeDonut) {
        static_cast<ApDonut*>(ap)->SetSizeX(x);
        static_cast<ApDonut*>(ap)->SetInner(y);
    } else {
        ap->SetSizeX(x);
        ap->SetSizeY(y);
    }
    const int32_t dcode = Dcode_FindOrAdd(Dcode_TableOf(w), ap, -1);
    Ap_Delete(ap);
    return dcode;
}

// The one record that must follow a pad line; 1 with it, 0 when another record stands there.
int shapeRecord(GencadImport* g, int keyword, GencadRecord* rec)
{
    const int k = Gencad_NextRecord(g, kGcPads, rec);
    if (k > 0 && rec->kind == 3 && rec->keyword == keyword)
        return 1;
    if (k > 0)
        Gencad_HoldLine(g);
    return 0;
}

int32_t customAperture(GencadImport* g, SList* outline)
{
    DesignData* d = Dsn_Of(g->w);
    CapDef* def = d ? Cadx_NewCustomAperture(&g->custom, d->capLibs[0]) : nullptr;
    if (!def) {
        Vtx_FreeList(outline, 1);
        return -1;
    }
    Gencad_CloseOutline(outline);
    Obj_AddPolygonOnActive(g->w, def->items, 0, outline);
    return Cadx_CustomApertureDcode(g->w, &def);
}

// A rectangle without width, or as wide or high as the whole range, is no aperture the design
// file takes back: refused here, before the design holds what it could not save. A height of 0
// is kept, as Gerber imports keep it.
int32_t rectangleAperture(GencadImport* g, const GencadRecord& rec)
{
    const int64_t width = std::llabs(static_cast<int64_t>(rec.l1));
    const int64_t height = std::llabs(static_cast<int64_t>(rec.l2));
    if (width == 0 || width >= kGeomLimit || height >= kGeomLimit) {
        stop(g, 15);
        return -1;
    }
    return standardAperture(g->w, kApTypeRectangle, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

// The D-code of a pad of the kind, from the records that follow its PAD line (the current one);
// -1 after a reported stop.
int32_t padAperture(GencadImport* g, int kind)
{
    // An outline spans lines: its faults name the pad's own line.
    const int32_t padLine = Gencad_LineOf(g);
    auto stopAtPad = [g, padLine](int number) {
        Msg_ReportMessage(kSevError, kModule, number, g->path, static_cast<int>(padLine));
    };
    GencadRecord rec;
    Workspace* w = g->w;
    switch (kind) {
    case kRound:
    case kAnnular: {
        if (!shapeRecord(g, kGkCircle, &rec)) {
            stop(g, 1);
            return -1;
        }
        const int64_t d = 2 * static_cast<int64_t>(rec.l1);
        // A circle without radius, or a ring without a hole (its inside is 6/7 of the circle),
        // is no aperture the design file takes back; nor one as wide as the whole range.
        const int64_t outside = kind == kRound ? d : 8 * d / 7, inside = kind == kRound ? d : 6 * d / 7;
        if (inside <= 0 || outside >= kGeomLimit) {
            stopNamed(g, 56, kind == kRound ? "ROUND" : "ANNULAR");
            return -1;
        }
        if (kind == kRound)
            return standardAperture(w, kApTypeRound, static_cast<int32_t>(d), static_cast<int32_t>(d));
        return standardAperture(w, kApTypeDonut, static_cast<int32_t>(outside), static_cast<int32_t>(inside));
    }
    case kRectangular:
        if (!shapeRecord(g, kGkRectangle, &rec)) {
            stop(g, 3);
            return -1;
        }
        return rectangleAperture(g, rec);
    default: break;
    }
    int error = 0;
    SList* outline = Gencad_ReadOutline(g, kGcPads, &error);
    if (error || !outline) {
        Vtx_FreeList(outline, 1);
        stopAtPad(2);
        return -1;
    }
    if (kind == kBullet || kind == kPolygon || kind == kUnknown)
        return customAperture(g, outline);
    Box box {};
    Vtx_ListExtents(&box, outline, nullptr);
    Vtx_FreeList(outline, 1);
    const int64_t width = static_cast<int64_t>(box.xmax) - box.xmin;
    const int64_t height = static_cast<int64_t>(box.ymax) - box.ymin;
    if (width <= 0 || height <= 0 || width >= kGeomLimit || height >= kGeomLimit) {
        stopAtPad(kind == kOctagon ? 54 : kind == kHexagon ? 14 : 13);
        return -1;
    }
    const int type = kind == kOctagon ? kApTypeOctagon : kind == kHexagon ? kApTypeHexagon : kApTypeOblong;
    return standardAperture(w, type, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void setPadOnList(Padstack* p, const GencadLayerList* list, int32_t aperture)
{
    for (size_t i = 0; list && i < list->layers.size(); ++i)
        Pstk_SetPad(p, list->layers[i], aperture);
}

void storePadstack(GencadImport* g, Padstack* work, const std::string& name, int32_t drill)
{
    if (drill > 0)
        Cadx_SetPadstackDrillTool(g->w, drill, work);
    Padstack* stored = Cadx_FindOrAddPadstack(g->w, work, name.c_str());
    Cadx_PadstackNameAdd(name.c_str(), stored, drill, nullptr, 0, &g->padstacks);
    Pstk_Clear(work);
}

// The pin of a PIN or FID record in the list; 1 after a reported stop.
int addPin(GencadImport* g, const GencadRecord* rec, PinList* pins)
{
    int mirrored = 0;
    const double angle = Gencad_PadOrientation(rec->textB, rec->real, &mirrored);
    const bool bottom = rec->textA && Str_CompareNoCase(rec->textA, "BOTTOM") == 0;
    if (const CadxNamedEntry* pad = Cadx_FindByName(rec->textC, &g->pads)) {
        const int32_t aperture = Cadx_RotateAperture(g->w, pad->value, angle, mirrored ? kGencadPadMirror : 0);
        Pin_Create(g->w, pins, nullptr, rec->p1.x, rec->p1.y, kPinSinglePad, aperture, bottom ? 1 : 0, rec->name);
        return 0;
    }
    const CadxNamedEntry* stack = Cadx_FindByName(rec->textC, &g->padstacks);
    if (!stack) {
        stopNamed(g, 55, rec->textC);
        return 1;
    }
    Padstack* p = Cadx_RotatePadstack(g->w, static_cast<Padstack*>(stack->data), angle, mirrored ? kGencadPadMirror : 0);
    if (p && bottom)
        p = Pstk_FindOrCreateMirrored(g->w, p);
    Pin_Create(g->w, pins, p, rec->p1.x, rec->p1.y, kPinPadstack, -1, 0, rec->name);
    return 0;
}

} // namespace

int Gencad_ReadPads(GencadImport* g)
{
    return Gencad_EachRecord(g, kGcPads, [&](const GencadRecord& rec) {
        if (rec.keyword != kGkPad)
            return 0;
        const int kind = Gencad_PadKindIndex(rec.textA);
        if (kind > kUnknown) {
            stopNamed(g, 32, rec.textA);
            return 1;
        }
        const std::string name = rec.name ? rec.name : "";
        const int32_t drill = rec.l1;
        const int32_t dcode = padAperture(g, kind);
        if (dcode < 0)
            return 1;
        Cadx_PadstackNameAdd(name.c_str(), nullptr, dcode, nullptr, drill, &g->pads);
        return 0;
    });
}

int Gencad_ReadPadstacks(GencadImport* g)
{
    Padstack work;
    Pstk_Init(&work);
    std::string name;
    int32_t drill = 0;
    bool started = false;
    const int result = Gencad_EachRecord(g, kGcPadstacks, [&](const GencadRecord& rec) {
        if (rec.keyword == kGkPadstack) {
            if (started)
                storePadstack(g, &work, name, drill);
            started = true;
            name = rec.name ? rec.name : "";
            drill = rec.l1 < 0 ? 0 : rec.l1;
        } else if (rec.keyword == kGkPad && rec.name) {
            const CadxNamedEntry* pad = Cadx_FindByName(rec.name, &g->pads);
            if (!pad) {
                stopNamed(g, 4, rec.name);
                return 1;
            }
            int mirrored = 0;
            const double angle = Gencad_PadOrientation(rec.textB, rec.real, &mirrored);
            setPadOnList(&work, Gencad_LayerListOf(g, rec.textA),
                         Cadx_RotateAperture(g->w, pad->value, angle, mirrored ? kGencadPadMirror : 0));
        } else if (rec.keyword == kGkAttribute) {
            Gencad_AddAttribute(work.attrs, rec);
        }
        return 0;
    });
    if (!result && started)
        storePadstack(g, &work, name, drill);
    Pstk_Free(&work);
    return result;
}

int Gencad_ReadShapes(GencadImport* g)
{
    Workspace* w = g->w;
    DesignData* d = Dsn_Of(w);
    PartLib* parts = d ? d->partLibs[0] : nullptr;
    PartDef* part = nullptr;
    std::string shape;
    int fiducials = 0;
    auto enter = [&]() {
        if (part)
            Cadx_GeomMapAdd(shape.c_str(), part->name, part, &g->shapes);
    };
    const int result = Gencad_EachRecord(g, kGcShapes, [&](const GencadRecord& rec) {
        switch (rec.keyword) {
        case kGkShape: {
            enter();
            shape = rec.name ? rec.name : "";
            // The map reads the whole shape name and leaves the legal part name in the buffer.
            std::string legal = shape;
            legal.resize(std::max<size_t>(legal.size(), kCadxPartNameLength) + 1, '\0');
            Cadx_UniquePartName(&g->names, legal.data());
            part = Part_Find(parts, legal.c_str());
            if (!part)
                part = Part_Add(parts, legal.c_str());
            // The name field holds 15 characters; the shape's own name stays with the part.
            if (part)
                Part_KeepFullName(part, shape.c_str());
            fiducials = 0;
            break;
        }
        case kGkArtwork: break;
        case kGkAttribute:
            if (part)
                Gencad_AddAttribute(Part_Attributes(part), rec);
            break;
        case kGkInsert:
            if (part)
                Str_CopyN(part->insertText, rec.name, sizeof part->insertText);
            break;
        case kGkHeight:
            if (part) {
                part->hasHeight = 1;
                int32_t height = 0;
                part->height = Gencad_FieldLength(g->r, 1, &height) == 0 ? height : 0;
            }
            break;
        case kGkPin:
        case kGkFid:
            if (part && addPin(g, &rec, rec.keyword == kGkPin ? Part_Pins(part) : Part_MechPins(part)))
                return 1;
            break;
        case kGkFiducial:
            if (part) {
                const std::string name = "Fiduc" + std::to_string(fiducials++);
                GencadPoint at {};
                Gencad_FieldPoint(g->r, 1, &at);
                const int32_t target = Dcode_Define(Dcode_TableOf(w), 4, kFiftyMil, kFiftyMil, 0.0, nullptr, nullptr);
                Pin_Create(w, Part_MechPins(part), nullptr, at.x, at.y, kPinSinglePad, target, 0, name.c_str());
            }
            break;
        default: {
            Gencad_HoldLine(g);
            int error = 0;
            SList* outline = Gencad_ReadOutline(g, kGcShapes, &error);
            if (error)
                return 1;
            if (!outline) {
                // Not an outline record: passed over.
                GencadRecord other;
                Gencad_NextRecord(g, kGcShapes, &other);
                break;
            }
            if (part) {
                DrawAttr attr {g->outlineLayer,
                               Dcode_Define(Dcode_TableOf(w), 1, kTenMil, kTenMil, 0.0, nullptr, nullptr), 0, -1};
                Item_AddLine(Part_Graphic(part), outline, &attr);
            } else {
                Vtx_FreeList(outline, 1);
            }
            break;
        }
        }
        return 0;
    });
    if (!result)
        enter();
    return result;
}
