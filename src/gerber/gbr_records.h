#pragma once
// The records of a Gerber file: what the block reader finds, as typed statements in file units,
// before anything is built from them. Records know nothing of a design, the catalogue, the
// apertures or the photoplot interpreter: the builder (gbr_read.cpp and the statement handlers)
// applies them, and tests read a text into records alone.
//
// Glossary:
//   data record      a data block, its words in the fixed word order (gbr_block.h), each word's
//                    value in file units with omitted trailing zeros completed;
//   comment record   a data block with a G04 word: read as a data record up to that word;
//   section          the statements between two '%' of an RS-274-X file; a section record opens
//                    it, a statement record stands for each statement, an end record closes it;
//   macro record     an AM statement: its first block and the rest of its section, raw;
//   fault record     a block that cannot be read as it stands (over-long, or with a number too
//                    long for a word): it is skipped whole, and the record names its line.
//
// One record at a time: a record's texts point into the block reader and stay valid until the next
// record is read. The builder may read further blocks from the same block reader between records
// (the Fire 9XXX comments do); the record reader then goes on from where they left the file.
#include <cstdint>
#include <string>
#include <vector>

#include "gerber/gbr_block.h"

struct GbrFile;

enum GbrRecordKind : int {
    kGbrRecordEnd = 0,     // the end of the source
    kGbrRecordData,        // a data block
    kGbrRecordComment,     // a data block holding a G04 word
    kGbrRecordSection,     // a '%' opens a parameter section
    kGbrRecordStatement,   // one statement of the open section
    kGbrRecordMacro,       // an AM statement, which runs to the end of its section
    kGbrRecordSectionEnd,  // the section is closed
    kGbrRecordLongBlock,   // a block of more than 8,193 characters without its end, skipped
    kGbrRecordLongWord,    // a data block with a digit text of 20 or more characters, skipped
};

// How coordinate words are completed: with trailing zeros omitted, to intDigits + decDigits digits.
struct GbrNumberFormat {
    bool trailingOmitted = false;
    int32_t intDigits = 2;
    int32_t decDigits = 4;
};

// A word of a data record as the block reader reads it: its letter, its value in file units
// (saturated to the 32-bit range) and the block reader's read position after it.
using GbrWordRecord = GbrOrderedWord;

struct GbrRecord {
    GbrRecordKind kind = kGbrRecordEnd;
    int64_t line = 0;         // the line of the file where the record's block began (1 the first)
    const char* text = "";    // data, comment: the block; statement: its text after the keyword;
                              // macro: its first block after "AM"
    char keyword[3] = {};     // statement and macro: the two letters as read
    std::vector<GbrWordRecord> words; // data, comment (its storage is kept from record to record)
    bool hasBody = false;     // macro: the statement continues past its first block
    std::string body;         // macro: the rest of the section up to its closing '%'
    bool resultStands = true; // section end: the last statement's result is the section's (else 0)
};

// The record reader of one file: its block reader and source, the file's format type (1
// RS-274-X makes '%' open sections) and the number format its coordinates are read in. The
// format follows the file's FS statements; a builder that keeps the format elsewhere sets it
// before each record.
struct GbrRecordReader {
    GbrReader* lexer = nullptr;
    GbrFile* file = nullptr;
    int32_t formatType = 0;
    GbrNumberFormat format;
    int state = 0;          // where in a section the reader is (internal)
    int64_t simpleBlocks = 0; // the data blocks taken straight from the file's buffer
};

void Gbr_StartRecords(GbrRecordReader* rr, GbrReader* lexer, GbrFile* file, int32_t formatType,
                      const GbrNumberFormat& format);
// The next record; its kind is also the answer.
GbrRecordKind Gbr_NextRecord(GbrRecordReader* rr, GbrRecord* rec);
// Whether the reader stands outside every section: its next records then depend on nothing but
// the file from its position on (and the lines it counts on from the line it has reached).
bool Gbr_RecordsOutsideSections(const GbrRecordReader* rr);

// Gbr_NextRecord in two halves, the first of which does not depend on the number format, so that
// the file can be read ahead of the builder, which settles the format record by record. The first
// gives a data block as kGbrRecordData with no words, its words scanned into `scanned`
// (Gbr_ScanOrderedWords; count -1 when they are to be read one by one from the block's read
// position); every other record comes whole. The second reads the scanned block's words in the
// format, from the lexer holding the block and read position as the scan left them, and gives the
// record's kind (data, comment or long word).
struct GbrScannedBlock {
    int count = -1;
    GbrScannedWord words[kGbrOrderedWordsMax];
};
GbrRecordKind Gbr_NextRecordScanned(GbrRecordReader* rr, GbrRecord* rec, GbrScannedBlock* scanned);
GbrRecordKind Gbr_CompleteDataRecord(GbrReader* lexer, const GbrNumberFormat& format, const GbrScannedWord* words,
                                     int count, GbrRecord* rec);
