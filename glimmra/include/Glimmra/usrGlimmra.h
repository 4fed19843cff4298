#pragma once

#include <Glimmra/charset.h>
#include <Glimmra/color.h>
#include <Glimmra/glimmra_export.h>
#include <Glimmra/glimmra_version.h>

#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class usrGlimmraPrivate;

/// @file usrGlimmra.h
/// The LED dot-matrix widget usrGlimmra.

/// An LED dot-matrix display: a grid of Columns() by Rows() LEDs, each lit or unlit,
/// visible or hidden, optionally with its own colours, and text in cells of 6 by 8
/// LEDs in the widget's character set.
///
/// Column X counts from 0 at the left, row Y from 0 at the top. No call ever fails:
/// off the grid every getter answers unlit, hidden and colour 0, and every setter
/// does nothing. Each LED is drawn when it changes; a change repaints only its own
/// rectangle. Colours are glimmra::Color values (0x00BBGGRR).
///
/// Every property has a getter named after it and a setter named Set + name, and is a
/// Q_PROPERTY under its own name with a NOTIFY signal (name + Changed), so that Qt
/// Designer, QUiLoader and ApplyDesign() set it and bindings follow it. To a property
/// editor the colours are QColor values and Shape, Appearance, BorderStyle and
/// MousePointer named choices; the getters and setters keep glimmra::Color values and
/// numbers. A new widget has 6 by 8 unlit LEDs, the built-in character set
/// (glimmra::Charset::builtin()) and the defaults each property names.
///
/// The actions on the LEDs (PrintText(), PrintChar(), SetLed(), ToggleLed(),
/// SetAllLeds(), Clear() and the Move and Rotate calls) are slots, and GetLed() and
/// GetLedVisible() invokable, so that a string-based connect, QMetaObject::invokeMethod()
/// or a scripting layer reaches them by name.
///
/// The widget paints every pixel of itself in its own colours: style sheets do not
/// apply to it, so that a program's look (BackColor() and the LED colours, set in code
/// or by a form) stays what it set whatever style sheet the application or a parent
/// carries. A background that follows the palette is a system colour such as
/// 0x8000000F, the palette's button colour.
class GLIMMRA_EXPORT usrGlimmra : public QWidget {
    Q_OBJECT
    /// The number of LED columns; see Columns().
    Q_PROPERTY(int Columns READ Columns WRITE setColumns NOTIFY ColumnsChanged)
    /// The number of LED rows; see Rows().
    Q_PROPERTY(int Rows READ Rows WRITE setRows NOTIFY RowsChanged)
    // The colours appear as QColor, so that property editors offer a colour picker; the
    // C++ API keeps glimmra::Color values.
    /// The colour around and between the LEDs; see BackColor().
    Q_PROPERTY(QColor BackColor READ backColorProperty WRITE setBackColor NOTIFY BackColorChanged)
    /// The inside of a lit LED; see LedHighBackColor().
    Q_PROPERTY(QColor LedHighBackColor READ ledHighBackColorProperty WRITE setLedHighBackColor
                   NOTIFY LedHighBackColorChanged)
    /// The rim of a lit LED; see LedHighBorderColor().
    Q_PROPERTY(QColor LedHighBorderColor READ ledHighBorderColorProperty WRITE setLedHighBorderColor
                   NOTIFY LedHighBorderColorChanged)
    /// The inside of an unlit LED; see LedLoBackColor().
    Q_PROPERTY(QColor LedLoBackColor READ ledLoBackColorProperty WRITE setLedLoBackColor NOTIFY
                   LedLoBackColorChanged)
    /// The rim of an unlit LED; see LedLoBorderColor().
    Q_PROPERTY(QColor LedLoBorderColor READ ledLoBorderColorProperty WRITE setLedLoBorderColor
                   NOTIFY LedLoBorderColorChanged)
    /// The LED shape; see Shape().
    Q_PROPERTY(LedShape Shape READ shapeProperty WRITE setShape NOTIFY ShapeChanged)
    /// Flat or a sunken frame; see Appearance().
    Q_PROPERTY(
        FrameLook Appearance READ appearanceProperty WRITE setAppearance NOTIFY AppearanceChanged)
    /// A frame line or none; see BorderStyle().
    Q_PROPERTY(FrameLine BorderStyle READ borderStyleProperty WRITE setBorderStyle NOTIFY
                   BorderStyleChanged)
    /// The rim width in pixels; see DrawWidth().
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth NOTIFY DrawWidthChanged)
    /// The mouse pointer over the widget; see MousePointer().
    Q_PROPERTY(Pointer MousePointer READ mousePointerProperty WRITE setMousePointer NOTIFY
                   MousePointerChanged)
    /// The picture of the custom mouse pointer; see MouseIcon().
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon NOTIFY MouseIconChanged)
    /// Later text twice as wide; see DoubleWidth().
    Q_PROPERTY(bool DoubleWidth READ DoubleWidth WRITE setDoubleWidth NOTIFY DoubleWidthChanged)
    /// Later text twice as high; see DoubleHeight().
    Q_PROPERTY(bool DoubleHeight READ DoubleHeight WRITE setDoubleHeight NOTIFY DoubleHeightChanged)
    /// Later text inverted; see Inverted().
    Q_PROPERTY(bool Inverted READ Inverted WRITE setInverted NOTIFY InvertedChanged)

