#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "SettingsFixture.h"
#include "Tabs.h"
#include "TimedAuctionSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

std::shared_ptr<Lot> addLot(Data &d, const QString &lotNo)
{
    auto lot = std::make_shared<Lot>();
    lot->lotNo = lotNo;
    d.hasLotList = true;
    d.vtLots.append(lot);
    d.htLots.insert(lotNo.toUpper(), lot);
    return lot;
}

// Picks an item as the auctioneer does: the choice's activation, which a program change never emits.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

TEST_F(SettingsFixture, GeneralButtonsAreSpreadEvenlyAndActOnTheWindow)
{
    PanelSettings &p = make();
    // (494 - 370) / 4 = 31 between neighbours.
    const QList<QPushButton *> row{p.btLogout, p.btHelp, p.btCatalog, p.btAuctioneerReport, p.btGenAllHtml};
    for (qsizetype i = 0; i < row.size(); ++i)
        EXPECT_EQ(row.at(i)->geometry(), QRect(10 + int(i) * 101, 10, 70, 20)) << i;
    EXPECT_EQ(p.ps1->geometry(), QRect(10, 60, 474, 460));
    EXPECT_TRUE(p.ps1->isVisible());
    EXPECT_FALSE(p.ps2->isVisible());

    addLot(model, "1");
    p.setButtonsState();
    click(p.btLogout);
    click(p.btHelp);
    click(p.btCatalog);
    click(p.btAuctioneerReport);
    click(p.btGenAllHtml);
    EXPECT_EQ(host.calls, QStringList{"logout"});
    EXPECT_EQ(host.docs,
              (QStringList{"userdoc/auctioneersHelp2.htm?RESIZE", "bidder/cat1_p0.htm?RESIZE1700000000123"}));
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::auctioneerReport) + "auc1|"});
    EXPECT_EQ(host.popups, QStringList{"N"});
}

TEST_F(SettingsFixture, CatalogAndReportNeedALot)
{
    PanelSettings &p = make();
    EXPECT_FALSE(p.btCatalog->isEnabled());
    EXPECT_FALSE(p.btAuctioneerReport->isEnabled());
    click(p.btCatalog);
    EXPECT_TRUE(host.docs.isEmpty());
    addLot(model, "7");
    p.setButtonsState();
    EXPECT_TRUE(p.btCatalog->isEnabled());
    EXPECT_TRUE(p.btAuctioneerReport->isEnabled());
}

TEST_F(SettingsFixture, PanelStaysHiddenWhileTheViewerIsUp)
{
    PanelSettings &p = make();
    p.hide();
    host.viewer = true;
    p.show();
    EXPECT_FALSE(p.isVisible());
    host.viewer = false;
    p.show();
    EXPECT_TRUE(p.isVisible());
}

TEST_F(SettingsFixture, QueryTextIsFormEncodedWithBlanksAsPercent20)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {"auc1|pw|", "auc1%7Cpw%7C"},
        {"a b+c", "a%20b%2Bc"},
        {"x*y-z._~", "x*y-z._%7E"},
        {"é&=?/", "%C3%A9%26%3D%3F%2F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanelSettings::queryText(c.in), c.out) << c.in.toStdString();
}

TEST_F(SettingsFixture, VideoChoiceFollowsTheScreenSetUpAndSendsTheItemIndex)
{
    const QStringList standard = PS1::videoItems(false);
    ASSERT_EQ(standard.size(), 21);
    EXPECT_EQ(standard.at(0), "Video OFF");
    EXPECT_EQ(standard.at(1), "Video #  1: 160X120");
    EXPECT_EQ(standard.at(10), "Video # 10: 160X120");
    EXPECT_EQ(standard.at(11), "Video #  1: 320x240");
    EXPECT_EQ(standard.at(20), "Video # 10: 320x240");
    const QStringList wide = PS1::videoItems(true);
    ASSERT_EQ(wide.size(), 61);
    EXPECT_EQ(wide.at(30), "Video # 30: 160X120");
    EXPECT_EQ(wide.at(31), "Video #  1: 320x240");
    EXPECT_EQ(PS1::audioItems().size(), 31);
    EXPECT_EQ(PS1::audioItems().at(30), "Audio # 30");

    PS1 &ps1 = *make().ps1;
    choose(ps1.cbVideoNB, 11);
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::setLiveVideoLinkNo) + "11"});
    EXPECT_EQ(ps1.lblCurrentVideoLinkNo->text(), "Updating server...");
    choose(ps1.cbAudioNB, 3);
    EXPECT_EQ(host.sent.last(), code(Opcodes::setLiveAudioLinkNo) + "3");
    EXPECT_EQ(ps1.lblCurrentAudioLinkNo->text(), "Updating server...");
}

