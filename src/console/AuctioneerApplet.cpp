#include "AuctioneerApplet.h"

#include "AucUtils.h"
#include "PageParameters.h"

#include <QCloseEvent>
#include <QPalette>

AuctioneerApplet::AuctioneerApplet(QWidget *parent) : QWidget(parent)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
}

QString AuctioneerApplet::init()
{
    // Until the main window's own initialisation is built, the start-up reads and logs the parameters.
    PageParameters params;
    const QString error = params.read(*this);
    if (!error.isEmpty())
        return error;
    AucUtils::printLine(params.dump(vtParams));
    AucUtils::printLine(QStringLiteral("Page parameters read from ") + serverBaseURL +
                        QStringLiteral("auctioneer/index.htm"));
    return QString();
}

void AuctioneerApplet::start() {}

void AuctioneerApplet::stop() {}

std::optional<QString> AuctioneerApplet::getParameter(const QString &name) const
{
    if (!aucUtils)
        return std::nullopt;
    return aucUtils->getParameter(name);
}

bool AuctioneerApplet::getParamBoolean(const QString &name, bool defaultValue, const QString &yesText,
                                       const QString &noText)
{
    const std::optional<QString> v = getParameter(name);
    if (v && v->compare(yesText, Qt::CaseInsensitive) == 0) {
        tellParam(name, *v);
        return true;
    }
    if (v && v->compare(noText, Qt::CaseInsensitive) == 0) {
        tellParam(name, *v);
        return false;
    }
    tellParamMissing(name, defaultValue ? yesText : noText);
    return defaultValue;
}

void AuctioneerApplet::tellParam(const QString &name, const QString &value)
{
    vtParams.append(name + QStringLiteral("=") + value);
}

void AuctioneerApplet::tellParamMissing(const QString &name, const QString &value)
{
    vtParams.append(name + QStringLiteral(" missing, assuming value=") + value);
}

void AuctioneerApplet::closeEvent(QCloseEvent *event)
{
    if (aucUtils) {
        event->ignore();
        aucUtils->windowClosing();
        return;
    }
    QWidget::closeEvent(event);
}
