// The AOI server's notices: the exchange, flag files and resends.
#include "aoi/aoi_net.h"

#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "aoi/aoi_log.h"
#include "aoi/aoi_path.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_services.h"
#include "aoi/aoi_text.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"

namespace {

constexpr int kModule = 628;

using Clock = std::chrono::steady_clock;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Milliseconds left until the deadline, at least 0.
int left(Clock::time_point deadline)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

// Waits for the events until the deadline: 1 ready, 0 deadline passed, -1 failed.
int waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p {fd, events, 0};
        const int r = poll(&p, 1, left(deadline));
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Connects the non-blocking socket to one address within the deadline.
int32_t connectTo(int fd, const addrinfo* a, Clock::time_point deadline)
{
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0)
        return kAoiNetDone;
    if (errno != EINPROGRESS && errno != EINTR)
        return kAoiNetConnect;
    const int r = waitFor(fd, POLLOUT, deadline);
    if (r == 0)
        return kAoiNetTimeout;
    int error = 0;
    socklen_t size = sizeof error;
    if (r < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return kAoiNetConnect;
    return kAoiNetDone;
}

int32_t sendAll(int fd, const std::string& message, Clock::time_point deadline)
{
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return kAoiNetSend;
        const int r = waitFor(fd, POLLOUT, deadline);
        if (r <= 0)
            return r == 0 ? kAoiNetTimeout : kAoiNetSend;
    }
    return kAoiNetDone;
}

int32_t readReply(int fd, uint32_t* reply, Clock::time_point deadline)
{
    unsigned char bytes[4] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        const int r = waitFor(fd, POLLIN, deadline);
        if (r <= 0)
            return r == 0 ? kAoiNetTimeout : kAoiNetShortReply;
        const ssize_t n = recv(fd, bytes + got, sizeof bytes - got, MSG_DONTWAIT);
        if (n == 0)
            return kAoiNetShortReply;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return kAoiNetShortReply;
        }
        got += static_cast<size_t>(n);
    }
    *reply = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return kAoiNetDone;
}

// Connects to the first address of the host that takes the connection.
int32_t openConnection(const std::string& address, uint16_t port, Clock::time_point deadline, int* out)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (address.empty() || getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return kAoiNetHost;
    int32_t result = kAoiNetSocket;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        result = connectTo(fd, a, deadline);
        if (result == kAoiNetDone) {
            *out = fd;
            break;
        }
        close(fd);
    }
    freeaddrinfo(found);
    return result;
}

std::string readSetting(const char* key)
{
    char buffer[kAoiTextSize] = {};
    Pref_ReadString(kAoiPrefSection, key, "", buffer, sizeof buffer);
    return buffer;
}

} // namespace

AoiNetServer AoiNet_LoadServer() { return {readSetting("camtek_ip_address"), readSetting("camtek_ip_port")}; }

void AoiNet_SaveServer(const std::string& address, const std::string& port)
{
    AoiNetServer stored = AoiNet_LoadServer();
    if (!address.empty())
        stored.address = address.substr(0, kAoiTextSize - 1);
    if (!port.empty())
        stored.port = port.substr(0, kAoiTextSize - 1);
    Pref_WriteString(kAoiPrefSection, "camtek_ip_address", stored.address.c_str());
    Pref_WriteString(kAoiPrefSection, "camtek_ip_port", stored.port.c_str());
}

std::string AoiNet_BuildMessage(const std::string& text, char type, char terminator)
{
    if (text.size() > static_cast<size_t>(kAoiMaxNoticeText))
        return "";
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::string m;
    m += type;
    for (int shift = 24; shift >= 0; shift -= 8)
        m += static_cast<char>((n >> shift) & 0xFF);
    m += text;
    m += terminator;
    return m;
}

bool AoiNet_ParsePort(const std::string& text, uint16_t* port)
{
    int32_t value = 0;
    if (!AoiText_ParseInt(text, &value) || value < 1 || value > 65535 || text.find_first_of("+-") != std::string::npos)
        return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

bool AoiNet_Send(const std::string& address, const std::string& port, const std::string& message,
                 AoiNetStatus* status, const AoiNetDeadlines& deadlines)
{
    AoiNetStatus s;
    uint16_t number = 0;
    int fd = -1;
    if (message.empty())
        s.local = kAoiNetTooLong;
    else if (!AoiNet_ParsePort(port, &number))
        s.local = kAoiNetPort;
    else
        s.local = openConnection(address, number, Clock::now() + std::chrono::milliseconds(deadlines.connectMs), &fd);
    if (s.local == kAoiNetDone) {
        Socket socket(fd);
        s.local = sendAll(fd, message, Clock::now() + std::chrono::milliseconds(deadlines.sendMs));
        if (s.local == kAoiNetDone)
            s.local = readReply(fd, &s.server, Clock::now() + std::chrono::milliseconds(deadlines.replyMs));
    }
    if (status)
        *status = s;
    return AoiNet_Accepted(s);
}

std::string AoiNet_StatusText(const AoiNetStatus& status)
{
    if (status.local != kAoiNetDone)
        return Msg_GetText(kModule, 10 + status.local);
    if (status.server == 0)
        return Msg_GetText(kModule, 2);
    char text[256];
    snprintf(text, sizeof text, Msg_GetText(kModule, status.server <= 10 ? 3 : 8), static_cast<unsigned>(status.server));
    return text;
}

std::string AoiNet_NoticeText(const std::string& share, const std::string& layerFolder)
{
    std::string text = share;
    if (!text.empty() && text.back() != '\\' && text.back() != '/')
        text += share.find('\\') != std::string::npos ? '\\' : '/';
    return text + layerFolder;
}

std::string AoiNet_FlagPath(const std::string& base, int32_t layer)
{
    if (!AoiPath_SafeComponent(base))
        return "";
    return AoiPath_Join(AoiPref_OutputDir(), base + "_" + std::to_string(layer) + ".flg");
}

bool AoiNet_WriteFlagFile(const std::string& path, const std::string& message)
{
    return !path.empty() && Os_ReplaceFile(path.c_str(), message.data(), message.size(), nullptr, nullptr);
}

bool AoiNet_ReadFlagFile(const std::string& path, std::string* message)
{
    std::string bytes;
    if (!Os_ReadRegularFile(path.c_str(), bytes) || bytes.size() < static_cast<size_t>(kAoiNoticeExtra) ||
        bytes.size() > static_cast<size_t>(kAoiMaxNoticeText + kAoiNoticeExtra))
        return false;
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    const uint32_t n = byte(1) << 24 | byte(2) << 16 | byte(3) << 8 | byte(4);
    if (n != bytes.size() - kAoiNoticeExtra || (bytes[0] != '0' && bytes[0] != '1') || bytes.back() != '0')
        return false;
    *message = bytes;
    return true;
}
