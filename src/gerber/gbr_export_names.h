#pragma once
// The files an export must not take for its own: the design's input files, and the names the
// export commands propose in their place.
//
// Input files of a design: the file each layer of the main and the alternate list names (the
// file it was imported from: a photoplot, a drill or an HPGL file, as the imports and the design
// file set it), every photoplot file the Gerber reader read into the design (also those a macro
// read, which name no layer, and included or chained files), and the aperture list the design
// last read. Two paths name the same file when they resolve to one (links, "..", a relative path
// against the working folder), or, for files that exist, when they are the one file on the disk.
//
// Export folder: the folder the export commands of this design wrote to last; before the first,
// the folder of the design file; for a design not saved yet, the working folder. Kept with the
// design (a new or opened design starts again from its own folder).
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

// The reader's note of a photoplot file it read into the design (null or empty: nothing).
void Gbr_NoteReadFile(Workspace* w, const char* path);

// Whether the path is the same file as an input file of the design.
bool Gbr_IsInputFile(Workspace* w, const char* path);

// The export folder, absolute, with its trailing slash.
std::string Gbr_ExportFolder(Workspace* w);
// The folder of this exported file becomes the design's export folder.
void Gbr_NoteExportFolder(Workspace* w, const char* file);

// The files proposed for the rows of an export, in order. Row k is named after names[k] (a
// layer's file or a composite's plot file or name; a blank one takes fallbacks[k]): its base name
// without folder and extension, with the Gerber output extension (or the one given), in the export folder. Rows whose
// base names are alike tell their files apart by the extension they had ("board_GTL.gbr",
// "board_GBL.gbr"). A name that is an input file of the design, or the name of an earlier row
// (whatever the case of its letters), takes "_2", "_3", ... before the extension.
std::vector<std::string> Gbr_ProposeExportFiles(Workspace* w, const std::vector<std::string>& names,
                                                const std::vector<std::string>& fallbacks,
                                                const std::string& ownExtension = "");
