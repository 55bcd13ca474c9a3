/*
 * Collects the messages of a job in memory and renders them as text in two forms. Lines are added
 * until the log is full; after that they are dropped and the error count stands still. The count
 * covers plain messages as well as errors with a line number, but not file headings, and closes
 * both the written file and the formatted text.
 */
#include <unistd.h>

#include "odb/odb_text.h"
#include "platform/os/os_replace.h"

namespace {

// Each log line is cut as a line buffer of 512 characters would cut it.
std::string cut(std::string text)
{
    if (text.size() > 511)
        text.resize(511);
    return text;
}

} // namespace

bool OdbErrorLog::Prepare(const std::string& path)
{
    // Only the first call derives the path and removes the old file; later calls change nothing,
    // whatever path they pass.
    if (prepared_)
        return true;
    prepared_ = true;
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot counts only after the last slash: "a.b/job" becomes "a.b/job.err", "a/job.txt" becomes
    // "a/job.err".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    path_ = (hasExtension ? path.substr(0, dot) : path) + ".err";
    ::unlink(path_.c_str());
    return true;
}

void OdbErrorLog::BeginFile(const std::string& filePath)
{
    if (full())
        return;
    lines_.emplace_back();
    lines_.push_back(cut("FILE: " + filePath));
    lines_.emplace_back();
}

int OdbErrorLog::AddError(long line, const std::string& message)
{
    if (full())
        return errors_;
    lines_.push_back(cut("LINE: " + std::to_string(line) + "; " + message));
    return ++errors_;
}

void OdbErrorLog::AddMessage(const std::string& text)
{
    if (full())
        return;
    lines_.push_back(cut(text));
    ++errors_;
}

bool OdbErrorLog::WriteFile(const std::string& path) const
{
    if (path.empty())
        return false;
    std::string text;
    for (const std::string& line : lines_)
        text += line + "\n";
    text += "\n" + std::to_string(errors_) + " error(s) detected.\n";
    return Os_ReplaceFile(path.c_str(), text.data(), text.size(), nullptr, nullptr);
}

std::string OdbErrorLog::FormatText() const
{
    std::string text;
    for (const std::string& line : lines_)
        text += " " + line + " \r\n";
    text += "  \r\n " + std::to_string(errors_) + " error(s) detected.";
    return text;
}

void OdbErrorLog::Reset()
{
    // The path and the prepared state survive, so a later Prepare keeps the first path.
    lines_.clear();
    errors_ = 0;
}