TEST_F(SettingsFixture, VideoControlsArePlacedOnlyWhenTheNumberMayBeChosen)
{
    host.videoSelection = false;
    PS1 &ps1 = *make().ps1;
    EXPECT_FALSE(ps1.cbVideoNB->isVisible());
    EXPECT_FALSE(ps1.lblCurrentVideoLinkNo->isVisible());
    EXPECT_TRUE(ps1.cbAudioNB->isVisible());
}

TEST_F(SettingsFixture, LinkNumbersFromTheModel)
{
    PS1 &ps1 = *make().ps1;
    const struct
    {
        QString text;
        QString label;
        int selected; // the choice's item afterwards
        bool red;
        QString log; // "" none
    } cases[] = {
        {"5", "Current: Audio # 5", 5, false, ""},
        {" 7 ", "Current: Audio # 7", 7, false, ""},
        {"0", "Current: Audio OFF", 0, true, ""},
        {"30", "Current: Audio # 30", 30, false, ""},
        {"31", "Current: ERROR", 30, true, "Error setting the Live Audio Link Number, invalid number: 31"},
        {"-1", "Current: ERROR", 30, true, "Error setting the Live Audio Link Number, invalid number: -1"},
        {"x2", "Current: ERROR", 30, true, "Error setting the Live Audio Link Number: not a number: x2"},
        {"", "Current: ERROR", 30, true, "Error setting the Live Audio Link Number: not a number: "},
    };
    // The cases run in order: a refused number keeps the last good selection (30).
    for (const auto &c : cases) {
        host.logLines.clear();
        model.setLiveAudioLinkNo(c.text);
        ps1.setLiveAudioLinkNo();
        EXPECT_EQ(ps1.lblCurrentAudioLinkNo->text(), c.label) << c.text.toStdString();
        EXPECT_EQ(ps1.cbAudioNB->currentIndex(), c.selected) << c.text.toStdString();
        EXPECT_EQ(ps1.lblCurrentAudioLinkNo->palette().color(QPalette::WindowText),
                  c.red ? QColor(Qt::red) : QColor(Qt::black))
            << c.text.toStdString();
        EXPECT_EQ(host.logLines, c.log.isEmpty() ? QStringList() : QStringList{c.log})
            << c.text.toStdString();
    }
    model.setLiveVideoLinkNo("11");
    ps1.setLiveVideoLinkNo();
    EXPECT_EQ(ps1.lblCurrentVideoLinkNo->text(), "Current: Video #  1: 320x240");
    model.setLiveVideoLinkNo("21");
    ps1.setLiveVideoLinkNo();
    EXPECT_EQ(ps1.lblCurrentVideoLinkNo->text(), "Current: ERROR");
    EXPECT_TRUE(host.sent.isEmpty()) << "showing the model's value sends nothing";
}

TEST_F(SettingsFixture, AudioVideoOptionsAreRequestsAndShowTheModel)
{
    PS1 &ps1 = *make().ps1;
    click(ps1.cbxAutoPlayAudioVideo);
    click(ps1.cbxEnableAudioVideoForApprovedBidderOnly);
    click(ps1.cbxEnableAudioVideoForApprovedBidderOnly);
    EXPECT_EQ(host.sent, (QStringList{code(Opcodes::setAutoPlayAudioVideo) + "true",
                                      code(Opcodes::setEnableAudioVideoForApprovedBidderOnly) + "true",
                                      code(Opcodes::setEnableAudioVideoForApprovedBidderOnly) + "false"}));
    model.setAutoPlayAudioVideo("false");
    model.setEnableAudioVideoForApprovedBidderOnly("TRUE");
    ps1.setAutoPlayAudioVideo();
    ps1.setEnableAudioVideoForApprovedBidderOnly();
    EXPECT_FALSE(ps1.cbxAutoPlayAudioVideo->isChecked());
    EXPECT_TRUE(ps1.cbxEnableAudioVideoForApprovedBidderOnly->isChecked());
    EXPECT_EQ(host.sent.size(), 3);
}

