// The token reader of the design file.
#include "designfile/dsn_lex.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/asan_build.h"
#include "designfile/dsn_keywords.h"

namespace {

// The separators of tokens: blank, tab, carriage return, line feed, form feed, vertical tab.
struct BlankTable {
    bool blank[256] = {};
    constexpr BlankTable()
    {
        for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'})
            blank[c] = true;
    }
};
constexpr BlankTable kBlanks;

bool isBlank(char c) { return kBlanks.blank[static_cast<unsigned char>(c)]; }

// Blanks that may stand before the first token of a line.
bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

bool sameNoCase(std::string_view a, std::string_view b)
{
    size_t n = b.size();
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const char x = a[i], y = b[i];
        if (x == y)
            continue;
        // Apart only in case: the two differ in the case bit alone, and are letters.
        const char lower = static_cast<char>(x | 0x20);
        if ((x ^ y) != 0x20 || lower < 'a' || lower > 'z')
            return false;
    }
    return true;
}

} // namespace

DsnMemorySource::DsnMemorySource(const char* data, size_t size, size_t window, size_t viewSpan,
                                 size_t aheadStretch)
    : data_(data), size_(data ? size : 0), inPlace_(window == 0)
{
    window_ = window ? window : kDsnInChunk;
    viewSpan_ = viewSpan;
    aheadStretch_ = aheadStretch == kDsnAheadStretchOfMachine ? Dsn_AheadStretchOfMachine() : aheadStretch;
}

bool DsnMemorySource::readAt(size_t offset, char* to, size_t n) const
{
    if (offset > size_ || n > size_ - offset)
        return false;
    if (n)
        std::memcpy(to, data_ + offset, n);
    return true;
}

DsnLexer::DsnLexer(const char* data, size_t size)
    : source_(&memory_), memory_(data, size), size_(memory_.size()), buf_(memory_.inPlace()), len_(size_)
{
    marks_.push_back(originMark_);
    startStretches();
}

// The tokens of a source held in place are found ahead from its third stretch on, taken from the
// second: a small source is read without a thread.
void DsnLexer::startStretches()
{
    const size_t stretch = source_->aheadStretch();
    if (buf_ && stretch && size_ / 2 >= stretch)
        aheadStretchAt_ = stretch;
}

DsnLexer::DsnLexer(const DsnSource* source)
    : source_(source ? source : &memory_), memory_(nullptr, 0), size_(source_->size())
{
    marks_.push_back(originMark_);
    buf_ = source_->inPlace();
    len_ = buf_ ? size_ : 0;
    last_ = buf_ || size_ == 0;
    startStretches();
}

namespace {

// The line feeds of n bytes. Every window read is counted so (its start's line is kept for the
// messages): sixteen bytes at a time where the processor compares them at once.
size_t countLineFeeds(const char* bytes, size_t n)
{
    size_t lines = 0, i = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (n - i >= 16) {
        // Each byte of the counters counts one lane's line feeds: 255 blocks at most before they
        // are added up.
        const size_t blocks = std::min<size_t>((n - i) / 16, 255);
        __m128i counts = _mm_setzero_si128();
        for (size_t b = 0; b < blocks; ++b, i += 16)
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)), feed));
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    for (; i < n; ++i)
        lines += bytes[i] == '\n';
    return lines;
}

} // namespace

DsnLexer::LineMark DsnLexer::advanceMark(LineMark mark, const char* bytes, size_t n)
{
    const int lines = static_cast<int>(countLineFeeds(bytes, n));
    mark.offset += n;
    mark.line += lines;
    for (size_t i = n; i > 0; --i) {
        char c = bytes[i - 1];
        if (c == '\n' || !isLineBlank(c)) {
            mark.clean = c == '\n';
            break;
        }
    }
    return mark;
}

DsnLexer::LineMark DsnLexer::markOf(size_t offset)
{
    offset = std::min(offset, size_);
    if (offset >= origin_ && offset - origin_ <= len_)
        return advanceMark(originMark_, buf_, offset - origin_);
    // Outside the window: from the nearest earlier window start, reading the bytes between again.
    auto after = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                  [](size_t at, const LineMark& m) { return at < m.offset; });
    LineMark mark = *(after - 1);
    char scratch[1 << 14];
    while (mark.offset < offset) {
        size_t n = std::min(sizeof scratch, offset - mark.offset);
        if (!source_->readAt(mark.offset, scratch, n))
            break;
        mark = advanceMark(mark, scratch, n);
    }
    return mark;
}

