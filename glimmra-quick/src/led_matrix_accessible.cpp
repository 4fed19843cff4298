#include "led_matrix_accessible.h"

#include "led_matrix_item.h"

#include <QAccessible>
#include <QMetaType>
#include <QtQml/qqml.h>

namespace glimmra::quick {

namespace {

// Qt Quick's Accessible attached object of the item, made if need be; found by its
// registered type, so that its role and name are those a QML program would set.
QObject* attachedAccessible(QQuickItem& item) {
    const QMetaObject* meta = QMetaType::fromName("QQuickAccessibleAttached*").metaObject();
    if (!meta) {
        return nullptr;
    }
    return qmlAttachedPropertiesObject(&item, qmlAttachedPropertiesFunction(&item, meta), true);
}

} // namespace

void announceText(LedMatrixItem& item, QString& given) {
    QObject* accessible = attachedAccessible(item);
    if (!accessible) {
        return;
    }
    if (accessible->property("role").toInt() == QAccessible::NoRole ||
        accessible->property("role").toInt() == QAccessible::Client) {
        accessible->setProperty("role", QVariant::fromValue(QAccessible::StaticText));
    }
    // A name the program gave stays; the one this item gave follows the text.
    const QString name = accessible->property("name").toString();
    if (!name.isEmpty() && name != given) {
        return;
    }
    const QString text = item.textLines().join(QLatin1Char(' '));
    given = text;
    accessible->setProperty("name", text);
}

} // namespace glimmra::quick
