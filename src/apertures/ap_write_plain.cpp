/*
 * Lets callers export an aperture without testing the pointer first. Each function makes the
 * virtual call when there is an aperture, passing the arguments and the result through unchanged,
 * and otherwise gives a fixed answer. The two macro functions take a non-const aperture, unlike
 * the rest, so a caller holding a const one cannot use them.
 */
#include "apertures/ap_write_plain.h"

int Ap_WriteGerberX(const Aperture* ap, Workspace* w, FILE* f, int32_t index)
{
    return ap ? ap->WriteGerberX(w, f, index) : 0;
}

int Ap_WriteGerberMacro(Aperture* ap, Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    return ap ? ap->WriteGerberMacro(w, f, names, error) : 0;
}

char* Ap_TakeMacroName(Aperture* ap, Workspace* w, GbrMacroNames* names, char* out, int size)
{
    if (ap)
        return ap->TakeMacroName(w, names, out, size);
    // The caller's own buffer is returned, so without this it would read whatever text the buffer
    // held before.
    if (out && size > 0)
        out[0] = '\0';
    return out;
}

int Ap_WriteVoltrace(const Aperture* ap, VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args)
{
    return ap ? ap->WriteVoltrace(out, angleOffset, mode, args) : 1;
}

int Ap_WriteVoltrace2(const Aperture* ap, VtrPadOut* out, int angle) { return ap ? ap->WriteVoltrace2(out, angle) : 1; }

int Ap_WriteVorlax(const Aperture* ap, FILE* f, int number, int indent, int angle)
{
    return ap ? ap->WriteVorlax(f, number, indent, angle) : 1;
}

int Ap_WriteZarnoc(const Aperture* ap, ZrnPadOut* out, int kind, double angle)
{
    return ap ? ap->WriteZarnoc(out, kind, angle) : 1;
}

int Ap_WriteGencad(const Aperture* ap, GencadPadOut* out, const char* name, int* approximated, double angle)
{
    return ap ? ap->WriteGencad(out, name, approximated, angle) : 1;
}

int Ap_WriteIpc350(const Aperture* ap, Workspace* w, FILE* f, int32_t dcode, int extra)
{
    return ap ? ap->WriteIpc350(w, f, dcode, extra) : 0;
}

int Ap_WriteDxf(const Aperture* ap, DxfWriter* writer) { return ap ? ap->WriteDxf(writer) : 0; }

ContourBlock* Ap_WriteContour(const Aperture* ap, ContourBlock** out)
{
    if (ap)
        return ap->WriteContour(out);
    // Cleared so that a caller looking at *out instead of the result does not take an old block
    // for a new one.
    if (out)
        *out = nullptr;
    return nullptr;
}
