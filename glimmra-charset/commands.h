#pragma once

#include <QStringList>

class QTextStream;

namespace charsettool {

// Whether a command line asks for a PNG sheet, the one thing that needs a QApplication.
bool needsGui(const QStringList& arguments);

// Runs a command line (arguments[0] is the program): 0 done, 1 failed, 2 a wrong call.
// Results go to `out`, messages to `err`, all in German.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace charsettool
