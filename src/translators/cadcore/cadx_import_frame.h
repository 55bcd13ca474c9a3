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
};

// Runs read inside the frame; read returns true when the file was read. kept (when given) runs
// once the new design stays, before it is marked modified and refreshed. True when read did.
bool Cadx_RunImport(Workspace* w, const CadxImportOptions& options, const std::function<bool()>& read,
                    const std::function<void()>& kept = {});
