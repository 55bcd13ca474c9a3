// Apertures from sizes, definition texts, shape codes and standard symbols, placed in the table at
// a requested index or merged with an equal one (FindOrAdd).
#include "apertures/dcode_ops.h"

#include <cmath>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/ap_text.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/units.h"

namespace {

constexpr int kWarnModule = 826;
constexpr int kErrorSize = 256;

// The sizes of a base shape that take the second size (a x b or outer and inner).
bool takesSecondSize(int baseShape) { return baseShape == 3 || baseShape == 5 || baseShape == 7 || baseShape == 9; }

CapDef* findDefinition(const CapDefList* defs, const char* name)
{
    return Obj_FindCapDef(defs, name);
}

// The first custom aperture of the definition whose rotation lies within 0.001 of the angle.
int32_t findCustomTurned(const DcodeTable* t, const CapDef* def, double rotation)
{
    // FindCustom and FindCustomNext walk the entries of one definition until they answer -1.
    // Several rotations of the same definition can stand in the table: a request for 45.0005
    // degrees reuses an entry at 45.0, while a request for 45.01 moves on to the next entry.
    for (int32_t i = t->FindCustom(def); i >= 0; i = t->FindCustomNext(i, def))
        if (std::fabs(Ap_GetRotation(t->GetAperture(i)) - rotation) <= kApAngleTolerance)
            return i;
    return -1;
}

// Places a new aperture: the table takes it at the index, or an equal one is reused and it is
// destroyed. Answers the index, -1 when nothing could be placed.
int32_t placeAt(DcodeTable* t, int32_t index, Aperture* ap)
{
    // The aperture belongs to this function from the call on. Both refusal paths delete it, so a
    // caller must not touch its pointer again.
    if (!t->IsValidIndex(index)) {
        Ap_Delete(ap);
        return -1;
    }
    if (!t->PutAt(index, &ap)) {
        Ap_Delete(ap);
        return -1;
    }
    return index;
}

// Takes ownership of ap and deletes it after the lookup, whether it was matched, added or refused,
// so the table must not depend on this object. A null ap gives -1, which lets callers pass the
// result of a creating function unchecked.
int32_t findOrAddTemporary(DcodeTable* t, Aperture* ap)
{
    int32_t index = ap ? t->FindOrAdd(ap, -1) : -1;
    Ap_Delete(ap);
    return index;
}

// The command state's busy flag: a command (or the macro replaying one) is running.
bool commandRunning(const Workspace* w) { return w && w->command && w->command->busy; }

// The number selects the message and captionNumber the title, both from the same module. The
// message is a format that takes the argument, and a null argument is printed as an empty text.
void formatWarning(Workspace* w, int number, int captionNumber, const char* argument)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kWarnModule, number), argument ? argument : "");
    Ap_Services().warningBox(w, text, Msg_GetText(kWarnModule, captionNumber));
}

} // namespace

// Builds a detached aperture that the caller owns and must either place in a table or delete. The
// answer is null for a shape outside 1 to 9 or when creation fails. A custom shape ignores a and
// b; the other shapes ignore name and defs.
Aperture* Dcode_NewAperture(int baseShape, int32_t a, int32_t b, double rotation, const char* name,
                            const CapDefList* defs)
{
    if (baseShape < 1 || baseShape > 9)
        return nullptr;
    Aperture* ap = Ap_NewOfType(baseShape); // base shapes 1 to 9 have the type codes 1 to 9
    if (!ap)
        return nullptr;
    ApBase_HoldRebuild(ap); // one rebuild with all the parameters, not one per parameter
    if (baseShape == kApTypeCustom)
        ap->SetCustomDef(findDefinition(defs, name));
    else
        ap->SetSizeX(a);
    // The donut test has to come first because takesSecondSize accepts shape 7 as well. With outer
    // 100 and inner 60, the second branch would call SetSizeY(60) and overwrite the outer size.
    if (baseShape == kApTypeDonut)
        static_cast<ApDonut*>(ap)->SetInner(b); // a donut's SetSizeY is its outer size too
    else if (takesSecondSize(baseShape))
        ap->SetSizeY(b);
    ap->SetRotation(rotation);
    // Ends the hold taken above. No path returns between the two calls, and an early exit added
    // there would leave the aperture held.
    ApBase_ReleaseRebuild(ap);
    return ap;
}

// Custom apertures are matched by definition and rotation, the other shapes by comparing a
// finished aperture in FindOrAdd. Either way an existing match is answered before anything is
// added.
int32_t Dcode_Define(DcodeTable* t, int baseShape, int32_t a, int32_t b, double rotation, const char* name,
                     const CapDefList* defs)
{
    if (!t)
        return -1;
    if (baseShape != kApTypeCustom)
        return findOrAddTemporary(t, Dcode_NewAperture(baseShape, a, b, rotation, name, defs));
    CapDef* def = findDefinition(defs, name);
    // An unknown name is refused here, before an aperture without a definition could be made and
    // added.
    if (!def)
        return -1;
    int32_t found = findCustomTurned(t, def, rotation);
    if (found >= 0)
        return found;
    Aperture* ap = Dcode_NewAperture(baseShape, a, b, rotation, name, defs);
    // Plain Add is enough, because the search above has already ruled out a match. The table makes
    // its entry from ap, which is deleted next.
    int32_t index = ap ? t->Add(ap) : -1;
    Ap_Delete(ap);
    return index;
}

