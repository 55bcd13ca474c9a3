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

// Starting without waiting. The child gets only standard input, output and error: every other
// descriptor of ours is closed in it, whether or not it was opened close-on-exec.
struct OsStartOptions {
    const char* workDir = nullptr;    // null: the caller's
    const char* stdoutPath = nullptr; // null: the caller's standard output
    bool appendOutput = false;        // the output file is appended to rather than truncated
    bool errorsToo = false;           // standard error goes to the output file as well
};
// Os_RunProgram with the start options given.
int Os_RunProgramWith(const char* const argv[], const OsStartOptions& options);
// Starts argv (as Os_RunProgram finds it); *pid gets the child's id. 0 on success, else the
// errno-style reason it could not start (ENOENT no such program, ENOMEM, EAGAIN, EACCES, ...).
int Os_StartProgram(const char* const argv[], const OsStartOptions* options, int* pid);
// Asks, without blocking, whether a started child has ended: 1 ended (*exitCode as Os_RunProgram
// gives it; the child is reaped, its id no longer valid), 0 still running, -1 no such child.
int Os_PollProgram(int pid, int* exitCode);
// A child that nobody waits for (started and let go): it is reaped by a later Os_ReapDetached
// instead of staying a zombie until the program ends.
void Os_DetachProgram(int pid);
// Reaps the let-go children that have ended; the number still running.
int Os_ReapDetached();

// The full path of the running program's file; false when it cannot be read or does not fit
// in size - 1 characters (out is then the empty text when size > 0).
bool Os_ProgramFile(char* out, size_t size);
// The processors this process may run on (its affinity), not those the machine has; at least 1.
int Os_ProcessorsAvailable();

// Ends the process at once with exitCode, after writing out what the C library's streams still
// buffer (standard output and error among them), without the exit handlers and the destructors of
// static objects: for a run that has closed every file it wrote and has nothing left to do but
// give memory back, which the system takes back whole.
[[noreturn]] void Os_EndProcessNow(int exitCode);