// Window buffers of one size (a window and the room before it) given back for the windows after
// them: an open of a large file reads a window a megabyte at a time, and a fresh buffer each time
// grew the C library's heap and gave it back again, each new buffer faulted in 4 KB at a time. The
// lexer and its read-ahead threads share one store. Under AddressSanitizer none is kept: a fresh
// buffer each time lets it report a view kept past its window's end as a use of freed memory.
class DsnLexer::WindowStore {
public:
    explicit WindowStore(size_t size) : size_(size) {}
    WindowStore(const WindowStore&) = delete;
    WindowStore& operator=(const WindowStore&) = delete;

    // A buffer of at least n bytes, null when no memory could be had; *stored says whether it is
    // of the store's size, to be given back with give().
    std::unique_ptr<char[]> take(size_t n, bool* stored)
    {
        *stored = n <= size_;
        if (!*stored)
            return std::unique_ptr<char[]>(new (std::nothrow) char[n ? n : 1]);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                std::unique_ptr<char[]> bytes = std::move(spare_.back());
                spare_.pop_back();
                return bytes;
            }
        }
        return std::unique_ptr<char[]>(new (std::nothrow) char[size_]);
    }

    // A buffer take() gave of the store's size, for the next take() (freed here under
    // AddressSanitizer).
    void give(std::unique_ptr<char[]> bytes)
    {
#if defined(TRAZEL_ADDRESS_SANITIZER)
        bytes.reset();
#else
        if (!bytes)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(bytes));
#endif
    }

    size_t size() const { return size_; }

private:
    const size_t size_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<char[]>> spare_;
};

// The next window of a source read ahead on a thread of its own: the system's copy of the bytes
// (and the first touch of the fresh buffer's pages) runs beside the reading of the window before
// it. Each window is read into a buffer of the lexer's store, as the lexer's own reads are, with
// room before the bytes for the few that a slide carries over from the window before. A read ahead that failed is
// not used: the lexer reads the window again itself, so a fault is found and reported as before.
//
// The thread then finds the window's tokens, and the values of its short numbers, while the lexer
// is still busy with the window before: the lexer takes them as it comes to them instead of
// scanning the bytes itself. Of a source held in place the thread reads nothing and finds the
// tokens of the stretch after the lexer's. Only whole tokens are listed: one that begins before
// the batch's bytes or reaches their end is left to the lexer, which also reads every token itself
// wherever it stands elsewhere (inside a token it took apart byte by byte, before the batch). A
// batch the lexer takes while its tokens are still being found is cut where the thread got to.
class DsnLexer::ReadAhead {
public:
    // Room before the bytes: a slide usually carries over a token, and one carrying over more
    // reads the window itself.
    static constexpr size_t kRoom = 4096;

    // What the lexer takes: the bytes read (kRoom bytes of room before them; none for a source
    // held in place) and the tokens found from offset `from` of the batch on.
    struct Batch {
        std::unique_ptr<char[]> bytes;
        bool stored = false; // bytes came from the store, to go back to it
        std::vector<AheadToken> tokens;
        size_t from = 0;
    };

