#pragma once
// The lowest layer of the photoplot import: one data block at a time from a Gerber file into the
// block buffer of the file's reader, the words of a block (a letter and a signed digit text),
// completion of omitted trailing zeros, the fixed word order blocks are interpreted in, and the
// conversion of file points into internal units.
//
// The readers of the RS-274-D, RS-274-X and Fire 9XXX formats read through a GbrReader, one for
// each file read: a nested read (an included or a placed sub-file) has its own, and the file that
// started it goes on with its own block afterwards.
#include <cstddef>
#include <cstdint>

struct GbrFile;
struct Workspace;
struct GeomPoint;

constexpr int kGbrBlockMax = 8193;     // characters of block text
constexpr int kGbrDigitTextSize = 20;  // a digit text holds at most 19 characters
constexpr int kGbrConvertClamped = 19; // a point lay beyond the coordinate range
constexpr int kGbrWordSlots = 16;      // the lettered slots of the word order and a catch-all one

enum GbrBlockResult : int {
    kGbrBlockEndOfFile = 0,
    kGbrBlockData = 1,
    kGbrBlockParameter = 2, // the start of an RS-274-X parameter block
};

// The reader state of one file: the block (its text, an end character appended after a '%'
// marker, the terminator), its length, the read position, the end-of-block character, the
// parameter-block marker and the word-order slots.
// Besides, what the records above need to name a fault: the line the reader has reached (1 the
// first), the line where the current block began, whether the block was cut because it filled the
// buffer, and whether scanning its words stopped at a digit text too long for a word.
struct GbrReader {
    char block[kGbrBlockMax + 3] = {};
    int length = 0;
    int position = 0;
    char endOfBlock = '*';
    char parameterMarker = 0;
    char slots[kGbrWordSlots][kGbrDigitTextSize] = {};
    int64_t line = 1;
    int64_t blockLine = 1;
    bool cut = false;
    bool longWord = false;
};

// Reads the next block of the file (format type of slot 0: 1 RS-274-X makes the parameter-block
// marker act). Blanks, tabs and line ends outside quotes are dropped; a final block without its
// end character is dropped; a block of more than 8,193 characters is cut into pieces read as
// blocks of their own. In an RS-274-X file a comment block (a G word of value 4 at its start)
// runs to its end-of-block character: a '%' or '$' in it is comment text. The read position
// becomes 0.
int Gbr_ReadBlock(GbrReader* r, GbrFile* file, int32_t formatType);

// The word at the read position: its letter (upper-cased) and digit text (an optional sign, then
// decimal digits; possibly empty). 0 when the block has no further word, also when the digit text
// would reach 20 characters (the caller ends the block there; the reader's longWord says so).
int Gbr_ScanWord(GbrReader* r, char* letter, char digits[kGbrDigitTextSize]);
// As Gbr_ScanWord, with the value of the digit text in file units. With trailing zeros omitted in
// slot 0, the digits of X, Y, I and J are first completed with zeros to integer plus decimal
// digits. A value beyond the 32-bit range saturates (the point conversion then clamps it).
int Gbr_ReadWord(GbrReader* r, const Workspace* w, char* letter, int32_t* value);
// The same with the completion given: trailing zeros omitted, and the digits a coordinate has.
int Gbr_ReadWordIn(GbrReader* r, bool trailingOmitted, int digits, char* letter, int32_t* value);
int Gbr_TrailingZerosOmitted(const Workspace* w);

// The reader's end-of-block character (null: '*'), '*' and '$' end a block.
int Gbr_IsBlockEnd(const GbrReader* r, int c);
int Gbr_IsQuote(int c);

// Rewrites the current block in the word order N G X Y Z I J K W C T U V D M, one word per letter
// (a later word replaces an earlier one) but every G word kept in the order read, words of other
// letters dropped, empty G, D, M ... words dropped and empty X, Y, I, J read as 0. A comment block
// (G04) is left exactly as read.
void Gbr_OrderBlockWords(GbrReader* r);

