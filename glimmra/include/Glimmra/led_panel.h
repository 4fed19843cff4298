#pragma once

#include <Glimmra/charset.h>
#include <Glimmra/color.h>
#include <Glimmra/glimmra_export.h>

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

/// @file led_panel.h
/// The LEDs, their text and their picture without a widget: glimmra::LedPanel.

namespace glimmra {

class LedPanelPrivate;

/// The LED grid of usrGlimmra, its character set, text and picture, for a surface that
/// is not a QWidget (the Qt Quick item LedMatrix of the QML module Glimmra). It keeps
/// the same rules as the widget: the same defaults, the same answers off the grid, the
/// same printing of text, and the same pixels for the same size and density.
///
/// The picture is an image in device pixels, drawn LED by LED as they change: render()
/// brings it up to date and answers what it drew. The change handler hears of the first
/// change after each render(), so that a surface asks for one repaint per frame.
class GLIMMRA_EXPORT LedPanel {
public:
    /// A colour value, 0x00BBGGRR, or a system colour (see glimmra::Color).
    using Color = glimmra::Color;

    /// 6 by 8 unlit LEDs, the built-in character set and the widget's default look.
    LedPanel();
    ~LedPanel();
    LedPanel(const LedPanel&) = delete;
    LedPanel& operator=(const LedPanel&) = delete;

    /// Called when the picture needs render() again; at most once between two renders.
    void setChangeHandler(std::function<void()> handler);

    // Each setter answers whether the value changed; values are cut as the widget's.
    /// The number of LED columns, 1 to usrGlimmra::maxDimension.
    int columns() const;
    /// The number of LED rows, 1 to usrGlimmra::maxDimension.
    int rows() const;
    /// As usrGlimmra::SetColumns(); answers whether the number changed.
    bool setColumns(int columns);
    /// As usrGlimmra::SetRows(); answers whether the number changed.
    bool setRows(int rows);

    /// The colour around and between the LEDs; default 0x000000.
    Color backColor() const;
    /// Sets backColor(); answers whether it changed.
    bool setBackColor(Color c);
    /// The inside of a lit LED; default 0x0000FF (red).
    Color ledHighBackColor() const;
    /// Sets ledHighBackColor(); answers whether it changed.
    bool setLedHighBackColor(Color c);
    /// The rim of a lit LED.
    Color ledHighBorderColor() const;
    /// Sets ledHighBorderColor(); answers whether it changed.
    bool setLedHighBorderColor(Color c);
    /// The inside of an unlit LED.
    Color ledLoBackColor() const;
    /// Sets ledLoBackColor(); answers whether it changed.
    bool setLedLoBackColor(Color c);
    /// The rim of an unlit LED.
    Color ledLoBorderColor() const;
    /// Sets ledLoBorderColor(); answers whether it changed.
    bool setLedLoBorderColor(Color c);
    /// 0 rectangle, 1 square, 2 oval (the default), 3 circle.
    int shape() const;
    /// Sets shape(), cut to 0 to 3; answers whether it changed.
    bool setShape(int shape);
    /// 1 a sunken frame, 0 flat (the default).
    int appearance() const;
    /// Sets appearance(); any value but 0 counts as 1. Answers whether it changed.
    bool setAppearance(int appearance);
    /// 1 a frame line (the default), 0 none.
    int borderStyle() const;
    /// Sets borderStyle(); any value but 0 counts as 1. Answers whether it changed.
    bool setBorderStyle(int style);
    /// The rim width in logical pixels; default 1.
    int drawWidth() const;
    /// Sets drawWidth(), cut to 1 to 100; answers whether it changed.
    bool setDrawWidth(int width);
    /// The frame's width in logical pixels on each side.
    int frameWidth() const;
    /// The size at a comfortable 8 pixels a LED, as usrGlimmra::sizeHint().
    QSize sizeHint() const;

    /// Later text twice as wide.
    bool doubleWidth() const;
    /// Sets doubleWidth(); answers whether it changed.
    bool setDoubleWidth(bool on);
    /// Later text twice as high.
    bool doubleHeight() const;
    /// Sets doubleHeight(); answers whether it changed.
    bool setDoubleHeight(bool on);
    /// Later text inverted.
    bool inverted() const;
    /// Sets inverted(); answers whether it changed.
    bool setInverted(bool on);
    /// As usrGlimmra::PrintText().
    void printText(int x, int y, const QString& text);
    /// As usrGlimmra::PrintChar().
    void printChar(int x, int y, int code);
    /// Replaces glyph @p code (0 to 255; any other code does nothing).
    void defineChar(int code, const Glyph& glyph);
    /// The glyph of a code; blank outside 0 to 255.
    Glyph glyph(int code) const;
    /// The whole character set in use.
    const Charset& charset() const;
    /// As usrGlimmra::LoadCharset().
    CharsetResult loadCharset(const QString& fileName);
    /// As usrGlimmra::SaveCharset().
    CharsetResult saveCharset(const QString& fileName) const;
    /// What the printed characters read as, one entry a text line; see
    /// usrGlimmra::TextLines().
    QStringList textLines() const;
    /// Counts the changes of textLines().
    quint64 textRevision() const;
    /// Where the characters of textLines() stand, as usrGlimmra::TextCells(): for each
    /// line, for each character, the LEDs of its cell as column, row, width and height.
    QList<QList<QRect>> textCells() const;

    // Off the grid a getter answers unlit, hidden and colour 0, and a setter does nothing.
    /// Lights or unlights one LED.
    void setLed(int x, int y, bool on);
    /// Whether an LED is lit.
    bool led(int x, int y) const;
    /// Inverts an LED and answers its new state.
    bool toggleLed(int x, int y);
    /// Lights or unlights every LED.
    void setAllLeds(bool on);
    /// Unlights every LED and drops all own colours.
    void clear();
    /// Gives an LED its own inside colour, shown while it is unlit.
    void setLedBackColor(int x, int y, Color c);
    /// Gives an LED its own rim colour, shown while it is unlit.
    void setLedBorderColor(int x, int y, Color c);
    /// An LED's own inside colour, else ledLoBackColor().
    Color ledBackColor(int x, int y) const;
    /// An LED's own rim colour, else ledLoBorderColor().
    Color ledBorderColor(int x, int y) const;
    /// Shows or hides an LED.
    void setLedVisible(int x, int y, bool visible);
    /// Whether an LED is visible.
    bool ledVisible(int x, int y) const;
    /// Moves the pattern by one LED (dx, dy each -1, 0 or 1), wrapping what leaves one
    /// edge round to the other or leaving the freed edge unlit.
    void shift(int dx, int dy, bool wrap);

    /// The surface's size in logical pixels and its device pixel ratio.
    void setSize(const QSize& logical, qreal devicePixelRatio);
    /// Draws every LED again, as after a change of the system colours.
    void redraw();
    /// Draws what changed since the last call into image(); answers the device
    /// rectangles drawn, none when nothing changed.
    QList<QRect> render();
    /// The picture in device pixels, as of the last render(); null while the surface
    /// is empty or larger than 8192 x 8192 pixels.
    const QImage& image() const;
    /// An LED's cell in logical coordinates, as it is drawn.
    QRect ledRect(int x, int y) const;
    /// The LED column and row under a point in logical coordinates, whole numbers; off
    /// the grid beyond it.
    QPointF ledAt(const QPointF& pos) const;

private:
    std::unique_ptr<LedPanelPrivate> d_;
};

} // namespace glimmra
