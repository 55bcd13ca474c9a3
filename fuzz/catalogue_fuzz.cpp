// Message catalogue reader: any bytes as a catalogue file, opened, searched and closed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/ui/ui_msgbox.h"

namespace {

int answerQuietly(UiWindow*, const char*, const char*, uint32_t)
{
    return kIdOk;
}

int32_t get32(const uint8_t* data, size_t size, size_t at)
{
    if (at > size || size - at < 4)
        return 0;
    return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                static_cast<uint32_t>(data[at + 3]) << 24);
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Looks up what the directories claim to hold (as far as the header's first records go) and a
// few numbers taken straight from the data, each twice so that the cached path runs too.
void lookUpSome(const uint8_t* data, size_t size)
{
    int32_t directory = get32(data, size, 20);
    for (int i = 0; i < 4; ++i) {
        size_t record = static_cast<size_t>(static_cast<uint32_t>(directory)) + 16u * i;
        int32_t module = get32(data, size, record);
        int32_t messages = get32(data, size, record + 4);
        int32_t first = get32(data, size, static_cast<size_t>(static_cast<uint32_t>(messages)));
        for (int pass = 0; pass < 2; ++pass) {
            int helpId = 0;
            Msg_Lookup(module, first, &helpId);
            // The number after it, wrapping at the top of the range (the sum in int32_t would overflow).
            Msg_GetText(module, static_cast<int32_t>(static_cast<uint32_t>(first) + 1u));
        }
    }
    Msg_GetText(get32(data, size, 0), get32(data, size, 4));
    Msg_GetPrompt(get32(data, size, size >= 4 ? size - 4 : 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    static bool quiet = (Ui_SetMessageBoxBackend(answerQuietly), true);
    (void)quiet;
    const std::string& folder = Fuzz_TempFolder("trazel_catalogue_fuzz_");
    if (folder.empty())
        return 0;
    std::string pattern = folder + "/inputXXXXXX";
    char* path = pattern.data();
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = writeAll(fd, data, size);
    close(fd);
    if (written && Msg_OpenCatalogFile(path, kMsgMajorRevision, kMsgMinorRevision) == 0) {
        lookUpSome(data, size);
        Msg_CloseCatalog();
    }
    unlink(path);
    return 0;
}
