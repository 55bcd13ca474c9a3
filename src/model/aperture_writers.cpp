// The base class's writer operations: the draw list, the outline or the larger size, handed to
// the writer that owns the format.
#include "model/aperture_writers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "model/aperture_base.h"
#include "model/model_services.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

// Destroys a copy made by Clone.
void destroyCopy(Aperture* ap)
{
    int size = ap ? ap->ObjectSize() : 0;
    if (size <= 0)
        return;
    ap->~Aperture();
    Mem_Free(ap, size);
}

// Runs the writer on the aperture turned back by the offset: on the aperture itself for an offset
// of 0, else on a copy whose rotation is the rotation less the offset. 2 when no copy can be made.
template <class Fn>
int onTurnedCopy(const Aperture* ap, double offset, Fn write)
{
    if (offset == 0.0)
        return write(ap);
    Aperture* copy = ap->Clone();
    if (!copy)
        return 2;
    copy->SetRotation(ap->GetRotation() - offset);
    int r = write(copy);
    destroyCopy(copy);
    return r;
}

} // namespace

int ApBase_KeepMacroName(Aperture* ap, const char* name)
{
    if (!ap)
        return 1;
    Str_Free(&ap->macroName);
    if (!name || !*name)
        return 0;
    return Str_Set(&ap->macroName, name) && ap->macroName ? 0 : 2;
}

int ApBase_NoteShortMacroName(Aperture* ap, Workspace* w, GbrMacroNames* names)
{
    char name[kApMacroNameSize] = "";
    ap->ShortName(name, static_cast<int>(sizeof name), Units_CurrentUnit(w), 0);
    int r = Model_Services().gbrNoteMacroName(names, name, static_cast<int>(sizeof name));
    return r ? r : ApBase_KeepMacroName(ap, name);
}

bool ApBase_TakeKeptMacroName(Aperture* ap, char* out, int size)
{
    if (!out || size <= 0)
        return false;
    out[0] = '\0';
    if (!ap || !ap->macroName)
        return false;
    Str_CopyN(out, ap->macroName, size);
    Str_Free(&ap->macroName);
    return true;
}

int ApBase_WriteMacroOfItems(Aperture* ap, Workspace* w, FILE* f, const SList* items, GbrMacroNames* names, int* error)
{
    int r = ApBase_NoteShortMacroName(ap, w, names);
    if (r)
        return r;
    return Model_Services().gbrItemsMacro(w, f, items, nullptr, ap->macroName, names, error);
}

int Aperture::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    return Model_Services().gbrItemsComment(w, f, GetDrawList(), index);
}

int Aperture::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    return ApBase_WriteMacroOfItems(this, w, f, GetDrawList(), names, error);
}

char* Aperture::TakeMacroName(Workspace*, GbrMacroNames*, char* out, int size)
{
    ApBase_TakeKeptMacroName(this, out, size);
    return out;
}

char* ApNull::TakeMacroName(Workspace*, GbrMacroNames*, char* out, int size)
{
    if (out && size > 0)
        out[0] = '\0';
    return out;
}

int Aperture::WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const
{
    if (mode == 0)
        return Model_Services().vtrOtherPad(out, GetMaxSize());
    return onTurnedCopy(this, angleOffset, [&](const Aperture* a) {
        return Model_Services().vtrOutlinePad(out, a->GetDrawList(), args);
    });
}

int Aperture::WriteVoltrace2(VtrPadOut* out, int) const
{
    return Model_Services().vtrOtherPad(out, GetMaxSize());
}

int Aperture::WriteVorlax(FILE* f, int number, int indent, int angle) const
{
    return onTurnedCopy(this, angle, [&](const Aperture* a) {
        return Model_Services().vlxCustomPad(f, number, indent, a->GetDrawList());
    });
}

int Aperture::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    SList* outline = GetOutlineRotated(-angle);
    if (!outline)
        return Model_Services().zrnRoundPad(out, kind, GetSizeX());
    int r = Model_Services().zrnOutlinePad(out, kind, outline);
    Vtx_FreeList(outline, 1);
    return r;
}

int Aperture::WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const
{
    if (approximated)
        *approximated = 1;
    SList* outline = GetOutlineRotated(-angle);
    if (!outline)
        return Model_Services().gencadRoundPad(out, name, GetSizeX());
    int r = Model_Services().gencadPolygonPad(out, name, outline);
    Vtx_FreeList(outline, 1);
    return r;
}

int Aperture::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int) const
{
    return Model_Services().ipcItems(w, f, dcode, GetDrawList());
}

int Aperture::WriteDxf(DxfWriter* writer) const
{
    return Model_Services().dxfItems(writer, GetDrawList());
}

ContourBlock* Aperture::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourItems(GetDrawList()));
}