    ReadAhead(const DsnSource* source, WindowStore* windows) : source_(source), windows_(windows) {}
    // A thread given back: whatever it was asked for is called off and its batch dropped; its
    // next request comes from the source and into the windows of the lexer it is lent to.
    void makeIdle()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cut_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return !busy_; });
        asked_ = false;
        if (batch_.stored && windows_)
            windows_->give(std::move(batch_.bytes));
        batch_ = Batch {};
        source_ = nullptr;
        windows_ = nullptr;
    }
    void lendTo(const DsnSource* source, WindowStore* windows)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        source_ = source;
        windows_ = windows;
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead()
    {
        if (!worker_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            cut_.store(true, std::memory_order_relaxed);
        }
        changed_.notify_all();
        worker_.join();
    }

    // Asks for n bytes from offset, their tokens found when `tokens` (with a list to fill again).
    // False when no thread could be had.
    bool request(size_t offset, size_t n, bool tokens, std::vector<AheadToken>* list)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A batch that is not the one needed any more is not finished.
        cut_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return !busy_; });
        cut_.store(false, std::memory_order_relaxed);
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread([this] { run(); });
            } catch (const std::exception&) {
                return false;
            }
        }
        offset_ = offset;
        size_ = n;
        tokens_ = tokens;
        if (batch_.stored)
            windows_->give(std::move(batch_.bytes));
        batch_.bytes.reset();
        batch_.stored = false;
        batch_.tokens.swap(*list);
        batch_.tokens.clear();
        batch_.from = 0;
        asked_ = busy_ = true;
        started_ = false;
        lock.unlock();
        changed_.notify_all();
        return true;
    }

    // Whether the n bytes from offset are asked for and not yet taken.
    bool asks(size_t offset, size_t n)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_ && offset_ == offset && size_ == n;
    }

    // The batch asked for when it is the n bytes from offset and (unless held in place) they were
    // read, which uses the request up; false otherwise (another request replaces one that was not
    // taken).
    // A batch the thread has not begun yet (a busy machine gave it no core meanwhile) is called
    // off: the lexer reads sooner itself than it would wait for the thread to be given one.
    bool take(size_t offset, size_t n, Batch* out)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!asked_ || offset_ != offset || size_ != n)
            return false;
        asked_ = false;
        if (busy_ && !started_ && !source_->aheadWaits()) {
            busy_ = false;
            return false;
        }
        // The rest of a batch under way is the lexer's own to read, except where the source
        // asks for the whole batch whatever the machine's load.
        if (!source_->aheadWaits())
            cut_.store(true, std::memory_order_relaxed);
        changed_.wait(lock, [this] { return !busy_; });
        if (!source_->inPlace() && !batch_.bytes)
            return false;
        *out = std::move(batch_);
        batch_ = Batch {};
        return true;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return (busy_ && !started_) || stop_; });
            if (stop_)
                return;
            const size_t offset = offset_, n = size_;
            const bool tokens = tokens_;
            const DsnSource* const source = source_;
            WindowStore* const windows = windows_;
            started_ = true;
            Batch batch;
            batch.tokens.swap(batch_.tokens);
            lock.unlock();
            // The byte before the bytes is read with them: when it is no blank, the first of them
            // end a token begun before.
            const size_t before = offset > 0 ? 1 : 0;
            const char* bytes = source->inPlace() ? source->inPlace() + offset : nullptr;
            if (!bytes) {
                batch.bytes = windows->take(kRoom + n, &batch.stored);
                if (batch.bytes && !source->readAt(offset - before, batch.bytes.get() + kRoom - before, n + before))
                    batch.bytes.reset();
                bytes = batch.bytes ? batch.bytes.get() + kRoom : nullptr;
            }
            if (bytes && tokens)
                batch.from = findTokens(bytes, n, !before || isBlank(bytes[-1]), &batch.tokens);
            lock.lock();
            batch_ = std::move(batch);
            busy_ = false;
            changed_.notify_all();
        }
    }

    // Lists the whole tokens of the n bytes; answers the offset from which they are listed. Stops
    // early when the lexer cuts the batch.
    size_t findTokens(const char* bytes, size_t n, bool afterBlank, std::vector<AheadToken>* list)
    {
        size_t p = 0;
        if (!afterBlank)
            while (p < n && !isBlank(bytes[p]))
                ++p;
        const size_t from = p;
        // Offsets of the list are 32 bits; a window that large is the lexer's own to read.
        if (n > std::numeric_limits<uint32_t>::max())
            return from;
        constexpr size_t kCheck = 1024; // tokens between looks at whether the batch is cut
        try {
            list->reserve(n / 6);
            for (size_t found = 0;; ++found) {
                if (found % kCheck == 0 && cut_.load(std::memory_order_relaxed))
                    break;
                while (p < n && isBlank(bytes[p]))
                    ++p;
                const size_t start = p;
                while (p < n && !isBlank(bytes[p]))
                    ++p;
                if (p == n)
                    break;
                list->push_back(AheadToken {static_cast<uint32_t>(start), static_cast<uint32_t>(p),
                                            valueOf(bytes + start, p - start)});
            }
        } catch (const std::bad_alloc&) {
            // The tokens listed so far stand; the lexer reads the rest itself.
        }
        return from;
    }

    // The value of a token of an optional minus and one to nine digits, else kNoValue.
    static int32_t valueOf(const char* token, size_t size)
    {
        const bool negative = token[0] == '-';
        const size_t digits = size - negative;
        if (digits == 0 || digits > 9)
            return kNoValue;
        int32_t v = 0;
        for (size_t i = negative; i < size; ++i) {
            if (!isDigit(token[i]))
                return kNoValue;
            v = v * 10 + (token[i] - '0');
        }
        return negative ? -v : v;
    }

    const DsnSource* source_;
    WindowStore* windows_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    size_t offset_ = 0, size_ = 0;
    bool tokens_ = false;
    Batch batch_;
    std::atomic<bool> cut_ {false}; // the batch is taken or replaced: the thread stops finding tokens
    bool asked_ = false;   // a request is out and not yet taken
    bool busy_ = false;    // the request waits for the worker or is being served
    bool started_ = false; // the worker serves it
    bool stop_ = false;
};

DsnLexer::~DsnLexer()
{
    giveBackAhead(&ahead_);
    giveBackAhead(&aheadFar_);
}

std::unique_ptr<DsnLexer::ReadAhead> DsnLexer::borrowAhead()
{
    if (DsnAheadThreads* threads = source_->aheadThreads()) {
        std::unique_ptr<ReadAhead> idle;
        {
            std::lock_guard<std::mutex> lock(threads->mutex_);
            if (!threads->idle_.empty()) {
                idle = std::move(threads->idle_.back());
                threads->idle_.pop_back();
            }
        }
        if (idle) {
            idle->lendTo(source_, windows());
            return idle;
        }
    }
    return std::make_unique<ReadAhead>(source_, windows());
}

