#include "import_report.h"

#include "codepoints.h"
#include "console_io.h"
#include "placement.h"

#include <QTextStream>

namespace charsettool {

void reportGlyphs(const ImportResult& result, bool verbose, QTextStream& err) {
    const QString program = QStringLiteral("glimmra-charset");
    for (const GlyphNote& note : result.refused) {
        err << program << ": "
            << QStringLiteral("Zeichen %1 passt nicht in 6 × 8 LEDs (ragt %2 hinaus) und behält "
                              "das eingebaute Zeichen.")
                   .arg(describeCode(note.code), describeOverflow(note.overflow))
            << '\n';
    }
    for (const GlyphNote& note : result.cropped) {
        const QString rows = note.squeezed == 1 ? QStringLiteral("1 Reihe")
                                                : QStringLiteral("%1 Reihen").arg(note.squeezed);
        const QString done =
            note.squeezed == 0 ? QStringLiteral("wurde abgeschnitten")
            : note.cut         ? QStringLiteral("wurde um %1 gestaucht und abgeschnitten").arg(rows)
                               : QStringLiteral("wurde um %1 gestaucht").arg(rows);
        err << program << ": "
            << QStringLiteral("Zeichen %1 ragt %2 hinaus und %3.")
                   .arg(describeCode(note.code), describeOverflow(note.overflow), done)
            << '\n';
    }
    for (const int code : result.unreadable) {
        err << program << ": "
            << QStringLiteral("Zeichen %1 lässt sich aus der Schrift nicht lesen und behält das "
                              "eingebaute Zeichen.")
                   .arg(describeCode(code))
            << '\n';
    }
    if (verbose) {
        for (const int code : result.missing) {
            err << program << ": "
                << QStringLiteral("Zeichen %1 fehlt in der Schrift und behält das eingebaute "
                                  "Zeichen.")
                       .arg(describeCode(code))
                << '\n';
        }
    }
}

void reportCounts(const ImportResult& result, const QString& output, QTextStream& out) {
    out << QStringLiteral("„%1“: %2 von 256 Zeichen aus der Schrift übernommen")
               .arg(outputName(output))
               .arg(result.taken);
    if (!result.cropped.empty()) {
        out << QStringLiteral(", %1 davon zugeschnitten").arg(result.cropped.size());
    }
    out << ".\n";
    const auto count = [&out](std::size_t n, const QString& one, const QString& many) {
        if (n > 0) {
            out << (n == 1 ? one : many.arg(n)) << '\n';
        }
    };
    count(result.missing.size(),
          QStringLiteral("1 Zeichen fehlt in der Schrift und behält das eingebaute Zeichen."),
          QStringLiteral("%1 Zeichen fehlen in der Schrift und behalten das eingebaute Zeichen."));
    count(result.unreadable.size(),
          QStringLiteral("1 Zeichen lässt sich aus der Schrift nicht lesen und behält das "
                         "eingebaute Zeichen."),
          QStringLiteral("%1 Zeichen lassen sich aus der Schrift nicht lesen und behalten das "
                         "eingebaute Zeichen."));
    count(result.refused.size(),
          QStringLiteral("1 Zeichen passt nicht in 6 × 8 LEDs und behält das eingebaute Zeichen "
                         "(--crop schneidet es zu)."),
          QStringLiteral("%1 Zeichen passen nicht in 6 × 8 LEDs und behalten das eingebaute "
                         "Zeichen (--crop schneidet sie zu)."));
}

} // namespace charsettool
