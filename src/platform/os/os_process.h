#pragma once
// Starting other programs: an argument vector handed to posix_spawn, never a command line, so
// file names with blanks, quotes or shell characters reach the program unchanged.
#include <cstddef>

// Runs argv[0] with the arguments argv[1..] (null-terminated vector) and waits until it ends.
// A program name containing '/' is run as that file; a bare name is sought along PATH.
// workDir (null: the caller's) is the program's working folder. With stdoutPath given, the
// program's standard output goes into that file, created or truncated first; a relative
// stdoutPath is taken from the caller's working folder, not from workDir. Standard input and
// error and the environment are the caller's.
// Returns the exit status (0..255), 128 + the signal number when a signal ended the program,
// or -1 when it could not be started (no such program, the folder or output file unusable).
int Os_RunProgram(const char* const argv[], const char* workDir, const char* stdoutPath);

// The full path of the running program's file; false when it cannot be read or does not fit
// in size - 1 characters (out is then the empty text when size > 0).
bool Os_ProgramFile(char* out, size_t size);
