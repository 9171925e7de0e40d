#include "PS2.h"
#include "Opcodes.h"
#include "SettingsFixture.h"
#include "Tabs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {

// The Settings page over a model holding the server's settings: paddles from 100, aliases "Internet" and
// "Floor", EUR, GBP and USD, no e-mail notice, at most 50 bidders set on the page.
struct SettingsPageTest : SettingsFixture
{
    PS2 *page = nullptr;

    void build()
    {
        ASSERT_EQ(
            model.parseSettingsString("100|Internet|Floor|yes|yes|no|no|a@b.com|c@d.com|smtp.example.com|"
                                      "25|50|0.9 EUR,0.8 GBP,1.0 USD,|"),
            "");
        model.useMaxUsrFromCommandLine = false;
        page = make().ps2;
        panel->showFirstPage();
        panel->tabStrip->showPanel(page);
        page->displaySettings();
    }
    QString save()
    {
        host.sent.clear();
        host.popups.clear();
        click(page->btSaveSettings);
        return host.sent.value(0);
    }
    // The 13 fields of the one request sent, each ended by "|".
    QStringList savedFields()
    {
        const QString request = save();
        EXPECT_EQ(host.sent.size(), 1);
        EXPECT_TRUE(request.startsWith(QChar(Opcodes::changeSettings)));
        EXPECT_TRUE(request.endsWith('|'));
        QStringList f = request.mid(1).split('|');
        EXPECT_EQ(f.size(), 14);
        f.removeLast();
        return f;
    }
    void enterCurrency(const QString &text)
    {
        page->tfCurrencySet->setText(text);
        enter(page->tfCurrencySet);
    }
    QStringList choiceItems() const
    {
        QStringList out;
        for (int i = 0; i < page->cbCurrencies->count(); ++i)
            out.append(page->cbCurrencies->itemText(i));
        return out;
    }
};

} // namespace

