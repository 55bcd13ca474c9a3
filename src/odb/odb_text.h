#pragma once
// The text files of an ODB++ product model: the keyword table, the job's error log, and the
// file object that scans a file line by line and token by token (OdbTextFile) and writes one;
// OdbMappedFile reads line-record files (features, fonts, EDA data) field by field.
//
// A file is read whole into memory (bounded by kOdbMaxFileBytes); lines and tokens are positions
// in it. Every reading error is a catalogue message reported with the file's path and line
// number into the error log, and reading goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"

class OdbObject;

// Catalogue modules of the ODB++ texts.
constexpr int kOdbMsgRead = 807;     // reading errors of the text files
constexpr int kOdbMsgJob = 809;      // the job tree: folders, files, archives
constexpr int kOdbMsgAttr = 810;     // attribute definitions and values
constexpr int kOdbMsgRecord = 833;   // keys and blocks a record does not accept
constexpr int kOdbMsgFont = 834;     // the standard font

// A larger file is refused: no real product model file comes near it.
constexpr uint64_t kOdbMaxFileBytes = 1ull << 30;

// Formats catalogue message M/N with the arguments (a damaged text is shown unformatted).
template <class... Args>
std::string Odb_Message(int module, int number, Args... args)
{
    char buffer[512];
    Str_FormatChecked(buffer, sizeof buffer, Msg_GetText(module, number), args...);
    return buffer;
}

// A number as "%ld" (clamped to 32 bits) or "%lf" reads it: false, and the target unchanged, when
// the text holds no number.
bool Odb_ParseLong(std::string_view text, long* value);
bool Odb_ParseDouble(std::string_view text, double* value);
// A blank and the number as "%.4f" writes it, whole: the digits of a large value are never cut,
// so the text reads back as the value it shows.
std::string Odb_FieldFixed4(double value);
// Every record line of a line-record text with its number from 1: without its line end (the line
// feed and the carriage returns before it) and leading blanks; blank lines and comment lines ("#")
// are passed over.
void Odb_ForEachRecordLine(const std::string& text, const std::function<void(long number, const std::string& line)>& each);

// The keyword table: ids 1 to 147; 0 and 148 are empty.
constexpr int kOdbKeywordCount = 149;
const char* Odb_Keyword(int id);
int Odb_KeywordLength(int id);
// The whole token equals the word, case ignored; false for an empty token or an id outside 1..147.
bool Odb_IsKeyword(std::string_view token, int id);
bool Odb_StartsWithKeyword(std::string_view token, int id);

// The reading errors of one job. At most kOdbMaxLoggedErrors errors are kept; every file still
// counts its own.
constexpr int kOdbMaxLoggedErrors = 100;
class OdbErrorLog {
public:
    // Once per log: the error file is the path with its extension replaced by ".err" (appended
    // when it has none); an old file of that name is removed.
    bool Prepare(const std::string& path);
    void BeginFile(const std::string& filePath);
    int AddError(long line, const std::string& message);
    void AddMessage(const std::string& text);
    // Replaces the file whole: every line, then "<n> error(s) detected.".
    bool WriteFile(const std::string& path) const;
    // The text the import's errors dialog shows.
    std::string FormatText() const;
    void Reset();

    int ErrorCount() const { return errors_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& ErrorFilePath() const { return path_; }

private:
    bool full() const { return errors_ >= kOdbMaxLoggedErrors; }
    std::vector<std::string> lines_;
    std::string path_;
    int errors_ = 0;
    bool prepared_ = false;
};

// A (start, end) range in the file's text.
struct OdbToken {
    size_t start = 0, end = 0;
    bool empty() const { return end <= start; }
};

class OdbTextFile {
public:
    explicit OdbTextFile(OdbObject* handler) : handler_(handler) {}
    virtual ~OdbTextFile() = default;
    OdbTextFile(const OdbTextFile&) = delete;
    OdbTextFile& operator=(const OdbTextFile&) = delete;

