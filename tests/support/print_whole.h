#pragma once

// A text printed the way a widget would without any shortcut: every cell of it that
// touches the grid, glyph by glyph with PrintChar. A scrolling display compared with a
// twin that prints so must show exactly the same.
#include <Glimmra/codepage.h>
#include <Glimmra/usrGlimmra.h>

#include <QImage>
#include <QPixmap>

namespace testsupport {

// Only for a text whose line wraps nothing onto the grid.
inline void printWhole(usrGlimmra& w, int x, int y, const QString& text) {
    const QByteArray codes = glimmra::toCp1252(text);
    const int cw = w.DoubleWidth() ? 12 : 6;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const qint64 left = x + i * cw;
        if (left + cw > 0 && left < w.Columns()) {
            w.PrintChar(static_cast<int>(left), y, static_cast<unsigned char>(codes[i]));
        }
    }
}

// The LEDs as rows of '#' and '.'.
inline QString ledPattern(const usrGlimmra& w) {
    QString out;
    for (int y = 0; y < w.Rows(); ++y) {
        for (int x = 0; x < w.Columns(); ++x) {
            out += w.GetLed(x, y) ? u'#' : u'.';
        }
        out += u'\n';
    }
    return out;
}

// A grab's pixels, in device pixels.
inline QImage devicePixels(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace testsupport
