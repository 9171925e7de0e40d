#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;

// The main window's message panel: a framed area showing a word-wrapped text (drawn directly up to 14 lines,
// in a read-only text area beyond), optionally a picture above or below it, or two large caption lines.
class MsgPanel : public QWidget
{
    Q_OBJECT
public:
    MsgPanel(QWidget *mainWindow, const QString &text, bool centerText, int x, int y, int w, int h,
             const QColor &bgcolor = Qt::white, const QColor &fgcolor = Qt::black);
    // The form with a picture: its name, place and size, and whether it goes below the text.
    MsgPanel(QWidget *mainWindow, const QString &text, bool centerText, int x, int y, int w, int h,
             const QColor &bgcolor, const QColor &fgcolor, const QString &logo, int logoX, int logoY,
             int logoW, int logoH, bool logoAtBottom, bool remove1stAndLastBlankLines, bool drawRectangle);

    static constexpr int MAX_NO_TEXTAREA = 15;

    void setMessage(const QString &text);
    void setMessages(const QString &text1, const QString &text2);
    void setMessageImageNotReady(const QString &text);
    void showImage(bool on);
    // The picture named by the logo, once it is loaded (none while it is not ready).
    void setLogoImage(const QPixmap &picture);
    // Shows the panel only while the auction viewer is not up.
    void showPanel();
    void setViewerShownQuery(std::function<bool()> query) { viewerShown = std::move(query); }

    static void split(const QString &text, const QFontMetrics &fm, int width, bool indentFlag,
                      const QString &prefix, QStringList &out);

    QString message() const { return messageText; }
    const QStringList &lines() const { return mess; }
    bool usesTextArea() const { return messTextArea != nullptr; }
    QPlainTextEdit *textArea() const { return messTextArea; }
    QLabel *lblMess1 = nullptr;
    QLabel *lblMess2 = nullptr;
    int getMessY() const { return messY; }
    int getMessHeight() const { return messHeight; }
    QString browser;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build(const QString &text);

    QString messageText;
    bool centerText;
    QColor bgcolor, fgcolor;
    QFont fontMess;
    int hMess = 0;
    int hMessLineSpacing = 0;
    QPlainTextEdit *messTextArea = nullptr;
    QString logo;
    QPixmap logoImage;
    int logoX = 0, logoY = 0, logoW = 0, logoH = 0;
    bool logoAtBottom = false;
    int indent = 10;
    int messHeight = 0;
    int messY = 0;
    QStringList mess;
    QStringList vtMessImgNotReady;
    bool showLogo = true;
    bool doDrawString = false;
    bool remove1stAndLastBlankLines = false;
    bool drawRectangle = true;
    std::function<bool()> viewerShown;
};
