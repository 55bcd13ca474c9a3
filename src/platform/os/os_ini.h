#pragma once
// Settings files in the INI form: "[section]" lines open sections, "key=value" lines set keys.
//
// Section and key names compare without regard to case; a read gives the text after the first
// '=' with surrounding blanks removed. A write replaces the value in place, or adds the key after
// the last key of its section, or adds the section with the key at the end of the file (creating
// the file). A null key removes the whole section; a null value removes the key. Lines the write
// does not touch (comments, blank lines, unknown lines, their order and line ends) are kept.
// Nothing is cached: every call reads the file, and every write rewrites it atomically.

// Copies the value (or the default when the file, section or key is missing) into the buffer,
// cut to size - 1 characters; returns the number of characters stored. A null default reads as "".
int Ini_ReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                   char* buffer, int size);

// Returns 1 on success, 0 when the file could not be written (or the section is null).
int Ini_WriteString(const char* path, const char* section, const char* key, const char* value);
