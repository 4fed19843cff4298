#pragma once

#include "charset.h"
#include "platform/colors.h"

#include <QImage>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>
#include <array>
#include <unordered_map>
#include <vector>

class QPainter;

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

    // Applies design values by their keys ("columns", "ledhighbackcolor", ...),
    // matched case-insensitively onto the properties above. Unknown keys are ignored.
    void ApplyDesign(const QVariantMap& design);

    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int Rows() const { return rows_; }
    void SetRows(int rows);

    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    Color LedHighBackColor() const { return highBack_; }
    void SetLedHighBackColor(Color c);
    Color LedHighBorderColor() const { return highBorder_; }
    void SetLedHighBorderColor(Color c);
    Color LedLoBackColor() const { return loBack_; }
    void SetLedLoBackColor(Color c);
    Color LedLoBorderColor() const { return loBorder_; }
    void SetLedLoBorderColor(Color c);

    // 0 rectangle filling its cell, 1 square, 2 oval, 3 circle.
    int Shape() const { return shape_; }
    void SetShape(int shape);
    // 1 a sunken 3D frame, 0 flat.
    int Appearance() const { return appearance_; }
    void SetAppearance(int appearance);
    // 1 a frame line, 0 none.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // Rim width in pixels.
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int width);
    // 0 default, 2 cross, 99 the MouseIcon picture.
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const QPixmap& icon);

    bool DoubleWidth() const { return doubleWidth_; }
    void SetDoubleWidth(bool on) { doubleWidth_ = on; }
    bool DoubleHeight() const { return doubleHeight_; }
    void SetDoubleHeight(bool on) { doubleHeight_ = on; }
    bool Inverted() const { return inverted_; }
    void SetInverted(bool on) { inverted_ = on; }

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
    glimmra::Glyph GetChar(int code) const { return charset_.glyph(code); }
    const glimmra::Charset& GetCharset() const { return charset_; }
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
    struct Led {
        bool lit = false;
        bool visible = true;
        bool ownBack = false;
        bool ownBorder = false;
        bool dirty = false;
        Color back = 0;
        Color border = 0;
    };

    // Where the LEDs lie along one axis, in device pixels: every LED the same size,
    // the pixels that do not divide evenly spread over the gaps between them, the first
    // LED at the start of the grid area and the last at its end.
    struct Axis {
        int origin = 0;
        int length = 0;
        int count = 1;
        int ledSize() const { return length / count; }
        int start(int i) const;
        // A cell runs from its LED's start to the next one's.
        int end(int i) const { return i + 1 < count ? start(i + 1) : origin + length; }
        // The LED whose cell holds the pixel; off the grid beyond either end.
        std::int64_t indexAt(std::int64_t pixel) const;
    };

    // The places of the frame, the cells and the LEDs in device pixels, for one size
    // and density of the widget.
    struct Layout {
        qreal dpr = 1;
        QSize device;
        int frame = 0;
        Axis columns;
        Axis rows;
        QRect cell(int x, int y) const;
        QRect sprite(int x, int y) const;
        // What shapes 1 to 3 leave free in a sprite.
        QSize shapeGap() const;
    };

    bool onGrid(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }
    Led& at(int x, int y) { return leds_[static_cast<std::size_t>(y) * columns_ + x]; }
    const Led& at(int x, int y) const { return leds_[static_cast<std::size_t>(y) * columns_ + x]; }
    void resizeGrid(int columns, int rows);
    void changed(int x, int y);
    const QByteArray& codesOf(const QString& text);
    struct SpriteKey {
        int width;
        int height;
        Color fill;
        Color rim;
        bool operator==(const SpriteKey&) const = default;
    };
    struct SpriteKeyHash {
        std::size_t operator()(const SpriteKey& k) const;
    };
    void paintLed(QPainter& painter, const QRect& place, Color fill, Color rim) const;
    const QImage* sprite(int width, int height, Color fill, Color rim);
    bool ledColours(int x, int y, Color& fill, Color& rim) const;
    void drawLed(int x, int y);
    void drawFrame(QPainter& painter) const;
    void paintWithoutCache(QPainter& painter, const QRegion& region);
    void endBurst();
    void lookChanged();
    void clearSprites();
    void invalidateAll();
    void flushDirty();
    void dropDirty();
    bool ensureCache();
    Layout layout() const;
    QRect toLogical(const QRect& device) const;
    int frameWidth() const;
    void applyCursor();
    QPointF ledAt(const QPointF& pos) const;
    void shiftPattern(int dx, int dy, bool wrap);
    double twipsOf(int index, int pixels) const;
    void placeTwips(int index, double twips);

    int columns_ = 6;
    int rows_ = 8;
    std::vector<Led> leds_;
    glimmra::Charset charset_;

    Color backColor_ = 0x000000;
    Color highBack_ = 0x0000FF;
    Color highBorder_ = 0xC0C0FF;
    Color loBack_ = 0x000040;
    Color loBorder_ = 0x000000;
    int shape_ = 2;
    int appearance_ = 0;
    int borderStyle_ = 1;
    int drawWidth_ = 1;
    int mousePointer_ = 0;
    QPixmap mouseIcon_;
    bool doubleWidth_ = false;
    bool doubleHeight_ = false;
    bool inverted_ = false;

    // Left, Top, Width, Height as last set in twips, and the pixels they gave.
    std::array<double, 4> placedTwips_{};
    std::array<int, 4> placedPixels_{-1, -1, -1, -1};

    // The last text printed and its codes: the ticker prints one long text at every tick.
    QString lastText_;
    QByteArray lastCodes_;

    // Every LED is drawn into this image when it changes; a repaint only copies it.
    // A widget too large for it is drawn straight onto the screen instead.
    QImage cache_;
    bool cacheValid_ = false;
    Layout layout_; // as the current paint draws
    // What the cache lacks: the LEDs changed since they were last drawn into it.
    std::vector<int> dirty_;
    // What the screen lacks, apart from what update() already has: the first LEDs of a
    // burst ask for their own rectangles at once, the rest join this box of LED
    // indices, asked for when the burst is over. A paint drawing the LEDs into the
    // cache leaves it alone, so nothing it holds can be lost.
    int burstSize_ = 0;
    QRect unshown_;
    bool burstEndQueued_ = false;

    std::unordered_map<SpriteKey, QImage, SpriteKeyHash> sprites_;
    qreal spriteDpr_ = 0;
    SpriteKey lastSpriteKey_{0, 0, 0, 0};
    const QImage* lastSprite_ = nullptr;
};
