// The platform layer: twips, outer size, colours, code page, keys, mouse, time texts
// and the real dialogs.
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/colors.h"
#include "platform/input.h"
#include "platform/qt_dialogs.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void twips_data();
    void twips();
    void outerSize();
    void minimumsRoundUp_data();
    void minimumsRoundUp();
    void clientSizeLeavesRoomForTheMenuBar();
    void colours();
    void palette_data();
    void palette();
    void codePage_data();
    void codePage();
    void textDecoding_data();
    void textDecoding();
    void textToCodes_data();
    void textToCodes();
    void everyByteReadKeepsItsCode();
    void keys_data();
    void keys();
    void mouseButtons();
    void timeTexts_data();
    void timeTexts();
    void realDialogButtons_data();
    void realDialogButtons();
    void questionAnswersItsLetters_data();
    void questionAnswersItsLetters();
    void messageBoxLooksPlainOverItsWindow_data();
    void messageBoxLooksPlainOverItsWindow();
    void fileDialogStartsAtTheGivenFile();
};

void TestPlatform::twips_data() {
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("one pixel") << 15.0 << 1;
    QTest::newRow("rounds half up") << 7.5 << 1;
    QTest::newRow("rounds down") << 7.4 << 0;
    QTest::newRow("clock width") << 4680.0 << 312;
    QTest::newRow("negative") << -150.0 << -10;
    QTest::newRow("not a number") << std::nan("") << 0;
    QTest::newRow("huge") << 1e300 << 1000000;
}

void TestPlatform::twips() {
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(platform::toPixels(twips), pixels);
}

void TestPlatform::outerSize() {
    QWidget window;
    window.resize(312, 131);
    QCOMPARE(platform::outerWidthTwips(&window), 4680.0 + 100);
    QCOMPARE(platform::outerHeightTwips(&window), 1965.0 + 500);
    platform::setOuterSizeTwips(&window, 4000, 1000);
    QCOMPARE(window.size(), QSize(260, 33));
    // Read back exactly, although 500 twips are not a whole number of pixels.
    QCOMPARE(platform::outerWidthTwips(&window), 4000.0);
    QCOMPARE(platform::outerHeightTwips(&window), 1000.0);
    window.resize(300, 40);
    QCOMPARE(platform::outerHeightTwips(&window), 40.0 * 15 + 500);
    platform::setOuterSizeTwips(&window, 50, 100);
    QCOMPARE(window.size(), QSize(0, 0));

    // Raised to the minimum in each direction that falls short, and only there.
    window.resize(400, 20);
    QCOMPARE(platform::raiseToMinimumOuterSizeTwips(&window, 4000, 995), QSizeF(6100, 995));
    QCOMPARE(window.size(), QSize(400, 33));
    QCOMPARE(platform::raiseToMinimumOuterSizeTwips(&window, 4000, 995), QSizeF(6100, 995));
    window.resize(100, 100);
    QCOMPARE(platform::raiseToMinimumOuterSizeTwips(&window, 4000, 1000), QSizeF(4000, 2000));
}

void TestPlatform::minimumsRoundUp_data() {
    QTest::addColumn<QSizeF>("minimum"); // outer, in twips
    QTest::addColumn<QSize>("pixels");   // the window's own minimum size
    QTest::newRow("ticker") << QSizeF(4000, 1000) << QSize(260, 34);
    QTest::newRow("peg board") << QSizeF(4000, 4500) << QSize(260, 267);
    QTest::newRow("test window") << QSizeF(2500, 1500) << QSize(160, 67);
    QTest::newRow("whole pixels") << QSizeF(4000, 995) << QSize(260, 33);
    QTest::newRow("a hair over a pixel") << QSizeF(4000.5, 995) << QSize(261, 33);
}

void TestPlatform::minimumsRoundUp() {
    QFETCH(QSizeF, minimum);
    QFETCH(QSize, pixels);
    // Whichever way a window reaches its minimum, it is never below it in twips.
    QWidget window;
    platform::setMinimumOuterSizeTwips(&window, minimum.width(), minimum.height());
    QCOMPARE(window.minimumSize(), pixels);
    window.resize(1, 1);
    QCOMPARE(window.size(), pixels);
    QVERIFY(platform::outerWidthTwips(&window) >= minimum.width());
    QVERIFY(platform::outerHeightTwips(&window) >= minimum.height());

    QWidget unbounded;
    unbounded.resize(1, 1);
    const QSizeF raised =
        platform::raiseToMinimumOuterSizeTwips(&unbounded, minimum.width(), minimum.height());
    QCOMPARE(unbounded.size(), pixels);
    QCOMPARE(raised,
             QSizeF(platform::outerWidthTwips(&unbounded), platform::outerHeightTwips(&unbounded)));
    QVERIFY(raised.width() >= minimum.width() && raised.height() >= minimum.height());
}

