// Feeds arbitrary bytes to the auction list reader as the list file. Either every line gives an
// auction that may be offered, or the reader refuses the whole file with its one message; the
// chooser's lines and the ordering by event number are well formed for whatever was read.
#include "AuctionListData.h"
#include "ReadAuctionListThread.h"
#include "SvrUtils.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString url = QStringLiteral("http://h/AuctionList.txt");
    const QStringList lines =
        SvrUtils::splitLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QList<AuctionListData> list;
    const QString error = ReadAuctionListThread::parseLines(url, lines, list);
    if (error.isEmpty()) {
        require(list.size() == lines.size());
    } else {
        require(error ==
                QStringLiteral("File ") + url + QStringLiteral(" does not exist or contains invalid data."));
        require(list.size() < lines.size() && !AuctionListData::parse(lines.at(list.size())).isValid());
    }
    for (const AuctionListData &d : list) {
        require(d.isValid());
        for (const QString *field : {&d.serverDir, &d.eventNo, &d.cat2AuctionTitle, &d.cat2AuctionDateTime,
                                     &d.kvtBaseURL, &d.isDemoStr})
            require(!field->contains(SvrUtils::DL4));
        // The chooser's line starts with the event number right-aligned in 7 columns (a line break
        // mark in it is shown as two blanks, which moves the rest).
        const QString shown = d.listLine();
        const QString no = d.eventNo.left(7);
        if (!no.contains(QStringLiteral("<br>")) && !no.contains(QStringLiteral("<BR>")))
            require(shown.size() >= 9 && shown.mid(7, 2) == QStringLiteral(": "));
        require(d.compareTo(d) == 0);
    }
    for (qsizetype i = 0; i + 1 < list.size(); ++i)
        require(sign(list.at(i).compareTo(list.at(i + 1))) == -sign(list.at(i + 1).compareTo(list.at(i))));
    std::sort(list.begin(), list.end(),
              [](const AuctionListData &a, const AuctionListData &b) { return a.compareTo(b) < 0; });
    for (qsizetype i = 0; i + 1 < list.size(); ++i)
        require(list.at(i).compareTo(list.at(i + 1)) <= 0);
    return 0;
}
