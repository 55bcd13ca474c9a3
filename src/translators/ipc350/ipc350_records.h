#pragma once
// IPC-D-350 records: 80 columns each, read alike from a stream of fixed records without line
// breaks and from a text file of lines (a short line is padded with blanks); the record-code check
// and the scan that tells whether a file is one.
//
// The bytes come through the shared line reader: LF, CR and CR LF each end a line, and every line
// end reads as one break between records.
#include <cstdint>
#include <cstdio>
#include <string>

#include "translators/cadcore/cadx_lines.h"

constexpr int kIpc350RecordSize = 80;

struct Ipc350Reader {
    FILE* file = nullptr; // read from where it stands once the first record is asked for
    char record[kIpc350RecordSize + 1] = {};
    // Where the record started, for messages: the line of a text file, or the record's count on
    // its line when several 80-column records share one.
    int32_t line = 0;
    int32_t lineBreaks = 0;    // line breaks consumed so far
    int32_t recordsOnLine = 0; // records started since the last line break

    // The lines of `file` as a stream of characters with one '\n' for every line end.
    int get();
    void unget(int c);

private:
    CadxLines lines_ {4096, CadxLongLine::kSplit};
    FILE* attached_ = nullptr;
    std::string piece_;
    size_t at_ = 0;
    bool started_ = false, endsLine_ = false, breakGiven_ = true;
    std::string back_; // characters given back, the last one first out
};

// The next record into r->record (blanks for what is not a printable character, padded to 80);
// false at the end of the file.
bool Ipc350_ReadRecord(Ipc350Reader* r);
// Whether the next record starts "000" (white space before it is consumed, the record is not).
bool Ipc350_NextIsContinuation(Ipc350Reader* r);
// Whether a record that starts with a digit has a valid code; a 3x7 code (an IPC-D-356 test
// record) also sets *flag3x7.
bool Ipc350_IsValidCode(const char* record, int* flag3x7);
// 1 when every record examined passed (a record limit below 0 means none; with a limit n at most
// n - 1 records are examined); *badLine gets the line of the first that did not, 0 when all did.
int Ipc350_ScanFile(FILE* file, int* flag3x7, int limit, int32_t* badLine);
