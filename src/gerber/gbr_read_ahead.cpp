// Reading a Gerber file ahead of its builder: the parts of the file read into batches of records
// on reading threads, handed to the builder in file order through short queues.
#include "gerber/internal/gbr_read_ahead.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "gerber/internal/gbr_simple_run.h"

namespace {

// A batch is handed over when it holds this many records or this much text, and a reading thread
// waits while this many of the part being given are read and not yet given: about two megabytes
// in all, enough for the builder to take a run of plain blocks at its own pace after a long filled
// area.
constexpr size_t kRecordsPerBatch = 2048;
constexpr size_t kTextPerBatch = 64 * 1024;
constexpr size_t kBatchesAhead = 16;
// On a processor the readers share with the builder no reading goes on while the builder works: a
// reader far ahead only fills batches in fresh memory (about two hundred kilobytes each, a page
// fault for every four), and a few ahead keep the builder from waiting as well.
constexpr size_t kBatchesAheadShared = 4;
// Most data blocks hold two or three words.
constexpr size_t kWordsPerRecord = 3;
// A short text is copied whole with GbrReadAhead::kShortText characters, and so are up to kFewWords
// words.
constexpr size_t kShortText = GbrReadAhead::kShortText;
constexpr size_t kTextRoom = kTextPerBatch + kGbrBlockMax + 2 + kShortText;
// A part of at most this many bytes (a file read in small parts, or a small file read whole) has
// batches of these limits: a tenth of a full batch's room, enough for such a part's records.
constexpr int64_t kSmallPartBytes = 2048;
constexpr size_t kSmallRecords = 64;
constexpr size_t kSmallText = 2048;
constexpr int kFewWords = 4;
// The parts read beyond the one being given, for each reading thread: each thread keeps busy on
// a part of its own while the builder takes one, and the records read ahead stay about a
// megabyte's room a thread (read long before, they would have left the caches the builder finds
// them in, and each part more is records in fresh memory). A part of a megabyte is one part
// ahead; small parts are many, each its batch's room at least: a reader held to one part ahead
// of parts of a few bytes waited for the builder at every part, and the builder for it.
constexpr size_t kPartsAheadPerThread = 1;
constexpr int64_t kRoomAheadPerThread = 1024 * 1024;
// A part read again with less than this of the file from its start on is read on the builder's
// thread, as a file this small is read whole there.
constexpr int64_t kReadAgainHereBelow = 64 * 1024;

bool endsBlock(int c, char endOfBlock) { return c == '*' || c == endOfBlock; }

// The room of a batch of these limits: its records, texts and words, with what each keeps beyond.
constexpr int64_t batchRoom(size_t records, size_t text)
{
    return static_cast<int64_t>(records * sizeof(GbrReadAhead::Record) + text + (kTextRoom - kTextPerBatch) +
                                (kWordsPerRecord * records + kGbrOrderedWordsMax) * sizeof(GbrScannedWord));
}

// The words of a record after the batch's: a few (the source holds kFewWords at least) with one copy
// of a fixed size, into room kept for a whole block's words beyond the batch's.
inline void addWords(GbrReadAhead::Batch& batch, const GbrScannedWord* words, int count)
{
    if (batch.words.size() - batch.wordCount < static_cast<size_t>(kGbrOrderedWordsMax))
        batch.words.grow(2 * batch.words.size(), batch.wordCount);
    GbrScannedWord* to = batch.words.data() + batch.wordCount;
    if (count <= kFewWords)
        std::memcpy(to, words, kFewWords * sizeof *words);
    else
        std::memcpy(to, words, static_cast<size_t>(count) * sizeof *words);
    batch.wordCount += static_cast<size_t>(count);
}

// A run of simple data blocks is this many blocks at most: short enough for a stop to be seen soon.
constexpr size_t kRunBlocks = 256;

static_assert(sizeof(GbrReadAhead::Record) == 32 && int{kGbrRecordLongWord} <= int{GbrReadAhead::kKind},
              "a record packs into 32 bytes, its kind into its bits");
#if defined(__SSE2__)
// The record of a simple data block: on one line, read to its end, its text the whole block.
// Put in with four stores of eight bytes: fields stored one by one would be eight.
inline void putSimpleRecord(GbrReadAhead::Record* to, int64_t line, int length, int count, uint8_t kindFlags)
{
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(offsetof(GbrReadAhead::Record, blockLength) == 24 &&
                          offsetof(GbrReadAhead::Record, position) == 26 &&
                          offsetof(GbrReadAhead::Record, wordCount) == 28 &&
                          offsetof(GbrReadAhead::Record, textOffset) == 30 &&
                          offsetof(GbrReadAhead::Record, kindFlags) == 31,
                      "a record's fields lie as packed");
        const uint64_t rest = uint64_t{static_cast<uint16_t>(length)} | uint64_t{static_cast<uint16_t>(length)} << 16 |
                              uint64_t{static_cast<uint16_t>(count)} << 32 | uint64_t{kindFlags} << 56;
        auto* bytes = reinterpret_cast<unsigned char*>(to);
        std::memcpy(bytes, &line, 8);
        std::memcpy(bytes + 8, &line, 8);
        std::memcpy(bytes + 16, &line, 8);
        std::memcpy(bytes + 24, &rest, 8);
    } else {
        *to = GbrReadAhead::Record{line, line, line, static_cast<uint16_t>(length), static_cast<uint16_t>(length),
                                   static_cast<int16_t>(count), 0, kindFlags};
    }
}

