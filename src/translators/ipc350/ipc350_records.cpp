// IPC-D-350 record reading and recognition.
#include "translators/ipc350/ipc350_records.h"

#include <cctype>
#include <cstring>

namespace {

// Turns a file's characters into 80-column records and judges their codes. Ipc350Reader::get()
// gives one stream of characters, Ipc350_ReadRecord cuts it into records, and
// Ipc350_NextIsContinuation looks ahead in it and gives back what it read through unget(). Both
// count the line breaks they consume in the same reader, so line numbers stay right whichever of
// them met the break. Ipc350_ScanFile runs a reader of its own and stops at the first record that
// fails.
bool isBreak(int c) { return c == '\r' || c == '\n'; }

void countBreak(Ipc350Reader* r, int c)
{
    if (c == '\n') {
        ++r->lineBreaks;
        r->recordsOnLine = 0;
    }
}

} // namespace

int Ipc350Reader::get()
{
    if (!back_.empty()) {
        const int c = static_cast<unsigned char>(back_.back());
        back_.pop_back();
        return c;
    }
    if (attached_ != file || !started_) {
        lines_.attach(file, "");
        attached_ = file;
        started_ = true;
        piece_.clear();
        at_ = 0;
        // Counts as given already, so that no break comes out before the first line.
        breakGiven_ = true;
    }
    for (;;) {
        if (at_ < piece_.size())
            return static_cast<unsigned char>(piece_[at_++]);
        if (endsLine_ && !breakGiven_) {
            breakGiven_ = true;
            return '\n';
        }
        if (!file || !lines_.next())
            return EOF;
        piece_ = lines_.text();
        at_ = 0;
        // A piece cut from a longer line gives no break, so the cut does not end a record.
        endsLine_ = !lines_.longLine();
        breakGiven_ = false;
    }
}

void Ipc350Reader::unget(int c)
{
    if (c != EOF)
        back_.push_back(static_cast<char>(c));
}

bool Ipc350_ReadRecord(Ipc350Reader* r)
{
    int c = r->get();
    while (isBreak(c)) {
        countBreak(r, c);
        c = r->get();
    }
    if (c == EOF)
        return false;
    ++r->recordsOnLine;
    // The first record of the third line gives 2 + 1 = 3; without any line breaks the fifth record
    // gives 0 + 5 = 5.
    r->line = r->lineBreaks + r->recordsOnLine;
    int n = 0;
    while (c != EOF) {
        // Every byte that is not printable becomes a blank, so a record is always a C string.
        r->record[n++] = std::isgraph(static_cast<unsigned char>(c)) ? static_cast<char>(c) : ' ';
        // Leaves before reading on: a break after column 80 waits for the next call to skip it,
        // and column 81 of a longer line starts a new record.
        if (n == kIpc350RecordSize)
            break;
        c = r->get();
        if (isBreak(c)) {
            countBreak(r, c);
            break;
        }
    }
    std::memset(r->record + n, ' ', static_cast<size_t>(kIpc350RecordSize - n));
    r->record[kIpc350RecordSize] = '\0';
    return true;
}

bool Ipc350_NextIsContinuation(Ipc350Reader* r)
{
    int c = r->get();
    while (c != EOF && std::isspace(c)) {
        countBreak(r, c);
        c = r->get();
    }
    if (c == EOF)
        return false;
    // The look-ahead of three characters, given back.
    const int c1 = r->get();
    const int c2 = r->get();
    // Last one first, as get() takes from the end of back_. A break among c1 and c2 is not counted
    // here, since it will be read again.
    r->unget(c2);
    r->unget(c1);
    r->unget(c);
    return c == '0' && c1 == '0' && c2 == '0';
}

bool Ipc350_IsValidCode(const char* rec, int* flag3x7)
{
    const char d1 = rec[0], d2 = rec[1], d3 = rec[2];
    // The test of c comes first because strchr would find the terminator for '\0'.
    auto in = [](char c, const char* set) { return c && std::strchr(set, c) != nullptr; };
    switch (d1) {
    case '0':
        return std::isdigit(static_cast<unsigned char>(d2)) && std::isdigit(static_cast<unsigned char>(d3));
    case '1':
        return in(d2, "124578") && in(d3, "125");
    case '2':
        return (in(d2, "123456") && in(d3, "125")) || (d2 == '9' && d3 == '9');
    case '3':
        // 317 sets the flag and still fails the return below, so a scan ends there with 0 and the
        // flag set.
        if (in(d2, "123456") && d3 == '7' && flag3x7)
            *flag3x7 = 1;
        return in(d2, "123456") && in(d3, "12345");
    case '4':
        return in(d2, "12") && in(d3, "125");
    case '5':
        return d2 == '1' && in(d3, "125");
    case '9':
        return d2 == '9' && in(d3, "789");
    default:
        return false;
    }
}

int Ipc350_ScanFile(FILE* file, int* flag3x7, int limit, int32_t* badLine)
{
    if (flag3x7)
        *flag3x7 = 0;
    if (badLine)
        *badLine = 0;
    Ipc350Reader r;
    r.file = file;
    // A limit of 10 examines at most 9 records; a limit of 1 reads none and passes.
    for (int examined = 0; limit < 0 || examined < limit - 1; ++examined) {
        if (!Ipc350_ReadRecord(&r))
            return 1;
        const char* rec = r.record;
        bool ok;
        if (std::isdigit(static_cast<unsigned char>(rec[0])))
            ok = Ipc350_IsValidCode(rec, flag3x7);
        else if ((rec[0] == 'P' || rec[0] == 'C') && rec[1] == ' ' && rec[2] == ' ')
            ok = true;
        else
            ok = std::strspn(rec, " ") == static_cast<size_t>(kIpc350RecordSize);
        if (!ok) {
            if (badLine)
                *badLine = r.line;
            return 0;
        }
    }
    return 1;
}