void DsnLexer::giveBackAhead(std::unique_ptr<ReadAhead>* ahead)
{
    DsnAheadThreads* threads = source_->aheadThreads();
    if (!*ahead || !threads)
        return;
    (*ahead)->makeIdle();
    std::lock_guard<std::mutex> lock(threads->mutex_);
    if (threads->idle_.size() < DsnAheadThreads::kKept) {
        try {
            threads->idle_.push_back(std::move(*ahead));
        } catch (const std::bad_alloc&) {
            // Not kept: the thread ends with the lexer.
        }
    }
}

DsnAheadThreads::DsnAheadThreads() = default;
DsnAheadThreads::~DsnAheadThreads() = default;

size_t DsnAheadThreads::idle()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return idle_.size();
}

const DsnLexer::AheadToken* DsnLexer::findAhead()
{
    if (origin_ + pos_ >= aheadStretchAt_)
        nextStretch(origin_ + pos_);
    if (aheadTokens_.empty() || pos_ < aheadShift_ + aheadFrom_ || pos_ >= aheadShift_ + aheadTokens_.back().end)
        return nullptr;
    // The first token that ends past the position: on from the next one (the lexer read some
    // itself), or found by halving when the position went back.
    const uint32_t rel = static_cast<uint32_t>(pos_ - aheadShift_);
    const AheadToken* first = aheadTokens_.data();
    const AheadToken* t = aheadNext_;
    if (t > first && rel < t[-1].end)
        t = std::partition_point(first, t, [rel](const AheadToken& k) { return k.end <= rel; });
    else
        while (t->end <= rel)
            ++t;
    aheadNext_ = t;
    // Inside a token (taken apart byte by byte) the lexer reads on itself.
    if (rel > t->start) {
        aheadPos_ = kNone;
        return nullptr;
    }
    aheadPos_ = pos_;
    return t;
}

void DsnLexer::useAhead(size_t base, size_t from, std::vector<AheadToken>* tokens)
{
    aheadSpare_.swap(aheadTokens_);
    aheadTokens_.clear();
    if (tokens)
        aheadTokens_.swap(*tokens);
    ++aheadBatch_;
    aheadNext_ = aheadTokens_.data();
    aheadEnd_ = aheadNext_ + aheadTokens_.size();
    aheadBase_ = base;
    aheadShift_ = base - origin_;
    aheadFrom_ = from;
    aheadPos_ = aheadTokens_.empty() ? kNone : aheadShift_ + from;
}

void DsnLexer::nextStretch(size_t at)
{
    const size_t stretch = source_->aheadStretch();
    const size_t index = at / stretch, begin = index * stretch;
    ReadAhead::Batch batch;
    if (ahead_ && ahead_->take(begin, std::min(stretch, size_ - begin), &batch))
        useAhead(begin, batch.from, &batch.tokens);
    const size_t next = begin + stretch;
    aheadStretchAt_ = next < size_ ? next : kNone;
    if (next >= size_)
        return;
    if (!ahead_)
        ahead_ = borrowAhead();
    if (!ahead_->request(next, std::min(stretch, size_ - next), true, &aheadSpare_)) {
        ahead_.reset();
        aheadStretchAt_ = kNone;
    }
}