// Gbr_ReadSimpleDataBlocks with each block's record put in at `to` on.
template <bool kWide>
[[gnu::always_inline]] inline size_t readRecordRunIn(GbrReader* r, GbrFile* file, GbrSimpleWindow* window,
                                                     GbrSimpleRun* run, GbrReadAhead::Record* to, uint8_t kindFlags)
{
    return Gbr_ReadSimpleRunIn<kWide>(r, file, window, run, [&](int64_t line, int length, int count) {
        putSimpleRecord(to++, line, length, count, kindFlags);
    });
}

#if defined(__x86_64__)
[[gnu::flatten]] GBR_AVX2_BMI size_t readRecordRunWide(GbrReader* r, GbrFile* file, GbrSimpleWindow* window,
                                                   GbrSimpleRun* run, GbrReadAhead::Record* to, uint8_t kindFlags)
{
    return readRecordRunIn<true>(r, file, window, run, to, kindFlags);
}
#endif

size_t readRecordRun(GbrReader* r, GbrFile* file, GbrSimpleWindow* window, GbrSimpleRun* run,
                     GbrReadAhead::Record* to, uint8_t kindFlags)
{
#if defined(__x86_64__)
    if (!window->narrow && Gbr_HasAvx2Bmi())
        return readRecordRunWide(r, file, window, run, to, kindFlags);
#endif
    return readRecordRunIn<false>(r, file, window, run, to, kindFlags);
}
#endif

} // namespace