public:
    /// A colour value, 0x00BBGGRR, or a system colour (see glimmra::Color).
    using Color = glimmra::Color;

    /// The LED shapes of Shape().
    enum LedShape {
        Rectangle = 0, ///< A rectangle filling its cell; the LEDs tile the grid.
        Square = 1,    ///< A square in the middle of its cell.
        Oval = 2,      ///< An ellipse filling its cell but for the gap.
        Circle = 3     ///< A circle in the middle of its cell.
    };
    Q_ENUM(LedShape)
    /// The frame looks of Appearance().
    enum FrameLook {
        Flat = 0,  ///< The frame line, if any, is flat.
        Sunken = 1 ///< A sunken 3D frame, two pixels wide.
    };
    Q_ENUM(FrameLook)
    /// The frame lines of BorderStyle().
    enum FrameLine {
        NoFrame = 0,   ///< No frame: the LEDs reach the widget's edges.
        SingleLine = 1 ///< A frame line around the grid.
    };
    Q_ENUM(FrameLine)
    /// The mouse pointers of MousePointer().
    enum Pointer {
        DefaultPointer = 0, ///< The pointer of the widget's parent, normally the arrow.
        CrossPointer = 2,   ///< A cross hair.
        CustomPointer = 99  ///< The picture MouseIcon(); the default pointer without one.
    };
    Q_ENUM(Pointer)

    /// The most columns or rows a widget has; larger values are cut to it.
    static constexpr int maxDimension = 1024;

    /// A widget of 6 by 8 unlit LEDs with the built-in character set and the
    /// default look.
    explicit usrGlimmra(QWidget* parent = nullptr);
    ~usrGlimmra() override;

    /// Sets properties by their design keys ("columns", "ledhighbackcolor", ...),
    /// matched case-insensitively onto the property names, those of a subclass
    /// included. Colours may be given as glimmra::Color numbers or as QColor. Unknown
    /// keys are ignored.
    void ApplyDesign(const QVariantMap& design);

    /// The number of LED columns. Default 6.
    int Columns() const;
    /// Sets the number of columns, 1 to maxDimension; the LEDs that stay keep their
    /// state and colours, new ones are unlit.
    void SetColumns(int columns);
    /// The number of LED rows. Default 8.
    int Rows() const;
    /// Sets the number of rows, 1 to maxDimension, at any time; as SetColumns().
    void SetRows(int rows);

    /// The colour around and between the LEDs. Default 0x000000 (black).
    Color BackColor() const;
    /// Sets the background colour; shown at once.
    void SetBackColor(Color c);
    /// The inside of a lit LED. Default 0x0000FF (red).
    Color LedHighBackColor() const;
    /// Sets the inside colour of lit LEDs; shown at once.
    void SetLedHighBackColor(Color c);
    /// The rim of a lit LED. Default 0xC0C0FF (pale red).
    Color LedHighBorderColor() const;
    /// Sets the rim colour of lit LEDs; shown at once.
    void SetLedHighBorderColor(Color c);
    /// The inside of an unlit LED without its own colour. Default 0x000040 (dark red).
    Color LedLoBackColor() const;
    /// Sets the inside colour of unlit LEDs; shown at once.
    void SetLedLoBackColor(Color c);
    /// The rim of an unlit LED without its own colour. Default 0x000000 (black).
    Color LedLoBorderColor() const;
    /// Sets the rim colour of unlit LEDs; shown at once.
    void SetLedLoBorderColor(Color c);

    /// The LED shape: 0 a rectangle filling its cell, 1 a square, 2 an oval, 3 a
    /// circle. Default 2.
    int Shape() const;
    /// Sets the shape; values outside 0 to 3 are cut to that range.
    void SetShape(int shape);
    /// 1 a sunken 3D frame around the grid, 0 flat. Default 0.
    int Appearance() const;
    /// Sets the appearance; any value but 0 counts as 1.
    void SetAppearance(int appearance);
    /// 1 a single frame line around the grid, 0 none. Default 1.
    int BorderStyle() const;
    /// Sets the border style; any value but 0 counts as 1.
    void SetBorderStyle(int style);
    /// The width of each LED's rim in pixels. Default 1.
    int DrawWidth() const;
    /// Sets the rim width, cut to 1 to 100 pixels.
    void SetDrawWidth(int width);
    /// The mouse pointer over the widget: 0 the default one, 2 a cross, 99 the
    /// MouseIcon() picture. Default 0.
    int MousePointer() const;
    /// Sets the mouse pointer; any other value gives the default one, and MousePointer()
    /// then answers 0.
    void SetMousePointer(int pointer);
    /// The picture of the mouse pointer 99. Default none (a null pixmap).
    QPixmap MouseIcon() const;
    /// Sets the picture of the mouse pointer 99; a null pixmap gives the default one.
    void SetMouseIcon(const QPixmap& icon);

    /// Whether later text is drawn twice as wide, in cells of 12 columns. Default false.
    bool DoubleWidth() const;
    /// Sets double width for the text printed from now on.
    void SetDoubleWidth(bool on);
    /// Whether later text is drawn twice as high, in cells of 16 rows. Default false.
    bool DoubleHeight() const;
    /// Sets double height for the text printed from now on.
    void SetDoubleHeight(bool on);
    /// Whether later text is drawn inverted, its glyph LEDs unlit and the rest of
    /// each cell lit. Default false.
    bool Inverted() const;
    /// Sets inversion for the text printed from now on.
    void SetInverted(bool on);

    /// The left edge inside the parent, in twips (1/1440 inch; 15 twips a pixel).
    double Left() const;
    /// Moves the left edge to a place in twips; a value that is not a finite number
    /// changes nothing.
    void SetLeft(double twips);
    /// The top edge inside the parent, in twips.
    double Top() const;
    /// Moves the top edge to a place in twips; as SetLeft().
    void SetTop(double twips);
    /// The width in twips; the LEDs fill it.
    double Width() const;
    /// Sets the width in twips; negative values give 0, and a value that is not a
    /// finite number changes nothing.
    void SetWidth(double twips);
    /// The height in twips; the LEDs fill it.
    double Height() const;
    /// Sets the height in twips; as SetWidth().
    void SetHeight(double twips);

    /// Prints text in cells of 6 by 8 LEDs (12 wide, 16 high when doubled), the first
    /// cell's top-left LED at (x, y), which may be off the grid. Every LED of each
    /// cell on the grid is set lit or unlit. A cell that would start right of the last
    /// column goes on at column 0 one text line lower; cells off the grid are clipped.
    /// The text is taken in its composed form (NFC), one cell per character, each its
    /// Windows-1252 code; a character that the code page lacks prints as '?'.
    Q_SLOT void PrintText(int x, int y, const QString& text);
    /// Prints one glyph, all LEDs of its cell, its top-left LED at (x, y); a code
    /// outside 0 to 255 prints nothing.
    Q_SLOT void PrintChar(int x, int y, int code);
    /// Replaces glyph @p code (0 to 255; any other code does nothing) with six column
    /// bytes, b0 the leftmost; bit n of a byte is row n, bit 0 the top row.
    void DefineChar(int code, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                    std::uint8_t b4, std::uint8_t b5);
    /// The glyph of a code; a code outside 0 to 255 has none and answers a blank glyph.
    glimmra::Glyph GetChar(int code) const;
    /// The whole character set in use.
    const glimmra::Charset& GetCharset() const;
    /// Loads all 256 glyphs from a character-set file; on any failure the set in use
    /// stays as it was and the result says why. See glimmra::Charset::load().
    glimmra::CharsetResult LoadCharset(const QString& fileName);
    /// Saves all 256 glyphs to a character-set file, replacing it atomically.
    glimmra::CharsetResult SaveCharset(const QString& fileName) const;

    /// Lights (true) or unlights (false) one LED.
    Q_SLOT void SetLed(int x, int y, bool state);
    /// Whether an LED is lit; false off the grid.
    Q_INVOKABLE bool GetLed(int x, int y) const;
    /// Inverts an LED and returns its new state; false off the grid.
    Q_SLOT bool ToggleLed(int x, int y);
    /// Lights or unlights every LED.
    Q_SLOT void SetAllLeds(bool state);

    /// Gives an LED its own inside colour, shown while it is unlit.
    void SetLedBackColor(int x, int y, Color c);
    /// Gives an LED its own rim colour, shown while it is unlit.
    void SetLedBorderColor(int x, int y, Color c);
    /// The inside colour last given by SetLedBackColor(); an LED without one answers
    /// LedLoBackColor(), and 0 off the grid.
    Color GetLedBackColor(int x, int y) const;
    /// The rim colour last given by SetLedBorderColor(); an LED without one answers
    /// LedLoBorderColor(), and 0 off the grid.
    Color GetLedBorderColor(int x, int y) const;

    /// Shows or hides an LED; a hidden LED is not drawn but keeps its state. LEDs
    /// start visible.
    void SetLedVisible(int x, int y, bool visible);
    /// Whether an LED is visible; false off the grid.
    Q_INVOKABLE bool GetLedVisible(int x, int y) const;

    /// Unlights every LED and drops all own colours.
    Q_SLOT void Clear();

    /// Moves the pattern, own colours included, one row up; the top row comes in at
    /// the bottom.
    Q_SLOT void RotateUp();
    /// Moves the pattern one row down; the bottom row comes in at the top.
    Q_SLOT void RotateDown();
    /// Moves the pattern one column left; the left column comes in at the right.
    Q_SLOT void RotateLeft();
    /// Moves the pattern one column right; the right column comes in at the left.
    Q_SLOT void RotateRight();
    /// Moves the pattern, own colours included, one row up; the freed bottom row is
    /// unlit with no own colours.
    Q_SLOT void MoveUp();
    /// Moves the pattern one row down; the freed top row is unlit.
    Q_SLOT void MoveDown();
    /// Moves the pattern one column left; the freed right column is unlit.
    Q_SLOT void MoveLeft();
    /// Moves the pattern one column right; the freed left column is unlit.
    Q_SLOT void MoveRight();

    /// The rectangle of an LED in widget coordinates, as it is drawn.
    QRect LedRect(int x, int y) const;

    /// The text the widget shows, for assistive technology: one entry a text line, top
    /// to bottom. A line is the characters that PrintText() and PrintChar() printed in
    /// cells with the same top row, left to right, each kept while the LEDs of its cell
    /// stay as it left them; cells apart by one cell or more read as one blank.
    QStringList TextLines() const;
    /// Counts the changes of TextLines(), so that a reader can tell it changed.
    quint64 TextRevision() const;
    /// Where the characters of TextLines() stand: for each line, for each character,
    /// the LEDs of its cell as column, row, width and height; a blank between cells
    /// covers the gap.
    QList<QList<QRect>> TextCells() const;

    // The setters that forms compiled by uic and property editors call, one for each
    // property, with colours as QColor and the looks as named choices.
    /// As SetColumns(), for forms.
    void setColumns(int columns) { SetColumns(columns); }
    /// As SetRows(), for forms.
    void setRows(int rows) { SetRows(rows); }
    /// As SetBackColor(), for forms; an invalid colour gives black.
    void setBackColor(const QColor& c);
    /// As SetLedHighBackColor(), for forms; an invalid colour gives black.
    void setLedHighBackColor(const QColor& c);
    /// As SetLedHighBorderColor(), for forms; an invalid colour gives black.
    void setLedHighBorderColor(const QColor& c);
    /// As SetLedLoBackColor(), for forms; an invalid colour gives black.
    void setLedLoBackColor(const QColor& c);
    /// As SetLedLoBorderColor(), for forms; an invalid colour gives black.
    void setLedLoBorderColor(const QColor& c);
    /// As SetShape(), for forms.
    void setShape(LedShape shape) { SetShape(shape); }
    /// As SetAppearance(), for forms.
    void setAppearance(FrameLook appearance) { SetAppearance(appearance); }
    /// As SetBorderStyle(), for forms.
    void setBorderStyle(FrameLine style) { SetBorderStyle(style); }
    /// As SetDrawWidth(), for forms.
    void setDrawWidth(int width) { SetDrawWidth(width); }
    /// As SetMousePointer(), for forms.
    void setMousePointer(Pointer pointer) { SetMousePointer(pointer); }
    /// As SetMouseIcon(), for forms.
    void setMouseIcon(const QPixmap& icon) { SetMouseIcon(icon); }
    /// As SetDoubleWidth(), for forms.
    void setDoubleWidth(bool on) { SetDoubleWidth(on); }
    /// As SetDoubleHeight(), for forms.
    void setDoubleHeight(bool on) { SetDoubleHeight(on); }
    /// As SetInverted(), for forms.
    void setInverted(bool on) { SetInverted(on); }

    /// The size at a comfortable 8 pixels a LED (less for a very large grid), frame
    /// included.
    QSize sizeHint() const override;
    /// One pixel a LED, frame included, but at most 100 pixels each way for the LEDs:
    /// below one pixel a LED each pixel shows the LEDs it covers.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// A mouse button went down over the widget. @p Button is the button that changed
    /// (1 left, 2 right, 4 middle), @p Shift the modifiers (1 Shift, 2 Ctrl, 4 Alt),
    /// @p X and @p Y the LED column and row under the pointer, as whole numbers.
    void MouseDown(int Button, int Shift, float X, float Y);
    /// The mouse moved over the widget or, with a button held, anywhere. @p Button is
    /// the mask of held buttons; X and Y may lie off the grid during a drag.
    void MouseMove(int Button, int Shift, float X, float Y);
    /// A mouse button went up. As MouseDown(); X and Y may lie off the grid.
    void MouseUp(int Button, int Shift, float X, float Y);

    /// Columns() changed, to @p columns. Raised only when the value differs, by code or by a
    /// property editor.
    void ColumnsChanged(int columns);
    /// Rows() changed, to @p rows.
    void RowsChanged(int rows);
    /// BackColor() changed.
    void BackColorChanged();
    /// LedHighBackColor() changed.
    void LedHighBackColorChanged();
    /// LedHighBorderColor() changed.
    void LedHighBorderColorChanged();
    /// LedLoBackColor() changed.
    void LedLoBackColorChanged();
    /// LedLoBorderColor() changed.
    void LedLoBorderColorChanged();
    /// Shape() changed, to @p shape.
    void ShapeChanged(int shape);
    /// Appearance() changed, to @p appearance.
    void AppearanceChanged(int appearance);
    /// BorderStyle() changed, to @p style.
    void BorderStyleChanged(int style);
    /// DrawWidth() changed, to @p width.
    void DrawWidthChanged(int width);
    /// MousePointer() changed, to @p pointer.
    void MousePointerChanged(int pointer);
    /// MouseIcon() changed.
    void MouseIconChanged();
    /// DoubleWidth() changed, to @p on.
    void DoubleWidthChanged(bool on);
    /// DoubleHeight() changed, to @p on.
    void DoubleHeightChanged(bool on);
    /// Inverted() changed, to @p on.
    void InvertedChanged(bool on);

protected:
    /// Copies the changed part of the drawn LEDs to the screen.
    void paintEvent(QPaintEvent* event) override;
    /// Spreads the LEDs evenly over the new size.
    void resizeEvent(QResizeEvent* event) override;
    /// Draws again when the palette or the style changes, as system colours follow them.
    void changeEvent(QEvent* event) override;
    /// Raises MouseDown() for the LED under the pointer.
    void mousePressEvent(QMouseEvent* event) override;
    /// Raises MouseMove() for the LED under the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Raises MouseUp() for the LED under the pointer.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor backColorProperty() const;
    QColor ledHighBackColorProperty() const;
    QColor ledHighBorderColorProperty() const;
    QColor ledLoBackColorProperty() const;
    QColor ledLoBorderColorProperty() const;
    LedShape shapeProperty() const;
    FrameLook appearanceProperty() const;
    FrameLine borderStyleProperty() const;
    Pointer mousePointerProperty() const;

    std::unique_ptr<usrGlimmraPrivate> d_;
};
