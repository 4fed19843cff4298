#include "file_list_locale.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace platform {

namespace {
// The columns of Qt's file model: name, size, type, date modified.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;
} // namespace

QVariant FileListLocale::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) {
        return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    switch (source.column()) {
    case sizeColumn:
        // Folders show no size, as in Qt's own list.
        return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
    case dateColumn:
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

} // namespace platform
