#include "app/teamcontroller.h"
#include "app/teamserver.h"
#include "app/windowsettings.h"
#include "editor/widgets/translatededit.h"
#include "project/transfer.h"
#include "tests/support/appfixture.h"
#include "tests/support/testdatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

// Tools, Team Server… and the editor on a server's store.
class tst_TeamServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addressFromTheToolsMenu_data();
    void addressFromTheToolsMenu();
    void blockLoadedAndSavedOnTheServer();
    void othersAtABlockAreShown_data();
    void othersAtABlockAreShown();
    void takeNextHandsOutAnotherBlockToEach();
    void theRoleGreysWhatItCannotDo_data();
    void theRoleGreysWhatItCannotDo();

private:
    // Two untranslated blocks and a translated one on `database`, and the
    // roles tw_ana (translator), tw_ben (reviewer) and tw_cleo (lead).
    static bool teamStore(const TestDatabase &database, AppFixture &f);
    // A main window on the store as `user` sees it, loaded.
    static std::unique_ptr<MainWindow> editor(const TestDatabase &database, const AppFixture &f, const QString &user);
    // The team store with tw_ana's editor as f.window; tw_ben's editor, or
    // none when the store could not be made.
    static std::unique_ptr<MainWindow> anaAndBen(const TestDatabase &database, AppFixture &f);
};

namespace {

const QString Third = u"field:0012.txt;3"_s; // untranslated

BlockEditController &blocks(MainWindow &window)
{
    return *window.findChild<BlockEditController *>();
}

QString presenceAt(MainWindow &window, const QString &key)
{
    const ScriptTreeModel *model = ScriptTree::model(*window.findChild<QTreeView *>(u"Scripts"_s));
    return model->data(model->indexForKey(key), ScriptTreeModel::PresenceRole).toString();
}

} // namespace

bool tst_TeamServer::teamStore(const TestDatabase &database, AppFixture &f)
{
    for (const QString &statement : {AppFixture::block(Translated, u"Late."_s, u"Tarde."_s),
                                     AppFixture::block(Untranslated, u"Line one"_s), AppFixture::block(Third, u"Two"_s)}) {
        if (!f.home.execute(statement))
            return false;
    }
    Database local;
    Result<ServerConnection> connection = ServerConnection::open(database.address());
    if (!openStore(local, f.home.storePath()) || !connection)
        return false;
    ServerStore store(std::move(*connection));
    return ServerTransfer::setUp(store, &local).ok()
        && database.execute(
            u"DO $$ DECLARE u text; BEGIN FOREACH u IN ARRAY ARRAY['tw_ana', 'tw_ben', 'tw_cleo'] LOOP "
            "BEGIN EXECUTE format('CREATE ROLE %I LOGIN', u); EXCEPTION WHEN duplicate_object THEN NULL; END; "
            "END LOOP; PERFORM tallowpen_grant('tw_ana', 'translator'), tallowpen_grant('tw_ben', 'reviewer'), "
            "tallowpen_grant('tw_cleo', 'lead'); END $$"_s);
}

std::unique_ptr<MainWindow> tst_TeamServer::editor(const TestDatabase &database, const AppFixture &f,
                                                   const QString &user)
{
    Result<ServerStore> store = ServerStore::open(database.address() + u" user="_s + user);
    if (!store)
        qFatal("%s", qPrintable(store.error().message));
    auto window = std::make_unique<MainWindow>(f.home.path(), nullptr, std::make_unique<ServerStore>(std::move(*store)));
    if (!window->load())
        qFatal("the window did not load");
    return window;
}