TEST_F(SettingsPageTest, ShowsTheModelAndSavesItBackAsThirteenFields)
{
    build();
    EXPECT_EQ(page->tfBasePaddleNumber->text(), "100");
    EXPECT_EQ(page->tfInternetBidderAlias->text(), "Internet");
    EXPECT_EQ(page->tfOnSiteBidderAlias->text(), "Floor");
    EXPECT_EQ(page->tfMaxUsr->text(), "50");
    EXPECT_TRUE(page->tfMaxUsr->isVisible());
    EXPECT_TRUE(page->cbxGrInfoInHtml->isChecked());
    EXPECT_TRUE(page->cbxShouldEmail->isVisible());
    EXPECT_FALSE(page->cbxShouldEmail->isChecked());
    EXPECT_FALSE(page->tfEmailFrom->isEnabled());
    EXPECT_EQ(page->tfSmtp->text(), "smtp.example.com");
    EXPECT_EQ(page->btSaveSettings->geometry(),
              QRect((474 - 100) / 2, page->tfSmtpPort->geometry().bottom() + 21, 100, 20));
    EXPECT_EQ(choiceItems(), (QStringList{"0.9000000 EUR ", "0.8000000 GBP ", "1.0000000 USD "}));

    EXPECT_EQ(savedFields(),
              (QStringList{"100", "Internet", "Floor", "yes", "yes", "no", "no", "a@b.com", "c@d.com",
                           "smtp.example.com", "25", "50", "0.9000000 EUR,0.8000000 GBP,1.0000000 USD,"}));
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(SettingsPageTest, TypedValuesAreTrimmedAndUnlimitedIsU)
{
    build();
    page->tfBasePaddleNumber->setText(" 200 ");
    page->tfOnSiteBidderAlias->setText("  in the room ");
    page->tfMaxUsr->setText("u");
    const QStringList f = savedFields();
    EXPECT_EQ(f.at(0), "200");
    EXPECT_EQ(f.at(2), "in the room");
    EXPECT_EQ(f.at(11), "2147483647");

    model.maxusr = 2147483647;
    page->displaySettings();
    EXPECT_EQ(page->tfMaxUsr->text(), "U");
    model.useMaxUsrFromCommandLine = true;
    model.maxusr = 12;
    page->displaySettings();
    EXPECT_FALSE(page->tfMaxUsr->isVisible());
    page->tfMaxUsr->setText("oops");
    EXPECT_EQ(savedFields().at(11), "12") << "the command line's maximum goes back unchecked";
}

TEST_F(SettingsPageTest, RefusedEntriesSendNothing)
{
    build();
    const struct
    {
        QLineEdit *PS2::*field;
        QString typed;
        bool emailOn;
        QString popup;
    } cases[] = {
        {&PS2::tfBasePaddleNumber, "0", false, "LBase Paddle Number must be a number greater than zero."},
        {&PS2::tfBasePaddleNumber, "1a", false, "LBase Paddle Number must be a number greater than zero."},
        {&PS2::tfOnSiteBidderAlias, "123456789012345", false,
         "LThe OnSiteBidderAlias for On Site bidders must be made of 0 to 14 characters."},
        {&PS2::tfInternetBidderAlias, "abcdefghijklmno", false,
         "LThe InternetBidderAlias for Internet bidder login names must be made of 0 to 14 characters."},
        {&PS2::tfMaxUsr, "-1", false, "LInvalid maximum number of simultaneous bidders: -1"},
        {&PS2::tfMaxUsr, "2147483648", false, "LInvalid maximum number of simultaneous bidders: 2147483648"},
        {&PS2::tfEmailFrom, "not an address", true, "LInvalid email for Sender."},
        {&PS2::tfEmailRcpt, "x@", true, "LInvalid email for Recipient."},
        {&PS2::tfSmtp, "mail", true, "LInvalid SMTP server."},
        {&PS2::tfSmtpPort, "-5", true, "LInvalid SMTP port number."},
        // One "|" would shift every later field of the record.
        {&PS2::tfOnSiteBidderAlias, "in|room", false,
         "LThe character | is not allowed in the Alias for On Site bidders. Nothing was sent."},
        {&PS2::tfInternetBidderAlias, "|", false,
         "LThe character | is not allowed in the Alias for Internet bidder login names. Nothing was sent."},
        {&PS2::tfSmtp, "smtp|x.com", false,
         "LThe character | is not allowed in the SMTP server. Nothing was sent."},
        {&PS2::tfEmailRcpt, "a|b@c.com", false,
         "LThe character | is not allowed in the Recipient. Nothing was sent."},
    };
    for (const auto &c : cases) {
        page->displaySettings();
        page->cbxShouldEmail->setChecked(c.emailOn);
        (page->*c.field)->setText(c.typed);
        save();
        EXPECT_TRUE(host.sent.isEmpty()) << c.typed.toStdString();
        EXPECT_EQ(host.popups, QStringList{c.popup}) << c.typed.toStdString();
        EXPECT_EQ((page->*c.field)->text(), c.typed) << "the typed value stays";
    }
    page->displaySettings();
    page->tfOnSiteBidderAlias->setText("12345678901234");
    EXPECT_EQ(savedFields().at(2), "12345678901234");
}

TEST_F(SettingsPageTest, EmailNoticeIsCheckedOnlyWhenTicked)
{
    build();
    page->tfEmailFrom->setText("not an address");
    EXPECT_EQ(savedFields().at(7), "not an address") << "sent whatever the box says";
    click(page->cbxShouldEmail);
    EXPECT_TRUE(page->tfEmailFrom->isEnabled());
    save();
    EXPECT_EQ(host.popups, QStringList{"LInvalid email for Sender."});
    page->tfEmailFrom->setText("me@example.com");
    EXPECT_EQ(savedFields().at(6), "yes");
}

TEST_F(SettingsPageTest, RemoteAuthenticationHasNoEmailNotice)
{
    host.remAuth = true;
    build();
    EXPECT_FALSE(page->cbxShouldEmail->isVisible());
    EXPECT_FALSE(page->tfEmailFrom->isVisible());
    EXPECT_EQ(page->btSaveSettings->y(), page->cbxGrInfoInHtml->geometry().bottom() + 21);
    page->cbxShouldEmail->setChecked(true);
    page->tfEmailFrom->setText("not an address");
    const QStringList f = savedFields();
    EXPECT_EQ(f.at(6), "no");
    EXPECT_EQ(f.at(7), "not an address");

    model.remAuthEnabledIgnore = true; // bidders are checked locally again: the notice is back
    page->displaySettings();
    EXPECT_TRUE(page->cbxShouldEmail->isVisible());
    EXPECT_EQ(page->btSaveSettings->y(), page->tfSmtpPort->geometry().bottom() + 21);
    click(page->cbxShouldEmail);
    EXPECT_FALSE(page->tfEmailFrom->isEnabled()) << "remote authentication sends no notices";
}

TEST_F(SettingsPageTest, NumericBiddersHaveNoInternetAlias)
{
    host.numericBidder = true;
    build();
    EXPECT_EQ(page->tfInternetBidderAlias, nullptr);
    EXPECT_EQ(savedFields().at(1), "");
}

TEST_F(SettingsPageTest, CurrencyEntriesEditThePagesCopyUntilTheServerAnswers)
{
    build();
    enterCurrency("0 EUR");
    EXPECT_EQ(choiceItems(), (QStringList{"0.8000000 GBP ", "1.0000000 USD "}));
    EXPECT_EQ(page->cbCurrencies->currentIndex(), 0);
    EXPECT_EQ(page->tfCurrencySet->text(), "");
    EXPECT_EQ(page->lblExchangeSymbol_1->text(), "EUR is selected for conversion");
    EXPECT_EQ(page->exchangeRate_1, 0.0);
    enterCurrency("1.5 chf");
    EXPECT_EQ(choiceItems(), (QStringList{"1.5000000 CHF ", "0.8000000 GBP ", "1.0000000 USD "}));
    enterCurrency("2.5 CHF");
    EXPECT_EQ(page->cbCurrencies->currentText(), "2.5000000 CHF ");
    enterCurrency("0.7 usd");
    EXPECT_EQ(page->cbCurrencies->currentIndex(), 2);
    EXPECT_EQ(page->exchangeSymbol_1, "USD");
    EXPECT_EQ(page->exchangeRate_1, 0.7);
    EXPECT_EQ(model.vtCurrencyName, (QStringList{"EUR", "GBP", "USD"})) << "the model waits for the server";
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(savedFields().at(12), "2.5000000 CHF,0.8000000 GBP,0.7000000 USD,");

    page->displaySettings(); // the server's settings: what was not saved is gone
    EXPECT_EQ(choiceItems().size(), 3);
    EXPECT_EQ(choiceItems().first(), "0.9000000 EUR ");
}

TEST_F(SettingsPageTest, RefusedCurrencyEntriesChangeNothing)
{
    build();
    for (const QString bad : {"EUR", "1.0 EURO1", "x EUR", "1.0 E|R"}) {
        host.popups.clear();
        enterCurrency(bad);
        EXPECT_EQ(host.popups.size(), 1) << bad.toStdString();
        EXPECT_TRUE(host.popups.value(0).startsWith('L'));
        EXPECT_EQ(choiceItems().size(), 3) << bad.toStdString();
        EXPECT_EQ(page->tfCurrencySet->text(), bad);
    }
    page->exchangeSymbol_1 = "GBP";
    page->exchangeRate_1 = 0.8;
    enterCurrency("  ");
    EXPECT_EQ(page->exchangeSymbol_1, "");
    EXPECT_EQ(page->exchangeRate_1, 0.0);
    EXPECT_EQ(page->lblExchangeSymbol_1->text(), PS2::noCurrencyStr);
    EXPECT_EQ(choiceItems().size(), 3);

    page->cbCurrencies->setCurrentIndex(1);
    emit page->cbCurrencies->activated(1);
    EXPECT_EQ(page->tfCurrencySet->text(), "0.8000000 GBP ");
}

TEST_F(SettingsPageTest, PickCurrenciesPage)
{
    build();
    click(page->btPickCurrencies);
    ASSERT_EQ(host.docs.size(), 1);
    const QString doc = host.docs.first();
    ASSERT_TRUE(doc.startsWith("auctioneer/pickcurr.htm?"));
    EXPECT_FALSE(doc.contains('|'));
    const QString q = QUrl::fromPercentEncoding(doc.mid(int(strlen("auctioneer/pickcurr.htm?"))).toLatin1());
    EXPECT_EQ(q, "1700000000123|auc1|9001|USD|17|EUR,GBP,USD,|");
}

TEST_F(SettingsPageTest, HelpTexts)
{
    build();
    click(page->btOnSiteBidderAliasHelp);
    click(page->btInternetBidderAliasHelp);
    ASSERT_EQ(host.popups.size(), 2);
    EXPECT_TRUE(host.popups.at(0).startsWith("LThe alias you specify will replace the displayed On Site"));
    EXPECT_TRUE(host.popups.at(0).endsWith("If you specify a blank, Internet bidders will see \"On Site\"."));
    EXPECT_TRUE(
        host.popups.at(1).contains("will see \"Internet\" as the highbidder/winner of a lot except the"));
}