GbrReadAhead::GbrReadAhead(GbrFile* file, int32_t formatType, const GbrReader& settings, GbrReader* reader,
                           Split split, GbrReadAheadBatches* kept)
    : file_(file), builderReader_(reader), kept_(kept), formatType_(formatType), endOfBlock_(Gbr_EndOfBlock(&settings)),
      parameterMarker_(Gbr_ParameterMarker(&settings)), start_(GbrFile_Tell(file))
{
    const int64_t size = GbrFile_Size(file) - start_;
    partBytes_ = split.partBytes > 0 && size > split.partBytes ? split.partBytes : 0;
    const size_t parts = partBytes_ > 0 ? static_cast<size_t>((size + partBytes_ - 1) / partBytes_) : 1;
    parts_.resize(parts);
    smallBatches_ = (partBytes_ > 0 ? partBytes_ : size) <= kSmallPartBytes;
    filePosition_ = start_;
    onBuilder_ = split.threads == 0;
    const size_t threads = onBuilder_ ? 0 : std::min<size_t>(split.threads, parts);
    // A part's room: its bytes, or its one batch's at least (a single part has none ahead).
    const int64_t partRoom = std::max(partBytes_, smallBatches_ ? batchRoom(kSmallRecords, kSmallText)
                                                                : batchRoom(kRecordsPerBatch, kTextPerBatch));
    const auto aheadPerThread =
        std::max<size_t>(kPartsAheadPerThread, static_cast<size_t>(kRoomAheadPerThread / partRoom));
    partsAhead_ = aheadPerThread * std::max<size_t>(1, threads);
    batchesAhead_ = split.sharedProcessor ? kBatchesAheadShared : kBatchesAhead;
    // A reader woken on the builder's processor takes it from the builder: woken only once the
    // builder has taken every batch, it fills them all in one turn.
    roomAgain_ = split.sharedProcessor ? 0 : batchesAhead_ / 2;
    if (kept_)
        free_.swap(kept_->batches_);
    if (onBuilder_) {
        // The first part read here; each of the others when the builder comes to it, so that the
        // batches of the parts given are filled again rather than each part keeping its own.
        readings_.push_back(newReading());
        readPartAt(readings_.front().get(), 0, KnownStarts{});
        return;
    }
    // The reading threads and the one of a part read again are the operation's when it keeps them.
    if (kept_) {
        pool_ = &kept_->threads_;
    } else {
        ownThreads_ = std::make_unique<GbrReadAheadThreads>();
        pool_ = ownThreads_.get();
    }
    for (size_t i = 0; i < threads; ++i)
        readings_.push_back(newReading());
    jobs_.reserve(threads); // a job given is always waited for
    try {
        for (size_t i = 0; i < threads; ++i) {
            Reading* reading = readings_[i].get();
            jobs_.push_back(pool_->run([this, reading] { work(reading); }));
        }
    } catch (const std::system_error&) {
        if (jobs_.empty())
            throw; // the caller reads the file itself
        // The threads started read every part between them.
    } catch (...) {
        stopReaders(); // no job may outlive the read it reads for
        throw;
    }
}

void GbrReadAhead::stopReaders()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    // The builder is this thread: only the readers can be waiting.
    roomWake_.notify_all();
    partWake_.notify_all();
    for (const GbrReadAheadThreads::Job& job : jobs_)
        pool_->wait(job);
    if (rereader_.given())
        pool_->wait(rereader_);
}

GbrReadAhead::~GbrReadAhead()
{
    stopReaders();
    GbrFile_Seek(file_, filePosition_);
    if (kept_) {
        if (current_)
            free_.push_back(std::move(current_));
        for (Part& part : parts_)
            for (std::unique_ptr<Batch>& batch : part.batches)
                free_.push_back(std::move(batch));
        // A kept batch keeps its room, not the macro bodies of the read that ended: they were
        // held until the batch's next use, in the next read or never.
        for (std::unique_ptr<Batch>& batch : free_) {
            batch->bodies.clear();
            kept_->batches_.push_back(std::move(batch));
        }
    }
}

std::unique_ptr<GbrReadAhead::Reading> GbrReadAhead::newReading()
{
    auto reading = std::make_unique<Reading>();
    reading->file = GbrFile_OpenAlongside(file_);
    if (!reading->file)
        throw std::bad_alloc();
    Gbr_SetEndOfBlock(&reading->lexer, endOfBlock_);
    Gbr_SetParameterMarker(&reading->lexer, parameterMarker_);
    return reading;
}

GbrRecordSource GbrReadAhead::source()
{
    return GbrRecordSource{
        [](void* self, const GbrNumberFormat& format, GbrRecord* rec) {
            return static_cast<GbrReadAhead*>(self)->next(format, rec);
        },
        this, [](const void* self) { return static_cast<const GbrReadAhead*>(self)->filePosition_; }};
}

void GbrReadAhead::work(Reading* reading)
{
    for (;;) {
        size_t k = 0;
        KnownStarts known;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            ++partWaiting_;
            partWake_.wait(hold, [&] {
                return stopping_ || nextPart_ >= parts_.size() || nextPart_ <= givenPart_ + partsAhead_;
            });
            --partWaiting_;
            if (stopping_ || nextPart_ >= parts_.size())
                return;
            k = nextPart_++;
            known = knownStarts(k);
            // The last part taken: the readers still waiting for one have none left to wait for.
            if (nextPart_ >= parts_.size() && partWaiting_ > 0)
                partWake_.notify_all();
        }
        readPartAt(reading, k, known);
    }
}

