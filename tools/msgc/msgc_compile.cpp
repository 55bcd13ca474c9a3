/*
 * Compiles message source text into a binary catalogue image. Parsing files each message under its
 * module in a catalogue that several sources can share, and collects errors with file and line
 * instead of stopping at the first. Writing first measures everything, then appends header, module
 * directory, message directories and texts. The offsets are computed ahead of the texts, so the
 * size calculation and the writing loops must agree byte for byte and run through the catalogue in
 * the same order.
 */
#include "msgc/msgc_compile.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// These sizes must match what is appended: 12 bytes of name and seven 32-bit fields make 40, a
// module record has four fields, a message record two and a text head two.
constexpr int64_t kHeaderSize = 40;
constexpr int64_t kModuleRecordSize = 16;
constexpr int64_t kMessageRecordSize = 8;
constexpr int64_t kTextHeadSize = 8;

// The state of one source file while it is parsed.
struct SourceState {
    const std::string& file;
    MsgcCatalogue& catalogue;
    std::vector<std::string>& errors;
    int line = 0;
    // A separate flag is needed because 0 is a valid module number. A faulty module line leaves
    // the former module in force for the lines after it.
    bool inModule = false;
    int32_t module = 0;
    bool ok = true;
};

void addError(SourceState& s, const std::string& message)
{
    s.errors.push_back(s.file + ":" + std::to_string(s.line) + ": " + message);
    s.ok = false;
}

// The carriage return counts as blank because files are read in binary mode, where a CRLF line
// keeps it at its end.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string trim(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

void skipBlanks(const std::string& text, size_t& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
}

// Reads a decimal number (digits only) at pos. Returns an empty text on success, else the error.
std::string readNumber(const std::string& text, size_t& pos, const char* what, int32_t& value)
{
    if (pos >= text.size() || !isDigit(text[pos]))
        return std::string("expected ") + what;
    int64_t v = 0;
    bool tooLarge = false;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        v = v * 10 + (text[pos] - '0');
        // Holding v at the limit keeps the next v * 10 + 9 far inside 64 bits, however many digits
        // follow. The remaining digits are still consumed, and value stays untouched on this
        // error.
        if (v > std::numeric_limits<int32_t>::max()) {
            tooLarge = true;
            v = std::numeric_limits<int32_t>::max();
        }
    }
    if (tooLarge)
        return std::string(what) + " out of range (0 to 2147483647)";
    value = static_cast<int32_t>(v);
    return {};
}

// Resolves \n, \t, \\ and \s (a space, for blanks the trimming would remove).
std::string unescape(const std::string& raw, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // Texts are closed with a zero byte in the image, so one inside would look like an early
        // end.
        if (c == '\0')
            return "zero byte in text";
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash, so the pair is used up together: two
        // backslashes and an n give one backslash and the letter n, not a line feed.
        if (++i == raw.size())
            return "'\\' at the end of the text (write \\\\ for a backslash)";
        switch (raw[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 's': out += ' '; break;
        case '\\': out += '\\'; break;
        default: {
            std::string error = "unknown escape '\\";
            error += raw[i];
            error += '\'';
            return error;
        }
        }
    }
    return {};
}

// "[module N words]": the words after the number, inside or after the brackets, are a title.
void parseModuleLine(SourceState& s, const std::string& line)
{
    size_t close = line.find(']');
    if (close == std::string::npos) {
        addError(s, "missing ']' in module line");
        return;
    }
    std::string inner = trim(line.substr(1, close - 1));
    const std::string keyword = "module";
    size_t pos = keyword.size();
    // The blank after the keyword is required, so "[module3]" and "[modules 3]" are refused; the
    // length test before it keeps "[module]" from being read past its end.
    if (inner.compare(0, keyword.size(), keyword) != 0 || pos >= inner.size() || !isBlank(inner[pos])) {
        addError(s, "expected '[module N]'");
        return;
    }
    skipBlanks(inner, pos);
    int32_t module = 0;
    std::string error = readNumber(inner, pos, "module number", module);
    if (error.empty() && pos < inner.size() && !isBlank(inner[pos]))
        error = "expected a blank or ']' after the module number";
    if (!error.empty()) {
        addError(s, error);
        return;
    }
    s.inModule = true;
    s.module = module;
    // The bare lookup creates the module if it is new, so one without messages still gets a
    // directory record. An existing module keeps its messages and is continued.
    s.catalogue.modules[module];
}

// "N = text" or "N @H = text".
void parseMessageLine(SourceState& s, const std::string& line)
{
    size_t pos = 0;
    int32_t number = 0;
    MsgcMessage message;
    std::string error = readNumber(line, pos, "message number", number);
    skipBlanks(line, pos);
    if (error.empty() && pos < line.size() && line[pos] == '@') {
        skipBlanks(line, ++pos);
        error = readNumber(line, pos, "help identifier after '@'", message.helpId);
        skipBlanks(line, pos);
    }
    if (error.empty() && (pos >= line.size() || line[pos] != '='))
        error = "expected '=' after the message number";
    if (error.empty() && !s.inModule)
        error = "message before the first [module N] line";
    // Trimming comes before unescaping, so "5 = \sHello" keeps its leading space. Only the first
    // '=' separates; later ones belong to the text, which may also be empty.
    if (error.empty())
        error = unescape(trim(line.substr(pos + 1)), message.text);
    if (!error.empty()) {
        addError(s, error);
        return;
    }
    message.file = s.file;
    message.line = s.line;
    auto& messages = s.catalogue.modules[s.module];
    // try_emplace leaves an existing entry alone, so the first definition stays and supplies the
    // place named in the error.
    auto [found, added] = messages.try_emplace(number, message);
    if (!added) {
        addError(s, "message " + std::to_string(s.module) + "/" + std::to_string(number) + " already defined at " +
                        found->second.file + ":" + std::to_string(found->second.line));
    }
}

