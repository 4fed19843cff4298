#pragma once

#include <QStringList>

class QIODevice;
class QTextStream;

namespace charsettool {

// Whether a command line asks for a PNG sheet, the one thing that needs a QApplication.
bool needsGui(const QStringList& arguments);

// Runs a command line (arguments[0] is the program): 0 done, 1 failed, 2 a wrong call.
// Results go to `out`, messages to `err`, all in German; a file "-" is read from `in`,
// and an output "-" written to the device of `out`.
int run(const QStringList& arguments, QIODevice& in, QTextStream& out, QTextStream& err);

} // namespace charsettool