// A word of a rewritten block: its letter, its value as Gbr_ReadWordIn gives it, and the read
// position after it.
struct GbrOrderedWord {
    char letter;
    int32_t value;
    int end;
};
// The most words a rewritten block holds: 128 G words (two characters each at least, in 256) and
// one word of each other lettered slot.
constexpr int kGbrOrderedWordsMax = 128 + 14;
// Gbr_OrderBlockWords, then every word of the rewritten block as Gbr_ReadWordIn (with the
// completion given) reads them in turn, into out; the read position ends after the block's end
// character, as that reading leaves it. The count of words; -1 when the words are left to be read
// one by one from the read position: a comment block (left exactly as read, the position at its
// start) and a block whose end character is a digit (rewritten; its last word's digits run on into
// that end character when read).
int Gbr_ReadOrderedWords(GbrReader* r, bool trailingOmitted, int digits, GbrOrderedWord out[kGbrOrderedWordsMax]);
// Gbr_ReadOrderedWords in two halves, the first of which does not depend on the number format (so
// a block can be scanned before the format it is read in is known): the words of the rewritten
// block as scanned, their values not completed; and a scanned word's value with the completion
// given, read from the block that was scanned.
// Eight bytes: the words of every data block read ahead cross from one core to another.
struct GbrScannedWord {
    char letter;
    uint8_t length; // the digit text's length (below kGbrDigitTextSize)
    uint16_t start; // where it starts in the block (within the block buffer)
    int32_t value;  // the text's value as read, no zeros completed
};
static_assert(sizeof(GbrScannedWord) == 8 && kGbrBlockMax + 3 <= UINT16_MAX && kGbrDigitTextSize <= UINT8_MAX,
              "a scanned word packs into eight bytes, its fields hold every start and length");
int Gbr_ScanOrderedWords(GbrReader* r, GbrScannedWord out[kGbrOrderedWordsMax]);
int32_t Gbr_CompletedWordValue(const char* block, const GbrScannedWord& word, bool trailingOmitted, int digits);

// The next block of a file read outside parameter sections, taken straight from the file's buffer
// when it is a simple data block: after blanks and line ends only, uppercase letters of the word
// order each with a sign and digits or digits alone (19 characters at most), already in the order
// Gbr_ScanOrderedWords would leave them (no G04), then the reader's own end character (graphic,
// not a digit and not the parameter marker; a marker other than '%' reads nothing), all of it
// within the 64 bytes from the file's position, of which the buffer holds 128. Such a block
// reads as Gbr_ReadBlock and Gbr_ScanOrderedWords read it: the file's position and the reader's
// lines end as theirs do, text receives the block as they leave it (in the file's buffer, valid
// until the file is read on; the 64 bytes from text on lie in the buffer), length its length, out
// and count its words. Anything else reads nothing and answers false.
bool Gbr_ReadSimpleDataBlock(GbrReader* r, GbrFile* file, const char** text, int* length,
                             GbrScannedWord out[kGbrOrderedWordsMax], int* count);
// Gbr_ReadBlock and Gbr_ReadOrderedWords (with the completion given) together for a simple data
// block as Gbr_ReadSimpleDataBlock takes it: the block, its length and read position, the lines and
// the file's position end as theirs do. The count of words; -1, having read nothing, for any other
// block.
int Gbr_ReadSimpleOrderedWords(GbrReader* r, GbrFile* file, bool trailingOmitted, int digits,
                               GbrOrderedWord out[kGbrOrderedWordsMax]);
