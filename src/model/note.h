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

// Notes by macro operation. Names are unique ignoring case; each operation that changes a note
// marks the design modified.
constexpr int kNoteNameSize = 16;
struct NoteName {
    char text[kNoteNameSize];
};
// "NOTE%04d" with the first number from the note count + 1 upwards that no note uses.
NoteName Note_NextFreeName(Workspace* w);
// The first note whose name equals the name ignoring case; the note before it in *before.
Note* Note_FindNoCase(Workspace* w, const char* name, Note** before);
Note* Note_Current(Workspace* w);
// "startnote@": a used name is refused (warning 618/11, 0); otherwise the new note is current.
int Note_StartOp(Workspace* w, const char* name);
// "addnoteline@": a line for the current note (warning 618/12 and 0 without one).
int Note_ReadLine(Workspace* w, const char* text);
// "clearnote@": the note's lines go, it stays and becomes current; 0 when it does not exist.
int Note_ClearOp(Workspace* w, const char* name);
// "copynote@": the named note's lines appended to the current note.
int Note_CopyOp(Workspace* w, const char* name);
// "deletenote@": unlinks and frees the note (the current note is cleared when it was that one).
int Note_DeleteOp(Workspace* w, const char* name);
int Note_LineCount(const Note* note);
// Registers the operations 10433, 10434, 10437, 10438 and 10439.
void Note_RegisterOps();
