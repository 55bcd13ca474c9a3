#pragma once
// The frame every CAD import that replaces the design runs its read in: the open design set
// aside, the design defaults loaded, an unnamed undo tag around the read, the notice and wait
// cursor while it runs. A good read keeps the new design, marks it modified and refreshes the
// tool bar and the view once; a failed one puts the old design back exactly as it was, unless the
// import keeps what it read before the failure.
#include <functional>
#include <string>

struct Workspace;

struct CadxImportOptions {
    std::string notice;        // shown while the file is read; "" none
    bool waitCursor = false;   // the wait cursor while the file is read
    bool keepOnFailure = false; // a failed read keeps what it made (and refreshes as a good one)
    std::string prompt;        // on the status line while the file is read; "" none
    bool nonUndoable = false;  // the work cannot be undone: the journal is cleared, not tagged
};

// What a read is surrounded by, from its start to its end however it ends: the wait cursor, the
// notice and prompt, the undo tag (or the journal cleared for work that cannot be undone). An
// import that keeps the open design (one that adds a drawing to it in two operations, say) runs
// each of its steps in one.
class CadxReadScope {
public:
    CadxReadScope(Workspace* w, const CadxImportOptions& options);
    ~CadxReadScope();
    CadxReadScope(const CadxReadScope&) = delete;
    CadxReadScope& operator=(const CadxReadScope&) = delete;

private:
    Workspace* w_;
    const CadxImportOptions o_; // a copy: the scope outlives a temporary the caller passes
};

// Runs read inside the frame; read returns true when the file was read. kept (when given) runs
// once the new design stays, before it is marked modified and refreshed. True when read did.
bool Cadx_RunImport(Workspace* w, const CadxImportOptions& options, const std::function<bool()>& read,
                    const std::function<void()>& kept = {});
