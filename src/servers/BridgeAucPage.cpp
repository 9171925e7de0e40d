// The local bidder page: the server's bidder page with its server variables pointed at this relay.
#include "BridgeAuc.h"

#include "SvrUtils.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

QString BridgeAuc::bidderPageTarget() const
{
    if (!cfg.bidderPageTarget.isEmpty())
        return cfg.bidderPageTarget;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bidder/index.htm"));
}

QString BridgeAuc::updateLocalBidderIndexHtm()
{
    const QString source = cfg.serverBaseURL + QStringLiteral("bidder/index.htm");
    const QString target = bidderPageTarget();
    const QString folder = QFileInfo(target).absolutePath();
    const QString temporary = folder + QStringLiteral("/indTmp.tmp");
    auto readOrWriteError = [&](const QString &why) {
        return QStringLiteral("Error reading ") + source + QStringLiteral(" or writing temporary file ") +
               temporary + QStringLiteral(" : ") + why;
    };
    QStringList lines;
    const QString fetchError = SvrUtils::fetchFileHTTP(source, 0, QString(), &lines);
    if (!fetchError.isEmpty())
        return readOrWriteError(fetchError);

    const QString q = QStringLiteral("\"");
    bool started = false, ipSeen = false, portSeen = false, urlSeen = false, endSeen = false;
    QString out;
    for (const QString &line : std::as_const(lines)) {
        if (!started) {
            out += line + QLatin1Char('\n');
            started = line.contains(QLatin1String("[START SERVER VAR]"));
            continue;
        }
        if (line.contains(QLatin1String("[SERVERIP here]"))) {
            ipSeen = true;
            out += QStringLiteral("   var serverIP = ") + q + cfg.address + q +
                   QStringLiteral("; // [SERVERIP here] (do not remove this comment)\n");
        } else if (line.contains(QLatin1String("[SERVERBASEPORT here]"))) {
            portSeen = true;
            out += QStringLiteral("   var serverBasePort = ") + Utils::decimal(cfg.port) +
                   QStringLiteral("; // [SERVERBASEPORT here] (do not remove this comment)\n");
        } else if (line.contains(QLatin1String("[SERVERBASEURL here]"))) {
            urlSeen = true;
            out += QStringLiteral("   var serverBaseURL = ") + q + cfg.serverBaseURL + q +
                   QStringLiteral("; // [SERVERBASEURL here] (do not remove this comment)\n");
        } else if (line.contains(QLatin1String("[END ALLVAR]"))) {
            endSeen = true;
            out +=
                QStringLiteral("\n   var remoteKVTIP = ") + q + cfg.remoteKVTIP + q + QStringLiteral(";\n");
            out += QStringLiteral("   var remoteKVTPort = ") + Utils::decimal(cfg.remoteKVTPort) +
                   QStringLiteral(";\n\n");
            out += line + QLatin1Char('\n');
        } else {
            const QString t = Utils::trim(line);
            if (t.startsWith(QLatin1String("var")) &&
                (t.contains(QLatin1String("remoteKVTIP")) || t.contains(QLatin1String("remoteKVTPort"))))
                continue;
            out += line + QLatin1Char('\n');
        }
    }
    if (!QDir().mkpath(folder))
        return readOrWriteError(QStringLiteral("cannot create the folder ") + folder);
    QFile tmp(temporary);
    if (!tmp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return readOrWriteError(tmp.errorString());
    const QByteArray bytes = out.toUtf8();
    const bool written = tmp.write(bytes) == bytes.size();
    const QString writeError = tmp.errorString();
    tmp.close();
    if (!written) {
        QFile::remove(temporary);
        return readOrWriteError(writeError);
    }
    // One rename: a bidder's browser never sees half a page.
    std::error_code ec;
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        return QStringLiteral("Error copying file ") + temporary + QStringLiteral(" to file ") + target;
    }
    if (!ipSeen)
        return QStringLiteral("Tag '[SERVERIP here]' not found in ") + target;
    if (!portSeen)
        return QStringLiteral("Tag '[SERVERBASEPORT here]' not found in ") + target;
    if (!urlSeen)
        return QStringLiteral("Tag '[SERVERBASEURL here]' not found in ") + target;
    if (!endSeen)
        return QStringLiteral("Tag '[END ALLVAR]' not found in ") + target;
    return QString();
}
