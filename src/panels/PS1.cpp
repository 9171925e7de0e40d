#include "PS1.h"

#include "Data.h"
#include "IncMap.h"
#include "Opcodes.h"
#include "SettingsHost.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"
#include "VisibleRect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <charconv>
#include <malloc.h>

namespace {

QString twoDigits(int n)
{
    return n < 10 ? QStringLiteral(" ") + Utils::decimal(n) : Utils::decimal(n);
}

// A decimal integer with nothing around it; false when the text is not one.
bool readDecimal(const QString &text, int &out)
{
    const QByteArray latin = text.toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (begin == end)
        return false;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

QComboBox *choice(QWidget *parent, const QStringList &items, const QFont &font, int x, int y, int w, int h)
{
    auto *c = new QComboBox(parent);
    c->setGeometry(x, y, w, h);
    c->setFont(font);
    c->addItems(items);
    c->setMaxVisibleItems(12);
    QPalette p = c->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, Qt::black);
        p.setColor(g, QPalette::ButtonText, Qt::black);
    }
    c->setPalette(p);
    return c;
}

// A number with group marks, right-aligned in 15 characters (a longer one keeps its first 15).
QString column15(qint64 n)
{
    const QString s = Utils::splitNum(n);
    return s.size() >= 15 ? s.left(15) : QString(15 - s.size(), QLatin1Char(' ')) + s;
}

} // namespace

PS1::PS1(QWidget *parent, SettingsHost &h, int x, int y, int width, int height)
    : SettingsPage(parent, h, x, y, width, height), settingsY(h.isDemo() ? 100 : 165)
{
    lblCurrentAudioLinkNo = label(QStringLiteral("Current: Audio OFF"), 10, 10, 200, 18, fontArial12B);
    cbAudioNB = choice(this, audioItems(), fontCourier12, 10, 30, 130, 22);
    connect(cbAudioNB, &QComboBox::activated, this, [this] { action(cbAudioNB); });
    lblCurrentVideoLinkNo = label(QStringLiteral("Current: Video OFF"), 215, 10, 250, 18, fontArial12B);
    cbVideoNB = choice(this, videoItems(host.wideScreenSetUp()), fontCourier12, 215, 30, 190, 22);
    connect(cbVideoNB, &QComboBox::activated, this, [this] { action(cbVideoNB); });
    if (!host.allowVideoNumberSelection()) {
        lblCurrentVideoLinkNo->hide();
        cbVideoNB->hide();
    }
    btEditIncMap = button(QStringLiteral("Edit Increment Table"), 215, 58, 150, 20);
    btEditIncMap->hide();
    cbxAutoPlayAudioVideo = checkBox(QStringLiteral("Play audio/video automatically in the bidder applet"),
                                     10, 84, 450, 18, false);
    cbxEnableAudioVideoForApprovedBidderOnly =
        checkBox(QStringLiteral("Enable audio/video for approved bidders only"), 10, 104, 450, 18, false);

    cbxTimedAuction =
        checkBox(QStringLiteral("Take control over Timed Auction"), 10, settingsY + 26, 300, 18, false);
    cbxTimedAuction->hide();
    btEndAuction = button(QStringLiteral("End the Auction"), 10, settingsY + 50, 130, 20);
    lblEndAuction = label(messEndAuction, 150, settingsY + 52, 310, 16, fontArial10, Qt::red);
    if (host.isDemo()) {
        btReset = button(QStringLiteral("Reset Auction"), 10, settingsY + 78, 130, 20);
        lblReset1 = label(messReset1, 10, settingsY + 100, width - 20, 14, fontArial10, Qt::red);
        lblReset2 = label(messReset2, 10, settingsY + 114, width - 20, 14, fontArial10, Qt::red);
        lblReset3 = label(messReset3, 10, settingsY + 128, width - 20, 14, fontArial10, Qt::red);
    }
    if (host.remAuthEnabled()) {
        btToggleRemAuth = button(QString(), 10, 258, 340, 20);
        btToggleRemAuth->hide();
    }

    cbxSoundBidderLogin =
        checkBox(QStringLiteral("Play sound when a new user logs in"), 222, 292, width - 226, 18, true);
    cbxSoundNewBid =
        checkBox(QStringLiteral("Play sound when a new bid arrives"), 222, 312, width - 226, 18, true);
    cbxNoLoadImages =
        checkBox(QStringLiteral("Do not load and show lot small images."), 222, 332, width - 226, 18, false);
    connect(cbxSoundBidderLogin, &QCheckBox::toggled, this, [this](bool on) { soundBidderLogin = on; });
    connect(cbxSoundNewBid, &QCheckBox::toggled, this, [this](bool on) { soundNewBid = on; });
    connect(cbxNoLoadImages, &QCheckBox::toggled, this, [this](bool on) { noLoadImages = on; });

    if (host.isApplication()) {
        cbxAuctionViewer = checkBox(QStringLiteral("Auction Viewer"), 18, 292, 190, 18, false);
        cbxShowNumbers = checkBox(QStringLiteral("Numbers"), 18, 312, 190, 18, false);
        cbxFullScreenImage = checkBox(QStringLiteral("Full screen image"), 18, 332, 190, 18, false);
        cbxShowBidderInfo = checkBox(QStringLiteral("Bidder Info"), 18, 352, 190, 18, false);
        cbxSlideShow = checkBox(QStringLiteral("Slide Show"), 18, 372, 190, 18, false);
        tfSlideShowInterval = field(18, 398, 40, 20);
        lblSlideShowIntervalValue =
            label(Utils::splitDouble(3.0, false, 1) + QStringLiteral(" seconds Slide Show Interval"), 62, 400,
                  150, 16, fontArial10);
        AuctionViewerRect = std::make_unique<VisibleRect>(this, Qt::gray, 2, 10, 286, 215, 428);
        AuctionViewerRect->show();
        btPreloadSmallImg = button(QStringLiteral("Preload lot small images locally"), 10, 436, 205, 20);
        btLogFile = button(QStringLiteral("Log File"), 225, 436, 90, 20);
        btMemInfo = button(QStringLiteral("Memory ?"), 325, 436, 90, 20);
    }
}

