#pragma once
// The readers of the tool sections: custom aperture libraries, the three aperture table forms,
// padstacks in their current and old forms, and attribute blocks. Each reads its section after
// the section keyword through its end keyword and answers false when the lexer failed (the file
// ends inside the section, or a record is malformed or out of range); the caller then abandons
// the read and the open design stays as it was.
//
// Records are held to their form: an aperture line that does not parse or whose aperture cannot be
// made, a custom aperture that names no definition of the library, a padstack number outside the
// table, a stray token inside a section, each fails the read with the line named, so nothing the
// file holds is dropped without a word.
#include <cstdint>
#include <string>
#include <string_view>

#include "designfile/internal/dsn_state.h"

struct AttrList;
struct CapDefList;

// The sections handled here: 1 read, 0 not one of them (or the workspace has no table to take it,
// so the caller keeps it as text), -1 the read failed.
int Dsn_ReadToolSection(DsnLoad* L, std::string_view keyword);
bool Dsn_IsToolSection(std::string_view keyword);

// Custom aperture library 0-2 and one "*CAP" block of it. A definition whose name the library
// holds already is read and dropped, and its name joins the names-present text.
bool Dsn_ReadCapLibrary(DsnLoad* L, int index);
bool Dsn_ReadCapDef(DsnLoad* L, CapDefList* list, std::string* present);
// Names joined by ", " while the text stays under 84 characters; the first name that does not fit
// adds ", ..." and later ones are dropped.
void Dsn_AppendNameList(std::string* text, std::string_view name);

// Form 0 *APERTURES, 1 *APERTURES1, 2 *APERTURES2; the D-code table is cleared first.
bool Dsn_ReadApertures(DsnLoad* L, int form);
// The same without clearing the table first (a merge adds to the design's table).
bool Dsn_ReadApertureLines(DsnLoad* L, int form);
// One line of the *APERTURES1 form, defined in the D-code table: its index, or -1 with the lexer
// failed.
int32_t Dsn_ReadAperture1Line(DsnLoad* L);
// One "%d  %s" aperture record in database units, defined at its D-code: its index, or -1 with the
// lexer failed.
int32_t Dsn_ReadGapDcode(DsnLoad* L);

bool Dsn_ReadPadstks(DsnLoad* L);
bool Dsn_ReadOldPadstacks(DsnLoad* L);
// ATTRIBUTE records (three quoted texts each) up to and including the end keyword.
bool Dsn_ReadAttributes(DsnLoad* L, AttrList* list);