GbrReadAhead::KnownStarts GbrReadAhead::knownStarts(size_t k) const
{
    return KnownStarts{parts_[k].knownStart, k + 1 < parts_.size() ? parts_[k + 1].knownStart : -1};
}

// Part k from its boundary on; a part whose boundaries cannot be found is left to be read again
// from where the one before ended. The readers share one lock with the builder, and a part of a
// few bytes is read in less time than a wait for it: what a part needs of the lock is taken in
// few turns (its boundaries as known when it was taken, its start told and its first batch taken
// in one, its last batch and its end given in one).
void GbrReadAhead::readPartAt(Reading* reading, size_t k, KnownStarts known)
{
    int64_t begin = 0, end = INT64_MAX;
    try {
        begin = boundary(reading, k, known.part);
        // The scan for this part's start records the starts of the parts it passed, the next
        // one's too, and another reader's scan may have since: taken here, that stretch is not
        // scanned a second time.
        if (known.next < 0 && k + 1 < parts_.size()) {
            std::lock_guard<std::mutex> hold(mutex_);
            known.next = parts_[k + 1].knownStart;
        }
        end = k + 1 < parts_.size() ? boundary(reading, k + 1, known.next) : INT64_MAX;
    } catch (...) {
        begin = end = -1; // the part is read again from where the one before ended
    }
    bool wake = false;
    std::unique_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        parts_[k].begin = begin;
        parts_[k].end = end;
        parts_[k].started = true;
        parts_[k].done = begin < 0;
        wake = builderWaitEnds(k);
        if (begin >= 0)
            batch = reuseFree();
    }
    if (wake)
        builderWake_.notify_one();
    if (begin >= 0)
        readPart(reading, k, begin, end, std::move(batch));
}

// Where part k starts: the file's start for the first, else after the first end-of-block
// character from its nominal start on (the file's end when none follows), and after the '%'
// right behind it: that is most often the end of a section, where a single reader stands outside
// it again ('$' ends blocks too, but is common in comments, and a part started in one is read again).
// The parts whose nominal starts the scan passed on its way start where this one does: they are
// not scanned again, or a long stretch without an end of block were scanned once for each of its
// parts (twice, by the readers of both parts that a boundary separates).
int64_t GbrReadAhead::boundary(Reading* reading, size_t k, int64_t known)
{
    if (k == 0)
        return start_;
    if (known >= 0)
        return known;
    GbrFile* f = reading->file;
    if (!GbrFile_Seek(f, nominalStart(k)))
        throw std::runtime_error("a part's start cannot be reached");
    int64_t stop = -1; // where the scan found the end of a block, or the file's end
    while (stop < 0) {
        const int c = GbrFile_Get(f);
        if (c == kGbrEof) {
            stop = GbrFile_Tell(f);
        } else if (endsBlock(c, endOfBlock_)) {
            stop = GbrFile_Tell(f) - 1;
            if (GbrFile_Peek(f) == '%')
                GbrFile_Get(f);
        }
    }
    const int64_t found = GbrFile_Tell(f);
    std::lock_guard<std::mutex> hold(mutex_);
    for (size_t j = k; j < parts_.size() && nominalStart(j) <= stop; ++j)
        parts_[j].knownStart = found;
    const int64_t from = nominalStart(k);
    if (reading->scannedFrom >= 0 && reading->scannedFrom <= from && from <= reading->scannedTo)
        ++stretchesScannedAgain_;
    reading->scannedFrom = from;
    reading->scannedTo = stop;
    return found;
}

