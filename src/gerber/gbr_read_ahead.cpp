// Reading a Gerber file ahead of its builder: batches of records handed from the reading thread
// to the builder through a short queue.
#include "gerber/internal/gbr_read_ahead.h"

#include <cstring>
#include <utility>

namespace {

// A batch is handed over when it holds this many records or this much text, and the reading
// thread waits while this many are read and not yet given: about two megabytes in all, enough for
// the builder to take a run of plain blocks at its own pace after a long filled area.
constexpr size_t kRecordsPerBatch = 2048;
constexpr size_t kTextPerBatch = 64 * 1024;
constexpr size_t kBatchesAhead = 16;
// Most data blocks hold two or three words.
constexpr size_t kWordsPerBatch = 3 * kRecordsPerBatch;

// The file's state from one GbrFile into another; a file's buffer is the struct's own.
void copyFileState(const GbrFile& from, GbrFile* to)
{
    const bool ownBuffer = from.data == from.chunk;
    *to = from;
    if (ownBuffer)
        to->data = to->chunk;
}

} // namespace

GbrReadAhead::GbrReadAhead(GbrFile* file, int32_t formatType, const GbrReader& settings, GbrReader* reader)
    : file_(file), builderReader_(reader), reading_(std::make_unique<Reading>())
{
    Gbr_SetEndOfBlock(&reading_->lexer, Gbr_EndOfBlock(&settings));
    Gbr_SetParameterMarker(&reading_->lexer, Gbr_ParameterMarker(&settings));
    copyFileState(*file, &reading_->file);
    filePosition_ = GbrFile_Tell(file);
    thread_ = std::thread([this, formatType] { read(formatType); });
}

GbrReadAhead::~GbrReadAhead()
{
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    copyFileState(reading_->file, file_);
}

GbrRecordSource GbrReadAhead::source()
{
    return GbrRecordSource{
        [](void* self, const GbrNumberFormat& format, GbrRecord* rec) {
            return static_cast<GbrReadAhead*>(self)->next(format, rec);
        },
        this, [](const void* self) { return static_cast<const GbrReadAhead*>(self)->filePosition_; }};
}

void GbrReadAhead::read(int32_t formatType)
{
    try {
        GbrRecordReader rr;
        Gbr_StartRecords(&rr, &reading_->lexer, &reading_->file, formatType, GbrNumberFormat{});
        GbrRecord rec;
        auto scanned = std::make_unique<GbrScannedBlock>();
        std::unique_ptr<Batch> batch = takeFree();
        while (!stopping_.load(std::memory_order_relaxed)) {
            const GbrRecordKind kind = Gbr_NextRecordScanned(&rr, &rec, scanned.get());
            add(*batch, rec, *scanned, kind);
            const bool end = kind == kGbrRecordEnd;
            if (end || batch->records.size() >= kRecordsPerBatch || batch->texts.size() >= kTextPerBatch) {
                batch->filePosition = GbrFile_Tell(&reading_->file);
                batch->last = end;
                if (!publish(std::move(batch)) || end)
                    return;
                batch = takeFree();
            }
        }
    } catch (...) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            error_ = std::current_exception();
            failed_ = true;
        }
        changed_.notify_all();
    }
}

void GbrReadAhead::add(Batch& batch, GbrRecord& rec, const GbrScannedBlock& scanned, GbrRecordKind kind)
{
    const GbrReader& lexer = reading_->lexer;
    // Filled in place: a record put together aside and copied in would have its wide loads wait on
    // the narrow stores that made it.
    Record& r = batch.records.emplace_back();
    r.line = rec.line;
    r.blockLine = lexer.blockLine;
    r.readerLine = lexer.line;
    const bool end = kind == kGbrRecordEnd;
    r.blockStart = static_cast<uint32_t>(batch.texts.size());
    r.blockLength = static_cast<uint16_t>(end ? 0 : lexer.length);
    batch.texts.append(lexer.block, r.blockLength);
    r.position = static_cast<uint16_t>(lexer.position);
    r.wordCount = static_cast<int16_t>(kind == kGbrRecordData ? scanned.count : 0);
    r.wordStart = static_cast<uint32_t>(batch.words.size());
    if (r.wordCount > 0)
        batch.words.insert(batch.words.end(), scanned.words, scanned.words + r.wordCount);
    if (kind == kGbrRecordMacro) {
        r.wordStart = static_cast<uint32_t>(batch.bodies.size());
        batch.bodies.push_back(std::move(rec.body)); // the record reader reads the next body afresh
    }
    // A record's text is in its block (a data block, a statement after its keyword) or empty.
    const bool inBlock = !end && rec.text >= lexer.block && rec.text <= lexer.block + lexer.length;
    r.textOffset = static_cast<int8_t>(inBlock ? rec.text - lexer.block : -1);
    r.kind = static_cast<uint8_t>(kind);
    r.flags = static_cast<uint8_t>((rec.resultStands ? kResultStands : 0) | (rec.hasBody ? kHasBody : 0) |
                                   (lexer.longWord ? kLongWord : 0));
}