void TestPlatform::clientSizeLeavesRoomForTheMenuBar() {
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Datei"));
    platform::setClientSizeTwips(&window, 3525, 3810);
    QCOMPARE(window.width(), 235);
    QCOMPARE(window.height(), 254 + window.menuBar()->sizeHint().height());
}

void TestPlatform::colours() {
    QCOMPARE(platform::toQColor(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(platform::toQColor(0xFF0000), QColor(0, 0, 255));
    QCOMPARE(platform::toQColor(0x123456), QColor(0x56, 0x34, 0x12));
    QCOMPARE(platform::fromQColor(QColor(0x56, 0x34, 0x12)), 0x123456u);
    QCOMPARE(platform::rgb(1, 2, 3), 0x030201u);
    QCOMPARE(platform::toQColor(platform::buttonFaceColor),
             QGuiApplication::palette().color(QPalette::Button));
}

void TestPlatform::palette_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("colour");
    QTest::newRow("black") << 0 << 0x000000u;
    QTest::newRow("dark green") << 2 << 0x008000u;
    QTest::newRow("grey") << 8 << 0x808080u;
    QTest::newRow("blue") << 9 << 0xFF0000u;
    QTest::newRow("green") << 10 << 0x00FF00u;
    QTest::newRow("red") << 12 << 0x0000FFu;
    QTest::newRow("yellow") << 14 << 0x00FFFFu;
    QTest::newRow("white") << 15 << 0xFFFFFFu;
}

void TestPlatform::palette() {
    QFETCH(int, index);
    QFETCH(uint, colour);
    QCOMPARE(platform::paletteColor(index), colour);
}

void TestPlatform::codePage_data() {
    QTest::addColumn<uint>("unicode");
    QTest::addColumn<int>("code"); // -1: the code page lacks it
    QTest::newRow("A") << 0x41u << 65;
    QTest::newRow("space") << 0x20u << 32;
    QTest::newRow("a umlaut") << 0xE4u << 228;
    QTest::newRow("sharp s") << 0xDFu << 223;
    QTest::newRow("euro") << 0x20ACu << 0x80;
    QTest::newRow("low quote") << 0x201Eu << 0x84;
    QTest::newRow("left quote") << 0x201Cu << 0x93;
    QTest::newRow("ellipsis") << 0x2026u << 0x85;
    QTest::newRow("Y diaeresis") << 0x178u << 0x9F;
    QTest::newRow("undefined 0x81 keeps its code") << 0x81u << 0x81;
    QTest::newRow("undefined 0x9D keeps its code") << 0x9Du << 0x9D;
    QTest::newRow("C1 control where the euro is") << 0x80u << -1;
    QTest::newRow("C1 control where the quote is") << 0x93u << -1;
    QTest::newRow("ideograph") << 0x4E00u << -1;
    QTest::newRow("emoji") << 0x1F600u << -1;
}

void TestPlatform::codePage() {
    QFETCH(uint, unicode);
    QFETCH(int, code);
    const auto got = platform::unicodeToCp1252(unicode);
    QCOMPARE(got ? int(*got) : -1, code);
    if (code >= 0) {
        QCOMPARE(uint(platform::cp1252ToUnicode(static_cast<unsigned char>(code))), unicode);
    }
}

void TestPlatform::textDecoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("Hallo") << "Hallo";
    QTest::newRow("utf-8 umlaut") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                "e")
                                  << "Grüße";
    QTest::newRow("utf-8 euro") << QByteArray("\xE2\x82\xAC") << "€";
    QTest::newRow("latin umlaut") << QByteArray("Gr\xFC\xDF"
                                                "e")
                                  << "Grüße";
    QTest::newRow("1252 euro") << QByteArray("5 \x80") << "5 €";
    QTest::newRow("1252 quotes") << QByteArray("\x84"
                                               "ja\x93")
                                 << "„ja“";
    QTest::newRow("overlong is not utf-8") << QByteArray("\xC0\x80") << "À€";
    QTest::newRow("truncated sequence") << QByteArray("a\xE2\x82") << "aâ‚";
    QTest::newRow("surrogate is not utf-8") << QByteArray("\xED\xA0\x80") << "í\u00A0€";
    QTest::newRow("undefined 1252 bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << "\u0081\u008D\u008F\u0090\u009D";
}

