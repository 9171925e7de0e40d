#pragma once

#include "Data.h"
#include "IncMap.h"
#include "PanelSettings.h"
#include "SettingsHost.h"
#include "Utils.h"

#include <QCheckBox>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// The main window as the settings panel sees it: every request, popup, page and sound recorded, the page
// parameters set by the test.
class FakeSettingsHost : public SettingsHost
{
public:
    explicit FakeSettingsHost(Data &model) : model(model) {}

    Data &model;
    QStringList sent;
    QStringList popups;
    QStringList docs;
    QStringList passwordDocs;
    QStringList logLines;
    QStringList sounds;
    QStringList calls;
    qint64 now = 1'700'000'000'123;
    QString name = QStringLiteral("auc1");
    QString password = QStringLiteral("pa ss+1");
    int basePort = 9000;
    bool application = true;
    bool demo = false;
    bool remAuth = false;
    bool numericBidder = false;
    bool videoSelection = true;
    bool wide = false;
    bool viewer = false;
    bool writes = true;

    Data &data() override { return model; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return writes;
    }
    void popDialog(const QString &text) override { popups.append(text); }
    void log(const QString &line) override { logLines.append(line); }
    qint64 nowMs() const override { return now; }
    QString auctioneerName() const override { return name; }
    QString auctioneerPassword() const override { return password; }
    int serverBasePort() const override { return basePort; }
    bool isApplication() const override { return application; }
    bool isDemo() const override { return demo; }
    bool remAuthEnabled() const override { return remAuth; }
    bool isNumericBidder() const override { return numericBidder; }
    bool allowVideoNumberSelection() const override { return videoSelection; }
    bool wideScreenSetUp() const override { return wide; }
    bool isViewerShown() const override { return viewer; }
    void logout() override { calls.append("logout"); }
    void popDocument(const QString &page) override { docs.append(page); }
    void popPasswordDocument(const QString &page) override { passwordDocs.append(page); }
    void showLogFile() override { calls.append("log file"); }
    void repaintRingPictures() override { calls.append("ring pictures"); }
    void editIncrementTable() override { calls.append("edit increments"); }
    void showMemoryInfo(const QString &title, const QString &) override { calls.append("memory " + title); }
    void playSound(const QString &name) override { sounds.append(name); }
    void toAuctionViewerMode() override { calls.append("viewer"); }
    void preloadSmallImg() override { calls.append("preload"); }
};

// The settings panel in a window over a model with an increment table; made by make() once the test has
// set the host's page parameters.
struct SettingsFixture : ::testing::Test
{
    Data model{true, true, true, false};
    FakeSettingsHost host{model};
    QWidget window;
    std::unique_ptr<PanelSettings> panel;
    int decimalsBefore = Utils::nbDec();

    SettingsFixture()
    {
        model.incMap = std::make_shared<IncMap>();
        window.resize(1024, 585);
    }
    ~SettingsFixture() override
    {
        panel.reset();
        Utils::setNbDecimals(decimalsBefore);
    }
    PanelSettings &make()
    {
        panel = std::make_unique<PanelSettings>(&window, host, 525, 50, 494, 530);
        window.show();
        host.sent.clear();
        host.popups.clear();
        host.logLines.clear();
        return *panel;
    }
    // A click as the auctioneer makes it (a check box toggles first).
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    static void enter(QWidget *field) { QTest::keyClick(field, Qt::Key_Return); }
};