// Unlike Dcode_Define, this works with an index chosen by the caller. placeAt takes over the new
// aperture together with its cleanup.
int32_t Dcode_DefineAt(DcodeTable* t, int32_t index, int baseShape, int32_t a, int32_t b, double rotation,
                       const char* name, const CapDefList* defs)
{
    if (!t)
        return -1;
    Aperture* ap = Dcode_NewAperture(baseShape, a, b, rotation, name, defs);
    return ap ? placeAt(t, index, ap) : -1;
}

int32_t Dcode_FindDefined(const DcodeTable* t, int baseShape, int32_t a, int32_t b, double rotation,
                          const char* name, const CapDefList* defs)
{
    // The aperture is only a probe for FindEqual and is deleted afterwards; nothing is added to
    // the table.
    Aperture* ap = t ? Dcode_NewAperture(baseShape, a, b, rotation, name, defs) : nullptr;
    int32_t index = ap ? t->FindEqual(ap, -1) : -1;
    Ap_Delete(ap);
    return index;
}

int32_t Dcode_GrownIndex(DcodeTable* t, int32_t index, int32_t delta)
{
    if (!t || !t->IsValidIndex(index))
        return -1;
    // The source entry keeps its size, since the grown aperture is a separate object. Whatever
    // refers to the old index is not affected.
    return findOrAddTemporary(t, Ap_NewGrown(t->GetAperture(index), delta));
}

int32_t Dcode_SetFromText(Workspace* w, DcodeTable* t, int32_t number, const char* text)
{
    ApParamSet set;
    // The text is parsed before the number is checked, so a text that cannot be parsed returns -1
    // without the warning below, even if the number is out of range too.
    if (!t || !ApText_ParseInUnit(&set, text, Units_CurrentUnit(w)))
        return -1;
    if (!t->IsValidDcode(number)) {
        formatWarning(w, 10, 9, text);
        return -1;
    }
    Aperture* ap = nullptr;
    char error[kErrorSize] = "";
    if (!Ap_FromDefinition(w, &set, &ap, error, sizeof error))
        return -1;
    return placeAt(t, ApBase_DcodeNumberToIndex(number), ap);
}

bool Dcode_RemoveByNumber(DcodeTable* t, int32_t number)
{
    return t && t->Remove(ApBase_DcodeNumberToIndex(number));
}

void Dcode_ScaleAt(Workspace* w, DcodeTable* t, int32_t index, double percent)
{
    // The form !(percent > 0.0) refuses NaN along with zero and negative values; a test for
    // percent <= 0.0 would let NaN through.
    if (!t || !t->IsValidIndex(index) || t->IsUndefinedAt(index) || !(percent > 0.0))
        return;
    Aperture* scaled = Ap_Clone(t->GetAperture(index));
    if (!scaled)
        return;
    scaled->ScaleSizes(w, percent);
    // The scaled copy is handed over to the table here, so it must not be deleted afterwards.
    t->ReplaceEntry(index, scaled);
}

int32_t Dcode_EditAperture(Workspace* w, int32_t index, int type, int32_t a, int32_t b, const char* name,
                           const CapDefList* defs)
{
    DcodeTable* t = Dcode_TableOf(w);
    if (!t || !commandRunning(w))
        return -1;
    // Removal answers 1 or 0 rather than an index, so a caller needs the type to read the result
    // correctly.
    if (type == kApTypeNone || type == kApTypeNull)
        return t->Remove(index) ? 1 : 0;
    // The rotation is read as an argument, while the old entry is still in place, and is carried
    // over to its replacement.
    if (type >= 1 && type <= 9)
        return Dcode_DefineAt(t, index, type, a, b, Ap_GetRotation(t->GetAperture(index)), name, defs);
    // Types that are neither a removal nor 1 to 9 end here. The result stays -1 even if the dialog
    // is opened, so the operation counts as refused.
    if (Ap_Services().askYesNo(w, Msg_GetText(kWarnModule, 12), Msg_GetText(kWarnModule, 11)) == 10)
        Ap_TableDialog(w);
    return -1;
}

int32_t Dcode_DefineAtOp(Workspace* w, int32_t number, int baseShape, int32_t a, int32_t b,
                         int32_t rotationHundredths, const char* name)
{
    // Dividing by 100.0 keeps the fraction: 4550 becomes 45.5 degrees, where an integer division
    // would give 45.
    return Dcode_DefineAt(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number), baseShape, a, b, rotationHundredths / 100.0,
                          name, Dcode_CustomDefsOf(w));
}

int32_t Dcode_DefineNamedOp(Workspace* w, int32_t number, int baseShape, const char* name)
{
    // The zero sizes do not matter for a custom aperture, which is described by its named
    // definition alone.
    return Dcode_DefineAt(Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number), baseShape, 0, 0, 0.0, name,
                          Dcode_CustomDefsOf(w));
}

int32_t Dcode_SetApertureOp(Workspace* w, int32_t number, const char* text)
{
    return Dcode_SetFromText(w, Dcode_TableOf(w), number, text);
}

bool Dcode_DeleteApertureOp(Workspace* w, int32_t number) { return Dcode_RemoveByNumber(Dcode_TableOf(w), number); }

void Dcode_ScaleOp(Workspace* w, int32_t number, double percent)
{
    Dcode_ScaleAt(w, Dcode_TableOf(w), ApBase_DcodeNumberToIndex(number), percent);
}

void Dcode_ChooseOp(Workspace* w, int32_t number) { Dcode_Choose(w, number); }

const CapDefList* Dcode_CustomDefsOf(const Workspace* w)
{
    return w && w->design ? w->design->capLibs[0] : nullptr;
}