std::unique_ptr<MainWindow> tst_TeamServer::anaAndBen(const TestDatabase &database, AppFixture &f)
{
    if (!teamStore(database, f))
        return nullptr;
    f.window = editor(database, f, u"tw_ana"_s);
    return editor(database, f, u"tw_ben"_s);
}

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
    f.control<TranslatedEdit>(u"rtxtTranslated"_s)->setPlainText(u"Una 'línea'"_s);
    f.window->runCommand(Command::Save);
    Result<ServerStore> reader = ServerStore::open(database.address());
    QVERIFY(reader);
    Result<BlockRead> saved = reader->loadBlock(Untranslated);
    QVERIFY(saved);
    QCOMPARE(saved->load.translation, u"Una 'línea'"_s);
    QCOMPARE(saved->version.value_or(0), qint64(2));
    QCOMPARE(f.stored(u"text_data_t"_s, Untranslated), QString()); // the file was left alone

    // History names who wrote each version the server keeps.
    f.control<QAction>(u"historyAction"_s)->trigger();
    auto *versions = f.window->findChild<QTreeWidget *>(u"versionList"_s);
    QVERIFY(versions);
    QCOMPARE(versions->headerItem()->text(3), u"By"_s);
    QCOMPARE(versions->topLevelItem(1)->text(3), u"postgres"_s);
}

void tst_TeamServer::othersAtABlockAreShown_data()
{
    QTest::addColumn<QString>("then"); // what Ana does once Ben has seen her
    QTest::newRow("moves to another block") << u"move"_s;
    QTest::newRow("her connection drops") << u"cut"_s;
    QTest::newRow("closes the program") << u"close"_s;
}

void tst_TeamServer::othersAtABlockAreShown()
{
    QFETCH(QString, then);
    TestDatabase database;
    if (!database.problem().isEmpty())
        QSKIP(qPrintable(database.problem()));
    AppFixture f;
    const std::unique_ptr<MainWindow> ben = anaAndBen(database, f);
    QVERIFY(ben);
    QVERIFY(f.open(Untranslated));
    const QString note = u"tw_ana is editing this block"_s;
    QTRY_COMPARE_WITH_TIMEOUT(presenceAt(*ben, Untranslated), note, 5000);
    auto *tree = ben->findChild<QTreeView *>(u"Scripts"_s);
    QVERIFY(ScriptTree::selectKey(*tree, Untranslated));
    blocks(*ben).openBlock(tree->currentIndex());
    QVERIFY2(ben->findChild<QLabel *>(u"lblMsg"_s)->text().endsWith(u'\n' + note),
             qPrintable(ben->findChild<QLabel *>(u"lblMsg"_s)->text()));
    QTRY_COMPARE_WITH_TIMEOUT(presenceAt(*f.window, Untranslated), u"tw_ben is editing this block"_s, 5000);

    if (then == u"move")
        QVERIFY(f.open(Translated));
    else if (then == u"cut")
        QVERIFY(database.execute(u"DO $$ BEGIN PERFORM pg_terminate_backend(pid) FROM presence "
                                 "WHERE user_name = 'tw_ana'; END $$"_s));
    else
        f.window.reset();
    // Within the couple of seconds a lost connection waits before it comes back.
    QTRY_COMPARE_WITH_TIMEOUT(presenceAt(*ben, Untranslated), QString(), 4000);
    QVERIFY2(!ben->findChild<QLabel *>(u"lblMsg"_s)->text().contains(note),
             qPrintable(ben->findChild<QLabel *>(u"lblMsg"_s)->text()));
    if (then == u"move")
        QTRY_COMPARE_WITH_TIMEOUT(presenceAt(*ben, Translated), note, 5000);
}

