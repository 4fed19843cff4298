// The QML type LedMatrix of the module Glimmra, from QML: the Qt Quick Test cases in qml/.
#include <QtQuickTest/quicktest.h>

QUICK_TEST_MAIN(test_quick_item)
