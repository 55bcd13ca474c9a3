#pragma once
// Reading a Gerber file ahead of its builder. A second thread reads the file's blocks into
// records (the blocks split, the data blocks' words scanned and put in order, statements and macro
// bodies cut out) while the builder applies the records before them; what the number format
// decides (the zeros a coordinate is completed with) is left to the builder's side, which knows
// the format record by record, so the records it is given are the ones the file's own record
// reader would give it.
//
// A large file is read in parts on several threads at once. Each part starts after the first
// end-of-block character from its nominal start on, read as if no section were open there, on
// line 1; it ends where, outside a section, the file's position reaches the next part's start or
// passes it. A part's records are the file's own when the part before ended exactly
// where it starts: its lines are then counted on from that part's last. Otherwise (the part
// started inside a section, a comment or a skipped block) it is read again from where the part
// before ended, on a thread of its own while the builder takes its records. So the records given are the ones a single reader would give, the
// faults with their lines among them, in the same order.
//
// The file is read through readers of its own (GbrFile_OpenAlongside) until the read-ahead ends:
// the builder must not read it meanwhile (Fire 9XXX files, whose comments read on in the file,
// are not read ahead); at the end the file is positioned after the last record given. Each
// record's block is put into the builder's block reader as the record is given, at the read
// position the record reader would leave, so the builder sees the block reader as it would
// without reading ahead.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"

class GbrReadAheadBatches;

// Threads that run the jobs of reads ahead (a part's reading, a part read again) and wait for the
// next job between them: a read hands its jobs to threads kept from the reads before it, and a
// thread is started only when none is free. Starting and ending a thread for each job cost more
// than a read of a few kilobytes (its stack mapped, the allocator's caches filled anew). The
// threads end with this record, each job it was given done.
class GbrReadAheadThreads {
public:
    // A job given: the thread it runs on and the count of jobs that thread has ended once it is done.
    struct Job {
        size_t thread = SIZE_MAX;
        uint64_t ended = 0;
        bool given() const { return thread != SIZE_MAX; }
    };
    GbrReadAheadThreads() = default;
    ~GbrReadAheadThreads();
    GbrReadAheadThreads(const GbrReadAheadThreads&) = delete;
    GbrReadAheadThreads& operator=(const GbrReadAheadThreads&) = delete;

    // Runs `job` on a free thread, else on one started for it. Throws std::system_error when no
    // thread is free and none can be started (the job is then not run). A job must not throw: it
    // would end the program, as from any thread (the reading jobs catch all they meet).
    Job run(std::function<void()> job);
    // Waits until the job is done (at once for a job not given).
    void wait(const Job& job);
    // The threads started so far, and those of them running a job now.
    size_t count() const;
    size_t busy() const;

private:
    struct Worker {
        std::thread thread;
        std::function<void()> job; // the job to run next; empty: none
        bool busy = false;         // a job is given and not done
        uint64_t ended = 0;        // the jobs done
        std::condition_variable wake;
        std::condition_variable done;
    };
    void loop(Worker* worker);

    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Worker>> workers_;
};

// Room for a number of values of a plain type, made without setting them: a batch writes its room
// before it reads it, and the pages of room it never reaches are never touched.
template <class T>
class GbrReadAheadRoom {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                  "the room is copied byte for byte and made unset");

public:
    void make(size_t count)
    {
        data_ = std::make_unique_for_overwrite<T[]>(count);
        size_ = count;
    }
    // Room for `count` values, the first `kept` of them as they were.
    void grow(size_t count, size_t kept)
    {
        std::unique_ptr<T[]> more = std::make_unique_for_overwrite<T[]>(count);
        std::memcpy(more.get(), data_.get(), kept * sizeof(T));
        data_ = std::move(more);
        size_ = count;
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
};

