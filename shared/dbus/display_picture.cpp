#include "display_picture.h"

#include "platform/file_save.h"
#include <Glimmra/file_access.h>
#include <Glimmra/usrGlimmra.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPixmap>

namespace glimmradbus {

namespace {

// The widget keeps 0x00BBGGRR; callers get the usual 0xRRGGBB.
uint toRgb(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

} // namespace

QList<uint> displayPicture(const usrGlimmra& display) {
    QList<uint> colours;
    colours.reserve(qsizetype(display.Columns()) * display.Rows());
    for (int y = 0; y < display.Rows(); ++y) {
        for (int x = 0; x < display.Columns(); ++x) {
            std::uint32_t c = display.BackColor();
            if (display.GetLedVisible(x, y)) {
                c = display.GetLed(x, y) ? display.LedHighBackColor()
                                         : display.GetLedBackColor(x, y);
            }
            colours.append(toRgb(c));
        }
    }
    return colours;
}

QString displayText(const usrGlimmra& display) {
    return display.TextLines().join(QLatin1Char('\n'));
}

QString saveDisplayImage(usrGlimmra& display, const QString& path) {
    const QString file = QDir::toNativeSeparators(path);
    if (path.isEmpty()) {
        return QStringLiteral("Es wurde kein Dateiname angegeben.");
    }
    // The program's working folder means nothing to a caller on the bus.
    if (QDir::isRelativePath(path)) {
        return QStringLiteral("Der Pfad „%1“ ist kein absoluter Pfad.").arg(file);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!display.grab().toImage().save(&buffer, "PNG")) {
        return glimmra::cannotWriteMessage(file,
                                           QStringLiteral("Das Bild kann nicht erzeugt werden."));
    }
    if (const QString reason = platform::saveFile(path, bytes); !reason.isEmpty()) {
        return glimmra::cannotWriteMessage(file, reason);
    }
    return {};
}

} // namespace glimmradbus