PS1::~PS1() = default;

QStringList PS1::audioItems()
{
    QStringList items{QStringLiteral("Audio OFF")};
    for (int i = 1; i <= 30; ++i)
        items.append(QStringLiteral("Audio # ") + Utils::decimal(i));
    return items;
}

QStringList PS1::videoItems(bool wideScreenSetUp)
{
    const int n = wideScreenSetUp ? 30 : 10;
    QStringList items{QStringLiteral("Video OFF")};
    for (int i = 1; i <= n; ++i)
        items.append(QStringLiteral("Video # ") + twoDigits(i) + QStringLiteral(": 160X120"));
    for (int i = 1; i <= n; ++i)
        items.append(QStringLiteral("Video # ") + twoDigits(i) + QStringLiteral(": 320x240"));
    return items;
}

bool PS1::action(QObject *target)
{
    if (!target)
        return false;
    if (btPreloadSmallImg && target == btPreloadSmallImg) {
        host.preloadSmallImg();
        return true;
    }
    if (target == cbxNoLoadImages) {
        update();
        host.repaintRingPictures();
        return true;
    }
    if (cbxAuctionViewer && target == cbxAuctionViewer) {
        // Leaving the viewer clears the box; ticking it switches the window over.
        if (cbxAuctionViewer->isChecked())
            host.toAuctionViewerMode();
        return true;
    }
    if (cbxShowNumbers && target == cbxShowNumbers) {
        if (cbxShowNumbers->isChecked()) {
            cbxFullScreenImage->setChecked(false);
            cbxSlideShow->setChecked(false);
        } else {
            cbxShowBidderInfo->setChecked(false);
        }
        return true;
    }
    if (cbxFullScreenImage && target == cbxFullScreenImage) {
        if (cbxFullScreenImage->isChecked()) {
            cbxShowNumbers->setChecked(false);
            cbxShowBidderInfo->setChecked(false);
        }
        return true;
    }
    if (cbxShowBidderInfo && target == cbxShowBidderInfo) {
        if (cbxShowBidderInfo->isChecked()) {
            cbxFullScreenImage->setChecked(false);
            cbxSlideShow->setChecked(false);
        }
        return true;
    }
    if (cbxSlideShow && target == cbxSlideShow) {
        cbxShowNumbers->setChecked(false);
        cbxShowBidderInfo->setChecked(false);
        return true;
    }
    if (tfSlideShowInterval && target == tfSlideShowInterval) {
        setSlideShowInterval();
        return true;
    }
    if (btLogFile && target == btLogFile) {
        host.showLogFile();
        return true;
    }
    if (btMemInfo && target == btMemInfo) {
        host.showMemoryInfo(QStringLiteral("Memory"), memInfo());
        return true;
    }
    if (target == cbAudioNB) {
        lblCurrentAudioLinkNo->setText(QStringLiteral("Updating server..."));
        send(QChar(Opcodes::setLiveAudioLinkNo) + Utils::decimal(cbAudioNB->currentIndex()));
        return true;
    }
    if (target == cbVideoNB) {
        lblCurrentVideoLinkNo->setText(QStringLiteral("Updating server..."));
        send(QChar(Opcodes::setLiveVideoLinkNo) + Utils::decimal(cbVideoNB->currentIndex()));
        return true;
    }
    if (target == cbxAutoPlayAudioVideo) {
        sendFlag(Opcodes::setAutoPlayAudioVideo, cbxAutoPlayAudioVideo->isChecked());
        return true;
    }
    if (target == cbxEnableAudioVideoForApprovedBidderOnly) {
        sendFlag(Opcodes::setEnableAudioVideoForApprovedBidderOnly,
                 cbxEnableAudioVideoForApprovedBidderOnly->isChecked());
        return true;
    }
    if (target == btEditIncMap) {
        host.editIncrementTable();
        return true;
    }
    if (target == btEndAuction) {
        host.popDialog(QStringLiteral("b"));
        return true;
    }
    if (btToggleRemAuth && target == btToggleRemAuth) {
        toggleRemAuth();
        return true;
    }
    if (btReset && target == btReset) {
        resetAuction();
        return true;
    }
    if (target == cbxTimedAuction) {
        send(QChar(Opcodes::takeControlOverTimedAuction) +
             (cbxTimedAuction->isChecked() ? QStringLiteral("yes") : QStringLiteral("no")));
        return true;
    }
    return false;
}

