#pragma once
// Design notes: named texts of several lines, held in the design's note list in the order made.
//
// STAND-IN: the notes module (the note editor and its commands) is not built yet; this is the
// record the design file reads and writes, with the least operations on it.
#include <cstdint>

struct Workspace;

struct NoteLine {
    NoteLine* next;
    char* text; // owned
};

struct Note {
    Note* next;
    char* name; // owned
    NoteLine* first;
    NoteLine* last;
};

// Starts a note at the end of the design's list; a name the design already has is replaced by the
// first free "NOTE%04d". Null without a design.
Note* Note_Begin(Workspace* w, const char* name);
void Note_AddLine(Note* note, const char* text);
Note* Note_Find(Workspace* w, const char* name);
Note* Note_First(Workspace* w);
void Note_FreeAll(Workspace* w);
