#pragma once

#include <Glimmra/led_panel.h>

#include <QColor>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace glimmra::quick {

// The LED matrix as a Qt Quick item: usrGlimmra's grid, character set, text and
// pictures (through glimmra::LedPanel), its properties in lower camel case, its calls as
// methods and its mouse as signals in LED coordinates. The LEDs reach the scene graph
// as textures of the picture, in tiles, so that a change uploads only its tiles; under
// the software renderer at a fractional scale the picture is painted in device pixels.
class LedMatrixItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LedMatrix)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged FINAL)
    Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor NOTIFY backColorChanged FINAL)
    Q_PROPERTY(QColor ledHighBackColor READ ledHighBackColor WRITE setLedHighBackColor NOTIFY
                   ledHighBackColorChanged FINAL)
    Q_PROPERTY(QColor ledHighBorderColor READ ledHighBorderColor WRITE setLedHighBorderColor NOTIFY
                   ledHighBorderColorChanged FINAL)
    Q_PROPERTY(QColor ledLoBackColor READ ledLoBackColor WRITE setLedLoBackColor NOTIFY
                   ledLoBackColorChanged FINAL)
    Q_PROPERTY(QColor ledLoBorderColor READ ledLoBorderColor WRITE setLedLoBorderColor NOTIFY
                   ledLoBorderColorChanged FINAL)
    Q_PROPERTY(int shape READ shape WRITE setShape NOTIFY shapeChanged FINAL)
    Q_PROPERTY(int appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged FINAL)
    Q_PROPERTY(
        int borderStyle READ borderStyle WRITE setBorderStyle NOTIFY borderStyleChanged FINAL)
    Q_PROPERTY(int drawWidth READ drawWidth WRITE setDrawWidth NOTIFY drawWidthChanged FINAL)
    Q_PROPERTY(
        int mousePointer READ mousePointer WRITE setMousePointer NOTIFY mousePointerChanged FINAL)
    Q_PROPERTY(QUrl mouseIcon READ mouseIcon WRITE setMouseIcon NOTIFY mouseIconChanged FINAL)
    Q_PROPERTY(
        bool doubleWidth READ doubleWidth WRITE setDoubleWidth NOTIFY doubleWidthChanged FINAL)
    Q_PROPERTY(
        bool doubleHeight READ doubleHeight WRITE setDoubleHeight NOTIFY doubleHeightChanged FINAL)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted NOTIFY invertedChanged FINAL)
    Q_PROPERTY(QStringList textLines READ textLines NOTIFY textChanged FINAL)