void tst_TeamServer::takeNextHandsOutAnotherBlockToEach()
{
    TestDatabase database;
    if (!database.problem().isEmpty())
        QSKIP(qPrintable(database.problem()));
    AppFixture f;
    const std::unique_ptr<MainWindow> ben = anaAndBen(database, f);
    QVERIFY(ben);
    QStringList handed;
    for (MainWindow *window : {f.window.get(), ben.get(), f.window.get()}) {
        QSignalSpy opened(window->findChild<TeamController *>(), &TeamController::handedOut);
        window->findChild<QAction *>(u"takeNextAction"_s)->trigger();
        QVERIFY(opened.wait(5000));
        handed << opened.front().front().toString() + u'>' + blocks(*window).openKey();
    }
    // Ana's block is hers while she is at it: the third claim finds nothing left.
    QCOMPARE(handed, (QStringList{Untranslated + u'>' + Untranslated, Third + u'>' + Third, u'>' + Untranslated}));
    QVERIFY2(f.control<QLabel>(u"lblMsg"_s)->text().startsWith(u"Every untranslated block"_s),
             qPrintable(f.control<QLabel>(u"lblMsg"_s)->text()));
    // Leaving the block lets its lease go (Ben sees her at the next one once her worker has moved).
    QVERIFY(f.open(Translated));
    QTRY_COMPARE_WITH_TIMEOUT(presenceAt(*ben, Translated), u"tw_ana is editing this block"_s, 5000);
    QSignalSpy opened(ben->findChild<TeamController *>(), &TeamController::handedOut);
    ben->findChild<QAction *>(u"takeNextAction"_s)->trigger();
    QVERIFY(opened.wait(5000));
    QCOMPARE(blocks(*ben).openKey(), Untranslated);
}

void tst_TeamServer::theRoleGreysWhatItCannotDo_data()
{
    QTest::addColumn<QString>("user"); // empty: the program folder's store
    QTest::addColumn<bool>("revise");
    QTest::addColumn<QString>("leadTip"); // empty: the lead's entries work
    QTest::newRow("translator") << u"tw_ana"_s << false
                                << u"Your role (translator) cannot import original scripts; the team's lead does."_s;
    QTest::newRow("reviewer") << u"tw_ben"_s << true
                              << u"Your role (reviewer) cannot import original scripts; the team's lead does."_s;
    QTest::newRow("lead") << u"tw_cleo"_s << true << QString();
    QTest::newRow("the program folder's store") << QString() << true << QString();
}

void tst_TeamServer::theRoleGreysWhatItCannotDo()
{
    QFETCH(QString, user);
    QFETCH(bool, revise);
    QFETCH(QString, leadTip);
    TestDatabase database;
    AppFixture f;
    if (user.isEmpty()) {
        QVERIFY(f.startWithBlocks());
    } else {
        if (!database.problem().isEmpty())
            QSKIP(qPrintable(database.problem()));
        QVERIFY(teamStore(database, f));
        f.window = editor(database, f, user);
    }
    QVERIFY(f.open(Translated));
    QCOMPARE(f.control<QCheckBox>(u"chkRevised"_s)->isEnabled(), revise);
    QCOMPARE(f.control(u"revisedHolder"_s)->toolTip().isEmpty(), revise);
    for (const char *name : {"mnuImpOri", "mnuImpTra", "mnuVinculos", "mnuExpTra"})
        QVERIFY2(f.control<QAction>(QLatin1StringView(name))->isEnabled() == leadTip.isEmpty(), name);
    // The word links are written on the team's store: only the role holds them back.
    const bool lead = user.isEmpty() || user == u"tw_cleo";
    for (const char *name : {"mnuAgregar", "mnuModificar", "mnuErase"})
        QVERIFY2(f.control<QAction>(QLatin1StringView(name))->isEnabled() == lead, name);
    QCOMPARE(f.control<QAction>(u"mnuImpOri"_s)->statusTip(), leadTip);
    for (const char *name : {"undoBatchAction", "replaceAction"})
        QVERIFY2(f.control<QAction>(QLatin1StringView(name))->isEnabled(), name);
    auto *takeNext = f.control<QAction>(u"takeNextAction"_s);
    QCOMPARE(takeNext->isEnabled(), !user.isEmpty());
    QCOMPARE(takeNext->toolTip().contains(u"tallowpen.db"_s), user.isEmpty());
}

QTEST_MAIN(tst_TeamServer)
#include "tst_teamserver.moc"
