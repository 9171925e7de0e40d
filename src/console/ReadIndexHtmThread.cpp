#include "ReadIndexHtmThread.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "ReaderMonitor.h"
#include "Utils.h"

const ReadIndexHtmThread::Row ReadIndexHtmThread::table[26] = {
    {"increments", "INC", "", 'A'},
    {"defaultDemoName", "DEFAULTDEMONAME", "", 'S'},
    {"defaultDemoPwd", "DEFAULTDEMOPWD", "", 'S'},
    {"showNBPLABEL", "SHOWNBPLABEL", "", 'S'},
    {"showBidOnBehalf", "SHOWBIDONBEHALF", "", 'S'},
    {"confirmUndo", "CONFIRM_UNDO", "", 'S'},
    {"confirmDeleteOffer", "CONFIRM_DELETE_OFFER", "", 'S'},
    {"remindWelcomeMessages", "REMINDWELCOME", "", 'S'},
    {"groupNbLotsToShow", "GROUPNBLOTSTOSHOW", "", 'I'},
    {"allowBidderChange", "ALLOW_BIDDER_CHANGE", "", 'S'},
    {"allowVideoNumberSelection", "ALLOW_VIDEO_NUMBER_SELECTION", "", 'S'},
    {"screenSetUp", "SCREEN_SETUP", "", 'S'},
    {"serverIP", "SERVERIP", "", 'S'},
    {"serverBasePort", "SERVERBASEPORT", "", 'I'},
    {"remAuthEnabled", "REMAUTH", "", 'S'},
    {"remMBAuthEnabled", "REMMBAUTH", "", 'S'},
    {"useOffers", "USEOFFERS", "", 'S'},
    {"useCreditLimit", "USECREDITLIMIT", "", 'S'},
    {"isNumericBidder", "ISNUMERICBIDDER", "", 'S'},
    {"useRandomPort", "RANDPORT", "", 'S'},
    {"eventNo", "EVENTNO", "", 'S'},
    {"iBufferSize", "IBUFFSIZE", "", 'I'},
    {"oBufferSize", "OBUFFSIZE", "", 'I'},
    {"isDemoYesNo", "ISDEMO", "", 'S'},
    {"echoInterval", "ECHOINTERVAL", "", 'I'},
    {"echoTimeout", "ECHOTIMEOUT", "", 'I'},
};

ReadIndexHtmThread::ReadIndexHtmThread(AuctioneerApplet *controller, AucUtils *environment,
                                       QHash<QString, QString> *parameters, std::mutex *parametersMutex,
                                       ReaderMonitor *monitor, int waitMs)
    : controller(controller), environment(environment), parameters(parameters),
      parametersMutex(parametersMutex), monitor(monitor), reader(waitMs)
{}

void ReadIndexHtmThread::start()
{
    reader.start([this] { run(); });
}

void ReadIndexHtmThread::stop()
{
    reader.stop();
}

QString ReadIndexHtmThread::cutComment(const QString &line)
{
    // A "//" inside a quoted value (an address, say) belongs to the value.
    bool quoted = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'/' && line.at(i + 1) == u'/')
            return line.left(i);
    }
    return line;
}

QStringList ReadIndexHtmThread::collectStatements(const QStringList &lines)
{
    static const QString marker = QStringLiteral("[START VAR]\";");
    static const QString endAll = QStringLiteral("[END ALLVAR]");
    QString collected;
    bool inBlock = false;
    for (const QString &raw : lines) {
        const QString line = Utils::trim(cutComment(raw));
        if (line.isEmpty())
            continue;
        QString text = line;
        if (!inBlock) {
            const qsizetype at = line.indexOf(marker);
            if (at < 0)
                continue;
            inBlock = true;
            text = line.mid(at + marker.size());
        }
        collected += text + u' ';
        if (text.contains(endAll))
            break;
    }
    QStringList statements;
    if (!inBlock)
        return statements;
    for (const QString &s : collected.split(u';')) {
        if (s.contains(endAll))
            break;
        if (s.contains(QStringLiteral("[END VAR]")))
            continue;
        const QString st = Utils::trim(s);
        if (!st.isEmpty())
            statements.append(st);
    }
    return statements;
}