bool DsnLexer::slide()
{
    if (last_)
        return false;
    size_t keep = pos_;
    for (size_t at : {tokenStart_, pin_})
        if (at >= origin_ && at - origin_ < keep)
            keep = at - origin_;
    const size_t kept = len_ - keep;
    const size_t offset = origin_ + len_;
    // A window at least doubles while one token or pinned stretch fills it, so that reading a
    // token longer than the window stays linear.
    const size_t n = std::min(std::max(source_->window(), kept), size_ - offset);
    // A buffer of the store each time, the old one kept for the views into it until they end;
    // under AddressSanitizer a fresh one, so that a view kept too long points at freed memory,
    // which it reports, rather than at other bytes of the file.
    ReadAhead::Batch batch;
    bool took = false;
    if (kept <= ReadAhead::kRoom)
        for (ReadAhead* a : {ahead_.get(), aheadFar_.get()})
            if (a && !took)
                took = a->take(offset, n, &batch);
    std::unique_ptr<char[]> fresh = took ? std::move(batch.bytes) : nullptr;
    bool stored = batch.stored;
    char* window = fresh ? fresh.get() + ReadAhead::kRoom - kept : nullptr;
    if (!fresh) {
        fresh = windows()->take(kept + n, &stored);
        if (!fresh || !source_->readAt(offset, fresh.get() + kept, n)) {
            fail(fresh ? kDsnLexReadFault : kDsnLexNoMemory);
            last_ = true;
            return false;
        }
        window = fresh.get();
    }
    if (kept)
        std::memcpy(window, buf_ + keep, kept);
    originMark_ = advanceMark(originMark_, buf_, keep);
    if (originMark_.offset > marks_.back().offset)
        marks_.push_back(originMark_);
    replaceWindow(std::move(fresh), window, stored);
    origin_ += keep;
    pos_ -= keep;
    len_ = kept + n;
    last_ = origin_ + len_ == size_;
    useAhead(offset, batch.from, took ? &batch.tokens : nullptr);
    // From the third window on the next is read ahead: a header check or a small file reads no
    // more than it needs, and needs no thread. A file of many windows whose tokens are found ahead
    // (an open, not a header check) has the second read ahead too, so that the lexer scans one
    // window itself instead of two. Windows of a few bytes (tests) would cost more in handing over
    // than their reads.
    const bool early = source_->aheadStretch() != 0 && size_ / kDsnAheadEarlyWindows >= source_->window();
    if (!last_ && (++slides_ >= 2 || early) && source_->window() >= ReadAhead::kRoom) {
        const size_t next = origin_ + len_, nextSize = std::min(source_->window(), size_ - next);
        const size_t far = next + nextSize, farSize = std::min(source_->window(), size_ - far);
        askAhead(next, nextSize, early && farSize ? far : kNone);
        if (early && farSize)
            askAhead(far, farSize, next);
    }
    return true;
}

void DsnLexer::askAhead(size_t offset, size_t n, size_t keep)
{
    for (ReadAhead* a : {ahead_.get(), aheadFar_.get()})
        if (a && a->asks(offset, n))
            return;
    for (std::unique_ptr<ReadAhead>* a : {&ahead_, &aheadFar_}) {
        if (*a && keep != kNone && (*a)->asks(keep, std::min(source_->window(), size_ - keep)))
            continue;
        if (!*a)
            *a = borrowAhead();
        if (!(*a)->request(offset, n, source_->aheadStretch() != 0, &aheadSpare_))
            a->reset();
        return;
    }
}

DsnLexer::WindowStore* DsnLexer::windows()
{
    if (!windows_)
        windows_ = std::make_unique<WindowStore>(ReadAhead::kRoom + source_->window());
    return windows_.get();
}

void DsnLexer::replaceWindow(std::unique_ptr<char[]> fresh, const char* window, bool stored)
{
    const size_t at = position();
    while (!retired_.empty() && retired_.front().until < at) {
        if (retired_.front().stored)
            windows()->give(std::move(retired_.front().bytes));
        retired_.pop_front();
    }
    if (owned_)
        retired_.push_back(Retired {std::move(owned_), origin_ + len_ + source_->viewSpan(), ownedStored_});
    owned_ = std::move(fresh);
    ownedStored_ = stored;
    buf_ = window;
}

void DsnLexer::ensure(size_t n)
{
    while (len_ - pos_ < n && slide()) {
    }
}

void DsnLexer::loadAt(size_t offset)
{
    LineMark mark = markOf(offset);
    useAhead(0, 0, nullptr);
    const size_t n = std::min(source_->window(), size_ - offset);
    bool stored = false;
    std::unique_ptr<char[]> fresh = windows()->take(n, &stored);
    if (!fresh || !source_->readAt(offset, fresh.get(), n)) {
        fail(fresh ? kDsnLexReadFault : kDsnLexNoMemory);
        origin_ = offset;
        originMark_ = mark;
        pos_ = len_ = 0;
        last_ = true;
        return;
    }
    if (mark.offset > marks_.back().offset)
        marks_.push_back(mark);
    originMark_ = mark;
    char* window = fresh.get();
    replaceWindow(std::move(fresh), window, stored);
    origin_ = offset;
    pos_ = 0;
    len_ = n;
    last_ = origin_ + len_ == size_;
}

void DsnLexer::seek(size_t offset)
{
    offset = std::min(offset, size_);
    if (offset >= origin_ && offset - origin_ <= len_)
        pos_ = offset - origin_;
    else
        loadAt(offset);
}

// The scans keep the position in a local while they run: stored through `this` on every byte, it
// would be written back to memory each time, as the bytes might alias it.
void DsnLexer::skipBlanks()
{
    do {
        size_t p = pos_;
        while (p < len_ && isBlank(buf_[p]))
            ++p;
        pos_ = p;
    } while (pos_ == len_ && slide());
}

