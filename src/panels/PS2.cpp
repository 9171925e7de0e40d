#include "PS2.h"

#include "Data.h"
#include "Opcodes.h"
#include "PanelSettings.h"
#include "SettingsHost.h"
#include "Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <limits>

namespace {

bool isYes(const QString &s)
{
    return s.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

constexpr qint64 unlimitedUsers = std::numeric_limits<qint32>::max();

} // namespace

PS2::PS2(QWidget *parent, SettingsHost &h, int x, int y, int width, int height)
    : SettingsPage(parent, h, x, y, width, height)
{
    lblSellingCurrency =
        label(QStringLiteral("Selling currency: "), 10, settingsY, 250, 16, fontArial10, Qt::red);
    btPickCurrencies = button(QStringLiteral("Pick Currencies"), width - 130, settingsY - 3, 120, 20);
    if (host.isApplication()) {
        lblExchangeSymbol_1 = label(noCurrencyStr, 10, settingsY + 20, 320, 16, fontArial10);
        QPalette p = lblExchangeSymbol_1->palette();
        p.setColor(QPalette::Window, Qt::white);
        lblExchangeSymbol_1->setPalette(p);
        lblExchangeSymbol_1->setAutoFillBackground(true);
    }
    lblCurrencyTitle1 =
        label(QStringLiteral("Exchange Rates & Currencies"), 10, settingsY + 44, 185, 18, fontArial12);
    createCurrenciesChoice();
    lblCurrencyTitle2 =
        label(QStringLiteral("To remove, Enter 0 & Currency"), 10, settingsY + 70, 185, 18, fontArial12);
    tfCurrencySet = field(200, settingsY + 68, 150, 22);

    lblMaxUsrTitle = label(QStringLiteral("Max. number of simultaneous bidders (U for Unlimited):"), 10,
                           rowY(0) + 2, 340, 18, fontArial12);
    tfMaxUsr = field(355, rowY(0), 100, 22);
    lblMaxUsrTitle->hide();
    tfMaxUsr->hide();
    lblBasePaddleNumberTitle =
        label(QStringLiteral("Base Paddle Number:"), 10, rowY(1) + 2, 340, 18, fontArial12);
    tfBasePaddleNumber = field(355, rowY(1), 100, 22);
    if (!host.isNumericBidder()) {
        lblInternetBidderAlias = label(QStringLiteral("Alias for Internet bidder login names:"), 10,
                                       rowY(2) + 2, 240, 18, fontArial12);
        tfInternetBidderAlias = field(255, rowY(2), 160, 22);
        btInternetBidderAliasHelp = button(QStringLiteral("?"), 420, rowY(2) + 1, 30, 20);
    }
    lblOnSiteBidderAlias =
        label(QStringLiteral("Alias for On Site bidders:"), 10, rowY(3) + 2, 240, 18, fontArial12);
    tfOnSiteBidderAlias = field(255, rowY(3), 160, 22);
    btOnSiteBidderAliasHelp = button(QStringLiteral("?"), 420, rowY(3) + 1, 30, 20);
    cbxGrInfoInHtml = checkBox(QStringLiteral("Include bid and group info in lot details html files"), 10,
                               rowY(4), width - 20, 18, true);
    cbxShouldEmail = checkBox(QStringLiteral("Notify me by email when a new user registers"), 10, rowY(5),
                              width - 20, 18, false);
    lblEmailFrom = label(QStringLiteral("Default Sender:"), 30, rowY(6) + 2, 130, 18, fontArial12);
    tfEmailFrom = field(165, rowY(6), 290, 22);
    lblEmailRcpt = label(QStringLiteral("Recipient:"), 30, rowY(7) + 2, 130, 18, fontArial12);
    tfEmailRcpt = field(165, rowY(7), 290, 22);
    lblSmtp = label(QStringLiteral("SMTP server:"), 30, rowY(8) + 2, 130, 18, fontArial12);
    tfSmtp = field(165, rowY(8), 290, 22);
    lblSmtpPort = label(QStringLiteral("SMTP port:"), 30, rowY(9) + 2, 130, 18, fontArial12);
    tfSmtpPort = field(165, rowY(9), 100, 22);
    cbxShouldEmail->hide();
    for (QWidget *w : emailRows())
        w->hide();
    btSaveSettings = button(QStringLiteral("Save Settings"), (width - 100) / 2, rowY(9) + 42, 100, 20);
}

QList<QWidget *> PS2::emailRows() const
{
    return {lblEmailFrom, tfEmailFrom, lblEmailRcpt, tfEmailRcpt, lblSmtp, tfSmtp, lblSmtpPort, tfSmtpPort};
}

void PS2::createCurrenciesChoice()
{
    if (cbCurrencies)
        return; // one choice for the page's life; it is refilled in place
    cbCurrencies = new QComboBox(this);
    cbCurrencies->setGeometry(200, settingsY + 42, 150, 22);
    cbCurrencies->setFont(fontCourier12);
    QPalette p = cbCurrencies->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, Qt::black);
        p.setColor(g, QPalette::ButtonText, Qt::black);
    }
    cbCurrencies->setPalette(p);
    connect(cbCurrencies, &QComboBox::activated, this, [this] { action(cbCurrencies); });
}