class GbrReadAhead {
public:
    // How the file is read: in parts of about partBytes (0: as one part) on up to `threads`
    // threads; 0 threads: every part on the builder's thread, each read whole before its first
    // record is given (for a file too small to pay for a thread).
    struct Split {
        int64_t partBytes = 0;
        unsigned threads = 1;
        bool sharedProcessor = false; // the process may run on one processor only
    };
    // Starts reading the file (format type of slot 0, the block reader's end character and
    // parameter marker as the builder's block reader has them). `reader` is the builder's block
    // reader, which each record's block is put into. Throws std::system_error when not one thread
    // can be started. With `kept`, the batches kept there are filled before any new one is made,
    // and all of this read's go there at its end.
    GbrReadAhead(GbrFile* file, int32_t formatType, const GbrReader& settings, GbrReader* reader, Split split,
                 GbrReadAheadBatches* kept = nullptr);
    // Stops the reading threads, wherever they are, and waits for them.
    ~GbrReadAhead();
    GbrReadAhead(const GbrReadAhead&) = delete;
    GbrReadAhead& operator=(const GbrReadAhead&) = delete;

    // The records, in the order of the file; the position its meter shows is the file's after the
    // block of the last record given.
    GbrRecordSource source();
    // The next record of source(), for a builder that calls it directly: most records are data
    // blocks taken from the batch at hand, told in place without a call.
    GbrRecordKind next(const GbrNumberFormat& format, GbrRecord* rec);
    // The reading threads the read took (each a part's reader in turn).
    unsigned threads() const { return static_cast<unsigned>(jobs_.size()); }
    // The parts read again (they did not start where the part before ended).
    int partsReadAgain() const { return partsReadAgain_; }
    // The scans for a part's start that began where the same reader's scan before had passed
    // already: 0 when every reader scans a stretch without an end of block once. Read once the
    // records are all given.
    int stretchesScannedAgain() const { return stretchesScannedAgain_; }
    // The parts the reading threads read beyond the one being given, at most.
    size_t partsAhead() const { return partsAhead_; }

    // One record as a reading thread leaves it: the block reader's state after it (its lines
    // counted from its part's start). Kept small: every record crosses from one core to another.
    // A batch's texts, words and macro bodies lie in the order of its records, so that each
    // record's are found after those of the records before it.
    struct Record {
        int64_t line;
        int64_t blockLine;
        int64_t readerLine;
        uint16_t blockLength;
        uint16_t position; // the read position after the record
        int16_t wordCount; // data: scanned words; -1 when read one by one
        int8_t textOffset; // the record's text in its block; -1 for none
        uint8_t kindFlags; // the kind in the bits of kKind, kResultStands, kHasBody and kLongWord
    };
    enum : uint8_t { kKind = 15, kResultStands = 16, kHasBody = 32, kLongWord = 64 };
    // A text of at most this many characters is copied whole with this many, into the room a batch
    // keeps beyond its texts and out of it (a simple data block's always: it lies within a window
    // of that size).
    static constexpr size_t kShortText = 64;
    // Its room is made once and kept while the batch is filled again: records, texts and words
    // lie in the first recordCount, textLength and wordCount of it, and a short text or a few
    // words are put in with copies of a fixed size into the room beyond.
    struct Batch {
        // Handed over when it holds this many records or this much text: a small part's batches
        // are small, so that a file read in many small parts does not keep a full batch's room
        // for each.
        size_t recordLimit = 0;
        size_t textLimit = 0;
        GbrReadAheadRoom<Record> records;
        size_t recordCount = 0;
        GbrReadAheadRoom<char> texts;
        size_t textLength = 0;
        GbrReadAheadRoom<GbrScannedWord> words;
        size_t wordCount = 0;
        std::vector<std::string> bodies;
        int64_t filePosition = 0; // the file's position after the batch's last record
        bool last = false;        // the file's end record is the batch's last
    };

private:
    // What one thread reads with, on cache lines of its own: a block reader, a reader of the file
    // and the record being read.
    struct alignas(64) Reading {
        GbrReader lexer;
        GbrFile* file = nullptr;
        GbrRecord rec;
        GbrScannedBlock scanned;
        int64_t scannedFrom = -1, scannedTo = -1; // the stretch its last scan for a part's start passed
        ~Reading() { GbrFile_Close(file); }
    };
    struct Part {
        bool started = false; // begin and end are known
        bool done = false;    // read to its end, stopped or failed
        int64_t begin = 0;
        int64_t end = INT64_MAX;
        int64_t knownStart = -1; // the boundary, once a scan found it (-1: not yet)
        std::deque<std::unique_ptr<Batch>> batches; // read, not yet given
        int64_t endPosition = 0; // the file's position after the part's last record
        int64_t endLine = 1;     // the line its reader reached, counting its first line as 1
        std::exception_ptr error; // rethrown to the builder after the records read before it
    };

