#pragma once
// The constants that identify this build wherever it shows or writes its version, and the vent
// statements of the macro language, which are accepted and steer nothing.
#include <cstdint>
#include <string>

struct Workspace;

constexpr const char* kAppProductName = "Trazel";

// "7.5": window title, version stamps of logs and output files, About and Info Status, the
// design file's VERSION line.
const char* App_VersionText();
// 7.4999: the design file's DBVERSION line.
double App_DbVersion();
int App_BuildNumber(); // 195
// "May 24 2002  13:30:41": the build date, two blanks, the build time; one text shared by all.
const char* App_BuildDate();
const char* App_PlatformName(); // "Windows NT/95"
// The version stamp of logs and output files: the editor's title, " V7.5 (Build 195) Date:  " and
// the local time now as "Tue Dec  5 21:19:41 2026".
std::string App_VersionStamp(const Workspace* w);

// A vent statement: operation number, statement name and argument format (six digit characters).
struct AppVentStatement {
    int32_t operation;
    const char* statement;
    const char* format;
};
constexpr int kAppVentStatements = 15;
const AppVentStatement* App_VentStatements(); // kAppVentStatements rows, by operation

// 1 when the operation is a vent statement (10251 to 10256, 10260 to 10268).
int App_IsVentOp(int32_t operation);
// Runs a vent statement: its arguments are accepted and nothing that any part of the program
// reads is changed. 1 for a vent operation, 0 for any other operation (not run).
int App_RunVentOp(Workspace* w, int32_t operation, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                  const char* text);
// Registers the fifteen vent operations with the operation dispatcher.
void App_RegisterVentOps();
