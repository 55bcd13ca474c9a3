#pragma once
// The notes file of a layer ("notes"): one line per note, "time,user,x,y,,,,,,text", the text of
// up to four lines joined by the two characters backslash and "n".
//
// Import: each note becomes a design note (the first free "NOTE%04d") with the lines "Time=...",
// "User=...", "Layer=...", "Location=(x, y)", an empty line and its text lines. Export: the
// design's notes, each under the user "Trazel <name>", placed 12 mils apart along x; a note of
// five lines or more is packed into four lines of at most 500 characters, two blanks between
// its lines, and what does not fit is left out.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class OdbErrorLog;
struct Workspace;

struct OdbNoteRecord {
    int64_t time = 0; // seconds since 1970 (UTC)
    std::string user;
    double x = 0, y = 0; // inches
    std::vector<std::string> lines; // at most four
    bool operator==(const OdbNoteRecord&) const = default;
};

// Reads the text; a line without its time, user and place is logged with its number and skipped.
std::vector<OdbNoteRecord> Odb_ParseNotes(const std::string& text, OdbErrorLog* log, const std::string& shown);
std::string Odb_NotesText(const std::vector<OdbNoteRecord>& notes);
// The records into design notes; the number made.
int Odb_ImportNotes(Workspace* w, const std::vector<OdbNoteRecord>& notes, const std::string& layer);
// The design's notes as records, dated `now`.
std::vector<OdbNoteRecord> Odb_DesignNotes(Workspace* w, std::time_t now);