TEST_F(SettingsFixture, SlideShowInterval)
{
    PS1 &ps1 = *make().ps1;
    EXPECT_EQ(ps1.lblSlideShowIntervalValue->text(), "3.0 seconds Slide Show Interval");
    const struct
    {
        int decimals;
        QString typed;
        bool accepted;
        qint64 ms;
        QString label;
    } cases[] = {
        {0, "2", true, 2000, "2.0 seconds Slide Show Interval"},
        {0, " 12 ", true, 12000, "12.0 seconds Slide Show Interval"},
        {2, "1.99", false, 12000, "12.0 seconds Slide Show Interval"},
        {2, "2.57", true, 2570, "2.6 seconds Slide Show Interval"},
        {0, "1", false, 2570, "2.6 seconds Slide Show Interval"},
        {0, "abc", false, 2570, "2.6 seconds Slide Show Interval"},
    };
    for (const auto &c : cases) {
        Utils::setNbDecimals(c.decimals);
        host.popups.clear();
        ps1.tfSlideShowInterval->setText(c.typed);
        enter(ps1.tfSlideShowInterval);
        EXPECT_EQ(host.popups, c.accepted ? QStringList()
                                          : QStringList{"LInvalid Slide Show Interval, must be greater or "
                                                        "equal 2 seconds."})
            << c.typed.toStdString();
        EXPECT_EQ(ps1.slideShowIntervalMs(), c.ms) << c.typed.toStdString();
        EXPECT_EQ(ps1.lblSlideShowIntervalValue->text(), c.label) << c.typed.toStdString();
        EXPECT_EQ(ps1.tfSlideShowInterval->text(), c.accepted ? QString() : c.typed) << c.typed.toStdString();
    }
}

