#pragma once
// The null-safe plain functions of the aperture writers: each forwards to the aperture's
// operation of the same name. A null aperture answers 1 for the CAD exports (Voltrace, Vorlax,
// Zarnoc, GenCAD) and writes nothing, answering 0, for the others.
#include <cstdint>
#include <cstdio>

#include "model/aperture_base.h"

int Ap_WriteGerberX(const Aperture* ap, Workspace* w, FILE* f, int32_t index);
int Ap_WriteGerberMacro(Aperture* ap, Workspace* w, FILE* f, GbrMacroNames* names, int* error);
// The out text is emptied for a null aperture.
char* Ap_TakeMacroName(Aperture* ap, Workspace* w, GbrMacroNames* names, char* out, int size);
int Ap_WriteVoltrace(const Aperture* ap, VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args);
int Ap_WriteVoltrace2(const Aperture* ap, VtrPadOut* out, int angle);
int Ap_WriteVorlax(const Aperture* ap, FILE* f, int number, int indent, int angle);
int Ap_WriteZarnoc(const Aperture* ap, ZrnPadOut* out, int kind, double angle);
int Ap_WriteGencad(const Aperture* ap, GencadPadOut* out, const char* name, int* approximated, double angle);
int Ap_WriteIpc350(const Aperture* ap, Workspace* w, FILE* f, int32_t dcode, int extra);
int Ap_WriteDxf(const Aperture* ap, DxfWriter* writer);
// Null (and *out null) for a null aperture.
ContourBlock* Ap_WriteContour(const Aperture* ap, ContourBlock** out);
