import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Glimmra

ApplicationWindow {
    id: window

    // A colour to choose, by its name.
    component ColourChoice: ComboBox {
        id: choice

        property color colour: model[currentIndex].colour

        textRole: "name"
        model: [
            { name: "Rot", colour: "#ff0000" },
            { name: "Grün", colour: "#00e000" },
            { name: "Bernstein", colour: "#ffb000" },
            { name: "Blau", colour: "#4060ff" },
            { name: "Dunkelrot", colour: "#400000" },
            { name: "Dunkelgrau", colour: "#202020" },
            { name: "Schwarz", colour: "#000000" }
        ]
    }

    width: 1200
    height: 160 + controls.implicitHeight
    visible: true
    title: "QML-Laufschrift"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        LedMatrix {
            id: matrix

            // The text enters at the right edge and leaves at the left, one column a step.
            property int position: columns
            readonly property int textColumns: 6 * text.text.length * (doubleWidth ? 2 : 1)

            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 120
            rows: 7
            appearance: LedMatrix.Sunken
            backColor: background.colour
            ledHighBackColor: lit.colour
            ledHighBorderColor: Qt.lighter(lit.colour, 1.5)
            ledLoBackColor: unlit.colour
            ledLoBorderColor: Qt.darker(unlit.colour, 1.5)
            Accessible.name: "Laufschrift: " + text.text

            Timer {
                interval: 10
                repeat: true
                running: true
                onTriggered: {
                    matrix.printText(matrix.position, 0, text.text)
                    matrix.position = matrix.position > -matrix.textColumns ? matrix.position - 1
                                                                            : matrix.columns
                }
            }
        }

        RowLayout {
            id: controls

            Layout.margins: 6
            spacing: 8

            Label { text: "Text:" }
            TextField {
                id: text

                Layout.fillWidth: true
                text: "QX-Glimmra-Laufschrift"
                Accessible.name: "Text"
            }
            Label { text: "Leuchtend:" }
            ColourChoice {
                id: lit

                currentIndex: 2
                Accessible.name: "Farbe leuchtend"
            }
            Label { text: "Dunkel:" }
            ColourChoice {
                id: unlit

                currentIndex: 4
                Accessible.name: "Farbe dunkel"
            }
            Label { text: "Hintergrund:" }
            ColourChoice {
                id: background

                currentIndex: 6
                Accessible.name: "Hintergrund"
            }
        }
    }
}