void TestPlatform::textDecoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(platform::decodeTextBytes(bytes), text);
}

void TestPlatform::textToCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codes");
    QTest::newRow("plain") << "Hallo 09:05" << QByteArray("Hallo 09:05");
    QTest::newRow("code page characters") << "Grüße € „ja“"
                                          << QByteArray("Gr\xFC\xDF"
                                                        "e \x80 \x84ja\x93");
    QTest::newRow("emoji outside the plane is one character")
        << QString::fromUcs4(U"A\U0001F600B") << QByteArray("A?B");
    QTest::newRow("decomposed umlaut") << QString::fromUcs4(U"u\u0308") << QByteArray("\xFC");
    QTest::newRow("decomposed e acute, then more") << QString::fromUcs4(U"Caf"
                                                                        "e\u0301!")
                                                   << QByteArray("Caf\xE9!");
    QTest::newRow("letter with a mark it has no code for")
        << QString::fromUcs4(U"q\u0308x") << QByteArray("?x");
    QTest::newRow("emoji joined into one")
        << QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467") << QByteArray("?");
    QTest::newRow("flag") << QString::fromUcs4(U"\U0001F1E9\U0001F1EA") << QByteArray("?");
    QTest::newRow("emoji-style copyright sign")
        << QString::fromUcs4(U"\u00A9\uFE0F") << QByteArray("\xA9");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u'a' << QByteArray("?a");
    QTest::newRow("decomposed Hangul syllable")
        << QString::fromUcs4(U"\u1100\u1161") << QByteArray("?");
    QTest::newRow("line break stays two codes") << "a\r\nb" << QByteArray("a\r\nb");
    QTest::newRow("line break beside a mark")
        << QString::fromUcs4(U"\u00E4\r\na\u0308") << QByteArray("\xE4\r\n\xE4");
    QTest::newRow("undefined codes' controls") << "\u0081\u009D" << QByteArray("\x81\x9D");
    QTest::newRow("empty") << "" << QByteArray();
}

void TestPlatform::textToCodes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, codes);
    QCOMPARE(platform::toCp1252(text), codes);
}

void TestPlatform::everyByteReadKeepsItsCode() {
    // A file read as Windows-1252: one byte, one character, and back the same byte.
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = platform::decodeTextBytes(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(platform::toCp1252(text), all);
}

void TestPlatform::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("F1") << int(Qt::Key_F1) << 0x70;
    QTest::newRow("F2") << int(Qt::Key_F2) << 0x71;
    QTest::newRow("F7") << int(Qt::Key_F7) << 0x76;
    QTest::newRow("F8") << int(Qt::Key_F8) << 0x77;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0x10;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << 0x11;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << 0x12;
    QTest::newRow("letter") << int(Qt::Key_A) << 0x41;
    QTest::newRow("arrow") << int(Qt::Key_Left) << 0xFF;
}

void TestPlatform::keys() {
    QFETCH(int, key);
    QFETCH(int, code);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCOMPARE(platform::virtualKeyCode(&event), code);
}

void TestPlatform::mouseButtons() {
    QCOMPARE(platform::modifierMask(Qt::NoModifier), 0);
    QCOMPARE(platform::modifierMask(Qt::ShiftModifier), 1);
    QCOMPARE(platform::modifierMask(Qt::ControlModifier | Qt::AltModifier), 6);
    QCOMPARE(platform::modifierMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    QCOMPARE(platform::buttonValue(Qt::LeftButton), 1);
    QCOMPARE(platform::buttonValue(Qt::RightButton), 2);
    QCOMPARE(platform::buttonValue(Qt::MiddleButton), 4);
    QCOMPARE(platform::buttonMask(Qt::LeftButton | Qt::RightButton), 3);
    QCOMPARE(platform::buttonMask(Qt::NoButton), 0);
}

void TestPlatform::timeTexts_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("morning") << 2006 << 3 << 1 << 9 << 5 << 3 << "01.03.2006"
                             << "09:05:03";
    QTest::newRow("evening") << 1999 << 12 << 31 << 23 << 59 << 59 << "31.12.1999"
                             << "23:59:59";
    QTest::newRow("midnight") << 2026 << 1 << 9 << 0 << 0 << 0 << "09.01.2026"
                              << "00:00:00";
}

