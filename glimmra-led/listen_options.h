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
    enum class Protocol { Ddp, E131, ArtNet };
    Protocol protocol = Protocol::Ddp;
    std::uint16_t port = 0;
    QString bind = QStringLiteral("127.0.0.1"); // only this machine, unless asked
    int columns = 0;
    int universe = 1; // Art-Net: the port address, from 0 (its default)
    int frames = 0;   // 0: without end
    int maxLeds = 65536;
    bool hex = false;
};

// Reads the arguments, the program's name first.
ListenOptions parseListenArguments(const QStringList& arguments);

} // namespace ledlisten