public:
    enum LedShape { Rectangle = 0, Square = 1, Oval = 2, Circle = 3 };
    Q_ENUM(LedShape)
    enum FrameLook { Flat = 0, Sunken = 1 };
    Q_ENUM(FrameLook)
    enum FrameLine { NoFrame = 0, SingleLine = 1 };
    Q_ENUM(FrameLine)
    enum Pointer { DefaultPointer = 0, CrossPointer = 2, CustomPointer = 99 };
    Q_ENUM(Pointer)

    explicit LedMatrixItem(QQuickItem* parent = nullptr);
    ~LedMatrixItem() override;

    int columns() const { return panel_.columns(); }
    void setColumns(int columns);
    int rows() const { return panel_.rows(); }
    void setRows(int rows);
    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor ledHighBackColor() const;
    void setLedHighBackColor(const QColor& c);
    QColor ledHighBorderColor() const;
    void setLedHighBorderColor(const QColor& c);
    QColor ledLoBackColor() const;
    void setLedLoBackColor(const QColor& c);
    QColor ledLoBorderColor() const;
    void setLedLoBorderColor(const QColor& c);
    int shape() const { return panel_.shape(); }
    void setShape(int shape);
    int appearance() const { return panel_.appearance(); }
    void setAppearance(int appearance);
    int borderStyle() const { return panel_.borderStyle(); }
    void setBorderStyle(int style);
    int drawWidth() const { return panel_.drawWidth(); }
    void setDrawWidth(int width);
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    QUrl mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QUrl& icon);
    bool doubleWidth() const { return panel_.doubleWidth(); }
    void setDoubleWidth(bool on);
    bool doubleHeight() const { return panel_.doubleHeight(); }
    void setDoubleHeight(bool on);
    bool inverted() const { return panel_.inverted(); }
    void setInverted(bool on);
    QStringList textLines() const { return panel_.textLines(); }

    Q_INVOKABLE void setLed(int x, int y, bool on);
    Q_INVOKABLE bool led(int x, int y) const { return panel_.led(x, y); }
    Q_INVOKABLE bool toggleLed(int x, int y);
    Q_INVOKABLE void setAllLeds(bool on);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void printText(int x, int y, const QString& text);
    Q_INVOKABLE void printChar(int x, int y, int code);
    // Six column bytes, b0 the leftmost; bit n of a byte is row n.
    Q_INVOKABLE void defineChar(int code, int b0, int b1, int b2, int b3, int b4, int b5);
    // The six column bytes of a glyph.
    Q_INVOKABLE QVariantList glyph(int code) const;
    // {ok, error}: on any failure the set in use stays as it was.
    Q_INVOKABLE QVariantMap loadCharset(const QString& fileName);
    Q_INVOKABLE QVariantMap saveCharset(const QString& fileName) const;
    Q_INVOKABLE void setLedBackColor(int x, int y, const QColor& c);
    Q_INVOKABLE void setLedBorderColor(int x, int y, const QColor& c);
    Q_INVOKABLE QColor ledBackColor(int x, int y) const;
    Q_INVOKABLE QColor ledBorderColor(int x, int y) const;
    Q_INVOKABLE void setLedVisible(int x, int y, bool visible);
    Q_INVOKABLE bool ledVisible(int x, int y) const { return panel_.ledVisible(x, y); }
    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveDown();
    Q_INVOKABLE void moveLeft();
    Q_INVOKABLE void moveRight();
    Q_INVOKABLE void rotateUp();
    Q_INVOKABLE void rotateDown();
    Q_INVOKABLE void rotateLeft();
    Q_INVOKABLE void rotateRight();
    // An LED's cell in the item's coordinates, as it is drawn.
    Q_INVOKABLE QRect ledRect(int x, int y) const { return panel_.ledRect(x, y); }
    // The LED column and row under a point of the item, whole numbers.
    Q_INVOKABLE QPointF ledAt(qreal x, qreal y) const { return panel_.ledAt({x, y}); }

    // The grid as the scene graph draws it, for those that compare pictures.
    const glimmra::LedPanel& panel() const { return panel_; }

Q_SIGNALS:
    void columnsChanged(int columns);
    void rowsChanged(int rows);
    void backColorChanged();
    void ledHighBackColorChanged();
    void ledHighBorderColorChanged();
    void ledLoBackColorChanged();
    void ledLoBorderColorChanged();
    void shapeChanged(int shape);
    void appearanceChanged(int appearance);
    void borderStyleChanged(int style);
    void drawWidthChanged(int width);
    void mousePointerChanged(int pointer);
    void mouseIconChanged();
    void doubleWidthChanged(bool on);
    void doubleHeightChanged(bool on);
    void invertedChanged(bool on);
    // textLines changed.
    void textChanged();
    // A button went down: the button that changed (1 left, 2 right, 4 middle), the
    // modifiers (1 Shift, 2 Ctrl, 4 Alt) and the LED under the pointer.
    void pressed(int column, int row, int buttons, int modifiers);
    // The pointer moved over the item or, with a button held, anywhere: the mask of held
    // buttons; column and row may lie off the grid during a drag.
    void moved(int column, int row, int buttons, int modifiers);
    // A button went up; as pressed().
    void released(int column, int row, int buttons, int modifiers);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& now, const QRectF& before) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void componentComplete() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    void placeSurface();
    void sizeChanged();
    void afterLeds();
    void applyCursor();

    glimmra::LedPanel panel_;
    int mousePointer_ = DefaultPointer;
    QUrl mouseIcon_;
    quint64 textRevision_ = 0;
    QString accessibleName_;
};

} // namespace glimmra::quick
