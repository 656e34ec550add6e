#pragma once

#include <QString>

namespace Processing {

// Every text that may hold a database descriptor or a connection string passes through here
// before anyone sees it: message boxes and their details, standard error, the log. Passwords
// are replaced by "***" in every form the drivers accept: a URI's user information
// (postgresql://USER:PASSWORD@...), password=, pwd= and the like in any case and position
// (libpq, ODBC, with ODBC's braces and libpq's quotes), and Oracle's oci:USER/PASSWORD@ALIAS.
// Where the bounds of a password are unclear, more is hidden rather than less.

// A text known to be one whole descriptor (a setting, a command-line value).
QString ShownDescriptor(const QString &descriptor);

// Any other text, with descriptors inside it: a message, a driver's words, a log line. Every
// password the program was given this run is taken out wherever it appears, too.
QString Redacted(const QString &text);

// True when the descriptor holds a password in any of those forms.
bool HoldsPassword(const QString &descriptor);

// A password the program holds this run, so that a driver's echo of it is caught as well.
void RememberSecret(const QString &secret);

// Qt's and the drivers' own warnings go through the rule before they reach standard error.
void RedactLogMessages();

} // namespace Processing
