#include "SettingsScript.h"

#include "Opcodes.h"
#include "RingScript.h"
#include "Tokenizer.h"
#include "Utils.h"

namespace {

const QString DL = QStringLiteral("|");

bool isFlag(const QString &s, const char *yes, const char *no)
{
    return Utils::sameText(s, QLatin1String(yes)) || Utils::sameText(s, QLatin1String(no));
}

bool linkNumberIn(const QString &s, int last)
{
    const int n = Utils::getint(s);
    return n >= 0 && n <= last && Utils::trim(s) == s;
}

// The state's members of the 13 settings fields, in the order of the fields.
constexpr QString AuctionStateBuilder::*settingsFields[] = {
    &AuctionStateBuilder::basePaddleNumberStr, &AuctionStateBuilder::internetBidderAlias,
    &AuctionStateBuilder::onSiteBidderAlias,   &AuctionStateBuilder::grInfoInHtml,
    &AuctionStateBuilder::soundLogin,          &AuctionStateBuilder::soundBid,
    &AuctionStateBuilder::shouldEmail,         &AuctionStateBuilder::emailFrom,
    &AuctionStateBuilder::emailRcpt,           &AuctionStateBuilder::smtp,
    &AuctionStateBuilder::smtpPortStr,         &AuctionStateBuilder::maxusr,
    &AuctionStateBuilder::currencies};

} // namespace

SettingsScript::SettingsScript(QString auctioneerName, std::shared_ptr<RingScript> ringScript)
    : auctioneer(std::move(auctioneerName)), ring(std::move(ringScript))
{
    loadState(AuctionStateBuilder());
}

void SettingsScript::loadState(const AuctionStateBuilder &s)
{
    std::lock_guard lock(mutex);
    fields.clear();
    for (QString AuctionStateBuilder::*field : settingsFields)
        fields.append(s.*field);
    liveAudioLinkNo = s.liveAudioLinkNo;
    liveVideoLinkNo = s.liveVideoLinkNo;
    autoPlayAudioVideo = s.autoPlayAudioVideo;
    enableAudioVideoForApprovedBidderOnly = s.enableAudioVideoForApprovedBidderOnly;
    remAuthEnabledIgnore = s.remAuthEnabledIgnore;
    QList<Auctioneer> listed;
    Tokenizer entries(s.auctioneersList, DL);
    while (const std::optional<QString> entry = entries.nextToken()) {
        if (Utils::trim(*entry).isEmpty())
            continue;
        Tokenizer parts(*entry, QStringLiteral(","));
        Auctioneer a{Utils::trim(parts.nextToken().value_or(QString())),
                     parts.nextToken().value_or(QString())};
        listed.append(a);
    }
    auctioneers.clear();
    for (const Auctioneer &a : std::as_const(listed))
        if (Utils::sameText(a.login, auctioneer))
            auctioneers.append(a);
    if (auctioneers.isEmpty())
        auctioneers.append(Auctioneer{auctioneer, QString()});
    for (const Auctioneer &a : std::as_const(listed))
        if (!Utils::sameText(a.login, auctioneer))
            auctioneers.append(a);
}

void SettingsScript::applyTo(AuctionStateBuilder &s) const
{
    std::lock_guard lock(mutex);
    for (qsizetype i = 0; i < qsizetype(std::size(settingsFields)); ++i)
        s.*settingsFields[i] = fields.value(i);
    s.liveAudioLinkNo = liveAudioLinkNo;
    s.liveVideoLinkNo = liveVideoLinkNo;
    s.autoPlayAudioVideo = autoPlayAudioVideo;
    s.enableAudioVideoForApprovedBidderOnly = enableAudioVideoForApprovedBidderOnly;
    s.remAuthEnabledIgnore = remAuthEnabledIgnore;
    s.auctioneersList = auctioneerListLocked();
    s.nbRealAuctioneers = QString::fromLatin1(std::to_string(auctioneers.size()));
}

void SettingsScript::addAuctioneer(const QString &login, const QString &displayName)
{
    std::lock_guard lock(mutex);
    auctioneers.append(Auctioneer{login, displayName});
}

QString SettingsScript::loggedInAuctioneerList() const
{
    std::lock_guard lock(mutex);
    return QChar(Opcodes::loggedInAuctioneerList) + auctioneerListLocked();
}

QString SettingsScript::auctioneerListLocked() const
{
    QString list;
    for (const Auctioneer &a : auctioneers)
        list += a.login + QLatin1Char(',') + a.displayName + DL;
    return list;
}

