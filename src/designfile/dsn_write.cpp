// The status header, the order of the sections in a design file and the design save.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "walk/ext_design.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsgFileMenu = 389;

// One inch around the origin stands for a design without extents.
constexpr int32_t kNoExtents = 12700000;

const char* modeWord(int mode)
{
    switch (mode) {
    case 1:
        return Dsn_Keyword(kKwFp);
    case 2:
        return Dsn_Keyword(kKwCap);
    case 7:
        return Dsn_Keyword(kKwSymb_384);
    default:
        return Dsn_Keyword(kKwCam);
    }
}

// The sections of this module up to the layer sets, in file order (the NC tool tables sit
// between the text styles and the layers).
int writeOwnHead(Workspace* w, DsnOut* out, const char* dbName)
{
    Dsn_NoteUnwrittenStyles(w, out);
    return Dsn_WriteStatus(w, out, dbName) || Dsn_WriteSettings(w, out) || Dsn_WriteDbSettings(w, out) ||
           Dsn_WriteNotes(w, out) || Dsn_WriteFonts(w, out) || Dsn_WriteTextStyles(w, out) ||
           Dsn_WriteSlot(w, out, kDsnHookNcTables) || Dsn_WriteLayers(w, out) || Dsn_WriteComposites(w, out) ||
           Dsn_WriteLayerSets(w, out) || Dsn_WriteStepRepeat(w, out);
}

// The save's status-line texts (module 532) and the ready prompt shown when it ends.
constexpr int kPromptModule = 532;
constexpr int kReadyPrompt = 2;

void showPrompt(Workspace* w, int number)
{
    Dsn_Services().showPrompt(w, Msg_GetText(kPromptModule, number));
}

// A step after the design's graphic: the slot written and the prompt shown before it (0: none).
struct SaveStep {
    int slot;
    int prompt;
};

// Everything after the design's graphic belongs to other subsystems; the text no reader claimed
// goes before the panel, which closes the file.
const SaveStep kAfterGraphic[] = {
    {kDsnHookMillTabs, 22},     {kDsnHookPartLibrary, 12},   {kDsnHookComponents, 0},
    {kDsnHookSymbolLib, 0},     {kDsnHookPartChecks, 27},    {kDsnHookNets, 13},
    {kDsnHookNcPaths, 23},      {kDsnHookPads, 14},          {kDsnHookVias, 0},
    {kDsnHookMarkers, 15},      {kDsnHookParkPositions, 0},  {kDsnHookFixtureRule, 16},
    {kDsnHookProbeRules, 0},    {kDsnHookFixtureTop, 17},    {kDsnHookFixtureBottom, 17},
    {kDsnHookErrorLists, 0},    {kDsnHookDrcErrors, 0},      {kDsnHookDevices, 0},
    {kDsnHookAttributes, 0},    {kDsnHookTextVars, 0},       {kDsnHookUnknown, 0},
    {kDsnHookPanel, 0},
};

int writeStep(Workspace* w, DsnOut* out, DesignData* d, int slot)
{
    switch (slot) {
    case kDsnHookPartLibrary:
        return Dsn_WritePartLibrary(w, 0, out);
    case kDsnHookComponents:
        return Dsn_WriteComponents(w, out);
    case kDsnHookSymbolLib:
        return Dsn_WriteSymbolLibrary(w, 0, 0, out);
    case kDsnHookAttributes:
        return Dsn_WriteBoardAttributes(w, out);
    case kDsnHookTextVars:
        return Dsn_TextVarWriteSection(w, out);
    case kDsnHookNets:
        return Dsn_WriteNets(w, out);
    case kDsnHookPads:
        return d ? Dsn_WritePads(d->freeNodes, out) : 0;
    case kDsnHookVias:
        return d ? Dsn_WriteVias(d->freeVias, out) : 0;
    case kDsnHookNcPaths:
        return Dsn_WriteNcPathsSlot(w, out);
    case kDsnHookMarkers:
        return Dsn_WriteMarkersSlot(w, out);
    case kDsnHookPanel:
        return Dsn_WritePanelSlot(w, out);
    default:
        return Dsn_WriteSlot(w, out, slot);
    }
}

