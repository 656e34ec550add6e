// Times the program's own windows and functions on generated directories, beside the floor
// no implementation can beat, and tells by its exit code whether the targets hold:
// 0 all held (or --no-targets), 1 a target was missed, 2 something was wrong or failed.

#include "data/DbError.h"
#include "data/connection/Connection.h"
#include "ui/MsgBox.h"
#include "ui/StartBrowser.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include "BenchContext.h"
#include "BenchWindow.h"
#include "ConcurrentAdds.h"
#include "CopyBenchmarks.h"
#include "DirectoryGenerator.h"
#include "EndToEndBenchmarks.h"
#include "Floors.h"
#include "ListBenchmarks.h"
#include "MemoryProbe.h"
#include "OdbcRoute.h"
#include "StartupBenchmarks.h"
#include "TransferBenchmarks.h"
#include "TreeBenchmarks.h"
#include "WebWindowBenchmarks.h"
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

void progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

GeneratedDirectory generate(const BenchContext &ctx, const DirectoryShape &shape, const QString &label)
{
    QElapsedTimer clock;
    clock.start();
    const DirectoryGenerator generator(shape);
    GeneratedDirectory directory =
        ctx.sqlite
            ? generator.writeSqlite(ctx.settings.workDir + QStringLiteral("/") + label + QStringLiteral(".sqlite"))
            : generator.writePostgresql(ctx.settings.postgresqlServer, QStringLiteral("tarnwick_bench_") + label);
    if (ctx.backend == QLatin1StringView("odbc")) {
        directory.descriptor = PostgresqlOdbcDescriptor(directory.descriptor);
        if (directory.descriptor.isEmpty())
            throw std::runtime_error("the PostgreSQL ODBC driver (odbc-postgresql) is not installed");
    }
    progress(QStringLiteral("%1: generated %2 places in %3 categories (%4) in %5 s")
                 .arg(ctx.backend, Thousands(shape.places), Thousands(shape.categoryCount()), label)
                 .arg(double(clock.elapsed()) / 1000, 0, 'f', 1));
    Processing::DbConn().open(Processing::DatabaseDescriptor::parse(directory.descriptor));
    return directory;
}

// 20 top categories with 12 children each, and as many below those as make the count.
DirectoryShape treeShape(int categories, int places)
{
    DirectoryShape shape;
    shape.topCategories = 20;
    shape.perTop = 12;
    shape.perSecond = std::max(1, int(double(categories - 20 - 240) / 240 + 0.5));
    shape.places = places;
    return shape;
}

// The same server through its ODBC driver: the whole list only, to set beside the native run.
void runOdbc(BenchContext &ctx)
{
    for (int places : ctx.settings.placeCounts) {
        DirectoryShape shape;
        shape.places = places;
        const GeneratedDirectory directory = generate(ctx, shape, QStringLiteral("places_%1").arg(places));
        BenchWindow window;
        RunListBenchmarks(ctx, window, directory, false);
    }
    if (ctx.settings.largePlaces > 0) {
        DirectoryShape shape;
        shape.places = ctx.settings.largePlaces;
        progress(ctx.backend + QStringLiteral(": export"));
        RunExportBenchmark(ctx, generate(ctx, shape, QStringLiteral("places_%1").arg(shape.places)));
    }
    Processing::DbConn().close();
}

