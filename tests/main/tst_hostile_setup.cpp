#include "data/connection/Connection.h"
#include "data/setup/EmbeddedDatabase.h"
#include "data/setup/Environment.h"
#include "data/setup/SiteSettings.h"
#include "main/BrowsingFixture.h"
#include "main/frmMain.h"
#include "support/Recorders.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The settings file's name: Qt's INI files are ".conf" on Unix, ".ini" on Windows.
#ifdef Q_OS_WIN
#define TARNWICK_SETTINGS_FILE "Tarnwick.ini"
#else
#define TARNWICK_SETTINGS_FILE "Tarnwick.conf"
#endif

namespace {

QStringList &warnings()
{
    static QStringList list;
    return list;
}

void recordWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    warnings().append(message);
}

// Qt's painting log as the message box reaches the screen.
const QRegularExpression BoxPainted(QStringLiteral("Flushing .* of QMessageBox\\("));

QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) + QByteArray::number(file.size());
}

} // namespace

// Start-up as the user meets it when the settings hold a password or point at a file that is
// no database: the box, its details, standard error of the window and of the real program.
class TestHostileSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString settingsFolder() const { return m_home.filePath(QStringLiteral("config")); }

    void writeSettings(const QByteArray &value) const
    {
        QDir().mkpath(settingsFolder() + QStringLiteral("/Tarnwick"));
        QFile file(settingsFolder() + QStringLiteral("/Tarnwick/" TARNWICK_SETTINGS_FILE));
        file.remove(); // a FIFO an earlier test left there would hold the writing
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Databases]\nproduction=" + value + "\ndevelopment=" + value + "\n");
    }

    // The window starts on the settings; what it showed and warned of.
    static MsgBoxRequest startWindow(QString *panel, QStringList *warned)
    {
        Processing::DbConn().close();
        MessageRecorder messages;
        warnings().clear();
        const QtMessageHandler before = qInstallMessageHandler(recordWarning);
        {
            frmMain window;
            *panel = BrowsingFixture::PanelText(window, 2);
        }
        qInstallMessageHandler(before);
        *warned = warnings();
        return messages.count() == 1 ? messages.last() : MsgBoxRequest{};
    }

    // The real program on the same settings: its standard error until it has told the failure.
    // It warns before it shows the box, and the box is the first window it paints (Qt's painting
    // log says when), whatever words the attempt failed with this time.
    QString programStandardError() const
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsFolder());
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_home.filePath(QStringLiteral("system")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(QStringLiteral(TARNWICK_PROGRAM), {});
        QString text;
        while (!BoxPainted.match(text).hasMatch() && program.waitForReadyRead(30000))
            text += QString::fromLocal8Bit(program.readAllStandardError());
        program.kill();
        program.waitForFinished();
        return text + QString::fromLocal8Bit(program.readAllStandardError());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSettings::setPath(Processing::SettingsFormat, QSettings::UserScope, settingsFolder());
        QSettings::setPath(Processing::SettingsFormat, QSettings::SystemScope,
                           m_home.filePath(QStringLiteral("system")));
    }

    void cleanup() { Processing::DbConn().close(); }

    void noPasswordIsShownAnywhere_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QStringList>("secrets");
        const QStringList tiger{QStringLiteral("Xq7tiger")};
        QTest::newRow("odbc DSN") << QByteArray("odbc:DSN=nosuch;UID=ann;PWD=Xq7tiger") << tiger;
        QTest::newRow("odbc driver") << QByteArray("\"odbc:Driver=/nonexistent/libx.so;Pwd={Xq7;ti}}ger}\"")
                                     << QStringList{QStringLiteral("Xq7"), QStringLiteral("ti}")};
        QTest::newRow("uri user information") << QByteArray("postgresql://bob:Xq7tiger@127.0.0.1:1/db") << tiger;
        QTest::newRow("uri password option with @") << QByteArray("postgresql://ann@127.0.0.1:1/db?password=Xq7@tiger")
                                                    << QStringList{QStringLiteral("Xq7"), QStringLiteral("tiger")};
        QTest::newRow("password with ;") << QByteArray("postgresql://bob:plain;Xq7tiger@127.0.0.1:1/db")
                                         << QStringList{QStringLiteral("plain"), QStringLiteral("Xq7tiger")};
        QTest::newRow("bad port") << QByteArray("postgresql://bob:Xq7@tiger@db:99999/dir")
                                  << QStringList{QStringLiteral("Xq7"), QStringLiteral("tiger")};
        QTest::newRow("no host") << QByteArray("postgresql://bob:Xq7tiger@/dir") << tiger;
        QTest::newRow("oci") << QByteArray("oci:scott/Xq7tiger@orcl") << tiger;
    }

    void noPasswordIsShownAnywhere()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QStringList, secrets);
        writeSettings(setting);
        QString panel;
        QStringList warned;
        const MsgBoxRequest box = startWindow(&panel, &warned);
        QVERIFY2(!box.details.isEmpty(), "no failed-connection box");
        QCOMPARE(panel, QString());
#ifdef Q_OS_UNIX
        const QString standardError = programStandardError();
        QVERIFY2(BoxPainted.match(standardError).hasMatch(), qPrintable(standardError));
#else
        // On Windows the real program reads the settings in the profile's own AppData folder,
        // which no variable of a child process moves to the test's folder.
        const QString standardError;
