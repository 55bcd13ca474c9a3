#pragma once
// The conversions of foreign netlists into the native refdes/pin text that the import then reads:
// Brevik and Wendrel netlists, NCF-described netlists with their companion file of separators.
#include <map>
#include <string>

struct NlReport;

struct Workspace;

// Brevik: after a word that begins with "*SIG" (ignoring case) the next word is a net name and
// the words up to the next '*' are its pins, '.' becoming '-'.
std::string NlConv_Brevik(const std::string& input);
// Wendrel: a word that begins with '(' starts a net whose name is the next word; its pins run up
// to the closing ')' and are copied as they are.
std::string NlConv_Wendrel(const std::string& input);

// The separators of an NCF companion file, in the order of its keys.
enum NcfKey : int {
    kNcfIcType,
    kNcfRefdes,
    kNcfComponentEnd,
    kNcfSignalName,
    kNcfConnection,
    kNcfPinNumber,
    kNcfSignalEnd,
    kNcfSection,
    kNcfKeyCount,
};

struct NlNcfTables {
    std::map<std::string, std::string> aliases; // device name -> replacement (upper case)
    std::map<char, char> characters;            // net-name characters
    std::string separators[kNcfKeyCount];
};

// Reads a companion file's text; findings go to the import's report (none: not written). True
// when it holds no error.
bool NlNcf_Read(const std::string& text, NlNcfTables* out, NlReport* report = nullptr);
// The netlist rewritten with the separators into the native refdes/pin text.
std::string NlNcf_Rewrite(const std::string& netlist, const NlNcfTables& tables);
// The companion text the export writes (eight lines of the native separators).
std::string NlNcf_NativeCompanion();

// IPC-D-356 (format 2) and IPC-D-356A (9) through the CAD translators' reader
// (Trx_Services().ipcReader): the native board-coordinate text it wrote. False when the hand-over
// file cannot be made or the reader fails.
bool NlIpc_Convert(Workspace* w, const char* path, int format, std::string* out);
