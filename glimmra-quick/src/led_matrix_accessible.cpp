/*
 * Presents an LED matrix item to screen readers as read-only static text. Role, name and
 * description are read from Qt Quick's attached Accessible object, while the text and the places
 * of its characters come from the item's panel at the time of asking, so nothing is cached here.
 * announceText() keeps the attached name in step with the printed text, and the installed factory
 * makes the interface object when Qt asks for one. Rectangles are given in global screen
 * coordinates.
 */
#include "led_matrix_accessible.h"

#include "led_matrix_item.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QMetaType>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <algorithm>

namespace glimmra::quick {

namespace {

// Qt Quick's Accessible attached object of the item, made if need be; found by its
// registered type, so that its role and name are those a QML program would set.
QObject* attachedAccessible(QQuickItem& item, bool make = true) {
    // The type is looked up by its name at run time; where it isn't registered there is no
    // attached object, and callers must cope with null.
    const QMetaObject* meta = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    if (!meta) {
        return nullptr;
    }
    return qmlAttachedPropertiesObject(&item, qmlAttachedPropertiesFunction(&item, meta), make);
}

// The item for a reader: Qt Quick's role and name from the attached object, and the
// printed lines as its text, one line a line, as the widget offers them.
class AccessibleLedMatrix final : public QAccessibleObject, public QAccessibleTextInterface {
public:
    explicit AccessibleLedMatrix(LedMatrixItem* item) : QAccessibleObject(item) {}

    // Null once the item is destroyed, since a reader may hold the interface longer than the item
    // lives. The methods below therefore check it before use.
    LedMatrixItem* item() const { return static_cast<LedMatrixItem*>(object()); }
    // Looks without making one, so that a reader's question doesn't change the item.
    QObject* attached() const { return item() ? attachedAccessible(*item(), false) : nullptr; }

    QWindow* window() const override { return item() ? item()->window() : nullptr; }
    QAccessibleInterface* parent() const override {
        // The nearest ancestor a reader knows, as Qt Quick's own items answer.
        LedMatrixItem* self = item();
        QQuickWindow* w = self ? self->window() : nullptr;
        QQuickItem* content = w ? w->contentItem() : nullptr;
        QQuickItem* p = self ? self->parentItem() : nullptr;
        // Ancestors without an Accessible object, such as plain layout items, are passed over. The
        // walk ends at the content item, for which the window itself answers below.
        while (p && p != content && !attachedAccessible(*p, false)) {
            p = p->parentItem();
        }
        if (!p) {
            return nullptr;
        }
        return p == content ? QAccessible::queryAccessibleInterface(w)
                            : QAccessible::queryAccessibleInterface(p);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override {
        QObject* a = attached();
        const int r = a ? a->property("role").toInt() : 0;
        // Role 0 is NoRole: nothing was set, so the item counts as static text.
        return r ? static_cast<QAccessible::Role>(r) : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !item() || !item()->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        QObject* a = attached();
        if (t == QAccessible::Name) {
            return a ? a->property("name").toString() : QString();
        }
        if (t == QAccessible::Description) {
            return a ? a->property("description").toString() : QString();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        LedMatrixItem* self = item();
        if (!self || !self->window()) {
            return {};
        }
        const QRectF scene = self->mapRectToScene(self->boundingRect());
        return QRect(self->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    // The text interface is a second base class, which Qt reaches through this cast alone; without
    // it readers would get the name but not the text.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleObject::interface_cast(type);
    }

    // --- text ---
    QString all() const { return item() ? item()->textLines().join(QLatin1Char('\n')) : QString(); }
    QString text(int start, int end) const override {
        const QString t = all();
        // A negative end means up to the last character, and an end before start gives an empty
        // string. For "AB\nC", which has 4 characters, (1, -1) gives "B\nC" and (3, 9) gives "C".
        start = std::clamp(start, 0, static_cast<int>(t.size()));
        end = end < 0 ? static_cast<int>(t.size())
                      : std::clamp(end, start, static_cast<int>(t.size()));
        return t.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(all().size()); }
    // The LEDs of each character's cell on the screen; none for a line's end or a cell
    // off the grid.
    QRect characterRect(int offset) const override {
        LedMatrixItem* self = item();
        if (!self || !self->window() || offset < 0) {
            return {};
        }
        const glimmra::LedPanel& panel = self->panel();
        // Offsets match those of text() as long as textCells() has one list for each of
        // textLines() and one cell for each character.
        const QList<QList<QRect>> cells = panel.textCells();
        for (const QList<QRect>& line : cells) {
            if (offset < line.size()) {
                const QRect on = line[offset] & QRect(0, 0, panel.columns(), panel.rows());
                if (on.isEmpty()) {
                    return {};
                }
                // The union of the first and last LED of the cell also covers the gaps between
                // them.
                const QRect r =
                    panel.ledRect(on.left(), on.top()) | panel.ledRect(on.right(), on.bottom());
                const QRectF scene = self->mapRectToScene(QRectF(r));
                return QRect(self->window()->mapToGlobal(scene.topLeft().toPoint()),
                             scene.size().toSize());
            }
            // With lines of 3 and 2 characters, offset 4 becomes 4 - 4 = 0, the second line's
            // first cell. Offset 3 is the line's end: it becomes -1 and has no rectangle.
            offset -= static_cast<int>(line.size()) + 1; // and the line's end
            if (offset < 0) {
                return {};
            }
        }
        return {};
    }
    int offsetAtPoint(const QPoint& point) const override {
        // Tries the characters in turn; line ends and cells off the grid have empty rectangles,
        // which contain no point, so they are never the answer.
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point)) {
                return i;
            }
        }
        return -1;
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    // Any other class gets null, which lets Qt ask the next factory.
    if (object && className == QLatin1String(LedMatrixItem::staticMetaObject.className())) {
        return new AccessibleLedMatrix(static_cast<LedMatrixItem*>(object));
    }
    return nullptr;
}

} // namespace

void announceText(LedMatrixItem& item, QString& given) {
    QObject* accessible = attachedAccessible(item);
    if (!accessible) {
        return;
    }
    // A role the program chose, a button for example, is left as it is.
    if (accessible->property("role").toInt() == QAccessible::NoRole ||
        accessible->property("role").toInt() == QAccessible::Client) {
        accessible->setProperty("role", QVariant::fromValue(QAccessible::StaticText));
    }
    // A name the program gave stays; the one this item gave follows the text.
    const QString name = accessible->property("name").toString();
    // If this item last gave "HELLO" and the name is still "HELLO", it is replaced; if the program
    // has since set "Clock", it stays. An emptied name is filled again.
    if (!name.isEmpty() && name != given) {
        return;
    }
    const QString text = item.textLines().join(QLatin1Char(' '));
    // Remembered for the next call, which could not tell its own name from the program's without
    // it.
    given = text;
    accessible->setProperty("name", text);
}

void installAccessibleFactory() {
    // Asked before Qt Quick's own factory, which was installed with the first window.
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    (void)installed;
}

} // namespace glimmra::quick
