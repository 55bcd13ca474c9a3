#pragma once
// The fixture configuration file: both fixtures' plates, grids, size and view with the design's
// fixture configuration (*TESTFIXTURE_RULE), saved and loaded from the Bed of Nails editor.
#include <string>

#include "model/fixture_rec.h"
#include "model/tp_filter.h"

struct Workspace;

// The file's text: its title and version lines, the top and the bottom fixture's configuration
// blocks, the rule section and the closing line. 1 for a null output.
int Tf_ConfigFileText(const TestFixture* top, const TestFixture* bottom, const FixtureConfig* config,
                      std::string* out);
// Reads such a text into the records given (any may be null: its blocks are read and dropped),
// each fixture block setting its fixture's side. A TpfReadResult; a file without its closing
// line reads to its end.
int Tf_ReadConfigFileText(TpTokens& tokens, TestFixture* top, TestFixture* bottom, FixtureConfig* config);

// Writes the design's fixtures and configuration to the path, replacing a file there whole;
// nothing for an empty path. 1 written; 0 (with a message) when it could not be written.
int Tf_SaveConfigFile(Workspace* w, const char* path);
// Reads the file into copies and, only when the whole file read, empties both fixtures and
// gives them the file's plates, grids, size and view and the design its configuration; grid
// points are rebuilt over each fixture's grid plate. A file that cannot be opened or read leaves
// everything as it was and says why, naming the file and the line. 1 loaded, else 0.
int Tf_LoadConfigFile(Workspace* w, const char* path);