int writeSections(Workspace* w, DsnOut* out, const char* dbName)
{
    showPrompt(w, 9);
    if (writeOwnHead(w, out, dbName) || Dsn_WriteSlot(w, out, kDsnHookDrcRules))
        return 1;
    showPrompt(w, 10);
    if (Dsn_WriteToolSections(w, out))
        return 1;
    showPrompt(w, 11);
    Dsn_ResetItemState(out);
    DesignData* d = Dsn_Of(w);
    if (d && Dsn_WriteGraphic(w, d->items, out))
        return 1;
    for (const SaveStep& step : kAfterGraphic) {
        if (step.prompt)
            showPrompt(w, step.prompt);
        if (writeStep(w, out, d, step.slot))
            return 1;
    }
    return 0;
}

} // namespace

int Dsn_WriteStatus(Workspace* w, DsnOut* out, const char* dbName)
{
    return Dsn_WriteStatusAs(w, out, dbName, w->editorMode, kDsnVersionText, kDsnDbVersion);
}

int Dsn_WriteStatusAs(Workspace* w, DsnOut* out, const char* dbName, int mode, const char* version, double dbVersion)
{
    Box box{};
    bool has = Ext_OfDesign(w, &box) && box.xmin <= box.xmax && box.ymin <= box.ymax;
    int32_t xmin = has ? box.xmin : -kNoExtents, ymin = has ? box.ymin : -kNoExtents;
    int32_t xmax = has ? box.xmax : kNoExtents, ymax = has ? box.ymax : kNoExtents;
    return Dsn_Put(out, "%s\n%s %s\n%s %s\n%s %s\n%s %lf\n%s %d %d %d %d\n%s\n\n", Dsn_Keyword(kSecStatusb),
                   Dsn_Keyword(kKwMode), modeWord(mode), Dsn_Keyword(kKwDatabase),
                   dbName && *dbName ? dbName : "design", Dsn_Keyword(kKwVersion), version,
                   Dsn_Keyword(kKwDbversion), dbVersion, Dsn_Keyword(kKwDbExt), xmin, ymin, xmax, ymax,
                   Dsn_Keyword(kSecEndStatus));
}

int Dsn_Write(Workspace* w, DsnOut* out, const char* dbName)
{
    Dsn_ResetItemState(out);
    // A save empties the current editor's journal: it cannot be undone across.
    Undo_BeginNonUndoable(w);
    int result = writeSections(w, out, dbName);
    Dsn_Services().showPrompt(w, Msg_GetPrompt(kReadyPrompt));
    Undo_PopTag(w);
    return result;
}

namespace {

// Passes a save's pieces on to the file on a thread of its own, so that the system's copy of each
// megabyte into the file runs beside the writing of the next ones, and every few megabytes asks the
// file to put what it holds on the disk, so that the sync at the end of the save finds little left
// (on a disk that takes 40 ms for the sync of 30 MB). A few pieces wait for the file at most,
// passed in order: the file gets the bytes the direct passing gives it. A piece or a sync the file
// refuses ends the save as before, a few pieces later at most, with the errno its writer left.
class BackgroundSink {
public:
    static constexpr size_t kWaiting = 4;           // pieces waiting for the file at most
    static constexpr size_t kSyncEvery = 2u << 20; // bytes between the syncs asked for

    BackgroundSink(OsSink sink, void* context) : sink_(sink), context_(context) {}
    BackgroundSink(const BackgroundSink&) = delete;
    BackgroundSink& operator=(const BackgroundSink&) = delete;
    ~BackgroundSink() { finish(); }

    // The sink of the save's output (OsSink).
    static bool pass(void* self, const char* data, size_t size)
    {
        return static_cast<BackgroundSink*>(self)->take(data, size);
    }

    // Waits for the pieces still waiting; false when a piece was refused (errno as its writer
    // left it).
    bool finish()
    {
        if (worker_.joinable()) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
                stop_ = true;
            }
            work_.notify_one();
            worker_.join();
        }
        if (failed_)
            errno = error_;
        return !failed_;
    }

