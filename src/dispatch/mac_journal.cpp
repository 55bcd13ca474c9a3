// The macro journal hook: a copy of the recorder's table, called before every event and operation
// and by the lower modules' comment, text and suspension forwarders.
#include "dispatch/mac_journal.h"

namespace {

// Process-wide: the recorder's journal table, registered once at start-up.
MacJournal g_journal = {};

} // namespace

void Cmd_MacSetJournal(const MacJournal* journal) { g_journal = journal ? *journal : MacJournal {}; }

void Mac_RecordEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (g_journal.recordEvent)
        g_journal.recordEvent(w, x, y, event);
}

void Mac_RecordOp(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  const char* text)
{
    if (g_journal.recordOp)
        g_journal.recordOp(w, op, a1, a2, a3, a4, a5, text);
}

void Mac_RecordComment(Workspace* w, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       const char* text)
{
    if (g_journal.recordComment)
        g_journal.recordComment(w, op, a1, a2, a3, a4, a5, text);
}

void Mac_RecordText(Workspace* w, const char* text)
{
    if (g_journal.recordText)
        g_journal.recordText(w, text);
}

void Mac_PushRecording(int flag)
{
    if (g_journal.push)
        g_journal.push(flag);
}

void Mac_PopRecording()
{
    if (g_journal.pop)
        g_journal.pop();
}
