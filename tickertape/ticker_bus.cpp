/*
 * Turns calls from the session bus into actions on the ticker window. Text and files go to the
 * window's own methods, both refused while it is reading a file; start, pause, stop, shape and
 * character size trigger its menu actions, and colours go straight to the LED widget. A bad text,
 * path or shape number is answered with an error before the window is touched.
 */
#include "ticker_bus.h"

#include "dbus/bus_errors.h"
#include "frmMain.h"
#include "platform/file_access.h"
#include "tickertape_adaptor.h"
#include <Glimmra/file_access.h>
#include <Glimmra/usrGlimmra.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

namespace tickertape {

using glimmradbus::replyError;

TickerBus::TickerBus(frmMain& window) : glimmradbus::ProgramObject(window), window_(window) {
    glimmradbus::registerColourMap();
    // The adaptor is a child of this object and is deleted with it, so no pointer is kept.
    new TickertapeAdaptor(this);
}

// Sends the error reply itself: a caller that gets true must return without replying again.
bool TickerBus::refuseWhileReading() {
    if (!window_.readingFile()) {
        return false;
    }
    glimmradbus::replyFailed(*this, QStringLiteral("Die Laufschrift liest gerade eine Datei; "
                                                   "bitte warten, bis sie gelesen ist."));
    return true;
}

void TickerBus::SetText(const QString& text) {
    if (text.isEmpty()) {
        replyError(*this, QStringLiteral("Der Text ist leer."));
        return;
    }
    // Exactly maxTextLength characters still pass; a longer text is refused here, so the caller
    // learns of it, where cutText would shorten it silently.
    if (text.size() > maxTextLength) {
        replyError(*this, QStringLiteral("Der Text ist länger als %1 Zeichen.")
                              .arg(QLocale(QLocale::German).toString(maxTextLength)));
        return;
    }
    if (!refuseWhileReading()) {
        window_.ShowTypedText(text);
    }
}

void TickerBus::LoadFile(const QString& path) {
    // The native form is for the messages; the checks and the load use the path as it came.
    const QString file = QDir::toNativeSeparators(path);
    if (path.isEmpty()) {
        replyError(*this, QStringLiteral("Es wurde kein Dateiname angegeben."));
        return;
    }
    // The program's working folder means nothing to a caller on the bus.
    if (QDir::isRelativePath(path)) {
        replyError(*this, QStringLiteral("Der Pfad „%1“ ist kein absoluter Pfad.").arg(file));
        return;
    }
    if (!QFileInfo::exists(path)) {
        replyError(*this, platform::notFoundMessage(file));
        return;
    }
    if (const QString reason = glimmra::notRegularFileReason(path); !reason.isEmpty()) {
        replyError(*this, platform::cannotReadMessage(file, reason));
        return;
    }
    if (refuseWhileReading()) {
        return;
    }
    // The read waits in an event loop of its own and may end in a message box: the
    // caller has its answer first, and the window tells the rest as the menu does.
    QTimer::singleShot(0, &window_, [window = &window_, path] {
        // Another read may have begun between the reply and this call. The request is then
        // dropped, since its caller can no longer be answered.
        if (!window->readingFile()) {
            window->LoadTextFile(path);
        }
    });
}

void TickerBus::Start() {
    window_.mTickerStart->trigger();
}

void TickerBus::Pause() {
    window_.mTickerPause->trigger();
}

void TickerBus::Stop() {
    window_.mTickerStop->trigger();
}

void TickerBus::SetColors(const glimmradbus::ColourMap& colours) {
    // An empty string from applyColours means success.
    if (const QString problem = glimmradbus::applyColours(*window_.usrGlimmra1, colours);
        !problem.isEmpty()) {
        replyError(*this, problem);
    }
}

void TickerBus::SetShape(int shape) {
    QAction* const items[] = {window_.mShape0, window_.mShape1, window_.mShape2, window_.mShape3};
    // The shape number is the index into items, so this check must come before the access.
    if (shape < 0 || shape > 3) {
        replyError(*this, QStringLiteral("Die Form %1 gibt es nicht; erlaubt sind 0 (Rechteck), "
                                         "1 (Quadrat), 2 (Oval) und 3 (Kreis).")
                              .arg(shape));
        return;
    }
    items[shape]->trigger();
}

void TickerBus::SetCharSize(bool doubleWidth, bool doubleHeight) {
    // Triggering flips the setting, so it is done only where the widget differs from the request;
    // repeating a call changes nothing.
    if (window_.usrGlimmra1->DoubleWidth() != doubleWidth) {
        window_.mCharsDW->trigger();
    }
    if (window_.usrGlimmra1->DoubleHeight() != doubleHeight) {
        window_.mCharsDH->trigger();
    }
}

} // namespace tickertape