private:
    bool take(const char* data, size_t size)
    {
        if (!worker_.joinable() && !failed_ && !start())
            return passHere(data, size);
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.size() < kWaiting || failed_; });
        if (failed_) {
            errno = error_;
            return false;
        }
        std::string piece;
        if (!spare_.empty()) {
            piece = std::move(spare_.back());
            spare_.pop_back();
        }
        piece.assign(data, size);
        waiting_.push_back(std::move(piece));
        lock.unlock();
        work_.notify_one();
        return true;
    }

    // Without a thread the pieces go on directly, as they would without this sink.
    bool passHere(const char* data, size_t size)
    {
        if (sink_(context_, data, size))
            return true;
        failed_ = true;
        error_ = errno;
        return false;
    }

    bool start()
    {
        try {
            worker_ = std::thread([this] { run(); });
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // Passes a piece on, and asks for a sync once kSyncEvery bytes went since the last; errno as
    // the file left it when it refused.
    bool write(const std::string& piece)
    {
        errno = 0;
        if (!sink_(context_, piece.data(), piece.size()))
            return false;
        unsynced_ += piece.size();
        if (unsynced_ < kSyncEvery)
            return true;
        unsynced_ = 0;
        errno = 0;
        return sink_(context_, nullptr, 0);
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return !waiting_.empty() || stop_; });
            if (waiting_.empty())
                return;
            std::string piece = std::move(waiting_.front());
            waiting_.pop_front();
            writing_ = true;
            const bool skip = failed_;
            lock.unlock();
            const bool passed = skip || write(piece);
            const int error = errno;
            piece.clear();
            lock.lock();
            if (!passed) {
                failed_ = true;
                error_ = error ? error : EIO;
            }
            spare_.push_back(std::move(piece));
            writing_ = false;
            idle_.notify_all();
        }
    }

    OsSink sink_;
    void* context_;
    std::mutex mutex_;
    std::condition_variable work_, idle_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_; // emptied pieces, kept for their room
    size_t unsynced_ = 0;            // bytes passed since the last sync (the worker's)
    bool writing_ = false;
    bool stop_ = false;
    bool failed_ = false;
    int error_ = 0;
    std::thread worker_;
};

// The file a save replaces, held open through the replacement: the rename then only unlinks it,
// and the system gives back its blocks and cached pages (some 15 ms for a file of 30 MB) when it is
// let go, on a thread of its own, instead of inside the rename that the save waits for. Small files
// are not worth a thread.
class PreviousFile {
public:
    explicit PreviousFile(const char* path)
    {
        fd_ = Os_OpenRegular(path);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || st.st_size < static_cast<off_t>(kDsnOutChunk))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    PreviousFile(const PreviousFile&) = delete;
    PreviousFile& operator=(const PreviousFile&) = delete;
    ~PreviousFile()
    {
        if (fd_ < 0)
            return;
        const int fd = fd_;
        try {
            std::thread([fd] { ::close(fd); }).detach();
        } catch (const std::exception&) {
            ::close(fd);
        }
    }

private:
    int fd_ = -1;
};

} // namespace

bool Dsn_ProduceFile(OsSink sink, void* sinkContext, void* job)
{
    auto* save = static_cast<DsnSaveJob*>(job);
    BackgroundSink background(sink, sinkContext);
    DsnOut out;
    out.limit = save->limit;
    out.sink = BackgroundSink::pass;
    out.sinkContext = &background;
    out.text.reserve(kDsnOutChunk + (1 << 16));
    bool written = Dsn_Write(save->w, &out, save->dbName) == 0;
    // The last piece goes on directly once the one in flight is in the file.
    bool passed = background.finish();
    out.sink = sink;
    out.sinkContext = sinkContext;
    if (written && passed && Dsn_FlushOut(&out) == 0)
        return true;
    save->designFailed = passed && !out.sinkFailed;
    if (save->designFailed)
        errno = 0;
    return false;
}

int Dsn_SaveFile(Workspace* w, const char* path, size_t limit)
{
    char name[kPathMax];
    Path_GetFileName(path ? path : "", name, sizeof name);
    if (!path || !*path) {
        Msg_ReportMessage(kSevError, kMsgFileMenu, 9, "", "the design could not be written");
        return 0;
    }
    // The text goes to a temporary file beside the target as it is written, which is flushed and
    // renamed over the target only when complete: a failed save leaves the previous file as it was.
    DsnSaveJob job {w, name, limit};
    const PreviousFile previous(path);
    if (!Os_ReplaceFileFrom(path, Dsn_ProduceFile, &job, nullptr, nullptr)) {
        Msg_ReportMessage(kSevError, kMsgFileMenu, 9, path,
                          job.designFailed ? "the design could not be written" : std::strerror(errno));
        return 0;
    }
    return 1;
}