void parseLine(SourceState& s, const std::string& raw)
{
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#')
        return;
    if (line[0] == '[')
        parseModuleLine(s, line);
    else if (isDigit(line[0]))
        parseMessageLine(s, line);
    else
        addError(s, "expected '# comment', '[module N]' or 'N = text'");
}

// Appends the low byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
void append32(std::vector<uint8_t>& image, int64_t value)
{
    auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int shift = 0; shift < 32; shift += 8)
        image.push_back(static_cast<uint8_t>(v >> shift));
}

// Must equal what Msgc_Write appends per message: "Hello" takes 8 + 5 + 1 = 14 bytes, without
// padding.
int64_t textRecordSize(const MsgcMessage& message)
{
    return kTextHeadSize + static_cast<int64_t>(message.text.size()) + 1;
}

void writeHeader(std::vector<uint8_t>& image, int64_t moduleCount)
{
    image.assign(12, 0);
    std::memcpy(image.data(), "TRAZEL", 6);
    for (int64_t field : {int64_t{kMsgcMajorRevision}, int64_t{kMsgcMinorRevision}, kHeaderSize,
                          kModuleRecordSize * moduleCount, moduleCount, int64_t{0}, int64_t{0}})
        append32(image, field);
}

// The module directory, then each module's message directory; texts follow from textsStart on.
void writeDirectories(const MsgcCatalogue& catalogue, std::vector<uint8_t>& image, int64_t textsStart)
{
    // With two modules of 3 and 2 messages, the message directories start at 40 + 32 = 72 and 72 +
    // 24 = 96, and the texts at 112. A first text "Hello" puts the second at 126.
    int64_t directory = kHeaderSize + kModuleRecordSize * static_cast<int64_t>(catalogue.modules.size());
    for (const auto& [module, messages] : catalogue.modules) {
        const auto count = static_cast<int64_t>(messages.size());
        for (int64_t field : {int64_t{module}, directory, kMessageRecordSize * count, count})
            append32(image, field);
        directory += kMessageRecordSize * count;
    }
    int64_t text = textsStart;
    for (const auto& [module, messages] : catalogue.modules) {
        for (const auto& [number, message] : messages) {
            append32(image, number);
            append32(image, text);
            text += textRecordSize(message);
        }
    }
}

} // namespace

// The result covers this source alone, even if errors already holds entries from others. Messages
// from its good lines stay in the catalogue when it fails.
bool Msgc_ParseSource(const std::string& fileName, const std::string& source, MsgcCatalogue& catalogue,
                      std::vector<std::string>& errors)
{
    SourceState s {fileName, catalogue, errors};
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        ++s.line;
        parseLine(s, line);
    }
    return s.ok;
}

bool Msgc_ParseFile(const std::string& path, MsgcCatalogue& catalogue, std::vector<std::string>& errors)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in)
        content << in.rdbuf();
    // Only the input stream is tested: copying an empty file sets the fail bit of content, not of
    // in, so an empty file passes as a source without messages.
    if (!in || in.bad()) {
        errors.push_back(path + ": cannot read the file");
        return false;
    }
    return Msgc_ParseSource(path, content.str(), catalogue, errors);
}

bool Msgc_Write(const MsgcCatalogue& catalogue, std::vector<uint8_t>& image, std::string& error)
{
    const auto moduleCount = static_cast<int64_t>(catalogue.modules.size());
    int64_t messageCount = 0;
    int64_t textBytes = 0;
    for (const auto& [module, messages] : catalogue.modules) {
        messageCount += static_cast<int64_t>(messages.size());
        for (const auto& [number, message] : messages)
            textBytes += textRecordSize(message);
    }
    const int64_t textsStart = kHeaderSize + kModuleRecordSize * moduleCount + kMessageRecordSize * messageCount;
    // The check uses 64-bit sums and comes before the first write, so a refused catalogue leaves
    // image as it was.
    if (textsStart + textBytes > std::numeric_limits<int32_t>::max()) {
        error = "the catalogue would exceed 2 GB, beyond the reach of its 32-bit offsets";
        return false;
    }
    writeHeader(image, moduleCount);
    writeDirectories(catalogue, image, textsStart);
    for (const auto& [module, messages] : catalogue.modules) {
        for (const auto& [number, message] : messages) {
            append32(image, message.helpId);
            // The stored length includes the closing zero, so "Hello" is written as 6.
            append32(image, static_cast<int64_t>(message.text.size()) + 1);
            image.insert(image.end(), message.text.begin(), message.text.end());
            image.push_back(0);
        }
    }
    return true;
}