void PS1::sendFlag(char16_t code, bool on)
{
    send(QChar(code) + (on ? QStringLiteral("true") : QStringLiteral("false")));
}

void PS1::toggleRemAuth()
{
    if (!host.remAuthEnabled())
        return;
    bool ignore;
    {
        Data &d = host.data();
        auto lock = d.lock();
        ignore = d.remAuthEnabledIgnore;
    }
    send(QChar(Opcodes::setValueRemAuthEnabledIgnore) +
         (ignore ? QStringLiteral("no") : QStringLiteral("yes")));
}

void PS1::resetAuction()
{
    btReset->setEnabled(false);
    bool finished;
    {
        Data &d = host.data();
        auto lock = d.lock();
        finished = d.currLotIdx == -2;
        if (finished)
            send(QString(QChar(Opcodes::resetData)));
    }
    if (finished)
        return;
    host.popDialog(QStringLiteral("LYou must first end the Auction."));
    setButtonsState();
}

void PS1::setSlideShowInterval()
{
    const double seconds = Utils::unsplitDouble(Utils::trim(tfSlideShowInterval->text()));
    if (seconds < 2.0) {
        host.popDialog(QStringLiteral("LInvalid Slide Show Interval, must be greater or equal 2 seconds."));
        return;
    }
    tfSlideShowInterval->clear();
    currentSlideShowIntervalValueMS = Utils::saturatingCast<qint64>(seconds * 1000.0);
    lblSlideShowIntervalValue->setText(Utils::splitDouble(seconds, false, 1) +
                                       QStringLiteral(" seconds Slide Show Interval"));
}

QString PS1::memInfo() const
{
    malloc_trim(0); // the closest thing to a collection: free heap pages go back to the system
    const struct mallinfo2 m = mallinfo2();
    const qint64 total = Utils::saturatingCast<qint64>(double(m.arena) + double(m.hblkhd));
    const qint64 free = Utils::saturatingCast<qint64>(double(m.fordblks));
    const qint64 used = total - free;
    QString text =
        QStringLiteral("Memory usage after Garbage Collection (bytes):\n\t ") + column15(free) +
        QStringLiteral("   Free\n") + QStringLiteral("\t ") + column15(used) + QStringLiteral("   Used\n") +
        QStringLiteral("\t ") + column15(total) + QStringLiteral("   Total\n\n") +
        QStringLiteral("This is the dynamic memory (heap store) used by this program, that is\n") +
        QStringLiteral("the memory where the Lots, Participants, Bids, Offers etc. are stored.\n") +
        QStringLiteral("The total grows on demand as the auction's data grows, up to a maximum\n"
                       "set by the computer's physical memory and by the limits the operating\n"
                       "system puts on this program (ulimit -v).\n") +
        QStringLiteral("\n");
    const struct
    {
        const char *name;
        QString value;
    } environment[] = {
        {"Toolkit version: ", QString::fromLatin1(qVersion())},
        {"Toolkit home directory: ", QLibraryInfo::path(QLibraryInfo::PrefixPath)},
    };
    for (const auto &e : environment)
        if (!Utils::trim(e.value).isEmpty())
            text += QLatin1String(e.name) + e.value + QLatin1Char('\n');
    return text;
}

