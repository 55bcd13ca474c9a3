// The CAD translators' line reader: any bytes, from memory and from a file, split or cut at a
// limit the first byte chooses. Every piece stays within the limit and holds no line end and no
// NUL; numbers go up by one a line and stay on the pieces of a split line; every byte is consumed;
// the file reads as the memory does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "translators/cadcore/cadx_lines.h"

namespace {

std::vector<std::string> readAll(CadxLines& in, size_t limit, size_t size)
{
    std::vector<std::string> out;
    int32_t last = 0;
    while (in.next()) {
        const std::string& t = in.text();
        if (t.size() > limit || t.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            std::abort();
        if (in.continued() ? in.line() != last : in.line() != last + 1)
            std::abort();
        last = in.line();
        out.push_back(std::to_string(in.line()) + (in.continued() ? "+" : ":") + t);
    }
    if (in.bytes() != static_cast<long long>(size))
        std::abort();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    if (size < 1)
        return 0;
    const size_t limit = 1 + data[0] % 64;
    const CadxLongLine policy = data[0] & 0x80 ? CadxLongLine::kCut : CadxLongLine::kSplit;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    CadxLines memory(limit, policy);
    memory.attachText(text, length, "memory");
    const std::vector<std::string> fromMemory = readAll(memory, limit, length);
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    std::fwrite(text, 1, length, f);
    std::rewind(f);
    CadxLines file(limit, policy);
    file.attach(f, "file");
    if (readAll(file, limit, length) != fromMemory)
        std::abort();
    std::fclose(f);
    return 0;
}
