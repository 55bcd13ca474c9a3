#pragma once
// What every photoplot writer shares: checked text output and the numbers of the photoplotter
// slot's unit.
//
// Gerber output is text whose line feeds are stored as a carriage return and a line feed. Every
// write is checked; a failed one is reported once (catalogue message 413/236, severity ERROR) and
// answers 1, after which the caller writes nothing more.
#include <cstdint>
#include <cstdio>

struct Workspace;

// Reports a failed write and answers 1.
int Gbr_WriteError();
// What a writer answers when its file could not take the text (a full disk): nothing is reported
// yet, so that the caller, which knows the file, reports it with Gbr_FileError.
constexpr int kGbrWriteFailed = 3;
// Reports that the file could not be created or put in place (413/239 with the path and the
// system's reason for errno as the failure left it) and answers 1.
int Gbr_FileError(const char* path);
// Writes the text (each "\n" as "\r\n"); 0, or 1 after reporting a failure.
int Gbr_WriteText(FILE* f, const char* text);
// Formats (at most 1,023 characters) and writes as Gbr_WriteText.
int Gbr_Printf(FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The export end-of-block character of the photoplotter slot ('*' without settings).
char Gbr_ExportEob(const Workspace* w);
// A length in the photoplotter slot's unit: millimetres when its unit is 1, else inches.
double Gbr_ToPlotUnit(const Workspace* w, int32_t length);
// A length in Fire contour units (1/100,000 of the photoplotter unit), rounded half away from zero.
int32_t Gbr_ContourValue(const Workspace* w, int32_t length);