void runBackend(BenchContext &ctx)
{
    if (ctx.backend == QLatin1StringView("odbc"))
        return runOdbc(ctx);
    const BenchSettings &settings = ctx.settings;
    const int largest = settings.placeCounts.last();
    for (int places : settings.placeCounts) {
        DirectoryShape shape;
        shape.places = places;
        const GeneratedDirectory directory = generate(ctx, shape, QStringLiteral("places_%1").arg(places));
        {
            BenchWindow window;
            RunListBenchmarks(ctx, window, directory, places == largest);
            if (places == largest) {
                progress(ctx.backend + QStringLiteral(": clicks, end to end"));
                RunEndToEndBenchmarks(ctx, window, directory);
            }
        }
        if (places == largest) {
            progress(ctx.backend + QStringLiteral(": memory"));
            MeasureMemory(ctx, directory, 2.5);
        }
    }
    if (settings.largePlaces > 0) {
        DirectoryShape shape;
        shape.places = settings.largePlaces;
        const GeneratedDirectory directory = generate(ctx, shape, QStringLiteral("places_%1").arg(shape.places));
        {
            BenchWindow window;
            progress(ctx.backend + QStringLiteral(": the large list"));
            RunLargeListBenchmarks(ctx, window, directory);
        }
        progress(ctx.backend + QStringLiteral(": memory, the large list"));
        MeasureMemory(ctx, directory, 2.0);
        progress(ctx.backend + QStringLiteral(": export"));
        RunExportBenchmark(ctx, directory);
    }
    if (settings.importPlaces > 0) {
        DirectoryShape shape;
        shape.places = ImportDirectoryPlaces;
        progress(ctx.backend + QStringLiteral(": import"));
        RunImportBenchmark(ctx, generate(ctx, shape, QStringLiteral("import")), settings.importPlaces);
    }
    if (!ctx.sqlite) {
        DirectoryShape shape;
        shape.places = 1000;
        progress(ctx.backend + QStringLiteral(": places added by several clients at once"));
        RunConcurrentAdds(ctx, generate(ctx, shape, QStringLiteral("adds")));
    }
    const GeneratedDirectory tree = generate(ctx, treeShape(settings.treeCategories, largest),
                                             QStringLiteral("tree_%1").arg(settings.treeCategories));
    {
        BenchWindow window;
        RunTreeBenchmarks(ctx, window, tree);
    }
    progress(ctx.backend + QStringLiteral(": process start"));
    RunStartupBenchmarks(ctx, tree);
    Processing::DbConn().close();
    // From the SQLite file to the server and back, where a server is given.
    if (ctx.sqlite)
        RunCopyBenchmarks(ctx);
}

