import QtQuick
import QtTest
import Glimmra

// The properties: the widget's defaults, a change signal only when the value changes,
// and values cut as the widget cuts them.
TestCase {
    name: "Properties"
    when: windowShown

    Component {
        id: matrix
        LedMatrix {}
    }
    Component {
        id: spy
        SignalSpy {}
    }

    function test_defaults() {
        const m = createTemporaryObject(matrix, this)
        compare(m.columns, 6)
        compare(m.rows, 8)
        compare(m.backColor, Qt.rgba(0, 0, 0, 1))
        compare(m.ledHighBackColor, Qt.rgba(1, 0, 0, 1))
        compare(m.ledHighBorderColor, Qt.rgba(1, 192 / 255, 192 / 255, 1))
        compare(m.ledLoBackColor, Qt.rgba(64 / 255, 0, 0, 1))
        compare(m.ledLoBorderColor, Qt.rgba(0, 0, 0, 1))
        compare(m.shape, LedMatrix.Oval)
        compare(m.appearance, LedMatrix.Flat)
        compare(m.borderStyle, LedMatrix.SingleLine)
        compare(m.drawWidth, 1)
        compare(m.mousePointer, LedMatrix.DefaultPointer)
        compare(m.doubleWidth, false)
        compare(m.doubleHeight, false)
        compare(m.inverted, false)
        compare(m.textLines, [])
        // Eight pixels a LED and the frame line, as the widget's size hint.
        compare(m.implicitWidth, 6 * 8 + 2)
        compare(m.implicitHeight, 8 * 8 + 2)
    }

    function test_change_signals_data() {
        return [
            { tag: "columns", property: "columns", value: 20, read: 20 },
            { tag: "columns cut to 1", property: "columns", value: -5, read: 1 },
            { tag: "columns cut to 1024", property: "columns", value: 5000, read: 1024 },
            { tag: "rows", property: "rows", value: 16, read: 16 },
            { tag: "backColor", property: "backColor", value: "#102030", read: "#102030" },
            { tag: "ledHighBackColor", property: "ledHighBackColor", value: "#00ff00", read: "#00ff00" },
            { tag: "ledHighBorderColor", property: "ledHighBorderColor", value: "#0000ff", read: "#0000ff" },
            { tag: "ledLoBackColor", property: "ledLoBackColor", value: "#202020", read: "#202020" },
            { tag: "ledLoBorderColor", property: "ledLoBorderColor", value: "#303030", read: "#303030" },
            { tag: "shape", property: "shape", value: LedMatrix.Circle, read: 3 },
            { tag: "shape cut to 3", property: "shape", value: 9, read: 3 },
            { tag: "shape cut to 0", property: "shape", value: -1, read: 0 },
            { tag: "appearance", property: "appearance", value: 1, read: 1 },
            { tag: "appearance any non-zero", property: "appearance", value: 7, read: 1 },
            { tag: "borderStyle", property: "borderStyle", value: 0, read: 0 },
            { tag: "drawWidth", property: "drawWidth", value: 3, read: 3 },
            { tag: "drawWidth cut to 100", property: "drawWidth", value: 500, read: 100 },
            { tag: "mousePointer", property: "mousePointer", value: LedMatrix.CrossPointer, read: 2 },
            { tag: "doubleWidth", property: "doubleWidth", value: true, read: true },
            { tag: "doubleHeight", property: "doubleHeight", value: true, read: true },
            { tag: "inverted", property: "inverted", value: true, read: true },
        ]
    }

    function test_change_signals(data) {
        const m = createTemporaryObject(matrix, this)
        const s = createTemporaryObject(spy, this, { target: m, signalName: data.property + "Changed" })
        m[data.property] = data.value
        if (typeof data.read === "string")
            compare(m[data.property], Qt.color(data.read))
        else
            compare(m[data.property], data.read)
        compare(s.count, 1)
        // The same value again changes nothing and says nothing.
        m[data.property] = data.value
        compare(s.count, 1)
    }

    function test_unknown_pointer_is_the_default() {
        const m = createTemporaryObject(matrix, this, { mousePointer: LedMatrix.CrossPointer })
        m.mousePointer = 5
        compare(m.mousePointer, LedMatrix.DefaultPointer)
    }

    function test_frame_changes_the_implicit_size_data() {
        return [
            { tag: "sunken", props: { appearance: 1 }, frame: 2 },
            { tag: "no frame", props: { borderStyle: 0 }, frame: 0 },
            { tag: "flat line", props: {}, frame: 1 },
        ]
    }

    function test_frame_changes_the_implicit_size(data) {
        const m = createTemporaryObject(matrix, this, data.props)
        compare(m.implicitWidth, 6 * 8 + 2 * data.frame)
    }

    function test_large_grid_fits_a_screen() {
        const m = createTemporaryObject(matrix, this, { columns: 400, rows: 10 })
        compare(m.implicitWidth, 400 * 4 + 2)
    }
}