std::string_view DsnLexer::next()
{
    if (failed())
        return {};
    if (const AheadToken* t = aheadToken()) {
        takeAhead(t);
        return {buf_ + (tokenStart_ - origin_), size_t {t->end - t->start}};
    }
    skipBlanks();
    tokenStart_ = origin_ + pos_;
    do {
        size_t p = pos_;
        while (p < len_ && !isBlank(buf_[p]))
            ++p;
        pos_ = p;
    } while (pos_ == len_ && slide());
    if (failed())
        return {};
    size_t start = tokenStart_ - origin_;
    return {buf_ + start, pos_ - start};
}

std::string_view DsnLexer::peek()
{
    const size_t keepPos = position(), keepStart = tokenStart_, keepPin = pin_;
    const AheadToken* const keepNext = aheadNext_;
    const size_t keepAt = aheadPos_;
    const uint64_t keepBatch = aheadBatch_;
    pin_ = std::min(pin_, keepPos);
    std::string_view token = next();
    const size_t tokenEnd = pos_;
    pin_ = keepPin;
    seek(keepPos);
    tokenStart_ = keepStart;
    // Where the tokens found ahead stood, when the token came from them.
    if (keepNext && aheadBatch_ == keepBatch && aheadNext_ == keepNext + 1 && aheadPos_ == tokenEnd) {
        aheadNext_ = keepNext;
        aheadPos_ = keepAt;
    }
    return token;
}

bool DsnLexer::atEnd()
{
    skipBlanks();
    return pos_ >= len_;
}

bool DsnLexer::fail(int error)
{
    if (error_ == kDsnLexOk) {
        // A record refused for a value it could not be given (a layer, a composite, an aperture
        // that was not made) is the memory's fault when an allocation failed meanwhile.
        if ((error == kDsnLexMalformed || error == kDsnLexRange) && Mem_HandledFailures() != memoryFailures_)
            error = kDsnLexNoMemory;
        error_ = error;
        errorLine_ = lineOf(tokenStart_);
        char text[40];
        size_t n = std::min(sizeof text, size_ - std::min(tokenStart_, size_));
        const char* from = text;
        if (tokenStart_ >= origin_ && tokenStart_ - origin_ + n <= len_)
            from = buf_ + (tokenStart_ - origin_);
        else if (!source_->readAt(tokenStart_, text, n))
            n = 0;
        size_t end = 0;
        while (end < n && !isBlank(from[end]))
            ++end;
        errorToken_.assign(from, end);
    }
    return false;
}

int DsnLexer::lineOf(size_t offset) { return markOf(offset).line; }

bool DsnLexer::tokenAtLineStart()
{
    if (tokenStart_ < origin_ || tokenStart_ - origin_ > len_)
        return markOf(tokenStart_).clean;
    for (size_t i = tokenStart_ - origin_; i > 0; --i) {
        char c = buf_[i - 1];
        if (c == '\n')
            return true;
        if (!isLineBlank(c))
            return false;
    }
    return originMark_.clean;
}

std::string DsnLexer::slice(size_t from, size_t to)
{
    to = std::min(to, size_);
    from = std::min(from, to);
    if (from >= origin_ && to - origin_ <= len_)
        return std::string(buf_ + (from - origin_), to - from);
    std::string text(to - from, '\0');
    if (!source_->readAt(from, text.data(), text.size())) {
        fail(kDsnLexReadFault);
        return {};
    }
    return text;
}

bool DsnLexer::numberText(char* text, size_t size, int tooLong)
{
    std::string_view token = next();
    if (token.empty())
        return failed() ? false : fail(kDsnLexTruncated);
    // A bounded copy: a number longer than the buffer is no number this format writes.
    if (token.size() >= size)
        return fail(tooLong);
    std::memcpy(text, token.data(), token.size());
    text[token.size()] = '\0';
    return true;
}

bool DsnLexer::readInt(int32_t* value)
{
    if (failed())
        return false;
    if (const AheadToken* t = aheadToken(); t && t->value != kNoValue) {
        *value = t->value;
        takeAhead(t);
        return true;
    }
    return quickInt(value) || readIntGeneral(value);
}

