// Settings files come from users and other programs: any bytes must read and write without harm,
// and a value written must read back as written.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/os/os_ini.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    char path[kPathMax];
    if (!Fuzz_WriteInput("ini_fuzz_", data, size, path, sizeof path))
        return 0;

    // Names taken from the data itself, so that sections and keys of the file are hit.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string section = text.substr(0, text.find_first_of("]\r\n\0", 0, 4)).substr(0, 16);
    if (!section.empty() && section[0] == '[')
        section.erase(0, 1);
    std::string key = size > 8 ? text.substr(size / 2, 6) : "key";
    for (char& c : key)
        if (c == '=' || c == '\r' || c == '\n' || c == '\0')
            c = 'k';
    section.erase(std::remove(section.begin(), section.end(), '\0'), section.end());
    key.erase(std::remove(key.begin(), key.end(), '\0'), key.end());

    char value[64];
    Ini_ReadString(path, section.c_str(), key.c_str(), "default", value, sizeof value);
    if (Ini_WriteString(path, section.c_str(), key.c_str(), "fuzzed value")) {
        Ini_ReadString(path, section.c_str(), key.c_str(), "", value, sizeof value);
        if (std::strcmp(value, "fuzzed value") != 0)
            std::abort();
    }
    Ini_WriteString(path, section.c_str(), key.c_str(), nullptr);
    Ini_WriteString(path, section.c_str(), nullptr, nullptr);
    ::unlink(path);
    return 0;
}
