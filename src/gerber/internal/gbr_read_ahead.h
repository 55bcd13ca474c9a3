#pragma once
// Reading a Gerber file ahead of its builder. A second thread reads the file's blocks into
// records (the blocks split, the data blocks' words scanned and put in order, statements and macro
// bodies cut out) while the builder applies the records before them; what the number format
// decides (the zeros a coordinate is completed with) is left to the builder's side, which knows
// the format record by record, so the records it is given are the ones the file's own record
// reader would give it.
//
// The file belongs to the reading thread until the read-ahead ends: the builder must not read it
// (Fire 9XXX files, whose comments read on in the file, are not read ahead). Each record's block is
// put into the builder's block reader as the record is given, at the read position the record
// reader would leave, so the builder sees the block reader as it would without reading ahead.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"

class GbrReadAhead {
public:
    // Starts reading the file (format type of slot 0, the block reader's end character and
    // parameter marker as the builder's block reader has them). `reader` is the builder's block
    // reader, which each record's block is put into.
    GbrReadAhead(GbrFile* file, int32_t formatType, const GbrReader& settings, GbrReader* reader);
    // Stops the reading thread, wherever it is, and waits for it.
    ~GbrReadAhead();
    GbrReadAhead(const GbrReadAhead&) = delete;
    GbrReadAhead& operator=(const GbrReadAhead&) = delete;

    // The records, in the order of the file; the position its meter shows is the file's after the
    // block of the last record given.
    GbrRecordSource source();

    // One record as the reading thread leaves it: where its texts lie in the batch, and the
    // block reader's state after it. Kept small: every record crosses from one core to another.
    struct Record {
        int64_t line;
        int64_t blockLine;
        int64_t readerLine;
        uint32_t blockStart; // the block in the batch's texts
        uint32_t wordStart;  // data: the first scanned word in the batch; macro: its body
        uint16_t blockLength;
        uint16_t position; // the read position after the record
        int16_t wordCount; // data: scanned words; -1 when read one by one
        int8_t textOffset; // the record's text in its block; -1 for none
        uint8_t kind;
        uint8_t flags;     // kResultStands, kHasBody, kLongWord
    };
    enum : uint8_t { kResultStands = 1, kHasBody = 2, kLongWord = 4 };
    struct Batch {
        std::vector<Record> records;
        std::string texts;
        std::vector<GbrScannedWord> words;
        std::vector<std::string> bodies;
        int64_t filePosition = 0; // the file's position after the batch's last record
        bool last = false;        // the file's end record is the batch's last
    };

private:
    // What the reading thread works on, on cache lines of its own: the block reader and a copy of
    // the file's state, which goes back to the file when the read-ahead ends.
    struct alignas(64) Reading {
        GbrReader lexer;
        GbrFile file;
    };

    void read(int32_t formatType);
    void add(Batch& batch, GbrRecord& rec, const GbrScannedBlock& scanned, GbrRecordKind kind);
    bool publish(std::unique_ptr<Batch> batch); // false when the read-ahead is stopped
    std::unique_ptr<Batch> takeFree();
    GbrRecordKind next(const GbrNumberFormat& format, GbrRecord* rec);

    GbrFile* file_;
    GbrReader* builderReader_;
    std::unique_ptr<Reading> reading_;
    alignas(64) std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> ready_; // read, not yet given
    std::deque<std::unique_ptr<Batch>> free_;  // given, to be filled again, oldest first
    // Set under the lock; read without it between records too, so that a builder that ends early
    // does not wait for the rest of a batch to be read.
    std::atomic<bool> stopping_{false};
    bool readerWaits_ = false;  // the reading thread waits for room
    bool builderWaits_ = false; // the builder waits for a batch
    bool failed_ = false;      // the reading thread stopped on error_
    std::exception_ptr error_; // rethrown to the builder after the records read before it
    // The builder's side.
    alignas(64) std::unique_ptr<Batch> current_; // the batch being given
    size_t nextRecord_ = 0;
    int64_t filePosition_ = 0;
    std::thread thread_;
};
