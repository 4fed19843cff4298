#pragma once

#include <Glimmra/color.h>

#include <QPointF>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <utility>

namespace glimmra {

// How the LEDs look, apart from each one's state and own colours.
struct LedLook {
    glimmra::Color backColor = 0x000000;
    glimmra::Color highBack = 0x0000FF;
    glimmra::Color highBorder = 0xC0C0FF;
    glimmra::Color loBack = 0x000040;
    glimmra::Color loBorder = 0x000000;
    int shape = 2;       // 0 rectangle filling its cell, 1 square, 2 oval, 3 circle
    int appearance = 0;  // 1 a sunken 3D frame, 0 flat
    int borderStyle = 1; // 1 a frame line, 0 none
    int drawWidth = 1;   // rim width in pixels
    bool operator==(const LedLook&) const = default;
};

// The look's numbers as every surface keeps them: a shape of 0 to 3, a frame look and
// line of 0 or 1, a rim of 1 to 100 pixels.
inline int validShape(int shape) {
    return shape < 0 ? 0 : (shape > 3 ? 3 : shape);
}
inline int validFlag(int value) {
    return value ? 1 : 0;
}
inline int validDrawWidth(int width) {
    return width < 1 ? 1 : (width > 100 ? 100 : width);
}

// The frame's width in logical pixels on each side.
int frameWidth(const LedLook& look);
// A surface's comfortable size in logical pixels, frame included: eight pixels a LED,
// less where that would make a grid wider or higher than a screen, never less than one.
QSize comfortableSize(int columns, int rows, const LedLook& look);

// Where the LEDs lie along one axis, in device pixels. The cells tile the grid,
// their sizes differing by one pixel at most. Shapes with a gap draw a body of one
// size in every cell, so that bodies are alike and gaps differ by a pixel at most;
// below four pixels a LED, where a gap of two pixels beside one of one reads as
// pairs of LEDs, the gap is the same in every cell and the bodies differ instead.
// With fewer pixels than LEDs each pixel stands for the LEDs it covers.
struct LedAxis {
    int origin = 0;
    int length = 0;
    int count = 1;
    int body = 0;  // the body's length; 0: the body is its cell
    int inset = 0; // where the body starts in its cell
    int gap = 0;   // if not 0, the gap in every cell, the body taking the rest
    bool thumbnail() const { return length < count; }
    int cellStart(int i) const {
        return origin + static_cast<int>(static_cast<std::int64_t>(i) * length / count);
    }
    int cellEnd(int i) const { return cellStart(i + 1); }
    int spriteStart(int i) const { return cellStart(i) + (body ? inset : 0); }
    int spriteLength(int i) const {
        if (!body) {
            return cellEnd(i) - cellStart(i);
        }
        return gap ? cellEnd(i) - cellStart(i) - gap : body;
    }
    // The pixels an LED shows on, first and last.
    std::pair<int, int> pixelsOf(int i) const;
    // The LEDs a pixel of the grid shows, first and last.
    std::pair<int, int> ledsAt(int pixel) const;
    // The LED whose cell holds the pixel; off the grid beyond either end.
    std::int64_t indexAt(std::int64_t pixel) const;
};

// The places of the frame, the cells and the LEDs in device pixels, for one size and
// density of a surface, whatever draws it.
struct LedLayout {
    qreal dpr = 1;
    QSize device;
    int frame = 0;
    LedAxis columns;
    LedAxis rows;

    // The layout of a grid of columns x rows on a surface of this many device pixels.
    static LedLayout make(const QSize& device, qreal dpr, const LedLook& look, int columns,
                          int rows);

    bool thumbnail() const { return columns.thumbnail() || rows.thumbnail(); }
    bool empty() const { return columns.length <= 0 || rows.length <= 0; }
    // What an LED owns on the screen: its cell, or the pixels that show it.
    QRect cell(int x, int y) const;
    // Where its body is drawn.
    QRect sprite(int x, int y) const;
    // The LED column and row under a point in logical coordinates, whole numbers; off
    // the grid beyond it.
    QPointF ledAt(const QPointF& pos) const;
};

} // namespace glimmra