// The records of part k from `begin` on, read as if no section were open there and on line 1,
// up to where, outside a section, the file's position reaches `end` (the part's); the part's end
// position and line are set. The first batch filled is `first`, else one taken here.
void GbrReadAhead::readPart(Reading* reading, size_t k, int64_t begin, int64_t end, std::unique_ptr<Batch> first)
{
    Part& part = parts_[k];
    GbrReader& lexer = reading->lexer;
    GbrFile* f = reading->file;
    try {
        lexer.line = lexer.blockLine = 1;
        lexer.length = lexer.position = 0;
        lexer.cut = lexer.longWord = false;
        if (!GbrFile_Seek(f, begin))
            throw std::runtime_error("a part's start cannot be reached");
        GbrRecordReader rr;
        Gbr_StartRecords(&rr, &lexer, f, formatType_, GbrNumberFormat{});
        std::unique_ptr<Batch> batch = first ? std::move(first) : takeFree();
        GbrSimpleWindow window;
        bool ended = false;
        while (!stopping_.load(std::memory_order_relaxed)) {
            if (Gbr_RecordsOutsideSections(&rr) && GbrFile_Tell(f) >= end)
                break;
            GbrRecordKind kind = kGbrRecordData;
            // Runs of simple data blocks (most of a large file) are taken from the file's buffer as
            // it stands.
            if (!Gbr_RecordsOutsideSections(&rr) || !addSimpleRun(*batch, reading, &window, end)) {
                kind = Gbr_NextRecordScanned(&rr, &reading->rec, &reading->scanned);
                add(*batch, lexer, reading->rec, reading->scanned, kind);
            }
            ended = kind == kGbrRecordEnd;
            if (ended)
                break;
            if (batch->recordCount >= batch->recordLimit || batch->textLength >= batch->textLimit) {
                batch->filePosition = GbrFile_Tell(f);
                if (!publish(k, std::move(batch)))
                    break;
                batch = takeFree();
            }
        }
        // The part's last batch and its end in one hand-over: a builder waiting for the part is
        // woken once, not for the batch and again for the end.
        const PartEnd partEnd{GbrFile_Tell(f), lexer.line};
        if (batch) {
            batch->filePosition = partEnd.position;
            batch->last = ended;
        }
        publish(k, std::move(batch), &partEnd);
    } catch (...) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            part.error = std::current_exception();
            part.done = true;
            wake = builderWaitEnds(k);
        }
        if (wake)
            builderWake_.notify_one();
    }
}

void GbrReadAhead::add(Batch& batch, const GbrReader& lexer, GbrRecord& rec, const GbrScannedBlock& scanned,
                       GbrRecordKind kind)
{
    // Filled in place: a record put together aside and copied in would have its wide loads wait on
    // the narrow stores that made it.
    Record& r = batch.records[batch.recordCount++];
    r.line = rec.line;
    r.blockLine = lexer.blockLine;
    r.readerLine = lexer.line;
    const bool end = kind == kGbrRecordEnd;
    r.blockLength = static_cast<uint16_t>(end ? 0 : lexer.length);
    std::memcpy(batch.texts.data() + batch.textLength, lexer.block, r.blockLength);
    batch.textLength += r.blockLength;
    r.position = static_cast<uint16_t>(lexer.position);
    r.wordCount = static_cast<int16_t>(kind == kGbrRecordData ? scanned.count : 0);
    if (r.wordCount > 0)
        addWords(batch, scanned.words, r.wordCount);
    if (kind == kGbrRecordMacro)
        batch.bodies.push_back(std::move(rec.body)); // the record reader reads the next body afresh
    // A record's text is in its block (a data block, a statement after its keyword) or empty.
    const bool inBlock = !end && rec.text >= lexer.block && rec.text <= lexer.block + lexer.length;
    r.textOffset = static_cast<int8_t>(inBlock ? rec.text - lexer.block : -1);
    r.kindFlags = static_cast<uint8_t>(kind | (rec.resultStands ? kResultStands : 0) | (rec.hasBody ? kHasBody : 0) |
                                       (lexer.longWord ? kLongWord : 0));
}