void PS2::setSellingCurrency(const QString &currency)
{
    lblSellingCurrency->setText(QStringLiteral("Selling currency: ") + currency);
}

bool PS2::action(QObject *target)
{
    if (!target)
        return false;
    if (target == cbCurrencies) {
        tfCurrencySet->setText(cbCurrencies->currentText());
        tfCurrencySet->setFocus();
    } else if (target == btPickCurrencies) {
        popPickCurrenciesWindow();
    } else if (target == tfCurrencySet) {
        currencyEntry();
    } else if (target == cbxShouldEmail) {
        enableEmailFields();
    } else if (btInternetBidderAliasHelp && target == btInternetBidderAliasHelp) {
        host.popDialog(
            QStringLiteral("L") +
            QStringLiteral("The alias you specify will replace the displayed Internet bidder login name in "
                           "the bidder applet.\n\n") +
            QStringLiteral("For example if you specify the word \"Internet\" as the alias, all the Internet "
                           "bidders ") +
            QStringLiteral("will see \"Internet\" as the highbidder/winner of a lot except ") +
            QStringLiteral("the highbidder/winner itself.\n") +
            QStringLiteral(
                "If you specify a blank, Internet bidders will see each other login names as usual."));
    } else if (target == btOnSiteBidderAliasHelp) {
        host.popDialog(
            QStringLiteral("L") +
            QStringLiteral("The alias you specify will replace the displayed On Site bidder name in the "
                           "bidder applet.\n\n") +
            QStringLiteral("For example if you specify \"in the room\" as the alias, all Internet bidders ") +
            QStringLiteral("will see \"in the room\" as the On Site highbidder/winner of a lot.\n") +
            QStringLiteral("If you specify a blank, Internet bidders will see \"On Site\"."));
    } else if (target == btSaveSettings) {
        saveSettings();
    } else {
        return false;
    }
    return true;
}

void PS2::enableEmailFields()
{
    const bool on = !host.remAuthEnabled() && cbxShouldEmail->isChecked();
    for (QLineEdit *f : {tfEmailFrom, tfEmailRcpt, tfSmtp, tfSmtpPort})
        f->setEnabled(on);
}

void PS2::currencyEntry()
{
    const QString text = Utils::trim(tfCurrencySet->text());
    if (host.isApplication() && text.isEmpty()) {
        lblExchangeSymbol_1->setText(noCurrencyStr);
        exchangeSymbol_1.clear();
        exchangeRate_1 = 0;
        return;
    }
    const Utils::OneCurrency one = Utils::getOneCurrencyFromString(text, true);
    if (!one.message.isEmpty()) {
        host.popDialog(QStringLiteral("L") + one.message);
        return;
    }
    // Changed on copies: a refused entry leaves the page's lists as they were.
    QList<double> rates = vtCurrencyVal;
    QStringList names = vtCurrencyName;
    const QString message = Utils::updateCurrencyVectors(one.rate, one.symbol, rates, names);
    if (!message.isEmpty()) {
        host.popDialog(QStringLiteral("L") + message);
        return;
    }
    vtCurrencyVal = rates;
    vtCurrencyName = names;
    if (lblExchangeSymbol_1) {
        lblExchangeSymbol_1->setText(one.symbol + QStringLiteral(" is selected for conversion"));
        exchangeSymbol_1 = one.symbol;
        exchangeRate_1 = one.rate;
    }
    int position = 0;
    for (qsizetype k = 0; k < vtCurrencyName.size(); ++k)
        if (vtCurrencyName.at(k).compare(one.symbol, Qt::CaseInsensitive) == 0) {
            position = int(k);
            break;
        }
    replaceCurrenciesChoice(position);
    tfCurrencySet->clear();
}

