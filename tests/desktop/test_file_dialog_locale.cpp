// The file dialog under an English LANG: its texts are German (Qt's translations), and
// so are the sizes and dates in its list, which Qt's file model would write in the
// environment's locale.
#include "about/program.h"
#include "platform/qt_dialogs.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

class TestFileDialogLocale : public QObject {
    Q_OBJECT

private slots:
    void sizesAndDatesAreGerman() {
        // The environment asks for English, so Qt's own choice would be English.
        QCOMPARE(QLocale::system().language(), QLocale::English);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zeilen.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(512, 'x'));
            f.flush();
            const QDateTime when(QDate(2026, 12, 26), QTime(17, 54));
            QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        }

        QString size, date, sizeHeader;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            if (list != nullptr) {
                // The folder is read in the background: wait for the file's row.
                QTRY_VERIFY_WITH_TIMEOUT(list->model()->rowCount(list->rootIndex()) > 0, 10000);
                const QModelIndex row = list->model()->index(0, 0, list->rootIndex());
                size = row.siblingAtColumn(1).data().toString();
                date = row.siblingAtColumn(3).data().toString();
                sizeHeader = list->model()->headerData(1, Qt::Horizontal).toString();
            }
            dialog->reject();
        });
        platform::QtDialogs().openFile(QString(), path);
        QCOMPARE(sizeHeader, QStringLiteral("Größe"));
        QCOMPARE(size, QStringLiteral("512 Bytes"));
        QCOMPARE(date, QStringLiteral("26.12.26 17:54"));
    }
};

// The programs' own start, which makes the locale German.
int main(int argc, char** argv) {
    about::Application app(argc, argv);
    about::AboutInfo info;
    info.title = QStringLiteral("test_file_dialog_locale");
    about::initApplication(app, info);
    TestFileDialogLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_dialog_locale.moc"
