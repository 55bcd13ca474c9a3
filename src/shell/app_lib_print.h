#pragma once
// Library printouts: Print All Parts, Print All Caps and Print All Symbols ("print_allparts@",
// "print_allcaps@", "print_allsymbols@") write the library as a catalogue to a PDF document: a
// header (library, date, kind), then each item in list order in a one-inch cell with its name
// under it, cells spread evenly across the page, rows filling each page. An index outside 0 to 1
// is taken as 0; symbols always print the project list. The operations write "<kind> library
// printout.pdf" in the current folder.
struct Workspace;

// Prints list `index` of the kind (kDsnLib*) to the PDF file; the number of pages, 0 when the
// document could not be written.
int Lib_PrintLibrary(Workspace* w, int kind, int index, const char* path);
// "Part library printout", "Cap library printout" or "Symbol library printout".
const char* Lib_PrintDocumentName(int kind);
