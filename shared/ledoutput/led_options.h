#pragma once

#include <Glimmra/LedPackets.h>
#include <Glimmra/LedStream.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <variant>

namespace ledoutput {

// The --led-* options of every program, as typed; a null string where one is not given.
struct Arguments {
    QStringList outputs; // every --led-output, in their order
    QString layout;
    QString origin;
    QString brightness;
    QString rate;
    QString gamma;

    bool isEmpty() const {
        return outputs.isEmpty() && layout.isNull() && origin.isNull() && brightness.isNull() &&
               rate.isNull() && gamma.isNull();
    }
};

// One option for the command-line parser and the help: its long name (without "--"),
// the placeholder of its value, its help text, and where its value goes (none for
// --led-output, which may be given several times and goes to Arguments::outputs).
struct OptionSpec {
    const char* name;
    const char* valueName;
    const char* help;
    QString Arguments::*field;
};

inline const std::array<OptionSpec, 6> optionSpecs = {{
    {"led-output", "URL",
     "Spiegelt die Anzeige auf eine LED-Matrix im Netz;\n"
     "mehrmals gegeben auf mehrere (eine LED-Wand):\n"
     "ddp://RECHNER[:PORT]   DDP, Port 4048\n"
     "e131://RECHNER[:PORT]?universe=N\n"
     "    E1.31 (sACN), Port 5568, ab Universum N\n"
     "    (Vorgabe 1); RECHNER multicast oder eine\n"
     "    Multicast-Adresse: jedes Universum an seine\n"
     "    Gruppe 239.255.x.y\n"
     "artnet://RECHNER[:PORT]?universe=N\n"
     "    Art-Net, Port 6454, ab der Port-Adresse N\n"
     "    (0 bis 32767, Vorgabe 0)\n"
     "Angaben nach ? und &:\n"
     "region=X,Y,B,H   nur dieser Ausschnitt, in LEDs\n"
     "layout=, origin=, brightness=, gamma=\n"
     "    wie die Optionen unten, für diese Ausgabe\n"
     "E1.31: priority=0..200 (Vorgabe 100), sync=U\n"
     "    (Sync-Universum), ttl=N (Multicast, Vorgabe 1)\n"
     "Art-Net: sync=1 (ArtSync nach jedem Bild)",
     nullptr},
    {"led-layout", "ART", "Verkettung der LEDs: rows (jede Zeile gleich)\noder serpentine.",
     &Arguments::layout},
    {"led-origin", "ECKE",
     "Ecke der ersten LED: top-left, top-right,\nbottom-left oder bottom-right.",
     &Arguments::origin},
    {"led-brightness", "PROZENT", "Helligkeit der LEDs, 0 bis 100 (Vorgabe 100).",
     &Arguments::brightness},
    {"led-rate", "FPS", "Höchstens so viele Bilder je Sekunde, 1 bis 200\n(Vorgabe 40).",
     &Arguments::rate},
    {"led-gamma", "WERT", "Gamma der LEDs, 0.1 bis 5 (Vorgabe 1, unverändert).", &Arguments::gamma},
}};

// Where and how the LEDs go: one target a --led-output, all at one rate.
struct Settings {
    QList<glimmra::LedStream::Target> targets;
    int rate = glimmra::LedStream::defaultRate;
};

// The settings the options give, or one German sentence that says what is wrong.
std::variant<Settings, QString> parseArguments(const Arguments& arguments);

} // namespace ledoutput