namespace {

// Bytes that must follow a quick number's start in the window (see quickNumber).
constexpr size_t kQuick = 16;

// The numbers this format writes: blanks, an optional minus and one to nine digits, which cannot
// leave 32 bits, ended by a blank. The kQuick bytes at `at` must be readable: none of those can
// run past them, so nothing needs a bounds check. Answers where the number begins and where it
// ends (at the blank after it), or false for any other token (left to readInt's general path).
// The digits are read a byte at a time: for the numbers of a design (counts and flags of one
// digit, coordinates of up to eight) that measured a quarter faster than eight bytes combined at
// once, whose multiplies cost more than the few loop steps they save.
[[gnu::always_inline]] inline bool quickNumber(const char* at, const char** begins, const char** ends, int32_t* value)
{
    const char* s = at;
    const char* const blanksEnd = at + (kQuick - 11);
    while (s < blanksEnd && isBlank(*s))
        ++s;
    const bool negative = *s == '-';
    const char* const digits = s + negative;
    uint32_t d = static_cast<uint32_t>(static_cast<unsigned char>(*digits)) - '0';
    if (d > 9)
        return false;
    uint32_t n = d;
    const char* p = digits + 1;
    // At most 6 bytes precede the digits, so nine of them and the byte after lie in the kQuick.
    const char* const last = digits + 9;
    while (p < last && (d = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0') <= 9) {
        n = n * 10 + d;
        ++p;
    }
    if (!isBlank(*p))
        return false;
    *begins = s;
    *ends = p;
    *value = negative ? -static_cast<int32_t>(n) : static_cast<int32_t>(n);
    return true;
}

} // namespace

bool DsnLexer::quickInt(int32_t* value)
{
    if (len_ - pos_ < kQuick)
        return false;
    const char *begins = nullptr, *ends = nullptr;
    if (!quickNumber(buf_ + pos_, &begins, &ends, value))
        return false;
    tokenStart_ = origin_ + static_cast<size_t>(begins - buf_);
    pos_ = static_cast<size_t>(ends - buf_);
    return true;
}

// Numbers of more than nine digits, numbers at the window's end, and tokens that are no number.
// Kept out of readInt, so that the quick path saves no registers for it.
[[gnu::noinline]] bool DsnLexer::readIntGeneral(int32_t* value)
{
    skipBlanks();
    ensure(11); // a sign, nine digits and the byte after them
    size_t p = pos_;
    bool negative = p < len_ && buf_[p] == '-';
    p += negative;
    size_t digits = p;
    int32_t n = 0;
    while (p < len_ && p - digits < 9 && static_cast<unsigned char>(buf_[p] - '0') <= 9)
        n = n * 10 + (buf_[p++] - '0');
    if (p > digits && (p == len_ || isBlank(buf_[p]))) {
        tokenStart_ = origin_ + pos_;
        pos_ = p;
        *value = negative ? -n : n;
        return true;
    }
    std::string_view token = next();
    if (token.empty())
        return failed() ? false : fail(kDsnLexTruncated);
    const char* first = token.data();
    const char* last = first + token.size();
    // One plus sign may stand before the digits, as a minus may; not both.
    if (*first == '+' && token.size() > 1 && first[1] != '-')
        ++first;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range)
        return fail(kDsnLexRange);
    if (ec != std::errc() || end != last)
        return fail(kDsnLexMalformed);
    *value = v;
    return true;
}

bool DsnLexer::readInts(int32_t* values, int count)
{
    int i = 0;
    // A run of numbers found ahead is taken at once: the tokens follow each other in the list as
    // they do in the bytes.
    if (const AheadToken* t = failed() ? nullptr : aheadToken()) {
        for (; i < count && t != aheadEnd_ && t->value != kNoValue; ++i, ++t)
            values[i] = t->value;
        if (i > 0) {
            aheadTaken_ += static_cast<size_t>(i) - 1;
            takeAhead(t - 1);
        }
    }
    for (; i < count; ++i)
        if (!readInt(&values[i]))
            return false;
    return true;
}

int DsnLexer::aheadInts(int32_t* values, int most)
{
    const AheadToken* const first = failed() ? nullptr : aheadToken();
    if (!first)
        return 0;
    const int available = static_cast<int>(std::min<ptrdiff_t>(most, aheadEnd_ - first));
    int n = 0;
    while (n < available && first[n].value != kNoValue) {
        values[n] = first[n].value;
        ++n;
    }
    return n;
}

int DsnLexer::peekInts(int32_t* values, int most) { return peekNumbers(values, most, false); }

int DsnLexer::peekPairRecord(int32_t* values, int most) { return peekNumbers(values, most, true); }

int DsnLexer::peekNumbers(int32_t* values, int most, bool pairRecord)
{
    most = std::min(most, kDsnPeekMost);
    peekFrom_ = kNone;
    if (int found = aheadInts(values, most); found > 0 || failed())
        return pairRecord && found > 0 ? std::min(found, Dsn_PairRecordLength(values[0], most)) : found;
    int n = 0;
    size_t p = pos_;
    for (; n < most && len_ - p >= kQuick; ++n) {
        const char *begins = nullptr, *ends = nullptr;
        if (!quickNumber(buf_ + p, &begins, &ends, &values[n]))
            break;
        peekStart_[n] = static_cast<size_t>(begins - buf_);
        p = peekEnd_[n] = static_cast<size_t>(ends - buf_);
        if (pairRecord && n == 0)
            most = Dsn_PairRecordLength(values[0], most);
    }
    peekFrom_ = n > 0 ? pos_ : kNone;
    peekOrigin_ = origin_;
    return n;
}

