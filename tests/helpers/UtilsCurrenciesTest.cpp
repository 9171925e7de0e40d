#include "Utils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct EntryCase
{
    const char *entry;
    bool allowZero;
    const char *message; // "" when valid
    double rate;
    const char *symbol;
};

TEST(UtilsCurrencies, OneEntryIsCheckedInOrder)
{
    const EntryCase cases[] = {
        {"1.25 eur", false, "", 1.25, "EUR"},
        {" 1.25 EUR ", false, "", 1.25, "EUR"},
        {"9,999.9999 EUR", false, "", 9999.9999, "EUR"},
        {"0 EUR", true, "", 0.0, "EUR"},
        {"0.0000001 X", false, "", 0.0000001, "X"},
        {"", false, "Entry is blank.", 0, ""},
        {"   ", false, "Entry is blank.", 0, ""},
        {"1.25 'EUR", false, "Entry must not contain the single quote character.", 0, ""},
        {"1.25  EUR", false,
         "The exchange rate must be followed by exactly one space and by the currency symbol.", 0, ""},
        {"1.25EUR", false,
         "The exchange rate must be followed by exactly one space and by the currency symbol.", 0, ""},
        {"1|25 EUR", false, "Invalid character in exchange rate. Vertical bar is not allowed.", 0, ""},
        {"abc EUR", false, "Exchange rate is not a valid number.", 0, ""},
        {"-1 EUR", false, "Exchange rate is not a valid number.", 0, ""},
        {"0 EUR", false, "Exchange rate must be greater or equal to 0.0000001", 0, ""},
        {"0.00000001 EUR", true, "Exchange rate must be greater or equal to 0.0000001", 0, ""},
        {"10000 EUR", false, "Exchange rate must be less or equal to 9999.9999", 0, ""},
        {"1.5 EURO1", false, "Number of character in currency symbol must be between 1 and 4.", 0, ""},
        {"1.5 E|", false, "Invalid character in Currency Symbol. Comas and vertical bar are not allowed.", 0,
         ""},
        {"1.5 E,", false, "Invalid character in Currency Symbol. Comas and vertical bar are not allowed.", 0,
         ""},
    };
    for (const auto &c : cases) {
        const Utils::OneCurrency one =
            Utils::getOneCurrencyFromString(QString::fromLatin1(c.entry), c.allowZero);
        EXPECT_EQ(one.message, QString::fromLatin1(c.message)) << c.entry;
        if (one.message.isEmpty()) {
            EXPECT_EQ(one.rate, c.rate) << c.entry;
            EXPECT_EQ(one.symbol, QString::fromLatin1(c.symbol)) << c.entry;
        }
    }
    EXPECT_EQ(Utils::getOneCurrencyFromString(QString(), false).message, QStringLiteral("Entry is null."));
}

TEST(UtilsCurrencies, WholeSettingIsReadAndOrderedBySymbol)
{
    QList<double> rates;
    QStringList symbols;
    EXPECT_EQ(Utils::getCurrenciesFromString(QStringLiteral("2 GBP,1.5 CHF,"), rates, symbols), QString());
    EXPECT_EQ(symbols, QStringList({QStringLiteral("CHF"), QStringLiteral("GBP")}));
    EXPECT_EQ(rates, QList<double>({1.5, 2.0}));
    EXPECT_EQ(Utils::getCurrenciesStringFromVectors(rates, symbols),
              QStringLiteral("1.5000000 CHF,2.0000000 GBP,"));

    // What the console writes reads back the same.
    QList<double> rates2;
    QStringList symbols2;
    const QString written = QStringLiteral("1.2500000 EUR,0.0071000 JPY,0.5700000 AUD,");
    EXPECT_EQ(Utils::getCurrenciesFromString(written, rates2, symbols2), QString());
    EXPECT_EQ(Utils::getCurrenciesStringFromVectors(rates2, symbols2),
              QStringLiteral("0.5700000 AUD,1.2500000 EUR,0.0071000 JPY,"));

    for (const QString &empty : {QString(), QStringLiteral(""), QStringLiteral("  ")}) {
        QList<double> r;
        QStringList s;
        EXPECT_EQ(Utils::getCurrenciesFromString(empty, r, s), QString());
        EXPECT_TRUE(r.isEmpty() && s.isEmpty());
    }
    EXPECT_EQ(Utils::getCurrenciesStringFromVectors({}, {}), QString());
}

