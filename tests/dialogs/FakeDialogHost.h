#pragma once

#include "Data.h"
#include "DialogHost.h"
#include "MBox.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// A main window reduced to what the dialogs reach: a plain widget as the window, and every action
// recorded as "name(data)" in the order the dialogs called them.
class FakeDialogHost : public DialogHost
{
public:
    FakeDialogHost()
    {
        window->resize(1000, 585);
        // Sizes that differ from the boxes' own font, so that a test sees which font a box took.
        arial12.setPixelSize(11);
        arial12B.setPixelSize(13);
        arial12B.setBold(true);
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    bool viewerShown = false;
    std::optional<int> ring;
    QFont arial12{QStringLiteral("Arial")};
    QFont arial12B{QStringLiteral("Arial")};
    QStringList calls;

    QWidget *dialogOwner() override { return window.get(); }
    bool isViewerShown() const override { return viewerShown; }
    void setWindowEnabled(bool enabled) override { window->setEnabled(enabled); }
    QFont fontArial12() const override { return arial12; }
    QFont fontArial12B() const override { return arial12B; }
    std::optional<int> ringWidth() const override { return ring; }

    void forwardToAllBidders(const QString &data) override { record("forwardToAllBidders", data); }
    void undoLotStatus(const QString &data) override { record("undoLotStatus", data); }
    void undoLotBid(const QString &data) override { record("undoLotBid", data); }
    void deleteOffer(const QString &data) override { record("deleteOffer", data); }
    void genAllHtml() override { record("genAllHtml"); }
    void logoutAllGuestBidders(const QString &data) override { record("logoutAllGuestBidders", data); }
    void disableGuestLogin(const QString &data) override { record("disableGuestLogin", data); }
    void endAuction() override { record("endAuction"); }
    bool writeToServer(const QString &request) override
    {
        record("writeToServer", request);
        return true;
    }
    void uncheckDisableGuestLogin() override { record("uncheckDisableGuestLogin"); }
    void openDownloadPage() override { record("openDownloadPage"); }
    void closeSellSamePriceDialog() override { record("closeSellSamePriceDialog"); }

    // The model, the login and the display operation.
    Data model{true, true, true, false};
    QString name = QStringLiteral("auc1");
    QStringList popups;
    Data &data() override { return model; }
    QString auctioneerName() const override { return name; }
    QString auctioneerPassword() const override { return QStringLiteral("secret1"); }
    void popDialog(const QString &text) override { popups.append(text); }
    // The status dialog and the sale confirmation.
    bool cc = false;
    bool showIfCC() const override { return cc; }
    void setShowIfCC(bool on) override { cc = on; }
    // The message dialog and the list editors: what waits for the viewer to be left.
    QList<std::function<void()>> waiting;
    void whenViewerLeft(std::function<void()> show) override
    {
        if (viewerShown)
            waiting.append(std::move(show));
        else
            show();
    }
    void leaveViewer() override
    {
        viewerShown = false;
        record("leaveViewer");
        const QList<std::function<void()>> now = std::exchange(waiting, {});
        for (const auto &show : now)
            show();
    }

    // The sale dialog of choice and quantity-choice lots.
    bool creditLimits = false;
    bool useCreditLimit() const override { return creditLimits; }
    void focusRingQtyChoiceField() override { record("focusRingQtyChoiceField"); }

private:
    void record(const char *name, const QString &data = QString())
    {
        calls << QLatin1String(name) + u'(' + data + u')';
    }
};

// Every test starts with no box up and leaves none behind.
struct DialogTest : ::testing::Test
{
    FakeDialogHost host;

    static QList<MBox *> boxes()
    {
        QList<MBox *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<MBox *>(w); b && b->isVisible())
                out.append(b);
        return out;
    }
    // The one box up; a test fails when there is none or more than one.
    static MBox *onlyBox()
    {
        const QList<MBox *> shown = boxes();
        EXPECT_EQ(shown.size(), 1);
        return shown.size() == 1 ? shown.first() : nullptr;
    }
    static QFont messageFont(const MBox &box)
    {
        if (box.messTextArea)
            return box.messTextArea->font();
        return box.messageLabels().isEmpty() ? QFont() : box.messageLabels().first()->font();
    }

    void SetUp() override { ASSERT_TRUE(boxes().isEmpty()); }
    void TearDown() override
    {
        for (MBox *b : boxes())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