TEST_F(SettingsFixture, ViewerOptionsExcludeEachOther)
{
    PS1 &ps1 = *make().ps1;
    QCheckBox *numbers = ps1.cbxShowNumbers, *full = ps1.cbxFullScreenImage, *info = ps1.cbxShowBidderInfo,
              *slide = ps1.cbxSlideShow;
    auto set = [&](bool n, bool f, bool i, bool s) {
        numbers->setChecked(n);
        full->setChecked(f);
        info->setChecked(i);
        slide->setChecked(s);
    };
    auto state = [&] {
        return QString("%1%2%3%4")
            .arg(numbers->isChecked())
            .arg(full->isChecked())
            .arg(info->isChecked())
            .arg(slide->isChecked());
    };
    const struct
    {
        QCheckBox *clicked;
        const char *before; // numbers, full screen, bidder info, slide show
        const char *after;
    } cases[] = {
        {numbers, "0111", "1010"}, // ticked: full screen and slide show off, bidder info stays
        {numbers, "1111", "0101"}, // unticked: bidder info off
        {full, "1011", "0101"},    // ticked: numbers and bidder info off
        {full, "1101", "1001"},    // unticked: nothing else
        {info, "1101", "1010"},    // ticked: full screen and slide show off
        {slide, "1110", "0101"},   // numbers and bidder info off, ticked...
        {slide, "1111", "0100"},   // ...or unticked
    };
    for (const auto &c : cases) {
        const QString b = QString::fromLatin1(c.before);
        set(b[0] == '1', b[1] == '1', b[2] == '1', b[3] == '1');
        click(c.clicked);
        EXPECT_EQ(state(), QString::fromLatin1(c.after))
            << c.clicked->text().toStdString() << " " << c.before;
    }
    EXPECT_TRUE(host.sent.isEmpty());

    // Ticking "Auction Viewer" switches the window over; the preload button opens its dialog.
    host.calls.clear();
    click(ps1.cbxAuctionViewer);
    click(ps1.btPreloadSmallImg);
    EXPECT_EQ(host.calls, (QStringList{"viewer", "preload"}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(SettingsFixture, DesktopOnlyControlsAreAbsentOtherwise)
{
    host.application = false;
    PS1 &ps1 = *make().ps1;
    EXPECT_EQ(ps1.cbxAuctionViewer, nullptr);
    EXPECT_EQ(ps1.tfSlideShowInterval, nullptr);
    EXPECT_EQ(ps1.btPreloadSmallImg, nullptr);
    EXPECT_EQ(ps1.btLogFile, nullptr);
    EXPECT_EQ(ps1.btMemInfo, nullptr);
    EXPECT_FALSE(ps1.action(nullptr));
}

TEST_F(SettingsFixture, LocalPreferencesAreReadByTheRingAndNeverSent)
{
    PS1 &ps1 = *make().ps1;
    EXPECT_TRUE(ps1.soundOnBidderLogin());
    EXPECT_TRUE(ps1.soundOnNewBid());
    EXPECT_FALSE(ps1.doNotLoadSmallImages());
    click(ps1.cbxSoundBidderLogin);
    click(ps1.cbxSoundNewBid);
    click(ps1.cbxNoLoadImages);
    EXPECT_FALSE(ps1.soundOnBidderLogin());
    EXPECT_FALSE(ps1.soundOnNewBid());
    EXPECT_TRUE(ps1.doNotLoadSmallImages());
    EXPECT_EQ(host.calls, QStringList{"ring pictures"});
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(SettingsFixture, ButtonsFollowTheStateOfTheAuction)
{
    host.demo = true;
    PS1 &ps1 = *make().ps1;
    addLot(model, "1");
    const struct
    {
        int currLotIdx;
        bool endEnabled;
    } cases[] = {{-1, true}, {0, true}, {-2, false}, {-9, false}};
    for (const auto &c : cases) {
        model.currLotIdx = c.currLotIdx;
        ps1.setButtonsState();
        EXPECT_EQ(ps1.btEndAuction->isEnabled(), c.endEnabled) << c.currLotIdx;
        EXPECT_EQ(ps1.btReset->isEnabled(), !c.endEnabled) << c.currLotIdx;
    }

    ps1.endAuctionRequested();
    EXPECT_FALSE(ps1.btEndAuction->isEnabled());
    EXPECT_EQ(ps1.lblEndAuction->text(), "Please wait...");
    ps1.resetDataReceived();
    EXPECT_EQ(ps1.lblReset1->text(), "Please wait while the new data is being loaded ...");
    EXPECT_EQ(ps1.lblReset2->text(), "");
    model.currLotIdx = -1;
    ps1.setButtonsState();
    EXPECT_EQ(ps1.lblEndAuction->text(), PS1::messEndAuction);
    EXPECT_EQ(ps1.lblReset1->text(), PS1::messReset1);
    EXPECT_EQ(ps1.lblReset3->text(), PS1::messReset3);

    EXPECT_FALSE(ps1.btEditIncMap->isVisible());
    model.incMap->enableIncMap = true;
    EXPECT_FALSE(ps1.cbxTimedAuction->isVisible());
    model.timedAuctionSettings->isTimedAuction = true;
    model.timedAuctionSettings->timedAuctionTimeLeftMillis = 60000;
    ps1.setButtonsState();
    EXPECT_TRUE(ps1.btEditIncMap->isVisible());
    EXPECT_TRUE(ps1.cbxTimedAuction->isVisible());
    model.timedAuctionSettings->timedAuctionTimeLeftMillis = 0;
    ps1.setButtonsState();
    EXPECT_FALSE(ps1.cbxTimedAuction->isVisible());
}

TEST_F(SettingsFixture, ResetOnlyOnceTheAuctionIsFinished)
{
    host.demo = true;
    PS1 &ps1 = *make().ps1;
    addLot(model, "1");
    model.currLotIdx = -2;
    ps1.setButtonsState();
    model.currLotIdx = 0; // selling again, the button still enabled from the finished state
    click(ps1.btReset);
    EXPECT_EQ(host.popups, QStringList{"LYou must first end the Auction."});
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_FALSE(ps1.btReset->isEnabled());

    model.currLotIdx = -2;
    ps1.setButtonsState();
    click(ps1.btReset);
    EXPECT_EQ(host.sent, QStringList{"c"});
    EXPECT_FALSE(ps1.btReset->isEnabled()) << "until the new state comes";
}

TEST_F(SettingsFixture, NoResetBlockOutsideADemonstration)
{
    PS1 &ps1 = *make().ps1;
    EXPECT_EQ(ps1.btReset, nullptr);
    EXPECT_EQ(ps1.settingsY, 165);
    EXPECT_EQ(ps1.btEndAuction->y(), 215);
    ps1.resetDataReceived();
    ps1.setButtonsState();
}

TEST_F(SettingsFixture, EndAuctionAndEditorGoThroughTheWindow)
{
    PS1 &ps1 = *make().ps1;
    click(ps1.btEndAuction);
    EXPECT_EQ(host.popups, QStringList{"b"});
    model.incMap->enableIncMap = true;
    ps1.setButtonsState();
    click(ps1.btEditIncMap);
    click(ps1.btLogFile);
    click(ps1.btMemInfo);
    EXPECT_EQ(host.calls, (QStringList{"edit increments", "log file", "memory Memory"}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(SettingsFixture, TimedAuctionControlIsARequest)
{
    PS1 &ps1 = *make().ps1;
    model.timedAuctionSettings->isTimedAuction = true;
    model.timedAuctionSettings->timedAuctionTimeLeftMillis = 1000;
    ps1.setButtonsState();
    click(ps1.cbxTimedAuction);
    click(ps1.cbxTimedAuction);
    EXPECT_EQ(host.sent, (QStringList{code(Opcodes::takeControlOverTimedAuction) + "yes",
                                      code(Opcodes::takeControlOverTimedAuction) + "no"}));
    ps1.setTimedAuctionBox(true);
    EXPECT_TRUE(ps1.cbxTimedAuction->isChecked());
    EXPECT_EQ(host.sent.size(), 2);
}

TEST_F(SettingsFixture, RemoteAuthenticationToggleAsksToFlipTheState)
{
    host.remAuth = true;
    PS1 &ps1 = *make().ps1;
    ps1.setToggleRemAuthButtonState();
    EXPECT_TRUE(ps1.btToggleRemAuth->isVisible());
    EXPECT_EQ(ps1.btToggleRemAuth->text(), "Switch Bidder Authentication to LOCAL Database");
    click(ps1.btToggleRemAuth);
    model.remAuthEnabledIgnore = true;
    ps1.setToggleRemAuthButtonState();
    EXPECT_EQ(ps1.btToggleRemAuth->text(), "Switch Bidder Authentication to REMOTE Database");
    click(ps1.btToggleRemAuth);
    EXPECT_EQ(host.sent, (QStringList{code(Opcodes::setValueRemAuthEnabledIgnore) + "yes",
                                      code(Opcodes::setValueRemAuthEnabledIgnore) + "no"}));
}

TEST_F(SettingsFixture, MemoryReport)
{
    const QString text = make().ps1->memInfo();
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0), "Memory usage after Garbage Collection (bytes):");
    const char *names[] = {"   Free", "   Used", "   Total"};
    qint64 values[3];
    for (int i = 0; i < 3; ++i) {
        const QString &l = lines.at(1 + i);
        ASSERT_TRUE(l.startsWith("\t ")) << l.toStdString();
        ASSERT_TRUE(l.endsWith(QLatin1String(names[i]))) << l.toStdString();
        const QString column = l.mid(2, 15);
        EXPECT_EQ(l.size(), 2 + 15 + int(strlen(names[i]))) << l.toStdString();
        values[i] = Utils::trim(column).remove(Utils::thousandsSeparator()).toLongLong();
    }
    EXPECT_EQ(values[0] + values[1], values[2]); // all 0 under a sanitizer's own allocator
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(lines.at(5), "This is the dynamic memory (heap store) used by this program, that is");
    EXPECT_TRUE(text.contains("Toolkit version: "));
}
