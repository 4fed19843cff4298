#pragma once

#include "ledoutput/led_options.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace about {

// What a program takes on its command line besides -h/--help, -v/--version and the
// --led-* options of the LED output: at most one file, and Qt's own options (-platform, -style,
// ...), which QApplication reads.
struct CommandLineSyntax {
    QString program;       // the name in the usage line and in messages
    QString summary;       // one sentence on what the program does
    QString fileName = {}; // the placeholder of the optional file ("DATEI"); empty: none
    QString fileHelp = {}; // what that file is
    // What --follow DATEI does; empty: the program has no such option.
    QString followHelp = {};
};

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // The help or version text for standard output, or the message for standard error.
    QString text;
    // The file named on the command line, or empty.
    QString file;
    // The --led-* options as typed.
    ledoutput::Arguments led = {};
    // --snapshot: where to save the display as a picture, then end; empty: run.
    QString snapshot = {};
    // --follow: the file ("-" for standard input) whose lines are followed; empty: none.
    QString follow = {};
};

// The exit code for a command line the program does not understand.
inline constexpr int usageExitCode = 2;

// Reads `arguments`, the program's own name first. It needs no QCoreApplication, so
// that --help and --version work where there is no display.
CommandLine parseCommandLine(const QStringList& arguments, const CommandLineSyntax& syntax,
                             const QString& version);

// The start of every main(): parses argv before any window exists. On --help or
// --version it prints to standard output, on an error to standard error, and returns
// the exit code; otherwise nothing, and `file` (if given) holds the file argument and
// `led` (if given) the --led-* options, `snapshot` (if given) the --snapshot file,
// `follow` (if given) the --follow file.
std::optional<int> readCommandLine(int argc, char** argv, const CommandLineSyntax& syntax,
                                   QString* file = nullptr, ledoutput::Arguments* led = nullptr,
                                   QString* snapshot = nullptr, QString* follow = nullptr);

} // namespace about