QStringList SettingsScript::settings() const
{
    std::lock_guard lock(mutex);
    return fields;
}

QStringList SettingsScript::chat() const
{
    std::lock_guard lock(mutex);
    return chatLog;
}

QString SettingsScript::displayNameOf(const QString &login) const
{
    for (const Auctioneer &a : auctioneers)
        if (Utils::sameText(a.login, login))
            return a.displayName;
    return QString();
}

std::optional<QStringList> SettingsScript::answer(const QString &request)
{
    std::lock_guard lock(mutex);
    return answerLocked(request);
}

bool SettingsScript::answerAndSend(const QString &request, const Sender &send)
{
    std::lock_guard lock(mutex);
    const std::optional<QStringList> answers = answerLocked(request);
    if (!answers)
        return false;
    if (!answers->isEmpty())
        send(*answers);
    return true;
}

std::optional<QStringList> SettingsScript::answerLocked(const QString &request)
{
    if (request.isEmpty())
        return std::nullopt;
    const QChar code = request.at(0);
    const QString body = request.mid(1);
    switch (code.unicode()) {
    case Opcodes::setLiveAudioLinkNo:
        if (!linkNumberIn(body, 30))
            return QStringList();
        liveAudioLinkNo = body;
        return QStringList{request};
    case Opcodes::setLiveVideoLinkNo:
        if (!linkNumberIn(body, 60))
            return QStringList();
        liveVideoLinkNo = body;
        return QStringList{request};
    case Opcodes::setAutoPlayAudioVideo:
        if (!isFlag(body, "true", "false"))
            return QStringList();
        autoPlayAudioVideo = body;
        return QStringList{request};
    case Opcodes::setEnableAudioVideoForApprovedBidderOnly:
        if (!isFlag(body, "true", "false"))
            return QStringList();
        enableAudioVideoForApprovedBidderOnly = body;
        return QStringList{request};
    case Opcodes::changeSettings: {
        // Thirteen fields, each ended by "|"; the settings go back to every console with who changed them.
        QStringList f = body.split(DL);
        if (f.size() != 14 || !f.last().isEmpty())
            return QStringList();
        f.removeLast();
        fields = f;
        return QStringList{QChar(Opcodes::changeSettings) + auctioneer + DL + body};
    }
    case Opcodes::forwardToAuctioneer: {
        if (!body.startsWith(QChar(Opcodes::chatMessage)))
            return std::nullopt; // messages between auctioneers are not the settings panel's
        chatLog.append(body.mid(1));
        return QStringList{body};
    }
    case Opcodes::peekAuctioneers: {
        // Every console is asked, this one too; the others of the auction answer from their consoles.
        QStringList answers{request};
        for (qsizetype i = 1; i < auctioneers.size(); ++i)
            answers.append(QChar(Opcodes::auctioneerIsThere) + body + DL + auctioneers.at(i).login + DL +
                           auctioneers.at(i).displayName);
        return answers;
    }
    case Opcodes::auctioneerIsThere: {
        // A console's answer to a peek goes to the one who asked, with the answering auctioneer's name.
        const QString responder = body.section(DL, 1, 1);
        return QStringList{request + DL + displayNameOf(responder)};
    }
    case Opcodes::setNewIncMap: {
        if (!ring)
            return QStringList();
        const QString error = ring->setIncMapText(body);
        if (!error.isEmpty())
            return QStringList{QStringLiteral("L") + error};
        return QStringList{request};
    }
    case Opcodes::takeControlOverTimedAuction:
        if (!isFlag(body, "yes", "no"))
            return QStringList();
        return QStringList{request};
    case Opcodes::setValueRemAuthEnabledIgnore:
        remAuthEnabledIgnore =
            Utils::sameText(body, QStringLiteral("yes")) ? QStringLiteral("yes") : QStringLiteral("no");
        return QStringList{QChar(Opcodes::setValueRemAuthEnabledIgnore) + remAuthEnabledIgnore};
    case Opcodes::resetData:
        if (!ring || !ring->resetSale())
            return QStringList{QStringLiteral("LYou must first end the Auction.")};
        return QStringList{
            QStringLiteral("cThe auction data has been reset: the original lots are loaded again.")};
    case Opcodes::auctioneerReport:
        return QStringList{QChar(Opcodes::auctioneerReport) + bidsReportPage};
    default:
        return std::nullopt;
    }
}
