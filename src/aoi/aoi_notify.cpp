// Announcing layers: notices sent or kept as flag files, and flag files sent again.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "aoi/aoi_log.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_text.h"
#include "core/msg_catalog.h"

namespace {

// Announces a written layer to the AOI server, or keeps the notice as a flag file that can be sent
// later. AoiNet_Notify builds the message and tries to send it; a notice that does not get through
// goes to disk with AoiNet_WriteFlagFile. AoiNet_Resend reads such a file back, sends its message
// unchanged and deletes the file once accepted, so a flag file marks a notice still to be
// delivered.
constexpr int kModule = 628;

void showSending(Workspace* w, const AoiNetServer& server)
{
    char text[512];
    snprintf(text, sizeof text, Msg_GetText(kModule, 1), server.address.c_str(), server.port.c_str());
    Aoi_Services().showStatus(w, text);
}

// The flag file's text for the log: its notice text, zero bytes as blanks, at most 79 bytes.
std::string logText(const std::string& message)
{
    std::string text = message.size() > static_cast<size_t>(kAoiNoticeExtra)
                           ? message.substr(5, message.size() - kAoiNoticeExtra)
                           : std::string();
    // AoiNet_Resend passes the text to the log as a C string, which would end at the first zero
    // byte.
    for (char& c : text)
        c = c == '\0' ? ' ' : c;
    return text.substr(0, kAoiTextSize - 1);
}

} // namespace

bool AoiNet_Notify(Workspace* w, const AoiNetServer& server, bool quiet, const std::string& base,
                   const std::string& layerFolder, int32_t layer, bool send, AoiNetStatus* status,
                   const AoiNetDeadlines& deadlines)
{
    std::string share;
    AoiPref_ShareName(&share);
    const std::string message = AoiNet_BuildMessage(AoiNet_NoticeText(share, layerFolder), AoiPref_FirstByte(), '0');
    AoiNetStatus s;
    if (message.empty()) {
        // An empty message means the notice did not fit; nothing is sent or written, and the call
        // returns false.
        s.local = kAoiNetTooLong;
    } else if (send) {
        if (!quiet)
            showSending(w, server);
        if (AoiNet_Send(server.address, server.port, message, &s, deadlines)) {
            if (status)
                *status = s;
            return true;
        }
    }
    if (status)
        *status = s;
    // Reached with send false, and also after a failed send, so a notice that did not get through
    // is kept for AoiNet_Resend. That second case still returns false: true means accepted by the
    // server or, with send false, written to its flag file.
    const bool kept = !message.empty() && AoiNet_WriteFlagFile(AoiNet_FlagPath(base, layer), message);
    return !send && kept;
}

bool AoiNet_Resend(Workspace* w, const AoiNetServer& server, const std::string& flagPath, AoiNetStatus* status,
                   const AoiNetDeadlines& deadlines)
{
    std::string message;
    AoiNetStatus s;
    bool sent = false;
    if (!AoiNet_ReadFlagFile(flagPath, &message)) {
        s.local = kAoiNetBadFlag;
    } else {
        showSending(w, server);
        sent = AoiNet_Send(server.address, server.port, message, &s, deadlines);
        // Accepted: the notice is the server's now, and a second resend would announce it twice.
        if (sent)
            unlink(flagPath.c_str());
    }
    AoiLog_Resend(logText(message).c_str(), sent);
    if (status)
        *status = s;
    return sent;
}

int32_t AoiFlow_CountFlags()
{
    int32_t count = 0;
    if (DIR* d = opendir(AoiPref_OutputDir().c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            count += name.size() >= 4 && name.compare(name.size() - 4, 4, ".flg") == 0 ? 1 : 0;
        }
        closedir(d);
    }
    return count;
}
