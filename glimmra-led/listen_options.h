#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ledlisten {

// What `glimmra-led listen` was asked to do.
struct ListenOptions {
    enum class Action { Listen, Help, Version, Error };
    Action action = Action::Listen;
    QString text; // the help or version text, or the error message
    bool e131 = false;
    std::uint16_t port = 0;
    int columns = 0;
    int universe = 1;
    int frames = 0; // 0: without end
    bool hex = false;
};

// Reads the arguments, the program's name first.
ListenOptions parseListenArguments(const QStringList& arguments);

} // namespace ledlisten