    std::unique_ptr<Reading> newReading();
    void stopReaders(); // stops the reading jobs wherever they are and waits for them
    void work(Reading* reading);
    // The starts of a part and of the one after it as far as scans found them (-1: not yet).
    struct KnownStarts {
        int64_t part = -1;
        int64_t next = -1;
    };
    KnownStarts knownStarts(size_t k) const; // under the lock
    void readPartAt(Reading* reading, size_t k, KnownStarts known);
    int64_t boundary(Reading* reading, size_t k, int64_t known);
    int64_t nominalStart(size_t k) const { return start_ + static_cast<int64_t>(k) * partBytes_; }
    void readPart(Reading* reading, size_t k, int64_t begin, int64_t end, std::unique_ptr<Batch> first);
    void add(Batch& batch, const GbrReader& lexer, GbrRecord& rec, const GbrScannedBlock& scanned,
             GbrRecordKind kind);
    bool addSimpleRun(Batch& batch, Reading* reading, GbrSimpleWindow* window, int64_t end);
    // Where a part's reading ended: the file's position after its last record, its reader's line.
    struct PartEnd {
        int64_t position = 0;
        int64_t line = 1;
    };
    bool publish(size_t k, std::unique_ptr<Batch> batch, const PartEnd* partEnd = nullptr);
    // What the builder waits for: more of the part being given (a batch or its end); the start of
    // the part after it (and, when that starts where the part given ended, its first batch or its
    // end); that part read to its end, to be read again.
    enum class BuilderWait : uint8_t { kNone, kBatch, kStart, kDone };
    bool builderWaitEnds(size_t k) const; // under the lock: a change to part k ends the builder's wait
    void waitBuilder(std::unique_lock<std::mutex>& hold, BuilderWait what, size_t k);
    std::unique_ptr<Batch> reuseFree(); // under the lock
    std::unique_ptr<Batch> takeFree();
    void takeBatch();
    // The rest of next() for a record other than a data block with its words scanned; the block
    // reader holds the record's block.
    GbrRecordKind otherRecord(const GbrNumberFormat& format, const Record& r, GbrRecord* rec);

    GbrFile* file_;
    GbrReader* builderReader_;
    GbrReadAheadBatches* kept_;
    int32_t formatType_;
    char endOfBlock_;
    char parameterMarker_;
    int64_t start_;     // the file's position when the read-ahead started
    int64_t partBytes_; // 0: one part
    size_t partsAhead_ = 1; // the parts read beyond the one being given, at most
    size_t batchesAhead_ = 1; // the batches of the part being given read and not yet given, at most
    size_t roomAgain_ = 0;    // a reader waiting for room is woken when the part is down to these
    bool onBuilder_ = false; // no reading thread: the builder reads each part as it comes to it
    bool smallBatches_ = false; // the parts are small: so are their batches
    alignas(64) std::mutex mutex_;
    // Each side waits on a variable of its own, so that a wake-up reaches only a thread that can
    // go on: the builder, a reader waiting for room in the part being given, readers waiting for a
    // part to read.
    std::condition_variable builderWake_;
    std::condition_variable roomWake_;
    std::condition_variable partWake_;
    std::deque<Part> parts_;   // in file order; sized once
    size_t nextPart_ = 0;      // the next part a thread takes
    size_t givenPart_ = 0;     // the part the builder is given
    std::deque<std::unique_ptr<Batch>> free_; // given, to be filled again, oldest first
    // Set under the lock; read without it between records too, so that a builder that ends early
    // does not wait for the rest of a batch to be read.
    std::atomic<bool> stopping_{false};
    int roomWaiting_ = 0;       // reading threads that wait for room in the part being given
    int partWaiting_ = 0;       // reading threads that wait for a part to read
    // The builder waits for this of part waitedPart_; a reader wakes it only once it can go on.
    BuilderWait builderWait_ = BuilderWait::kNone;
    size_t waitedPart_ = 0;
    // The builder's side.
    alignas(64) std::unique_ptr<Batch> current_; // the batch being given
    size_t nextRecord_ = 0;
    const char* nextText_ = nullptr; // where the next record's text, words and body lie in the batch
    const GbrScannedWord* nextWord_ = nullptr;
    size_t nextBody_ = 0;
    int64_t filePosition_ = 0;
    int64_t lineBase_ = 0; // added to the lines of the part being given
    std::unique_ptr<Reading> rereading_; // for a part read again, on the job rereader_
    GbrReadAheadThreads::Job rereader_;
    int partsReadAgain_ = 0;
    int stretchesScannedAgain_ = 0; // under the lock
    std::vector<std::unique_ptr<Reading>> readings_; // one a reading job
    // The threads the jobs run on: the operation's kept ones, else this read's own.
    std::unique_ptr<GbrReadAheadThreads> ownThreads_;
    GbrReadAheadThreads* pool_ = nullptr;
    std::vector<GbrReadAheadThreads::Job> jobs_; // the reading jobs
};

