// Fuzz target of the agents' settings and job files: any bytes are read by both agents as a
// settings file and as a job file (each under its own header, which the input's first line is
// given); what a read leaves is written, and the written file read into a fresh session writes the
// same text again. Nothing ends the agent: a value no key or option takes changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    AgtSession again = fresh(kind);
    if (!Agt_ApplyText(again, written, header))
        std::abort(); // the agent refuses its own file
    if ((job ? Agt_JobText(again) : Agt_SettingsText(again)) != written)
        std::abort(); // a round trip changed the file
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
