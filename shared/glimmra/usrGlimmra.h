#pragma once

#include "charset.h"
#include "platform/colors.h"

#include <QPixmap>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class usrGlimmraPrivate;

// The LED dot-matrix widget: a grid of LEDs, each lit or unlit, visible or hidden,
// optionally with own colours, with text in 6 x 8 cells. No call ever fails: off the
// grid every getter answers unlit, hidden and colour 0, and every setter does nothing.
class usrGlimmra : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int Rows READ Rows WRITE SetRows)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 LedHighBackColor READ LedHighBackColor WRITE SetLedHighBackColor)
    Q_PROPERTY(quint32 LedHighBorderColor READ LedHighBorderColor WRITE SetLedHighBorderColor)
    Q_PROPERTY(quint32 LedLoBackColor READ LedLoBackColor WRITE SetLedLoBackColor)
    Q_PROPERTY(quint32 LedLoBorderColor READ LedLoBorderColor WRITE SetLedLoBorderColor)
    Q_PROPERTY(int Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int Appearance READ Appearance WRITE SetAppearance)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE SetDrawWidth)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE SetMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE SetMouseIcon)
    Q_PROPERTY(bool DoubleWidth READ DoubleWidth WRITE SetDoubleWidth)
    Q_PROPERTY(bool DoubleHeight READ DoubleHeight WRITE SetDoubleHeight)
    Q_PROPERTY(bool Inverted READ Inverted WRITE SetInverted)

public:
    using Color = platform::Color;

    static constexpr int maxDimension = 1024;

    explicit usrGlimmra(QWidget* parent = nullptr);
    ~usrGlimmra() override;

    // Applies design values by their keys ("columns", "ledhighbackcolor", ...),
    // matched case-insensitively onto the properties above. Unknown keys are ignored.
    void ApplyDesign(const QVariantMap& design);

    int Columns() const;
    void SetColumns(int columns);
    int Rows() const;
    void SetRows(int rows);

    Color BackColor() const;
    void SetBackColor(Color c);
    Color LedHighBackColor() const;
    void SetLedHighBackColor(Color c);
    Color LedHighBorderColor() const;
    void SetLedHighBorderColor(Color c);
    Color LedLoBackColor() const;
    void SetLedLoBackColor(Color c);
    Color LedLoBorderColor() const;
    void SetLedLoBorderColor(Color c);

    // 0 rectangle filling its cell, 1 square, 2 oval, 3 circle.
    int Shape() const;
    void SetShape(int shape);
    // 1 a sunken 3D frame, 0 flat.
    int Appearance() const;
    void SetAppearance(int appearance);
    // 1 a frame line, 0 none.
    int BorderStyle() const;
    void SetBorderStyle(int style);
    // Rim width in pixels.
    int DrawWidth() const;
    void SetDrawWidth(int width);
    // 0 default, 2 cross, 99 the MouseIcon picture.
    int MousePointer() const;
    void SetMousePointer(int pointer);
    QPixmap MouseIcon() const;
    void SetMouseIcon(const QPixmap& icon);

    bool DoubleWidth() const;
    void SetDoubleWidth(bool on);
    bool DoubleHeight() const;
    void SetDoubleHeight(bool on);
    bool Inverted() const;
    void SetInverted(bool on);

    // Place and size in twips inside the parent.
    double Left() const;
    void SetLeft(double twips);
    double Top() const;
    void SetTop(double twips);
    double Width() const;
    void SetWidth(double twips);
    double Height() const;
    void SetHeight(double twips);

    // Text in 6 x 8 cells (12 wide, 16 high when doubled) from the cell whose top-left
    // LED is (x, y). A cell that would start right of the last column goes on at
    // column 0 one text line lower; cells off the grid are clipped.
    void PrintText(int x, int y, const QString& text);
    void PrintChar(int x, int y, int code);
    void DefineChar(int code, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                    std::uint8_t b4, std::uint8_t b5);
    glimmra::Glyph GetChar(int code) const;
    const glimmra::Charset& GetCharset() const;
    glimmra::CharsetResult LoadCharset(const QString& fileName);
    glimmra::CharsetResult SaveCharset(const QString& fileName) const;

    void SetLed(int x, int y, bool state);
    bool GetLed(int x, int y) const;
    bool ToggleLed(int x, int y);
    void SetAllLeds(bool state);

    void SetLedBackColor(int x, int y, Color c);
    void SetLedBorderColor(int x, int y, Color c);
    // The colour last given by SetLedBackColor; an LED without one answers the unlit colour.
    Color GetLedBackColor(int x, int y) const;
    Color GetLedBorderColor(int x, int y) const;

    void SetLedVisible(int x, int y, bool visible);
    bool GetLedVisible(int x, int y) const;

    // Every LED unlit, own colours dropped.
    void Clear();

    // Rotate wraps around: what leaves one edge comes in at the other.
    void RotateUp();
    void RotateDown();
    void RotateLeft();
    void RotateRight();
    // Move shifts and leaves the freed edge unlit with no own colours.
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();

    // The rectangle of an LED in widget coordinates, as it is drawn.
    QRect LedRect(int x, int y) const;

signals:
    // Button: the button that changed (press, release) or the held mask (move);
    // X, Y: the LED column and row under the pointer, whole numbers, off the grid during a drag.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyCursor();
    double twipsOf(int index, int pixels) const;
    void placeTwips(int index, double twips);

    std::unique_ptr<usrGlimmraPrivate> d_;
};