// The words of a scanned block (count 0 or more) completed in the format, in place of those of out.
// Each word is put in place as it is completed: grown by resize, the vector would write its first
// new word field by field and copy the others from it, each copy's load waiting on those stores.
inline void Gbr_PutScannedWords(const char* block, const GbrNumberFormat& format, const GbrScannedWord* words,
                                int count, std::vector<GbrWordRecord>* out)
{
    const int digits = format.intDigits + format.decDigits;
    out->clear();
    for (int k = 0; k < count; ++k) {
        const GbrScannedWord& word = words[k];
        out->push_back(GbrWordRecord{word.letter, Gbr_CompletedWordValue(block, word, format.trailingOmitted, digits),
                                     word.start + word.length});
    }
}

// The record as one canonical line: "L<line> <KIND> ..." with the words of a data record as
// letter and value ("L3 DATA G1 X100 Y-200 D1"), the keyword and text of a statement
// ("L1 STATEMENT FS LAX24Y24"), and the name and body of a macro.
std::string Gbr_RecordText(const GbrRecord& rec);

// The digits of a coordinate word as a file holds them: the value with its sign, zero-padded to
// width digits unless the form is plain, the padded text cut of its trailing zeros (keeping at least
// one digit) when trailing zeros are omitted. A value of more digits than the width is written
// whole with its zeros (the reader takes such a word as it stands), as is one of a width beyond 22. out holds kGbrCoordTextMax characters; the answer is the
// length.
enum GbrDigitsForm : int {
    kGbrDigitsPlain = 0,           // leading zeros omitted
    kGbrDigitsTrailingOmitted = 1, // padded, then trailing zeros omitted
    kGbrDigitsPadded = 2,          // padded, nothing omitted
};
constexpr int kGbrCoordTextMax = 24;
int Gbr_CoordDigits(int64_t value, GbrDigitsForm form, int32_t width, char* out);

// The writer of records: each record as canonical Gerber text that reads back into the same
// record (its line apart). Data blocks are one a line, with their words in the fixed order and
// coordinates in the writer's number format, which follows the FS statements written, as the
// reader's does; a parameter section is written on one line. A fault record is written as a block
// that gives the same fault. The writer's format starts as the reader's did.
struct GbrRecordWriter {
    GbrNumberFormat format;
    bool sectionClosed = false; // the last macro's block closed its section (internal)
};
// Appends the text of the record to out.
void Gbr_WriteRecord(GbrRecordWriter* wr, const GbrRecord& rec, std::string* out);

// An FS statement's text after the keyword: the zero letter (L, T or D; left out: L) and the mode
// letter (A or I; left out: A), then the digit counts of X and Y. False when the text is empty.
struct GbrFormatStatement {
    char zeros = 'L';
    char mode = 'A';
    bool hasX = false, hasY = false;
    int32_t xInt = 0, xDec = 0, yInt = 0, yDec = 0;
};
bool Gbr_DecodeFormatStatement(const char* text, const GbrReader* lexer, GbrFormatStatement* out);

// A source of records that the builder pulls from, one at a time: the record reader of a file in
// a read, a list of records in tests. next gives the next record, its coordinates read in the
// number format given (the builder's, which follows the FS statements, G70 and G71 it applies); a
// record stays valid until the next call, and the end record repeats once the source is done.
struct GbrRecordSource {
    GbrRecordKind (*next)(void* self, const GbrNumberFormat& format, GbrRecord* rec);
    void* self;
    // Where in its file the source is after the last record it gave, for a meter; null for a
    // source that reads no file.
    int64_t (*tell)(const void* self) = nullptr;
};
// The records of the file the record reader reads (not taken over).
GbrRecordSource Gbr_ReaderRecordSource(GbrRecordReader* rr);

// Records given as they stand, in order (their coordinates already in file units, so the number
// format is not used). The texts the records point at belong to whoever made the list and must
// outlive the read.
struct GbrRecordList {
    std::vector<GbrRecord> records;
    size_t next = 0;
};
GbrRecordSource Gbr_ListRecordSource(GbrRecordList* list);
