import QtQuick
import QtTest
import Glimmra

// The calls, as the widget's: LEDs, own colours and visibility, text wrapping and
// clipping, the character set, and the moves.
TestCase {
    name: "Methods"
    when: windowShown

    Component {
        id: matrix
        LedMatrix { columns: 20; rows: 16 }
    }
    Component {
        id: spy
        SignalSpy {}
    }

    // The lit LEDs of a rectangle as rows of '#' and '.'.
    function picture(m, x0, y0, w, h) {
        let rows = []
        for (let y = y0; y < y0 + h; ++y) {
            let row = ""
            for (let x = x0; x < x0 + w; ++x)
                row += m.led(x, y) ? "#" : "."
            rows.push(row)
        }
        return rows
    }
    function litCount(m) {
        let n = 0
        for (let y = 0; y < m.rows; ++y)
            for (let x = 0; x < m.columns; ++x)
                n += m.led(x, y) ? 1 : 0
        return n
    }

    function test_leds() {
        const m = createTemporaryObject(matrix, this)
        m.setLed(3, 4, true)
        verify(m.led(3, 4))
        compare(m.toggleLed(3, 4), false)
        compare(m.toggleLed(3, 4), true)
        m.setAllLeds(true)
        compare(litCount(m), 20 * 16)
        m.clear()
        compare(litCount(m), 0)
    }

    function test_off_the_grid_data() {
        return [
            { tag: "left", x: -1, y: 0 }, { tag: "above", x: 0, y: -1 },
            { tag: "right", x: 20, y: 0 }, { tag: "below", x: 0, y: 16 },
            { tag: "far", x: 100000, y: -100000 },
        ]
    }

    function test_off_the_grid(data) {
        const m = createTemporaryObject(matrix, this)
        m.setLed(data.x, data.y, true)
        compare(litCount(m), 0)
        compare(m.led(data.x, data.y), false)
        compare(m.toggleLed(data.x, data.y), false)
        compare(m.ledVisible(data.x, data.y), false)
        compare(m.ledBackColor(data.x, data.y), Qt.rgba(0, 0, 0, 1))
        compare(m.ledBorderColor(data.x, data.y), Qt.rgba(0, 0, 0, 1))
    }

    function test_own_colours_and_visibility() {
        const m = createTemporaryObject(matrix, this)
        compare(m.ledBackColor(1, 1), m.ledLoBackColor)
        m.setLedBackColor(1, 1, "#00ff00")
        m.setLedBorderColor(1, 1, "#0000ff")
        compare(m.ledBackColor(1, 1), Qt.color("#00ff00"))
        compare(m.ledBorderColor(1, 1), Qt.color("#0000ff"))
        m.clear()
        compare(m.ledBackColor(1, 1), m.ledLoBackColor)
        verify(m.ledVisible(2, 2))
        m.setLedVisible(2, 2, false)
        verify(!m.ledVisible(2, 2))
        m.setLed(2, 2, true)
        verify(m.led(2, 2)) // a hidden LED keeps its state
    }

    function test_print_text() {
        const m = createTemporaryObject(matrix, this)
        m.printText(0, 0, "I")
        compare(picture(m, 0, 0, 6, 8), [
            ".###..",
            "..#...",
            "..#...",
            "..#...",
            "..#...",
            "..#...",
            ".###..",
            "......",
        ])
        compare(m.textLines, ["I"])
    }

    function test_print_text_wraps_and_clips_data() {
        return [
            // Columns 0-17 hold three cells; the fourth starts at 18 and is cut at 20.
            { tag: "clipped at the right", x: 0, y: 0, text: "IIII", lit: [[19, 0]], unlit: [[0, 8]] },
            // A cell that would start right of the last column goes on a line lower.
            { tag: "wraps a line lower", x: 0, y: 0, text: "IIIII", lit: [[2, 9]], unlit: [] },
            { tag: "starts off the left", x: -3, y: 0, text: "I", lit: [[0, 0]], unlit: [[0, 1], [1, 0]] },
            { tag: "starts above", x: 0, y: -6, text: "I", lit: [[1, 0], [3, 0]], unlit: [[2, 1]] },
            { tag: "below the grid", x: 0, y: 16, text: "I", lit: [], unlit: [] },
        ]
    }

    function test_print_text_wraps_and_clips(data) {
        const m = createTemporaryObject(matrix, this)
        m.printText(data.x, data.y, data.text)
        for (const p of data.lit)
            verify(m.led(p[0], p[1]), "lit " + p)
        for (const p of data.unlit)
            verify(!m.led(p[0], p[1]), "unlit " + p)
        if (data.lit.length === 0)
            compare(litCount(m), 0)
    }

    function test_double_and_inverted() {
        const m = createTemporaryObject(matrix, this, { doubleWidth: true, doubleHeight: true })
        m.printText(0, 0, "I")
        // The top bar of the I, columns 1-3, doubled to 2-7 on rows 0 and 1.
        compare(picture(m, 0, 0, 12, 2), ["..######....", "..######...."])
        m.doubleWidth = false
        m.doubleHeight = false
        m.inverted = true
        m.printText(12, 0, "I")
        compare(picture(m, 12, 0, 6, 1), ["#...##"])
    }

    function test_print_char_and_define_char() {
        const m = createTemporaryObject(matrix, this)
        m.defineChar(65, 0xFF, 0, 0, 0, 0, 0x81)
        compare(m.glyph(65), [0xFF, 0, 0, 0, 0, 0x81])
        m.printChar(0, 0, 65)
        compare(picture(m, 0, 0, 6, 8), [
            "#....#", "#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "#....#",
        ])
        m.printChar(6, 0, 300) // no such code: nothing printed
        compare(picture(m, 6, 0, 6, 8).join(""), ".".repeat(48))
    }

    function test_load_charset() {
        const m = createTemporaryObject(matrix, this)
        const missing = m.loadCharset("/nonexistent/QXCharSet.txt")
        compare(missing.ok, false)
        verify(missing.error.length > 0)
    }

    function test_moves_and_rotations_data() {
        return [
            { tag: "moveLeft", call: "moveLeft", from: [0, 0], to: null },
            { tag: "rotateLeft", call: "rotateLeft", from: [0, 0], to: [19, 0] },
            { tag: "moveRight", call: "moveRight", from: [0, 0], to: [1, 0] },
            { tag: "rotateRight", call: "rotateRight", from: [19, 3], to: [0, 3] },
            { tag: "moveUp", call: "moveUp", from: [5, 0], to: null },
            { tag: "rotateUp", call: "rotateUp", from: [5, 0], to: [5, 15] },
            { tag: "moveDown", call: "moveDown", from: [5, 15], to: null },
            { tag: "rotateDown", call: "rotateDown", from: [5, 15], to: [5, 0] },
        ]
    }

    function test_moves_and_rotations(data) {
        const m = createTemporaryObject(matrix, this)
        m.setLed(data.from[0], data.from[1], true)
        m[data.call]()
        compare(litCount(m), data.to ? 1 : 0)
        if (data.to)
            verify(m.led(data.to[0], data.to[1]))
    }

    function test_text_signal() {
        const m = createTemporaryObject(matrix, this)
        const s = createTemporaryObject(spy, this, { target: m, signalName: "textChanged" })
        m.printText(0, 0, "AB")
        compare(s.count, 1)
        compare(m.textLines, ["AB"])
        m.setAllLeds(false)
        compare(m.textLines, [])
        compare(s.count, 2)
    }
}
