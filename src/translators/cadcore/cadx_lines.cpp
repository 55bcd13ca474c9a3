// The counted line reader.
#include "translators/cadcore/cadx_lines.h"
#include "platform/os/os_path.h"

CadxLines::CadxLines(size_t limit, CadxLongLine longLines) : limit_(limit > 0 ? limit : 1), longLines_(longLines) {}

CadxLines::~CadxLines()
{
    if (owned_ && file_)
        std::fclose(file_);
}

void CadxLines::reset(const char* path)
{
    if (owned_ && file_)
        std::fclose(file_);
    file_ = nullptr;
    owned_ = false;
    data_ = nullptr;
    size_ = at_ = 0;
    path_ = path ? path : "";
    text_.clear();
    line_ = 0;
    long_ = continued_ = pending_ = false;
    bytes_ = 0;
}

bool CadxLines::open(const char* path)
{
    FILE* f = path ? Os_OpenRegularFile(path) : nullptr;
    reset(path);
    if (!f)
        return false;
    file_ = f;
    owned_ = true;
    return true;
}

void CadxLines::attach(FILE* file, const char* path)
{
    reset(path);
    file_ = file;
}

void CadxLines::attachText(const char* data, size_t size, const char* path)
{
    reset(path);
    data_ = data;
    size_ = data ? size : 0;
}

int CadxLines::get()
{
    int c = EOF;
    if (file_)
        c = getc_unlocked(file_); // the reader's own file: no lock for every byte
    else if (at_ < size_)
        c = static_cast<unsigned char>(data_[at_++]);
    if (c != EOF)
        ++bytes_;
    return c;
}

void CadxLines::unget(int c)
{
    if (c == EOF)
        return;
    --bytes_;
    if (file_)
        std::ungetc(c, file_);
    else
        --at_;
}

// True when c ends a line; a CR takes the LF after it along.
bool CadxLines::endOfLine(int c)
{
    if (c == '\n')
        return true;
    if (c != '\r')
        return false;
    const int after = get();
    if (after != '\n')
        unget(after);
    return true;
}

void CadxLines::skipRest()
{
    for (int c = get(); c != EOF && !endOfLine(c); c = get()) {
    }
}

bool CadxLines::next()
{
    text_.clear();
    firstNul_ = std::string::npos;
    continued_ = pending_;
    long_ = pending_ = false;
    int c = get();
    if (c == EOF)
        return false;
    if (!continued_)
        ++line_;
    // The bytes gather in a small block that goes into the text whole: a string append for
    // every byte was most of a reader's time on short lines.
    char block[128];
    size_t held = 0, size = 0;
    for (; c != EOF && !endOfLine(c); c = get()) {
        if (size == limit_) {
            // The line goes on past the limit: this piece is full.
            long_ = true;
            if (longLines_ == CadxLongLine::kSplit) {
                unget(c);
                pending_ = true;
            } else {
                skipRest();
            }
            break;
        }
        if (c == '\0' && firstNul_ == std::string::npos)
            firstNul_ = size;
        if (held == sizeof block) {
            text_.append(block, held);
            held = 0;
        }
        block[held++] = c == '\0' ? ' ' : static_cast<char>(c);
        ++size;
    }
    text_.append(block, held);
    return true;
}
