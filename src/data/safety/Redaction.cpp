#include "data/safety/Redaction.h"

#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Processing {

namespace {

using Span = std::pair<qsizetype, qsizetype>; // [start, end) of a password

const QString Hidden = QStringLiteral("***");

// Shorter secrets would blank out ordinary words wherever they stand.
constexpr qsizetype ShortestRememberedSecret = 4;

enum class Scope {
    Free,       // a password ends at the first separator of any connection-string kind
    Uri,        // a whole postgresql:// address: a password option runs to the end
    Connection, // a whole ODBC connection string: values end at ";"
    Path,       // a whole sqlite: descriptor, a file's path: nothing in it is a password
};

QMutex &secretsLock()
{
    static QMutex lock;
    return lock;
}

QStringList &secrets()
{
    static QStringList list;
    return list;
}

// Where a descriptor that starts at `from` ends: a whole descriptor runs to the end, one inside
// a message to the first blank or double quote.
qsizetype tokenEnd(const QString &text, qsizetype from, bool whole)
{
    if (whole)
        return text.size();
    qsizetype end = from;
    while (end < text.size() && !text.at(end).isSpace() && text.at(end) != QLatin1Char('"'))
        ++end;
    return end;
}

// password=, pwd=, Password=, sslpassword= ...: the value, braced ({...} with "}}" for "}"),
// quoted ('...' with backslash escapes) or bare up to the next separator.
void keyedPasswords(const QString &text, Scope scope, QList<Span> &spans)
{
    static const QRegularExpression key(QStringLiteral("(?<![A-Za-z0-9_])[A-Za-z_]*(?:password|passwd|pwd)\\s*=\\s*"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype start = match.capturedEnd();
        qsizetype end = text.size();
        const QChar first = start < text.size() ? text.at(start) : QChar();
        const qsizetype after = start + Hidden.size();
        if (QStringView(text).mid(start).startsWith(Hidden) &&
            (after == text.size() || QStringLiteral(";& \"\n").contains(text.at(after)))) {
            end = after; // hidden already
        } else if (first == QLatin1Char('{')) {
            for (qsizetype i = start + 1; i < text.size(); ++i) {
                if (text.at(i) != QLatin1Char('}'))
                    continue;
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                    ++i;
                    continue;
                }
                end = i + 1;
                break;
            }
        } else if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
            for (qsizetype i = start + 1; i < text.size(); ++i) {
                if (text.at(i) == QLatin1Char('\\')) {
                    ++i;
                    continue;
                }
                if (text.at(i) == first) {
                    end = i + 1;
                    break;
                }
            }
        } else if (scope == Scope::Uri) {
            // A raw "&" or "#" may belong to the password as well as end it.
            end = text.size();
        } else {
            const QString stops = scope == Scope::Connection ? QStringLiteral(";") : QStringLiteral(";&\"\n");
            for (end = start; end < text.size() && !stops.contains(text.at(end)); ++end) {
            }
        }
        if (scope == Scope::Free && first != QLatin1Char('{') && end == text.size() && end > start) {
            // An unclosed quote or brace in a message: the line ends the password.
            const qsizetype line = text.indexOf(QLatin1Char('\n'), start);
            if (line >= 0)
                end = line;
        }
        spans.append({start, end});
    }
}

// Without an "@", "USER:PASSWORD" (the host forgotten) reads as a host and a port: what follows
// a ":" there is hidden unless it is a port number.
void portsThatAreNone(const QString &text, qsizetype start, qsizetype end, QList<Span> &spans)
{
    qsizetype authorityEnd = start;
    while (authorityEnd < end && !QStringLiteral("/?#").contains(text.at(authorityEnd)))
        ++authorityEnd;
    const QString authority = text.mid(start, authorityEnd - start);
    if (authority.contains(QLatin1Char('['))) // an IPv6 address is all colons
        return;
    for (qsizetype colon = authority.indexOf(QLatin1Char(':')); colon >= 0;
         colon = authority.indexOf(QLatin1Char(':'), colon + 1)) {
        qsizetype stop = authority.indexOf(QLatin1Char(','), colon);
        if (stop < 0)
            stop = authority.size();
        bool digits = stop > colon + 1;
        for (qsizetype i = colon + 1; i < stop; ++i)
            digits = digits && authority.at(i).isDigit();
        if (!digits)
            spans.append({start + colon + 1, start + stop});
    }
}

