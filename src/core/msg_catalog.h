#pragma once
// The message catalogue "trazel.msg" and the severity reports.
//
// Every user-visible text is named by (module, number), written M/N. Opening reads the two
// directories of the catalogue and keeps the file open; a text is read on first use and cached
// until the catalogue is closed. Any failure (no file, a foreign or damaged file, an unknown
// module or message) gives the fixed text "Error message not available", never a crash: every
// offset, count and length read from the file is checked against the file's size.
//
// File layout (little-endian int32, offsets from the start of the file):
//   header (40 bytes): "TRAZEL\0" in 12 bytes, major, minor, module directory offset,
//                      module directory size (16 * count), module count, 8 unused bytes
//   module directory:  {module number, message directory offset, size (8 * count), count}
//                      ascending by module number
//   message directory: {message number, text record offset}, ascending by message number
//   text record:       {help id, length n including the terminating zero, n bytes of text}
#include <cstddef>
#include <cstdint>

struct Workspace;

constexpr const char* kMsgNotAvailable = "Error message not available";
constexpr const char* kMsgCatalogueName = "trazel.msg";
constexpr int kMsgMajorRevision = 1;
constexpr int kMsgMinorRevision = 0;
constexpr int kMsgBufferSize = 1024;
constexpr int kMsgHeaderSize = 40;

enum MsgSeverity : int {
    kSevDisaster = 0,
    kSevNoMemory = 1,
    kSevError = 2,
    kSevWarning = 3,
    kSevComment = 4,
};

// Opens the catalogue: the program folder followed by the name. 0 when open (also when it
// already was), 1 when it could not be opened or is not a catalogue of this revision; the reason
// is reported once as a warning.
int Msg_OpenCatalog(const char* name, int major, int minor);

// Opens a catalogue by its full path (tests and tools; the program uses Msg_OpenCatalog).
int Msg_OpenCatalogFile(const char* path, int major, int minor);

// The text of M/N, valid until Msg_CloseCatalog; the help identifier goes to *helpId when given.
const char* Msg_Lookup(int module, int number, int* helpId);
const char* Msg_GetText(int module, int number);
const char* Msg_GetPrompt(int number); // module 2: the status-line prompts

void Msg_CloseCatalog();
bool Msg_IsOpen();
// Changes whenever the catalogue is closed: texts kept from an earlier generation are freed and
// must be fetched again.
int Msg_CatalogGeneration();

// Looks the text up for a report; the caller formats it into its own buffer of kMsgBufferSize
// bytes (Str_FormatChecked) and passes that to Msg_Report, so a report made while another one's
// box is open never overwrites the first one's text.
const char* Msg_Prepare(int module, int number, int* helpId, const char** text);

void Msg_SetReportOwner(Workspace* w, int echo);

// Shows the text in a warning box captioned with the severity's name ("DISASTER", "NOMEMORY",
// "ERROR", "WARNING", "COMMENT"); with echo on, first writes "caption - - text helpid N" to
// standard error. Returns the box's answer.
int Msg_Report(const char* text, int severity, int helpId);

// How many reports of severity ERROR or worse were made in the run (a batch run counts a step that
// made one as failed).
int Msg_ErrorReportCount();

// The caption of a severity; an unknown severity reads as "ERROR".
const char* Msg_SeverityCaption(int severity);

// Formats catalogue message M/N with the arguments (checked as by Str_FormatChecked) and reports
// it with the given severity and the message's own help identifier.
template <class... Args>
int Msg_ReportMessage(int severity, int module, int number, Args... args);

#include "core/internal/msg_report_impl.h"
