// The notes file: its records, its text, and the design's notes.
#include "odb/odb_notes.h"

#include <cmath>
#include <cstdio>

#include "core/msg_catalog.h"
#include "model/note.h"
#include "odb/odb_text.h"

namespace {

// Tested only when a line is joined to a packed one: 300 characters, two blanks and 198 more make
// 500 and still fit, while 199 more start the next packed line.
constexpr size_t kPackedLineMax = 500;
constexpr size_t kNoteLines = 4;
constexpr double kNoteSpacing = 0.012; // inch

// The text cut at each backslash-n into at most four lines; the rest stays in the fourth.
std::vector<std::string> splitText(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    // Three cuts at most, as the push after the loop adds the last line: "a\nb\nc\nd\ne" gives a,
    // b, c and "d\ne".
    while (lines.size() + 1 < kNoteLines) {
        // The literal is the two characters backslash and n, not a line break, hence the step of 2
        // below.
        const size_t at = text.find("\\n", from);
        if (at == std::string::npos)
            break;
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

// Cuts four fields, each closed by a comma, so the user cannot hold a comma and a line that ends
// right after y is refused. An empty user is accepted. On failure the record may already hold x or
// y, so the caller must drop it.
bool parseNote(const std::string& line, OdbNoteRecord* n)
{
    std::vector<std::string> f;
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = line.find(',', from);
        if (comma == std::string::npos)
            return false;
        f.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    long time = 0;
    if (!Odb_ParseLong(f[0], &time) || !Odb_ParseDouble(f[2], &n->x) || !Odb_ParseDouble(f[3], &n->y) ||
        !std::isfinite(n->x) || !std::isfinite(n->y))
        return false;
    n->time = time, n->user = f[1];
    // The six empty fields before the text.
    for (int i = 0; i < 5 && from < line.size() && line[from] == ','; ++i)
        ++from;
    // The field loop already took the comma after y, so the five skipped above complete the six
    // that Odb_NotesText writes. A line with fewer still yields its text.
    n->lines = splitText(line.substr(from));
    // Only trailing empty lines go; one between two texts stays. A record without text ends with
    // no lines at all.
    while (!n->lines.empty() && n->lines.back().empty())
        n->lines.pop_back();
    return true;
}

// Local time, not UTC: 0 reads "Thu Jan 01 00:00:00 1970" only where the zone is UTC. When the
// time cannot be converted, the text stays empty.
std::string timeText(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&t, &local))
        std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &local);
    return text;
}

// Up to four lines as they are; more are packed into four.
std::vector<std::string> packedLines(const Note* note)
{
    std::vector<std::string> lines;
    for (const NoteLine* l = note->first; l; l = l->next) {
        std::string line = l->text ? l->text : "";
        // A record is one line of the file, so a break inside a note line would split it.
        for (char& c : line) {
            if (c == '\n' || c == '\r')
                c = ' ';
        }
        lines.push_back(line);
    }
    if (lines.size() <= kNoteLines)
        return lines;
    // Starts with one empty string so that back() is valid for the first line.
    std::vector<std::string> packed(1);
    for (const std::string& line : lines) {
        std::string& current = packed.back();
        if (!current.empty() && current.size() + 2 + line.size() > kPackedLineMax) {
            // With the fourth line full, this line and everything after it are dropped, even a
            // later line short enough to fit.
            if (packed.size() == kNoteLines)
                break;
            packed.push_back(line);
            continue;
        }
        current += (current.empty() ? "" : "  ") + line;
    }
    return packed;
}

} // namespace

std::vector<OdbNoteRecord> Odb_ParseNotes(const std::string& text, OdbErrorLog* log, const std::string& shown)
{
    std::vector<OdbNoteRecord> notes;
    if (log)
        log->BeginFile(shown);
    Odb_ForEachRecordLine(text, [&](long number, const std::string& line) {
        // A fresh record for each line, so nothing of a refused line reaches the next one.
        OdbNoteRecord n;
        if (parseNote(line, &n))
            notes.push_back(std::move(n));
        else if (log)
            log->AddError(number, Msg_GetText(kOdbMsgFont, 14));
    });
    return notes;
}

// User and lines are written unescaped: a comma in the user or a line break anywhere would spoil
// the record for Odb_ParseNotes. Odb_DesignNotes blanks both beforehand.
std::string Odb_NotesText(const std::vector<OdbNoteRecord>& notes)
{
    std::string out;
    for (const OdbNoteRecord& n : notes) {
        char head[128];
        std::snprintf(head, sizeof head, ",%.10g,%.10g,,,,,,", n.x, n.y);
        out += std::to_string(n.time) + "," + n.user + head;
        for (size_t i = 0; i < n.lines.size() && i < kNoteLines; ++i) {
            // An empty line after the first ends the text, so a, empty, b writes only a. An empty
            // first line is kept and the text then begins with the separator.
            if (i > 0 && n.lines[i].empty())
                break;
            out += (i > 0 ? "\\n" : "") + n.lines[i];
        }
        out += "\n";
    }
    return out;
}

int Odb_ImportNotes(Workspace* w, const std::vector<OdbNoteRecord>& notes, const std::string& layer)
{
    int made = 0;
    for (const OdbNoteRecord& n : notes) {
        // A note that cannot be begun is skipped and not counted, so the result may be less than
        // the number of records.
        Note* note = Note_Begin(w, Note_NextFreeName(w).text);
        if (!note)
            continue;
        char location[96];
        std::snprintf(location, sizeof location, "Location=(%g, %g)", n.x, n.y);
        // The empty string at the end of the list makes the blank line between the heading and the
        // text.
        for (const std::string& line : {"Time=" + timeText(n.time), "User=" + n.user, "Layer=" + layer,
                                        std::string(location), std::string()})
            Note_AddLine(note, line.c_str());
        for (const std::string& line : n.lines) {
            if (!line.empty())
                Note_AddLine(note, line.c_str());
        }
        ++made;
    }
    return made;
}

std::vector<OdbNoteRecord> Odb_DesignNotes(Workspace* w, std::time_t now)
{
    std::vector<OdbNoteRecord> notes;
    // Only x advances, giving 0, 0.012, 0.024 and so on; y keeps its default of 0.
    double x = 0;
    for (const Note* note = Note_First(w); note; note = note->next, x += kNoteSpacing) {
        OdbNoteRecord n;
        n.time = now;
        n.user = std::string("Trazel ") + (note->name ? note->name : "");
        // The user field ends at the next comma, so a comma in the note's name would shift x and
        // y.
        for (char& c : n.user) {
            if (c == ',' || c == '\n' || c == '\r')
                c = ' ';
        }
        n.x = x;
        n.lines = packedLines(note);
        notes.push_back(std::move(n));
    }
    return notes;
}
