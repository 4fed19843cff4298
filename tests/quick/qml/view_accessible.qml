import QtQuick
import QtQuick.Window
import Glimmra

// Two displays as a screen reader meets them: one named by what it shows, which
// changes after a while, and one with a name of its own.
Window {
    width: 400
    height: 200
    visible: true
    title: "Glimmra QML"

    Column {
        LedMatrix {
            id: shows
            columns: 60
            rows: 8
            Component.onCompleted: printText(0, 0, "Hallo Welt")
        }
        LedMatrix {
            columns: 30
            rows: 8
            Accessible.name: "Eigener Name"
            Component.onCompleted: printText(0, 0, "XY")
        }
    }
    Timer {
        interval: 1500
        running: true
        onTriggered: {
            shows.clear()
            shows.printText(0, 0, "Neu")
        }
    }
}