// scheme://USER:PASSWORD@HOST...: everything from the first ":" of the user information to the
// last "@" of the address, since a password may hold ":", "/", "?" and "@" as typed.
void uriPasswords(const QString &text, bool whole, QList<Span> &spans)
{
    for (qsizetype scheme = text.indexOf(QStringLiteral("://")); scheme >= 0;
         scheme = text.indexOf(QStringLiteral("://"), scheme + 3)) {
        const qsizetype start = scheme + 3;
        const qsizetype end = tokenEnd(text, start, whole);
        const qsizetype firstAt = text.indexOf(QLatin1Char('@'), start);
        if (firstAt < 0 || firstAt >= end) {
            portsThatAreNone(text, start, end, spans);
            continue;
        }
        const qsizetype lastAt = text.lastIndexOf(QLatin1Char('@'), end - 1);
        // USER@HOST:PASSWORD, the password typed where the port goes.
        portsThatAreNone(text, lastAt + 1, end, spans);
        const qsizetype colon = text.indexOf(QLatin1Char(':'), start);
        if (colon < 0 || colon > firstAt)
            continue;
        spans.append({colon + 1, lastAt});
    }
}

// Oracle's USER/PASSWORD@ALIAS after "oci:": the password up to the last "@". Alone, in a
// driver's words, it is caught as a password the program was given.
void oraclePasswords(const QString &text, bool whole, QList<Span> &spans)
{
    static const QRegularExpression oci(QStringLiteral("(?<![A-Za-z0-9_])oci:"),
                                        QRegularExpression::CaseInsensitiveOption);
    for (auto it = oci.globalMatch(text); it.hasNext();) {
        const qsizetype start = it.next().capturedEnd();
        const qsizetype end = tokenEnd(text, start, whole);
        const qsizetype slash = text.indexOf(QLatin1Char('/'), start);
        if (slash < 0 || slash >= end)
            continue;
        const qsizetype at = text.lastIndexOf(QLatin1Char('@'), end - 1);
        spans.append({slash + 1, at > slash ? at : end});
    }
}

QString hide(const QString &text, QList<Span> spans)
{
    std::sort(spans.begin(), spans.end());
    QString shown;
    qsizetype done = 0;
    for (qsizetype i = 0; i < spans.size();) {
        qsizetype start = spans.at(i).first;
        qsizetype end = spans.at(i).second;
        // Overlapping passwords are hidden as one.
        for (++i; i < spans.size() && spans.at(i).first <= end; ++i)
            end = std::max(end, spans.at(i).second);
        start = std::max(start, done);
        if (end <= start)
            continue;
        shown += text.mid(done, start - done) + Hidden;
        done = end;
    }
    return shown + text.mid(done);
}

QString redact(const QString &text, Scope scope)
{
    QString scrubbed = text;
    {
        const QMutexLocker locker(&secretsLock());
        for (const QString &secret : std::as_const(secrets())) {
            scrubbed.replace(secret, Hidden);
            scrubbed.replace(QString::fromUtf8(QUrl::toPercentEncoding(secret)), Hidden);
        }
    }
    const bool whole = scope != Scope::Free;
    QList<Span> spans;
    if (scope != Scope::Path) {
        keyedPasswords(scrubbed, scope, spans);
        uriPasswords(scrubbed, whole, spans);
        oraclePasswords(scrubbed, whole, spans);
    }
    QString shown = hide(scrubbed, spans);
    // A NUL would end the text early wherever it is passed on as a C string.
    shown.replace(QChar(0), QStringLiteral("\\0"));
    return shown;
}

Scope scopeOf(const QString &descriptor)
{
    const QString text = descriptor.trimmed();
    if (text.startsWith(QLatin1StringView("sqlite:"), Qt::CaseInsensitive))
        return Scope::Path;
    if (text.startsWith(QLatin1StringView("odbc:"), Qt::CaseInsensitive))
        return Scope::Connection;
    if (text.contains(QStringLiteral("://")))
        return Scope::Uri;
    return Scope::Connection;
}

QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void redactingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString shown = Redacted(message);
    if (const QtMessageHandler next = previousHandler())
        next(type, context, shown);
    else
        std::fprintf(stderr, "%s\n", shown.toLocal8Bit().constData());
}

} // namespace

QString ShownDescriptor(const QString &descriptor)
{
    return redact(descriptor, scopeOf(descriptor));
}

QString Redacted(const QString &text)
{
    return redact(text, Scope::Free);
}

bool HoldsPassword(const QString &descriptor)
{
    QList<Span> spans;
    const Scope scope = scopeOf(descriptor);
    if (scope == Scope::Path)
        return false;
    keyedPasswords(descriptor, scope, spans);
    uriPasswords(descriptor, true, spans);
    oraclePasswords(descriptor, true, spans);
    return std::any_of(spans.cbegin(), spans.cend(), [](const Span &span) { return span.second > span.first; });
}

void RememberSecret(const QString &secret)
{
    if (secret.size() < ShortestRememberedSecret)
        return;
    const QMutexLocker locker(&secretsLock());
    if (!secrets().contains(secret))
        secrets().append(secret);
}

void RedactLogMessages()
{
    previousHandler() = qInstallMessageHandler(redactingHandler);
}

} // namespace Processing
