#pragma once
// Template-driven aperture lists: an ".arl" template describes a list's layout with keywords and
// formats of literal tokens and "$" placeholders; the list is read line by line with it. Problems
// are collected as log lines ("<text> <line>: <message>" then the offending line) and written to
// the ".err" file beside the file read.
//
// The keyword table, formats with prefixes, suffixes, "?" and CONCAT, every shape format but
// FMT_CUSTOM (whose lines are recognised and define nothing), FMT_UNIT, FMT_SKIP, FMT_SKIPEOF,
// FMT_SKIPUNTIL, HEADER, SCALE, the delimiter and end-of-line characters, and the mismatch score.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Workspace;
struct ApTemplate;

// A template read from its text; null with the log filled when it has errors (the import stops).
ApTemplate* ApTmpl_Parse(std::string_view text, int plotUnit, std::vector<std::string>* log);
void ApTmpl_Free(ApTemplate* t);
const char* ApTmpl_Name(const ApTemplate* t);

struct ApTmplResult {
    int lines;     // non-blank list lines read
    int unmatched; // of them, taken by no format
};
// Reads the list with the template into the workspace's table (define 0: only counts matches).
ApTmplResult ApTmpl_ReadListText(Workspace* w, const ApTemplate* t, std::string_view list, bool define,
                                 std::vector<std::string>* log);

// 1 when the list was read (even with logged problems), 0 when the template cannot be read or the
// list cannot be opened. The logs go to "<file>.err", which then opens in the user's text editor
// (headless, the path is noted on standard error).
int ApTmpl_ReadList(Workspace* w, const char* listPath, const char* templatePath);
// The same over a list already in memory; the log goes to "<logPath>.err" when a path is given.
int ApTmpl_ReadListWith(Workspace* w, std::string_view list, const char* templatePath, const char* logPath);
// 10,000 x unmatched / lines read, or 10,000 when nothing can be read.
int ApTmpl_MismatchScore(Workspace* w, const char* listPath, const char* templatePath);

// Operations 10360 "set_arlfile@" (the current template), 10361 "load_aperfile@" (clear, then
// import) and 10362 "merge_aperfile@" (import). Load and import: 1 when the list was read, 0
// when the list or the template could not be.
// The template is the workspace's: the first of the name as given, in the start folder and in the
// program folder that exists (else the last tried); empty before any.
void Ap_FindTemplateFile(Workspace* w, const char* name);
const char* ApTmpl_CurrentTemplate(Workspace* w);
int ApTmpl_Load(Workspace* w, const char* listPath);
int Ap_ImportByTemplate(Workspace* w, const char* listPath, int warn);
void ApTmpl_RegisterOperations();

// The template reader's boxes, owned by the main window: a note with the warning icon, and a
// Yes/No question (true for Yes). Their captions are catalogue 997/1 and 997/2.
void ApTmpl_Note(Workspace* w, const char* text);
bool ApTmpl_Ask(Workspace* w, const char* text);
