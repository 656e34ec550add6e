#include "data/ConnectDB.h"
#include "data/Connection.h"
#include "data/DatabaseDescriptor.h"
#include "data/DbError.h"
#include "data/Environment.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Processing;

// Choosing the environment by the marker file, reading database settings, and connecting.
class TestEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SetEnvironmentDescriptors(QString(), QString()); }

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

        const DatabaseDescriptor absolute = DatabaseDescriptor::parse(QStringLiteral("sqlite:/var/lib/t.sqlite"));
        QCOMPARE(absolute.path, QStringLiteral("/var/lib/t.sqlite"));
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
        QTest::newRow("pg without user") << QStringLiteral("postgresql://db:5432/d")
                                         << QStringLiteral("user name is missing");
        QTest::newRow("pg without host") << QStringLiteral("postgresql://a:b@:5432/d")
                                         << QStringLiteral("host is missing");
        QTest::newRow("pg without name") << QStringLiteral("postgresql://a:b@db:5432/")
                                         << QStringLiteral("database name is missing");
        QTest::newRow("pg bad port") << QStringLiteral("postgresql://a:b@db:port/d") << QStringLiteral("not a valid");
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
        SetEnvironmentDescriptors(QStringLiteral("sqlite:") + production, QStringLiteral("sqlite:") + development);

        // Without the marker: production, no sample.
        ConnectOutcome outcome = ConnectDB(programFolder.path());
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
        outcome = ConnectDB(programFolder.path());
        QVERIFY2(outcome.connected, qPrintable(outcome.error));
        QCOMPARE(outcome.environment.marker, QStringLiteral("*Dev*"));
        const int places = TestDatabase::Scalar(QStringLiteral("select count(*) from places_leaves")).toInt();
        QVERIFY(places >= 50);

        // An existing file is opened as it is, never seeded again.
        TestDatabase::Exec(QStringLiteral("delete from places_branch_leaves where leaf_id = 1"));
        TestDatabase::Exec(QStringLiteral("delete from places_leaves where leaf_id = 1"));
        DbConn().close();
        outcome = ConnectDB(programFolder.path());
        QVERIFY(outcome.connected);
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select count(*) from places_leaves")).toInt(), places - 1);
        DbConn().close();
    }

    void anOpenConnectionIsKept()
    {
        TestDatabase::Reset({QStringLiteral("root.sql")});
        SetEnvironmentDescriptors(QStringLiteral("postgresql://nobody@127.0.0.1:1/none"),
                                  QStringLiteral("postgresql://nobody@127.0.0.1:1/none"));
        const ConnectOutcome outcome = ConnectDB(QDir::tempPath());
        QVERIFY(outcome.connected);
        QVERIFY(DbConn().isOpen());
        QCOMPARE(TestDatabase::Scalar(QStringLiteral("select count(*) from places_root")).toInt(), 1);
    }

    void aFailedConnectionIsReported()
    {
        DbConn().close();
        SetEnvironmentDescriptors(QStringLiteral("postgresql://nobody@127.0.0.1:1/none"),
                                  QStringLiteral("postgresql://nobody@127.0.0.1:1/none"));
        const ConnectOutcome outcome = ConnectDB(QDir::tempPath());
        QVERIFY(!outcome.connected);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!DbConn().isOpen());
        try {
            DbConn().openRecordset(QStringLiteral("select 1"));
            QFAIL("a closed connection ran a query");
        } catch (const DbError &error) {
            QVERIFY(error.message().contains(QStringLiteral("not connected")));
        }

        SetEnvironmentDescriptors(QStringLiteral("nonsense"), QStringLiteral("nonsense"));
        QVERIFY(!ConnectDB(QDir::tempPath()).connected);
    }
};

TARNWICK_TEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
