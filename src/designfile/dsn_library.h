#pragma once
// Library files: the part, custom aperture and symbol libraries as files of design-file sections.
//
//   part library            *SETTINGS, *TSTYLE, *APERTURES2, *FP_LIBRARY with its *FP records
//   custom aperture library *CAP_LIBRARY with its *CAP records, nothing else
//   symbol library          *SETTINGS, *TSTYLE, the project *CAP_LIBRARY, *APERTURES2,
//                           *SYMBOL_LIBRARY with the symbol layers and its *SYMBOL records
//
// Reading is all or nothing: the file is first read whole into a scratch design, so a damaged
// file is refused with the line where it broke (catalogue 980) and the open design stays exactly
// as it was. Only then is it read into new lists of the open design (its D-codes remapped into the
// design's table, its text styles and layers taken over), whose definitions then join the target
// list: a name the list holds already keeps the list's definition, except that symbols read with
// kDsnLibReplace take the read contents in place (the record keeps its address, so panel
// instances stay valid).
#include <cstddef>
#include <string>

#include "designfile/dsn_file.h"

// Library kinds as the library operations number them.
constexpr int kDsnLibCaps = 1;
constexpr int kDsnLibParts = 2;
constexpr int kDsnLibSymbols = 3;

// The text of the library file of list `index` (0 to 2) of the kind; 0 written, 1 failed.
int Dsn_WriteLibraryText(Workspace* w, int kind, int index, std::string* out);
// Writes it to the path by a temporary file beside it renamed over it, so a failed write leaves
// the previous file whole. 1 written, 0 failed.
int Dsn_WriteLibraryFile(Workspace* w, int kind, int index, const char* path);

// Flags of a read: symbols of a name the list holds take the read contents; the list loses the
// definitions nothing uses before the read ones join it (done only once the file was accepted, so
// a refused file leaves the list as it was; a definition in use stays, so nothing is left
// pointing at a freed record).
constexpr int kDsnLibReplace = 1;
constexpr int kDsnLibEmptyFirst = 2;

// Reads the library file held in memory into list `index` of the kind; `name` names the file in
// messages, which are shown unless `quiet`. The result names the message and line of a refusal;
// a file without the kind's library section is refused as malformed.
DsnReadResult Dsn_ReadLibraryBuffer(Workspace* w, int kind, int index, const char* data, size_t size,
                                    const char* name, int flags, int quiet);
