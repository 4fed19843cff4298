#pragma once

#include "dbus/program_object.h"

#include <QDBusContext>
#include <QStringList>

namespace glyphforge {

class frmMain;

// The editor's commands on the session bus, on /, beside Quit (which asks about
// unsaved changes as closing the window does).
class GlyphBus : public glimmradbus::ProgramObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit GlyphBus(frmMain& window);

public Q_SLOTS:
    void SelectCode(int code);
    void SetGlyph(const QStringList& rows);
    void Save();

private:
    frmMain& window_;
};

} // namespace glyphforge