// The window of bytes ahead that a run of simple blocks is read through: what it found of them.
struct GbrSimpleWindow {
    const unsigned char* data = nullptr; // the buffer and its offset in the file the window lies in
    int64_t dataOffset = -1;
    size_t at = 0; // the window's first byte in the buffer
    uint64_t end = 0, skip = 0, line = 0, letter = 0, sign = 0; // a bit for each byte
    // The bytes no run of simple blocks holds where they stand (its blocks apart by bytes left out
    // only): one neither letter, sign, digit, end nor left out; other than an end, a sign not after
    // a letter or a letter before a letter or an end; an end not the reader's or with no block
    // before it; a byte left out within a block; a block's first byte no letter. In bad a byte
    // after an end or a byte left out starts a block; in badFirst every byte does, as the first a
    // run is read from.
    uint64_t bad = 0, badFirst = 0;
    bool narrow = false; // the bytes classified 16 at a time even where the processor takes 32
};
// The window of the 64 bytes at `at` of the file's buffer (which holds 64 more after them): each
// byte's bits in end ('*', '$' and endOfBlock), skip (ASCII up to the blank, and DEL), line ('\n'),
// letter ('A' to 'Z'), sign ('+', '-'), bad and badFirst; 32 bytes at a time where the processor
// can, unless the window is narrow.
void Gbr_FillSimpleWindow(GbrSimpleWindow* w, const GbrFile* f, size_t at, char endOfBlock);
// Simple data blocks one after another, read through the window as Gbr_ReadSimpleDataBlock reads
// them one at a time, until a block is not simple or starts at or after the file position `end`, or the run's room
// is used: each block's text is copied with kGbrSimpleText bytes at most to the run's texts at textLength
// (which must hold that many beyond textLimit), its words put in the run's words at wordCount
// (which must hold kGbrOrderedWordsMax beyond wordLimit), and its line, length and word count
// noted in blocks. No block is taken once blockLimit are, or textLength reaches textLimit, or
// wordCount passes wordLimit. The reader's lines and the file's position end as after the last
// block taken; textLength and wordCount are moved on. The count of blocks taken.
constexpr int kGbrSimpleText = 64;
struct GbrSimpleBlock {
    int64_t line; // the line the block lies on
    int length;
    int count;    // its words
};
struct GbrSimpleRun {
    char* texts = nullptr;
    size_t textLength = 0;
    size_t textLimit = 0;
    GbrScannedWord* words = nullptr;
    size_t wordCount = 0;
    size_t wordLimit = 0;
    GbrSimpleBlock* blocks = nullptr;
    size_t blockCount = 0; // the blocks taken
    size_t blockLimit = 0;
    int64_t end = INT64_MAX;
};
int Gbr_ReadSimpleDataBlocks(GbrReader* r, GbrFile* file, GbrSimpleWindow* window, GbrSimpleRun* run);
void Gbr_ClearWordSlots(GbrReader* r);
// The value text of a letter's slot (the catch-all slot for letters outside the table); at most
// 19 characters plus the terminator.
char* Gbr_WordSlot(GbrReader* r, char letter);

// Offsets in file units added to every point before conversion: the shift that brings a file
// beyond the coordinate range back into it, which the import driver gives its run. None until set.
struct GbrRawOffset {
    bool on = false;
    int32_t dx = 0;
    int32_t dy = 0;
};
void Gbr_SetRawOffset(GbrRawOffset* offset, int32_t dx, int32_t dy);
// The raw offset applied (null: none), then both coordinates converted with slot 0; 0, or 19 when
// either coordinate was clamped (the clamped point is stored all the same).
int Gbr_ConvertPoint(const GbrRawOffset* offset, const Workspace* w, int32_t x, int32_t y, GeomPoint* out);

// The last point a run converted, with what its conversion depended on (the settings block, the
// slot's units and decimals, the raw offset): a draw's points are converted when their range is
// checked and again when they are drawn, and each draw starts where the one before ended.
struct GbrPointCache {
    bool valid = false;
    const void* settings = nullptr;
    int32_t units = 0, decimals = 0;
    GbrRawOffset offset;
    int32_t x = 0, y = 0;
    int32_t outX = 0, outY = 0;
    int result = 0;
    int64_t scale = 0; // the format's whole internal units per file unit (0: none)
};
// Gbr_ConvertPoint through the cache: the same answer, computed once for a repeated point.
int Gbr_ConvertPointCached(GbrPointCache* cache, const GbrRawOffset* offset, const Workspace* w, int32_t x, int32_t y,
                           GeomPoint* out);

// The reader's state, for the readers above this layer.
const char* Gbr_Block(const GbrReader* r);
int Gbr_BlockLength(const GbrReader* r);
int Gbr_ReadPosition(const GbrReader* r);
void Gbr_SetReadPosition(GbrReader* r, int position);
char Gbr_EndOfBlock(const GbrReader* r);
void Gbr_SetEndOfBlock(GbrReader* r, char c); // 0 sets '*'
// '%' while an RS-274-X file is read; 0 for none.
void Gbr_SetParameterMarker(GbrReader* r, char c);
char Gbr_ParameterMarker(const GbrReader* r);
