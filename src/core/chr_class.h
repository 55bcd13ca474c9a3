#pragma once
// Character classes of the photoplot and NC block readers. Each class reads a character set kept
// in the reader's record; a null or empty set means the built-in default.

int Chr_IsNul(int c);
int Chr_ToUpper(int c);
int Chr_IsBlockEnd(const char* set, int c);       // default "*" and "$"
int Chr_IsParamDelimiter(const char* set, int c); // default "%"; never the zero character
int Chr_IsWanted(const char* set, int c);         // default: printable and not a blank
int Chr_IsNewline(int c);
