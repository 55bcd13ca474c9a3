/*
 * Reads a text file into one string and scans it by moving positions through it, and collects text
 * for writing in a separate buffer. OpenRead or OpenText loads the text, ReadLine then picks the
 * next line that holds data, and the scanning calls move scan_ forward within that line's bounds.
 * Tokens are offsets into data_, so they mean something only until the text is closed or replaced.
 * On the writing side, the Put calls append to out_, and nothing reaches the disk before Commit.
 */
#include "odb/odb_text.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/os/os_replace.h"

namespace {

const char* orBlankTab(const char* separators)
{
    return separators && *separators ? separators : " \t";
}

bool readWhole(const std::string& path, std::string* data)
{
    // Binary mode keeps the bytes read equal to the size fstat gives, which the length check below
    // relies on.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    struct stat st {};
    // The size is checked before the buffer is allocated, and only a regular file has a size that
    // can be used this way. An empty file counts as a failure.
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<uint64_t>(st.st_size) <= kOdbMaxFileBytes;
    if (ok) {
        data->resize(static_cast<size_t>(st.st_size));
        ok = std::fread(data->data(), 1, data->size(), f) == data->size();
    }
    std::fclose(f);
    return ok;
}

} // namespace

bool OdbTextFile::OpenRead(const std::string& path)
{
    // An object that is already open keeps its present text, whatever path is passed; Close must
    // come first to load another file.
    if (open_)
        return true;
    std::string text;
    if (!readWhole(path, &text))
        return false;
    OpenText(path, std::move(text));
    return true;
}

void OdbTextFile::OpenText(std::string path, std::string text)
{
    path_ = std::move(path);
    data_ = std::move(text);
    line_ = 1;
    // The current line starts out empty, so ReadLine has to be called before any token can be
    // scanned.
    lineStart_ = lineEnd_ = tokenStart_ = scan_ = 0;
    tokenNone_ = true;
    open_ = true;
    writing_ = false;
}

void OdbTextFile::OpenWrite(const std::string& path)
{
    path_ = path;
    out_.clear();
    open_ = writing_ = true;
}

bool OdbTextFile::Commit()
{
    // Close drops writing_, so Commit must come before it.
    return writing_ && Os_ReplaceFile(path_.c_str(), out_.data(), out_.size(), nullptr, nullptr);
}

void OdbTextFile::Close()
{
    open_ = writing_ = false;
    data_.clear();
}

void OdbTextFile::Report(const std::string& message)
{
    // With reporting off, the error is not counted either.
    if (!reporting_)
        return;
    if (log_) {
        // The count is still zero at a file's first error, so the file's heading goes into the log
        // once, ahead of its messages.
        if (errors_ == 0)
            log_->BeginFile(path_);
        log_->AddError(line_, message);
    }
    ++errors_;
}

bool OdbTextFile::ReadLine()
{
    size_t end = data_.size();
    for (;;) {
        size_t at = lineEnd_;
        while (at < end && (data_[at] == '\r' || data_[at] == '\n')) {
            if (data_[at] == '\n')
                ++line_;
            ++at;
        }
        if (at >= end) {
            // Leaving the positions at the end makes further calls return false too.
            lineEnd_ = end;
            tokenNone_ = true;
            scan_ = end;
            return false;
        }
        size_t stop = at;
        size_t firstChar = std::string::npos;
        while (stop < end && data_[stop] != '\r' && data_[stop] != '\n') {
            // Only blanks are passed over here, so a line holding just a tab is still returned as
            // data.
            if (firstChar == std::string::npos && data_[stop] != ' ')
                firstChar = stop;
            ++stop;
        }
        lineStart_ = at;
        lineEnd_ = stop;
        tokenNone_ = true;
        scan_ = at;
        if (firstChar != std::string::npos && data_[firstChar] != '#')
            return true;
    }
}

void OdbTextFile::SkipSeparators(const char* separators)
{
    const char* seps = orBlankTab(separators);
    // strchr also finds the terminating zero of the set, so a zero byte in the text needs its own
    // test or it would pass as a separator.
    while (scan_ < lineEnd_ && std::strchr(seps, data_[scan_]) && data_[scan_] != '\0')
        ++scan_;
    tokenStart_ = scan_;
    tokenNone_ = false;
}

OdbToken OdbTextFile::RestOfLine(const char* separators)
{
    SkipSeparators(separators);
    OdbToken token{tokenStart_, lineEnd_};
    scan_ = lineEnd_;
    return token;
}

char OdbTextFile::PeekChar(const char* separators)
{
    // The separators are consumed but the character is not, so a following TakeChar returns the
    // same one.
    SkipSeparators(separators);
    return tokenStart_ < lineEnd_ ? data_[tokenStart_] : '\0';
}

