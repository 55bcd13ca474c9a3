#pragma once
// The message catalogue compiler: reads the text sources in resources/messages (format in
// resources/messages/README.md) and writes the binary catalogue trazel.msg read by Msg_OpenCatalog.
//
// Binary layout written (little-endian int32, offsets from the start of the file):
//   header, 40 bytes: "TRAZEL\0" padded with zeros to 12 bytes, major 1, minor 0, module directory
//                     offset (40), its size (16 * module count), module count, 8 zero bytes
//   module directory: {module, message directory offset, its size (8 * count), count}, by module
//   message directories, one per module in module order: {number, text record offset}, by number
//   text records, in the same order: {help id, length including the zero, text, zero byte}
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int32_t kMsgcMajorRevision = 1;
constexpr int32_t kMsgcMinorRevision = 0;

struct MsgcMessage {
    int32_t helpId = 0;
    std::string text; // escapes resolved; the terminating zero is added when written
    std::string file; // where it was defined, for duplicate reports
    int line = 0;
};

// Every message read so far, by module and then message number. A module declared without any
// message is kept, with an empty directory.
struct MsgcCatalogue {
    std::map<int32_t, std::map<int32_t, MsgcMessage>> modules;
};

// Adds the messages of one source text (fileName names it in errors) to the catalogue. Each error
// is appended to errors as "file:line: message"; parsing goes on after an error so that one run
// shows them all. Returns true when this source added no error.
bool Msgc_ParseSource(const std::string& fileName, const std::string& source, MsgcCatalogue& catalogue,
                      std::vector<std::string>& errors);

// Reads and parses one source file; an unreadable file is an error of its own.
bool Msgc_ParseFile(const std::string& path, MsgcCatalogue& catalogue, std::vector<std::string>& errors);

// The binary image of the catalogue. False, with the reason in error, when it would not fit the
// format's 32-bit offsets.
bool Msgc_Write(const MsgcCatalogue& catalogue, std::vector<uint8_t>& image, std::string& error);