void TestPlatform::timeTexts() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const platform::LocalDateTime t{year, month, day, hour, minute, second};
    QCOMPARE(platform::dateText(t), date);
    QCOMPARE(platform::timeText(t), time);
}

namespace {

// Once a modal dialog is open: notes its button captions, types `typed` into its line
// edit if it has one, and presses the button captioned `press` (Esc when there is none).
class DialogAnswerer {
public:
    DialogAnswerer(QString press, QString typed)
        : press_(std::move(press)), typed_(std::move(typed)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }

    QStringList captions;

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        timer_.stop();
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                captions << button->text();
                if (button->text() == press_) {
                    target = button;
                }
            }
        }
        captions.sort();
        if (auto* edit = dialog->findChild<QLineEdit*>()) {
            edit->setText(typed_);
        }
        if (target) {
            target->click();
        } else {
            dialog->reject();
        }
    }

    QString press_;
    QString typed_;
    QTimer timer_;
};

QString resultName(platform::MessageResult result) {
    switch (result) {
    case platform::MessageResult::Ok:
        return QStringLiteral("Ok");
    case platform::MessageResult::Yes:
        return QStringLiteral("Yes");
    case platform::MessageResult::No:
        return QStringLiteral("No");
    case platform::MessageResult::Cancel:
        return QStringLiteral("Cancel");
    }
    return {};
}

} // namespace

void TestPlatform::realDialogButtons_data() {
    // kind: 0 message with OK, 1 message with Yes/No/Cancel, 2 input box.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typed");
    const QStringList ok{QStringLiteral("OK")};
    // Sorted; every button of the question has its access key.
    const QStringList yesNoCancel{QStringLiteral("&Abbrechen"), QStringLiteral("&Ja"),
                                  QStringLiteral("&Nein")};
    const QStringList input{QStringLiteral("Abbrechen"), QStringLiteral("OK")};
    const QString hallo = QStringLiteral("Hallo");
    QTest::newRow("message OK") << 0 << "OK" << ok << "Ok" << hallo;
    QTest::newRow("question Ja") << 1 << "&Ja" << yesNoCancel << "Yes" << hallo;
    QTest::newRow("question Nein") << 1 << "&Nein" << yesNoCancel << "No" << hallo;
    QTest::newRow("question Abbrechen") << 1 << "&Abbrechen" << yesNoCancel << "Cancel" << hallo;
    QTest::newRow("input OK") << 2 << "OK" << input << hallo << hallo;
    QTest::newRow("input Abbrechen") << 2 << "Abbrechen" << input << "(cancelled)" << hallo;
    // A line edit keeps 32767 characters unless told otherwise; a typed text may be longer.
    const QString longText(100000, u'x');
    QTest::newRow("input, longer than a line edit's default")
        << 2 << "OK" << input << longText << longText;
}

void TestPlatform::realDialogButtons() {
    QFETCH(int, kind);
    QFETCH(QString, press);
    QFETCH(QStringList, captions);
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    platform::QtDialogs dialogs;
    DialogAnswerer answerer(press, typed);
    QString got;
    if (kind == 2) {
        const std::optional<QString> text =
            dialogs.inputBox(QStringLiteral("test"), QStringLiteral("Bitte Text eingeben"));
        got = text ? *text : QStringLiteral("(cancelled)");
    } else {
        got = resultName(dialogs.messageBox(QStringLiteral("test"), QStringLiteral("Frage"),
                                            kind == 1 ? platform::MessageButtons::YesNoCancel
                                                      : platform::MessageButtons::Ok));
    }
    // The interface is German, the buttons of the platform's boxes included.
    QCOMPARE(answerer.captions, captions);
    QCOMPARE(got, answer);
}

namespace {

// Runs `check` once on the first modal dialog that shows, then presses `key` in it.
void onceOpen(std::function<void(QDialog*)> check, Qt::Key key) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, check, key] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        check(dialog);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, key);
    });
    timer->start(10);
}

} // namespace