// "10000,100000" in ascending order; nothing for a malformed list.
std::optional<QList<int>> parseCounts(const QString &text)
{
    QList<int> counts;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int count = part.trimmed().toInt(&ok);
        if (!ok || count < 1)
            return std::nullopt;
        counts.append(count);
    }
    if (counts.isEmpty())
        return std::nullopt;
    std::sort(counts.begin(), counts.end());
    return counts;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times Tarnwick's places list, search, sort and category tree "
                                                    "against raw Qt SQL, the sqlite3 shell and std::sort."));
    parser.addHelpOption();
    const QCommandLineOption placesOption(QStringLiteral("places"),
                                          QStringLiteral("Directory sizes, comma separated; the largest gets every "
                                                         "operation (default 10000,100000)."),
                                          QStringLiteral("counts"), QStringLiteral("10000,100000"));
    const QCommandLineOption largeOption(
        QStringLiteral("large"),
        QStringLiteral("Places of the large directory: the whole list, filled in steps, a header click and memory; "
                       "0 leaves it out (default 1000000)."),
        QStringLiteral("count"), QStringLiteral("1000000"));
    const QCommandLineOption importOption(
        QStringLiteral("import"),
        QStringLiteral("Places imported by tarnwick-transfer into a directory of 2,000; 0 leaves it out (default "
                       "30000). The export is timed on the large directory."),
        QStringLiteral("count"), QStringLiteral("30000"));
    const QCommandLineOption copyOption(
        QStringLiteral("copy-places"),
        QStringLiteral("Places of the directory tarnwick-transfer copies: SQLite to SQLite, and with --postgresql to "
                       "the server and back; 0 leaves it out (default 1000000)."),
        QStringLiteral("count"), QStringLiteral("1000000"));
    const QCommandLineOption treeOption(QStringLiteral("tree-categories"),
                                        QStringLiteral("Categories of the tree directory (default 5000)."),
                                        QStringLiteral("count"), QStringLiteral("5000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per operation (default 7)."),
                                        QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption warmupsOption(QStringLiteral("warmups"), QStringLiteral("Untimed runs first (default 1)."),
                                           QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption postgresqlOption(
        QStringLiteral("postgresql"),
        QStringLiteral("Also run on this PostgreSQL server (postgresql://USER:PASSWORD@HOST:PORT/DB), and the whole "
                       "list again through its ODBC driver; the benchmark makes databases named tarnwick_bench_* "
                       "there."),
        QStringLiteral("url"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print JSON instead of the table."));
    const QCommandLineOption noTargetsOption(QStringLiteral("no-targets"),
                                             QStringLiteral("A missed target does not change the exit code (CI)."));
    const QCommandLineOption workDirOption(QStringLiteral("work-dir"),
                                           QStringLiteral("Folder for the SQLite files (default: a temporary one)."),
                                           QStringLiteral("dir"));
    QCommandLineOption probeOption(QStringLiteral("memory-probe"), QStringLiteral("(internal)"));
    probeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption addClientOption(QStringLiteral("add-client"), QStringLiteral("(internal)"), QStringLiteral("n"));
    addClientOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption webProbeOption(QStringLiteral("web-window-probe"), QStringLiteral("(internal)"));
    webProbeOption.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption addRawOption(QStringLiteral("add-raw"), QStringLiteral("(internal)"));
    addRawOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({placesOption, largeOption, importOption, copyOption, treeOption, runsOption, warmupsOption,
                       postgresqlOption, jsonOption, noTargetsOption, workDirOption, probeOption, addClientOption,
                       addRawOption, webProbeOption});
    parser.process(app);

    // Nothing may wait for a person: a message box would be a failure of the run.
    QStringList messages;
    SetMsgBoxHandler([&messages](const MsgBoxRequest &request) {
        messages.append(request.title + QStringLiteral(": ") + request.text);
        return QMessageBox::Ok;
    });
    SetStartBrowserHandler([](const QString &) { return false; });

    if (parser.isSet(probeOption))
        return RunMemoryProbe();
    if (parser.isSet(webProbeOption))
        return RunWebWindowProbe();
    if (parser.isSet(addClientOption))
        return RunAddClient(parser.value(addClientOption).toInt(), parser.isSet(addRawOption));
    NoteAccessibilityBridge();

    BenchSettings settings;
    const std::optional<QList<int>> counts = parseCounts(parser.value(placesOption));
    const int runs = parser.value(runsOption).toInt();
    const int warmups = parser.value(warmupsOption).toInt();
    const int treeCategories = parser.value(treeOption).toInt();
    bool largeOk = false;
    const int largePlaces = parser.value(largeOption).toInt(&largeOk);
    bool importOk = false;
    const int importPlaces = parser.value(importOption).toInt(&importOk);
    bool copyOk = false;
    const int copyPlaces = parser.value(copyOption).toInt(&copyOk);
    if (!counts || runs < 1 || warmups < 0 || treeCategories < 21 || !largeOk || largePlaces < 0 || !importOk ||
        importPlaces < 0 || !copyOk || copyPlaces < 0) {
        std::fprintf(stderr, "bad option value; see --help\n");
        return 2;
    }
    settings.placeCounts = *counts;
    settings.largePlaces = largePlaces;
    settings.importPlaces = importPlaces;
    settings.copyPlaces = copyPlaces;
    settings.runs = runs;
    settings.warmups = warmups;
    settings.treeCategories = treeCategories;
    settings.postgresqlServer = parser.value(postgresqlOption);
    QTemporaryDir temporary;
    settings.workDir = parser.isSet(workDirOption) ? parser.value(workDirOption) : temporary.path();

    QElapsedTimer clock;
    clock.start();
    Report report;
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") && !AccessibilityBridgeFound())
        report.problem(QStringLiteral("the accessibility bridge was asked for and did not come up"));
    QStringList backends{QStringLiteral("sqlite")};
    if (!settings.postgresqlServer.isEmpty())
        backends.append({QStringLiteral("postgresql"), QStringLiteral("odbc")});
    for (const QString &backend : backends) {
        BenchContext ctx{settings, report, backend, backend == QStringLiteral("sqlite"), SqliteShell::Available()};
        if (ctx.sqlite && !ctx.shell)
            report.problem(QStringLiteral("the sqlite3 shell is not installed; its floor is missing"));
        try {
            runBackend(ctx);
        } catch (const Processing::DbError &error) {
            report.problem(backend + QStringLiteral(": ") + error.message().simplified());
        } catch (const std::exception &error) {
            report.problem(backend + QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
        }
        Processing::DbConn().close();
    }
    for (const QString &message : std::as_const(messages))
        report.problem(QStringLiteral("the program showed a message: ") + message.simplified());

    const QString machine = QStringLiteral("%1, %2 cores, Qt %3")
                                .arg(QSysInfo::prettyProductName())
                                .arg(QThread::idealThreadCount())
                                .arg(QString::fromLatin1(qVersion()));
    if (parser.isSet(jsonOption)) {
        std::fputs(report.json(machine).constData(), stdout);
    } else {
        std::fputs(qPrintable(report.table()), stdout);
        std::printf("\n%s; %d runs after %d warm-up, medians; whole run %.0f s\n", qPrintable(machine), settings.runs,
                    settings.warmups, double(clock.elapsed()) / 1000);
    }
    if (!report.problems().isEmpty())
        return 2;
    if (!parser.isSet(noTargetsOption) && !report.targetsMet())
        return 1;
    return 0;
}