void DsnLexer::takeInts(int n)
{
    if (n <= 0)
        return;
    // Numbers peekInts read from the bytes at this very position.
    if (peekFrom_ == pos_ && peekOrigin_ == origin_) {
        peekFrom_ = kNone;
        tokenStart_ = origin_ + peekStart_[n - 1];
        pos_ = peekEnd_[n - 1];
        return;
    }
    aheadTaken_ += static_cast<size_t>(n) - 1;
    takeAhead(aheadNext_ + (n - 1));
}

// from_chars reads the decimal point whatever the process's locale, as the writers write it.
bool DsnLexer::readDouble(double* value)
{
    // The saves write reals with "%lf", whose text of the largest double is 317 characters.
    char text[320];
    if (!numberText(text, sizeof text, kDsnLexMalformed))
        return false;
    const char* first = text + (text[0] == '+' && text[1] != '\0' && text[1] != '-');
    const char* last = text + std::strlen(text);
    double v = 0;
    auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || v != v)
        return fail(kDsnLexMalformed);
    *value = v;
    return true;
}

std::string_view DsnLexer::restOfLine()
{
    if (failed())
        return {};
    const size_t keepPin = pin_;
    const size_t start = position();
    pin_ = std::min(pin_, start);
    do {
        while (pos_ < len_ && buf_[pos_] != '\n')
            ++pos_;
    } while (pos_ == len_ && slide());
    pin_ = keepPin;
    size_t from = start - origin_;
    size_t end = pos_;
    if (pos_ < len_)
        ++pos_;
    while (from < end && (buf_[from] == ' ' || buf_[from] == '\t'))
        ++from;
    while (end > from && (buf_[end - 1] == ' ' || buf_[end - 1] == '\t' || buf_[end - 1] == '\r'))
        --end;
    return {buf_ + from, end - from};
}

std::string DsnLexer::restOfLineText(size_t size) { return Dsn_TextField(restOfLine(), size); }

std::string Dsn_TextField(std::string_view line, size_t size)
{
    std::string text(line.substr(0, line.find('\0')));
    std::replace(text.begin(), text.end(), '\r', ' ');
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
    if (text.size() >= size)
        text.resize(size > 0 ? size - 1 : 0);
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

void DsnLexer::skipLine()
{
    for (;;) {
        const void* lineEnd = pos_ < len_ ? std::memchr(buf_ + pos_, '\n', len_ - pos_) : nullptr;
        if (lineEnd) {
            pos_ = static_cast<size_t>(static_cast<const char*>(lineEnd) - buf_) + 1;
            return;
        }
        pos_ = len_;
        if (!slide())
            return;
    }
}

size_t DsnLexer::skipEmptyLines()
{
    const size_t keepPin = pin_;
    size_t lineStart = position();
    for (;;) {
        pin_ = std::min(keepPin, lineStart);
        int c = peekByte();
        if (c == '\n')
            lineStart = position() + 1;
        else if (c < 0 || !isLineBlank(static_cast<char>(c)))
            break;
        ++pos_;
    }
    pin_ = keepPin;
    seek(lineStart);
    return lineStart;
}

int DsnLexer::peekByte()
{
    if (pos_ == len_ && !slide())
        return -1;
    return static_cast<unsigned char>(buf_[pos_]);
}

int DsnLexer::takeByte()
{
    int c = peekByte();
    pos_ += c >= 0;
    return c;
}

bool DsnLexer::readQuoted(std::string* out, int mode)
{
    if (failed())
        return false;
    do {
        while (pos_ < len_ && (buf_[pos_] == ' ' || buf_[pos_] == '\t'))
            ++pos_;
    } while (pos_ == len_ && slide());
    tokenStart_ = position();
    if (pos_ >= len_)
        return fail(kDsnLexTruncated);
    if (buf_[pos_] != '"')
        return fail(kDsnLexMalformed);
    ++pos_;
    out->clear();
    for (int c = peekByte(); c >= 0 && c != '\n' && c != '\r'; c = peekByte()) {
        ++pos_;
        if (c == '"')
            return true;
        // A backslash is never text itself: it makes the next character text, a quote included.
        if (c == '\\' && mode == kDsnQuoteNote) {
            int escaped = peekByte();
            if (escaped < 0 || escaped == '\n' || escaped == '\r')
                continue;
            c = escaped;
            ++pos_;
        }
        out->push_back(static_cast<char>(c));
    }
    return fail(pos_ >= len_ ? kDsnLexTruncated : kDsnLexMalformed);
}

bool Dsn_IsTokenBlank(char c) { return isBlank(c); }

bool Dsn_Is(std::string_view token, int keyword) { return sameNoCase(token, Dsn_KeywordView(keyword)); }

bool Dsn_IsWord(std::string_view token, std::string_view word) { return sameNoCase(token, word); }

