#include "SettingsPage.h"
#include "Look.h"

#include "SettingsHost.h"
#include "Utils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// The colours of an enabled control; a disabled one keeps the toolkit's grey text.
void setColours(QWidget *w, const QColor &bg, const QColor &fg)
{
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, bg);
        p.setColor(g, QPalette::Base, bg);
        p.setColor(g, QPalette::Button, bg);
        p.setColor(g, QPalette::WindowText, fg);
        p.setColor(g, QPalette::Text, fg);
        p.setColor(g, QPalette::ButtonText, fg);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, bg);
    p.setColor(QPalette::Disabled, QPalette::Button, bg);
    w->setPalette(p);
}

} // namespace

SettingsPage::SettingsPage(QWidget *parent, SettingsHost &h, int x, int y, int width, int height)
    : QWidget(parent), host(h), fontArial10(Look::pixelFont(QStringLiteral("Arial"), 10)),
      fontArial12(Look::pixelFont(QStringLiteral("Arial"), 12)),
      fontArial12B(Look::pixelFont(QStringLiteral("Arial"), 12, true)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    setGeometry(x, y, width, height);
    setAutoFillBackground(true);
    setColours(this, host.colorMainBG(), host.colorMainFG());
    setFont(fontArial12);
}

void SettingsPage::paintFrame(QPainter &painter, const QRect &area)
{
    constexpr int t = 3;
    painter.fillRect(area.x(), area.y(), area.width(), t, Qt::black);
    painter.fillRect(area.x(), area.bottom() + 1 - t, area.width(), t, Qt::black);
    painter.fillRect(area.x(), area.y(), t, area.height(), Qt::black);
    painter.fillRect(area.right() + 1 - t, area.y(), t, area.height(), Qt::black);
}

void SettingsPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFrame(p, rect());
}

QPushButton *SettingsPage::button(const QString &caption, int x, int y, int w, int h)
{
    auto *b = new QPushButton(caption, this);
    b->setGeometry(x, y, w, h);
    b->setFont(fontArial12);
    setColours(b, QColor(192, 192, 192), Qt::black);
    connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
    return b;
}

QCheckBox *SettingsPage::checkBox(const QString &caption, int x, int y, int w, int h, bool checked)
{
    auto *c = new QCheckBox(caption, this);
    c->setGeometry(x, y, w, h);
    c->setFont(fontArial12);
    c->setChecked(checked);
    setColours(c, host.colorMainBG(), host.colorMainFG());
    // Only the auctioneer's clicks act; the program's own setChecked never does.
    connect(c, &QCheckBox::clicked, this, [this, c] { action(c); });
    return c;
}

QLabel *SettingsPage::label(const QString &text, int x, int y, int w, int h, const QFont &font,
                            const QColor &colour)
{
    auto *l = new QLabel(text, this);
    l->setGeometry(x, y, w, h);
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    setColours(l, host.colorMainBG(), colour);
    return l;
}

QLineEdit *SettingsPage::field(int x, int y, int w, int h)
{
    auto *f = new QLineEdit(this);
    f->setGeometry(x, y, w, h);
    f->setFont(fontCourier12);
    setColours(f, Qt::white, Qt::black);
    connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
    return f;
}

bool SettingsPage::send(const QString &request)
{
    if (!Utils::isConvertibleToUTF(request)) {
        host.popDialog(
            QStringLiteral("LThe request is too long to be sent to the server; nothing was sent."));
        return false;
    }
    return host.writeToServer(request);
}

bool SettingsPage::checkNoDelimiter(const QString &text, const QString &fieldName)
{
    if (!text.contains(QLatin1Char('|')))
        return true;
    host.popDialog(QStringLiteral("LThe character | is not allowed in ") + fieldName +
                   QStringLiteral(". Nothing was sent."));
    return false;
}