void PS2::replaceCurrenciesChoice(int index)
{
    const QSignalBlocker quiet(cbCurrencies);
    cbCurrencies->clear();
    const qsizetype n = std::min(vtCurrencyVal.size(), vtCurrencyName.size());
    for (qsizetype k = 0; k < n; ++k) {
        const QString symbol = vtCurrencyName.at(k);
        const QString column =
            symbol.size() >= 4 ? symbol.left(4) : symbol.leftJustified(4, QLatin1Char(' '));
        cbCurrencies->addItem(Utils::formatExchangeRate(vtCurrencyVal.at(k)) + QLatin1Char(' ') + column);
    }
    cbCurrencies->show();
    if (index >= 0 && index < cbCurrencies->count())
        cbCurrencies->setCurrentIndex(index);
}

void PS2::displaySettings()
{
    Data &d = host.data();
    bool useMaxUsrFromCommandLine, remAuthIgnore, shouldEmail;
    int maxusr;
    {
        auto lock = d.lock();
        vtCurrencyVal = d.vtCurrencyVal;
        vtCurrencyName = d.vtCurrencyName;
        useMaxUsrFromCommandLine = d.useMaxUsrFromCommandLine;
        maxusr = d.maxusr;
        tfBasePaddleNumber->setText(d.basePaddleNumberStr);
        if (tfInternetBidderAlias)
            tfInternetBidderAlias->setText(d.internetBidderAlias);
        tfOnSiteBidderAlias->setText(d.onSiteBidderAlias);
        cbxGrInfoInHtml->setChecked(isYes(d.grInfoInHtml));
        soundBidderLogin = isYes(d.soundLogin);
        soundNewBid = isYes(d.soundBid);
        remAuthIgnore = d.remAuthEnabledIgnore;
        shouldEmail = isYes(d.shouldEmail);
        tfEmailFrom->setText(d.emailFrom);
        tfEmailRcpt->setText(d.emailRcpt);
        tfSmtp->setText(d.smtp);
        tfSmtpPort->setText(d.smtpPortStr);
    }
    replaceCurrenciesChoice(0);
    lblMaxUsrTitle->setVisible(!useMaxUsrFromCommandLine);
    tfMaxUsr->setVisible(!useMaxUsrFromCommandLine);
    if (!useMaxUsrFromCommandLine)
        tfMaxUsr->setText(maxusr == unlimitedUsers ? QStringLiteral("U") : Utils::decimal(maxusr));
    const int x = btSaveSettings->x();
    if (host.remAuthEnabled() && !remAuthIgnore) {
        // Bidders are checked against the remote database, which sends no registration notices.
        cbxShouldEmail->setChecked(false);
        cbxShouldEmail->hide();
        for (QWidget *w : emailRows())
            w->hide();
        btSaveSettings->move(x, cbxGrInfoInHtml->geometry().bottom() + 1 + 20);
    } else {
        btSaveSettings->move(x, tfSmtpPort->geometry().bottom() + 1 + 20);
        cbxShouldEmail->show();
        for (QWidget *w : emailRows())
            w->show();
        cbxShouldEmail->setChecked(shouldEmail);
        for (QLineEdit *f : {tfEmailFrom, tfEmailRcpt, tfSmtp, tfSmtpPort})
            f->setEnabled(shouldEmail);
    }
}

