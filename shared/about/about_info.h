#pragma once

#include <QIcon>
#include <QString>

namespace about {

// The five values of the program an About dialog is built into.
struct AboutInfo {
    QString title;
    int major = 1;
    int minor = 0;
    int revision = 0;
    QString description;
    QString comments;
    QIcon icon;
};

// The contact line set at build time.
QString buildComments();

// Major, minor and revision as "1.0.0".
QString versionText(const AboutInfo& info);

} // namespace about