    // Reads the whole file; false when it cannot be read, is empty or too large.
    bool OpenRead(const std::string& path);
    // Reading from text already in memory (tests, fuzzing, decompressed members).
    void OpenText(std::string path, std::string text);
    // Writing collects the text; Commit replaces the file whole.
    void OpenWrite(const std::string& path);
    bool Commit();
    void Close();
    virtual bool ReadAll() = 0;

    void SetErrorLog(OdbErrorLog* log) { log_ = log; }
    void SetReporting(bool on) { reporting_ = on; }
    void Report(const std::string& message);
    int ErrorCount() const { return errors_; }
    long LineNumber() const { return line_; }
    const std::string& Path() const { return path_; }
    const std::string& Written() const { return out_; }
    const std::string& Data() const { return data_; }
    std::string_view Text(OdbToken t) const { return std::string_view(data_).substr(t.start, t.end - t.start); }
    OdbObject* Handler() const { return handler_; }

    // The scanner (positions in the text).
    bool ReadLine();
    void SkipSeparators(const char* separators);
    OdbToken RestOfLine(const char* separators);
    char PeekChar(const char* separators);
    OdbToken TakeChar();
    bool ScanToken(OdbToken* token, const char* tokenChars, const char* separators);
    bool ScanQuoted(OdbToken* token, const char* separators);
    bool AtLineEnd() const { return scan_ >= lineEnd_; }

    // Writing.
    void NewLine() { out_ += '\n'; }
    void PutText(std::string_view text) { out_.append(text); }
    void PutLong(long value);
    void PutDouble(double value);
    void PutKeyword(int id);
    void PutChar(char c) { out_ += c; }
    void PutFieldText(std::string_view text);
    void PutFieldQuoted(std::string_view text, char quote);
    void PutFieldChar(char c);
    void PutFieldFlag(bool flag, char yes, char no, bool lowerCase);
    void PutFieldLong(long value);
    void PutFieldDouble(double value);
    void PutFieldPoint(double x, double y);
    void PutComment(std::string_view text);

protected:
    std::string data_;
    size_t lineStart_ = 0, lineEnd_ = 0, tokenStart_ = 0, scan_ = 0;
    bool tokenNone_ = true;

private:
    OdbObject* handler_;
    OdbErrorLog* log_ = nullptr;
    std::string path_;
    std::string out_;
    long line_ = 1;
    int errors_ = 0;
    bool open_ = false, writing_ = false, reporting_ = true;
};

// The operations a line-record file offers its reader.
class OdbRecordSource {
public:
    virtual ~OdbRecordSource() = default;
    // Reads every record, starting with the first line's record type.
    virtual bool ReadRecords(class OdbMappedFile& file, const std::string& recordType) = 0;
    virtual const char* TokenCharacters() const { return nullptr; }
    virtual const char* Separators() const { return nullptr; }
};

class OdbMappedFile : public OdbTextFile {
public:
    OdbMappedFile(OdbObject* handler, OdbRecordSource* source) : OdbTextFile(handler), source_(source) {}
    bool ReadAll() override;
    // Moves to the next line; false and an empty text at the end of the file.
    bool ReadRecordType(std::string* type);
    bool ReadField(OdbToken* token);
    bool ReadFieldText(std::string* text);
    bool ReadFieldQuoted(std::string* text);
    bool ReadFieldChar(char* c);
    bool ReadFieldFlag(bool* flag, char yes, char no);
    bool ReadFieldLong(long* value);
    bool ReadFieldDouble(double* value);
    bool ReadFieldPoint(double* x, double* y) { return ReadFieldDouble(x) && ReadFieldDouble(y); }
    std::string ReadRestOfLine();
    const char* separators() const { return separators_; }

private:
    OdbRecordSource* source_;
    const char* tokenChars_ = nullptr;
    const char* separators_ = nullptr;
};
