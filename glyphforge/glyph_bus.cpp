#include "glyph_bus.h"

#include "dbus/bus_errors.h"
#include "frmMain.h"
#include "glyphforge_adaptor.h"
#include <Glimmra/file_access.h>
#include <Glimmra/usrGlimmra.h>

#include <QDir>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace glyphforge {

using glimmradbus::replyError;

namespace {

constexpr int glyphColumns = 6;
constexpr int glyphRows = 8;

} // namespace

GlyphBus::GlyphBus(frmMain& window) : glimmradbus::ProgramObject(window), window_(window) {
    new GlyphforgeAdaptor(this);
}

void GlyphBus::SelectCode(int code) {
    if (code < 0 || code > 255) {
        replyError(*this,
                   QStringLiteral("Den Code %1 gibt es nicht; erlaubt sind 0 bis 255.").arg(code));
        return;
    }
    window_.HScroll1->setValue(code);
}

void GlyphBus::SetGlyph(const QStringList& rows) {
    if (rows.size() != glyphRows) {
        replyError(
            *this,
            QStringLiteral("Ein Zeichen hat %1 Zeilen, nicht %2.").arg(glyphRows).arg(rows.size()));
        return;
    }
    for (qsizetype y = 0; y < rows.size(); ++y) {
        const QString& row = rows[y];
        const bool wellFormed =
            row.size() == glyphColumns &&
            std::all_of(row.begin(), row.end(), [](QChar c) { return c == u'#' || c == u'.'; });
        if (!wellFormed) {
            replyError(*this, QStringLiteral("Zeile %1 „%2“ ist keine Zeile aus sechs Zeichen "
                                             "„#“ und „.“.")
                                  .arg(y + 1)
                                  .arg(row));
            return;
        }
    }
    for (int y = 0; y < glyphRows; ++y) {
        for (int x = 0; x < glyphColumns; ++x) {
            window_.usrGlimmra1->SetLed(x, y, rows[y][x] == u'#');
        }
    }
    window_.cmdChange_Click();
}

void GlyphBus::Save() {
    const QString path = window_.charsetFileName();
    // Refused before the menu's command runs, so that the caller hears why; a write that
    // fails later is told in the window as "Sichern" tells it, and here too.
    if (const QString problem = glimmra::saveTargetProblem(path); !problem.isEmpty()) {
        glimmradbus::replyFailed(
            *this, glimmra::cannotWriteMessage(QDir::toNativeSeparators(path), problem));
        return;
    }
    const QString error = window_.SaveCharsetFile();
    if (error.isEmpty()) {
        return;
    }
    // The answer goes out now; the window's message box, which waits for its OK, opens
    // once this call has returned.
    glimmradbus::replyFailed(
        *this, QStringLiteral("Der Zeichensatz wurde nicht gesichert. %1").arg(error));
    QTimer::singleShot(0, &window_,
                       [window = &window_, error] { window->ReportSaveFailure(error); });
}

} // namespace glyphforge
