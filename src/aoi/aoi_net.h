#pragma once
// Telling the AOI server that a layer's files are ready. The notice is a short message over TCP:
//   byte 0        the type byte, '0' or '1' ([Camtek] camtek_firstbyte)
//   bytes 1-4     n, the text's length, most significant byte first
//   bytes 5..n+4  the text: the share name and the layer's relative folder (at most 255 bytes)
//   byte n+5      the terminator '0'
// The server answers with 4 bytes, a little-endian status, 0 for accepted. Anything short of
// those 4 bytes (the server closed early, the reply deadline passed) is a failure, never taken
// for an acceptance: a notice that was not accepted is kept as a flag file in the Camtek output
// folder ("<base>_<layer>.flg", the message byte for byte), which a resend sends later and
// deletes once the server accepted it.
#include <cstdint>
#include <string>

struct Workspace;

constexpr int32_t kAoiMaxNoticeText = 255;
constexpr int32_t kAoiNoticeExtra = 6;

// Failures on our side, a code space of their own: the server's status is kept apart, so a
// server that answers 20 to 23 is not taken for a failed connection.
enum AoiNetLocal : int32_t {
    kAoiNetDone = 0,   // the exchange completed: the server's status says the rest
    kAoiNetSocket,     // no socket could be made
    kAoiNetHost,       // the address is neither a host name nor a numeric address
    kAoiNetPort,       // the port is not a whole number from 1 to 65535
    kAoiNetConnect,    // the connection was refused or failed
    kAoiNetTimeout,    // a deadline passed (connect, send or reply)
    kAoiNetSend,       // the message could not be sent whole
    kAoiNetShortReply, // the server closed the connection before its 4-byte reply
    kAoiNetTooLong,    // the text exceeds 255 bytes
    kAoiNetBadFlag,    // a flag file that is not a notice (resend)
};

struct AoiNetStatus {
    int32_t local = kAoiNetDone;
    uint32_t server = 0; // the reply, when local is kAoiNetDone
};
inline bool AoiNet_Accepted(const AoiNetStatus& s) { return s.local == kAoiNetDone && s.server == 0; }

// Deadlines of one exchange, in milliseconds.
struct AoiNetDeadlines {
    int32_t connectMs = 10000;
    int32_t sendMs = 10000;
    int32_t replyMs = 30000;
};

// The server's address and port as stored ([Camtek] camtek_ip_address, camtek_ip_port).
struct AoiNetServer {
    std::string address;
    std::string port;
};
AoiNetServer AoiNet_LoadServer();
// Empty texts keep the stored value; both are then written to the settings.
void AoiNet_SaveServer(const std::string& address, const std::string& port);

// The notice for the text; empty when the text is longer than kAoiMaxNoticeText.
std::string AoiNet_BuildMessage(const std::string& text, char type, char terminator);
// A port text: the whole text a decimal number from 1 to 65535 (blanks around it allowed).
bool AoiNet_ParsePort(const std::string& text, uint16_t* port);
// One exchange: connect, send the whole message, read the 4-byte reply. True when accepted.
bool AoiNet_Send(const std::string& address, const std::string& port, const std::string& message,
                 AoiNetStatus* status, const AoiNetDeadlines& deadlines = {});
// The catalogue text of a status.
std::string AoiNet_StatusText(const AoiNetStatus& status);

// The notice text of a layer: the share name (a separator added) and the relative folder.
std::string AoiNet_NoticeText(const std::string& share, const std::string& layerFolder);
// The flag file of the job's layer in the output folder; empty when the base name is not one
// safe name.
std::string AoiNet_FlagPath(const std::string& base, int32_t layer);
// Replaces the flag file whole with the message; false when it cannot be written.
bool AoiNet_WriteFlagFile(const std::string& path, const std::string& message);
// Reads a flag file: false unless it is a notice (6 to 261 bytes, the length field equal to the
// text's length, type '0' or '1', terminator '0').
bool AoiNet_ReadFlagFile(const std::string& path, std::string* message);

// Announces one layer: with send, the notice goes to the server, and a failure leaves the flag
// file; without send only the flag file is written. True when the server accepted, or (without
// send) when the flag file was written.
bool AoiNet_Notify(Workspace* w, const AoiNetServer& server, bool quiet, const std::string& base,
                   const std::string& layerFolder, int32_t layer, bool send, AoiNetStatus* status,
                   const AoiNetDeadlines& deadlines = {});
// Sends a flag file again and logs the outcome; the file is deleted once the server accepted it.
// A file that is not a notice is not sent (kAoiNetBadFlag).
bool AoiNet_Resend(Workspace* w, const AoiNetServer& server, const std::string& flagPath, AoiNetStatus* status,
                   const AoiNetDeadlines& deadlines = {});
// The flag files ("*.flg") of the output folder, 0 when it does not exist.
int32_t AoiFlow_CountFlags();
