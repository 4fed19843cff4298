#include "Glimmra/LedFrame.h"

#include "frame_mapper.h"

#include <Glimmra/color.h>
#include <Glimmra/usrGlimmra.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace glimmra {

namespace {

struct Rgb {
    char r, g, b;
};

Rgb rgbOf(Color value) {
    if (value & systemColorFlag) {
        const QColor c = toQColor(value);
        return {static_cast<char>(c.red()), static_cast<char>(c.green()),
                static_cast<char>(c.blue())};
    }
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
            static_cast<char>((value >> 16) & 0xFF)};
}

} // namespace

QByteArray captureFrame(const usrGlimmra& widget) {
    const int columns = widget.Columns();
    const int rows = widget.Rows();
    QByteArray frame(qsizetype(columns) * rows * 3, Qt::Uninitialized);
    char* out = frame.data();
    // The two shared colours once a frame: a system colour costs a palette lookup.
    const Rgb lit = rgbOf(widget.LedHighBackColor());
    const Color unlitValue = widget.LedLoBackColor();
    const Rgb unlit = rgbOf(unlitValue);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            Rgb c{0, 0, 0};
            if (widget.GetLedVisible(x, y)) {
                if (widget.GetLed(x, y)) {
                    c = lit;
                } else {
                    const Color own = widget.GetLedBackColor(x, y);
                    c = own == unlitValue ? unlit : rgbOf(own);
                }
            }
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
        }
    }
    return frame;
}

FrameMapper::FrameMapper(const LedMapping& mapping) : mapping_(mapping) {
    const double gamma = std::clamp(mapping.gamma, 0.1, 5.0);
    const double scale = std::clamp(mapping.brightness, 0, 100) / 100.0;
    for (int v = 0; v < 256; ++v) {
        const double g = gamma == 1.0 ? v / 255.0 : std::pow(v / 255.0, gamma);
        const auto out = static_cast<unsigned char>(std::lround(255.0 * g * scale));
        level_[static_cast<std::size_t>(v)] = static_cast<char>(out);
        identity_ = identity_ && out == v;
    }
    identity_ =
        identity_ && mapping.layout == LedLayout::Rows && mapping.origin == LedOrigin::TopLeft;
}

QByteArray FrameMapper::map(const QByteArray& rgb, int columns, int rows) const {
    if (columns <= 0 || rows <= 0 || rgb.size() != qsizetype(columns) * rows * 3) {
        return {};
    }
    if (identity_) {
        return rgb;
    }
    const bool fromRight =
        mapping_.origin == LedOrigin::TopRight || mapping_.origin == LedOrigin::BottomRight;
    const bool fromBottom =
        mapping_.origin == LedOrigin::BottomLeft || mapping_.origin == LedOrigin::BottomRight;
    QByteArray out(rgb.size(), Qt::Uninitialized);
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(rgb.constData());
    for (int chainRow = 0; chainRow < rows; ++chainRow) {
        const int y = fromBottom ? rows - 1 - chainRow : chainRow;
        // The first row runs away from the origin's side; a serpentine turns at each end.
        const bool reversed =
            fromRight != (mapping_.layout == LedLayout::Serpentine && (chainRow % 2) == 1);
        for (int i = 0; i < columns; ++i) {
            const int x = reversed ? columns - 1 - i : i;
            const unsigned char* p = in + (qsizetype(y) * columns + x) * 3;
            *o++ = level_[p[0]];
            *o++ = level_[p[1]];
            *o++ = level_[p[2]];
        }
    }
    return out;
}

QByteArray mapFrame(const QByteArray& rgb, int columns, int rows, const LedMapping& mapping) {
    return FrameMapper(mapping).map(rgb, columns, rows);
}

} // namespace glimmra