// The simple data blocks from the file's position on, up to the part's end and while the batch
// has room, as add() puts the records the block reader would have made of them: each block lies
// on one line, read to its end. Their records, texts and words go straight into the batch. False
// when not one block is simple.
bool GbrReadAhead::addSimpleRun(Batch& batch, Reading* reading, GbrSimpleWindow* window, int64_t end)
{
#if defined(__SSE2__)
    static_assert(kShortText == kGbrSimpleText && kTextRoom >= kTextPerBatch + kShortText,
                  "a run's texts are copied with a short text's fixed copy into the batch's room");
    GbrSimpleRun run;
    run.texts = batch.texts.data();
    run.textLength = batch.textLength;
    run.textLimit = batch.textLimit;
    run.words = batch.words.data();
    run.wordCount = batch.wordCount;
    run.wordLimit = batch.words.size() - kGbrOrderedWordsMax;
    run.blockLimit = std::min(batch.recordLimit - batch.recordCount, kRunBlocks);
    run.end = end;
    const GbrRecord& rec = reading->rec;
    const auto kindFlags = static_cast<uint8_t>(kGbrRecordData | (rec.resultStands ? kResultStands : 0) |
                                                (rec.hasBody ? kHasBody : 0));
    const size_t taken = readRecordRun(&reading->lexer, reading->file, window, &run,
                                       batch.records.data() + batch.recordCount, kindFlags);
    if (taken == 0)
        return false;
    batch.recordCount += taken;
    batch.textLength = run.textLength;
    batch.wordCount = run.wordCount;
    return true;
#else
    (void)batch, (void)reading, (void)window, (void)end;
    return false;
#endif
}

// Hands a batch of part k to the builder (none, or one without records: the part has no more)
// and, with `partEnd`, the part's end; false when the read-ahead is stopped.
bool GbrReadAhead::publish(size_t k, std::unique_ptr<Batch> batch, const PartEnd* partEnd)
{
    bool wake = false;
    bool going = false;
    {
        std::unique_lock<std::mutex> hold(mutex_);
        Part& part = parts_[k];
        const bool given = batch && batch->recordCount > 0;
        // Only the part being given is held to a few batches: the others are read whole, up to
        // the parts read ahead.
        if (given && !onBuilder_ && k == givenPart_ && part.batches.size() >= batchesAhead_) {
            ++roomWaiting_;
            roomWake_.wait(hold, [&] { return stopping_ || k != givenPart_ || part.batches.size() < batchesAhead_; });
            --roomWaiting_;
        }
        going = !stopping_;
        if (given && going)
            part.batches.push_back(std::move(batch));
        else if (batch)
            free_.push_back(std::move(batch)); // its room serves again
        if (partEnd) {
            part.endPosition = partEnd->position;
            part.endLine = partEnd->line;
            part.done = true;
        }
        wake = builderWaitEnds(k);
    }
    // Only a builder that can go on is woken: a wake-up is a system call and a switch of tasks
    // on both sides, and most batches find the builder busy.
    if (wake)
        builderWake_.notify_one();
    return going;
}

bool GbrReadAhead::builderWaitEnds(size_t k) const
{
    if (builderWait_ == BuilderWait::kNone || waitedPart_ != k)
        return false;
    const Part& part = parts_[k];
    switch (builderWait_) {
    case BuilderWait::kBatch: return !part.batches.empty() || part.done;
    case BuilderWait::kStart:
        // It waits for the part after the one it gave to its end (k > 0): one that starts
        // elsewhere is read again, else its records are given.
        return part.started && (part.begin != parts_[k - 1].endPosition || !part.batches.empty() || part.done);
    case BuilderWait::kDone: return part.done;
    case BuilderWait::kNone: break;
    }
    return false;
}

void GbrReadAhead::waitBuilder(std::unique_lock<std::mutex>& hold, BuilderWait what, size_t k)
{
    builderWait_ = what;
    waitedPart_ = k;
    builderWake_.wait(hold, [&] { return builderWaitEnds(k); });
    builderWait_ = BuilderWait::kNone;
}

// A free batch to fill again, emptied (none when none is free); under the lock.
std::unique_ptr<GbrReadAhead::Batch> GbrReadAhead::reuseFree()
{
    // The batch of this read's size given longest ago: its lines have more likely left the
    // builder's core, which would otherwise have to give each of them up to this one as it is
    // written. A small part takes a full batch when no small one is free (a large read's kept
    // batches serve the small reads after it); a large part takes only full ones.
    const size_t limit = smallBatches_ ? kSmallRecords : kRecordsPerBatch;
    auto sized = std::find_if(free_.begin(), free_.end(),
                              [limit](const std::unique_ptr<Batch>& b) { return b->recordLimit == limit; });
    if (sized == free_.end() && smallBatches_)
        sized = free_.begin();
    if (sized == free_.end())
        return nullptr;
    std::unique_ptr<Batch> batch = std::move(*sized);
    free_.erase(sized);
    batch->recordCount = batch->textLength = batch->wordCount = 0;
    batch->bodies.clear();
    batch->last = false;
    return batch;
}

