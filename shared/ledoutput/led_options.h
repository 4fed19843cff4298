#pragma once

#include <Glimmra/LedPackets.h>
#include <Glimmra/LedStream.h>

#include <QString>
#include <array>
#include <cstdint>
#include <variant>

namespace ledoutput {

// The --led-* options of every program, as typed; a null string where one is not given.
struct Arguments {
    QString output;
    QString layout;
    QString origin;
    QString brightness;
    QString rate;
    QString gamma;

    bool isEmpty() const {
        return output.isNull() && layout.isNull() && origin.isNull() && brightness.isNull() &&
               rate.isNull() && gamma.isNull();
    }
};

// One option for the command-line parser and the help: its long name (without "--"),
// the placeholder of its value, its help text, and where its value goes.
struct OptionSpec {
    const char* name;
    const char* valueName;
    const char* help;
    QString Arguments::*field;
};

inline const std::array<OptionSpec, 6> optionSpecs = {{
    {"led-output", "URL",
     "Spiegelt die Anzeige auf eine LED-Matrix im Netz:\nddp://RECHNER[:PORT] oder "
     "e131://RECHNER[:PORT]?universe=N.",
     &Arguments::output},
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

// Where and how the LEDs go.
struct Settings {
    glimmra::LedStream::Protocol protocol = glimmra::LedStream::Protocol::Ddp;
    QString host;
    std::uint16_t port = 0; // 0: the protocol's own
    int universe = 1;
    glimmra::LedMapping mapping;
    int rate = glimmra::LedStream::defaultRate;
};

// The settings the options give, or one German sentence that says what is wrong.
std::variant<Settings, QString> parseArguments(const Arguments& arguments);

} // namespace ledoutput