[[gnu::always_inline]] inline GbrRecordKind GbrReadAhead::next(const GbrNumberFormat& format, GbrRecord* rec)
{
    if (!current_ || nextRecord_ >= current_->recordCount) {
        if (current_ && current_->last)
            --nextRecord_; // the end record repeats once the file is done
        else
            takeBatch();
    }
    const Record& r = current_->records[nextRecord_++];
    const unsigned kindFlags = r.kindFlags;
    const auto kind = static_cast<GbrRecordKind>(kindFlags & kKind);
    GbrReader* reader = builderReader_;
    const char* text = nextText_;
    nextText_ += r.blockLength;
    if (kind != kGbrRecordEnd) {
        // A short block is copied with a fixed size: the room past the batch's texts and the
        // block reader's buffer both hold it.
        if (r.blockLength <= kShortText)
            std::memcpy(reader->block, text, kShortText);
        else
            std::memcpy(reader->block, text, r.blockLength);
        reader->block[r.blockLength] = '\0';
        reader->length = r.blockLength;
    }
    const bool longWord = (kindFlags & kLongWord) != 0;
    reader->position = r.position;
    reader->longWord = longWord;
    reader->cut = false;
    reader->line = r.readerLine + lineBase_;
    reader->blockLine = r.blockLine + lineBase_;
    if (kind != kGbrRecordData || r.wordCount < 0 || longWord)
        return otherRecord(format, r, rec);
    // Most records: a data block with its words scanned. They are completed here, into the record
    // Gbr_CompleteDataRecord would leave, without its call and the fields set twice.
    const GbrScannedWord* words = nextWord_;
    nextWord_ += r.wordCount;
    rec->hasBody = (kindFlags & kHasBody) != 0;
    rec->resultStands = (kindFlags & kResultStands) != 0;
    Gbr_PutScannedWords(reader->block, format, words, r.wordCount, &rec->words);
    rec->text = reader->block;
    rec->line = reader->blockLine;
    rec->kind = kGbrRecordData;
    return kGbrRecordData;
}

// Batches of read-ahead records and the reading threads an operation keeps between its reads:
// fresh memory costs the kernel's clearing of every page, a batch filled again costs nothing, and
// a thread that waits for the next read costs a wake where a new one costs its start. Holds what
// one read ahead had at most, until the operation ends; its threads end with it.
class GbrReadAheadBatches {
public:
    size_t count() const { return batches_.size(); }
    // The reading threads kept (started by the reads so far, each free between reads).
    size_t threadCount() const { return threads_.count(); }
    // Those running a job now (none once the reads are over).
    size_t busyThreads() const { return threads_.busy(); }
    // The macro bodies the kept batches hold (none between reads).
    size_t heldBodies() const
    {
        size_t held = 0;
        for (const auto& batch : batches_)
            held += batch->bodies.size();
        return held;
    }

private:
    friend class GbrReadAhead;
    std::deque<std::unique_ptr<GbrReadAhead::Batch>> batches_;
    GbrReadAheadThreads threads_;
};