std::unique_ptr<GbrReadAhead::Batch> GbrReadAhead::takeFree()
{
    std::unique_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        batch = reuseFree();
    }
    if (!batch) {
        // Room for a whole batch at once: grown record by record, it would be copied a dozen times
        // and touch twice the memory; set to zeros first, it would touch all of it.
        batch = std::make_unique<Batch>();
        batch->recordLimit = smallBatches_ ? kSmallRecords : kRecordsPerBatch;
        batch->textLimit = smallBatches_ ? kSmallText : kTextPerBatch;
        batch->records.make(batch->recordLimit);
        batch->texts.make(batch->textLimit + (kTextRoom - kTextPerBatch));
        batch->words.make(kWordsPerRecord * batch->recordLimit + kGbrOrderedWordsMax);
    }
    return batch;
}

// The next batch for the builder: the next of the part being given, else, once that part is read
// to its end, the first of the next part (read again from where this part ended when it did not
// start there).
void GbrReadAhead::takeBatch()
{
    std::unique_lock<std::mutex> hold(mutex_);
    if (current_)
        free_.push_back(std::move(current_));
    for (;;) {
        Part& part = parts_[givenPart_];
        if (!part.batches.empty()) {
            current_ = std::move(part.batches.front());
            part.batches.pop_front();
            nextRecord_ = nextBody_ = 0;
            nextText_ = current_->texts.data();
            nextWord_ = current_->words.data();
            // Woken once the part is down to half of them (on a shared processor, to none), not
            // at every batch taken: the reader then hands over several before it waits again.
            const bool wake = roomWaiting_ > 0 && part.batches.size() <= roomAgain_;
            hold.unlock();
            if (wake)
                roomWake_.notify_all();
            filePosition_ = current_->filePosition;
            return;
        }
        if (part.done) {
            if (part.error)
                std::rethrow_exception(part.error);
            if (givenPart_ + 1 >= parts_.size()) // only a stopped read ends without the file's end
                throw std::runtime_error("the file's records end before the file");
            Part& following = parts_[givenPart_ + 1];
            if (onBuilder_ && !following.started) {
                const KnownStarts known = knownStarts(givenPart_ + 1);
                hold.unlock();
                readPartAt(readings_.front().get(), givenPart_ + 1, known);
                hold.lock();
            }
            waitBuilder(hold, BuilderWait::kStart, givenPart_ + 1);
            if (following.begin != part.endPosition) {
                waitBuilder(hold, BuilderWait::kDone, givenPart_ + 1);
                for (std::unique_ptr<Batch>& b : following.batches)
                    free_.push_back(std::move(b));
                following.batches.clear();
                following.error = nullptr;
                following.done = false;
                following.begin = part.endPosition;
                const int64_t begin = part.endPosition;
                const int64_t end = following.end;
                ++partsReadAgain_;
                hold.unlock();
                if (!rereading_)
                    rereading_ = newReading();
                // On a thread of its own, so that the builder takes the part's records as they come
                // (a section left open reads on to the end of the file); here when little of the
                // file is left, as a small file is read: the thread's wake and the builder's wait
                // for its first batch would take longer than the reading.
                if (rereader_.given()) {
                    pool_->wait(rereader_); // it read the part just given to its end
                    rereader_ = {};
                }
                const size_t k = givenPart_ + 1;
                try {
                    if (onBuilder_ || GbrFile_Size(file_) - begin < kReadAgainHereBelow)
                        readPart(rereading_.get(), k, begin, end, nullptr);
                    else
                        rereader_ = pool_->run(
                            [this, k, begin, end] { readPart(rereading_.get(), k, begin, end, nullptr); });
                } catch (const std::system_error&) {
                    readPart(rereading_.get(), k, begin, end, nullptr);
                }
                hold.lock();
            }
            lineBase_ += part.endLine - 1;
            ++givenPart_;
            // One more part may be read ahead: one reader waiting for a part takes it.
            if (partWaiting_ > 0) {
                hold.unlock();
                partWake_.notify_one();
                hold.lock();
            }
            continue;
        }
        waitBuilder(hold, BuilderWait::kBatch, givenPart_);
    }
}

