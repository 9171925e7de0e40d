#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class Label2;
class List2;
class Lot;
class RingHost;

// The ring's "Image" page: the current lot's picture large, or, for the head of a group (the page is then
// named "Group"), the lots of the group; choosing one shows it in the Lots tab.
class PanelImage : public QWidget
{
    Q_OBJECT
public:
    PanelImage(QWidget *parent, RingHost &host, const QRect &bounds);

    // Lists the group that starts at this lot; a group without lots leaves the list empty and no caption.
    void populateList(const QString &groupLotNo);
    // Empties and hides the group list: the page shows the picture again.
    void clearList();
    // A row of the group list: the short lot number in 10 characters, a blank, the quantity unless 1, the
    // title.
    static QString buildListItem(const Lot &lot);
    // A row of the group list chosen; true when handled.
    bool action(QObject *target, int row);

    Label2 *lblNbLots;
    List2 *liLots;
    // The lots of the listed rows, in order: the rows are display text.
    QStringList listedLotNos;

    // The lines painted in place of the picture ("" while a picture is shown), for the tests.
    QStringList pictureLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture of the lot on sale, or the lines that stand for it.
    QStringList currentPicture(QImage &image) const;

    RingHost &host;
    QFont font12;
    QFont fontItalic12;
};