// As in the system's boxes, a button's letter answers without Alt; other letters and
// Ctrl with a letter do nothing.
void TestPlatform::questionAnswersItsLetters_data() {
    QTest::addColumn<int>("buttons"); // 0 OK, 1 Yes/No/Cancel
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("pressed"); // keys it took to close the box
    QTest::newRow("J") << 1 << "J"
                       << "Yes" << 1;
    QTest::newRow("N") << 1 << "N"
                       << "No" << 1;
    QTest::newRow("A") << 1 << "A"
                       << "Cancel" << 1;
    QTest::newRow("capital J") << 1 << "Shift+J"
                               << "Yes" << 1;
    QTest::newRow("Alt+N still") << 1 << "Alt+N"
                                 << "No" << 1;
    QTest::newRow("another letter, then N") << 1 << "X, N"
                                            << "No" << 2;
    QTest::newRow("Ctrl+J, then A") << 1 << "Ctrl+J, A"
                                    << "Cancel" << 2;
    QTest::newRow("OK box: a letter, then Return") << 0 << "J, Return"
                                                   << "Ok" << 2;
}

void TestPlatform::questionAnswersItsLetters() {
    QFETCH(int, buttons);
    QFETCH(QString, keys);
    QFETCH(QString, answer);
    QFETCH(int, pressed);
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QKeySequence sequence = QKeySequence::fromString(keys);
    int sent = 0;
    int idle = 0;
    bool forcedClose = false;
    // Each key once the box is up, to the widget with the focus, as the keyboard sends it;
    // the next only while the box is still open. A box that outlives its keys is closed,
    // so that a fault fails the test rather than holding it.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        if (sent >= sequence.count()) {
            if (++idle > 10) {
                forcedClose = true;
                dialog->reject();
            }
            return;
        }
        const QKeyCombination key = sequence[static_cast<uint>(sent++)];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    });
    timer.start(20);
    const platform::MessageResult result = platform::QtDialogs().messageBox(
        QStringLiteral("glyphforge"), QStringLiteral("Änderungen sichern?"),
        buttons == 1 ? platform::MessageButtons::YesNoCancel : platform::MessageButtons::Ok);
    QVERIFY2(!forcedClose, "the keys left the box open");
    QCOMPARE(resultName(result), answer);
    QCOMPARE(sent, pressed);
}

void TestPlatform::messageBoxLooksPlainOverItsWindow_data() {
    QTest::addColumn<int>("buttons"); // 0 OK, 1 Yes/No/Cancel
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK, Enter") << 0 << int(Qt::Key_Return) << "Ok";
    QTest::newRow("OK, Esc") << 0 << int(Qt::Key_Escape) << "Ok";
    QTest::newRow("question, Enter") << 1 << int(Qt::Key_Return) << "Yes";
    QTest::newRow("question, Esc") << 1 << int(Qt::Key_Escape) << "Cancel";
}

void TestPlatform::messageBoxLooksPlainOverItsWindow() {
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(QString, answer);
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* parent = nullptr;
    QList<bool> icons;
    QRect label, box;
    QString labelText;
    onceOpen(
        [&](QDialog* dialog) {
            parent = dialog->parentWidget();
            box = dialog->rect();
            for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                icons << !b->icon().isNull();
            }
            for (const QLabel* l : dialog->findChildren<QLabel*>()) {
                if (l->isVisible() && !l->text().isEmpty()) {
                    label = l->geometry();
                    labelText = l->text();
                }
                QVERIFY(l->pixmap().isNull()); // no icon's place either
            }
        },
        Qt::Key(key));
    const QString text = QStringLiteral("Die Datei <b>a.txt</b> kann nicht gelesen werden.");
    const platform::MessageResult result = platform::QtDialogs().messageBox(
        QStringLiteral("test"), text,
        buttons == 1 ? platform::MessageButtons::YesNoCancel : platform::MessageButtons::Ok);
    QCOMPARE(resultName(result), answer);
    QCOMPARE(parent, &window);
    QCOMPARE(icons, QList<bool>(buttons == 1 ? 3 : 1, false));
    QCOMPARE(labelText, text); // shown as it is, not as markup
    // The text is the widest part: even margins left, right and above it.
    QVERIFY(label.left() > 0);
    QCOMPARE(box.right() - label.right(), label.left());
    QCOMPARE(label.top(), label.left());
}

void TestPlatform::fileDialogStartsAtTheGivenFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texte")));
    const QString path = dir.filePath(QStringLiteral("texte/zeilen.txt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QString folder, name;
    onceOpen(
        [&](QDialog* dialog) {
            folder = static_cast<QFileDialog*>(dialog)->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name = edit->text();
            }
        },
        Qt::Key_Return);
    // Return alone takes the file offered.
    QCOMPARE(platform::QtDialogs().openFile(QString(), path), std::optional<QString>(path));
    QCOMPARE(folder, QFileInfo(path).absolutePath());
    QCOMPARE(name, QStringLiteral("zeilen.txt"));
}

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