#endif
        for (const QString &secret : std::as_const(secrets)) {
            for (const QString &shown : {box.text, box.details, warned.join(QLatin1Char('\n')), standardError})
                QVERIFY2(!shown.contains(secret), qPrintable(shown));
        }
    }

    // The command line as typed on a machine without a display: answered, never aborted.
    void theCommandLineIsAnsweredWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("lines");      // of standard error, 0 for any number
        QTest::addColumn<QString>("locale"); // the system's, where not the test's own
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--database <descriptor>")
                              << 0 << QString();
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << 2
                                        << QStringLiteral("Unknown option 'frobnicate'") << 0 << QString();
        QTest::newRow("missing value") << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"),
                                                      QStringLiteral("--database")}
                                       << 2 << QStringLiteral("Missing value after '--database'") << 0 << QString();
        QTest::newRow("password") << QStringList{QStringLiteral("--database"),
                                                 QStringLiteral("postgresql://bob:Xq7tiger@db/dir")}
                                  << 2 << QStringLiteral("~/.pgpass") << 1 << QString();
#ifndef Q_OS_WIN
        // Windows has no display to miss: there a start opens the window and runs until closed.
        QTest::newRow("a start") << QStringList{} << 1
                                 << QStringLiteral("cannot show its window: could not connect to display") << 1
                                 << QString();
        // Windows speaks its user's display language to every program, whatever the variables
        // say: scripts/windows/test.sh starts the program for an Arabic user instead.
        QTest::newRow("help in Arabic") << QStringList{QStringLiteral("--help")} << 0
                                        << QStringLiteral("دليل للأماكن، مرتبة في شجرة تصنيفات.") << 0
                                        << QStringLiteral("ar_EG.UTF-8");
#endif
    }

    void theCommandLineIsAnsweredWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        QFETCH(int, lines);
        QFETCH(QString, locale);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(display));
        environment.remove(QStringLiteral("LANGUAGE"));
        if (!locale.isEmpty())
            environment.insert(QStringLiteral("LC_ALL"), locale);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TARNWICK_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        const QString answer = exitCode == 0 ? out : error;
        QVERIFY2(answer.contains(told), qPrintable(answer));
        if (lines > 0)
            QCOMPARE(error.trimmed().count(QLatin1Char('\n')) + 1, lines);
        QVERIFY(!(out + error).contains(QStringLiteral("Xq7tiger")));
    }

    // Problems on this computer are told apart from a database out of reach, naming the file and
    // the reason; a database that can only be read opens, and the user is told so once.
    void localProblemsAreToldApart_data()
    {
        QTest::addColumn<QString>("lying"); // what lies where the program looks
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char *name, const char *lying, const char *headline, const char *reason) {
            QTest::newRow(name) << QString::fromLatin1(lying) << QString::fromLatin1(headline)
                                << QString::fromLatin1(reason);
        };
        row("settings file a FIFO", "fifo", "The settings file cannot be read", "it is a FIFO");
        row("database a folder", "folder", "The database file cannot be used", "it is a folder");
        row("a file where its folder goes", "blocked", "The folder cannot be made", "in the way");
        row("database read-only", "read-only", "Changes cannot be stored in the database file ", "cannot be written");
    }

    void localProblemsAreToldApart()
    {
#ifndef Q_OS_UNIX
        QSKIP("FIFOs and the immutable attribute are Unix's");
#endif
        QFETCH(QString, lying);
        QFETCH(QString, headline);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QString named = folder.filePath(QStringLiteral("data"));
        const bool readOnly = lying == QLatin1StringView("read-only");
        const QString path = named + (lying == QLatin1StringView("folder") ? QString() : QStringLiteral("/db.sqlite"));
        writeSettings("sqlite:" + path.toUtf8());
        if (lying == QLatin1StringView("fifo")) {
            named = settingsFolder() + QStringLiteral("/Tarnwick/" TARNWICK_SETTINGS_FILE);
            QVERIFY(QFile::remove(named) && QProcess::execute(QStringLiteral("mkfifo"), {named}) == 0);
        } else if (lying == QLatin1StringView("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (lying == QLatin1StringView("blocked")) {
            QVERIFY(QFile(named).open(QIODevice::WriteOnly));
        } else {
            named = path;
            Processing::EnsureEmbeddedDatabase(path, Processing::EmbeddedDatabaseScripts(false));
            // The owner's rights do not hold back the superuser: the immutable attribute does.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            if (QFileInfo(path).isWritable() &&
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
                QSKIP("the file cannot be made read-only for this user");
        }
        QString panel;
        QStringList warned;
        const MsgBoxRequest box = startWindow(&panel, &warned);
        if (readOnly)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        QVERIFY2(box.text.startsWith(headline) && box.title == QStringLiteral("Error "), qPrintable(box.text));
        QVERIFY2((box.text + box.details).contains(named) && box.details.contains(reason), qPrintable(box.details));
        QCOMPARE(panel, readOnly ? QStringLiteral("Connected To DB") : QString());
    }

    void aFileThatIsNoDatabaseIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("Dear Ann,\nthe keys are under the mat.\n");
        QByteArray noise;
        for (int i = 0; i < 8192; ++i)
            noise.append(char((i * 7919 + 13) % 251));
        QTest::newRow("random bytes") << noise;
        QTest::newRow("another program's file")
            << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154"
                                   "789c6360000002000100e221bc330000000049454e44ae426082");
    }

    void aFileThatIsNoDatabaseIsRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_home.filePath(QStringLiteral("letter.sqlite"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QByteArray before = fingerprint(path);
        writeSettings("sqlite:" + path.toUtf8());
        QString panel;
        QStringList warned;
        const MsgBoxRequest box = startWindow(&panel, &warned);
        QCOMPARE(box.text, QStringLiteral("The database file cannot be used"));
        QVERIFY2(box.details.contains(path + QStringLiteral(" is not an SQLite database")), qPrintable(box.details));
        QCOMPARE(panel, QString());
        QCOMPARE(fingerprint(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    }
};

TARNWICK_TEST_MAIN(TestHostileSetup)
#include "tst_hostile_setup.moc"
