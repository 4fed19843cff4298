#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

namespace charsettool {

// Every option of the tool, with its German help text.
struct Options {
    Options();

    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption output;
    QCommandLineOption size;
    QCommandLineOption baseline;
    QCommandLineOption crop;
    QCommandLineOption encoding;
    QCommandLineOption strict;
    QCommandLineOption verbose;
    QCommandLineOption format;
    QCommandLineOption order;
    QCommandLineOption msb;
    QCommandLineOption name;
    QCommandLineOption scale;

    QList<QCommandLineOption> all() const;
};

// The text of --help: the commands, then every option, wrapped for 80 columns.
QString helpText(const Options& options);

} // namespace charsettool
