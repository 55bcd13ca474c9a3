#pragma once
// The operations a test's dialogs and commands issue through the journal, each as "op a1 a2" with
// the text in quotes when there is one. One log at a time: it takes the journal while it lives.
#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/mac_journal.h"

class GbrOpLog {
public:
    GbrOpLog()
    {
        entries().clear();
        MacJournal journal{};
        journal.recordOp = record;
        Cmd_MacSetJournal(&journal);
    }
    ~GbrOpLog() { Cmd_MacSetJournal(nullptr); }
    GbrOpLog(const GbrOpLog&) = delete;
    GbrOpLog& operator=(const GbrOpLog&) = delete;

    const std::vector<std::string>& ops() const { return entries(); }
    bool issued(const std::string& op) const
    {
        return std::find(entries().begin(), entries().end(), op) != entries().end();
    }
    void clear() { entries().clear(); }

private:
    // The journal calls back without context: the log's lines live with the function.
    static std::vector<std::string>& entries()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static void record(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t, int32_t, int32_t, const char* text)
    {
        entries().push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) +
                            (text ? std::string(" \"") + text + "\"" : std::string()));
    }
};
