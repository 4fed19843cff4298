#pragma once

#include <QIdentityProxyModel>

namespace platform {

// The file dialog's list with sizes and dates in the program's locale (QLocale()),
// where Qt's file model would write them in the environment's (LANG), so that they
// match the German texts around them.
class FileListLocale final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace platform
