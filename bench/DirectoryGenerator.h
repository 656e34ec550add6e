#pragma once

#include <QString>

#include <cstdint>

// How big a generated directory is. The categories form three levels below the root: each
// top category has perTop children, and each of those perSecond children of its own.
struct DirectoryShape
{
    int topCategories = 20;
    int perTop = 10;
    int perSecond = 5;
    int cities = 200;
    int districts = 2000; // spread evenly over the cities
    int places = 10000;
    std::uint64_t seed = 0x7a5e11c0ffee2024ULL;

    int categoryCount() const { return topCategories + topCategories * perTop + topCategories * perTop * perSecond; }
    // Identifiers are given level by level, so a parent's row always comes before its children's.
    int firstSecondLevelId() const { return 1 + topCategories; }
    int firstThirdLevelId() const { return 1 + topCategories + topCategories * perTop; }
};

// What the generator wrote, for checking what the program lists.
struct GeneratedDirectory
{
    QString descriptor; // for Processing::DatabaseDescriptor::parse
    QString sqlitePath; // empty on PostgreSQL
    DirectoryShape shape;
    qint64 textBytes = 0; // bytes of every place's texts as the list shows them
};

// Writes a directory of any size with the program's own schema scripts, the same rows for
// the same shape and seed. Bulk inserts run in one transaction through prepared statements
// on a connection of the generator's own; the program's connection is left alone.
class DirectoryGenerator
{
public:
    explicit DirectoryGenerator(DirectoryShape shape) : m_shape(shape) {}

    // A new SQLite file at the path; a file already there is replaced.
    GeneratedDirectory writeSqlite(const QString &path) const;
    // The named database on a PostgreSQL server (postgresql://USER:PASSWORD@HOST:PORT/DB, the
    // DB being one to connect to for creating it); made when missing, its tables made anew.
    GeneratedDirectory writePostgresql(const QString &serverUrl, const QString &databaseName) const;

private:
    class Writer;

    DirectoryShape m_shape;
};
