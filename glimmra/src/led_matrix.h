#pragma once

#include "led_text_lines.h"
#include <Glimmra/charset.h>
#include <Glimmra/color.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace glimmra {

// Division rounding towards minus infinity, for cells and pixels left of or above 0.
inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// One LED's state: lit or unlit, visible or hidden, optionally with own colours.
struct Led {
    bool lit = false;
    bool visible = true;
    bool ownBack = false;
    bool ownBorder = false;
    glimmra::Color back = 0;
    glimmra::Color border = 0;
};

// The grid of LEDs and the text printed into it, without any drawing. Off the grid
// every setter does nothing; the getters of the widget answer for it there.
class LedMatrix {
public:
    using Color = glimmra::Color;

    // Told of every change a picture of the grid must follow.
    class Observer {
    public:
        virtual ~Observer() = default;
        // The LED at (x, y) looks different.
        virtual void ledChanged(int x, int y) = 0;
        // The LEDs (x + k, y) look different, for each bit k set in mask.
        virtual void rowChanged(int y, int x, std::uint32_t mask) {
            for (int k = 0; mask != 0; ++k, mask >>= 1) {
                if ((mask & 1u) != 0) {
                    ledChanged(x + k, y);
                }
            }
        }
        // Every LED may look different, or the grid has another size.
        virtual void allChanged() = 0;
    };

    static constexpr int maxSide = 1024;
    static constexpr int glyphWidth = 6;
    static constexpr int glyphHeight = 8;

    LedMatrix();
    void setObserver(Observer* observer) { observer_ = observer; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Clamped to 1..maxSide; the LEDs inside both sizes keep their state.
    void resize(int columns, int rows);

    bool onGrid(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }
    // Only on the grid.
    const Led& at(int x, int y) const { return leds_[index(x, y)]; }

    void setLit(int x, int y, bool lit);
    void setAllLit(bool lit);
    void setOwnBack(int x, int y, Color c);
    void setOwnBorder(int x, int y, Color c);
    void setVisible(int x, int y, bool visible);
    // Every LED unlit, own colours dropped; visibility stays.
    void clear();
    // The pattern, own colours included, one LED that way; wrapping or leaving the freed
    // edge unlit. Visibility belongs to the place and stays where it is.
    void shift(int dx, int dy, bool wrap);

    Charset& charset() { return charset_; }
    const Charset& charset() const { return charset_; }
    bool doubleWidth() const { return doubleWidth_; }
    void setDoubleWidth(bool on) { doubleWidth_ = on; }
    bool doubleHeight() const { return doubleHeight_; }
    void setDoubleHeight(bool on) { doubleHeight_ = on; }
    bool inverted() const { return inverted_; }
    void setInverted(bool on) { inverted_ = on; }

    // Text in 6 x 8 cells (12 wide, 16 high when doubled) from the cell whose top-left
    // LED is (x, y), one cell per character. A cell that would start right of the last
    // column goes on at column 0 one text line lower; cells off the grid are clipped.
    void printText(int x, int y, const QString& text);
    // One glyph, every LED of its cell on the grid lit or unlit; codes outside 0-255
    // do nothing.
    void printChar(int x, int y, int code);
    // What the printed characters still read as.
    const LedTextLines& textLines() const { return text_; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * columns_ + x; }
    Led& ledAt(int x, int y) { return leds_[index(x, y)]; }
    void changed(int x, int y) {
        text_.ledChanged(x, y);
        if (observer_) {
            observer_->ledChanged(x, y);
        }
    }
    void allChanged();
    const QByteArray& codesOf(const QString& text);

    int columns_ = 6;
    int rows_ = 8;
    std::vector<Led> leds_;
    Observer* observer_ = nullptr;

    Charset charset_;
    bool doubleWidth_ = false;
    bool doubleHeight_ = false;
    bool inverted_ = false;
    // The last text printed and its codes: the ticker prints one long text at every tick.
    QString lastText_;
    QByteArray lastCodes_;
    LedTextLines text_;
};

} // namespace glimmra
