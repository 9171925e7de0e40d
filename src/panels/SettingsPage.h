#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class SettingsHost;

// What the three pages of the settings panel share: their place, the 3-pixel black frame, the fonts and
// colours of the controls, and the checks every request they send goes through (no "|" in a typed field,
// one frame at most).
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    SettingsPage(QWidget *parent, SettingsHost &host, int x, int y, int width, int height);

    // The frame of a page or of the panel: black, 3 pixels wide along the four edges.
    static void paintFrame(QPainter &painter, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;

    // Every control reports to the page's action operation.
    virtual bool action(QObject *target) = 0;

    QPushButton *button(const QString &caption, int x, int y, int w, int h);
    QCheckBox *checkBox(const QString &caption, int x, int y, int w, int h, bool checked);
    QLabel *label(const QString &text, int x, int y, int w, int h, const QFont &font,
                  const QColor &colour = Qt::black);
    QLineEdit *field(int x, int y, int w, int h);

    // Sends a complete request; a request too long for one frame is refused with a popup. False when
    // nothing was sent.
    bool send(const QString &request);
    // False (and a popup naming the field) when a typed text holds the record's delimiter.
    bool checkNoDelimiter(const QString &text, const QString &fieldName);

    SettingsHost &host;
    QFont fontArial10;
    QFont fontArial12;
    QFont fontArial12B;
    QFont fontCourier12;
};
