#include "data/DbError.h"
#include "data/connection/ConnectDB.h"
#include "data/connection/Connection.h"
#include "data/setup/DatabaseDescriptor.h"
#include "data/setup/Environment.h"
#include "data/setup/PostgreSQLAddress.h"
#include "data/setup/SiteSettings.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "BuildConfig.h"

using namespace Processing;

// Choosing the environment by the marker file, reading database settings, and connecting.
class TestEnvironment : public QObject
{
    Q_OBJECT

    // The settings files of this test: the user's and the system-wide one, in folders of its own.
    QTemporaryDir m_config;

    QString settingsFile(QSettings::Scope scope) const
    {
        return m_config.filePath(scope == QSettings::UserScope
                                     ? QStringLiteral("user/Tarnwick/" TARNWICK_SETTINGS_FILE)
                                     : QStringLiteral("system/Tarnwick/" TARNWICK_SETTINGS_FILE));
    }

    // A database file or program folder the test names, in its own folder: a fault that opens
    // one makes it there, never in the system's folders.
    QString ownPath(const QString &name) const { return m_config.filePath(QStringLiteral("files/") + name); }
    QByteArray productionSetting(const QString &name) const
    {
        return QStringLiteral("production=sqlite:%1\n").arg(ownPath(name)).toUtf8();
    }

    void writeSettings(QSettings::Scope scope, const QByteArray &text) const
    {
        QDir().mkpath(QFileInfo(settingsFile(scope)).absolutePath());
        QFile file(settingsFile(scope));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    // Why the run's server is not the test script's, reached over verified TLS as the program's
    // own role; empty when it is. The tests of those two skip with it on any other server.
    static QString notTheScriptsServer()
    {
        if (QUrlQuery(QUrl(TestSupport::PostgreSQLServer())).queryItemValue(QStringLiteral("sslrootcert")).isEmpty())
            return QStringLiteral("TARNWICK_TEST_POSTGRESQL names no sslrootcert: the server is not reached over "
                                  "verified TLS");
        if (qEnvironmentVariableIsEmpty("TARNWICK_TEST_POSTGRESQL_ROLE"))
            return QStringLiteral("TARNWICK_TEST_POSTGRESQL_ROLE names no role for the program");
        return QString();
    }

    ConnectOutcome connectTo(const QString &descriptor) const
    {
        DbConn().close();
        return ConnectDB(ownPath(QStringLiteral("program")), {descriptor, descriptor});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSettings::setPath(SettingsFormat, QSettings::UserScope, m_config.filePath(QStringLiteral("user")));
        QSettings::setPath(SettingsFormat, QSettings::SystemScope, m_config.filePath(QStringLiteral("system")));
        QCOMPARE(SettingsFiles(),
                 QStringList({settingsFile(QSettings::UserScope), settingsFile(QSettings::SystemScope)}));
    }

    void cleanup()
    {
        QDir(m_config.filePath(QStringLiteral("user"))).removeRecursively();
        QDir(m_config.filePath(QStringLiteral("system"))).removeRecursively();
    }

    void settingsFilesNameTheDatabases()
    {
        // Nothing set: the values compiled in.
        QCOMPARE(ProductionEnvironment().descriptor, QString::fromUtf8(BuildConfig::ProductionDatabase));
        QCOMPARE(DevelopmentEnvironment().descriptor, QString::fromUtf8(BuildConfig::DevelopmentDatabase));

        writeSettings(QSettings::SystemScope,
                      "[Databases]\n" + productionSetting(QStringLiteral("system.sqlite")) +
                          "development=sqlite:" + ownPath(QStringLiteral("system-dev.sqlite")).toUtf8());
        // Unquoted, as an administrator may well write several hosts.
        writeSettings(QSettings::UserScope,
                      "[Databases]\nproduction=postgresql://ann@db1,db2:5433/dir?sslmode=require\n");
        const Environment production = ProductionEnvironment();
        QCOMPARE(production.descriptor, QStringLiteral("postgresql://ann@db1,db2:5433/dir?sslmode=require"));
        QVERIFY2(production.origin.contains(settingsFile(QSettings::UserScope)), qPrintable(production.origin));
        QCOMPARE(DevelopmentEnvironment().descriptor,
                 QStringLiteral("sqlite:") + ownPath(QStringLiteral("system-dev.sqlite")));
        QVERIFY(DevelopmentEnvironment().origin.contains(settingsFile(QSettings::SystemScope)));

        // The command line's one-off database comes before every file; an empty text leaves its
        // environment to them.
        const QString once = QStringLiteral("sqlite:") + ownPath(QStringLiteral("once.sqlite"));
        QCOMPARE(ProductionEnvironment({once, QString()}).descriptor, once);
        QVERIFY(DevelopmentEnvironment({once, QString()}).origin.contains(settingsFile(QSettings::SystemScope)));
    }

    void badSettingsAreRefusedByFileAndKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("no host") << QByteArray("[Databases]\nproduction=postgresql://ann:tiger@/dir\n") << false
                                 << QStringLiteral("the key Databases/production in ");
        QTest::newRow("password option") << QByteArray(
                                                "[Databases]\nproduction=\"postgresql://ann@db/dir?password=tiger\"\n")
                                         << false << QStringLiteral("\"password\" is not one the program passes on");
        QTest::newRow("empty") << QByteArray("[Databases]\nproduction=\n") << false << QStringLiteral("it is empty");
        QTest::newRow("unreadable") << QByteArray() << true << QStringLiteral("cannot be read");
    }

    void badSettingsAreRefusedByFileAndKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, unreadable);
        QFETCH(QString, complaint);
        writeSettings(QSettings::SystemScope, "[Databases]\n" + productionSetting(QStringLiteral("system.sqlite")));
        if (unreadable) // a folder in the file's place cannot be read, whoever runs the test
            QVERIFY(QDir().mkpath(settingsFile(QSettings::UserScope)));
        else
            writeSettings(QSettings::UserScope, text);
        DbConn().close();
        const ConnectOutcome outcome = ConnectDB(ownPath(QStringLiteral("program")));
        QVERIFY(!outcome.connected);
        QVERIFY(!DbConn().isOpen());
        QVERIFY2(outcome.error.contains(complaint), qPrintable(outcome.error));
        QVERIFY2(outcome.error.contains(settingsFile(QSettings::UserScope)), qPrintable(outcome.error));
        QVERIFY2(!outcome.error.contains(QStringLiteral("tiger")), "a password was shown");
    }

    void postgresqlAddressesGoToLibpqAsTheyAre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fail-over and TLS")
            << QStringLiteral("postgresql://ann@db1:5433,db2/dir?sslmode=verify-full&sslrootcert=/etc/t/ca.crt&"
                              "sslcert=/h/a.crt&sslkey=/h/a.key&target_session_attrs=read-write")
            << QStringLiteral("host='db1,db2' port='5433,5432' dbname='dir' user='ann' sslmode='verify-full' "
                              "sslrootcert='/etc/t/ca.crt' sslcert='/h/a.crt' sslkey='/h/a.key' "
                              "target_session_attrs='read-write' connect_timeout=10")
            << QStringLiteral("ann@db1:5433,db2:5432/dir");
        QTest::newRow("login name") << QStringLiteral("postgresql://db/d")
                                    << QStringLiteral("host='db' port='5432' dbname='d' connect_timeout=10")
                                    << QStringLiteral("db:5432/d");
        QTest::newRow("service") << QStringLiteral("postgresql:///?service=tarnwick")
                                 << QStringLiteral("service='tarnwick' connect_timeout=10")
                                 << QStringLiteral("/ (service tarnwick)");
        QTest::newRow("quoting") << QStringLiteral(
                                        "postgresql://o%27b@[::1]:6000/d?application_name=O%27B%5Cx&connect_timeout=3")
                                 << QStringLiteral(
                                        "host='::1' port='6000' dbname='d' user='o\\'b' application_name='O\\'B\\\\x' "
                                        "connect_timeout='3'")
                                 << QStringLiteral("o'b@::1:6000/d");
    }

    void postgresqlAddressesGoToLibpqAsTheyAre()
    {
        QFETCH(QString, text);
        QFETCH(QString, options);
        QFETCH(QString, shown);
        const DatabaseDescriptor d = DatabaseDescriptor::parse(text);
        QCOMPARE(PostgreSQLConnectOptions(d), options);
        QCOMPARE(d.displayName(), shown);
        QVERIFY(d.password.isEmpty());
    }

    void markerFileChoosesDevelopment()
    {
        QTemporaryDir folder;
        QVERIFY(!MarkerFileOpens(folder.path()));
        QCOMPARE(ChooseEnvironment(folder.path()).marker, QString());
        QVERIFY(!ChooseEnvironment(folder.path()).development);

        QFile marker(folder.filePath(QStringLiteral("CM.ini")));
        QVERIFY(marker.open(QIODevice::WriteOnly)); // empty: only its presence counts
        marker.close();
        QVERIFY(MarkerFileOpens(folder.path()));
        QCOMPARE(ChooseEnvironment(folder.path()).marker, QStringLiteral("*Dev*"));
        QVERIFY(ChooseEnvironment(folder.path()).development);
    }

    void unreadableMarkerChoosesProduction()
    {
        QTemporaryDir folder;
        // A folder of that name cannot be opened for reading, whoever runs the test.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("CM.ini")));
        QVERIFY(!MarkerFileOpens(folder.path()));
        QVERIFY(!MarkerFileOpens(folder.path() + QStringLiteral("/no/such/folder")));
        QVERIFY(!MarkerFileOpens(QString()));
    }

    void descriptors()
    {
        const DatabaseDescriptor pg =
            DatabaseDescriptor::parse(QStringLiteral("postgresql://ann:p%40ss@db.example.org:6543/directory"));
        QCOMPARE(pg.kind, DatabaseDescriptor::Kind::PostgreSQL);
        QCOMPARE(pg.user, QStringLiteral("ann"));
        QCOMPARE(pg.password, QStringLiteral("p@ss"));
        QCOMPARE(pg.host, QStringLiteral("db.example.org"));
        QCOMPARE(pg.port, 6543);
        QCOMPARE(pg.name, QStringLiteral("directory"));
        QCOMPARE(pg.driver(), QStringLiteral("QPSQL"));
        QCOMPARE(DatabaseDescriptor::parse(QStringLiteral("postgresql://ann@localhost/d")).port, 5432);

        const DatabaseDescriptor oci = DatabaseDescriptor::parse(QStringLiteral("oci:scott/tiger@DIRECTRY1"));
        QCOMPARE(oci.user, QStringLiteral("scott"));
        QCOMPARE(oci.password, QStringLiteral("tiger"));
        QCOMPARE(oci.name, QStringLiteral("DIRECTRY1"));

        const DatabaseDescriptor odbc = DatabaseDescriptor::parse(QStringLiteral("odbc:DSN=dir;UID=a;PWD=b"));
        QCOMPARE(odbc.name, QStringLiteral("DSN=dir;UID=a;PWD=b"));

        const DatabaseDescriptor absolute =
            DatabaseDescriptor::parse(QStringLiteral("sqlite:") + ownPath(QStringLiteral("lib/../t.sqlite")));
        QCOMPARE(absolute.path, ownPath(QStringLiteral("t.sqlite")));
        const DatabaseDescriptor relative = DatabaseDescriptor::parse(QStringLiteral("sqlite:dir/t.sqlite"));
        QCOMPARE(relative.path,
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/dir/t.sqlite"));
    }

    void badDescriptorsSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("empty") << QString() << QStringLiteral("it is empty");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("it is empty");
        QTest::newRow("unknown") << QStringLiteral("mysql://a@b/c") << QStringLiteral("no known kind");
        QTest::newRow("sqlite without file") << QStringLiteral("sqlite:") << QStringLiteral("file name is missing");
        QTest::newRow("pg without host") << QStringLiteral("postgresql://a:b@:5432/d")
                                         << QStringLiteral("host is missing");
        QTest::newRow("pg without name") << QStringLiteral("postgresql://a:b@db:5432/")
                                         << QStringLiteral("database name is missing");
        QTest::newRow("pg bad port") << QStringLiteral("postgresql://a:b@db:port/d") << QStringLiteral("not a valid");
        QTest::newRow("pg bad second port")
            << QStringLiteral("postgresql://a:tiger@db,db2:0/d") << QStringLiteral("not a valid");
        QTest::newRow("pg unknown option")
            << QStringLiteral("postgresql://a@db/d?sslpassword=tiger") << QStringLiteral("\"sslpassword\" is not one");
        QTest::newRow("pg option twice") << QStringLiteral("postgresql://a@db/d?sslmode=require&sslmode=disable")
                                         << QStringLiteral("given twice");
        QTest::newRow("pg option without value")
            << QStringLiteral("postgresql://a:tiger@db/d?sslmode=") << QStringLiteral("has no value");
        QTest::newRow("pg semicolon") << QStringLiteral("postgresql://a@db/d?application_name=x;y")
                                      << QStringLiteral("cannot be given");
        QTest::newRow("pg fragment") << QStringLiteral("postgresql://a:tiger@db/d#x") << QStringLiteral("text after");
        QTest::newRow("oci without alias") << QStringLiteral("oci:scott/tiger") << QStringLiteral("alias");
        QTest::newRow("oci without user") << QStringLiteral("oci:/tiger@X") << QStringLiteral("user name is missing");
        QTest::newRow("odbc empty") << QStringLiteral("odbc: ") << QStringLiteral("connection string is missing");
    }

    void badDescriptorsSayWhatIsWrong()
    {
        QFETCH(QString, text);
        QFETCH(QString, complaint);
        try {
            DatabaseDescriptor::parse(text);
            QFAIL("accepted");
        } catch (const DbError &error) {
            QVERIFY2(error.message().contains(complaint), qPrintable(error.message()));
            QVERIFY2(!error.message().contains(QStringLiteral("tiger")), "a password was shown");
        }
    }

    void connectCreatesTheEmbeddedDatabaseOnce()
    {
        DbConn().close();
        QTemporaryDir programFolder;
        QTemporaryDir data;
        const QString development = data.filePath(QStringLiteral("dev/tarnwick-dev.sqlite"));
        const QString production = data.filePath(QStringLiteral("tarnwick.sqlite"));
        const DatabaseOverrides databases{QStringLiteral("sqlite:") + production,
                                          QStringLiteral("sqlite:") + development};

        // Without the marker: production, no sample.
        ConnectOutcome outcome = ConnectDB(programFolder.path(), databases);
        QVERIFY2(outcome.connected, qPrintable(outcome.error));
        QCOMPARE(outcome.environment.marker, QString());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select count(*) from places_leaves")).toInt(), 0);
        QVERIFY(TestDatabase::Scalar(QStringLiteral("select count(*) from cm_city")).toInt() > 0);
        QCOMPARE(
            TestDatabase::Scalar(QStringLiteral("select branch_name from places_root where branch_id = 0")).toString(),
            QStringLiteral("Main Categories"));
        DbConn().close();

        // With it: development, with its sample directory.
        QFile marker(programFolder.filePath(QStringLiteral("CM.ini")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        outcome = ConnectDB(programFolder.path(), databases);
        QVERIFY2(outcome.connected, qPrintable(outcome.error));
        QCOMPARE(outcome.environment.marker, QStringLiteral("*Dev*"));
        const int places = TestDatabase::Scalar(QStringLiteral("select count(*) from places_leaves")).toInt();
        QVERIFY(places >= 50);
#ifdef Q_OS_UNIX
        // Made for its user's eyes only, in a folder of their own. (On Windows the profile's own
        // rights keep AppData private; Qt's permission bits there say nothing of them.)
        constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(development) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(development) & QFile::WriteOwner);
        QCOMPARE(QFile::permissions(data.filePath(QStringLiteral("dev"))) & others, QFile::Permissions());
        // A file an older run made with wider rights is left as it is.
        QVERIFY(QFile::setPermissions(development, QFile::permissions(development) | QFile::ReadGroup));
#endif

        // An existing file is opened as it is, never seeded again.
        TestDatabase::Exec(QStringLiteral("delete from places_branch_leaves where leaf_id = 1"));
        TestDatabase::Exec(QStringLiteral("delete from places_leaves where leaf_id = 1"));
        DbConn().close();
        outcome = ConnectDB(programFolder.path(), databases);
        QVERIFY(outcome.connected);
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select count(*) from places_leaves")).toInt(), places - 1);
        QVERIFY(QFile::permissions(development) & QFile::ReadGroup);
        DbConn().close();
    }

    void anOpenConnectionIsKept()
    {
        TestDatabase::Reset({QStringLiteral("root.sql")});
        const QString nobody = QStringLiteral("postgresql://nobody@127.0.0.1:1/none");
        const ConnectOutcome outcome = ConnectDB(ownPath(QStringLiteral("program")), {nobody, nobody});
        QVERIFY(outcome.connected);
        QVERIFY(DbConn().isOpen());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select count(*) from places_root")).toInt(), 1);
    }

    void aFailedConnectionIsReported()
    {
        const ConnectOutcome outcome = connectTo(QStringLiteral("postgresql://nobody@127.0.0.1:1/none"));
        QVERIFY(!outcome.connected);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!DbConn().isOpen());
        try {
            DbConn().openRecordset(QStringLiteral("select 1"));
            QFAIL("a closed connection ran a query");
        } catch (const DbError &error) {
            QVERIFY(error.message().contains(QStringLiteral("not connected")));
        }

        QVERIFY(!connectTo(QStringLiteral("nonsense")).connected);
    }

    void theServerRunsTheProgramOverTlsAsARoleThatOnlyReadsAndWrites()
    {
        if (!TestDatabase::IsPostgreSQL())
            QSKIP("a PostgreSQL server only");
        if (const QString why = notTheScriptsServer(); !why.isEmpty())
            QSKIP(qPrintable(why));
        TestDatabase::Reset({QStringLiteral("root.sql")});
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")),
                 QVariant(true));
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select rolsuper from pg_roles where rolname = current_user")),
                 QVariant(false));
        DbConn().execute(QStringLiteral("update places_root set branch_rank = 1 where branch_id = 0"));
        for (const QString &statement :
             {QStringLiteral("create table other (a integer)"),
              QStringLiteral("create temporary table other (a integer)"), QStringLiteral("drop table cm_city"),
              QStringLiteral("alter table cm_city add column b integer"), QStringLiteral("create schema other")}) {
            try {
                DbConn().execute(statement);
                QFAIL(qPrintable(QStringLiteral("the program's role may: ") + statement));
            } catch (const DbError &error) {
                QVERIFY2(error.driverText().contains(QStringLiteral("permission denied")) ||
                             error.driverText().contains(QStringLiteral("must be owner")),
                         qPrintable(error.message()));
            }
        }
    }

    void tlsRefusesAnUnknownServer_data()
    {
        QTest::addColumn<QString>("descriptor");
        QTest::addColumn<QString>("reason");
        if (!TestSupport::PostgreSQLRun() || !notTheScriptsServer().isEmpty())
            return; // no rows: the test skips
        // libpq's own checks: over ODBC too, the server is reached natively here.
        QUrl url(TestDatabase::NativeDescriptor());
        const QString otherAuthority = qEnvironmentVariable("TARNWICK_TEST_OTHER_AUTHORITY");
        if (!otherAuthority.isEmpty()) {
            QUrlQuery query(url);
            query.removeQueryItem(QStringLiteral("sslrootcert"));
            query.addQueryItem(QStringLiteral("sslrootcert"), otherAuthority);
            QUrl other = url;
            other.setQuery(query);
            QTest::newRow("another authority") << other.toString() << QStringLiteral("certificate verify failed");
        }
        QUrl wrongHost = url;
        wrongHost.setHost(QStringLiteral("localhost"));
        QTest::newRow("wrong host name") << wrongHost.toString() << QStringLiteral("does not match host name");
        const QString plain = qEnvironmentVariable("TARNWICK_TEST_POSTGRESQL_PLAIN");
        if (!plain.isEmpty())
            QTest::newRow("server without TLS")
                << plain + QStringLiteral("?sslmode=require") << QStringLiteral("server does not support SSL");
    }

    void tlsRefusesAnUnknownServer()
    {
        if (!TestDatabase::IsPostgreSQL())
            QSKIP("a PostgreSQL server only");
        if (const QString why = notTheScriptsServer(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QString, descriptor);
        QFETCH(QString, reason);
        const ConnectOutcome outcome = connectTo(descriptor);
        QVERIFY(!outcome.connected);
        QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
        // The same server over the right authority and name: the refusal was the certificate's.
        QVERIFY2(connectTo(TestDatabase::NativeDescriptor()).connected, "the test server itself cannot be reached");
        DbConn().close();
    }
};

TARNWICK_TEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
