#include "AuctionListData.h"

#include "SvrUtils.h"
#include "Utils.h"

#include <QStringList>

AuctionListData AuctionListData::parse(const QString &line)
{
    const QStringList f = Utils::trim(line).split(SvrUtils::DL4);
    auto field = [&f](int i) { return i < f.size() ? Utils::trim(f.at(i)) : QString(""); };
    AuctionListData d;
    d.serverDir = field(0);
    d.eventNo = field(1);
    d.cat2AuctionTitle = field(2);
    d.cat2AuctionDateTime = field(3);
    d.kvtBaseURL = field(4);
    d.isDemoStr = field(5);
    return d;
}

bool AuctionListData::isValid() const
{
    return !serverDir.isEmpty() && !eventNo.isEmpty() && !kvtBaseURL.isEmpty();
}

QString AuctionListData::listLine() const
{
    QString no = eventNo.left(7);
    no = QString(7 - no.size(), u' ') + no;
    QString line = no + QStringLiteral(": ") + cat2AuctionTitle + QStringLiteral("  ") + cat2AuctionDateTime +
                   QStringLiteral("  ") + kvtBaseURL;
    if (isDemoStr.compare(QStringLiteral("DEMO"), Qt::CaseInsensitive) == 0)
        line += QStringLiteral("  DEMO");
    line.replace(QStringLiteral("<br>"), QStringLiteral("  "));
    line.replace(QStringLiteral("<BR>"), QStringLiteral("  "));
    return line;
}

int AuctionListData::compareTo(const Comparator2 &other) const
{
    const auto &o = static_cast<const AuctionListData &>(other);
    return eventNo.toUpper().compare(o.eventNo.toUpper());
}
