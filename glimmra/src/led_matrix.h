#pragma once

#include "led_text_lines.h"
#include <Glimmra/charset.h>
#include <Glimmra/color.h>

#include <QByteArray>
#include <QString>
#include <bit>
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
        // The LEDs of rows y0 to y1 - 1 whose bits are set look different: each row is
        // wordsPerRow words, bit k of word w standing for column 64 w + k.
        virtual void bitsChanged(int y0, int y1, const std::uint64_t* changed, int wordsPerRow) {
            for (int y = y0; y < y1; ++y) {
                for (int w = 0; w < wordsPerRow; ++w) {
                    for (std::uint64_t bits = *changed++; bits != 0; bits &= bits - 1) {
                        ledChanged(64 * w + std::countr_zero(bits), y);
                    }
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
    Led at(int x, int y) const {
        Led led = leds_[index(x, y)];
        led.lit = lit(x, y);
        return led;
    }
    bool lit(int x, int y) const { return ((lit_[bitWord(x, y)] >> (x & 63)) & 1u) != 0; }

    // What the widget's getters answer: unlit, hidden and no colour off the grid; an
    // LED without own colours answers the look's unlit ones.
    bool litAt(int x, int y) const { return onGrid(x, y) && lit(x, y); }
    bool visibleAt(int x, int y) const { return onGrid(x, y) && leds_[index(x, y)].visible; }
    Color backAt(int x, int y, Color unlit) const {
        if (!onGrid(x, y)) {
            return 0;
        }
        const Led& led = leds_[index(x, y)];
        return led.ownBack ? led.back : unlit;
    }
    Color borderAt(int x, int y, Color unlit) const {
        if (!onGrid(x, y)) {
            return 0;
        }
        const Led& led = leds_[index(x, y)];
        return led.ownBorder ? led.border : unlit;
    }
    // Inverts an LED; answers its new state, false off the grid.
    bool toggle(int x, int y) {
        if (!onGrid(x, y)) {
            return false;
        }
        setLit(x, y, !lit(x, y));
        return lit(x, y);
    }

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

    // Whoever may change a glyph asks for the set this way.
    Charset& charset() {
        forgetPrint();
        return charset_;
    }
    const Charset& charset() const { return charset_; }
    bool doubleWidth() const { return doubleWidth_; }
    void setDoubleWidth(bool on) {
        forgetPrint();
        doubleWidth_ = on;
    }
    bool doubleHeight() const { return doubleHeight_; }
    void setDoubleHeight(bool on) {
        forgetPrint();
        doubleHeight_ = on;
    }
    bool inverted() const { return inverted_; }
    void setInverted(bool on) {
        forgetPrint();
        inverted_ = on;
    }

    // Text in 6 x 8 cells (12 wide, 16 high when doubled) from the cell whose top-left
    // LED is (x, y), one cell per character. A cell that would start right of the last
    // column goes on at column 0 one text line lower; cells off the grid are clipped.
    // The same text again one column left of where it was last printed, with nothing
    // else changed since, moves what it showed and prints only the column that enters.
    void printText(int x, int y, const QString& text);
    // One glyph, every LED of its cell on the grid lit or unlit; codes outside 0-255
    // do nothing.
    void printChar(int x, int y, int code) {
        forgetPrint();
        printCell(x, y, code);
    }
    // What the printed characters still read as.
    const LedTextLines& textLines() const { return text_; }

private:
    // Where the last text was printed, while the grid still shows just what it printed.
    struct LastPrint {
        bool valid = false;
        int x = 0;
        int y = 0;
        bool doubleWidth = false;
        bool doubleHeight = false;
        bool inverted = false;
    };

    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * columns_ + x; }
    std::size_t bitWord(int x, int y) const {
        return static_cast<std::size_t>(y) * wordsPerRow_ + static_cast<std::size_t>(x >> 6);
    }
    Led& ledAt(int x, int y) { return leds_[index(x, y)]; }
    // Sets the LED's bit; answers whether it changed.
    bool putLit(int x, int y, bool on) {
        std::uint64_t& word = lit_[bitWord(x, y)];
        const std::uint64_t bit = std::uint64_t{1} << (x & 63);
        const bool was = (word & bit) != 0;
        word = on ? (word | bit) : (word & ~bit);
        return was != on;
    }
    void changed(int x, int y) {
        forgetPrint();
        text_.ledChanged(x, y);
        if (observer_) {
            observer_->ledChanged(x, y);
        }
    }
    void allChanged();
    void forgetPrint() { lastPrint_.valid = false; }
    void printCell(int x, int y, int code);
    // The codes of the text; `same` tells whether it is the text printed last.
    const QByteArray& codesOf(const QString& text, bool& same);
    void printAll(int x, int y, const QByteArray& codes);
    // printText's step for a text one column left of its last print; false where it
    // does not apply.
    bool scrollPrint(int x, int y, const QByteArray& codes);

    int columns_ = 6;
    int rows_ = 8;
    // Each LED's visibility and own colours; its lit state is a bit in lit_, a row of
    // wordsPerRow_ words each, so that a text moves by a column with a few word shifts.
    std::vector<Led> leds_;
    int wordsPerRow_ = 1;
    std::vector<std::uint64_t> lit_;
    std::vector<std::uint64_t> changedBits_;
    Observer* observer_ = nullptr;
    LastPrint lastPrint_;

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
