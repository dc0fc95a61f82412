#include "app/teamserver.h"
#include "app/windowsettings.h"
#include "project/transfer.h"
#include "tests/support/appfixture.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

// Tools, Team Server… and the editor on a server's store.
class tst_TeamServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressFromTheToolsMenu_data();
    void addressFromTheToolsMenu();
    void blockLoadedAndSavedOnTheServer();
};

void tst_TeamServer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setApplicationIdentity();
}

void tst_TeamServer::addressFromTheToolsMenu_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed"); // "clear": the Clear button
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("said");
    const QString uri = u"postgresql://ana@db.example/brassvale?sslmode=verify-full"_s;
    QTest::newRow("an address is kept") << QString() << uri << uri << u"From the next start"_s;
    QTest::newRow("a password in a URI is refused")
        << QString() << u"postgresql://ana:secret@db.example/brassvale"_s << QString() << u"password file"_s;
    QTest::newRow("a password in key=value words is refused")
        << uri << u"host=db.example dbname=brassvale password=secret"_s << uri << u"PGPASSFILE"_s;
    QTest::newRow("Clear goes back to the local store") << uri << u"clear"_s << QString() << u"tallowpen.db"_s;
}

void tst_TeamServer::addressFromTheToolsMenu()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QString, said);
    QSettings().setValue(u"server/address"_s, before);
    if (before.isEmpty())
        QSettings().remove(u"server/address"_s);
    AppFixture f;
    QVERIFY(f.startWithBlocks());
    QString shown;
    bool stayedOpen = false;
    QTimer::singleShot(0, f.window.get(), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != u"TeamServerDialog")
            return;
        auto *address = dialog->findChild<QLineEdit *>(u"serverAddress"_s);
        shown = address->text();
        if (typed == u"clear")
            dialog->findChild<QPushButton *>(u"clearButton"_s)->click();
        else
            address->setText(typed);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        stayedOpen = dialog->isVisible();
        if (stayedOpen)
            dialog->close();
    });
    f.control<QAction>(u"teamServerAction"_s)->trigger();
    QCOMPARE(shown, before);
    QCOMPARE(TeamServer::savedAddress(), after);
    QCOMPARE(stayedOpen, said.contains(u"PGPASSFILE") || said.contains(u"password file"));
    QVERIFY2(f.messages.texts().join(u'\n').contains(said), qPrintable(f.messages.texts().join(u'\n')));
    QSettings().remove(u"server/address"_s);
}

void tst_TeamServer::blockLoadedAndSavedOnTheServer()
{
    TestDatabase database;
    if (!database.problem().isEmpty())
        QSKIP(qPrintable(database.problem()));
    AppFixture f;
    for (const QString &statement : {AppFixture::block(Untranslated, u"Line one"_s),
                                     AppFixture::block(Translated, u"Late."_s, u"Tarde."_s)})
        QVERIFY(f.home.execute(statement));
    Database local;
    QVERIFY(openStore(local, f.home.storePath()));
    Result<ServerConnection> connection = ServerConnection::open(database.address());
    QVERIFY2(connection, qPrintable(connection.error().message));
    ServerStore server(std::move(*connection));
    QVERIFY(ServerTransfer::setUp(server, &local));
    const QString where = server.where();
    f.window = std::make_unique<MainWindow>(f.home.path(), nullptr, std::make_unique<ServerStore>(std::move(server)));
    QVERIFY(f.window->load());
    QVERIFY2(f.window->windowTitle().endsWith(u" - "_s + where), qPrintable(f.window->windowTitle()));
    QCOMPARE(f.control<QLabel>(u"storeLabel"_s)->text(), where);
    QCOMPARE(f.control<QLabel>(u"lblMsg"_s)->text(), u">Translation status: 50% translated"_s);

    QVERIFY(f.open(Untranslated));
    QCOMPARE(f.control<QTextEdit>(u"rtxtOriginal"_s)->toPlainText(), u"Line one"_s);
    f.control<QTextEdit>(u"rtxtTranslated"_s)->setPlainText(u"Una 'línea'"_s);
    f.window->runCommand(Command::Save);
    Result<ServerStore> reader = ServerStore::open(database.address());
    QVERIFY(reader);
    Result<BlockRead> saved = reader->loadBlock(Untranslated);
    QVERIFY(saved);
    QCOMPARE(saved->load.translation, u"Una 'línea'"_s);
    QCOMPARE(saved->version.value_or(0), qint64(2));
    QCOMPARE(f.stored(u"text_data_t"_s, Untranslated), QString()); // the file was left alone
}

QTEST_MAIN(tst_TeamServer)
#include "tst_teamserver.moc"
