// Fuzz target of the agents' settings and job files: any bytes are read by both agents as a
// settings file and as a job file (each under its own header, which the input's first line is
// given); what a read leaves is written, and the written file read into a fresh session writes the
// same text again (checked once a run for each text written). Nothing ends the agent: a value no key or option takes changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "agents/agt_config.h"
#include "agents/agt_files.h"
#include "agents/agt_main_form.h"
#include "fuzz_result.h"

namespace {

AgtSession fresh(AgtKind kind)
{
    AgtSession s;
    s.profile = &Agt_Profile(kind);
    s.folder = "/nonexistent/agents/";
    Agt_LoadConfig(s);
    Agt_LoadMainForm(s);
    return s;
}

// The written files of this run that have been read back to the same text, by agent and kind of
// file. What a written file reads back to depends on its text alone (a fresh session of the
// agent reads it and writes again), so a text that passed once passes again: most inputs leave a
// file written before, and its read and second write were most of an input's time. At most
// kRoundTripsKept texts a kind (a few hundred kilobytes), then the record starts again.
constexpr size_t kRoundTripsKept = 1024;
std::unordered_set<std::string>& roundTripsPassed(AgtKind kind, bool job)
{
    // Process-wide: the run's record (a fuzz target's entry point has no context).
    static std::unordered_set<std::string> passed[2][2];
    return passed[kind == AgtKind::Rulora ? 0 : 1][job ? 1 : 0];
}

// The text the session writes after reading `text` under `header`; empty when refused.
std::string readAndWrite(AgtKind kind, const std::string& text, bool job)
{
    AgtSession s = fresh(kind);
    const char* header = job ? s.profile->jobHeader : s.profile->iniHeader;
    if (!Agt_ApplyText(s, text, header))
        return std::string();
    if (s.ended)
        std::abort();
    const std::string written = job ? Agt_JobText(s) : Agt_SettingsText(s);
    std::unordered_set<std::string>& passed = roundTripsPassed(kind, job);
    if (passed.count(written))
        return written;
    AgtSession again = fresh(kind);
    if (!Agt_ApplyText(again, written, header))
        std::abort(); // the agent refuses its own file
    if ((job ? Agt_JobText(again) : Agt_SettingsText(again)) != written)
        std::abort(); // a round trip changed the file
    if (passed.size() >= kRoundTripsKept)
        passed.clear();
    passed.insert(written);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kAgtFileMax)
        return 0;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string note;
    for (AgtKind kind : {AgtKind::Rulora, AgtKind::Pricora}) {
        const AgtProfile& p = Agt_Profile(kind);
        note += std::to_string(readAndWrite(kind, body, false).size()) + '|';
        note += std::to_string(readAndWrite(kind, std::string(p.iniHeader) + "\r\n" + body, false).size()) + '|';
        note += std::to_string(readAndWrite(kind, std::string(p.jobHeader) + "\r\n" + body, true).size()) + '|';
    }
    Fuzz_NoteResult(note);
    return 0;
}