int ReadIndexHtmThread::addToHashString(const QString &statement, const Row &row,
                                        QHash<QString, QString> &out)
{
    const qsizetype open = statement.indexOf(u'"');
    const qsizetype close = open < 0 ? -1 : statement.indexOf(u'"', open + 1);
    if (close < 0) {
        AucUtils::printLine(QStringLiteral("ReadIndexHtmThread: definition of ") +
                            QString::fromLatin1(row.scriptName) +
                            QStringLiteral(" refused, its closing double quote is missing."));
        return 0;
    }
    out.insert(QString::fromLatin1(row.paramName), statement.mid(open + 1, close - open - 1));
    return 1;
}

int ReadIndexHtmThread::addToHashInteger(const QString &statement, const Row &row,
                                         QHash<QString, QString> &out)
{
    const qsizetype eq = statement.indexOf(u'=');
    if (eq < 0)
        return 0;
    QString value = statement.mid(eq + 1);
    const qsizetype semi = value.indexOf(u';');
    if (semi >= 0)
        value = value.left(semi);
    out.insert(QString::fromLatin1(row.paramName), Utils::trim(value));
    return 1;
}

int ReadIndexHtmThread::addToHashArrayOfNum(const QString &statement, const Row &row,
                                            QHash<QString, QString> &out)
{
    const qsizetype open = statement.indexOf(QStringLiteral("Array("));
    const qsizetype close = open < 0 ? -1 : statement.indexOf(u')', open);
    if (close < 0)
        return 0;
    const QStringList items = statement.mid(open + 6, close - open - 6).split(u',');
    const QString name = QString::fromLatin1(row.paramName);
    for (qsizetype i = 0; i < items.size(); ++i)
        out.insert(name + QString::number(i + 1), Utils::trim(items.at(i)));
    return 1;
}

int ReadIndexHtmThread::scanStatements(const QStringList &statements, QHash<QString, QString> &out)
{
    int defined = 0;
    for (const QString &st : statements) {
        if (!st.startsWith(QStringLiteral("var")))
            continue;
        for (const Row &row : table) {
            const QString script = QString::fromLatin1(row.scriptName);
            if (!st.contains(script))
                continue;
            if (row.type == 'S' && st.contains(u'"')) {
                defined += addToHashString(st, row, out);
                break;
            }
            if (row.type == 'I' && st.contains(u'=')) {
                defined += addToHashInteger(st, row, out);
                break;
            }
            if (row.type == 'A' && st.contains(QStringLiteral("Array(")) && st.contains(u')')) {
                defined += addToHashArrayOfNum(st, row, out);
                break;
            }
        }
    }
    return defined;
}

void ReadIndexHtmThread::run()
{
    try {
        const QString url = controller->serverBaseURL + QStringLiteral("auctioneer/index.htm");
        QStringList lines;
        lines.reserve(400);
        QHash<QString, QString> found;
        QString outcome = reader.fetchLines(url, lines);
        if (outcome.isEmpty() && scanStatements(collectStatements(lines), found) == 0)
            outcome =
                QStringLiteral("Error reading file ") + url +
                QStringLiteral("\nFile does not exist or does not contain required variable definitions.");
        reader.publish(*monitor, [&] {
            std::lock_guard<std::mutex> tableLock(*parametersMutex);
            for (auto it = found.cbegin(); it != found.cend(); ++it)
                parameters->insert(it.key(), it.value());
            environment->readIndexHtmException = outcome;
        });
    } catch (const std::exception &e) {
        AucUtils::printLine(QStringLiteral("ReadIndexHtmThread: ") + QString::fromUtf8(e.what()));
    }
}