OdbToken OdbTextFile::TakeChar()
{
    tokenStart_ = scan_;
    tokenNone_ = false;
    if (scan_ < lineEnd_)
        ++scan_;
    return OdbToken{tokenStart_, scan_};
}

bool OdbTextFile::ScanToken(OdbToken* token, const char* tokenChars, const char* separators)
{
    // Without given separators, leading tabs are skipped but only a blank ends a token: "a\tb" is
    // read as one token.
    const char* terminators = separators && *separators ? separators : " ";
    SkipSeparators(separators);
    if (scan_ >= lineEnd_)
        return false;
    auto isIn = [](const char* set, char c) { return set && c != '\0' && std::strchr(set, c); };
    size_t at = tokenStart_;
    // A character of tokenChars is a token by itself and also ends the one before it. With "=" in
    // the set, "NUM=5" gives "NUM", "=" and "5".
    if (isIn(tokenChars, data_[at])) {
        ++at;
    } else {
        while (at < lineEnd_ && !isIn(tokenChars, data_[at]) && !isIn(terminators, data_[at]))
            ++at;
    }
    token->start = tokenStart_;
    token->end = at;
    scan_ = at;
    return at > tokenStart_;
}

bool OdbTextFile::ScanQuoted(OdbToken* token, const char* separators)
{
    SkipSeparators(separators);
    if (scan_ >= lineEnd_ || scan_ + 1 >= lineEnd_) {
        scan_ = lineEnd_;
        return false;
    }
    unsigned char open = static_cast<unsigned char>(data_[tokenStart_]);
    // Whatever character comes first serves as the quote; byte 0x91 is the one that closes with a
    // different byte, 0x92.
    char close = open == 0x91 ? static_cast<char>(0x92) : static_cast<char>(open);
    size_t from = tokenStart_ + 1;
    size_t last = std::string::npos;
    // The last closing quote on the line wins, so quotes inside the text survive: "a" b "c" gives
    // a" b "c as one token.
    for (size_t at = from; at < lineEnd_; ++at) {
        if (data_[at] == close)
            last = at;
    }
    if (last == std::string::npos) {
        Report(Odb_Message(kOdbMsgRead, 18));
        // An unclosed quote is reported and yields an empty token with a true result, so the
        // caller carries on with the next line.
        token->start = token->end = from;
        scan_ = lineEnd_;
        return true;
    }
    token->start = from;
    token->end = last;
    scan_ = last + 1;
    return true;
}

void OdbTextFile::PutLong(long value)
{
    out_ += std::to_string(value);
}

void OdbTextFile::PutDouble(double value)
{
    char text[64];
    // "%g" keeps six significant digits: 1234567 is written as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    out_ += text;
}

void OdbTextFile::PutKeyword(int id)
{
    if (id >= 1 && id <= 147)
        out_ += Odb_Keyword(id);
}

void OdbTextFile::PutFieldText(std::string_view text)
{
    out_ += ' ';
    // An empty field is written as a pair of quotes, so that the fields after it keep their place.
    if (text.empty())
        out_ += "\"\"";
    else
        out_.append(text);
}

void OdbTextFile::PutFieldQuoted(std::string_view text, char quote)
{
    if (text.empty()) {
        out_ += " \"\"";
        return;
    }
    // A zero quote lets the text decide: a double quote inside it selects single quotes around it.
    char q = quote ? quote : (text.find('"') != std::string_view::npos ? '\'' : '"');
    out_ += ' ';
    out_ += q;
    out_.append(text);
    out_ += q;
}

void OdbTextFile::PutFieldChar(char c)
{
    out_ += ' ';
    out_ += c;
}

void OdbTextFile::PutFieldFlag(bool flag, char yes, char no, bool lowerCase)
{
    char c = flag ? yes : no;
    PutFieldChar(lowerCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c);
}

void OdbTextFile::PutFieldLong(long value)
{
    out_ += ' ';
    PutLong(value);
}

std::string Odb_FieldFixed4(double value)
{
    // 64 bytes hold every value below 1e58; a larger one is measured first.
    char text[64];
    const int n = std::snprintf(text, sizeof text, " %.4f", value);
    if (n < 0)
        return {};
    // snprintf returns the full length without the terminator, so a result of exactly 64
    // characters has already been cut and takes the longer way.
    if (static_cast<size_t>(n) < sizeof text)
        return std::string(text, static_cast<size_t>(n));
    std::string whole(static_cast<size_t>(n), '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with another zero.
    std::snprintf(whole.data(), whole.size() + 1, " %.4f", value);
    return whole;
}

void OdbTextFile::PutFieldDouble(double value)
{
    out_ += Odb_FieldFixed4(value);
}

void OdbTextFile::PutFieldPoint(double x, double y)
{
    PutFieldDouble(x);
    PutFieldDouble(y);
}

void OdbTextFile::PutComment(std::string_view text)
{
    out_ += '#';
    out_.append(text);
    out_ += '\n';
}