TEST(UtilsCurrencies, WholeSettingFailures)
{
    struct Case
    {
        const char *selling;
        QString text;
        QString message;
    };
    QString eighteen;
    for (int i = 0; i < 18; ++i)
        eighteen += QStringLiteral("1.0 C") + QChar(u'A' + i) + u',';
    const Case cases[] = {
        {"", QStringLiteral("1.0 USD,2.0 usd,"),
         QStringLiteral("Duplicate entry in Settings, currency symbol USD is not unique.")},
        {"usd", QStringLiteral("1.0 USD,"),
         QStringLiteral("The list of currencies must not contain the selling currency (usd).")},
        {"", eighteen, QStringLiteral("In Settings, maximum number of currencies (17) is exceeded.")},
        {"", QStringLiteral("1.0 USD,,2.0 EUR,"),
         QStringLiteral("Invalid entry in field currencies of Settings. Entry is blank.")},
        {"", QStringLiteral("1.0 USD,x EUR"),
         QStringLiteral(
             "Invalid entry in field currencies of Settings. Exchange rate is not a valid number.")},
        {"", QStringLiteral("1.0 'USD,"),
         QStringLiteral("In Settings, Currencies list must not contain the single quote character.")},
    };
    for (const auto &c : cases) {
        QList<double> rates;
        QStringList symbols;
        EXPECT_EQ(Utils::getCurrenciesFromString(QString::fromLatin1(c.selling), c.text, rates, symbols),
                  c.message)
            << c.text.toStdString();
    }
    QList<double> rates;
    QStringList symbols;
    EXPECT_EQ(Utils::getCurrenciesFromString(eighteen.section(u',', 0, 16) + u',', rates, symbols),
              QString());
    EXPECT_EQ(symbols.size(), 17);
}

TEST(UtilsCurrencies, UpdatingOneCurrency)
{
    QList<double> rates = {1.5, 2.0};
    QStringList symbols = {QStringLiteral("CHF"), QStringLiteral("GBP")};
    EXPECT_EQ(Utils::updateCurrencyVectors(0.0, QStringLiteral("EUR"), rates, symbols),
              QStringLiteral("The entry to be removed does not exist."));
    EXPECT_EQ(symbols.size(), 2);
    EXPECT_EQ(Utils::updateCurrencyVectors(3.0, QStringLiteral("chf"), rates, symbols), QString());
    EXPECT_EQ(rates, QList<double>({3.0, 2.0}));
    EXPECT_EQ(symbols.first(), QStringLiteral("CHF")); // the stored spelling stays
    EXPECT_EQ(Utils::updateCurrencyVectors(0.9, QStringLiteral("AUD"), rates, symbols), QString());
    EXPECT_EQ(symbols, QStringList({QStringLiteral("AUD"), QStringLiteral("CHF"), QStringLiteral("GBP")}));
    EXPECT_EQ(rates, QList<double>({0.9, 3.0, 2.0}));
    EXPECT_EQ(Utils::updateCurrencyVectors(0.0, QStringLiteral("gbp"), rates, symbols), QString());
    EXPECT_EQ(symbols, QStringList({QStringLiteral("AUD"), QStringLiteral("CHF")}));
    EXPECT_EQ(Utils::getExchangeRateForName(rates, symbols, QStringLiteral("chf")), 3.0);
    EXPECT_EQ(Utils::getExchangeRateForName(rates, symbols, QStringLiteral("JPY")), -1.0);

    QList<double> r = {1, 2, 3};
    QStringList s = {QStringLiteral("c"), QStringLiteral("B"), QStringLiteral("a")};
    Utils::sortCurrencies(r, s);
    EXPECT_EQ(s, QStringList({QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")}));
    EXPECT_EQ(r, QList<double>({3, 2, 1}));
}

} // namespace
