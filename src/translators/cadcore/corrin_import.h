#pragma once
// The Norrel-Corrin import: the converter program Tessel turns the Corrin design into a Trazel
// design file, which is then opened as the new, unnamed and modified CAM design.
//
// Tessel writes into a file made with mkstemp inside a private folder (mode 0700) of its own, never
// beside the input, so no file of the user's is made, replaced or deleted and no other user can
// plant or read the converted design; folder and file are removed before the import returns.
// Tessel is started with an argument vector (no command interpreter), so a path with blanks,
// quotes or shell characters reaches it unchanged, and it is waited for.
//
// The converted design is taken only when Tessel exited with 0 and wrote a file that is not
// empty. Otherwise a warning box captioned 739/1 says why: 739/3 with the program's path when
// Tessel could not be started or left no file, 739/2 with the input path when it ended with
// another code or wrote nothing. An input that is no readable regular file gives 739/4 and Tessel
// is not run. A converted file that the design reader refuses is reported by the reader. In every
// failure the open design stays exactly as it was and the answer is 0.
#include <string>

struct Workspace;

// Tessel of this program's own folder ("tessel" beside the running program); "tessel" alone when
// the running program's file cannot be found.
std::string Corrin_TesselProgram();

// The import with the converter program given; 1 imported, 0 not (reported).
int Corrin_ImportWith(Workspace* w, const char* path, const char* program);