void PS1::setAutoPlayAudioVideo()
{
    Data &d = host.data();
    auto lock = d.lock();
    cbxAutoPlayAudioVideo->setChecked(d.autoPlayAudioVideo);
}

void PS1::setEnableAudioVideoForApprovedBidderOnly()
{
    Data &d = host.data();
    auto lock = d.lock();
    cbxEnableAudioVideoForApprovedBidderOnly->setChecked(d.enableAudioVideoForApprovedBidderOnly);
}

void PS1::setLiveAudioLinkNo()
{
    setLinkNo(false);
}

void PS1::setLiveVideoLinkNo()
{
    setLinkNo(true);
}

void PS1::setLinkNo(bool video)
{
    QString text;
    {
        Data &d = host.data();
        auto lock = d.lock();
        text = video ? d.liveVideoLinkNo : d.liveAudioLinkNo;
    }
    QComboBox *box = video ? cbVideoNB : cbAudioNB;
    QLabel *current = video ? lblCurrentVideoLinkNo : lblCurrentAudioLinkNo;
    const QString what = video ? QStringLiteral("Video") : QStringLiteral("Audio");
    int n = -1;
    const bool readable = !text.isNull() && readDecimal(Utils::trim(text), n);
    if (!text.isNull() && !readable) {
        host.log(QStringLiteral("Error setting the Live ") + what +
                 QStringLiteral(" Link Number: not a number: ") + text);
        current->setText(QStringLiteral("Current: ERROR"));
        setTextColour(current, Qt::red);
        return;
    }
    if (text.isNull() || n < 0 || n >= box->count()) {
        host.log(QStringLiteral("Error setting the Live ") + what +
                 QStringLiteral(" Link Number, invalid number: ") + text);
        current->setText(QStringLiteral("Current: ERROR"));
        setTextColour(current, Qt::red);
        return;
    }
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(n);
    current->setText(QStringLiteral("Current: ") + box->itemText(n));
    setTextColour(current, n != 0 ? QColor(Qt::black) : QColor(Qt::red));
}

void PS1::setButtonsState()
{
    lblEndAuction->setText(messEndAuction);
    if (btReset) {
        lblReset1->setText(messReset1);
        lblReset2->setText(messReset2);
        lblReset3->setText(messReset3);
    }
    bool finished, tableEnabled, timed;
    {
        Data &d = host.data();
        auto lock = d.lock();
        finished = !d.inRange(d.currLotIdx) && d.currLotIdx != -1;
        tableEnabled = d.incMap && d.incMap->enableIncMap;
        timed = d.timedAuctionSettings && d.timedAuctionSettings->isTimedAuction &&
                d.timedAuctionSettings->timedAuctionTimeLeftMillis > 0;
    }
    btEndAuction->setEnabled(!finished);
    if (btReset)
        btReset->setEnabled(finished);
    setToggleRemAuthButtonState();
    btEditIncMap->setVisible(tableEnabled);
    cbxTimedAuction->setVisible(timed);
}

void PS1::setToggleRemAuthButtonState()
{
    if (!btToggleRemAuth)
        return;
    if (!host.remAuthEnabled()) {
        btToggleRemAuth->hide();
        return;
    }
    bool ignore;
    {
        Data &d = host.data();
        auto lock = d.lock();
        ignore = d.remAuthEnabledIgnore;
    }
    btToggleRemAuth->setText(ignore ? QStringLiteral("Switch Bidder Authentication to REMOTE Database")
                                    : QStringLiteral("Switch Bidder Authentication to LOCAL Database"));
    btToggleRemAuth->show();
}

void PS1::endAuctionRequested()
{
    btEndAuction->setEnabled(false);
    lblEndAuction->setText(QStringLiteral("Please wait..."));
}

void PS1::resetDataReceived()
{
    if (!btReset)
        return;
    lblReset1->setText(QStringLiteral("Please wait while the new data is being loaded ..."));
    lblReset2->setText(QString());
    lblReset3->setText(QString());
}

void PS1::setTimedAuctionBox(bool on)
{
    cbxTimedAuction->setChecked(on);
}