QString PS2::changeSettingsRequest()
{
    auto refuse = [this](const QString &text) {
        host.popDialog(QStringLiteral("L") + text);
        return QString();
    };
    const QString paddleText = Utils::trim(tfBasePaddleNumber->text());
    const QString internetAlias = host.isNumericBidder() || !tfInternetBidderAlias
                                      ? QString()
                                      : Utils::trim(tfInternetBidderAlias->text());
    const QString onSiteAlias = Utils::trim(tfOnSiteBidderAlias->text());
    const QString from = Utils::trim(tfEmailFrom->text());
    const QString rcpt = Utils::trim(tfEmailRcpt->text());
    const QString smtp = Utils::trim(tfSmtp->text());
    const QString port = Utils::trim(tfSmtpPort->text());
    const QString maxText = Utils::trim(tfMaxUsr->text());

    // One "|" would shift every later field of the record.
    const struct
    {
        const QString &text;
        const char *name;
    } typed[] = {{internetAlias, "the Alias for Internet bidder login names"},
                 {onSiteAlias, "the Alias for On Site bidders"},
                 {from, "the Default Sender"},
                 {rcpt, "the Recipient"},
                 {smtp, "the SMTP server"},
                 {port, "the SMTP port"}};
    for (const auto &t : typed)
        if (!checkNoDelimiter(t.text, QLatin1String(t.name)))
            return QString();

    const int paddle = Utils::getint(paddleText);
    if (paddle < 1)
        return refuse(QStringLiteral("Base Paddle Number must be a number greater than zero."));
    if (!host.isNumericBidder() && internetAlias.size() > 14)
        return refuse(
            QStringLiteral("The InternetBidderAlias for Internet bidder login names must be made of 0 "
                           "to 14 characters."));
    if (onSiteAlias.size() > 14)
        return refuse(
            QStringLiteral("The OnSiteBidderAlias for On Site bidders must be made of 0 to 14 characters."));
    const bool remAuth = host.remAuthEnabled();
    const bool email = cbxShouldEmail->isChecked();
    if (!remAuth && email) {
        if (!Utils::validEmail(from))
            return refuse(QStringLiteral("Invalid email for Sender."));
        if (!Utils::validEmail(rcpt))
            return refuse(QStringLiteral("Invalid email for Recipient."));
        if (smtp.size() < 5)
            return refuse(QStringLiteral("Invalid SMTP server."));
        if (Utils::getlong(port) < 0)
            return refuse(QStringLiteral("Invalid SMTP port number."));
    }
    Data &d = host.data();
    bool maxFromCommandLine;
    qint64 modelMax;
    {
        auto lock = d.lock();
        maxFromCommandLine = d.useMaxUsrFromCommandLine;
        modelMax = d.maxusr;
    }
    qint64 maxUsers = modelMax;
    if (!maxFromCommandLine) {
        if (maxText.compare(QStringLiteral("U"), Qt::CaseInsensitive) == 0) {
            maxUsers = unlimitedUsers;
        } else {
            maxUsers = Utils::getlong(maxText);
            if (maxUsers < 0 || maxUsers > unlimitedUsers)
                return refuse(QStringLiteral("Invalid maximum number of simultaneous bidders: ") + maxText);
        }
    }
    const QString DL = QStringLiteral("|");
    const QStringList fields{Utils::decimal(paddle),
                             internetAlias,
                             onSiteAlias,
                             yesNo(cbxGrInfoInHtml->isChecked()),
                             yesNo(soundBidderLogin),
                             yesNo(soundNewBid),
                             yesNo(!remAuth && email),
                             from,
                             rcpt,
                             smtp,
                             port,
                             Utils::decimal(maxUsers),
                             Utils::getCurrenciesStringFromVectors(vtCurrencyVal, vtCurrencyName)};
    return QChar(Opcodes::changeSettings) + fields.join(DL) + DL;
}

void PS2::saveSettings()
{
    const QString request = changeSettingsRequest();
    if (!request.isEmpty())
        send(request);
}

void PS2::popPickCurrenciesWindow()
{
    QString q;
    {
        Data &d = host.data();
        auto lock = d.lock();
        const QString DL = QStringLiteral("|");
        q = Utils::decimal(host.nowMs()) + DL + host.auctioneerName() + DL +
            Utils::decimal(qint64(host.serverBasePort()) + 1) + DL + d.currency + DL +
            Utils::decimal(Utils::MAX_CURRENCIES) + DL;
        for (const QString &symbol : std::as_const(d.vtCurrencyName))
            q += symbol + QStringLiteral(",");
        q += DL;
    }
    host.popDocument(QStringLiteral("auctioneer/pickcurr.htm?") + PanelSettings::queryText(q));
}
