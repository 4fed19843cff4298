import QtQuick
import QtTest
import Glimmra

// The mouse in LED coordinates: the LED under the pointer, the button that changed on a
// press and a release, the held buttons on a move, off the grid during a drag.
// A TestCase is not shown itself: the item lies beside it in a shown one.
Item {
    width: 400
    height: 300

    LedMatrix {
        id: m
        columns: 10
        rows: 5
        // Ten pixels a LED inside the frame line.
        width: 10 * 10 + 2
        height: 5 * 10 + 2
    }
    SignalSpy { id: pressedSpy; target: m; signalName: "pressed" }
    SignalSpy { id: movedSpy; target: m; signalName: "moved" }
    SignalSpy { id: releasedSpy; target: m; signalName: "released" }

TestCase {
    name: "Mouse"
    when: windowShown

    // A signal's first n arguments as an array.
    function first(args, n) {
        let values = []
        for (let i = 0; i < n; ++i)
            values.push(args[i])
        return values
    }

    function init() {
        pressedSpy.clear()
        movedSpy.clear()
        releasedSpy.clear()
    }

    function test_click_names_the_led_data() {
        return [
            { tag: "first LED", x: 1, y: 1, column: 0, row: 0, button: Qt.LeftButton, value: 1 },
            { tag: "its last pixel", x: 10, y: 10, column: 0, row: 0, button: Qt.LeftButton, value: 1 },
            { tag: "next LED", x: 11, y: 11, column: 1, row: 1, button: Qt.LeftButton, value: 1 },
            { tag: "last LED", x: 100, y: 50, column: 9, row: 4, button: Qt.RightButton, value: 2 },
            { tag: "middle button", x: 55, y: 25, column: 5, row: 2, button: Qt.MiddleButton, value: 4 },
        ]
    }

    function test_click_names_the_led(data) {
        mousePress(m, data.x, data.y, data.button)
        mouseRelease(m, data.x, data.y, data.button)
        compare(pressedSpy.count, 1)
        compare(first(pressedSpy.signalArguments[0], 3), [data.column, data.row, data.value])
        compare(releasedSpy.count, 1)
        compare(first(releasedSpy.signalArguments[0], 3), [data.column, data.row, data.value])
    }

    function test_modifiers() {
        mousePress(m, 5, 5, Qt.LeftButton, Qt.ShiftModifier | Qt.ControlModifier)
        mouseRelease(m, 5, 5, Qt.LeftButton, Qt.ShiftModifier | Qt.ControlModifier)
        compare(pressedSpy.signalArguments[0][3], 1 | 2)
    }

    function test_drag_leaves_the_grid() {
        mousePress(m, 15, 15, Qt.LeftButton)
        mouseMove(m, 35, 25, -1, Qt.LeftButton)
        mouseMove(m, 150, -15, -1, Qt.LeftButton)
        mouseRelease(m, 150, -15, Qt.LeftButton)
        verify(movedSpy.count >= 2)
        const inside = movedSpy.signalArguments[movedSpy.count - 2]
        compare(first(inside, 3), [3, 2, 1]) // the held left button as a mask
        const outside = movedSpy.signalArguments[movedSpy.count - 1]
        compare(first(outside, 2), [14, -2])
        compare(first(releasedSpy.signalArguments[0], 2), [14, -2])
    }

    function test_move_without_button() {
        mouseMove(m, 45, 35)
        verify(movedSpy.count >= 1)
        compare(first(movedSpy.signalArguments[movedSpy.count - 1], 3), [4, 3, 0])
    }

    function test_led_at_and_rect() {
        compare(m.ledAt(11, 11), Qt.point(1, 1))
        compare(m.ledRect(1, 1), Qt.rect(11, 11, 10, 10))
    }
}
}
