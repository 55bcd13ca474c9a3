// The catalogue of aperture-list template files.
#include "apertures/aplist_catalogue.h"

#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "core/str_list.h"
#include "core/str_text.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_dialog.h"
#include "apertures/internal/aplist_scan.h"
#include "platform/os/os_path.h"

namespace {

constexpr size_t kHeaderLine = 261;

std::string folderOf(const char* pattern)
{
    const char* slash = std::strrchr(pattern, '/');
    return slash ? std::string(pattern, static_cast<size_t>(slash - pattern + 1)) : std::string();
}

ArlEntry* scanIn(const char* folder, ArlEntry* list)
{
    if (!folder || !folder[0])
        return list;
    std::string pattern(folder);
    if (pattern.back() != '/')
        pattern += '/';
    pattern += "*.arl";
    return ApFile_ScanFolder(pattern.c_str(), list);
}

} // namespace

bool ApFile_ReadHeader(const char* path, char* name, char* extension)
{
    name[0] = extension[0] = '\0';
    std::string text;
    if (!ApList_LoadFile(path, &text))
        return false;
    ApLineReader lines(text);
    std::string line;
    int found = 0;
    bool any = false;
    while (found < 2 && lines.Next(&line, kHeaderLine)) {
        if (!line.empty() && line[0] == '#')
            continue;
        ApScan scan(line);
        char keyword[kArlTextSize], value[kArlTextSize];
        if (!scan.Word(keyword, sizeof keyword))
            continue;
        const bool isName = ApList_EqualNoCase(keyword, "NAME");
        const bool isExtension = ApList_EqualNoCase(keyword, "FILE_EXTENSION");
        if (!isName && !isExtension)
            continue;
        if (!scan.Word(value, sizeof value))
            value[0] = '\0';
        Str_CopyN(isName ? name : extension, value, kArlTextSize);
        if (isName)
            Str_Upper(name);
        ++found;
        any = true;
    }
    return any;
}

ArlEntry* ApFile_FindEntry(const char* name, ArlEntry* list)
{
    for (ArlEntry* e = list; e && name; e = e->next)
        if (std::strcmp(e->name, name) == 0)
            return e;
    return nullptr;
}

ArlEntry* ApFile_AddEntry(const char* name, const char* path, const char* extension, ArlEntry* list)
{
    if (!name || ApFile_FindEntry(name, list))
        return list;
    auto* entry = static_cast<ArlEntry*>(Mem_Alloc(static_cast<int>(sizeof(ArlEntry))));
    entry->listPosition = -1;
    Str_CopyN(entry->name, name, kArlTextSize);
    Str_CopyN(entry->path, path ? path : "", kArlTextSize);
    Str_CopyN(entry->extension, extension ? extension : "", kArlTextSize);
    ArlEntry** link = &list;
    while (*link && std::strcmp((*link)->name, entry->name) < 0) // strcmp compares unsigned bytes
        link = &(*link)->next;
    entry->next = *link;
    *link = entry;
    return list;
}

ArlEntry* ApFile_ScanFolder(const char* pattern, ArlEntry* list)
{
    const std::string folder = folderOf(pattern);
    char file[kPathMax];
    DirSearch search;
    if (Dir_FindFirst(&search, pattern, file, sizeof file) != 0)
        return list;
    do {
        const std::string path = folder + file;
        char name[kArlTextSize], extension[kArlTextSize];
        if (ApFile_ReadHeader(path.c_str(), name, extension))
            list = ApFile_AddEntry(name, path.c_str(), extension, list);
    } while (Dir_FindNext(&search, file, sizeof file) == 0);
    Dir_FindClose(&search);
    return list;
}

ArlEntry* Ap_FindListFiles(Workspace* w, const char* folder)
{
    constexpr int kPathKindTemplates = 1002; // "ARL Files..."
    ArlEntry* list = scanIn(folder, nullptr);
    list = scanIn(Pref_StartDir(), list);
    list = scanIn(Ap_Services().typeDirectory(w, kPathKindTemplates), list);
    return scanIn(Pref_ProgramDir(), list);
}

void Ap_FreeListFileNames(ArlEntry* first)
{
    while (first) {
        ArlEntry* next = first->next;
        Mem_Free(first, static_cast<int>(sizeof(ArlEntry)));
        first = next;
    }
}