bool GbrReadAhead::publish(std::unique_ptr<Batch> batch)
{
    bool wake = false;
    {
        std::unique_lock<std::mutex> hold(mutex_);
        readerWaits_ = true;
        changed_.wait(hold, [this] { return stopping_ || ready_.size() < kBatchesAhead; });
        readerWaits_ = false;
        if (stopping_)
            return false;
        ready_.push_back(std::move(batch));
        wake = builderWaits_;
    }
    // Only a side that waits is woken: a wake-up is a system call, and most batches find the
    // builder busy.
    if (wake)
        changed_.notify_all();
    return true;
}

std::unique_ptr<GbrReadAhead::Batch> GbrReadAhead::takeFree()
{
    std::unique_ptr<Batch> batch;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        // The batch given longest ago: its lines have more likely left the builder's core, which
        // would otherwise have to give each of them up to this one as it is written.
        if (!free_.empty()) {
            batch = std::move(free_.front());
            free_.pop_front();
        }
    }
    if (!batch) {
        // Room for a whole batch at once: grown record by record, the vectors would be copied
        // a dozen times each and touch twice the memory.
        batch = std::make_unique<Batch>();
        batch->records.reserve(kRecordsPerBatch);
        batch->texts.reserve(kTextPerBatch + kGbrBlockMax + 2);
        batch->words.reserve(kWordsPerBatch);
        return batch;
    }
    batch->records.clear();
    batch->texts.clear();
    batch->words.clear();
    batch->bodies.clear();
    batch->last = false;
    return batch;
}

GbrRecordKind GbrReadAhead::next(const GbrNumberFormat& format, GbrRecord* rec)
{
    if (!current_ || nextRecord_ >= current_->records.size()) {
        if (current_ && current_->last) {
            --nextRecord_; // the end record repeats once the file is done
        } else {
            std::unique_lock<std::mutex> hold(mutex_);
            if (current_)
                free_.push_back(std::move(current_));
            builderWaits_ = true;
            changed_.wait(hold, [this] { return !ready_.empty() || failed_; });
            builderWaits_ = false;
            if (ready_.empty())
                std::rethrow_exception(error_);
            current_ = std::move(ready_.front());
            ready_.pop_front();
            nextRecord_ = 0;
            const bool wake = readerWaits_;
            hold.unlock();
            if (wake)
                changed_.notify_all();
            filePosition_ = current_->filePosition;
        }
    }
    Batch& batch = *current_;
    const Record& r = batch.records[nextRecord_++];
    const auto kind = static_cast<GbrRecordKind>(r.kind);
    GbrReader* reader = builderReader_;
    if (kind != kGbrRecordEnd) {
        std::memcpy(reader->block, batch.texts.data() + r.blockStart, r.blockLength);
        reader->block[r.blockLength] = '\0';
        reader->length = r.blockLength;
    }
    reader->position = r.position;
    reader->longWord = (r.flags & kLongWord) != 0;
    reader->cut = false;
    reader->line = r.readerLine;
    reader->blockLine = r.blockLine;
    rec->words.clear();
    rec->text = r.textOffset >= 0 ? reader->block + r.textOffset : "";
    if (kind == kGbrRecordStatement || kind == kGbrRecordMacro) {
        // Their keyword is the first two characters of their block; other records keep the last.
        rec->keyword[0] = reader->block[0];
        rec->keyword[1] = reader->block[1];
        rec->keyword[2] = '\0';
    }
    rec->hasBody = (r.flags & kHasBody) != 0;
    if (kind == kGbrRecordMacro)
        rec->body.swap(batch.bodies[r.wordStart]);
    rec->resultStands = (r.flags & kResultStands) != 0;
    rec->line = r.line;
    rec->kind = kind;
    if (kind == kGbrRecordData)
        return Gbr_CompleteDataRecord(reader, format, batch.words.data() + r.wordStart, r.wordCount, rec);
    return kind;
}
