#pragma once
// The native design file: saving the open design with the workspace settings into one text file,
// and opening such a file into the open design.
//
// Writing goes into a DsnOut (bytes in memory); section writers answer 0 (written, or nothing to
// write) or 1 (a write failed) and stop at the first failure. Dsn_SaveFile writes the buffer to a
// temporary file beside the target, flushes it and renames it over the target, so a failed save
// leaves the previous file untouched.
//
// Reading checks the whole file into a scratch workspace first; only when that succeeds is the
// open design cleared and the file read into it, so a truncated or malformed file leaves the open
// design exactly as it was and reports a catalogue message naming the line.
//
// Sections of subsystems not read here (nets, parts, symbols, rule checks, NC, fixtures, panel,
// and sections this program does not know) are read through the hooks of
// dsn_hooks.h; a section without a read hook is kept as text and written back by the next save.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/os_replace.h"

struct Layer;
struct TextStyle;
struct Workspace;
class DsnSource; // designfile/dsn_lex.h

// Remembered attributes of the item writers: an attribute line is written only when the item's
// value differs from the one written last (reset values as the file format gives them).
struct DsnItemState {
    const Layer* layer = nullptr;
    const Layer* itemLayer = nullptr; // the last item's own layer, which `layer` names
    int32_t width = -32767;
    int32_t aperture = -32767;
    int32_t fill = -32767;
    int32_t id = -1;
    int32_t spanMode = 0;
    int32_t spanType = 31;
    int32_t spanOrdinal = -1;
    uint8_t function = 0; // kItemConductor; each graphic block starts with it
};

// The record forms the writers use: the current ones, those of the version 6.0 export, or the
// 6.0 export's form of custom aperture drawings (a polygon's voids become polygons of their own
// of the opposite polarity).
enum DsnRecordForm : int { kDsnFormCurrent = 0, kDsnFormOld = 1, kDsnFormOldCap = 2 };

// The output of the writers and the state of that one write: each save or export makes its own.
// `limit` lets tests make a write fail after so many bytes, as a full disk would.
struct DsnOut {
    std::string text;
    size_t limit = static_cast<size_t>(-1); // of all bytes written, passed on or not
    bool failed = false;
    // With a sink the text is passed on whenever it holds kDsnOutChunk bytes, so a save never
    // holds the whole file; Dsn_FlushOut passes on the rest. Without one the text keeps it all.
    OsSink sink = nullptr;
    void* sinkContext = nullptr;
    size_t passed = 0;       // bytes passed on so far
    bool sinkFailed = false; // the sink refused a piece (errno as it left it)
    DsnItemState items;              // the item writers' remembered attributes
    int recordForm = kDsnFormCurrent;
    bool partGraphic = false;        // a part definition's graphic of a library file is being written
    bool capGraphic = false;         // a custom aperture's drawing is being written
    bool symbolGraphic = false;      // a symbol's drawing is being written
    std::string leftOut;             // what an older-form export left out (Dsn_NoteLeftOut)
    // Styles only texts this write leaves out use (Dsn_NoteUnwrittenStyles): neither they nor
    // their fonts are written, and the written styles are numbered without them.
    std::vector<const TextStyle*> unwrittenStyles;
    // The number of each written style's record, made once a write (Dsn_WriteTextStyles, or the
    // first text written without that section); none until then. Styles whose records would read
    // alike share the first one's, as the reopen makes them one style.
    std::optional<std::unordered_map<const TextStyle*, int32_t>> styleNumbers;
};

constexpr size_t kDsnOutChunk = size_t {1} << 20;

// Passes what the text holds to the sink (nothing without one); 0 done, 1 failed.
int Dsn_FlushOut(DsnOut* out);

// printf-style output; 0 when written, 1 when the write failed (and every later one fails too).
int Dsn_Put(DsnOut* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Each value as a blank and its decimal digits; 0 or 1 as Dsn_Put.
int Dsn_PutInts(DsnOut* out, const int32_t* values, int count);
// The bytes as they stand; 0 or 1 as Dsn_Put.
int Dsn_PutText(DsnOut* out, const char* text, size_t length);
// The keyword of the index, the values as Dsn_PutInts, then `end` unless it is '\0'; 0 or 1 as
// Dsn_Put. The record writers' form of "%s %d ...": no format to parse, no locale.
int Dsn_PutKeyInts(DsnOut* out, int keyword, const int32_t* values, int count, char end);

// The database version this program writes and reads up to, and its version text.
constexpr double kDsnDbVersion = 7.4999;
constexpr const char* kDsnVersionText = "7.5";

int Dsn_WriteStatus(Workspace* w, DsnOut* out, const char* dbName);
// The same with the editor mode, version text and database version given.
int Dsn_WriteStatusAs(Workspace* w, DsnOut* out, const char* dbName, int mode, const char* version, double dbVersion);
// The whole design file; 0 on success, 1 when a write failed.
int Dsn_Write(Workspace* w, DsnOut* out, const char* dbName);
// The whole design file as the producer of a file replacement (Os_ReplaceFileFrom,
// Bak_WriteFileFrom): the text goes to the file a piece at a time. False when the design could not
// be written (`designFailed`, errno 0) or the file refused a piece (errno set).
struct DsnSaveJob {
    Workspace* w = nullptr;
    const char* dbName = nullptr;
    size_t limit = static_cast<size_t>(-1);
    bool designFailed = false;
};
bool Dsn_ProduceFile(OsSink sink, void* sinkContext, void* job);
// Saves the design to the path (its file name is the database name); 1 saved, 0 failed with
// catalogue message 389/9 reported and the previous file left as it was. `limit` caps the output
// as a full disk would (tests).
int Dsn_SaveFile(Workspace* w, const char* path, size_t limit = static_cast<size_t>(-1));

// Header check of a file held in memory: 0 readable, 1 not a design file, 4 a newer database
// version than this program's.
int Dsn_CheckHeader(const char* data, size_t size);
// The same of the bytes of a source.
int Dsn_CheckSourceHeader(const DsnSource* source);
const char* Dsn_HeaderErrorText(int code); // 524/5 for 1, 524/6 otherwise

// The outcome of a read, for callers and tests: result 1 read to the end, 0 refused or failed.
// On failure `module`/`number` name the catalogue message and `line` the line of the file.
struct DsnReadResult {
    int result = 0;
    int module = 0;
    int number = 0;
    int line = 0;
};

// Reads a design file held in memory into the open design (CAM editor only). `name` names the
// file in messages. With `quiet` 1 nothing is reported (the caller reads the result); with
// kDsnCheckOnly the file is only checked: read into a scratch design that is dropped, a refusal
// reported.
constexpr int kDsnCheckOnly = 2;
DsnReadResult Dsn_ReadBuffer(Workspace* w, const char* data, size_t size, const char* name, int quiet);
// The same of the bytes of a source (designfile/dsn_lex.h), read as the sections are read. A
// source that cannot give its bytes fails the read with catalogue message 980/4.
DsnReadResult Dsn_ReadSource(Workspace* w, const DsnSource* source, const char* name, int quiet);
// Opens the file at path: 1 read, 0 when it could not be opened, was refused or failed (reported).
int Dsn_OpenFile(Workspace* w, const char* path);
// Drops what an open of the design's save would drop: the shared part definitions no component
// places and the layers no object, record or kept section uses (no undo), and moves the current
// composite on as the open would when that leaves it empty. A design compared with its saved and
// reopened self loses them first.
void Dsn_DropUnused(Workspace* w);

// Registers the workspace services of the records this module keeps for the design (notes and
// fonts until their own module takes them over).
void Dsn_RegisterServices();