GbrRecordKind GbrReadAhead::otherRecord(const GbrNumberFormat& format, const Record& r, GbrRecord* rec)
{
    const unsigned kindFlags = r.kindFlags;
    const auto kind = static_cast<GbrRecordKind>(kindFlags & kKind);
    GbrReader* reader = builderReader_;
    rec->words.clear();
    rec->text = r.textOffset >= 0 ? reader->block + r.textOffset : "";
    if (kind == kGbrRecordStatement || kind == kGbrRecordMacro) {
        // Their keyword is the first two characters of their block; other records keep the last.
        rec->keyword[0] = reader->block[0];
        rec->keyword[1] = reader->block[1];
        rec->keyword[2] = '\0';
    }
    rec->hasBody = (kindFlags & kHasBody) != 0;
    if (kind == kGbrRecordMacro)
        rec->body.swap(current_->bodies[nextBody_++]);
    rec->resultStands = (kindFlags & kResultStands) != 0;
    rec->line = r.line + lineBase_;
    rec->kind = kind;
    if (kind == kGbrRecordData) {
        const GbrScannedWord* words = nextWord_;
        nextWord_ += std::max<int>(r.wordCount, 0);
        return Gbr_CompleteDataRecord(reader, format, words, r.wordCount, rec);
    }
    return kind;
}

GbrReadAheadThreads::~GbrReadAheadThreads()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    for (const std::unique_ptr<Worker>& worker : workers_)
        worker->wake.notify_one();
    // A thread still running a job ends once the job is done.
    for (const std::unique_ptr<Worker>& worker : workers_)
        worker->thread.join();
}

GbrReadAheadThreads::Job GbrReadAheadThreads::run(std::function<void()> job)
{
    std::unique_lock<std::mutex> hold(mutex_);
    for (size_t i = 0; i < workers_.size(); ++i) {
        Worker& worker = *workers_[i];
        if (worker.busy)
            continue;
        worker.job = std::move(job);
        worker.busy = true;
        const Job given{i, worker.ended + 1};
        hold.unlock();
        worker.wake.notify_one();
        return given;
    }
    // The room for it first: a thread started is always kept, to be joined.
    workers_.reserve(workers_.size() + 1);
    auto worker = std::make_unique<Worker>();
    worker->job = std::move(job);
    worker->busy = true;
    Worker* const started = worker.get();
    // It waits for the lock held here before it looks at its job.
    started->thread = std::thread([this, started] { loop(started); });
    workers_.push_back(std::move(worker));
    return Job{workers_.size() - 1, 1};
}

void GbrReadAheadThreads::wait(const Job& job)
{
    if (!job.given())
        return;
    std::unique_lock<std::mutex> hold(mutex_);
    Worker& worker = *workers_[job.thread];
    worker.done.wait(hold, [&] { return worker.ended >= job.ended; });
}

size_t GbrReadAheadThreads::count() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return workers_.size();
}

size_t GbrReadAheadThreads::busy() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    size_t running = 0;
    for (const std::unique_ptr<Worker>& worker : workers_)
        running += worker->busy ? 1 : 0;
    return running;
}

void GbrReadAheadThreads::loop(Worker* worker)
{
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        worker->wake.wait(hold, [&] { return stopping_ || worker->job; });
        if (!worker->job)
            return; // stopped with no job left
        std::function<void()> job = std::move(worker->job);
        worker->job = nullptr;
        hold.unlock();
        job();
        job = nullptr; // what it holds goes before the job counts as done
        hold.lock();
        ++worker->ended;
        worker->busy = false;
        worker->done.notify_all();
    }
}
