#pragma once

#include "data/Dialect.h"

#include <QString>

namespace Processing {

// Where a database lies, in one of the forms:
//   sqlite:PATH                                  (a relative PATH lies in the user's data folder)
//   postgresql://USER:PASSWORD@HOST:PORT/NAME     (PORT may be left out: 5432)
//   odbc:CONNECTION-STRING
//   oci:USER/PASSWORD@ALIAS
struct DatabaseDescriptor
{
    enum class Kind { SQLite, PostgreSQL, Odbc, Oci };

    Kind kind = Kind::SQLite;
    QString path; // SQLite: absolute file path
    QString user;
    QString password;
    QString host; // PostgreSQL
    int port = 0; // PostgreSQL
    QString name; // PostgreSQL database name, OCI alias, ODBC connection string

    // Throws DbError naming what is wrong with the text.
    static DatabaseDescriptor parse(const QString &text);

    QString driver() const;
    // For messages: the descriptor without its password.
    QString displayName() const;
};

} // namespace Processing
