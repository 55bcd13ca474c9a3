#pragma once
// Settings files in the INI form: "[section]" lines open sections, "key=value" lines set keys.
//
// Section and key names compare without regard to case; a read gives the text after the first
// '=' with surrounding blanks removed. A write replaces the value in place, or adds the key after
// the last key of its section, or adds the section with the key at the end of the file (creating
// the file). A null key removes the whole section; a null value removes the key. Lines the write
// does not touch (comments, blank lines, unknown lines, their order and line ends) are kept.
// Nothing is cached: every call reads the file; a write that changes the text rewrites it
// atomically, one that leaves it as it was does not touch the file.
#include <string>
#include <vector>

// Copies the value (or the default when the file, section or key is missing) into the buffer,
// cut to size - 1 characters; returns the number of characters stored. A null default reads as "".
int Ini_ReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                   char* buffer, int size);

// Returns 1 on success, 0 when the file could not be written (or the section is null).
int Ini_WriteString(const char* path, const char* section, const char* key, const char* value);

// A settings file's text held in memory, for callers that read and change it many times and
// touch the file once (the settings layer). Reads and changes follow the rules above exactly.
struct IniLine {
    std::string text; // without its line end
    std::string end;  // "\n", "\r\n" or "" for a last line without one
};
// Its lines change only through Ini_Parse and Ini_ChangeDoc, which keep the section index.
struct IniDoc {
    std::vector<IniLine> lines;
    std::string eol = "\n"; // the line end new lines get: the file's own when it has CR LF
    std::vector<size_t> sections; // the lines that open sections, in order
};

void Ini_Parse(const std::string& content, IniDoc* doc);
std::string Ini_Join(const IniDoc& doc);
// As Ini_ReadString, from the document.
int Ini_ReadDoc(const IniDoc& doc, const char* section, const char* key, const char* defaultValue, char* buffer,
                int size);
// As Ini_WriteString, on the document: 1 when the text changed, 0 when it stays as it was, -1 when
// the write is refused (the reasons Ini_WriteString refuses it).
int Ini_ChangeDoc(IniDoc* doc, const char* section, const char* key, const char* value);
