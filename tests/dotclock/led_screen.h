#pragma once

#include <Glimmra/charset.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace clocktest {

// The LEDs of a widget read off a screenshot by the colour at each LED's centre.
class ScreenLeds {
public:
    // `area` is the widget on the screen, `frame` its frame line in pixels; the LEDs
    // spread evenly over the rest, as the widget lays them out.
    ScreenLeds(const QImage& shot, const QRect& area, int columns, int rows, int frame)
        : columns_(columns), rows_(rows), centres_(static_cast<std::size_t>(columns * rows)) {
        const QRect grid = area.adjusted(frame, frame, -frame, -frame);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const int x0 = x * grid.width() / columns;
                const int x1 = (x + 1) * grid.width() / columns;
                const int y0 = y * grid.height() / rows;
                const int y1 = (y + 1) * grid.height() / rows;
                const QPoint c(grid.left() + (x0 + x1) / 2, grid.top() + (y0 + y1) / 2);
                centres_[index(x, y)] =
                    shot.rect().contains(c) ? shot.pixel(c) & 0xFFFFFF : QRgb(0);
            }
        }
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    QRgb centre(int x, int y) const { return centres_[index(x, y)]; }

    // Lit where the centre is nearer the lit colour than the unlit one.
    bool lit(int x, int y, QRgb litColor, QRgb unlitColor) const {
        const QRgb c = centre(x, y);
        return distance(c, litColor) < distance(c, unlitColor);
    }

    int count(QRgb color) const {
        int n = 0;
        for (QRgb c : centres_) {
            n += c == color ? 1 : 0;
        }
        return n;
    }

    // The character whose glyph rows 0..6 match the cell at (x, y), or '?'.
    QChar charAt(int x, int y, QRgb litColor, QRgb unlitColor, const QString& candidates) const {
        const glimmra::Charset& set = glimmra::Charset::builtin();
        for (QChar ch : candidates) {
            const glimmra::Glyph& g = set.glyph(ch.unicode());
            bool same = true;
            for (int col = 0; col < 6 && same; ++col) {
                for (int row = 0; row < 7 && same; ++row) {
                    const bool want = (g[static_cast<std::size_t>(col)] >> row) & 1;
                    same = want == lit(x + col, y + row, litColor, unlitColor);
                }
            }
            if (same) {
                return ch;
            }
        }
        return u'?';
    }

    QString textAt(int x, int y, int length, QRgb litColor, QRgb unlitColor,
                   const QString& candidates) const {
        QString out;
        for (int i = 0; i < length; ++i) {
            out += charAt(x + 6 * i, y, litColor, unlitColor, candidates);
        }
        return out;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * columns_ + x); }
    static int distance(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    }

    int columns_;
    int rows_;
    std::vector<QRgb> centres_;
};

// Pixels of exactly one colour inside a rectangle.
inline int countPixels(const QImage& shot, const QRect& area, QRgb color) {
    int n = 0;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            n += (shot.pixel(x, y) & 0xFFFFFF) == color ? 1 : 0;
        }
    }
    return n;
}

// Pixels of a yellow the rims show, antialiased towards the background as they are.
inline int countYellowish(const QImage& shot, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            n += qRed(c) >= 160 && qGreen(c) >= 200 && qBlue(c) <= 80 ? 1 : 0;
        }
    }
    return n;
}

// Seconds from b to a on a 24-hour dial, in -43200..43199.
inline int secondsApart(int a, int b) {
    int d = (a - b) % 86400;
    if (d >= 43200) {
        d -= 86400;
    } else if (d < -43200) {
        d += 86400;
    }
    return d;
}

} // namespace clocktest
